/*
 * Checks what the to-do window draws and which commands it offers. The fixture adds a second
 * manager with items that cannot be edited, so that editable and read-only rows appear side by
 * side. Painting is tested by repainting the grid and reading back the canvas records that begin
 * inside a rectangle; commands are tested through simulated clicks and keys. Grid rows are
 * numbered one above the list's item indexes, because row 0 is the header.
 */
#include <gtest/gtest.h>

#include "platform/pantil/menus.h"
#include "todo/idetodoimages.h"
#include "todo/tests/foreignitem.h"
#include "todo/tests/windowfixture.h"

namespace tasknotes {
namespace {

using testing_todo::TForeignItem;

// Serves a fixed set of items as another package would. GetItem does not check its index, so
// callers must stay below GetItemCount.
class TForeignManager : public rtl::TInterfaced<hostkit::IWQEToDoManager> {
 public:
  Integer GetItemCount() override { return static_cast<Integer>(items.size()); }
  ComPtr<hostkit::IWJEToDoItem> GetItem(Integer Index) override { return items[static_cast<std::size_t>(Index)]; }
  std::vector<ComPtr<hostkit::IWJEToDoItem>> items;
};

class ToDoWindowViewTest : public testing_todo::ToDoWindowTest {
 protected:
  // The units' items and two items of another package, one of them done.
  void ShowWithForeignItems(std::string Unit1) {
    ShowUnits(std::move(Unit1));
    // Kept in a member so that a test can count the commands that reach x.
    foreign_ = rtl::MakeInterfaced<TForeignItem>(u"x");
    const auto manager = rtl::MakeInterfaced<TForeignManager>();
    manager->items = {ComPtr<hostkit::IWJEToDoItem>(foreign_),
                      ComPtr<hostkit::IWJEToDoItem>(rtl::MakeInterfaced<TForeignItem>(u"y", 0, u"", true))};
    // The manager gets its items before it is added, and Collate then takes them into the list
    // without waiting for a parse. The pending messages are handled last so that the grid is up to
    // date when the test looks at it.
    ToDoList()->AddManager(ComPtr<hostkit::IWQEToDoManager>(manager));
    ToDoList()->Collate();
    pantil::Application->ProcessMessages();
  }
  // The grid row of the item whose trimmed text is Text.
  Integer RowOf(const String& Text) {
    for (Integer i = 0; i < ToDoList()->GetItemCount(); ++i)
      if (TrimText(ToDoList()->GetItem(i)->GetText()) == Text) return i + 1;
    // This records a failure but does not stop the test, which goes on with row -1.
    ADD_FAILURE() << "no item";
    return -1;
  }
  void RightClickRow(Integer Row) {
    // Column 1 keeps the click off the check box, which is in column 0.
    const pantil::TRect cell = list_window_->Grid->CellRect(1, Row);
    list_window_->Grid->SimulateMouseDown(pantil::mbRight, {}, cell.Left + 2, cell.Top + 2);
    list_window_->Grid->SimulateMouseUp(pantil::mbRight, {}, cell.Left + 2, cell.Top + 2);
  }
  void ClickHeader(Integer Column) {
    const pantil::TRect cell = list_window_->Grid->CellRect(Column, 0);
    list_window_->Grid->SimulateMouseDown(pantil::mbLeft, {}, cell.Left + 2, cell.Top + 2);
    list_window_->Grid->SimulateMouseUp(pantil::mbLeft, {}, cell.Left + 2, cell.Top + 2);
  }
  // What a repaint of the grid draws within Rect.
  std::vector<pantil::TCanvasRecord> Paint(const pantil::TRect& Rect) {
    pantil::TCanvas& canvas = *list_window_->Grid->Canvas();
    // Drops earlier records so that those read below come from this repaint alone.
    canvas.ClearRecords();
    list_window_->Grid->Repaint();
    std::vector<pantil::TCanvasRecord> inside;
    for (const pantil::TCanvasRecord& r : canvas.Records()) {
      // A record is placed by its first point, or by the corner of its rectangle when it has no
      // points. Only this start counts: a drawing that begins to the left of Rect and runs into it
      // is left out.
      const pantil::TPoint at = r.Points.empty() ? pantil::TPoint{r.Rect.Left, r.Rect.Top} : r.Points[0];
      // The right and bottom edges are excluded, so a record on the border of two cells belongs to
      // one of them.
      if (at.X >= Rect.Left && at.X < Rect.Right && at.Y >= Rect.Top && at.Y < Rect.Bottom) inside.push_back(r);
    }
    return inside;
  }
  // Keeps the drawing order, which the header tests rely on when they expect the priority image
  // before the sort arrow.
  static std::vector<Integer> Images(const std::vector<pantil::TCanvasRecord>& Records) {
    std::vector<Integer> images;
    for (const auto& r : Records)
      if (r.Call == pantil::ccImageListDraw) images.push_back(r.ImageIndex);
    return images;
  }
  // Returns null when no such text was drawn. The pointer leads into Records, so it must not be
  // used after that vector is gone.
  static const pantil::TCanvasRecord* TextRecord(const std::vector<pantil::TCanvasRecord>& Records,
                                                 const String& Text) {
    for (const auto& r : Records)
      if (r.Call == pantil::ccTextRect && r.Text == Text) return &r;
    return nullptr;
  }

