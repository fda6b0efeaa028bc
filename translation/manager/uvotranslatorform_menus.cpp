// The filter and column commands of the editor form's pop-up menu and the
// sorting by header clicks.
#include "platform/pantil/dialogs_font.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using namespace pantil;

// The frame for all filter commands: Change sets the check marks, then the handler applies them to
// the rows. AId is the filter's tag for a single filter and a negative number for the commands
// that aren't one.
void TUVOTranslatorForm::RunFilterCommand(TMenuItem* Clicked, Integer AId, const std::function<void()>& Change) {
  const TNotifyEvent onEnter = UVOGrid->OnEnter;
  // Hiding the grid and giving it the focus again would fire OnEnter although the user never left,
  // so the handler is off until the focus is back.
  UVOGrid->OnEnter = {};
  UVOGrid->BeginFiltering();
  Change();
  if (UVOGrid->HasData()) {
    UVOGrid->ClearRangeSelection(true);
    UVOGrid->SetVisible(false);
    // The marks are already changed here, so Checked gives the new state. The sender is the menu
    // item, not the grid, which makes UVOGridProcessFilters look at all the filters.
    if (UVOGrid->OnProcessFilters) UVOGrid->OnProcessFilters(Clicked, AId, Clicked->Checked());
    UVOGrid->SetVisible(true);
  }
  if (UVOGrid->CanFocus()) UVOGrid->SetFocus();
  UVOGrid->OnEnter = onEnter;
  const Integer pending = UVOGrid->EndFiltering();
  // The cell editor is refreshed only for a single filter, and only once EndFiltering reports
  // nothing pending.
  if (AId >= 0 && pending == 0) UVOGrid->UpdateEditorMode(UVOGrid->Col(), UVOGrid->Row(), true);
}

void TUVOTranslatorForm::ProcessFilterClick(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  RunFilterCommand(item, static_cast<Integer>(item->Tag()), [item] { item->SetChecked(!item->Checked()); });
}

void TUVOTranslatorForm::ProcessShowAllFilterClick(TObject*) {
  RunFilterCommand(FilterShowAll, -1, [this] {
    for (Integer i = 0; i < GetFilteredRows(); ++i) SetFilterChecked(i, true);
  });
}

void TUVOTranslatorForm::ProcessToggleFilterClick(TObject*) {
  RunFilterCommand(FilterToggle, -2, [this] {
    for (Integer i = 0; i < GetFilteredRows(); ++i) SetFilterChecked(i, !FilterChecked(i));
  });
}

void TUVOTranslatorForm::ProcessShowNoneFilterClick(TObject*) {
  RunFilterCommand(FilterShowNone, -3, [this] {
    for (Integer i = 0; i < GetFilteredRows(); ++i) SetFilterChecked(i, false);
  });
}

// Changes no status filter. The mark set here is what UVOGridProcessFilters reads to limit the
// shown rows to strings.
void TUVOTranslatorForm::ProcessShowStringFilterClick(TObject*) {
  RunFilterCommand(FilterShowString, -4, [this] { FilterShowString->SetChecked(!FilterShowString->Checked()); });
}

void TUVOTranslatorForm::ResetFilters() {
  // Tag holds the position of the first filter item in the menu. Click runs the item's own
  // handler, so each unchecked filter is switched on as if by the user, with its own filter pass.
  for (Integer i = 0; i < GetFilteredRows(); ++i)
    if (!FilterChecked(i)) FilterMenu->Items(static_cast<Integer>(FilterMenu->Tag()) + i)->Click();
}

// Leaves the menu's check marks alone, since the column items are made again from the column
// widths at the next popup.
void TUVOTranslatorForm::ResetColumns() {
  for (Integer c = UVOGrid->FixedCols(); c < UVOGrid->ColCount(); ++c) UVOGrid->ShowColumn(c);
}

// Changes the mark and the column together so that they can't disagree. The item's Tag is the grid
// column.
void TUVOTranslatorForm::ShowColumnOf(TMenuItem& Item, bool Show) {
  Item.SetChecked(Show);
  const auto col = static_cast<Integer>(Item.Tag());
  if (Show) {
    UVOGrid->ShowColumn(col);
  } else {
    UVOGrid->HideColumn(col);
  }
}

// The items before Tag are commands and not columns, so the walk starts at Tag. All changes lie
// within one update, so the grid is brought up to date once at the end.
void TUVOTranslatorForm::ForEachColumnItem(const std::function<void(TMenuItem&)>& Action) {
  UVOGrid->ClearRangeSelection(true);
  UVOGrid->BeginUpdate();
  for (Integer i = static_cast<Integer>(ColumnMenu->Tag()); i < ColumnMenu->Count(); ++i) Action(*ColumnMenu->Items(i));
  UVOGrid->EndUpdate(true);
}

void TUVOTranslatorForm::ProcessColumnClick(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  UVOGrid->ClearRangeSelection(true);
  UVOGrid->BeginUpdate();
  ShowColumnOf(*item, !item->Checked());
  UVOGrid->EndUpdate(true);
}

void TUVOTranslatorForm::ProcessShowAllColumnClick(TObject*) {
  ForEachColumnItem([this](TMenuItem& Item) { ShowColumnOf(Item, true); });
}

void TUVOTranslatorForm::ProcessToggleColumnClick(TObject*) {
  ForEachColumnItem([this](TMenuItem& Item) { ShowColumnOf(Item, !Item.Checked()); });
}

