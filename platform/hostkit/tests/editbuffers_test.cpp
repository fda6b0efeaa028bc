/*
 * Covers access to open documents as text: their comments are listed with offsets, edits are made
 * at offsets, and editor views and changes are announced through shared events. A code updater
 * instead collects its edits and applies them on Commit. Handlers are removed from the shared
 * events before the test's local variables go away.
 */
#include "platform/hostkit/ide/editbuffers.h"

#include <gtest/gtest.h>

#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/addins/scanner.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/moduleevents.h"
#include "testing/answerer.h"

namespace hostkit {
namespace {

std::vector<std::pair<std::string, Integer>> Comments(const ComPtr<IToDoUpdater>& Updater) {
  std::vector<std::pair<std::string, Integer>> comments;
  Updater->ParseItems([&](std::string_view Text, Integer Position) { comments.emplace_back(Text, Position); });
  return comments;
}

TEST(EditBuffers, AnOpenDocumentHandsOutItsCommentsAndTakesEditsAtTheirOffsets) {
  testing::ApplicationScope app;
  THost host;
  // Braces inside the quoted string do not start a comment, and the brace left open at the end
  // gives no item, so four comments are expected.
  host.OpenDocument(u"/p/a.pas", "x := '{ no }'; { one } (* two *)\n// three\r\ny; /* four */ {open");
  const auto updater = GetModuleIntf(u"/p/a.pas").Query<IToDoUpdater>();
  ASSERT_TRUE(updater);
  const std::vector<std::pair<std::string, Integer>> expected = {
      {"{ one }", 15}, {"(* two *)", 23}, {"// three", 33}, {"/* four */", 46}};
  EXPECT_EQ(Comments(updater), expected);

  std::vector<String> modified;
  const rtl::TEvent<void(const String&)> onModified = [&](const String& File) { modified.push_back(File); };
  EvModuleModified.Add(onModified);
  // The end offset is exclusive: 17 to 20 covers "one". The next call removes the 15 characters
  // before the comment, and the last puts é in front.
  updater->UpdateText(17, 20, u"uno", 1);
  updater->DeleteText(0, 15, 1);
  updater->AddText(0, u"é", 1);
  EvModuleModified.Remove(onModified);
  EXPECT_EQ(FindEditBuffer(u"/p/a.pas")->Text(), "é{ uno } (* two *)\n// three\r\ny; /* four */ {open");
  EXPECT_EQ(modified.size(), 3u);
  String comment = u"TODO: x";
  updater->MakeComment(comment);
  EXPECT_EQ(comment, u"{ TODO: x }");
  EXPECT_FALSE(GetModuleIntf(u"/p/closed.pas"));
}

TEST(EditBuffers, EditorViewsNotifyAndTheDefaultOpenReadsTheFile) {
  testing::ApplicationScope app;
  THost host;
  std::vector<std::pair<String, bool>> views;
  const rtl::TEvent<void(const String&, bool)> onView = [&](const String& File, bool In) {
    views.emplace_back(File, In);
  };
  EvEditorViewNotification.Add(onView);
  OpenEditorView(u"/p/a.pas");
  // The same file in another case counts as already open, so no second notification is sent.
  OpenEditorView(u"/P/A.PAS");
  EXPECT_TRUE(HasEditorView(u"/p/a.pas"));
  CloseEditorView(u"/p/a.pas");
  EvEditorViewNotification.Remove(onView);
  EXPECT_EQ(views, (std::vector<std::pair<String, bool>>{{u"/p/a.pas", true}, {u"/p/a.pas", false}}));
  EXPECT_FALSE(CallDefaultOpenProc(u"/nonexistent/b.pas"));
}

TEST(CodeUpdater, AppliesPendingEditsInOrderWhenCommitted) {
  TDocument doc(u"/p/x.todo", "{a}\r\n");
  TCodeUpdater updater(doc);
  updater.AddBySection(1, -1, "{b}\r\n", nullptr, 2);
  // The five bytes removed are {a} and its line break, which leaves just the added line.
  updater.DeleteBySection(1, 0, 5);
  EXPECT_EQ(doc.Text(), "{a}\r\n");
  updater.Commit();
  EXPECT_EQ(doc.Text(), "{b}\r\n");
  EXPECT_TRUE(doc.Modified());
}

}  // namespace
}  // namespace hostkit
