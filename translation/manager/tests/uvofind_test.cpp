/*
 * Exercises the search dialog from its pages through to the calls, result lines, docking, stored
 * settings and messages that follow. FindInFilesTest lays out two projects. Its tests select a
 * tree node, run the dialog through FindInFiles or their own ModalAnswerer, and then read the
 * fixture's logs. Tests that handle the file-type lists themselves call InitSearchInFilesListBoxes
 * first and FreeListBoxes at the end. FindTest covers the page that searches columns, and the help
 * button on both pages.
 */
#include "translation/manager/uvofind.h"

#include <gtest/gtest.h>

#include "platform/rtl/format.h"
#include "platform/win/registry.h"
#include "translation/manager/tests/uvofind_fixture.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvostrs.h"

namespace uvobase::testfind {
namespace {

using namespace pantil;

// These paths are keys of files_ as well as node paths, so FileNode and Search must be given
// exactly the same strings.
const String kA = u"/work/P1/zh/a.xlf";
const String kB = u"/work/P1/zh/b.xlf";
const String kC = u"/work/P2/zh/c.xlf";

// The files are spread so that filters give different sets: P1 holds one file of each type, P2 one
// of forms_. Each file contains "hello" when case is ignored, but "Hello" with a capital stands
// only in a.xlf.
class FindInFilesTest : public SearchTest {
 protected:
  FindInFilesTest() {
    files_[kA] = {{u"Form1.Caption", u"Hello world", u"你好世界"}, {u"Form1.Hint", u"&Open", u"打开"}};
    files_[kB] = {{u"SHello", u"hello", u"你好"}};
    files_[kC] = {{u"Form2.Caption", u"Say hello", u"说你好"}};
    project1_ = AddProject(u"P1", {{kA, forms_}, {kB, resources_}});
    project2_ = AddProject(u"P2", {{kC, forms_}});
  }

  // Finds the item by its description, so the tests don't depend on the order in which the types
  // are listed.
  static Integer TypeItem(TfrmUVOSearchForm& Form, const String& Desc) {
    return Form.chklboxFileType->Items().IndexOf(Desc);
  }

