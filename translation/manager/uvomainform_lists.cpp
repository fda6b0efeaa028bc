// The lists of the project page: the languages the system knows, the values
// the page holds, the in-place editor that edits a language's extension and
// translation directory and a file's kind, and the sorting of the files.
#include <algorithm>
#include <vector>

#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/localetable.h"
#include "translation/manager/uvomainform.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

namespace {

// Counted with the caption as column 0, so column Col is sub-item Col - 1: 2 is the extension of a
// language or the kind of a file, and 3 the translation directory.
constexpr Integer kExtCol = 2;

// The locale identifier as the language list shows it.
String LanguageId(LCID Id) {
  // The eight digits matter, because FindLangIndexFromCB compares the last eight characters: 0x409
  // becomes the prefix and 00000409.
  return HexDisplayPrefix + IntToHex(static_cast<Integer>(Id), 8);
}

// The three-letter abbreviation of a language: its language code and the
// first letter of its country, upper case ("ENU" for English (United
// States)); the language code alone for a neutral locale.
String LanguageAbbreviation(LCID Id) {
  const win::TLocaleEntry* entry = win::FindLocale(Id);
  if (entry == nullptr) return String();
  std::string abbreviation = entry->Language;
  if (*entry->Country != '\0') abbreviation += entry->Country[0];
  return UpperCase(ToString(abbreviation));
}

bool IsIdentifierStart(Char C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_';
}

bool IsValidIdent(const String& S) {
  if (S.empty() || !IsIdentifierStart(S[0])) return false;
  return std::all_of(S.begin() + 1, S.end(), [](Char C) { return IsIdentifierStart(C) || (C >= u'0' && C <= u'9'); });
}

// Whether a row other than Except holds Value in sub-item Sub, compared as
// file names.
bool OtherRowHas(TListView& List, const TListItem* Except, Integer Sub, const String& Value) {
  for (Integer i = 0; i < List.Items().Count(); ++i) {
    const TListItem* row = List.Items().Item(i);
    if (row != Except && SameFileName(row->SubItems().Strings(Sub), Value)) return true;
  }
  return false;
}

}  // namespace

// --- The languages ---

void TUVOfrmMain::LoadLanguages() {
  const TUVOBaseProjectFile& project = CurrentProject();
  for (Integer i = 0; i < UVOLanguages->Count(); ++i) {
    const LCID id = UVOLanguages->GetLCID(i);
    // With a project on a batch command line only the project's own languages get rows, so a row's
    // index need not be its index in UVOLanguages.
    if (ListsProjectLanguagesOnly() && project.IndexOfLang(id) < 0) continue;
    TListItem* row = lvEnv->Items().Add();
    row->SetCaption(UVOLanguages->GetName(i));
    row->SubItems().Add(LanguageId(id));
    row->SubItems().Add(LanguageAbbreviation(id));
    // The sub-items are identifier, extension and translation directory, in this order, which
    // GetID, GetExt and GetXlatPath rely on. The directory stays empty until UpdateXlatPaths sees
    // the row checked.
    row->SubItems().Add(u"");
  }
}

// Filled once, when a window that is seen is made: sorting the box's several hundred
// names by the collation costs as much as making the rows of the languages.
// The identifiers tell every two entries apart, so that any sort puts them
// in the order a string list's sort gives; a merge sort compares the fewest
// times.
void TUVOfrmMain::FillBaseLanguages() {
  const LCID base = ListsProjectLanguagesOnly() ? CurrentProject().BaseLang() : 0;
  std::vector<String> entries;
  for (Integer i = 0; i < UVOLanguages->Count(); ++i) {
    const LCID id = UVOLanguages->GetLCID(i);
    if (ListsProjectLanguagesOnly() && id != base) continue;
    // The bar separates name from identifier; GetBaseLang and FindLangIndexFromCB split the entry
    // there again.
    entries.push_back(UVOLanguages->GetName(i) + u"|" + LanguageId(id));
  }
  std::ranges::stable_sort(entries, [](const String& A, const String& B) { return AnsiCompareText(A, B) < 0; });
  TStringList names;
  for (const String& entry : entries) names.Add(entry);
  cbBaseLang->Items().Assign(names);
}

bool TUVOfrmMain::ListsProjectLanguagesOnly() const {
  // BatchMode comes first because it also tells that FCmdLine is not null.
  return BatchMode() && !FCmdLine->FFileName.empty();
}

