// The wizard's in-place editors: combo boxes laid over a list view's cell
// (with a "..." button beside the folder editors), opened from a mouse
// press on the cell and committed when the focus leaves them, on Enter, on
// scrolling and before a page change.
#include <algorithm>
#include <utility>

#include "platform/pantil/dialogs_folder.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/model/uvointlutils.h"

namespace uvohost {

using namespace pantil;

namespace {

// The empty-value messages, by TUVOComboBoxType.
const String* const kEmptyValueMessages[] = {&sInvalidLanguage, &sInvalidExtension, &sInvalidPath,
                                             &sPathMustExist,   &sInvalidFileType,  &sInvalidUpdateMode};

// The entries a creator offers as "name*$locale", sorted.
void CreatorLanguageItems(const String& ProjectFile, TStrings& Items) {
  TStringList offered;
  GetCreatorLanguages(ProjectFile, offered);
  TStringList items;
  for (Integer i = 0; i < offered.Count(); ++i) {
    const String entry = offered.Strings(i);
    const auto lcid = static_cast<Cardinal>(reinterpret_cast<std::intptr_t>(offered.Objects(i)));
    items.Add(entry.substr(entry.find(u'\x04') + 1) + u"*" + uvobase::LCIDToStr(lcid));
  }
  items.Sort();
  Items.Assign(items);
}

// Scrolls Item's row into view and answers where the cell of column ColIndex
// begins, in the list view's parent.
TPoint ShownCellOrigin(TUVOListView& ListView, TListItem& Item, Integer ColIndex) {
  const Integer index = Item.Index();
  if (index < ListView.ScrollPos(SB_VERT)) ListView.Scroll(0, index - ListView.ScrollPos(SB_VERT));
  TRect bounds = Item.DisplayRect(drBounds);
  if (bounds.Bottom > ListView.ClientHeight() && bounds.Height() > 0) {
    ListView.Scroll(0, (bounds.Bottom - ListView.ClientHeight() + bounds.Height() - 1) / bounds.Height());
    bounds = Item.DisplayRect(drBounds);
  }
  Integer left = 2 - ListView.ScrollPos(SB_HORZ);
  for (Integer i = 0; i < ColIndex; ++i) left += ListView.Columns().Items(i)->Width();
  return {left, bounds.Top + ListView.Top() + 2};
}

// Shows Cell in the editor: as its text, or as the first entry of its list
// that holds it (else the first entry). False when the cell holds an update
// mode the list does not offer, which is not for the user to change.
bool ShowCellValue(TUVOComboBox& ComboBox, const String& Cell, TUVOComboBoxType ComboType) {
  if (ComboBox.Style() == csSimple) {
    ComboBox.SetText(Cell);
    return true;
  }
  Integer chosen = -1;
  for (Integer i = 0; chosen < 0 && i < ComboBox.Items().Count(); ++i)
    if (ComboBox.Items().Strings(i).find(Cell) != String::npos) chosen = i;
  if (chosen < 0 && ComboBox.Items().Count() > 0) {
    if (ComboType == cbtUpdateMode) return false;
    chosen = 0;
  }
  ComboBox.SetItemIndex(chosen);
  return true;
}

// Lays the editor over the cell at Origin, with its button (if any) at its
// right, kept inside the list view, and gives it the focus.
void PlaceEditor(TUVOListView& ListView, Integer ColIndex, TPoint Origin, TUVOComboBox& ComboBox, TButton* Button) {
  const Integer side = ComboBox.Height();
  Integer width = ListView.Columns().Items(ColIndex)->Width() - 2 - (Button != nullptr ? side : 0);
  if (Button != nullptr && ListView.ClientWidth() < Origin.X + width) width = ListView.ClientWidth() - Origin.X - side + 2;
  ComboBox.SetBounds(Origin.X, Origin.Y, width, side);
  if (Button != nullptr) {
    Button->SetBounds(Origin.X + width, Origin.Y, side, side);
    Button->Show();
  }
  ComboBox.Show();
  ComboBox.SetFocus();
}

}  // namespace

bool TfrmLocalizedProjectWizard::DoColClick(Integer X, Integer Y, TUVOListView* ListView, TComboBoxStyle Style,
                                            TUVOComboBox* ComboBox, TButton* Button, Integer ColIndex,
                                            TUVOComboBoxType ComboType) {
  if (ListView->Items().Count() == 0) return false;
  ComboBox->SetStyle(Style);
  TListItem* item = ListView->ColSelected(X, Y, ColIndex);
  if (item == nullptr) return false;

  ListView->SetSelected(nullptr);
  ListView->SetSelected(item);
  const TPoint origin = ShownCellOrigin(*ListView, *item, ColIndex);
  if (ComboBox == cbBaseLang) {
    cbBaseLang->Items().Clear();
    if (Style == csOwnerDrawFixed) LoadLanguages(item->Caption());
  }
  if (ComboBox == cbExt && FProj != nullptr && !CanEditExtension(FProj->FName)) return false;
  if (!ShowCellValue(*ComboBox, item->SubItems().Strings(ColIndex - 1), ComboType)) return false;

  FListItem = item;
  FColIndex = ColIndex;
  FButton = Button;
  FUVOComboBox = ComboBox;
  FUVOComboBoxType = ComboType;
  const TNotifyEvent exit(this, &TfrmLocalizedProjectWizard::ComboBoxExit);
  ComboBox->OnExit = exit;
  if (Button != nullptr) Button->OnExit = exit;
  PlaceEditor(*ListView, ColIndex, origin, *ComboBox, Button);
  return true;
}

void TfrmLocalizedProjectWizard::ComboBoxExit(TObject*) {
  if (FUVOComboBox == nullptr) return;
  const TWinControl* focused = ActiveControl();
  if (!FForceIt && focused != nullptr && (focused == FUVOComboBox || focused == FButton)) return;
  bool reported = false;
  const String value = CheckedEditorText(reported);
  if (!value.empty()) {
    FListItem->SubItems().Put(FColIndex - 1, value);
  } else if (!reported) {
    EditorError(*kEmptyValueMessages[FUVOComboBoxType]);
  }
  GetDataFromUI(static_cast<Integer>(FUVOComboBox->Tag()), -1);
  HideEditor();
}

void TfrmLocalizedProjectWizard::EditorError(const String& Message) {
  // The box takes the focus; the editor must not commit again meanwhile.
  FUVOComboBox->OnExit = {};
  if (FButton != nullptr) FButton->OnExit = {};
  uvobase::ShowError(Message);
}

void TfrmLocalizedProjectWizard::HideEditor() {
  TUVOComboBox* editor = std::exchange(FUVOComboBox, nullptr);
  TButton* button = std::exchange(FButton, nullptr);
  FListItem = nullptr;
  editor->OnExit = {};
  editor->Hide();
  if (button == nullptr) return;
  button->OnExit = {};
  button->Hide();
}

// --- Opening the editors ---

void TfrmLocalizedProjectWizard::lvProjectsMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  if (!DoColClick(X, Y, lvProjects, csSimple, cbBaseLang, btnRootDir, 1, cbtPathMustExist))
    DoColClick(X, Y, lvProjects, csOwnerDrawFixed, cbBaseLang, nullptr, 2, cbtLang);
}