  TTreeNode* project1_ = nullptr;
  TTreeNode* project2_ = nullptr;
};

TEST_F(FindInFilesTest, ScopeChoosesTheFilesOfTheCheckedTypes) {
  enum TScope { Project, AllProjects, Node };
  struct TCase {
    const char* Name;
    TScope Scope;
    std::function<TTreeNode*()> Selected;
    bool OnlyForms;
    std::vector<String> Expected;
  };
  // A selected file stands for its whole project under Project scope, so a.xlf brings in b.xlf
  // too. With nothing selected, both Project and Node scope widen to all three files. Expected
  // lists are in path order, because Searched sorts.
  const std::vector<TCase> cases = {
      {"project of a file", Project, [this] { return FileNode(kA); }, false, {kA, kB}},
      {"project itself", Project, [this] { return project2_; }, false, {kC}},
      {"all projects", AllProjects, [this] { return FileNode(kA); }, false, {kA, kB, kC}},
      {"node", Node, [this] { return project1_->getFirstChild()->getFirstChild(); }, false, {kA, kB}},
      {"only forms", AllProjects, [this] { return project1_; }, true, {kA, kC}},
      {"project without selection", Project, [] { return nullptr; }, false, {kA, kB, kC}},
      {"node without selection", Node, [] { return nullptr; }, false, {kA, kB, kC}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Calls pile up over the life of the fixture; without clearing, a case would also see the
    // files of the cases before it.
    forms_->Calls.clear();
    resources_->Calls.clear();
    tree_->SetSelected(c.Selected());
    FindInFiles([&](TfrmUVOSearchForm& form) {
      form.cmboxFileSearchText->SetText(u"hello");
      (c.Scope == Project ? form.rbSearchProject
       : c.Scope == Node  ? form.rbSearchNode
                          : form.rbSearchAllProjects)
          ->SetChecked(true);
      // Set in both directions in each case, because an accepted dialog stores the type choice and
      // the next one reads it back. Otherwise "only forms" would leave the resources unchecked for
      // the cases after it.
      form.chklboxFileType->SetChecked(TypeItem(form, u"资源文件"), !c.OnlyForms);
    });
    EXPECT_EQ(Searched(), c.Expected);
  }
}

TEST_F(FindInFilesTest, OptionsReachTheFileTypeAndHitsAreListed) {
  tree_->SetSelected(project1_);
  FindInFiles([&](TfrmUVOSearchForm& form) {
    form.cmboxFileSearchText->SetText(u"Hello");
    // The scope outweighs the selection: P1 is selected, yet c.xlf of P2 must be searched as well.
    form.rbSearchAllProjects->SetChecked(true);
    form.chkboxFileCaseSensitive->SetChecked(true);
    form.chkboxFileWholeWordsOnly->SetChecked(true);
    form.chkboxFileIgnorePickLetters->SetChecked(true);
    // Only the source field of forms.
    TCheckListBox& fields = *form.FieldList(TypeItem(form, u"窗体文件"));
    for (Integer f = 0; f < fields.Items().Count(); ++f) fields.SetChecked(f, fields.Items().Strings(f) == u"Source");
  });
  // Two calls, for a.xlf and c.xlf. This has to be an ASSERT, since the next line indexes the
  // vector.
  ASSERT_EQ(forms_->Calls.size(), 2u);
  const TSearchCall& call = forms_->Calls[0];
  EXPECT_EQ(call.Pattern, u"Hello");
  EXPECT_TRUE(call.CaseSens);
  EXPECT_TRUE(call.WholeWords);
  EXPECT_TRUE(call.IgnorePickLetters);
  EXPECT_EQ(call.Fields, std::vector<TSyncIndex>{SyncOrigText});
  EXPECT_EQ(call.PatternLCID, frmUVOSearchForm->SearchInFilesLCID());
  // Case-sensitive: only a.xlf's "Hello world" matches among the forms;
  // resources search every field.
  const String lang = LCIDToLangName(kChinese);
  // "Say hello" in c.xlf and "hello" in b.xlf fail on the capital H, which leaves a single line.
  EXPECT_EQ(ResultLines(), (std::vector<String>{lang + u": a.xlf(Source, 1): Hello world"}));
  EXPECT_TRUE(frmUVOSearchResults->PersistentResults());
  EXPECT_TRUE(frmUVOSearchResults->Visible());
  EXPECT_EQ(frmUVOSearchResults->HostDockSite(), dockPanel_);
  EXPECT_TRUE(dockSplitter_->Visible());
  // The form is 600 high, so the panel must have grown from 3 to at least 100.
  EXPECT_GE(dockPanel_->Height(), mainForm_->Height() / 6);
  // The pattern joined both histories.
  EXPECT_EQ(frmUVOSearchForm->cmboxSearchText->Items().Strings(0), u"Hello");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(FindInFilesTest, NothingFoundIsReportedAndHidesTheResults) {
  tree_->SetSelected(project1_);
  // Starts from an opened panel and a visible splitter, so that the checks below prove a change
  // and not just the fixture's initial state.
  dockPanel_->SetHeight(120);
  dockSplitter_->SetVisible(true);
  FindInFiles([&](TfrmUVOSearchForm& form) { form.cmboxFileSearchText->SetText(u"absent"); });
  ASSERT_EQ(Messages.size(), 1u);
  // The message box text holds more than the sentence itself, so its parts are looked for instead
  // of comparing the whole.
  EXPECT_NE(Messages[0].find(Format(SStringNotFound, {u"absent"})), String::npos);
  EXPECT_NE(Messages[0].find(sInformation), String::npos);
  EXPECT_FALSE(frmUVOSearchResults->Visible());
  EXPECT_EQ(dockPanel_->Height(), 3);
  EXPECT_FALSE(dockSplitter_->Visible());
}

TEST_F(FindInFilesTest, ValidationKeepsTheDialogOpenAndClearsOldResults) {
  // Planted once, before the loop: the first case has to clear it, and the later cases show that
  // nothing comes back.
  frmUVOSearchResults->AddItem(u"old");
  frmUVOSearchResults->SetPersistentResults(true);
  struct TCase {
    const char* Name;
    std::function<void(TfrmUVOSearchForm&)> Act;
    String Error;
  };
  // The empty pattern goes first, before another case types "x" into the same form.
  const std::vector<TCase> cases = {
      {"empty pattern", [](TfrmUVOSearchForm&) {}, SStringCannotBeBlank},
      {"no file type",
       [](TfrmUVOSearchForm& form) {
         form.cmboxFileSearchText->SetText(u"x");
         for (Integer i = 0; i < form.chklboxFileType->Items().Count(); ++i) form.chklboxFileType->SetChecked(i, false);
       },
       SAtLeastOneFileChecked},
      {"types without fields",
       [](TfrmUVOSearchForm& form) {
         form.cmboxFileSearchText->SetText(u"x");
         for (Integer i = 0; i < form.chklboxFileType->Items().Count(); ++i) {
           TCheckListBox& fields = *form.FieldList(i);
           for (Integer f = 0; f < fields.Items().Count(); ++f) fields.SetChecked(f, false);
         }
       },
       Format(SAtLeastOneFieldChecked, {u"窗体文件"}) + u"\r\n" + Format(SAtLeastOneFieldChecked, {u"资源文件"}) +
           u"\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Messages.clear();
    // Each case starts from fresh lists. The dialogs end in Cancel, so the types unchecked by the
    // second case are checked again for the third, which expects an error for both.
    frmUVOSearchForm->InitSearchInFilesListBoxes();
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      // The cast to a reference throws for any other form, so an unexpected message box can't pass
      // unnoticed. Validation errors come through the error hook into Messages instead.
      auto& dialog = dynamic_cast<TfrmUVOSearchForm&>(form);
      c.Act(dialog);
      dialog.OKButton->Click();
      // mrNone after the OK click means the dialog refused to close; the mrCancel returned next is
      // what ends it.
      EXPECT_EQ(dialog.ModalResult(), mrNone);
      return mrCancel;
    });
    EXPECT_EQ(ShowSearchDlg({stSearchInFiles}, stSearchInFiles, nullptr), mrCancel);
    frmUVOSearchForm->FreeListBoxes();
    // The field errors of both types come in one message.
    EXPECT_EQ(Messages, std::vector<String>{c.Error});
    EXPECT_FALSE(frmUVOSearchResults->HasResults());
    EXPECT_FALSE(frmUVOSearchResults->PersistentResults());
  }
}

TEST_F(FindInFilesTest, FileTypeSettingsAreStoredAfterOkAndReadBack) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  form.InitSearchInFilesListBoxes();
  // Nothing stored yet: every type and field checked.
  for (Integer i = 0; i < form.chklboxFileType->Items().Count(); ++i) {
    EXPECT_TRUE(form.chklboxFileType->Checked(i));
    for (Integer f = 0; f < form.FieldList(i)->Items().Count(); ++f) EXPECT_TRUE(form.FieldList(i)->Checked(f));
  }
  // One field for each column that TSearchFileType describes: identifier, source, status and
  // translation.
  EXPECT_EQ(form.FieldList(TypeItem(form, u"窗体文件"))->Items().Count(), 4);
  form.FreeListBoxes();

  tree_->SetSelected(project1_);
  FindInFiles([&](TfrmUVOSearchForm& f) {
    f.cmboxFileSearchText->SetText(u"hello");
    f.chklboxFileType->SetChecked(TypeItem(f, u"资源文件"), false);
    // Field 1 is the source column, which is stored below as Col1.
    f.FieldList(TypeItem(f, u"窗体文件"))->SetChecked(1, false);
  });
  win::TRegistry registry;
  // The key is named after GetSubKey, which returns the type's name here. Passing false opens it
  // without creating it, so the test stops if nothing was stored.
  ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey() + u"\\Resources\\Search", false));
  EXPECT_FALSE(registry.ReadBool(u"Selected"));
  ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey() + u"\\Forms\\Search", false));
  EXPECT_TRUE(registry.ReadBool(u"Selected"));
  EXPECT_FALSE(registry.ReadBool(u"Col1"));
  EXPECT_TRUE(registry.ReadBool(u"Col3"));

  // This time the boxes must show the stored choice and not the all-checked default from the start
  // of the test.
  form.InitSearchInFilesListBoxes();
  EXPECT_FALSE(form.chklboxFileType->Checked(TypeItem(form, u"资源文件")));
  EXPECT_FALSE(form.FieldList(TypeItem(form, u"窗体文件"))->Checked(1));
  EXPECT_TRUE(form.FieldList(TypeItem(form, u"窗体文件"))->Checked(0));
  form.FreeListBoxes();
}