  ComPtr<TForeignItem> foreign_;
};

// Lists the direct children only; a submenu appears as its own caption and a separator as "-".
std::vector<String> Captions(const pantil::TMenuItem& Menu) {
  std::vector<String> captions;
  for (Integer i = 0; i < Menu.Count(); ++i) captions.push_back(Menu.Items(i)->Caption());
  return captions;
}

TEST_F(ToDoWindowViewTest, ThePopupMenuHoldsTheCommandsSortsFiltersCopiesAndTheWindowsOwnCommands) {
  ShowUnits("");
  TToDoListWindow& w = *list_window_;
  const pantil::TMenuItem& root = *w.GridPopup->Items();
  EXPECT_EQ(w.PopupMenu(), w.GridPopup);
  EXPECT_EQ(Captions(root),
            (std::vector<String>{u"打开(&O)", u"添加", u"编辑(&E)", u"删除(&L)", u"-", u"排序(&S)", u"过滤器(&F)", u"-",
                                 u"复制为(&C)", u"表属性(&P)...", u"-", w.StayOnTopCmd().Caption(),
                                 w.DockableCmd().Caption(), w.LocalMenuCmd().Caption(), w.ZoomWindowCmd().Caption()}));
  EXPECT_TRUE(w.Open1->Default());
  // The menu has fifteen entries, so index 14 is the last one. Counted the same way, 5 is the sort
  // submenu, 6 the filters and 8 the copy formats.
  EXPECT_EQ(root.Items(14)->Action(), &w.ZoomWindowCmd());
  EXPECT_EQ(Captions(*root.Items(5)), (std::vector<String>{u"操作项目(&A)", u"状态(&S)", u"类型(&T)", u"优先(&P)",
                                                           u"模块(&M)", u"所有者(&O)", u"分类(&C)"}));
  // The shared group index makes the seven radio marks exclusive, and the tag numbers the items
  // from 0 in menu order.
  for (Integer i = 0; i < 7; ++i) {
    EXPECT_EQ(root.Items(5)->Items(i)->Tag(), i);
    EXPECT_TRUE(root.Items(5)->Items(i)->RadioItem());
    EXPECT_EQ(root.Items(5)->Items(i)->GroupIndex(), 1);
  }
  EXPECT_EQ(Captions(*root.Items(6)), (std::vector<String>{u"分类(&C)...", u"所有者(&O)...", u"项目类型(&T)...",
                                                           u"显示已完成的项目(&P)", u"剪切时显示提示(&S)"}));
  EXPECT_EQ(Captions(*root.Items(8)), (std::vector<String>{u"文本(&X)", u"HTML 表(&H)"}));

  // A sort item sorts and takes the radio mark; showing checked items
  // switches off from its menu item.
  w.SortOwner->Click();
  EXPECT_EQ(ToDoList()->FSortOrder, hostkit::tsoOwner);
  EXPECT_TRUE(w.SortOwner->Checked());
  EXPECT_FALSE(w.SortModule->Checked());
  root.Items(6)->Items(3)->Click();
  EXPECT_FALSE(ToDoList()->FShowChecked);
  EXPECT_FALSE(w.ShowCheckedAction->Checked());
}

TEST_F(ToDoWindowViewTest, CellsShowCheckBoxesStrikeOutDoneItemsGreyReadOnlyOnesAndHighlightTheSelectedRow) {
  ShowWithForeignItems("{ TODO 3: a } { DONE: b }");
  // Selects the row of a, which the first case below and the highlight check after the loop depend
  // on.
  RightClickRow(RowOf(u"a"));
  EXPECT_EQ(list_window_->FSelectedRow, RowOf(u"a"));
  const pantil::TRect grid = list_window_->Grid->ClientRect();
  struct Case {
    String text;
    Integer box;
    bool struck;
    pantil::TColor color;
  };
  // Being done chooses the checked box and the strike-out; being read-only chooses the other pair
  // of boxes and grey text. Selection shows in the text colour of a.
  for (const Case& c : {Case{u"a", imgUncheckedEditable, false, pantil::clHighlightText},
                        Case{u"b", imgCheckedEditable, true, pantil::clWindowText},
                        Case{u"x", imgUncheckedReadOnly, false, pantil::clGrayText},
                        Case{u"y", imgCheckedReadOnly, true, pantil::clGrayText}}) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const pantil::TRect cell = list_window_->Grid->CellRect(0, RowOf(c.text));
    const auto row = Paint({grid.Left, cell.Top, grid.Right, cell.Bottom});
    // A strip 4 pixels wide at the left edge of the row catches the box, while the text starts
    // further right and is looked up in the whole row.
    const auto box = Paint({cell.Left, cell.Top, cell.Left + 4, cell.Bottom});
    EXPECT_EQ(Images(box), std::vector<Integer>{c.box});
    const pantil::TCanvasRecord* text = TextRecord(row, c.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Font.Style.Contains(pantil::fsStrikeOut), c.struck);
    EXPECT_EQ(text->Font.Color, c.color);
  }
  // The selected row is filled with the highlight; the priority shows only
  // when it is not 0.
  const pantil::TRect priority = list_window_->Grid->CellRect(1, RowOf(u"a"));
  const auto cell = Paint(priority);
  ASSERT_FALSE(cell.empty());
  // The fill has to come first, or it would cover the text drawn after it.
  EXPECT_EQ(cell[0].Call, pantil::ccFillRect);
  EXPECT_EQ(cell[0].Brush.Color, pantil::clHighlight);
  EXPECT_NE(TextRecord(cell, u"3"), nullptr);
  EXPECT_EQ(TextRecord(Paint(list_window_->Grid->CellRect(1, RowOf(u"b"))), u"0"), nullptr);
}

TEST_F(ToDoWindowViewTest, AnEmptyListShowsOneEmptyRow) {
  ShowUnits("");
  // The header and one blank row, which is painted as a bare fill without a box or text.
  EXPECT_EQ(list_window_->Grid->RowCount(), 2);
  const auto row = Paint(list_window_->Grid->CellRect(0, 1));
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].Call, pantil::ccFillRect);
}

