/*
 * Opens the expression window on bindings of several classes and checks what it shows, what it
 * writes back and when it goes away. A test makes a binding, opens the window on it, picks a
 * collection where there is a choice, then types or runs actions and compares rows, captions and
 * the host's modified count. Typed text reaches the binding when the row changes or an action
 * runs, so the order of select, type and check matters. Closed windows leave the open list through
 * the message loop, hence ProcessMessages before that list is read.
 */
#include "bindings/bindcompexpredit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindcompexpredit_fixture.h"
#include "bindings/bindcompexpreditconst.h"
#include "platform/skarrow/bindgrids.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"

namespace wirebench::testing {

namespace {

TEST_F(BindCompExprEditTest, CollectionsShowAsListOrTreeAndRowsNameTheirPath) {
  TBindExpression& expression = MakeBinding<TBindExpression>();
  expression.SetName(u"BindExpression1");
  expression.SetControlExpression(u"Text");
  expression.SetSourceExpression(u"Value");
  // Name and expressions are set before opening, because the caption and the single row are built
  // from them.
  TBindCompExprDesigner& single = Open(expression);
  EXPECT_FALSE(single.ShowListBox());
  EXPECT_FALSE(single.ShowTreeView());
  EXPECT_FALSE(single.PanelCollections->Visible());
  // A row reads name|control side|source side|operation, with a star in front when it is selected.
  // This binding has one unnamed expression pair, so the text starts "*|".
  EXPECT_EQ(ExprEditRows(single), (std::vector<std::string>{"*|Edit1, Text|Source1, Value|指定控件"}));
  EXPECT_EQ(single.Caption(), u"编辑 Form1.BindExpression1");

  TBindLink& link = MakeBinding<TBindLink>();
  TBindCompExprDesigner& list = Open(link);
  EXPECT_TRUE(list.ShowListBox());
  EXPECT_TRUE(list.ListBoxCollections->Visible());
  EXPECT_FALSE(list.TreeViewCollections->Visible());
  EXPECT_FALSE(list.AddCollectionCmd->Visible());
  // Four entries are the one for all collections at index 0 plus the three collections 格式, 解析 and
  // 清除. The window opens on index 1, the first collection proper, so just its row is listed.
  EXPECT_EQ(list.ListBoxCollections->Items().Count(), 4);
  EXPECT_EQ(list.ListBoxCollections->Items().Strings(0), sAllCollections);
  EXPECT_EQ(list.ListBoxCollections->ItemIndex(), 1);
  EXPECT_EQ(ExprEditRows(list),
            (std::vector<std::string>{"*格式[0]|Edit1, FormatExpressions|Source1, Member, src|指定控件"}));
  list.ListBoxCollections->SetItemIndex(0);
  // The click handler is called after the index is set, since it is what fills the rows for the
  // new choice.
  list.CollectionsClick(list.ListBoxCollections);
  // The last row shows an item without a source component name: the name is empty but the comma
  // before the expression stays, giving ", src".
  EXPECT_EQ(ExprEditRows(list),
            (std::vector<std::string>{"*格式[0]|Edit1, FormatExpressions|Source1, Member, src|指定控件",
                                      "解析[0]|Edit1, ParseExpressions|Source1, Member, src|指定来源",
                                      "清除[0]|Edit1, ClearExpressions|, src|指定控件"}));
  EXPECT_EQ(list.ListView1->Columns().Count(), 4);
  EXPECT_EQ(list.ListView1->Columns().Items(3)->Caption(), sCaptionOperation);

  TBindGridLink& grid = MakeBinding<TBindGridLink>();
  TBindCompExprDesigner& tree = Open(grid);
  EXPECT_TRUE(tree.ShowTreeView());
  EXPECT_FALSE(tree.ListBoxCollections->Visible());
  EXPECT_EQ(tree.TreeViewCollections->Items().GetFirstNode()->Text(), sAllCollections);
  tree.TreeViewCollections->SetSelected(tree.TreeViewCollections->Items().GetFirstNode());
  std::vector<std::string> captions;
  // Cutting at the first bar keeps the star and the item's path and drops components and
  // expressions, which this check does not depend on.
  for (const std::string& row : ExprEditRows(tree)) captions.push_back(row.substr(0, row.find('|')));
  // A column has no expression naming it: its display name stands for it.
  EXPECT_EQ(captions, (std::vector<std::string>{"*列.TColumnLinkExpressionItem.列格式[0]",
                                                "列.TColumnLinkExpressionItem.单元格式[0]",
                                                "列.TColumnLinkExpressionItem.单元解析[0]", "控件格式化[0]",
                                                "控件清除[0]", "控件位置[0]", "源位置[0]"}));
}

TEST_F(BindCompExprEditTest, TypedTextIsSavedTrimmedBeforeAnotherRowShowsAndEscRestoresIt) {
  TBindLink& link = MakeBinding<TBindLink>();
  TBindCompExprDesigner& window = Open(link);
  window.ListBoxCollections->SetItemIndex(0);
  window.CollectionsClick(window.ListBoxCollections);
  // Taken after opening and choosing a collection, so whatever those steps did to the count does
  // not enter the later difference.
  const Integer modified = hostDesigner_->ModifiedCount();

  // End moves the caret behind "src" without selecting it, so typing appends and Esc has a changed
  // text to undo.
  window.MemoSource->SimulateKey(pantil::VK_END);
  ExprEditType(*window.MemoSource, u"x");
  // Update must come first, as it works out the enabled state that Enabled then returns; the &&
  // fixes that order.
  EXPECT_TRUE(window.actCancelSource->Update() && window.actCancelSource->Enabled());
  window.MemoSource->SimulateKey(pantil::VK_ESCAPE);
  EXPECT_EQ(window.MemoSource->Text(), u"src");

  window.MemoControl->SelectAll();
  // With everything selected, the typed text replaces the old one. The blanks at both ends are
  // there to show that saving trims them.
  ExprEditType(*window.MemoControl, u" Changed ");
  // Changing the row is what saves: " Changed " goes into item 0 as "Changed" before the memos are
  // filled from item 1.
  ExprEditSelectRow(window, 1);
  auto& format = static_cast<skarrow::TExpressionItem&>(*link.FormatExpressions.Items(0));
  EXPECT_EQ(format.ControlExpression, u"Changed");
  // One step in all: the source text undone with Esc reported nothing, and the saved control text
  // reported once.
  EXPECT_EQ(hostDesigner_->ModifiedCount(), modified + 1);
  EXPECT_EQ(window.MemoControl->Text(), u"ParseExpressions");
  EXPECT_EQ(window.LabelControlScope->Caption(), u"控件表达式 Edit1:");
  // The refresh the host's notice made keeps the second row selected.
  EXPECT_EQ(ExprEditRows(window)[0].find("格式[0]|Edit1, Changed|"), 0u);
  EXPECT_EQ(ExprEditRows(window)[1][0], '*');
}

TEST_F(BindCompExprEditTest, EvaluateAndAssignRunTheBindingsOperationsAndShowTheValue) {
  TBindLink& link = MakeBinding<TBindLink>();
  // The recorder stands in for evaluation and hands this value back, so no expression has to be
  // computed for the result to be shown.
  Recorder.Answer = skarrow::MakeValue(TValue::From(u"answer"));
  TBindCompExprDesigner& window = Open(link);
  window.ListBoxCollections->SetItemIndex(0);
  window.CollectionsClick(window.ListBoxCollections);
  struct ExprEditActionCase {
    Integer Row;
    bool AssignToControl, AssignToSource;
  };
  // Format (control from source), parse (source from control).
  for (const ExprEditActionCase& c : {ExprEditActionCase{0, true, false}, ExprEditActionCase{1, false, true}}) {
    ExprEditSelectRow(window, c.Row);
    // The enabled states depend on the selected row and are recomputed by Update, so both calls
    // follow the row change and precede the checks.
    window.actAssignToControl->Update();
    window.actAssignToSource->Update();
    EXPECT_EQ(window.actAssignToControl->Enabled(), c.AssignToControl) << c.Row;
    EXPECT_EQ(window.actAssignToSource->Enabled(), c.AssignToSource) << c.Row;
  }
  ExprEditSelectRow(window, 0);
  window.MemoControl->SelectAll();
  ExprEditType(*window.MemoControl, u" Typed ");
  ::testing::ModalAnswerer answers({pantil::mrOk, pantil::mrOk});
  // Earlier calls are dropped so that indexes 0 and 1 below belong to the two actions that follow.
  Recorder.Clear();
  EXPECT_TRUE(window.actEvalControl->Execute());
  EXPECT_TRUE(window.actAssignToControl->Execute());
  // The evaluation gets the text as typed; the assignment (which reads the
  // control back afterwards) gets both texts trimmed.
  const std::vector<skarrow::TBindCall> calls = Recorder.Calls(link);
  // A lower bound, because reading the control back after the assignment may record further calls
  // behind these two.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].Operation, u"EvaluateControlExpression");
  EXPECT_EQ(calls[1].Operation, u"ExecuteAssignToControlExpression");
  EXPECT_EQ(calls[0].ControlExpression, u" Typed ");
  EXPECT_EQ(calls[1].ControlExpression, u"Typed");
  EXPECT_EQ(calls[1].SourceExpression, u"src");
  ASSERT_NE(window.Visualizer(), nullptr);
  // The visualizer outlives the modal windows but keeps no pointer to a value once the actions
  // have returned.
  EXPECT_EQ(window.Visualizer()->CurrentValue(), nullptr);
  // Both prepared answers were used, one for each action.
  EXPECT_EQ(answers.Questions().size(), 2u);
}

TEST_F(BindCompExprEditTest, OneWindowPerComponentAndDesignerFollowingTheHost) {
  TBindLink& link = MakeBinding<TBindLink>();
  TBindCompExprDesigner& first = Open(link);
  // Addresses are compared: opening the same binding again under the same designer must bring back
  // the existing window.
  EXPECT_EQ(&Open(link), &first);
  // A second designer on the same root makes a different pair of component and designer, so the
  // same link gets a second window.
  ComPtr<hostkit::IDesigner> other(new hostkit::TFormDesigner(root_, u"Software\\Kvw\\Designer"));
  ShowBindCompExprDesigner(other, &link);
  EXPECT_EQ(OpenExprDesigners().size(), 2u);

  link.SetName(u"Renamed");
  // The rename is followed by the designer's notice, and the caption is checked only after it.
  designer_->Modified();
  EXPECT_EQ(first.Caption(), u"编辑 Form1.Renamed");

  // The notice goes to every design window, but only the one opened for the closed designer may
  // leave.
  hostkit::TellDesignWindows([&](hostkit::TDesignWindow& w) { w.DesignerClosed(other.get(), false); });
  pantil::Application->ProcessMessages();
  ASSERT_EQ(OpenExprDesigners(), std::vector<TBindCompExprDesigner*>{&first});
  first.Close();
  pantil::Application->ProcessMessages();
  EXPECT_TRUE(OpenExprDesigners().empty());
  // Closing the window hands the selection back to the binding it was editing.
  EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{&link});

