// The editor form's cells: each is read from and written to the row's
// translation item; the sort order of each column; the status drop-down
// with its allowed transitions and the revert question; the automatic
// status of a typed translation.
#include "platform/rtl/clock.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

namespace {

// The statuses the drop-down offers for each current status, in the order
// it lists them.
const std::vector<TResStatus>& Transitions(TResStatus Status) {
  // Indexed by the ordinal of TResStatus, so the rows must follow the order of the enumeration,
  // and a new status needs a row at its own place. An empty row means that the drop-down does not
  // open for that status.
  static const std::array<std::vector<TResStatus>, 8> table = {{
      {rsUnTranslated, rsTranslated, rsDoNotTranslate, rsHold},
      {rsUnTranslated, rsTranslated, rsDoNotTranslate, rsHold},
      {rsUnTranslated, rsTranslated, rsDoNotTranslate, rsHold, rsAutoTranslated},
      {},
      {rsUnTranslated, rsTranslated, rsNewlyTranslated},
      {rsUnTranslated, rsTranslated, rsDoNotTranslate, rsHold},
      {rsUnTranslated, rsDoNotTranslate, rsHold},
      {},
  }};
  return table[Status];
}

// Reduces a difference of two times, counted in days, to -1, 0 or 1. A plain conversion to Integer
// would turn half a day, 0.5, into 0 and make the two times look equal.
Integer Sign(double Value) {
  return Value < 0 ? -1 : Value > 0 ? 1 : 0;
}

}  // namespace

// Gives the text of one field, for both the display and the default sort order. ARow matters for
// the index column alone, whose number comes from the grid and not from the item. An id not listed
// gives an empty text.
String TUVOTranslatorForm::ItemValue(IUVONotesItem& Item, Integer ARow, TUVOAllColId AId) const {
  switch (AId) {
    case idColIndex:
      return IntToStr(UVOGrid->DisplayIndex(ARow));
    case idColId:
      return Item.GetID();
    case idColOrig:
      return Item.GetOrigText();
    case idColStatus:
      return XStatusString[Item.GetStatus()];
    case idColCurr:
      return Item.GetXlatText();
    case idColCreated:
      return DateTimeToStr(Item.GetCreated());
    case idColModified:
      return DateTimeToStr(Item.GetModified());
    case idColPrevOrig:
      return Item.GetPrevOrigText(0);
    case idColPrevCurr:
      return Item.GetPrevXlatText(0);
    case idColComment:
      return Item.GetComment();
    default:
      return String();
  }
}

void TUVOTranslatorForm::UVOGridGetCellValue(TObject*, Integer ACol, Integer ARow, String& Value) {
  // Cleared first, so that each early return below leaves an empty cell and not the caller's old
  // text.
  Value.clear();
  if (ACol < 0 || ACol >= static_cast<Integer>(FColIds.size())) return;
  // Row 0 is the header. Its text comes from the column definitions, and a column without a
  // definition keeps an empty caption.
  if (ARow == 0) {
    if (ACol < UVOGrid->ColDefs()->Count()) Value = UVOGrid->ColDefs()->Items(ACol)->Caption();
    return;
  }
  ComPtr<IUVONotesItem> item;
  if (GetItem(ARow, item)) Value = ItemValue(*item, ARow, ColToEnum(ACol));
}

// Writes by column id, the counterpart of ItemValue. The header, a column out of range and a row
// without an item are ignored.
void TUVOTranslatorForm::UVOGridSetCellValue(TObject*, Integer ACol, Integer ARow, const String& Value) {
  ComPtr<IUVONotesItem> item;
  if (ARow == 0 || ACol < 0 || ACol >= static_cast<Integer>(FColIds.size()) || !GetItem(ARow, item)) return;
  switch (ColToEnum(ACol)) {
    case idColId:
      item->SetID(Value);
      break;
    case idColOrig:
      item->SetOrigText(Value);
      break;
    case idColStatus:
      // A negative ordinal means the text names no status; the item then keeps its status, though
      // the row is still redrawn.
      if (const Integer status = StrToStatusOrd(Value); status >= 0) item->SetStatus(static_cast<TResStatus>(status));
      break;
    case idColCurr:
      item->SetXlatText(Value);
      break;
    // A text that is no date raises the conversion error to the grid.
    case idColCreated:
      item->SetCreated(StrToDateTime(Value));
      break;
    case idColModified:
      item->SetModified(StrToDateTime(Value));
      break;
    case idColPrevOrig:
      item->SetPrevOrigText(0, Value);
      break;
    case idColPrevCurr:
      item->SetPrevXlatText(0, Value);
      break;
    case idColComment:
      item->SetComment(Value);
      break;
    default:
      // The index column ends up here: its number belongs to the grid, so nothing is stored and no
      // redraw is needed.
      return;
  }
  UVOGrid->UVOInvalidateRow(ARow);
}