TEST_F(ToDoWindowViewTest, AHeldHeaderLooksPressedAndTheSortedColumnShowsItsDirection) {
  ShowUnits("{ TODO 2: b } { TODO 1: a }");
  TToDoListWindow& w = *list_window_;
  const pantil::TRect module = w.Grid->CellRect(2, 0);
  w.Grid->SimulateMouseDown(pantil::mbLeft, {}, module.Left + 2, module.Top + 2);
  // The column under the button is remembered from the press to the release; -1 means that none is
  // held.
  EXPECT_EQ(w.FHeaderPressed, 2);
  EXPECT_EQ(pantil::GetCaptureControl(), w.Grid);
  // A pressed header's first edge is dark and its caption moves a pixel.
  auto header = Paint(module);
  ASSERT_NE(TextRecord(header, u"模块"), nullptr);
  // The 6 pixels are the usual 5 plus the 1 by which a pressed caption moves.
  EXPECT_EQ(TextRecord(header, u"模块")->Points[0].X, module.Left + 6);
  const auto edge = std::find_if(header.begin(), header.end(), [](auto& r) { return r.Call == pantil::ccLineTo; });
  ASSERT_NE(edge, header.end());
  EXPECT_EQ(edge->Pen.Color, pantil::clBtnShadow);
  // The held grid hears the release even after it left the screen.
  w.Grid->SetVisible(false);
  w.Grid->SimulateMouseUp(pantil::mbLeft, {}, module.Left + 2, module.Top + 2);
  w.Grid->SetVisible(true);
  EXPECT_EQ(w.FHeaderPressed, -1);
  EXPECT_EQ(pantil::GetCaptureControl(), nullptr);
  EXPECT_TRUE(w.SortModule->Checked());
  // The list started sorted by module, so the click reversed it.
  EXPECT_EQ(Images(Paint(module)), std::vector<Integer>{imgSortDescending});

  const pantil::TRect priority = w.Grid->CellRect(1, 0);
  // Before its first sort the priority header shows its own image and no arrow.
  EXPECT_EQ(Images(Paint(priority)), std::vector<Integer>{imgPriority});
  ClickHeader(1);
  header = Paint(priority);
  EXPECT_EQ(Images(header), (std::vector<Integer>{imgPriority, imgSortAscending}));
  // The last thing drawn starts 16 - 6 = 10 pixels into the cell.
  EXPECT_EQ(header.back().Points[0].X, priority.Left + 16 - 6);
  ClickHeader(1);
  EXPECT_EQ(Images(Paint(priority)), (std::vector<Integer>{imgPriority, imgSortDescending}));
  EXPECT_TRUE(w.SortPriority->Checked());
}