void TfrmLocalizedProjectWizard::lvLanguagesMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  DoColClick(X, Y, lvLanguages, csSimple, cbExt, nullptr, 2, cbtExt);
}

void TfrmLocalizedProjectWizard::lvPathMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  DoColClick(X, Y, lvPath, csSimple, cbPath, btnPathsPath, 1, cbtRDPPath);
}

void TfrmLocalizedProjectWizard::lvMiscFilesMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  cbFileType->Items().Clear();
  for (Integer i = 0; i < uvobase::UVOFileTypes->Count(); ++i)
    cbFileType->Items().Add(uvobase::UVOFileTypes->GetUVOFileType(i)->GetDesc());
  cbFileType->Items().Add(sUnknown);
  DoColClick(X, Y, lvMiscFiles, csDropDownList, cbFileType, nullptr, 1, cbtFileType);
}

void TfrmLocalizedProjectWizard::lvUpdateModeMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  cbUpdateMode->Items().Clear();
  cbUpdateMode->Items().Add(sUpdate);
  cbUpdateMode->Items().Add(sOverwrite);
  DoColClick(X, Y, lvUpdateMode, csDropDownList, cbUpdateMode, nullptr, 1, cbtUpdateMode);
}

// --- Other ways out of an editor ---

void TfrmLocalizedProjectWizard::ListViewScroll(TObject*) {
  if (FUVOComboBox == nullptr || FForceIt) return;
  FForceIt = true;
  ComboBoxExit(this);
  FForceIt = false;
}