TEST_F(FindInFilesTest, UnregisteredTypeLosesItsItem) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  form.InitSearchInFilesListBoxes();
  TCheckListBox* kept = form.FieldList(TypeItem(form, u"窗体文件"));
  UnRegisterUVOFileType(resourcesRef_);
  // There is deliberately no FreeListBoxes between the two calls: the second must drop the item of
  // the type that is gone and keep the very same field list for the one that stays.
  form.InitSearchInFilesListBoxes();
  EXPECT_EQ(form.chklboxFileType->Items().Count(), 1);
  EXPECT_EQ(form.FieldList(0), kept);
  form.FreeListBoxes();
}

TEST_F(FindInFilesTest, SyncedFieldListsFollowEachOtherBySyncValue) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  form.InitSearchInFilesListBoxes();
  TCheckListBox& formsFields = *form.FieldList(TypeItem(form, u"窗体文件"));
  TCheckListBox& resourceFields = *form.FieldList(TypeItem(form, u"资源文件"));
  // Clears both lists first, so that a box found checked later can only come from syncing.
  for (TCheckListBox* list : {&formsFields, &resourceFields})
    for (Integer f = 0; f < list->Items().Count(); ++f) list->SetChecked(f, false);
  formsFields.SetChecked(1, true);  // "Source"
  form.chkboxSync->SetChecked(true);
  // Checking the sync box aligned the lists at once.
  EXPECT_EQ(resourceFields.Items().Strings(1), u"Original");
  EXPECT_TRUE(resourceFields.Checked(1));
  EXPECT_FALSE(resourceFields.Checked(0));
  // A user's toggle follows too.
  formsFields.SetVisible(true);
  formsFields.SetEnabled(true);
  // Leaves the list as a user's click on row 3 would, with that row current and checked, before
  // the click handler is called by hand.
  formsFields.SetItemIndex(3);
  formsFields.SetChecked(3, true);
  form.FieldListClickCheck(&formsFields);
  EXPECT_TRUE(resourceFields.Checked(3));
  form.FreeListBoxes();
}

