/*
 * Exercises the design-time editors for database links: the registrations, the field-name list,
 * the link designers and above all the columns editor of a grid link. Tests change the fixture's
 * components directly or run the editor's commands, then compare the columns flattened into one
 * string, the list rows and the designer's modification count. After a direct change to the
 * columns or the data source they call UpdateListbox before they look at the editor. Questions the
 * editor asks are answered from a prepared list, so a test also fixes how many may be asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "bindcompdb_fixture.h"
#include "bindings/bindcompdbconst.h"
#include "bindings/bindcompdbdesigners.h"
#include "bindings/bindcompdbreg.h"
#include "bindings/bindcompdesignersconst.h"
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompmembernames.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindconsts.h"

namespace wirebench::testing {
namespace {

using skarrow::BindClassOf;
using skarrow::TDBGridLinkColumnsState;

// "<field name>|..." of the columns, in order.
std::string DBColumnNames(const skarrow::TBaseDBGridLinkColumns& Columns) {
  std::string names;
  // The separator depends on the index and not on the text so far, so a column with an empty field
  // name still leaves its bar: "Phone" followed by such a column gives "Phone|".
  for (Integer i = 0; i < Columns.Count(); ++i) names += (i ? "|" : "") + StringToUtf8(Columns.Items(i)->FieldName);
  return names;
}

std::string DBCollectionNames(const std::vector<TBindCompDesignExpressionCollection>& Collections) {
  std::string names;
  for (const auto& collection : Collections) names += (names.empty() ? "" : "|") + StringToUtf8(collection.Name);
  return names;
}

class BindCompDBEditorTest : public BindCompDBTest {
 protected:
  TBindDBGridColumnsEditor& OpenColumnsEditor() {
    // The cast is to a reference, so an editor of another type throws and fails the test at once
    // instead of yielding a null pointer.
    return dynamic_cast<TBindDBGridColumnsEditor&>(
        *ShowDBGridColumnsEditor(designer_, gridLink_, &gridLink_->Columns(), u"Columns"));
  }
  void Select(TBindDBGridColumnsEditor& Editor, std::initializer_list<Integer> Rows) {
    // Rows selected by an earlier call are cleared first, so the selection is exactly the given
    // rows.
    for (Integer i = 0; i < Editor.ListView1->Items().Count(); ++i)
      Editor.ListView1->Items().Item(i)->SetSelected(false);
    for (const Integer row : Rows) Editor.ListView1->Items().Item(row)->SetSelected(true);
  }
};

TEST_F(BindCompDBTest, TheRegistrationPublishesTheScopeAndRegistersDesignersAndTheColumnsEditor) {
  // Exactly one page with exactly one class: a second registration or a leftover one would fail
  // here.
  ASSERT_EQ(palette_.size(), 1u);
  EXPECT_EQ(palette_[0].first, skarrow::SBindingComponentsCategory);
  EXPECT_EQ(palette_[0].second, std::vector<const pantil::TClassInfo*>{BindClassOf<skarrow::TBindScopeDB>()});

  // Descendants of the database links find the database designers.
  auto* fieldLink = Make<skarrow::TBindDBEditLink>(u"BindDBEditLink1");
  EXPECT_TRUE(
      dynamic_cast<TBindDBFieldLinkDesigner*>(skarrow::GetBindCompDesigner(pantil::GetClassInfo(*fieldLink)).get()));
  EXPECT_TRUE(
      dynamic_cast<TBindDBGridLinkDesigner*>(skarrow::GetBindCompDesigner(pantil::GetClassInfo(*gridLink_)).get()));

  // "<type> <class>.<name> <editor>" in registration order.
  std::vector<std::string> properties;
  // An editor of another type prints as "?", so an unexpected registration shows up in the
  // comparison instead of being skipped.
  for (const hostkit::TPropertyEditorRegistration& r : hostkit::PropertyEditorRegistrations())
    properties.push_back(r.PropertyType + " " + r.ComponentClass->ClassName + "." + StringToUtf8(r.PropertyName) + " " +
                         (*r.Editor.Type == typeid(TFieldNamePropertyEditor)         ? "FieldName"
                          : *r.Editor.Type == typeid(TBindDBGridLinkColumnsProperty) ? "Columns"
                                                                                     : "?"));
  // The second entry has nothing after its dot because that editor is registered with an empty
  // property name; the other two name FieldName.
  EXPECT_EQ(properties, (std::vector<std::string>{"string TBaseBindDBFieldLink.FieldName FieldName",
                                                  "TBaseDBGridLinkColumns TBaseBindDBGridLink. Columns",
                                                  "string TBaseDBGridLinkColumn.FieldName FieldName"}));
}

TEST_F(BindCompDBTest, FieldNamesAreTheFieldsOfTheLinksScopeFromTheLinkOrFromItsColumns) {
  // Makes a fresh editor over one edited object and joins the names it offers with commas. The
  // attributes are checked on each call, so they must be the same for links and columns, with or
  // without fields.
  const auto values = [this](TPersistent* Edited, const char* Property) {
    const pantil::TPropInfo* prop = pantil::GetPropInfo(*pantil::GetClassInfo(*Edited), Property);
    TFieldNamePropertyEditor editor(designer_, {Edited}, *prop);
    std::string list;
    editor.GetValues([&list](const String& Name) { list += (list.empty() ? "" : ",") + StringToUtf8(Name); });
    EXPECT_EQ(editor.GetAttributes(), 0x21u);
    return list;
  };
  // Nested fields follow their parent and carry its name as a prefix, so each entry is a complete
  // path.
  const std::string fields = "ID,Name,Address,Address.Street,Address.City,Phone";
  auto* fieldLink = Make<skarrow::TBindDBEditLink>(u"BindDBEditLink1");
  EXPECT_EQ(values(fieldLink, "FieldName"), "");
  fieldLink->SetDataSource(scope_);
  EXPECT_EQ(values(fieldLink, "FieldName"), fields);
  // The column has no data source of its own set here; it must offer the fields of the grid link
  // it belongs to.
  skarrow::TBaseDBGridLinkColumn* column = gridLink_->Columns().AddColumn();
  EXPECT_EQ(values(column, "FieldName"), fields);
  // The link keeps its scope and the scope its data source; losing the data set alone must be
  // enough to empty the list.
  dataSource1_->SetDataSet(nullptr);
  EXPECT_EQ(values(column, "FieldName"), "");
}

TEST_F(BindCompDBTest, LinksShowTheirContainedBindingReadOnly) {
  auto* fieldLink = Make<skarrow::TBindDBEditLink>(u"BindDBEditLink1");
  fieldLink->SetControlComponent(grid_);
  fieldLink->SetDataSource(scope_);
  fieldLink->SetFieldName(u"Address.City");
  const ComPtr<IBindCompDesigner> designer = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*fieldLink));
  // The source part joins the scope's name and the full field path, so a nested field stays
  // recognizable in the description.
  EXPECT_EQ(designer->GetDescription(fieldLink), u"链接 \"Grid1\" 到源 \"BindScopeDB1, Address.City\"");
  EXPECT_EQ(DBCollectionNames(designer->GetExpressionCollections(fieldLink)), "格式|解析|清除");
  // Even a null collection is reported as read-only, so the answer does not depend on which
  // collection is asked about.
  EXPECT_TRUE(designer->IsReadOnly(fieldLink, static_cast<TCollection*>(nullptr)));
  TBindDBFieldLinkDesigner_NoParse noParse;
  // Against the three collections above, only the parse collection is missing; the order of the
  // others stays.
  EXPECT_EQ(DBCollectionNames(noParse.GetExpressionCollections(fieldLink)), "格式|清除");

  const ComPtr<IBindCompDesigner> gridDesigner = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*gridLink_));
  EXPECT_EQ(gridDesigner->GetDescription(gridLink_), u"链接表格控件 \"Grid1\" 到源 \"BindScopeDB1\"");

  // The field-link designer takes any database link, nothing else.
  skarrow::TBindLink plain(nullptr);
  EXPECT_THROW(designer->GetDescription(&plain), EInvalidCast);
  EXPECT_NO_THROW(designer->GetDescription(gridLink_));
}

// Each case sets up the columns and their state, runs the command once and compares columns, rows,
// questions and modifications. Only columns that are both customized and non-empty lead to a
// question. Answering No keeps the existing columns and appends all six fields without looking for
// duplicates, so a list holding Phone ends with seven columns, two of them Phone.
TEST_F(BindCompDBEditorTest, AddAllFieldsAsksOnlyOverCustomizedColumnsAndCancelLeavesTheDesignUnmodified) {
  struct Case {
    const char* name;
    bool customized;
    std::vector<const char16_t*> existing;  // field names of the columns before
    std::vector<pantil::TModalResult> answers;
    std::string columns;  // after
    Integer modified;
  };
  const std::string all = "ID|Name|Address|Address.Street|Address.City|Phone";
  const Case cases[] = {
      {"empty: rebuilt without a question", true, {}, {}, all, 1},
      {"uncustomized: rebuilt without a question", false, {u"Phone"}, {}, all, 1},
      {"Yes: rebuilt", true, {u"Phone", u"Name"}, {pantil::mrYes}, all, 1},
      {"No: fields appended", true, {u"Phone"}, {pantil::mrNo}, "Phone|" + all, 1},
      {"Cancel: nothing", true, {u"Phone"}, {pantil::mrCancel}, "Phone", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skarrow::TBaseDBGridLinkColumns& columns = gridLink_->Columns();
    // The cases share one grid link, so the columns of the previous case must go first.
    columns.Clear();
    for (const char16_t* name : c.existing) columns.AddColumn()->FieldName = name;
    // Set after the columns are filled, so that the table alone decides the state the command
    // sees.
    columns.SetState(c.customized ? TDBGridLinkColumnsState::Customized : TDBGridLinkColumnsState::Default);
    TBindDBGridColumnsEditor& editor = OpenColumnsEditor();
    editor.UpdateListbox();
    // The count runs on across the cases, so each one compares the difference.
    const Integer before = designerObject_->ModifiedCount();
    ::testing::ModalAnswerer answerer(c.answers);
    ASSERT_TRUE(editor.AddAllFieldsCmd->Enabled());
    editor.AddAllFieldsCmd->Execute();
    // Equal sizes mean that each prepared answer was used; with no answers prepared, no question
    // may have been asked.
    EXPECT_EQ(answerer.Questions().size(), c.answers.size());
    EXPECT_EQ(DBColumnNames(columns), c.columns);
    EXPECT_EQ(editor.ListView1->Items().Count(), columns.Count());
    EXPECT_EQ(designerObject_->ModifiedCount() - before, c.modified);
    // Holds after Cancel too: leaving the command early must still release the lock.
    EXPECT_FALSE(editor.StateLocked());
  }
}

// Follows the commands through one editor while the link underneath changes: default columns,
// customized columns, a scope without a data set, and no scope at all.
TEST_F(BindCompDBEditorTest, CommandsFollowTheDataSourceAndTheColumnsState) {
  TBindDBGridColumnsEditor& editor = OpenColumnsEditor();
  EXPECT_EQ(editor.DataSource(), dataSource1_);
  EXPECT_TRUE(editor.AddAllFieldsCmd->Enabled());
  // Uncustomized columns take no column by hand and have no defaults to restore.
  EXPECT_FALSE(editor.AddCmd->Enabled());
  EXPECT_FALSE(editor.RestoreDefaultsCmd->Enabled());
  EXPECT_FALSE(editor.MoveUpCmd->Visible());
  EXPECT_FALSE(editor.MoveDownCmd->Visible());
  EXPECT_FALSE(editor.ToolBar1->Buttons(4)->Visible());
  EXPECT_EQ(editor.ToolButton7->Caption(), sAddAllFields);
  EXPECT_EQ(editor.ToolButton8->Caption(), sRestoreDefaults);

  // Rebuilding leaves the columns customized, which is what enables the two commands that were
  // disabled above.
  gridLink_->Columns().RebuildColumns();
  editor.UpdateListbox();
  EXPECT_TRUE(editor.AddCmd->Enabled());
  EXPECT_TRUE(editor.RestoreDefaultsCmd->Enabled());

  // A scope without a data set, then none at all: nothing to add, and No
  // adds nothing.
  dataSource1_->SetDataSet(nullptr);
  editor.UpdateListbox();
  EXPECT_FALSE(editor.AddAllFieldsCmd->Enabled());
  gridLink_->SetDataSource(nullptr);
  editor.UpdateListbox();
  EXPECT_EQ(editor.DataSource(), nullptr);
  EXPECT_FALSE(editor.AddAllFieldsCmd->Enabled());
  const std::string before = DBColumnNames(gridLink_->Columns());
  ::testing::ModalAnswerer answerer({pantil::mrNo});
  editor.AddAllFieldsCmd->Execute();
  EXPECT_EQ(DBColumnNames(gridLink_->Columns()), before);
}

TEST_F(BindCompDBEditorTest, RestoreDefaultsResetsTheChosenColumnsOnly) {
  gridLink_->Columns().RebuildColumns();
  // Gives each column a title and width that differ from the defaults, so a reset can be told from
  // a column left alone.
  for (Integer i = 0; i < gridLink_->Columns().Count(); ++i) {
    gridLink_->Columns().Items(i)->Title = u"T";
    gridLink_->Columns().Items(i)->Width = 40;
  }
  TBindDBGridColumnsEditor& editor = OpenColumnsEditor();
  editor.UpdateListbox();
  // Rows 1 and 3 are Name and Address.Street.
  Select(editor, {1, 3});
  const Integer before = designerObject_->ModifiedCount();
  editor.RestoreDefaultsCmd->Execute();
  std::string titles;
  for (Integer i = 0; i < gridLink_->Columns().Count(); ++i)
    titles +=
        StringToUtf8(gridLink_->Columns().Items(i)->Title) + std::to_string(gridLink_->Columns().Items(i)->Width) + " ";
  // An untouched column prints "T40". A reset one has an empty title and width -1, so it prints
  // "-1", here at positions 1 and 3.
  EXPECT_EQ(titles, "T40 -1 T40 -1 T40 T40 ");
  // The row caption is the index and the field name, so the reset has kept the column's field.
  EXPECT_EQ(editor.ListView1->Items().Item(1)->Caption(), u"1 - Name");
  // Two columns were reset, but the command counts as one modification.
  EXPECT_EQ(designerObject_->ModifiedCount() - before, 1);
}

TEST_F(BindCompDBEditorTest, DraggedColumnsStayAmongTheFieldsOfOneParent) {
  // Columns: 0 ID, 1 Name, 2 Address, 3 Address.Street, 4 Address.City,
  // 5 Phone, 6 a column without a field.
  gridLink_->Columns().RebuildColumns();
  gridLink_->Columns().AddColumn();
  TBindDBGridColumnsEditor& editor = OpenColumnsEditor();
  editor.UpdateListbox();
  struct Case {
    std::initializer_list<Integer> dragged;
    Integer target;  // -1: past the last row
    bool accepted;
  };
  const Case cases[] = {
      {{0, 1}, 5, true},   // top fields among top fields
      {{3}, 4, true},      // a nested field within its parent
      {{3}, 1, false},     // ... not among the top fields
      {{0, 3}, 5, false},  // dragged fields of two parents
      {{3}, 6, true},      // over a column without a field
      {{6}, 3, true},      // a column without a field goes anywhere
      {{6, 4}, 0, false},  // the first field found sets the parent
      {{1}, -1, true},     // past the last row
  };
  for (const Case& c : cases) {
    Select(editor, c.dragged);
    pantil::TListItem* target = c.target < 0 ? nullptr : editor.ListView1->Items().Item(c.target);
    // DragOverRow only judges the drop and moves nothing, so the row numbers stay valid for all
    // cases.
    EXPECT_EQ(editor.DragOverRow(target), c.accepted) << "target " << c.target;
  }
  // A refused drop moves nothing; an accepted one keeps the dragged
  // columns together before the target.
  Select(editor, {3, 4});
  // Row 2 is Address, a top field, while the dragged rows 3 and 4 are nested in it, so the drop is
  // refused. The bar at the end of the expected text stands for the column without a field.
  editor.DropOnRow(editor.ListView1->Items().Item(2));
  EXPECT_EQ(DBColumnNames(gridLink_->Columns()), "ID|Name|Address|Address.Street|Address.City|Phone|");
  // The rows are still selected from above, and the target without a field accepts them. Phone
  // moves up from 5 to 3, the dragged pair takes 4 and 5, and the target stays last at 6.
  editor.DropOnRow(editor.ListView1->Items().Item(6));
  EXPECT_EQ(DBColumnNames(gridLink_->Columns()), "ID|Name|Address|Phone|Address.Street|Address.City|");
}

TEST_F(BindCompDBEditorTest, TheColumnsEditorOpensOncePerCollectionFromThePropertyAndFromTheGrid) {
  const pantil::TPropInfo* prop = pantil::GetPropInfo(*pantil::GetClassInfo(*gridLink_), "Columns");
  ASSERT_TRUE(prop);
  TBindDBGridLinkColumnsProperty property(designer_, {gridLink_}, *prop);
  EXPECT_EQ(property.GetAttributes(), 0x44u);
  property.Edit(false);
  // The property opens its editor as a form and hands nothing back, so the test picks it up as the
  // active form.
  auto* editor = dynamic_cast<TBindDBGridColumnsEditor*>(pantil::Screen->ActiveForm());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Collection(), &gridLink_->Columns());
  EXPECT_EQ(editor->Component(), gridLink_);
  EXPECT_EQ(editor->PropertyName(), u"Columns");
  EXPECT_EQ(editor->HelpContext(), 16205);

  TBindDBGridColumnsSelectionEditor fromOther(designer_);
  designer_->SetSelections({dataSource2_});
  // No grid link fills the selected data source, so there is no columns editor to offer.
  EXPECT_EQ(fromOther.GetVerbCount(), 0);
  TBindDBGridColumnsSelectionEditor fromGrid(designer_);
  // Selected after fromGrid was made: the verb count must follow the designer's selection at the
  // time it is asked, not at construction.
  designer_->SetSelections({grid_});
  ASSERT_EQ(fromGrid.GetVerbCount(), 1);
  EXPECT_EQ(fromGrid.GetVerb(0), sColumnsEditorVerb);
  fromGrid.ExecuteVerb(0);
  // The same form object as before: the verb finds the editor already open for this collection
  // instead of making a second one.
  EXPECT_EQ(pantil::Screen->ActiveForm(), editor);

  // Choosing rows hands their columns to the designer.
  gridLink_->Columns().RebuildColumns();
  editor->UpdateListbox();
  editor->ListView1->Items().Item(2)->SetSelected(true);
  // Passes the chosen rows on explicitly; the designer then has the column object itself as its
  // selection, not the grid link.
  editor->SetSelection();
  EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{gridLink_->Columns().Items(2)});

  // The editor goes with its grid link.
  delete gridLink_;
  gridLink_ = nullptr;
  // The editor object can still be queried right after the link is deleted, but it must have let
  // go of the collection.
  EXPECT_EQ(editor->Collection(), nullptr);
  // Handles the messages still queued before TearDown runs; the editor pointer is not used after
  // this.
  pantil::Application->ProcessMessages();
}

TEST_F(BindCompDBEditorTest, LinksOpenTheExpressionEditorAndTheGridLinksEditorAlsoItsColumns) {
  auto* fieldLink = Make<skarrow::TBindDBEditLink>(u"BindDBEditLink1");
  // The list type is written out because the two links have different pointer types and must be
  // converted to the common base.
  for (TContainedBindComponent* link : std::initializer_list<TContainedBindComponent*>{fieldLink, gridLink_}) {
    const std::unique_ptr<hostkit::TComponentEditor> registered = hostkit::GetComponentEditor(link, designer_);
    ASSERT_TRUE(registered);
    // The comparison is exact, so a descendant such as the grid link's own editor would not pass;
    // that one is made directly below.
    EXPECT_EQ(typeid(*registered), typeid(TBindCompExpressionEditor));
  }

  TBindDBGridLinkEditor editor(gridLink_, designer_);
  ASSERT_EQ(editor.GetVerbCount(), 2);
  EXPECT_EQ(editor.GetVerb(0), u"表达式(&E)...");
  EXPECT_EQ(editor.GetVerb(1), sColumnsEditorVerb);
  // Verb 1 opens the columns, verb 0 the expressions, and both must work on the same grid link.
  editor.ExecuteVerb(1);
  auto* columns = dynamic_cast<TBindDBGridColumnsEditor*>(pantil::Screen->ActiveForm());
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->Collection(), &gridLink_->Columns());
  EXPECT_EQ(columns->PropertyName(), u"Columns");
  editor.ExecuteVerb(0);
  ASSERT_EQ(OpenExprDesigners().size(), 1u);
  EXPECT_EQ(OpenExprDesigners()[0]->BindComp(), gridLink_);
  // Frees the expression editor here, so that it does not outlive the link it shows.
  delete OpenExprDesigners()[0];
}

}  // namespace
}  // namespace wirebench::testing
