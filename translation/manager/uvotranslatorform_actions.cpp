// The editor form's actions and its tool bar: every command is an action,
// so that the tool bar, the shortcut registry and the pop-up menu run the
// same handler.
#include "platform/pantil/menus_shortcut.h"
#include "translation/manager/uvotextlabels.h"
#include "translation/manager/uvotranslatorform.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sCategoryShortcut = u"UVOShortcut";
const String sCategoryEdit = u"Edit";
const String sCategoryFile = u"File";
const String sCategoryPopup = u"Popup";
// At 1048576 this lies far to the right of where real buttons end, so the button added last goes
// behind the others.
constexpr Integer kBehindTheButtons = 1 << 20;

struct TActionText {
  const char16_t* Name;
  // Held by reference, not copied. The category constants have namespace scope and so outlive the
  // TActionText temporaries built in BuildActions.
  const String& Category;
  const char16_t* Caption;
  // May be null, in which case make sets no hint.
  const char16_t* Hint;
  // The letter pressed together with Ctrl: u'T' becomes Ctrl+T. Zero means that make assigns no
  // shortcut.
  Char Key;
  // Zero is a real image, used by FileSave, so an action without an image passes -1.
  Integer Image;
};

}  // namespace

// Has to run before BuildToolBar, which reads the action pointers stored here and turns a null one
// into a separator. The form is passed as the owner of each action.
void TUVOTranslatorForm::BuildActions() {
  // Fills in an action that already exists. This lets the ready-made edit actions and the plain
  // ones share the same setup.
  const auto make = [this](TAction* Action, const TActionText& Text, void (TUVOTranslatorForm::*Execute)(TObject*)) {
    Action->SetName(Text.Name);
    Action->SetActionList(ActionList);
    Action->SetCategory(Text.Category);
    Action->SetCaption(Text.Caption);
    if (Text.Hint != nullptr) Action->SetHint(Text.Hint);
    if (Text.Key != 0) Action->SetShortCut(ShortCut(Text.Key, {ssCtrl}));
    Action->SetImageIndex(Text.Image);
    // A null Execute leaves OnExecute unset. Copy, cut and paste pass null and rely on the
    // behaviour of their own classes.
    if (Execute != nullptr) Action->OnExecute = TNotifyEvent(this, Execute);
    return Action;
  };
  const auto action = [&](const TActionText& Text, void (TUVOTranslatorForm::*Execute)(TObject*)) {
    return make(new TAction(this), Text, Execute);
  };
  ChangeToXlat = action({u"ChangeToXlat", sCategoryShortcut, u"改为已翻译(&H)", nullptr, u'T', -1},
                        &TUVOTranslatorForm::ChangeToXlatExecute);
  CopyOrig = action({u"CopyOrig", sCategoryShortcut, u"从原文复制(&M)", nullptr, u'O', -1},
                    &TUVOTranslatorForm::CopyOrigExecute);
  CopyPrevLine = action({u"CopyPrevLine", sCategoryShortcut, u"复制上一行(&P)", nullptr, u'D', -1},
                        &TUVOTranslatorForm::CopyPrevLineExecute);
  CopyPrevXlat = action({u"CopyPrevXlat", sCategoryShortcut, u"复制上一个翻译(&T)", nullptr, u'P', -1},
                        &TUVOTranslatorForm::CopyPrevXlatExecute);
  // Created here and handed to make, because the action helper would build a plain TAction without
  // the clipboard behaviour.
  EditCopy = new TEditCopy(this);
  make(EditCopy, {u"EditCopy", sCategoryEdit, u"复制", u"复制", u'C', 2}, nullptr);
  EditCut = new TEditCut(this);
  make(EditCut, {u"EditCut", sCategoryEdit, u"剪切", u"剪切", u'X', 1}, nullptr);
  EditFind = action({u"EditFind", sCategoryEdit, u"查找", u"查找", u'F', 4}, &TUVOTranslatorForm::EditFindExecute);
  // EditFind, FileSave and ShowMultiLineEdit each have an update handler of their own;
  // ActionListUpdate does not set their enabled state.
  EditFind->OnUpdate = TNotifyEvent(this, &TUVOTranslatorForm::EditFindUpdate);
  EditFindInFiles = action({u"EditFindInFiles", sCategoryEdit, u"在文件中查找", u"在文件中查找", 0, 5},
                           &TUVOTranslatorForm::EditFindInFilesExecute);
  EditPaste = new TEditPaste(this);
  make(EditPaste, {u"EditPaste", sCategoryEdit, u"粘贴", u"粘贴", u'V', 3}, nullptr);
  EditReset = action({u"EditReset", sCategoryEdit, u"重置", u"重置列", u'W', 6}, &TUVOTranslatorForm::EditResetExecute);
  FileSave = action({u"FileSave", sCategoryFile, u"保存", u"保存翻译", u'S', 0}, &TUVOTranslatorForm::FileSaveExecute);
  FileSave->OnUpdate = TNotifyEvent(this, &TUVOTranslatorForm::FileSaveUpdate);
  FindNext = action({u"FindNext", sCategoryShortcut, u"查找下一个未翻译的项目(&U)", nullptr, u'N', -1},
                    &TUVOTranslatorForm::FindNextExecute);
  SelectAll =
      action({u"SelectAll", sCategoryShortcut, u"全选(&L)", nullptr, u'A', -1}, &TUVOTranslatorForm::SelectAllExecute);
  ShowMultiLineEdit = action({u"ShowMultiLineEdit", sCategoryEdit, u"编辑器", u"多行编辑器", u'E', 8},
                             &TUVOTranslatorForm::ShowMultiLineEditExecute);
  ShowMultiLineEdit->OnUpdate = TNotifyEvent(this, &TUVOTranslatorForm::ShowMultiLineEditUpdate);
  ShowSettingsAction = action({u"ShowSettingsAction", sCategoryPopup, u"操作", u"操作", u'Q', 9},
                              &TUVOTranslatorForm::ShowSettingsActionExecute);
  ToggleTextLabels = action({u"ToggleTextLabels", sCategoryPopup, u"文本标签(&L)", nullptr, 0, -1},
                            &TUVOTranslatorForm::ToggleTextLabelsExecute);
  // One handler enables the row commands together, since they depend on the same grid state: row
  // count, range selection and current row.
  ActionList->OnUpdate = TActionEvent(this, &TUVOTranslatorForm::ActionListUpdate);
}

