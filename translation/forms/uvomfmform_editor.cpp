// The form editor: its form commands, their settings, loading and saving,
// the translation check and the kind test of selected cells.
#include <optional>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/win/registry.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/forms/uvomfmform.h"
#include "translation/forms/uvomfmviewer.h"
#include "translation/manager/uvocontrols_validation.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"

namespace mfm160 {

using namespace uvobase;
using namespace pantil;

namespace {

// Builds the form editor's commands and toolbar buttons and keeps three flags, original shown,
// translation shown and stay on top, in step with the viewer, the buttons and the registry. The
// constructor makes the controls, FormCreate loads the flags into them and the destructor stores
// the flags. The show commands toggle their flag only when they get a sender; LoadFile and the
// refresh call them with nil to apply the flag as it stands. When a shown form is closed, the
// viewer reports it through ViewerClose.
const String sShowOrigFormValue = u"ShowOrigForm";
const String sShowXlatFormValue = u"ShowXlatForm";
const String sStayOnTopValue = u"StayOnTop";
const String sCategoryEdit = u"Edit";
constexpr Integer kOnTopImage = 14;
constexpr Integer kNotOnTopImage = 13;
// A Left of 1048576, far to the right of the real buttons, so that a new control lines up after
// those already on the toolbar.
constexpr Integer kBehindTheButtons = 1 << 20;

}  // namespace

TUVOMFMForm::TUVOMFMForm(TComponent* AOwner) : TUVOTranslatorForm(AOwner) {
  // The actions and buttons must exist before FormCreate, which registers shortcuts for the
  // actions and sets the buttons' states.
  BuildFormComponents();
  OnCreate = TNotifyEvent(this, &TUVOMFMForm::FormCreate);
  OnHide = TNotifyEvent(this, &TUVOMFMForm::FormHide);
  UVOGrid->OnCellValueChangedEvent = TCellValueChangedEvent(this, &TUVOMFMForm::UVOGridCellValueChangedEvent);
  UVOGrid->OnDrawCell = TDrawCellEvent(this, &TUVOMFMForm::UVOGridDrawCell);
  UVOGrid->OnGetEditStyle = TGetEditStyleEvent(this, &TUVOMFMForm::UVOGridGetEditStyle);
  UVOGrid->OnGetPickListItems = TOnGetPickListItems(this, &TUVOMFMForm::UVOGridGetPickListItems);
}

TUVOMFMForm::~TUVOMFMForm() {
  // The viewer outlives this form, so a handler bound to it must not remain there. The comparison
  // leaves a handler set by someone else alone.
  if (MFMViewer().OnClose == TEvent<void(bool)>(this, &TUVOMFMForm::ViewerClose)) MFMViewer().OnClose = nullptr;
  win::TRegistry reg;
  // The key is created when it is missing; if it cannot be opened, the settings are not stored.
  if (!reg.OpenKey(SettingsKey(), true)) return;
  reg.WriteBool(sStayOnTopValue, FStayOnTop);
  reg.WriteBool(sShowOrigFormValue, FShowOrigForm);
  reg.WriteBool(sShowXlatFormValue, FShowXlatForm);
}

String TUVOMFMForm::SettingsKey() {
  // Needs a living translator, also when the destructor calls it; Finalize therefore frees the
  // editor before the translator.
  return UVOBaseRegKey() + GetTranslator()->TranslatorSubKey();
}

void TUVOMFMForm::BuildFormComponents() {
  // Makes one action owned by the form. A null Update leaves the action without an update handler,
  // as for EditShowXlatForm.
  const auto action = [this](const char16_t* Name, const String& Caption, const String& Hint, Integer Image, Word Key,
                             void (TUVOMFMForm::*Execute)(TObject*), void (TUVOMFMForm::*Update)(TObject*)) {
    auto* result = new TAction(this);
    result->SetName(Name);
    result->SetActionList(ActionList);
    result->SetCategory(sCategoryEdit);
    result->SetCaption(Caption);
    result->SetHint(Hint);
    result->SetImageIndex(Image);
    // Ctrl is added to each key here, so VK_F7 gives Ctrl+F7 and the letter K gives Ctrl+K.
    result->SetShortCut(ShortCut(Key, {ssCtrl}));
    result->OnExecute = TNotifyEvent(this, Execute);
    if (Update != nullptr) result->OnUpdate = TNotifyEvent(this, Update);
    return result;
  };
  EditShowOrigForm = action(u"EditShowOrigForm", sEditShowOrigForm, sEditShowOrigForm, 10, VK_F7,
                            &TUVOMFMForm::EditShowOrigFormExecute, &TUVOMFMForm::EditShowOrigFormUpdate);
  EditShowXlatForm = action(u"EditShowXlatForm", sEditShowXlatForm, sEditShowXlatFormHint, 11, VK_F8,
                            &TUVOMFMForm::EditShowXlatFormExecute, nullptr);
  EditRefreshXlatForm = action(u"EditRefreshXlatForm", sEditRefreshXlatForm, sEditRefreshXlatForm, 12, VK_F5,
                               &TUVOMFMForm::EditRefreshXlatFormExecute, &TUVOMFMForm::EditRefreshXlatFormUpdate);
  EditOnTopMode = action(u"EditOnTopMode", sEditOnTopMode, String(), -1, u'K', &TUVOMFMForm::EditOnTopModeExecute,
                         &TUVOMFMForm::EditOnTopModeUpdate);

  // The buttons line up in the order of the calls below, so moving a call moves its button.
  // Caption, hint and image are copied from the action at this moment; SetOnTopModeButtonState
  // therefore sets later changes on both.
  const auto button = [this](const char16_t* Name, TAction* Action, TToolButtonStyle Style) {
    auto* result = new TToolButton(this);
    result->SetLeft(kBehindTheButtons);
    result->SetParent(ToolBar);
    result->SetName(Name);
    result->SetStyle(Style);
    // The separator has no action and so gets no caption, image or click handler.
    if (Action != nullptr) {
      result->SetCaption(Action->Caption());
      result->SetHint(Action->Hint());
      result->SetImageIndex(Action->ImageIndex());
      result->OnClick = [Action](TObject*) { Action->Execute(); };
    }
    return result;
  };
  tbSeparator4 = button(u"tbSeparator4", nullptr, tbsSeparator);
  tbShowOrigForm = button(u"tbShowOrigForm", EditShowOrigForm, tbsCheck);
  tbShowXlatForm = button(u"tbShowXlatForm", EditShowXlatForm, tbsCheck);
  tbRefreshXlatForm = button(u"tbRefreshXlatForm", EditRefreshXlatForm, tbsButton);
  tbOnTopMode = button(u"tbOnTopMode", EditOnTopMode, tbsButton);
  Label1 = new TLabel(this);
  Label1->SetName(u"Label1");
  Label1->SetLeft(kBehindTheButtons);
  Label1->SetParent(ToolBar);
  Label1->SetAutoSize(false);
  Label1->SetWidth(4);
  Label1->SetHeight(24);
}

void TUVOMFMForm::FormCreate(TObject* Sender) {
  SetColIds(DefColIds);
  {
    win::TRegistry reg;
    if (reg.OpenKeyReadOnly(SettingsKey())) {
      // Pairs each value name with the flag it fills; a missing value leaves the flag at false,
      // its initial value.
      for (const auto& [name, flag] :
           {std::pair{&sShowOrigFormValue, &FShowOrigForm}, std::pair{&sShowXlatFormValue, &FShowXlatForm},
            std::pair{&sStayOnTopValue, &FStayOnTop}})
        if (reg.ValueExists(*name)) *flag = reg.ReadBool(*name);
    }
  }
  TUVOTranslatorForm::FormCreate(Sender);
  SetUseObjectDelimiter(true);
  for (TAction* action : {EditShowOrigForm, EditShowXlatForm, EditRefreshXlatForm, EditOnTopMode}) {
    // The shortcut is kept in FUVOShortcuts as well as registered, and it is built from the
    // action, so the key is defined only in BuildFormComponents.
    FUVOShortcuts.push_back(MakeUVOShortcutFromAction(this, keDown, *action));
    RegisterUVOShortcut(FUVOShortcuts.back());
  }
  // Only the buttons show the stored flags at this point; the forms themselves appear when
  // LoadFile runs the show commands.
  tbShowOrigForm->SetDown(FShowOrigForm);
  tbShowXlatForm->SetDown(FShowXlatForm);
  SetOnTopModeButtonState(FStayOnTop);
}

void TUVOMFMForm::FormHide(TObject* Sender) {
  MFMViewer().HideForm(true);
  MFMViewer().HideForm(false);
  tbShowOrigForm->SetDown(false);
  tbShowXlatForm->SetDown(false);
  // The flags are cleared along with the buttons, so a later LoadFile does not bring the forms
  // back by itself.
  FShowOrigForm = false;
  FShowXlatForm = false;
  TUVOTranslatorForm::FormHide(Sender);
}

TUVOTranslator* TUVOMFMForm::GetTranslator() {
  return MFMTranslator();
}

String TUVOMFMForm::GetCurrID() {
  const Integer row = UVOGrid->Row();
  ComPtr<IUVONotesItem> item;
  // The tests run from left to right, and item is used only after GetItem has succeeded; a hidden
  // grid or a row that is not shown gives an empty string.
  if (!UVOGrid->Visible() || !UVOGrid->ShowRow(row) || !GetItem(row, item)) return String();
  ComPtr<IUVOFormNotesItem> formItem;
  if (!Supports(item, &formItem)) return String();
  String classType = formItem->GetClassType();
  // C:TPanel becomes TPanel; a class without the mark stays as it is.
  if (classType.starts_with(u"C:")) classType.erase(0, 2);
  return classType;
}

void TUVOMFMForm::LoadFile(const String& AFileName) {
  TUVOTranslatorForm::LoadFile(AFileName);
  // Both old forms go before anything is built from the new file. The translated form is created
  // even when its flag is off; the show commands, called with nil, then show or hide each form by
  // its flag.
  MFMViewer().DestroyForm(true);
  MFMViewer().DestroyForm(false);
  MFMViewer().CreateForm(FFileName, false);
  EditShowOrigFormExecute(nullptr);
  EditShowXlatFormExecute(nullptr);
}

void TUVOMFMForm::Save() {
  FMgr->Save(true, 0, 0, true);
}

bool TUVOMFMForm::ValidateText(TUVOGrid* AUVOGrid, Integer ACol, Integer ARow) {
  // Only the translation column is checked; text in another column counts as valid.
  if (ColToEnum(ACol) != idColCurr) return true;
  const bool valid = ValidateGridEntry(AUVOGrid, EnumToCol(idColOrig), ACol, ARow, true, false, u'\'');
  // The row's status is processed only for an accepted text; a rejected one leaves it alone.
  if (valid) ProcessStatus(ARow);
  return valid;
}

bool TUVOMFMForm::IsSelectionOfOneType(Integer ACol) {
  TBaseColDef* colDef = UVOGrid->ColDefs()->Items(ACol);
  // Columns without a definition, without validation or with another kind of editor are not
  // compared and count as uniform.
  if (colDef == nullptr || !colDef->Validate() || colDef->EditType() != etEditor) return true;
  // Stays empty until the first selected row sets the kind that later selected rows must match.
  // With no row or one row selected, the answer is true.
  std::optional<TTextKind> kind;
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) {
    if (!UVOGrid->Selected(row)) continue;
    const String text = UVOGrid->Cells(ACol, row);
    if (!kind)
      kind = ClassifyText(text);
    else if (!IsOfTextKind(text, *kind))
      return false;
  }
  return true;
}