TEST_F(FindInFilesTest, FileNodeDisablesTheNodeScope) {
  struct TCase {
    std::function<TTreeNode*()> Selected;
    bool NodeEnabled;
  };
  // A file node leaves nothing below it to search, so the dialog must disable Node scope and fall
  // back to Project. For a project node, Node scope is enabled and preselected.
  for (const TCase& c :
       std::vector<TCase>{{[this] { return FileNode(kA); }, false}, {[this] { return project1_; }, true}}) {
    tree_->SetSelected(c.Selected());
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      auto& dialog = dynamic_cast<TfrmUVOSearchForm&>(form);
      EXPECT_EQ(dialog.rbSearchNode->Enabled(), c.NodeEnabled);
      EXPECT_EQ(dialog.rbSearchNode->Checked(), c.NodeEnabled);
      EXPECT_EQ(dialog.rbSearchProject->Checked(), !c.NodeEnabled);
      // The checks are made while the dialog is open, and cancelling keeps a search from starting.
      return mrCancel;
    });
    frmUVOSearchForm->InitSearchInFilesListBoxes();
    ShowSearchDlg({stSearchInFiles}, stSearchInFiles, nullptr);
    frmUVOSearchForm->FreeListBoxes();
  }
}

TEST_F(FindInFilesTest, SelectAllTogglesTheListItWasOpenedOn) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  form.InitSearchInFilesListBoxes();
  TCheckListBox& fields = *form.FieldList(0);
  // The menu handlers learn from the popup component which list to act on, so it has to be set
  // before they run.
  form.popmnuSelectAll->SetPopupComponent(&fields);
  form.popmnuSelectAllPopup(nullptr);
  EXPECT_EQ(form.SelectAllItem->Caption(), SUncheckAll);
  form.SelectAllItemClick(nullptr);
  for (Integer f = 0; f < fields.Items().Count(); ++f) EXPECT_FALSE(fields.Checked(f));
  // The caption is worked out when the menu pops up, so the popup is repeated after the click.
  // Nothing is checked any more, and it must now offer to check all.
  form.popmnuSelectAllPopup(nullptr);
  EXPECT_EQ(form.SelectAllItem->Caption(), SCheckAll);
  form.FreeListBoxes();
}