void TUVOTranslatorForm::ProcessShowNoneColumnClick(TObject*) {
  ForEachColumnItem([this](TMenuItem& Item) { ShowColumnOf(Item, false); });
}

// The first three items of the menu act on all the entries that follow from Tag on. With 3 of 5
// checked all three are enabled; with all 5 checked the first is disabled, and with none checked
// the third is.
void TUVOTranslatorForm::UpdateShowAllMenuItem(TMenuItem* Menu) {
  if (!Menu->Enabled()) return;
  bool anyChecked = false;
  bool anyUnchecked = false;
  for (Integer i = static_cast<Integer>(Menu->Tag()); i < Menu->Count(); ++i) {
    anyChecked = anyChecked || Menu->Items(i)->Checked();
    anyUnchecked = anyUnchecked || !Menu->Items(i)->Checked();
  }
  Menu->Items(0)->SetEnabled(anyUnchecked);
  Menu->Items(1)->SetEnabled(true);
  Menu->Items(2)->SetEnabled(anyChecked);
}

// Brings all the sub-menus up to date before they are shown. The edit menu has to be filled before
// UpdateRepositoryMenu, which reads its items.
void TUVOTranslatorForm::UVOGridPopupMenuPopup(TObject* Sender) {
  UVOClearMenuItems(ColumnMenu, static_cast<Integer>(ColumnMenu->Tag()));
  ColumnMenu->SetEnabled(UVOGrid->ColCount() > UVOGrid->FixedCols());
  if (ColumnMenu->Enabled()) {
    for (Integer c = UVOGrid->FixedCols(); c < UVOGrid->ColCount(); ++c) {
      TMenuItem* item = NewItem(ColumnMenu, String(), UVOGrid->ColDefs()->Items(c)->Caption(),
                                &TUVOTranslatorForm::ProcessColumnClick);
      // A column's width is the record of whether it is shown, so the mark comes from there and
      // also follows columns hidden by other means.
      item->SetChecked(UVOGrid->ColWidths(c) > 0);
      item->SetTag(c);
    }
    UpdateShowAllMenuItem(ColumnMenu);
  }
  FilterMenu->SetEnabled(UVOGrid->HasData());
  UpdateShowAllMenuItem(FilterMenu);

  UVOClearMenuItems(FontMenu, 0);
  // The comment font's item is named after the comment column. If several columns are of that kind
  // the last one gives the name, and the general word is used if there is none.
  String commentCaption = SComment;
  for (Integer c = 0; c < UVOGrid->ColDefs()->Count(); ++c) {
    if (const TColDef* def = static_cast<TColDefs&>(*UVOGrid->ColDefs()).Items(c); def->Sync() == SyncComment)
      commentCaption = def->GetMenuCaption();
  }
  // The tag tells ProcessFontClick which font is meant: a positive one is a language id, and the
  // comment font has its id negated so that it can't be taken for a language.
  const std::pair<String, std::intptr_t> fonts[] = {
      {LCIDToLangName(UVOGrid->OrigLCID()), static_cast<std::intptr_t>(UVOGrid->OrigLCID())},
      {LCIDToLangName(UVOGrid->XlatLCID()), static_cast<std::intptr_t>(UVOGrid->XlatLCID())},
      {commentCaption, -static_cast<std::intptr_t>(LCIDComment)}};
  for (const auto& [caption, tag] : fonts) {
    if (caption.empty()) continue;
    NewItem(FontMenu, String(), caption, &TUVOTranslatorForm::ProcessFontClick)->SetTag(tag);
  }
  UVORequestToEnableMenuItem(FontMenu);
  UVOGridEditMenuPoping(Sender, EditMenu);
  UpdateRepositoryMenu();
}

void TUVOTranslatorForm::ProcessFontClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (item == nullptr) return;
  const std::intptr_t tag = item->Tag();
  // A positive tag picks the font of that language, the negated comment id the comment font, and
  // anything else the default font.
  TFont* font = tag > 0                                           ? UVOGridFonts->GetFont(static_cast<LCID>(tag))
                : tag == -static_cast<std::intptr_t>(LCIDComment) ? UVOGridCommentFont.get()
                                                                  : UVOGridDefaultFont.get();
  TFontDialog dialog(this);
  dialog.SetFont(font);
  if (!dialog.Execute()) return;
  // A language's font is stored under its id and saved at once. The comment and default fonts are
  // shared objects and are changed in place.
  if (tag > 0) {
    UVOGridFonts->Add(static_cast<LCID>(tag))->Assign(*dialog.Font());
    UVOGridFonts->Save(static_cast<LCID>(tag));
  } else {
    font->Assign(*dialog.Font());
  }
  UVOGridFonts->FontChanged();
}

// Sorting moves rows, so the cell being left must hold a valid value first. If the cursor is still
// on the old cell the current cell is checked, otherwise the old one is validated by its position.
void TUVOTranslatorForm::UVOGridFixedColClick(TObject*, Integer Index, TShiftState, Integer OldX, Integer OldY, Integer,
                                              Integer) {
  const bool leftOk =
      UVOGrid->Col() == OldX && UVOGrid->Row() == OldY ? UVOGrid->IsCurrCellOk() : UVOGrid->ValidateCell(OldX, OldY);
  if (leftOk) UVOGrid->SortCol(Index, sdNone);
}

void TUVOTranslatorForm::UVOGridHomeClick(TObject*) {
  // The same call that LoadFromFile makes when no column has a sort direction.
  UVOGrid->SortCol(0, sdNone);
}

}  // namespace uvobase
