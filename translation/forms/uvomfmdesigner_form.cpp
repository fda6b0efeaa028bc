// The root class of shown forms and the text heights it reads.
#include "platform/pantil/stdclasses.h"
#include "translation/forms/uvomfmdesigner.h"

namespace mfm160 {

namespace {

// The form file's "TextHeight" is taken as the height the form was designed
// with; "Scaled" says whether the form follows the screen's text height.
void PublishHackForm() {
  if (pantil::GetClassInfo(typeid(THackForm))) return;
  pantil::TPropInfo textHeight;
  textHeight.Name = "TextHeight";
  textHeight.Kind = pantil::tkInteger;
  textHeight.Get = [](TPersistent& Obj) {
    return Variant::OfInteger(varInt64, static_cast<THackForm&>(Obj).OldTextHeight());
  };
  textHeight.Set = [](TPersistent& Obj, const Variant& Value) {
    static_cast<THackForm&>(Obj).SetOldTextHeight(static_cast<Integer>(Value.AsInt64()));
  };
  pantil::TPropInfo scaled;
  scaled.Name = "Scaled";
  scaled.Kind = pantil::tkEnumeration;
  scaled.EnumNames = {"False", "True"};
  scaled.Get = [](TPersistent& Obj) {
    return Variant::OfInteger(varInt64, static_cast<THackForm&>(Obj).Scaled() ? 1 : 0);
  };
  scaled.Set = [](TPersistent& Obj, const Variant& Value) {
    static_cast<THackForm&>(Obj).SetScaled(Value.AsInt64() != 0);
  };
  pantil::RegisterClassInfo(
      typeid(THackForm),
      {"THackForm", &pantil::StandardClass<pantil::TForm>(), {std::move(textHeight), std::move(scaled)}, nullptr});
}

}  // namespace

THackForm::THackForm(TComponent* AOwner, Integer) : TForm(AOwner) {
  PublishHackForm();
}

THackForm* THackForm::CreateDesign(TComponent* AOwner, bool DesignMode) {
  auto* form = new THackForm(AOwner, 0);
  if (DesignMode) form->SetDesigning(true);
  return form;
}

void THackForm::ReadState(TUVOFormStream& Stream) {
  FOldTextHeight = 0;
  Stream.ReadComponent(this);
  Canvas()->SetFont(*Font());
  FNewTextHeight = Canvas()->TextHeight(u"0");
  if (FOldTextHeight == 0 || FNewTextHeight == 0 || !FScaled) FOldTextHeight = FNewTextHeight = 1;
}

namespace uvomfmdesigner {

THackForm* CreateForm(bool DesignMode) {
  return THackForm::CreateDesign(nullptr, DesignMode);
}

}  // namespace uvomfmdesigner
}  // namespace mfm160