void TUVOTranslatorForm::UVOGridGetEditText(TObject* Sender, Integer ACol, Integer ARow, String& Value) {
  UVOGridGetCellValue(Sender, ACol, ARow, Value);
}

void TUVOTranslatorForm::UVOGridSetEditText(TObject* Sender, Integer ACol, Integer ARow, const String& Value) {
  UVOGridSetCellValue(Sender, ACol, ARow, Value);
}

// Result is negative, zero or positive as the first row sorts before, level with or after the
// second. It starts at zero, so a bad column or a row without an item counts as equal.
void TUVOTranslatorForm::UVOGridCompareCellValues(TObject*, Integer ACol, Integer ARow1, Integer ARow2,
                                                  Integer& Result) {
  Result = 0;
  ComPtr<IUVONotesItem> a;
  ComPtr<IUVONotesItem> b;
  if (ACol < 0 || ACol >= static_cast<Integer>(FColIds.size())) return;
  const TUVOAllColId id = ColToEnum(ACol);
  // Handled before the items are fetched, because this order needs nothing but the rows' manager
  // indexes.
  if (id == idColIndex) {
    Result = UVOGrid->MgrIndex(ARow1) - UVOGrid->MgrIndex(ARow2);
    return;
  }
  if (!GetItem(ARow1, a) || !GetItem(ARow2, b)) return;
  switch (id) {
    case idColStatus:
      // Statuses sort by their ordinal, not by the text shown in the cell.
      Result = static_cast<Integer>(a->GetStatus()) - static_cast<Integer>(b->GetStatus());
      break;
    case idColCreated:
      // Compared as numbers, because as text an hour of 10 would sort before an hour of 9.
      Result = Sign(a->GetCreated() - b->GetCreated());
      break;
    case idColModified:
      Result = Sign(a->GetModified() - b->GetModified());
      break;
    default:
      Result = AnsiCompareText(ItemValue(*a, ARow1, id), ItemValue(*b, ARow2, id));
      break;
  }
}

void TUVOTranslatorForm::UVOGridCellValueChangedEvent(TObject*, Integer, Integer ARow) {
  // Item times are UTC everywhere.
  if (ComPtr<IUVONotesItem> item; GetItem(ARow, item)) item->SetModified(NowUTC());
}

// Status is written only when the result is true, so callers must test the result before they read
// it.
bool TUVOTranslatorForm::StatusToEnum(Integer ARow, TResStatus& Status) const {
  ComPtr<IUVONotesItem> item;
  if (!GetItem(ARow, item)) return false;
  Status = item->GetStatus();
  return true;
}

String TUVOTranslatorForm::StatusLookupValues(Integer ARow) const {
  TResStatus status;
  if (!StatusToEnum(ARow, status)) return String();
  String result;
  for (TResStatus target : Transitions(status)) result += XStatusString[target] + u"\r\n";
  return result;
}

// Fills the drop-down for the current row and tells whether it offers a choice. A row without an
// item raises an exception, as the list should not be opening there.
bool TUVOTranslatorForm::StatusHasLookupValues() {
  TUVOComboBox* combo = UVOGrid->InplaceComboBox();
  combo->SetText(String());
  combo->Items().Clear();
  TResStatus status;
  if (!StatusToEnum(UVOGrid->Row(), status))
    throw Exception(Format(u"TUVOTranslatorForm.StatusHasLookupValues: StatusToEnum(%d)", {UVOGrid->Row()}));
  for (TResStatus target : Transitions(status)) combo->Items().Add(XStatusString[target]);
  const bool result = combo->Items().Count() > 1;
  // If the current status is not among the targets, the index becomes -1. ValidateStatus then
  // takes nothing from the list until the user picks an entry.
  if (result) combo->SetItemIndex(combo->Items().IndexOf(UVOGrid->Cells(UVOGrid->Col(), UVOGrid->Row())));
  return result;
}

void TUVOTranslatorForm::UVOGridInplaceComboBoxShowing(TObject*, bool& CanShow) {
  // Other columns leave CanShow as the grid passed it.
  if (UVOGrid->Col() != EnumToCol(idColStatus)) return;
  CanShow = StatusHasLookupValues();
  // Remembers the status from before the choice; ValidateStatus compares against it and restores
  // it if the revert is refused.
  if (CanShow) StatusToEnum(UVOGrid->Row(), FOldStatus);
}

