/*
 * Finds the list view cell under the mouse and shows a hint for cells in the columns listed in
 * FHintCols. WndProc lets the base class handle a message first, then reports scrolling to the
 * owner or passes a hint request to HintShow, which tries the listed columns in turn with
 * ColSelected until one holds the mouse. The extended style methods work on the native control and
 * need its window handle.
 */
#include <vector>

#include "platform/pantil/forms.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

TListItem* TUVOListView::ColSelected(Integer X, Integer Y, Integer ACol) {
  TListItem* top = TopItem();
  if (!top) return nullptr;
  // The header row counts as one item high.
  const Integer index = top->Index() + Y / top->DisplayRect(drBounds).Height() - 1;
  if (index < 0 || index >= Items().Count()) return nullptr;
  // Column widths add up from the unscrolled left edge: with widths 100 and 50, x = 120 falls in
  // column 1.
  const Integer x = X + ScrollPos(SB_HORZ);
  Integer right = 0;
  for (Integer col = 0; col < Columns().Count(); ++col) {
    right += Columns().Items(col)->Width();
    if (right > x) return col == ACol ? Items()[index] : nullptr;
  }
  return nullptr;
}

void TUVOListView::SetExtendedListViewStyle(Cardinal Style, bool On) {
  if (!HandleAllocated()) return;
  // Style is also the mask, so the other extended styles keep their state.
  SendMessage(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, Style, On ? Style : 0);
}

bool TUVOListView::InfoTips() {
  if (!HandleAllocated()) throw EInvalidOperation(u"Handle not allocated for TUVOListView." + Name());
  return (SendMessage(Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_INFOTIP) != 0;
}

void TUVOListView::WndProc(TMessage& Message) {
  TListView::WndProc(Message);
  switch (Message.Msg) {
    case WM_HSCROLL:
      if (OnHScroll) OnHScroll(this);
      break;
    case WM_VSCROLL:
      if (OnVScroll) OnVScroll(this);
      break;
    case CM_HINTSHOW:
      HintShow(*reinterpret_cast<THintInfo*>(Message.LParam));
      break;
    default:
      break;
  }
}

void TUVOListView::HintShow(THintInfo& HintInfo) {
  if (FHintCols.empty()) return;
  HintInfo.HintControl = this;
  TStringList cols;
  cols.SetStrictDelimiter(true);
  cols.SetDelimiter(u';');
  cols.SetDelimitedText(FHintCols);
  for (Integer i = 0; i < cols.Count(); ++i) {
    const Integer col = StrToInt(cols.Strings(i));
    TListItem* item = ColSelected(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, col);
    if (!item) continue;
    Integer left = 2 - ScrollPos(SB_HORZ);
    for (Integer before = 0; before < col; ++before) left += Columns().Items(before)->Width();
    const TRect itemRect = item->DisplayRect(drBounds);
    // Moved down one item height for the header, as in ColSelected: an item from 40 to 60 gives a
    // cell from 62 to 80.
    const TRect cell = Rect(left, itemRect.Top + 2 + itemRect.Height(), left + Columns().Items(col)->Width(),
                            itemRect.Bottom + itemRect.Height());
    String hint = Hint();
    // The handler starts from the control's own Hint and may replace it for this cell.
    if (OnGetHint) OnGetHint(this, item, col, hint);
    HintInfo.HintStr = hint;
    HintInfo.CursorRect = cell;
    const TPoint corner = ClientToScreen(cell.TopLeft());
    HintInfo.HintPos = {corner.X - 2, corner.Y - 2};
    HintInfo.HideTimeout = -1;
    // The next cell's hint follows at once.
    if (Application) Application->SetHintPause(0);
    return;
  }
}

}  // namespace uvobase
