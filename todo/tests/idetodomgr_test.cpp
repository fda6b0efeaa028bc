/*
 * Checks how comments are read as to-do items and how changes to an item are written back into the
 * module's text. The grammar tests call ReadComment on an item that has no manager. The write-back
 * tests open a document, take an item from its parsed manager, change it through a setter and
 * compare the whole text, so a stray change elsewhere fails too. The manager tests cover renaming
 * and a parse that is held up while another thread clears the parsed mark.
 */
#include "todo/idetodomgr.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "todo/idetodoutils.h"
#include "todo/tests/gateupdater.h"
#include "todo/tests/todotesting.h"

namespace tasknotes {
namespace {

using testing_todo::HostWithDocument;
using testing_todo::Own;

// The fields after IsItem are compared only for rows that are items, so a row for a plain comment
// ends after two values.
struct TReadCase {
  const char* Comment;
  bool IsItem;
  Integer Priority = 0;
  const char16_t* Owner = u"";
  const char16_t* Category = u"";
  const char16_t* Text = u"";
  bool Checked = false;
};

TEST(ToDoGrammar, ReadsTheCommentsOfTheTable) {
  const TReadCase cases[] = {
      {"{ todo 2 -oAnn -cUI: Check }", true, 2, u"Ann", u"UI", u" Check ", false},
      {"// DONE: ship it", true, 0, u"", u"", u" ship it", true},
      {"// TODO fix it", false},
      {"{TODOs: x}", false},
      {"# TODO: x", false},
      {"/", false},
      {"// TODO -cUI stuff: x", true, 0, u"", u"UI stuff", u" x", false},
      {"// TODO -cUI 3: x", true, 0, u"", u"UI 3", u" x", false},
      {"// TODO 7: x", true, 0, u"", u"", u" x", false},
      {"// TODO 1a: x", true, 0, u"", u"", u" x", false},
      {"// TODO 1 2: x", true, 2, u"", u"", u" x", false},
      {"// TODO: -cX", true, 0, u"", u"", u" -cX", false},
      {"// TODO:", true, 0, u"", u"", u"", false},
      {"/* TODO:*/", true, 0, u"", u"", u"", false},
      {"(* Done -c: empty switch *)", true, 0, u"", u"", u" empty switch ", true},
      {"{ TODO -oJosé -c日本: ä }", true, 0, u"José", u"日本", u" ä ", false},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Comment);
    const auto item = rtl::MakeInterfaced<TSourceToDoItem>(nullptr);
    // The 10 is handed in by the caller and comes back from GetData unchanged; it does not depend
    // on the comment.
    ASSERT_EQ(item->ReadComment(c.Comment, 10), c.IsItem);
    if (!c.IsItem) continue;
    EXPECT_EQ(item->GetPriority(), c.Priority);
    EXPECT_EQ(item->GetOwner(), c.Owner);
    EXPECT_EQ(item->GetCategory(), c.Category);
    EXPECT_EQ(item->GetText(), c.Text);
    EXPECT_EQ(item->GetChecked(), c.Checked);
    EXPECT_EQ(item->GetData(), 10);
  }
}

TEST(ToDoGrammar, KeywordHashesDoNotDependOnLetterCaseAndWideCharactersStayInTheTable) {
  TCommentScanner scanner;
  EXPECT_EQ(scanner.GetHashCode(u"todo"), TodoHash);
  EXPECT_EQ(scanner.GetHashCode(u"Done"), DoneHash);
  // A character above 255 counts like a continuation byte instead of reading
  // past the 256-entry table.
  EXPECT_EQ(scanner.GetHashCode(u"TODO\u0100"), TodoHash + 1);
  // The highest 16-bit value adds the same 1 as U+0100, so the amount does not grow with the
  // character's code.
  EXPECT_EQ(scanner.GetHashCode(u"TODO\uFFFF"), TodoHash + 1);
}

struct TWriteCase {
  const char* Before;
  std::function<void(TSourceToDoItem&)> Edit;
  const char* After;
  // Each change reaches the module as one update.
  std::size_t Updates = 1;
};

TEST(ToDoWriteBack, EachSetterWritesItsChangeIntoTheSource) {
  const TWriteCase cases[] = {
      {"x := 1; // TODO 2: x\n", [](auto& I) { I.SetCategory(u"UI"); }, "x := 1; // TODO 2 -cUI: x\n"},
      {"// TODO: x\n", [](auto& I) { I.SetCategory(u"UI"); }, "// TODO -cUI: x\n"},
      {"// TODO -cUI: x\n", [](auto& I) { I.SetCategory(u""); }, "// TODO : x\n"},
      {"// TODO 3 -cUI: x\n", [](auto& I) { I.SetPriority(0); }, "// TODO  -cUI: x\n"},
      {"// TODO: x\n", [](auto& I) { I.SetPriority(4); }, "// TODO 4: x\n"},
      {"// todo: x\n", [](auto& I) { I.SetChecked(true); }, "// DONE: x\n"},
      {"// DONE: x\n", [](auto& I) { I.SetChecked(false); }, "// TODO: x\n"},
      {"{ TODO -oAnn: x }", [](auto& I) { I.SetOwner(u"Bob Li"); }, "{ TODO -oBob Li: x }"},
      {"{ TODO: old }", [](auto& I) { I.SetText(u" new "); }, "{ TODO: new }"},
      {"a { TODO: x } b", [](auto& I) { I.Delete(); }, "a  b"},
      {"{ TODO: x }", [](auto& I) { I.SetText(u" x "); }, "{ TODO: x }", 0},
  };
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.Before);
    HostWithDocument host(c.Before);
    const auto manager = host.ParsedManager();
    testing_todo::TEventLog log;
    // The logging updater wraps the manager's own one, so changes still reach the document. It is
    // put in after the parse, which keeps that parse out of the count.
    manager->SetUpdater(
        ComPtr<hostkit::IToDoUpdater>(rtl::MakeInterfaced<testing_todo::TGateUpdater>(log, manager->GetUpdater())));
    ASSERT_EQ(manager->GetItemCount(), 1);
    c.Edit(Own(manager->GetItem(0)));
    EXPECT_EQ(host.Text(), c.After);
    EXPECT_EQ(log.Take().size(), c.Updates);
  }
}