// The order of the calls below is the order of the buttons from left to right.
void TUVOTranslatorForm::BuildToolBar() {
  // Numbers the separators so that their component names stay unique within the form: ToolButton1,
  // ToolButton2 and ToolButton3.
  Integer separators = 0;
  // A null Action asks for a separator, and Name is then ignored.
  const auto button = [this, &separators](const String& Name, TCustomAction* Action) {
    auto* result = new TToolButton(this);
    // A button joins the bar at the place its left edge points to: here
    // behind the buttons so far.
    result->SetLeft(kBehindTheButtons);
    // The left edge must be set before this call, since joining the bar is what fixes the button's
    // place.
    result->SetParent(ToolBar);
    if (Action == nullptr) {
      result->SetName(u"ToolButton" + IntToStr(++separators));
      result->SetStyle(tbsSeparator);
      return result;
    }
    result->SetName(Name);
    // Caption, hint, image and enabled state come from the action, so none of them is set on the
    // button.
    result->SetAction(Action);
    return result;
  };
  SaveButton = button(u"SaveButton", FileSave);
  button(String(), nullptr);
  CutButton = button(u"CutButton", EditCut);
  CopyButton = button(u"CopyButton", EditCopy);
  PasteButton = button(u"PasteButton", EditPaste);
  FindButton = button(u"FindButton", EditFind);
  FindInFilesButton = button(u"FindInFilesButton", EditFindInFiles);
  button(String(), nullptr);
  ResetButton = button(u"ResetButton", EditReset);
  button(String(), nullptr);
  EditorButton = button(u"EditorButton", ShowMultiLineEdit);
  // Kept in a field because ShowSettingsActionExecute opens its menu at the lower edge of this
  // button.
  tbShowSettings = button(u"tbShowSettings", ShowSettingsAction);
}

void TUVOTranslatorForm::ToggleTextLabelsExecute(TObject*) {
  if (!ToggleTextLabels->Enabled()) return;
  // The check mark flips first, because ShowTextLabels is given the new state: true shows the
  // labels, false hides them.
  ToggleTextLabels->SetChecked(!ToggleTextLabels->Checked());
  ShowTextLabels(*ToolBar, ToggleTextLabels->Checked(), FButtonHeightHold);
  UVOGrid->UpdateGrid();
}

}  // namespace uvobase