void TUVOMFMForm::EditShowOrigFormExecute(TObject* Sender) {
  // With the flag on, a call with a sender turns it off and hides the form, while a call with nil
  // leaves it on and shows the form.
  if (Sender != nullptr) FShowOrigForm = !FShowOrigForm;
  if (FShowOrigForm)
    MFMViewer().ShowForm(FFileName, true, FStayOnTop);
  else
    MFMViewer().HideForm(true);
  tbShowOrigForm->SetDown(FShowOrigForm);
  MFMViewer().OnClose = TEvent<void(bool)>(this, &TUVOMFMForm::ViewerClose);
}

void TUVOMFMForm::EditShowOrigFormUpdate(TObject*) {
  EditShowOrigForm->SetEnabled(true);
}

void TUVOMFMForm::EditShowXlatFormExecute(TObject* Sender) {
  if (Sender != nullptr) FShowXlatForm = !FShowXlatForm;
  TMFMViewer& viewer = MFMViewer();
  if (FShowXlatForm)
    viewer.ShowForm(FFileName, false, FStayOnTop);
  else
    viewer.HideForm(false);
  tbShowXlatForm->SetDown(FShowXlatForm);
  viewer.OnClose = TEvent<void(bool)>(this, &TUVOMFMForm::ViewerClose);
  // A hidden form needs no notifier or designer options.
  if (!FShowXlatForm) return;
  // The notifier is set each time the form is shown, because LoadFile and the refresh destroy the
  // form and its replacement has to be connected again. It carries moves, resizes and selections
  // back to the grid.
  if (const ComPtr<IUVOFormDesigner> designer = viewer.Designer())
    designer->SetNotifier(MakeInterfaced<TUVOFormDesignerNotifier>());
  viewer.UpdateDesignerOptions();
}

