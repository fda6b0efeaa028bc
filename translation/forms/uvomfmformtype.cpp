/*
 * Turns form files into live forms and answers which properties count as localizable. A load reads
 * the file into the held form while the class group of controls is active, then sets position,
 * border and enabled state; only the translated form goes on to get a designer and a Tag of 1. The
 * close hook later reports whether that Tag is 0. Apart from freeing and the two designer queries,
 * the methods use the held form without testing it, so they must not be called after FreeForm.
 */
#include "translation/forms/uvomfmformtype.h"

#include "platform/hostkit/core/categories.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/stdclasses.h"
#include "platform/rtl/scopeguard.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/manager/uvogridfonts.h"

namespace mfm160 {

namespace {

// Runs Action with the class group of controls active.
template <class F>
void WithControlGroup(F Action) {
  // The group found here is put back on scope exit, also when Action throws, so a failed load does
  // not leave the switch behind.
  const pantil::TClassInfo* previous = pantil::ActivateClassGroup(&pantil::ControlClassGroup());
  const TScopeExit restore([&] { pantil::ActivateClassGroup(previous); });
  Action();
}

// Classes are matched by the address of their class info, not by name. Entries of another type are
// passed over, and a missing list means no class matches.
bool RegisteredByPackage(const pantil::TClassInfo& AClass) {
  if (!RegisteredComponents) return false;
  for (Integer i = 0; i < RegisteredComponents->Count(); ++i)
    if (const auto* entry = dynamic_cast<const TRegisteredComponentClass*>(RegisteredComponents->Objects(i));
        entry && &entry->Class == &AClass)
      return true;
  return false;
}

// A value of any type other than boolean counts as false, even the text "True".
bool IsTrue(const Variant& Value) {
  return Value.VarType() == varBoolean && Value.AsBoolean();
}

}  // namespace

ComPtr<IUVODesignerForm> TUVOFormType::CreateDesignerForm(bool DesignMode) {
  return MakeInterfaced<TUVODesignerForm>(DesignMode);
}

String TUVOFormType::GetFileExt() {
  return u".mfm";
}

String TUVOFormType::GetNotesExt() {
  return u".mqn";
}

bool TUVOFormType::IsLocalizable(const String& ClassName, const String& PropName, const String& PropPath) {
  bool result = true;
  try {
    // The returns inside leave only the lambda, so each early exit yields the value that result
    // holds at that point, which is true until a category test has answered.
    WithControlGroup([&] {
      const pantil::TClassInfo* componentClass = pantil::GetClass(StringToUtf8(ClassName));
      if (!componentClass || !RegisteredByPackage(*componentClass)) return;
      const pantil::TPropInfo* prop = pantil::GetPropInfo(*componentClass, StringToUtf8(PropName));
      if (prop && prop->Kind == pantil::tkClass) {
        // The sub-property is what follows the last dot: "Font.Name" gives "Name". Without a dot,
        // npos + 1 wraps to 0 and the whole path is taken. If the property's class is not found,
        // result stays true; the category of the owning class is not asked.
        if (const pantil::TClassInfo* propClass = pantil::GetClass(prop->TypeName))
          result = hostkit::IsPropertyInCategory(hostkit::sLocalizableCategoryName, Utf8ToString(propClass->ClassName),
                                                 PropPath.substr(PropPath.rfind(u'.') + 1));
        return;
      }
      result = hostkit::IsPropertyInCategory(hostkit::sLocalizableCategoryName, ClassName, PropName);
    });
  } catch (const Exception&) {
    // The answer stands as far as it got.
  }
  return result;
}

TUVODesignerForm::TUVODesignerForm(bool DesignMode) : FForm(uvomfmdesigner::CreateForm(DesignMode)) {}

TUVODesignerForm::~TUVODesignerForm() {
  FreeForm();
}

void TUVODesignerForm::AttachDesigner(const String& RootName) {
  FForm->SetDesigner(uvomfmdesigner::Create(FForm, RootName));
}

// OnResize goes first so that the handler cannot run during destruction. The member is null before
// the delete starts, and a second call, such as the destructor's after an explicit free, does
// nothing.
void TUVODesignerForm::FreeForm() {
  if (!FForm) return;
  FForm->OnResize = nullptr;
  delete std::exchange(FForm, nullptr);
}

void TUVODesignerForm::LoadFormFile(const String& FileName, win::LCID ALCID, bool Original) {
  String rootName;
  WithControlGroup([&] {
    TUVOFormStream stream(ALCID);
    // Must be set before the form is read, since reading is what looks the component classes up.
    stream.OnFindComponentClass = &FindDesignerClass;
    stream.LoadFromFile(FileName);
    if (IsTrue(stream.GetRootProp(u"ParentFont"))) {
      stream.RemoveRootProp(u"ParentFont");
      stream.InsertRootProp(*uvobase::UVOGridFonts->GetFont(ALCID), u"Font");
    }
    // Only a string value is compared, without regard to case; other styles stay as the file has
    // them.
    if (const Variant style = stream.GetRootProp(u"FormStyle");
        style.VarType() == varUString && SameText(style.AsString(), u"fsMDIChild"))
      stream.RemoveRootProp(u"FormStyle");
    FForm->ReadState(stream);
    rootName = stream.FormObjectName();
  });
  FForm->SetPosition(pantil::poDesigned);
  FForm->OnCloseQuery = nullptr;
  if (!Original) {
    // Runs before the style changes, while the old border can still be read. With captions of 19
    // and 16 and frames of 4 and 3, the height grows by 3 + 2 * 1 = 5 and the width by 2.
    if (FForm->BorderStyle() == pantil::bsToolWindow) {
      using pantil::GetSystemMetrics;
      FForm->SetHeight(FForm->Height() + GetSystemMetrics(pantil::SM_CYCAPTION) -
                       GetSystemMetrics(pantil::SM_CYSMCAPTION) +
                       2 * (GetSystemMetrics(pantil::SM_CYFRAME) - GetSystemMetrics(pantil::SM_CYDLGFRAME)));
      FForm->SetWidth(FForm->Width() +
                      2 * (GetSystemMetrics(pantil::SM_CXFRAME) - GetSystemMetrics(pantil::SM_CXDLGFRAME)));
    }
    FForm->SetBorderStyle(pantil::bsSizeable);
  }
  FForm->SetBorderIcons({pantil::biSystemMenu, pantil::biMinimize, pantil::biMaximize});
  FForm->SetEnabled(true);
  if (Original) return;
  AttachDesigner(rootName);
  // Set last, so a translated load that throws earlier never gets here; FormCloseHook passes on
  // whether the Tag is 0.
  FForm->SetTag(1);
}

// Gives null once the form is freed and while no designer is attached, as after loading an
// original form.
ComPtr<IUVOFormDesigner> TUVODesignerForm::QueryDesigner() {
  return FForm && FForm->Designer() ? ComPtr<pantil::IDesignerHook>(FForm->Designer()).Query<IUVOFormDesigner>()
                                    : nullptr;
}

ComPtr<IUVOFormDesignerOptions> TUVODesignerForm::QueryDesignerOptions() {
  return FForm && FForm->Designer() ? ComPtr<pantil::IDesignerHook>(FForm->Designer()).Query<IUVOFormDesignerOptions>()
                                    : nullptr;
}

// The design state is lifted only while the style changes. On exit it comes back first, then the
// form that was active beforehand is raised again if it is still visible.
void TUVODesignerForm::SetStayOnTop(bool Value) {
  pantil::TCustomForm* foreground = pantil::Screen->ActiveForm();
  const bool designed = FForm->Designer() != nullptr;
  if (designed) FForm->SetDesigning(false, false);
  const TScopeExit restore([&] {
    if (designed) FForm->SetDesigning(true, false);
    if (foreground && foreground->Visible()) foreground->BringToFront();
  });
  FForm->SetFormStyle(Value ? pantil::fsStayOnTop : pantil::fsNormal);
}

// Hiding a designed form takes it out of the design state first; unlike in SetStayOnTop, nothing
// here puts that state back.
void TUVODesignerForm::SetVisible(bool Value) {
  if (!Value && FForm->Designer()) FForm->SetDesigning(false, false);
  FForm->SetVisible(Value);
}

// A null notifier is allowed: the hook stays connected but tests for it before calling.
void TUVODesignerForm::SetNotifier(const ComPtr<IUVODesignerFormNotifier>& Notifier) {
  FNotifier = Notifier;
  FForm->OnClose = {this, &TUVODesignerForm::FormCloseHook};
}

void TUVODesignerForm::FormCloseHook(TObject*, pantil::TCloseAction&) {
  if (FNotifier) FNotifier->FormClosed(FForm->Tag() == 0);
}

}  // namespace mfm160