void TUVOTranslatorForm::UVOGridInplaceComboBoxCloseUp(TObject*) {
  UVOGrid->ValidateCell(UVOGrid->Col(), UVOGrid->Row());
}

// Returns 0 for cancel, 1 for yes, 2 for no and -1 for anything else. Once the user has ticked the
// box not to be asked again, the stored answer is returned without a dialog.
Integer TUVOTranslatorForm::RevertAnswer() {
  if (RevertToOrig_DontAskAgain) return RevertToOrig;
  bool dontAsk = false;
  // The flag is raised while the question is open and must drop on both ways out, hence the catch
  // that clears it and rethrows.
  ModalDlgFlag = true;
  TModalResult answer = mrNone;
  try {
    answer = AskQuestion(SRevertToOrigQuestion, mtConfirmation, {mbYes, mbNo, mbCancel}, dontAsk);
  } catch (...) {
    ModalDlgFlag = false;
    throw;
  }
  ModalDlgFlag = false;
  RevertToOrig = answer == mrCancel ? 0 : answer == mrYes ? 1 : answer == mrNo ? 2 : -1;
  if (dontAsk) {
    RevertToOrig_DontAskAgain = true;
    win::TRegistry reg;
    // Creates the key if it is missing. If it cannot be opened, the answer still holds in memory.
    if (reg.OpenKey(UVOBaseRegKey(), true)) {
      reg.WriteInteger(u"RevertToOrig", RevertToOrig);
      reg.WriteBool(u"RevertToOrig_DontAskAgain", RevertToOrig_DontAskAgain);
    }
  }
  return RevertToOrig;
}

// Applies the chosen status and returns false if the row has no item or the change was refused.
// Going from a translated status back to an open one can cost the translation, so that step needs
// a yes from RevertAnswer.
bool TUVOTranslatorForm::ValidateStatus(TUVOGrid*, Integer, Integer ARow) {
  ComPtr<IUVONotesItem> item;
  if (!GetItem(ARow, item)) return false;
  TUVOComboBox* combo = UVOGrid->InplaceComboBox();
  // Without a visible list and a picked entry, the status already in the item is the one checked.
  if (combo != nullptr && combo->Visible() && combo->ItemIndex() >= 0) {
    if (const Integer chosen = StrToStatusOrd(combo->Items().Strings(combo->ItemIndex())); chosen >= 0)
      item->SetStatus(static_cast<TResStatus>(chosen));
  }
  const TResStatus newStatus = item->GetStatus();
  const TResStatus oldStatus = FOldStatus;
  const bool wasTranslated =
      oldStatus == rsTranslated || oldStatus == rsAutoTranslated || oldStatus == rsNewlyTranslated;
  const bool nowOpen = newStatus == rsUnTranslated || newStatus == rsHold || newStatus == rsDoNotTranslate;
  // The comparison ignores case: with original "Open" and translation "open" there is nothing
  // worth asking about, and the new status simply stands.
  if (wasTranslated && nowOpen && !AnsiSameText(item->GetXlatText(), item->GetOrigText())) {
    if (RevertAnswer() != 1) {
      // The new status was already written to the item above, so a refusal has to put the old one
      // back.
      item->SetStatus(oldStatus);
      UVOGrid->UVOInvalidateRow(ARow);
      return false;
    }
    item->SetXlatText(item->GetOrigText());
  }
  // ProcessStatus redraws the row itself when it returns true, so the redraw here covers the other
  // case.
  if (!ProcessStatus(ARow)) UVOGrid->UVOInvalidateRow(ARow);
  FOldStatus = newStatus;
  return true;
}

// Marks a freshly typed translation as translated. Returns true only if it changed the status, and
// acts only while the translation column is the current one.
bool TUVOTranslatorForm::ProcessStatus(Integer ARow) {
  ComPtr<IUVONotesItem> item;
  if (UVOGrid->Col() != EnumToCol(idColCurr) || !GetItem(ARow, item)) return false;
  const TResStatus status = item->GetStatus();
  // rsAutoTranslated is not listed here, so typing over an automatic translation raises it to
  // TranslatedStatus.
  if (status == rsTranslated || status == rsNewlyTranslated) return false;
  const String xlat = item->GetXlatText();
  // Text left as it was before the edit, or equal to the original apart from case, does not count
  // as a translation.
  if (xlat == UVOGrid->OldValue() || AnsiSameText(xlat, item->GetOrigText())) return false;
  item->SetStatus(TranslatedStatus);
  UVOGrid->UVOInvalidateRow(ARow);
  return true;
}

}  // namespace uvobase