// --- Find ---

class FindTest : public SearchTest {};

TEST_F(FindTest, FindPageValidatesColumnsBeforeThePattern) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  // The test fills the column list itself; the object slot carries the column id cast to a
  // pointer.
  form.chklboxColumns->Items().AddObject(u"Translation", reinterpret_cast<TObject*>(std::intptr_t{idColCurr}));
  struct TCase {
    bool Checked;
    String Pattern;
    std::vector<String> Errors;
    TModalResult Result;
  };
  // The first case breaks both rules but expects one error, which shows that columns are checked
  // before the pattern. A refused OK leaves the dialog without a result, and the call then ends as
  // mrCancel.
  for (const TCase& c : std::vector<TCase>{{false, u"", {SAtLeastOneItemSelected}, mrCancel},
                                           {true, u"", {SStringCannotBeBlank}, mrCancel},
                                           {true, u"word", {}, mrOk}}) {
    Messages.clear();
    form.CheckAllColumns(c.Checked);
    testing::ModalAnswerer answerer([&](TCustomForm&) {
      form.cmboxSearchText->SetText(c.Pattern);
      form.OKButton->Click();
      return mrNone;
    });
    EXPECT_EQ(ShowSearchDlg({stSearch}, stSearch, nullptr), c.Result);
    EXPECT_EQ(Messages, c.Errors);
  }
  // The accepted pattern entered both histories.
  EXPECT_EQ(form.cmboxFileSearchText->Text(), u"word");
  EXPECT_EQ(form.cmboxFileSearchText->Items().Strings(0), u"word");
  // The last dialog was offered stSearch alone, so the other page's tab must be hidden.
  EXPECT_FALSE(form.tabSearchInFiles->TabVisible());
  // Asking for a page outside the offered set must give 0 without showing a dialog; no answerer is
  // active here to close one.
  EXPECT_EQ(ShowSearchDlg({stSearch}, stSearchInFiles, nullptr), 0);
}

TEST_F(FindTest, HelpFollowsThePage) {
  Application->SetHelpFile(u"uvo.hlp");
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  for (auto [tab, context] : {std::pair{stSearch, 7101}, std::pair{stSearchInFiles, 7102}}) {
    testing::ModalAnswerer answerer([&](TCustomForm&) {
      form.HelpButton->Click();
      return mrCancel;
    });
    ShowSearchDlg({stSearch, stSearchInFiles}, tab, nullptr);
    // Must stop the test when the list is empty, as back() on an empty container is undefined.
    // Requests add up over both rounds, so the last one belongs to this page.
    ASSERT_FALSE(Application->HelpRequests().empty());
    EXPECT_EQ(Application->HelpRequests().back().Data, context);
  }
}

}  // namespace
}  // namespace uvobase::testfind
