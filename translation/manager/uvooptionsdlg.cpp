/*
 * Provides the base of option dialogs that work on one registry property set. A derived dialog
 * adds its controls, then calls LoadOptions, which needs the comment block to be there already if
 * the dialog has one. Changes go into the set in memory; ShowModal reloads it after anything but
 * OK, and the destructor writes it after OK. The comment text is no field of the set and is read
 * and written separately under the same key.
 */
#include "translation/manager/uvooptionsdlg.h"

#include "platform/pantil/controls_place.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

using namespace pantil;

namespace {

// Shared by reading and writing, so the two cannot drift apart.
const String sCommentString = u"CommentString";

}  // namespace

TUVOOptionsDlg::TUVOOptionsDlg(TComponent* AOwner, TRegistryPropSet* PropSet, const String& ACaption,
                               Integer AClientWidth, Integer AClientHeight)
    : TForm(AOwner), FPropSet(PropSet) {
  // Throwing from the constructor means the destructor of this class does not run, so nothing is
  // saved through a null set.
  if (!PropSet) throw EInvalidOperation(u"The options of the translation environment are not loaded");
  SetCaption(ACaption);
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(AClientWidth);
  SetClientHeight(AClientHeight);
}

TUVOOptionsDlg::~TUVOOptionsDlg() {
  // The result must still be mrOk when the dialog is freed, since this is the only trigger for
  // saving.
  if (ModalResult() != mrOk) return;
  // An exception leaving a destructor would end the program, so it is caught here. The controls
  // are still alive at this point because the base class is destroyed afterwards.
  try {
    SaveOptions();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

pantil::TModalResult TUVOOptionsDlg::ShowModal() {
  const pantil::TModalResult result = TForm::ShowModal();
  // After OK the set keeps the new values in memory, so the caller can use them before the dialog
  // is freed and they reach the registry.
  if (result != mrOk) FPropSet->LoadPropValues();
  return result;
}

TGroupBox* TUVOOptionsDlg::AddGroupBox(TWinControl* Parent, const String& Name, const String& ACaption,
                                       const TRect& Bounds) {
  auto* group = Place<TGroupBox>(this, Parent, Name, Bounds);
  group->SetCaption(ACaption);
  return group;
}

TPanel* TUVOOptionsDlg::AddPanel(TWinControl* Parent, const String& Name, const TRect& Bounds) {
  auto* panel = Place<TPanel>(this, Parent, Name, Bounds);
  // With no caption and no bevel the panel serves only as an invisible container.
  panel->SetCaption(String());
  panel->SetBevelOuter(bvNone);
  return panel;
}

TPropCheckBox* TUVOOptionsDlg::AddCheckBox(TWinControl* Parent, const String& Name, const String& ACaption,
                                           const String& ValueName, const TRect& Bounds) {
  auto* box = Place<TPropCheckBox>(this, Parent, Name, Bounds);
  box->SetCaption(ACaption);
  box->SetPropSet(FPropSet);
  box->SetPropName(ValueName);
  return box;
}

void TUVOOptionsDlg::AddStatusBoxes(TWinControl* Group, Integer Width, std::initializer_list<TStatusBox> Boxes) {
  Integer top = 20;
  for (const TStatusBox& status : Boxes) {
    // Box is a reference member, so this sets the caller's own pointer even though the entry is
    // const. Three entries land at tops 20, 40 and 60.
    status.Box = AddCheckBox(Group, status.Name, status.Caption, status.ValueName, Bounds(12, top, Width, 17));
    top += 20;
  }
}

TPropRadioGroup* TUVOOptionsDlg::AddRadioGroup(TWinControl* Parent, const String& Name, const String& ACaption,
                                               const String& ValueName, std::initializer_list<String> Items,
                                               const TRect& Bounds) {
  auto* group = Place<TPropRadioGroup>(this, Parent, Name, Bounds);
  group->SetCaption(ACaption);
  group->Items().WithUpdate([&] {
    for (const String& item : Items) group->Items().Add(item);
  });
  group->SetPropSet(FPropSet);
  group->SetPropName(ValueName);
  return group;
}

// The parameter Bounds hides the function of that name, hence the pantil:: prefix inside.
TUVOOptionsDlg::TCommentBlock TUVOOptionsDlg::AddCommentBlock(TWinControl* Parent, const TRect& Bounds,
                                                              const String& FirstName, const String& FirstCaption,
                                                              const String& SecondName, const String& SecondCaption) {
  FComment.Check = AddCheckBox(Parent, u"pcbComment", sUVOOptionsDlgComment, u"Comment",
                               pantil::Bounds(Bounds.Left, Bounds.Top, Bounds.Width(), 17));
  FComment.Panel =
      AddPanel(Parent, u"pnlComment", Rect(Bounds.Left + 16, Bounds.Top + 20, Bounds.Right, Bounds.Bottom));
  // A panel 300 wide gives buttons from 0 to 146 and from 150 to 296.
  const Integer half = FComment.Panel->Width() / 2;
  FComment.First = Place<TRadioButton>(this, FComment.Panel, FirstName, pantil::Bounds(0, 2, half - 4, 17));
  FComment.First->SetCaption(FirstCaption);
  // Done before the click handlers are attached, so this starting choice cannot overwrite
  // CommentAction in the set.
  FComment.First->SetChecked(true);
  FComment.Second = Place<TRadioButton>(this, FComment.Panel, SecondName, pantil::Bounds(half, 2, half - 4, 17));
  FComment.Second->SetCaption(SecondCaption);
  FComment.Text =
      Place<TEdit>(this, FComment.Panel, u"iewCommentString", pantil::Bounds(0, 24, FComment.Panel->Width(), 21));
  FComment.Check->OnClick = TNotifyEvent(this, &TUVOOptionsDlg::CommentClick);
  FComment.First->OnClick = TNotifyEvent(this, &TUVOOptionsDlg::CommentActionClick);
  FComment.Second->OnClick = TNotifyEvent(this, &TUVOOptionsDlg::CommentActionClick);
  return FComment;
}

void TUVOOptionsDlg::AddButtons() {
  constexpr Integer width = 75;
  constexpr Integer height = 25;
  const Integer top = ClientHeight() - 8 - height;
  // In a client area 400 wide OK starts at 236 and Cancel at 317, leaving 6 between them and 8 at
  // the right edge.
  btnOK = Place<TButton>(this, this, u"btnOK", pantil::Bounds(ClientWidth() - 2 * width - 14, top, width, height));
  btnOK->SetCaption(sUVOOptionsDlgOK);
  btnOK->SetDefault(true);
  btnOK->SetModalResult(mrOk);
  btnCancel = Place<TButton>(this, this, u"btnCancel", pantil::Bounds(ClientWidth() - width - 8, top, width, height));
  btnCancel->SetCaption(sUVOOptionsDlgCancel);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
}

void TUVOOptionsDlg::LoadOptions() {
  FPropSet->LoadPropValues();
  // A dialog without a comment block has nothing more to load.
  if (!FComment.Check) return;
  String comment;
  FPropSet->AccessKey(false,
                      [&](win::TRegistry& Registry) { comment = UVORegReadWideString(Registry, sCommentString); });
  FComment.Text->SetText(comment);
  // Called directly so that the panel matches the loaded value whether or not loading raised a
  // click.
  CommentClick(FComment.Check);
  // Only false needs handling, as AddCommentBlock already selected the first button.
  if (!CommentAction().Value()) FComment.Second->SetChecked(true);
}

// A field of another type is reported by name instead of being misread.
hostkit::TBooleanPropField& TUVOOptionsDlg::CommentAction() const {
  hostkit::TPropField* field = FPropSet->FieldByName(u"CommentAction");
  auto* action = dynamic_cast<hostkit::TBooleanPropField*>(field);
  if (!action) throw hostkit::EPropertyError(u"\"%s\" is no Boolean field", {field->ValueName()});
  return *action;
}

void TUVOOptionsDlg::CommentClick(TObject*) {
  // Covers whatever lies on the panel, so a control added there later follows the check box too.
  for (Integer i = 0; i < FComment.Panel->ControlCount(); ++i)
    FComment.Panel->Controls(i)->SetEnabled(FComment.Check->Checked());
}

void TUVOOptionsDlg::CommentActionClick(TObject* Sender) {
  // Goes to the set at once but not to the registry, which is why a cancelled run has to reload.
  CommentAction().SetValue(Sender == FComment.First);
}

// The text is written even when the comment box is unchecked, so it is there again next time.
void TUVOOptionsDlg::SaveOptions() {
  FPropSet->SavePropValues();
  if (!FComment.Text) return;
  const String comment = FComment.Text->Text();
  FPropSet->AccessKey(true,
                      [&](win::TRegistry& Registry) { UVORegWriteWideString(Registry, sCommentString, comment); });
}

}  // namespace uvobase