// Called after the viewer's form has closed, so it changes only the button and the flag and does
// not ask the viewer to hide anything.
void TUVOMFMForm::ViewerClose(bool Original) {
  (Original ? tbShowOrigForm : tbShowXlatForm)->SetDown(false);
  (Original ? FShowOrigForm : FShowXlatForm) = false;
}

void TUVOMFMForm::EditRefreshXlatFormExecute(TObject*) {
  // The question comes only when there are unsaved changes and automatic saving is off.
  if (IsDirty() && !UVOINTOptionProps->AutomaticSaveFiles->Value()) {
    // A form kept on top would hide the question.
    const bool onTop = FStayOnTop;
    // The command toggles, so this call and the one after the dialog cancel out and restore the
    // mode. The second must stay ahead of the test of the answer, or a No would leave the mode
    // off.
    if (onTop) EditOnTopModeExecute(nullptr);
    const TModalResult answer = MessageDlg(sSaveBeforeRefresh, mtConfirmation, mbYesNo, 0);
    if (onTop) EditOnTopModeExecute(nullptr);
    if (answer != mrYes) return;
  }
  // Reached after a Yes or, with automatic saving on, without a question; either way changes are
  // saved before the form is rebuilt.
  if (IsDirty()) SaveToFile();
  MFMViewer().DestroyForm(false);
  // With nil the flag is not toggled, so the new form appears only if the translated form was
  // switched on.
  EditShowXlatFormExecute(nullptr);
}

