/*
 * Drives the new-link dialog modally and checks what its tree offers and what the chosen node
 * yields once it has closed. Each test hands Run a set of options and an inspector. Run creates
 * the form, gives it the designer and then the options, and shows it; the inspector works on the
 * form while it is up and returns the answer. The form outlives Run, so the selected field or data
 * source can still be read until TearDown.
 */
#include "bindings/bindcompdbnewlink.h"

#include <gtest/gtest.h>

#include <string>

#include "bindcompdb_fixture.h"
#include "bindings/bindcompdbconst.h"

namespace wirebench::testing {
namespace {

// "<caption>[+ when expanded]{<children>}" of each top node, "*" before the
// selected node.
std::string DBLinkTreeText(const pantil::TTreeView& Tree) {
  const auto caption = [&Tree](const pantil::TTreeNode* Node) {
    return (Tree.Selected() == Node ? "*" : "") + StringToUtf8(Node->Text());
  };
  std::string text;
  for (const pantil::TTreeNode* node = Tree.Items().GetFirstNode(); node; node = node->GetNextSibling()) {
    text += (text.empty() ? "" : " ") + caption(node) + (node->Expanded() ? "+" : "") + "{";
    // Just two levels are written, the top nodes and their direct children. Index() is 0 for the
    // first child, so a comma goes before each later one.
    for (const pantil::TTreeNode* child = node->getFirstChild(); child; child = child->GetNextSibling())
      text += (child->Index() ? "," : "") + caption(child);
    text += "}";
  }
  return text;
}

class NewDBLinkFormTest : public BindCompDBTest {
 protected:
  // Shows the dialog modally; Inspect sees it shown and gives the answer.
  pantil::TModalResult Run(TNewDBLinkOptions Options,
                           const std::function<pantil::TModalResult(TNewDBLinkForm&)>& Inspect) {
    form = pantil::CreateForm<TNewDBLinkForm>(pantil::Application);
    form->SetDesigner(designer_);
    form->SetOptions(Options);
    ::testing::ModalAnswerer answerer(
        [&Inspect](pantil::TCustomForm& Form) { return Inspect(dynamic_cast<TNewDBLinkForm&>(Form)); });
    return form->ShowModal();
  }
  void TearDown() override {
    // The form goes first, while what the base fixture lent it still exists. Run assigns form
    // without deleting an earlier one, so a test calls it once.
    delete form;
    BindCompDBTest::TearDown();
  }
  TNewDBLinkForm* form = nullptr;
};

TEST_F(NewDBLinkFormTest, ScopesThenUnusedDataSourcesAreListedWithTheirFieldsAndAFieldIsPreselected) {
  // A scope without a data source comes first and lists no fields.
  auto* empty = new skarrow::TBindScopeDB(nullptr);
  empty->SetName(u"EmptyScope");
  form_->InsertComponent(empty);
  // Taking the scope out and putting it back moves it behind EmptyScope in the owner's component
  // order, which the tree is expected to follow among scopes.
  form_->RemoveComponent(scope_);
  form_->InsertComponent(scope_);
  std::string tree;
  const pantil::TModalResult result = Run({}, [&tree](TNewDBLinkForm& Form) {
    tree = DBLinkTreeText(*Form.ActionTree);
    EXPECT_EQ(Form.Label1->Caption(), sSelectField);
    EXPECT_TRUE(Form.OKBtn->Enabled());
    return pantil::mrOk;
  });
  EXPECT_EQ(result, pantil::mrOk);
  // DataSource1 is BindScopeDB1's and listed once, under the scope.
  EXPECT_EQ(tree,
            "EmptyScope{} BindScopeDB1+{*ID,Name,Address,Address.Street,Address.City,Phone} "
            "DataSource2+{ID,Name,Address,Address.Street,Address.City,Phone}");
  ASSERT_TRUE(form->GetSelectedField());
  EXPECT_EQ(form->GetSelectedField()->DisplayName(), u"ID");
  EXPECT_EQ(form->GetSelectedField()->Source().CustomBindScopeDB(), scope_);
  EXPECT_EQ(form->GetSelectedDataSource(), nullptr);
  EXPECT_EQ(form->DataSources().DataSources().back()->DataSource(), dataSource2_);
  EXPECT_EQ(form->HelpContext(), 16203);
}

TEST_F(NewDBLinkFormTest, ASourceIsRequiredWithItsOptionAndOKFollowsTheSelection) {
  std::string tree;
  Run({optRequiresSource}, [&tree](TNewDBLinkForm& Form) {
    tree = DBLinkTreeText(*Form.ActionTree);
    EXPECT_EQ(Form.Label1->Caption(), sSelectDataSource);
    EXPECT_TRUE(Form.OKBtn->Enabled());
    // A field is no source: OK goes off, and a double click does nothing.
    Form.ActionTree->SetSelected(Form.ActionTree->Items().GetFirstNode()->getFirstChild());
    EXPECT_FALSE(Form.OKBtn->Enabled());
    Form.ActionTree->OnDblClick(Form.ActionTree);
    EXPECT_EQ(Form.ModalResult(), pantil::mrNone);
    Form.ActionTree->SetSelected(Form.ActionTree->Items().GetFirstNode()->GetNextSibling());
    Form.ActionTree->OnDblClick(Form.ActionTree);
    EXPECT_EQ(Form.ModalResult(), pantil::mrOk);
    return pantil::mrNone;
  });
  // Fifteen characters reach just past the brace: the asterisk shows that the source itself starts
  // selected instead of its first field, and the missing "+" that the node is collapsed.
  EXPECT_EQ(tree.substr(0, 15), "*BindScopeDB1{I");
  ASSERT_TRUE(form->GetSelectedDataSource());
  EXPECT_EQ(form->GetSelectedDataSource()->DisplayName(), u"DataSource2");
}

TEST_F(NewDBLinkFormTest, AFormWithoutSourcesShowsAnEmptyTreeAndNoOK) {
  // A bare component replaces the form with the scopes and data sources. The designer is made anew
  // for it, because Run passes designer_ on to the dialog.
  form_.reset(new TComponent(nullptr));
  designer_ = ComPtr<hostkit::IDesigner>(new hostkit::TFormDesigner(form_.get(), String()));
  Run({}, [](TNewDBLinkForm& Form) {
    EXPECT_EQ(Form.ActionTree->Items().Count(), 0);
    EXPECT_FALSE(Form.OKBtn->Enabled());
    return pantil::mrCancel;
  });
  EXPECT_EQ(form->GetSelectedField(), nullptr);
}

}  // namespace
}  // namespace wirebench::testing