// Enter would otherwise reach the dialog's default button.
void TfrmLocalizedProjectWizard::EditorKeyDown(TObject* Sender, Word& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  Key = 0;
  EditorCloseUp(Sender);
}

void TfrmLocalizedProjectWizard::EditorCloseUp(TObject* Sender) {
  TUVOListView* view = ListViewOf(static_cast<Integer>(static_cast<TComponent*>(Sender)->Tag()));
  if (view != nullptr && view->CanFocus()) view->SetFocus();
}

// --- The folder choosers ---

void TfrmLocalizedProjectWizard::btnRootDirClick(TObject* Sender) {
  TListItem* row = Sender != nullptr ? FListItem : lvProjects->Selected();
  if (row == nullptr) return;
  String dir = Sender != nullptr ? FUVOComboBox->Text() : row->SubItems().Strings(0);
  if (!uvobase::UVOSelectDirectory(Format(sSelectRootDirectoryFor, {row->Caption()}), String(), 0, dir, {sdNewUI}))
    return;
  if (Sender != nullptr) {
    FUVOComboBox->SetText(dir);
  } else {
    row->SubItems().Put(0, dir);
  }
}

void TfrmLocalizedProjectWizard::btnPathsPathClick(TObject*) {
  if (FListItem == nullptr) return;
  String dir = FUVOComboBox->Text();
  if (uvobase::UVOSelectDirectory(Format(sSelectDirectoryFor, {FListItem->Caption()}), String(), 0, dir, {sdNewUI}))
    FUVOComboBox->SetText(dir);
}

// --- The base-language list ---

void TfrmLocalizedProjectWizard::LoadLanguages(const String& ProjectFile) {
  CreatorLanguageItems(ProjectFile, cbBaseLang->Items());
}

void TfrmLocalizedProjectWizard::cbBaseLangDropDown(TObject*) {
  const TFont& font = *cbBaseLang->Font();
  if (FWidthOfLCIDS < 0) FWidthOfLCIDS = MeasureText(font, u"1234567890").cx;
  Integer widest = 0;
  for (Integer i = 0; i < cbBaseLang->Items().Count(); ++i) {
    const String item = cbBaseLang->Items().Strings(i);
    widest = std::max(widest, MeasureText(font, item.substr(0, item.find(u'*'))).cx);
  }
  const Integer width = widest + FWidthOfLCIDS + 2 + uvobase::PPI96(GetSystemMetrics(SM_CXVSCROLL) + 4, 96);
  cbBaseLang->Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void TfrmLocalizedProjectWizard::lvProjectsGetHint(TObject*, TListItem* Item, Integer ACol, String& AHint) {
  if (ACol != 2 || Item == nullptr) return;
  TStringList items;
  CreatorLanguageItems(Item->Caption(), items);
  const String locale = u"*" + Item->SubItems().Strings(1);
  for (Integer i = 0; i < items.Count(); ++i) {
    const String entry = items.Strings(i);
    if (entry.ends_with(locale)) AHint = entry.substr(0, entry.size() - locale.size());
  }
}

}  // namespace uvohost