Integer TUVOfrmMain::FindLangIndexFromCB(const String& Text) {
  // The last eight characters serve as the key, so a whole box entry ending in 00000409 and the
  // bare digits 00000409 find the same item. The digits must match in letter case.
  const String key = Text.size() > 8 ? Text.substr(Text.size() - 8) : Text;
  for (Integer i = 0; i < cbBaseLang->Items().Count(); ++i) {
    const String& item = cbBaseLang->Items().Strings(i);
    const auto bar = item.find(u'|');
    const String identifier = bar == String::npos ? String() : item.substr(bar + 1);
    if (identifier.size() >= HexDisplayPrefix.size() && identifier.substr(HexDisplayPrefix.size()) == key) return i;
  }
  return -1;
}

// Runs after key and mouse button releases in the list, since these may have changed a check mark.
// Rows whose directory already fits their mark are passed over, so that only a real change marks
// the project modified.
void TUVOfrmMain::UpdateXlatPaths() {
  for (Integer i = 0; i < lvEnv->Items().Count(); ++i) {
    TListItem* row = lvEnv->Items().Item(i);
    const String& path = row->SubItems().Strings(2);
    if (row->Checked() && path.empty()) {
      // A newly checked row with extension DEU gets the directory DEU with a delimiter; a
      // directory already filled in is kept.
      row->SubItems().Put(2, row->SubItems().Strings(1) + PathDelim);
    } else if (!row->Checked() && !path.empty()) {
      row->SubItems().Put(2, u"");
    } else {
      continue;
    }
    FFilesAddedButNotUpdated = true;
    FModified = true;
  }
}

// --- The values of the page ---

String TUVOfrmMain::GetBaseDir() {
  return IncludeTrailingPathDelimiter(ebRootPath->Text());
}

LCID TUVOfrmMain::GetBaseLang() {
  const String& text = cbBaseLang->Text();
  const auto bar = text.find(u'|');
  if (text.empty() || bar == String::npos) return 0;
  return StrToLCID(text.substr(bar + 1));
}

String TUVOfrmMain::GetID(Integer Index) {
  return lvEnv->Items().Item(Index)->SubItems().Strings(0);
}

String TUVOfrmMain::GetExt(Integer Index) {
  return lvEnv->Items().Item(Index)->SubItems().Strings(1);
}

String TUVOfrmMain::GetXlatPath(Integer Index) {
  return lvEnv->Items().Item(Index)->SubItems().Strings(2);
}

String TUVOfrmMain::GetLang(Integer Index) {
  return lvEnv->Items().Item(Index)->Caption();
}

String TUVOfrmMain::GetFileName(Integer Index) {
  return lvFiles->Items().Item(Index)->Caption();
}

String TUVOfrmMain::GetPath(Integer Index) {
  return lvFiles->Items().Item(Index)->SubItems().Strings(0);
}

String TUVOfrmMain::GetKind(Integer Index) {
  return lvFiles->Items().Item(Index)->SubItems().Strings(1);
}

String TUVOfrmMain::GetFullName(Integer Index) {
  // A file beside the project file, read without a folder, keeps its bare
  // name: a delimiter in front of it would make it a name at the root of
  // the file system.
  const String path = GetPath(Index);
  return path.empty() ? GetFileName(Index) : IncludeTrailingPathDelimiter(path) + GetFileName(Index);
}

// --- The in-place editor ---