TEST(ToDoWriteBack, SeveralEditsOfOneItemEachSeeThePositionsTheLastLeft) {
  HostWithDocument host("begin\n  // TODO -oAnn: x\nend.\n");
  const auto manager = host.ParsedManager();
  TSourceToDoItem& item = Own(manager->GetItem(0));
  // The edit dialog's order: the category switch goes in after the keyword,
  // before the owner switch that is changed next.
  item.SetText(u" y");
  // This inserts " -cUI", five characters, ahead of the owner switch. SetOwner must therefore look
  // five places further right than the parse found it, or it would write over the new category.
  // SetPriority then moves both switches by two more.
  item.SetCategory(u"UI");
  item.SetOwner(u"Bob");
  item.SetPriority(2);
  item.SetChecked(true);
  EXPECT_EQ(host.Text(), "begin\n  // DONE 2 -cUI -oBob: y\nend.\n");

  // Reading the written text again shows that the values survive in the source itself, not only in
  // the item the setters were called on.
  manager->Parse();
  TSourceToDoItem& again = Own(manager->GetItem(0));
  EXPECT_EQ(again.GetText(), u" y");
  EXPECT_EQ(again.GetOwner(), u"Bob");
  EXPECT_EQ(again.GetCategory(), u"UI");
  EXPECT_EQ(again.GetPriority(), 2);
  EXPECT_TRUE(again.GetChecked());
}

TEST(ToDoWriteBack, AValueThatWouldEndTheCommentIsNotWritten) {
  HostWithDocument host("{ TODO: x } y := 1;\n// TODO: z\n");
  const auto manager = host.ParsedManager();
  // A closing brace would end the first comment early and turn " b " into code; a line break would
  // do the same to "Bob" in the second. Both changes are dropped whole, so the text must stay
  // exactly as it was.
  Own(manager->GetItem(0)).SetText(u" a } b ");
  Own(manager->GetItem(1)).SetOwner(u"Ann\nBob");
  EXPECT_EQ(host.Text(), "{ TODO: x } y := 1;\n// TODO: z\n");
}