TEST_F(ToDoWindowViewTest, CommandsFollowTheCurrentItemAndLeaveReadOnlyItemsAlone) {
  ShowWithForeignItems("{ TODO: a }");
  TToDoListWindow& w = *list_window_;
  w.Grid->SetSelection({0, RowOf(u"a"), 4, RowOf(u"a")});
  // Only this action is updated, yet the states of the open, edit and copy actions are read next:
  // they are expected to follow along.
  w.DeleteAction->Update();
  EXPECT_TRUE(w.OpenAction->Visible() && w.OpenAction->Enabled());
  EXPECT_TRUE(w.EditAction->Enabled() && w.DeleteAction->Enabled());
  EXPECT_TRUE(w.CopyAsTableAction->Enabled());

  w.Grid->SetSelection({0, RowOf(u"x"), 4, RowOf(u"x")});
  w.DeleteAction->Update();
  // For an item that cannot be shown the open command disappears, while the delete command stays
  // visible but disabled.
  EXPECT_FALSE(w.OpenAction->Visible());
  EXPECT_TRUE(w.DeleteAction->Visible());
  EXPECT_FALSE(w.DeleteAction->Enabled() || w.EditAction->Enabled());
  // Enter opens, a click on the box ticks off: neither reaches an item
  // that cannot be shown or edited; a double click does.
  w.Grid->SimulateKeyPress(u'\r');
  const pantil::TRect box = w.Grid->CellRect(0, RowOf(u"x"));
  w.Grid->SimulateMouseDown(pantil::mbLeft, {}, box.Left + 3, box.Top + 3);
  w.Grid->SimulateMouseUp(pantil::mbLeft, {}, box.Left + 3, box.Top + 3);
  EXPECT_EQ(foreign_->commands, 0);
  RightClickRow(RowOf(u"x"));
  // 40 pixels in is past the check box, on the text of the item.
  w.Grid->SimulateMouseDblClick({}, box.Left + 40, box.Top + 3);
  EXPECT_EQ(foreign_->commands, 1);
}

TEST_F(ToDoWindowViewTest, AClippedCellShowsItsWholeTextAsAHint) {
  const std::string text = "a text far too long for the narrow first column";
  ShowUnits("{ TODO -oAnn: " + text + " }");
  TToDoListWindow& w = *list_window_;
  w.Grid->SetColWidths(0, 80);
  w.Grid->SetFocus();
  const pantil::TRect cell = w.Grid->CellRect(0, 1);
  // The text area starts 2 * 16 + 4 = 36 pixels into the cell, so 40 is on the text while the 3
  // used further down is on the check box.
  const pantil::TPoint onText{cell.Left + 40, cell.Top + 3};
  const auto hint = w.Grid->SimulateHint(onText);
  ASSERT_TRUE(hint.has_value());
  // The hint keeps the spaces that stand around the text inside the comment.
  EXPECT_EQ(hint->HintStr, u" " + String(text.begin(), text.end()) + u" ");
  EXPECT_EQ(hint->HideTimeout, 0);
  EXPECT_EQ(hint->CursorRect.Left, cell.Left + 2 * 16 + 4);
  // Not over the check box, not for a text that fits, not when switched off.
  EXPECT_FALSE(w.Grid->SimulateHint({cell.Left + 3, cell.Top + 3}).has_value());
  const pantil::TRect owner = w.Grid->CellRect(3, 1);
  // The owner "Ann" fits its column, so there is nothing to add in a hint.
  EXPECT_FALSE(w.Grid->SimulateHint({owner.Left + 3, owner.Top + 3}).has_value());
  w.ShowHintsAction->Execute();
  EXPECT_FALSE(w.FShowHints);
  EXPECT_FALSE(w.Grid->SimulateHint(onText).has_value());
}

}  // namespace
}  // namespace tasknotes