bool TUVOfrmMain::DoColClick(Integer X, Integer Y, TUVOListView* ListView, TComboBoxStyle Style, TUVOComboBox* ComboBox,
                             TButton* Button, Integer Col) {
  // Places the box over one cell and returns true if editing has begun. FButton, FUVOComboBox and
  // FColIndex are already set when it returns false for want of a row, so a set FUVOComboBox does
  // not prove an open editor.
  if (ListView->Items().Count() == 0) return false;
  FButton = Button;
  FUVOComboBox = ComboBox;
  ComboBox->SetStyle(Style);
  FColIndex = Col;
  // An X of -1 comes from the keyboard and means the selected row; a click must hit column Col.
  FListItem = X == -1 ? ListView->Selected() : ListView->ColSelected(X, Y, Col);
  if (FListItem == nullptr) return false;
  if (Style == csSimple && !FListItem->Checked()) return false;

  // Fully into view.
  const Integer index = FListItem->Index();
  if (index < ListView->ScrollPos(SB_VERT)) ListView->Scroll(0, index - ListView->ScrollPos(SB_VERT));
  TRect bounds = FListItem->DisplayRect(drBounds);
  if (bounds.Bottom > ListView->ClientHeight() && bounds.Height() > 0) {
    // Rounds up to whole rows: with rows 17 high, 20 pixels below the edge give (20 + 16) / 17 =
    // 2. The scroll moves the row, so its rectangle is read again.
    ListView->Scroll(0, (bounds.Bottom - ListView->ClientHeight() + bounds.Height() - 1) / bounds.Height());
    bounds = FListItem->DisplayRect(drBounds);
  }

  Integer left = 2 - ListView->ScrollPos(SB_HORZ);
  for (Integer i = 0; i < Col; ++i) left += ListView->Columns().Items(i)->Width();
  const Integer top = bounds.Top + ListView->Top() + 2;
  const Integer reduction = 2 + (Button != nullptr ? ComboBox->Height() : 0);
  Integer width = ListView->Columns().Items(Col)->Width() - reduction;
  // Keeps the button in sight when the column runs past the right edge: with a client width of
  // 300, left at 200 and a height of 21, the box is 81 wide and the button starts at 281.
  if (Button != nullptr && left + width > ListView->ClientWidth())
    width = ListView->ClientWidth() - left - ComboBox->Height() + 2;

  // Set on each opening, because ValidateCellValue and CloseInplaceEditor remove it.
  ComboBox->OnExit = TNotifyEvent(this, &TUVOfrmMain::ComboBoxExit);
  const String cell = FListItem->SubItems().Strings(Col - 1);
  if (Style == csSimple) {
    ComboBox->SetText(cell);
  } else {
    for (Integer i = 0; i < ComboBox->Items().Count(); ++i) {
      if (ComboBox->Items().Strings(i).find(cell) != String::npos) {
        ComboBox->SetItemIndex(i);
        break;
      }
    }
  }
  ComboBox->SetBounds(left, top, width, ComboBox->Height());
  if (Button != nullptr) {
    Button->OnExit = TNotifyEvent(this, &TUVOfrmMain::ComboBoxExit);
    Button->SetBounds(left + width, top, ComboBox->Height(), ComboBox->Height());
    Button->Show();
  }
  ComboBox->Show();
  // A hidden control cannot take the focus, so the box is shown first; losing the focus is what
  // runs ComboBoxExit.
  ComboBox->SetFocus();
  return true;
}

void TUVOfrmMain::HideInplaceEditor() {
  FUVOComboBox->Hide();
  if (FButton != nullptr) FButton->Hide();
  FButton = nullptr;
  FUVOComboBox = nullptr;
}

void TUVOfrmMain::CommitInplaceEditor() {
  // The FForceIt test stops a second commit from starting inside the first.
  if (FUVOComboBox == nullptr || !FUVOComboBox->Visible() || FForceIt) return;
  // Makes ComboBoxExit go on although the focus is still in the box or its button.
  FForceIt = true;
  ComboBoxExit(this);
  FForceIt = false;
}

// Drops the typed value; call CommitInplaceEditor first to keep it.
void TUVOfrmMain::CloseInplaceEditor() {
  if (FUVOComboBox == nullptr) return;
  // Hiding the editor moves the focus, which must not write into a row.
  FUVOComboBox->OnExit = {};
  if (FButton != nullptr) FButton->OnExit = {};
  HideInplaceEditor();
  FListItem = nullptr;
}

bool TUVOfrmMain::ValidateCellValue(String& Value) {
  String message;
  if (FColIndex == kExtCol) {
    // Leading dots go: ".deu" becomes "deu", and a value of dots alone becomes empty, which the
    // length test then refuses.
    Value.erase(0, Value.find_first_not_of(u'.') == String::npos ? Value.size() : Value.find_first_not_of(u'.'));
    if (Value.size() < 2 || Value.size() > 3) {
      message = sRQVExtLength;
    } else if (!IsValidIdent(Value)) {
      message = sRQVExtInvalid;
    } else if (OtherRowHas(*lvEnv, FListItem, 1, Value)) {
      message = sRQVExtUsed;
    }
  } else {
    if (!Value.empty()) Value = FormatPath(Value);
    if (OtherRowHas(*lvEnv, FListItem, 2, Value)) message = sRQVPathUsed;
  }
  if (message.empty()) return true;
  // The error dialog takes the focus from the box, which would otherwise run ComboBoxExit again
  // and check the same value a second time.
  FUVOComboBox->OnExit = {};
  ShowError(message);
  return false;
}

void TUVOfrmMain::ComboBoxExit(TObject*) {
  if (FUVOComboBox == nullptr) return;
  TWinControl* focused = ActiveControl();
  // Moving between the box and its button does not end the editing.
  if (!FForceIt && focused != nullptr && (focused == FUVOComboBox || focused == FButton)) return;
  String value = FUVOComboBox->Text();
  if (FUVOComboBox->Style() != csSimple) {
    const auto bar = value.find(u'|');
    if (bar != String::npos) value = value.substr(bar + 1);
    FListItem->SubItems().Put(FColIndex - 1, value);
  } else if (ValidateCellValue(value) && !value.empty()) {
    // A refused or empty value leaves the cell as it was; the editor closes either way. The check
    // may have altered value, and the altered form is what is stored.
    FListItem->SubItems().Put(FColIndex - 1, value);
  }
  HideInplaceEditor();
}

