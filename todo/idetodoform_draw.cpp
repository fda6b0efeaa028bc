// The to-do list window's grid painting and hints: check boxes, item images
// and texts, the header with its pressed look and sort marks, and the full
// text of a clipped cell as a hint.
#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodoform.h"
#include "todo/idetodoimages.h"
#include "todo/idetodomgr.h"

namespace tasknotes {

namespace {

// Shared by the drawing, the path shortening and the clipping test in GridHint. If they used
// different values, hints would appear for texts that fit or stay away from cut ones.
constexpr Integer TextIndent = 5;
const String Ellipsis = u"...";

// Text cut at its end with an ellipsis until it fits in Width.
String FitText(const pantil::TCanvas& Canvas, String Text, Integer Width) {
  if (Canvas.TextWidth(Text) <= Width) return Text;
  while (!Text.empty() && Canvas.TextWidth(Text + Ellipsis) > Width) Text.pop_back();
  // If not even the ellipsis fits, the loop stops on an empty text and the ellipsis is returned
  // alone, wider than Width.
  return Text + Ellipsis;
}

// A path shortened in its middle: the folders after the first give way to
// an ellipsis one by one until it fits; the file name stays.
String FitPath(const pantil::TCanvas& Canvas, const String& Path, Integer Width) {
  if (Canvas.TextWidth(Path) <= Width) return Path;
  // The search starts at 1 so that a leading separator does not count as the end of the first
  // folder. For C:\src\app\main.cpp head is 2, tail is 10 and the middle becomes src\app.
  const auto head = Path.find_first_of(u"/\\", 1);
  const auto tail = Path.find_last_of(u"/\\");
  if (head == String::npos || head >= tail) return Path;
  String middle = Path.substr(head + 1, tail - head - 1);
  String shortened = Path;
  // Each pass drops the leftmost folder of the middle: C:\...\app\main.cpp comes first, then
  // C:\...\main.cpp. Once the middle is empty the loop ends even if the result is still too wide;
  // DrawCellText then cuts its end.
  while (Canvas.TextWidth(shortened) > Width && !middle.empty()) {
    const auto cut = middle.find_first_of(u"/\\");
    middle = cut == String::npos ? String() : middle.substr(cut + 1);
    shortened = Path.substr(0, head + 1) + Ellipsis + (middle.empty() ? String() : Path.substr(head, 1) + middle) +
                Path.substr(tail);
  }
  return shortened;
}

// One line, vertically centred, 5 pixels in (or centred), with an ellipsis
// when it does not fit.
void DrawCellText(pantil::TCanvas& Canvas, const pantil::TRect& Rect, const String& Text, bool Centred = false) {
  const String shown = FitText(Canvas, Text, Rect.Width() - TextIndent);
  const Integer width = Canvas.TextWidth(shown);
  // In a cell 30 pixels wide a 10 pixel text starts at 10 when centred and at 5 otherwise.
  const Integer x = Centred ? Rect.Left + (Rect.Width() - width) / 2 : Rect.Left + TextIndent;
  Canvas.TextRect(Rect, x, Rect.Top + (Rect.Height() - Canvas.TextHeight(shown)) / 2, shown);
}

// A button's face: light above and left, dark below and right; a pressed
// one is framed dark.
void DrawButtonFace(pantil::TCanvas& Canvas, const pantil::TRect& Rect, bool Pressed) {
  // Right and Bottom lie just outside the rectangle, so the last column and row inside it are one
  // less.
  const Integer right = Rect.Right - 1, bottom = Rect.Bottom - 1;
  Canvas.Pen().SetColor(Pressed ? pantil::clBtnShadow : pantil::clBtnHighlight);
  Canvas.MoveTo(Rect.Left, bottom);
  Canvas.LineTo(Rect.Left, Rect.Top);
  Canvas.LineTo(right, Rect.Top);
  Canvas.Pen().SetColor(pantil::clBtnShadow);
  Canvas.LineTo(right, bottom);
  Canvas.LineTo(Rect.Left, bottom);
}

// Indexed by grid column, in step with ColumnSortOrders. Column 1 has no caption because
// DrawHeader paints the priority image there.
const String HeaderCaptions[5] = {sActionItem, {}, sModule, sOwner, sCategory};

}  // namespace

void TToDoListWindow::GridDrawCell(rtl::TObject*, Integer ACol, Integer ARow, const pantil::TRect& Rect,
                                   pantil::TGridDrawState) {
  TToDoList* list = ToDoList();
  pantil::TCanvas& canvas = *Grid->Canvas();
  canvas.SetFont(*Grid->Font());
  const bool selected = ARow == FSelectedRow;
  canvas.Brush().SetColor(selected ? pantil::clHighlight : pantil::clWindow);
  canvas.Font().SetColor(selected ? pantil::clHighlightText : pantil::clWindowText);
  const Integer count = list ? list->GetItemCount() : 0;
  // In column 0 DrawItemCell does the filling itself, since the images and the text need different
  // backgrounds.
  if (ACol != 0 || count == 0) canvas.FillRect(Rect);
  // Parse puts its work off while the window is hidden and sets this flag. Being painted shows
  // that the window is back, so the parse is requested here; the flag stays set until that parse
  // has finished.
  if (list && list->FNeedsParsing)
    if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Modified();
  if (ARow >= 1 && ARow <= count) DrawItemCell(ACol, ARow, Rect);
  if (ARow == 0) DrawHeader(ACol, Rect);
}

void TToDoListWindow::DrawItemCell(Integer ACol, Integer ARow, const pantil::TRect& Rect) {
  pantil::TCanvas& canvas = *Grid->Canvas();
  // The caller has checked that ARow lies between 1 and the item count; GetItem throws for an
  // index outside the list.
  const auto item = ToDoList()->GetItem(ARow - 1);
  pantil::TFontStyles style;
  if (item->GetChecked()) style.Include(pantil::fsStrikeOut);
  // Null for items of other managers, which are therefore not set in bold. Source items are bold
  // when their file is the active module.
  const TSourceToDoItem* own = OwnItem(item);
  if (own && rtl::SameFileName(own->Manager()->GetSourceFileName(), hostkit::ActiveModule()))
    style.Include(pantil::fsBold);
  canvas.Font().SetStyle(style);
  // The selected row keeps the highlight text colour chosen by GridDrawCell.
  if (!item->CanEdit() && ARow != FSelectedRow) canvas.Font().SetColor(pantil::clGrayText);
  const Integer w = ImageList->Width(), h = ImageList->Height();
  switch (ACol) {
    case 0: {
      // FillRect paints with the current brush, so the row's colour is saved before the images get
      // the window colour and is put back for the text part.
      const pantil::TColor rowColor = canvas.Brush().Color();
      canvas.Brush().SetColor(pantil::clWindow);
      canvas.FillRect(Rect);
      const Integer box = item->CanEdit() ? (item->GetChecked() ? imgCheckedEditable : imgUncheckedEditable)
                                          : (item->GetChecked() ? imgCheckedReadOnly : imgUncheckedReadOnly);
      ImageList->Draw(canvas, Rect.Left + 2, Rect.Top + 2, box);
      item->DrawImage(&canvas, pantil::Bounds(Rect.Left + w + 4, Rect.Top + 2, w, h));
      // With images 16 pixels wide the check box starts at 2, the item's image at 20, this
      // rectangle at 36 and the text at 41. GridHint computes the same left edge.
      const pantil::TRect rest{Rect.Left + 2 * w + 4, Rect.Top, Rect.Right, Rect.Bottom};
      canvas.Brush().SetColor(rowColor);
      canvas.FillRect(rest);
      DrawCellText(canvas, rest, TrimText(item->GetText()));
      break;
    }
    case 1:
      // Priority 0 means none and leaves the cell blank.
      if (item->GetPriority() != 0) DrawCellText(canvas, Rect, rtl::IntToStr(item->GetPriority()), true);
      break;
    case 2:
      // FitPath gets the same width that DrawCellText allows, so a path it managed to shorten is
      // not cut a second time.
      DrawCellText(canvas, Rect, FitPath(canvas, item->GetModuleName(), Rect.Width() - TextIndent));
      break;
    case 3:
      DrawCellText(canvas, Rect, item->GetOwner());
      break;
    case 4:
      DrawCellText(canvas, Rect, item->GetCategory());
      break;
    default:
      break;
  }
}

void TToDoListWindow::DrawHeader(Integer Column, const pantil::TRect& Rect) {
  pantil::TCanvas& canvas = *Grid->Canvas();
  canvas.SetFont(*Grid->Font());
  canvas.Brush().SetColor(pantil::clBtnFace);
  canvas.FillRect(Rect);
  const bool pressed = Column == FHeaderPressed;
  DrawButtonFace(canvas, Rect, pressed);
  pantil::TRect content = Rect;
  // Moves the content one pixel right and down, so that the header seems to sink under the mouse.
  if (pressed) content = {Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1};
  if (Column < 0 || Column > 4) return;
  TToDoList* list = ToDoList();
  const Integer w = ImageList->Width();
  const Integer imageTop = content.Top + (content.Height() - ImageList->Height()) / 2;
  const bool sorted = list && list->FSortOrder == ColumnSortOrders[Column];
  if (Column == 1) {
    // The centred image moves to the left edge when the sort mark has to share the column.
    const Integer left = sorted ? content.Left : content.Left + (content.Width() - w) / 2;
    ImageList->Draw(canvas, left, imageTop, imgPriority);
  } else {
    DrawCellText(canvas, content, HeaderCaptions[Column]);
  }
  if (!sorted) return;
  // In column 1 the mark starts at 10 for a 16 pixel image, overlapping only that image's empty
  // right side. Elsewhere it follows the caption: one 40 pixels wide puts it at 5 + 40 + 10 = 55.
  const Integer markLeft =
      Column == 1 ? content.Left + w - 6 : content.Left + TextIndent + canvas.TextWidth(HeaderCaptions[Column]) + 10;
  ImageList->Draw(canvas, markLeft, imageTop, list->SortAscending() ? imgSortAscending : imgSortDescending);
}

void TToDoListWindow::GridHint(rtl::TObject*, pantil::THintInfo& Info) {
  // Cleared first, so that each early return below means no hint.
  Info.HintStr.clear();
  TToDoList* list = ToDoList();
  if (!FShowHints || !Grid->Focused() || !list) return;
  Integer col = 0, row = 0;
  Grid->MouseToCell(Info.CursorPos.X, Info.CursorPos.Y, col, row);
  if (row < 1 || row > list->GetItemCount() || col < 0 || col > 4) return;
  pantil::TRect rect = Grid->CellRect(col, row);
  // Only the text part of column 0 gives a hint; over the check box and the image the position
  // test below fails.
  if (col == 0) rect.Left += 2 * ImageList->Width() + 4;
  Info.CursorRect = rect;
  const pantil::TPoint at = Info.CursorPos;
  if (at.X < rect.Left || at.X >= rect.Right || at.Y < rect.Top || at.Y >= rect.Bottom) return;
  const String text = FieldText(col, row - 1);
  // The same limit as in DrawCellText: a cell 100 pixels wide holds 95 pixels of text, and 96
  // bring up the hint. A text with line breaks counts as clipped because the cell shows it joined
  // into one line.
  const bool clipped = rect.Width() < pantil::MeasureText(*Grid->Font(), text).cx + TextIndent ||
                       (col == 0 && text.find(u'\r') != String::npos);
  if (!clipped) return;
  Info.HintStr = text;
  Info.HideTimeout = 0;
}

}  // namespace tasknotes