  Open(link);
  ShowBindCompExprDesigner(other, &link);
  // The notice names one designer, yet the windows under both must go, as neither may keep
  // pointing at a deleted component.
  hostkit::TellDesignWindows([&](hostkit::TDesignWindow& w) { w.ItemDeleted(designer_.get(), &link); });
  pantil::Application->ProcessMessages();
  EXPECT_TRUE(OpenExprDesigners().empty());
}

TEST_F(BindCompExprEditTest, SizesAreKeptPerUserAndWrittenAfresh) {
  const String key = designer_->GetBaseRegKey() + u"\\Property Editors\\BindCompExpress Editor";
  {
    // The writer lives in its own block, so it is gone before the window opens and reads the same
    // key.
    win::TRegistryIniFile ini(key);
    ini.WriteInteger(sExprEditorSection, u"Width", 800);
    ini.WriteInteger(sExprEditorSection, u"Width1", 123);
    // Column widths are stored by column index, and no column has index 9. This stale value must
    // vanish on saving, which shows that the section is replaced and not just updated.
    ini.WriteInteger(sExprEditorSection, u"Width9", 55);
  }
  TBindLink& link = MakeBinding<TBindLink>();
  TBindCompExprDesigner& window = Open(link);
  EXPECT_EQ(window.Width(), 800);
  EXPECT_EQ(window.ListView1->Columns().Items(1)->Width(), 123);
  window.SetWidth(700);
  window.Close();
  pantil::Application->ProcessMessages();
  win::TRegistryIniFile ini(key);
  // The defaults passed here, 0 and false, differ from the expected values, so a missing entry
  // fails the check instead of passing unnoticed.
  EXPECT_EQ(ini.ReadInteger(sExprEditorSection, u"Width", 0), 700);
  EXPECT_EQ(ini.ReadInteger(sExprEditorSection, u"Width1", 0), 123);
  EXPECT_FALSE(ini.ValueExists(sExprEditorSection, u"Width9"));
  EXPECT_TRUE(ini.ReadBool(sExprEditorSection, u"Descriptions", false));
}

}  // namespace

}  // namespace wirebench::testing