// --- The languages list ---

void TUVOfrmMain::lvEnvEnter(TObject* Sender) {
  auto* list = static_cast<TListView*>(Sender);
  if (list->Selected() == nullptr && list->Items().Count() > 0) list->Items().Item(0)->SetSelected(true);
}

void TUVOfrmMain::lvEnvKeyPress(TObject*, Char& Key) {
  if (Key != u'\r') return;
  Key = 0;
  if (!GetReadOnly()) DoColClick(-1, -1, lvEnv, csSimple, cbExt_XlatPath, nullptr, kExtCol);
}

void TUVOfrmMain::lvEnvKeyUp(TObject*, Word&, TShiftState) {
  if (!GetReadOnly()) UpdateXlatPaths();
}

void TUVOfrmMain::lvEnvMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  if (GetReadOnly()) return;
  // Tries the extension column first and the directory column, with its button, only if no editor
  // opened there.
  if (!DoColClick(X, Y, lvEnv, csSimple, cbExt_XlatPath, nullptr, kExtCol))
    DoColClick(X, Y, lvEnv, csSimple, cbExt_XlatPath, btnXlatPath, kExtCol + 1);
}

void TUVOfrmMain::lvEnvMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  if (!GetReadOnly()) UpdateXlatPaths();
}

void TUVOfrmMain::lvEnvVScroll(TObject*) {
  // The editor sits at a fixed place over its cell and would be left over another row, so its
  // value is written and it closes.
  CommitInplaceEditor();
}

// --- The files list ---

void TUVOfrmMain::lvFilesEnter(TObject* Sender) {
  lvEnvEnter(Sender);
}

void TUVOfrmMain::cbKindFillDropDown(TObject*) {
  cbKind->Items().Clear();
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) cbKind->Items().Add(UVOFileTypes->GetUVOFileType(i)->GetDesc());
}

void TUVOfrmMain::lvFilesMouseDown(TObject* Sender, TMouseButton, TShiftState, Integer X, Integer Y) {
  if (GetReadOnly()) return;
  cbKindFillDropDown(Sender);
  DoColClick(X, Y, lvFiles, csDropDownList, cbKind, nullptr, kExtCol);
}

void TUVOfrmMain::lvFilesChange(TObject*, TListItem*, bool) {
  // Counted from 1 for display; a position of 0 means that no row is selected.
  const Integer position = lvFiles->Selected() != nullptr ? lvFiles->Selected()->Index() + 1 : 0;
  SetPanelText(sbFiles, Format(sRQVFilesPosition, {position, lvFiles->Items().Count()}), 0);
}

void TUVOfrmMain::cbExt_XlatPathKeyPress(TObject* Sender, Char& Key) {
  if (Key != u'\r') return;
  TUVOListView* list = static_cast<TComponent*>(Sender)->Tag() == 1 ? lvEnv : lvFiles;
  // Moving the focus to the list fires the box's exit handler, which stores the value.
  if (list->CanFocus()) list->SetFocus();
}

void TUVOfrmMain::cbKindCloseUp(TObject*) {
  if (lvFiles->CanFocus()) lvFiles->SetFocus();
}

void TUVOfrmMain::SortFiles() {
  const bool descending = FDecendingSort;
  lvFiles->CustomSort(
      [descending](TListItem* Item1, TListItem* Item2, LPARAM Data) {
        const auto text = [Data](const TListItem* Item) {
          // Columns 1 and 2 are sub-items 0 and 1; anything else, also the -1 of a list not yet
          // sorted, goes by the name.
          return Data == 1 || Data == 2 ? Item->SubItems().Strings(static_cast<Integer>(Data) - 1) : Item->Caption();
        };
        const Integer result = AnsiCompareText(text(Item1), text(Item2));
        return descending ? -result : result;
      },
      FLastColumnClick);
}

void TUVOfrmMain::lvFilesColumnClick(TObject*, TListColumn* Column) {
  if (Column != nullptr) {
    // A click on the same column turns the direction round; another column starts ascending. A
    // null Column repeats the last sorting.
    FDecendingSort = Column->Index() == FLastColumnClick ? !FDecendingSort : false;
    FLastColumnClick = Column->Index();
  }
  SortFiles();
}

}  // namespace uvobase
