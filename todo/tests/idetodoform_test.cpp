/*
 * Drives the to-do window from outside: by window messages, by mouse clicks on its grid and by
 * saved desktop settings. Requests pass a field and an item index in one parameter; the result
 * comes back as the return value, and texts also go as a reply to the window that asked. Clicks
 * act on the shared to-do list or on the source buffer behind an item, so the tests check those as
 * well as the window.
 */
#include "todo/idetodoform.h"

#include <gtest/gtest.h>

#include "platform/rtl/inifiles.h"
#include "todo/tests/windowfixture.h"

namespace tasknotes {
namespace {

using testing_todo::ToDoWindowTest;

// The field takes the low 16 bits and the zero-based item index the bits above: field 0 of item 5
// is 0x50000.
pantil::WPARAM FieldOf(Integer Field, Integer Index) {
  return static_cast<pantil::WPARAM>(Field) | (static_cast<pantil::WPARAM>(Index) << 16);
}

// The reply carries the terminating null too: "3" makes 2 * 1 + 2 = 4 bytes.
std::string Utf16Bytes(const String& Text) {
  return std::string(reinterpret_cast<const char*>(Text.c_str()), 2 * Text.size() + 2);
}

TEST_F(ToDoWindowTest, RequestsAnswerCountsTextsAndCheckedStates) {
  ShowUnits("{ TODO 3 -oAnn: first } { DONE: second }");
  EXPECT_EQ(Send(TDM_GETITEMCOUNT, 0), 2);
  EXPECT_EQ(Send(TDM_GETCHECKED, 1), 1);
  // Index 2 is past the two items and answers 0 like an unchecked one.
  EXPECT_EQ(Send(TDM_GETCHECKED, 2), 0);
  EXPECT_EQ(Send(TDM_GETTEXTLEN, FieldOf(3, 0)), 3);
  EXPECT_EQ(Send(TDM_GETTEXTLEN, FieldOf(9, 0)), 0);
  // An item beyond the list answers with the list error's message.
  EXPECT_EQ(Send(TDM_GETTEXTLEN, FieldOf(0, 5)),
            static_cast<pantil::LRESULT>(String(u"List index out of bounds (5)").size()));

  TRequester requester;
  EXPECT_EQ(Send(TDM_GETTEXT, FieldOf(1, 0), static_cast<pantil::LPARAM>(requester.handle)), 1);
  EXPECT_EQ(Send(TDM_GETTEXT, FieldOf(0, 0), static_cast<pantil::LPARAM>(requester.handle)), 7);
  ASSERT_EQ(requester.replies.size(), 2u);
  EXPECT_EQ(requester.replies[0], std::make_pair(std::uintptr_t{TDM_GETTEXT}, Utf16Bytes(u"3")));
  EXPECT_EQ(requester.replies[1].second, Utf16Bytes(u" first "));
}

TEST_F(ToDoWindowTest, LongTextsAreCutToTheBufferAndRepliesGoOnlyToLiveWindowsOnce) {
  ShowUnits("{ TODO: " + std::string(5000, 'x') + " }");
  TRequester asksAgain;
  // A requester that asks again on every reply gets its answers but no
  // reply while the window is still replying.
  asksAgain.onReply = [&] { Send(TDM_GETTEXT, FieldOf(0, 0), static_cast<pantil::LPARAM>(asksAgain.handle)); };
  EXPECT_EQ(Send(TDM_GETTEXT, FieldOf(0, 0), static_cast<pantil::LPARAM>(asksAgain.handle)), 4095);
  ASSERT_EQ(asksAgain.replies.size(), 1u);
  // The text of 5002 characters, its two spaces included, is cut to 4095; with the null that makes
  // 4096 characters, or 8192 bytes.
  EXPECT_EQ(asksAgain.replies[0].second.size(), 2u * 4095 + 2);

  pantil::HWND gone = 0;
  {
    TRequester closed;
    // Its window is gone when this scope ends, which leaves the handle in gone without a window.
    gone = closed.handle;
  }
  EXPECT_EQ(Send(TDM_GETCELLRECT, FieldOf(0, 1), static_cast<pantil::LPARAM>(gone)), 0);
}

TEST_F(ToDoWindowTest, TheStatusCountsAndTheHeaderSortsTwiceReversed) {
  ShowUnits("{ TODO 2: b } { TODO 1: a } { DONE: c }");
  EXPECT_EQ(list_window_->Status->Panels().Items(0)->Text(), u"3 个项目 (0 个隐藏）");
  EXPECT_EQ(list_window_->Status->Panels().Items(1)->Text(), u"2 个项目被挂起");
  const pantil::TRect header = list_window_->Grid->CellRect(1, 0);
  for (int click = 0; click < 2; ++click) {
    list_window_->Grid->SimulateMouseDown(pantil::mbLeft, {}, header.Left + 2, header.Top + 2);
    list_window_->Grid->SimulateMouseUp(pantil::mbLeft, {}, header.Left + 2, header.Top + 2);
  }
  EXPECT_EQ(ToDoList()->FSortOrder, hostkit::tsoPriority);
  EXPECT_FALSE(ToDoList()->SortAscending());
  // Priority order puts items without a priority last, so after the second click reverses it the
  // finished c comes first.
  EXPECT_EQ(TrimText(ToDoList()->GetItem(0)->GetText()), u"c");
}

TEST_F(ToDoWindowTest, ClickingTheCheckBoxTicksTheItemOffInTheSource) {
  ShowUnits("{ TODO: a }");
  // Row 0 is the header, so row 1 holds the first item; 3 pixels in from the corner is on its
  // check box.
  const pantil::TRect cell = list_window_->Grid->CellRect(0, 1);
  list_window_->Grid->SimulateMouseDown(pantil::mbLeft, {}, cell.Left + 3, cell.Top + 3);
  list_window_->Grid->SimulateMouseUp(pantil::mbLeft, {}, cell.Left + 3, cell.Top + 3);
  WaitForParse();
  EXPECT_EQ(hostkit::FindEditBuffer(u"/p/Unit1.pas")->Text(), "{ DONE: a }");
  hostkit::CloseEditorView(u"/p/Unit1.pas");
}

TEST_F(ToDoWindowTest, TheDesktopKeepsColumnWidthsSortOrderAndFlags) {
  ShowUnits("");
  list_window_->Grid->SetColWidths(2, 150);
  ToDoList()->SetSortOrder(hostkit::tsoOwner);
  rtl::TMemIniFile desktop(u"");
  list_window_->SaveWindowState(desktop, false);
  EXPECT_EQ(desktop.ReadInteger(u"ToDo List", u"Column2Width", 0), 150);
  EXPECT_EQ(desktop.ReadInteger(u"ToDo List", u"SortOrder", 0), hostkit::tsoOwner);
  EXPECT_TRUE(desktop.ReadBool(u"ToDo List", u"ShowChecked", false));

  // These values differ from the current ones, so the checks below can pass only if loading
  // applied them.
  desktop.WriteInteger(u"ToDo List", u"Column0Width", 300);
  desktop.WriteBool(u"ToDo List", u"ShowChecked", false);
  desktop.WriteInteger(u"ToDo List", u"SortOrder", hostkit::tsoCategory);
  list_window_->LoadWindowState(desktop);
  EXPECT_EQ(list_window_->Grid->ColWidths(0), 300);
  EXPECT_FALSE(ToDoList()->FShowChecked);
  EXPECT_EQ(ToDoList()->FSortOrder, hostkit::tsoCategory);
}

}  // namespace
}  // namespace tasknotes