void TUVOMFMForm::EditRefreshXlatFormUpdate(TObject*) {
  EditRefreshXlatForm->SetEnabled(EditShowXlatForm->Enabled());
}

void TUVOMFMForm::EditOnTopModeExecute(TObject*) {
  // The sender is ignored, unlike in the show commands, so a call with nil toggles too. Both forms
  // get the new mode, whichever of them is shown.
  FStayOnTop = !FStayOnTop;
  SetOnTopModeButtonState(FStayOnTop);
  MFMViewer().UpdateFormStyle(true, FStayOnTop);
  MFMViewer().UpdateFormStyle(false, FStayOnTop);
}

void TUVOMFMForm::EditOnTopModeUpdate(TObject*) {
  EditOnTopMode->SetEnabled(UVOGrid->HasData());
}

// Changes only the look of the action and its button, not FStayOnTop. The hint names what the next
// click will do, so with the mode on it offers to cancel it.
void TUVOMFMForm::SetOnTopModeButtonState(bool On) {
  const Integer image = On ? kOnTopImage : kNotOnTopImage;
  const String& hint = On ? sOnTopModeOn : sOnTopModeOff;
  EditOnTopMode->SetImageIndex(image);
  EditOnTopMode->SetHint(hint);
  tbOnTopMode->SetImageIndex(image);
  tbOnTopMode->SetHint(hint);
  tbOnTopMode->SetDown(On);
}

}  // namespace mfm160