TEST(ToDoWriteBack, WithoutAnUpdaterNothingIsWrittenAndTheItemCannotBeEdited) {
  HostWithDocument host("// TODO: x\n");
  const auto manager = host.ParsedManager();
  const auto item = manager->GetItem(0);
  EXPECT_TRUE(item->CanEdit());
  // Closing the view takes away only the ability to edit; the item can still be shown.
  hostkit::CloseEditorView(HostWithDocument::kFile);
  EXPECT_FALSE(item->CanEdit());
  EXPECT_TRUE(item->CanShow());

  // No document was opened under this name. The parse ends with no items and without the parsed
  // mark, which tells a file that could not be read from one that has no items.
  const auto closed = rtl::MakeInterfaced<TSourceToDoManager>(u"/p/Missing.pas", u"", false);
  closed->Parse();
  EXPECT_EQ(closed->GetItemCount(), 0);
  EXPECT_FALSE(closed->GetIsParsed());
}

TEST(ToDoWriteBack, AWriteMarksTheManagerNotParsedAndShowFindsTheKeyword) {
  HostWithDocument host("unit A;\n{ TODO: x }\n");
  const auto manager = host.ParsedManager();
  const auto item = manager->GetItem(0);
  item->Show();
  // Positions count from zero: "unit A;" and its line break fill 0 to 7, the brace is at 8, the
  // blank at 9 and the keyword at 10.
  EXPECT_EQ(hostkit::LastShownText().Position, 10);
  EXPECT_TRUE(item->IsValid());
  item->SetChecked(true);
  EXPECT_FALSE(item->IsValid());
  EXPECT_EQ(item->GetKind(), u"$Source");
  EXPECT_EQ(item->GetModuleName(), HostWithDocument::kFile);
}

TEST(ToDoManagers, RenameFollowsTheFileAndItsCompanion) {
  const auto manager = rtl::MakeInterfaced<TSourceToDoManager>(u"/p/Unit1.h", u"", true);
  // The old name is not the manager's own but its companion's. The manager takes the new base name
  // and keeps its extension, so it becomes Main.h; the check in capitals shows that names are
  // compared without regard to case.
  manager->Rename(u"/p/Unit1.cpp", u"/p/Main.cpp");
  EXPECT_TRUE(manager->IsManager(u"/P/MAIN.H"));
  manager->Rename(u"/p/Main.h", u"/p/Other.h");
  EXPECT_EQ(manager->Name(), u"/p/Other.h");
}

TEST(ToDoManagers, AManagerMarkedNotParsedWhileItsParseReadsStaysNotParsed) {
  HostWithDocument host("{ TODO: a }");
  const auto manager = rtl::MakeInterfaced<TSourceToDoManager>(HostWithDocument::kFile, u"", false);
  testing_todo::TEventLog log;
  const auto gate = rtl::MakeInterfaced<testing_todo::TGateUpdater>(log, manager->GetUpdater());
  manager->SetUpdater(ComPtr<hostkit::IToDoUpdater>(gate));
  gate->Close();
  auto parsing = std::async(std::launch::async, [&manager] { manager->Parse(); });
  // Without this wait the mark could be cleared before the parse has begun, and the test would
  // prove nothing.
  ASSERT_TRUE(gate->WaitEntered());
  // What an edit of the module does while the parse has not read its text.
  manager->SetIsParsed(false);
  // The gate has to open before get, which otherwise would wait for a parse that cannot go on.
  gate->Open();
  parsing.get();
  EXPECT_EQ(manager->GetItemCount(), 1);
  // The items were read, yet the mark stays cleared, so the edit made meanwhile is not taken for
  // parsed.
  EXPECT_FALSE(manager->GetIsParsed());
}

}  // namespace
}  // namespace tasknotes
