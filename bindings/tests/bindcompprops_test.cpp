/*
 * Follows a component's bindings through the object inspector, from the filter that inserts the
 * "Skarrow" row, through the sub-rows for the bindings, to the drop-downs that create, select, run
 * and delete them. Calling Edit with a host puts a list view on show; a click or Enter there acts
 * on the form and reports to the inspector. The host counts closings and the inspector logs its
 * calls, so the tests can check order as well as result. Deletion is deferred through a queue that
 * rows release when they go. A last test covers the walk that collects bindable property names.
 */
#include "bindings/bindcompprops.h"

#include <gtest/gtest.h>

#include "bindcompreg_fixture.h"
#include "bindings/bindcompregconst.h"
#include "bindings/bindnewdialog.h"
#include "testing/bindrecorder.h"

namespace wirebench::testing {
namespace {

using skarrow::TBindingsList;

// A row that stands for a real property of the given name.
class NamedRow : public hostkit::TBasePropertyEditor {
 public:
  explicit NamedRow(const char16_t* Name) : name_(Name) {}
  String GetName() override { return name_; }

 private:
  String name_;
};

class BindCompPropsTest : public BindCompRegTest {
 protected:
  // The inspector's rows for the selection, through the filter.
  std::vector<std::string> FilteredRows(const hostkit::TDesignerSelections& Selection,
                                        std::initializer_list<const char16_t*> Names) {
    std::vector<ComPtr<hostkit::IProperty>> rows;
    for (const char16_t* name : Names) rows.push_back(MakeInterfaced<NamedRow>(name));
    // The filter changes the vector in place, so the names are read from it afterwards and include
    // the added row.
    TAddDataBindingsPropertyFilter(designer_).FilterProperties(Selection, rows);
    std::vector<std::string> names;
    for (const ComPtr<hostkit::IProperty>& row : rows) names.push_back(StringToUtf8(row->GetName()));
    return names;
  }
  // The "Skarrow" row of Edit1, which the inspector holds.
  ComPtr<TDataBindingSyntheticProperty> EditRow() {
    const auto row = MakeInterfaced<TDataBindingSyntheticProperty>(designer_, 1);
    // The component is set by hand, because this row is built directly and not by the filter.
    row->FComponent = edit_;
    // The inspector keeps a reference of its own, so the row lives on after the caller drops its
    // pointer.
    inspector_->Rows.push_back(row);
    return row;
  }
  std::vector<ComPtr<TDataBindingComponentProperty>> BindingRows(TDataBindingSyntheticProperty& Row) {
    std::vector<ComPtr<TDataBindingComponentProperty>> rows;
    Row.GetProperties([&](const ComPtr<hostkit::IProperty>& Sub) {
      // The cast gives null for a sub-row of another class, which would turn up as an empty entry
      // in the result.
      rows.push_back(ComPtr<TDataBindingComponentProperty>(dynamic_cast<TDataBindingComponentProperty*>(Sub.get())));
      inspector_->Rows.push_back(Sub);
    });
    return rows;
  }
  static std::vector<std::string> DropDownItems(const TBindCompListView& List) {
    std::vector<std::string> items;
    // The separator has no caption, so it appears as an empty string and can be checked by its
    // position.
    for (Integer i = 0; i < List.Items().Count(); ++i) items.push_back(StringToUtf8(List.Items()[i]->Caption()));
    return items;
  }
  // A click in the middle of item Index, the way the user makes it.
  static void ClickItem(TBindCompListView& List, Integer Index) {
    const pantil::TRect bounds = List.Items()[Index]->DisplayRect(pantil::drBounds);
    // Bounds from 20 to 40, for example, give y 30, well away from the neighbouring items.
    const Integer y = (bounds.Top + bounds.Bottom) / 2;
    List.SimulateMouseDown(pantil::mbLeft, {}, 5, y);
    List.SimulateMouseUp(pantil::mbLeft, {}, 5, y);
  }

  ComPtr<DropDownHost> host_{new DropDownHost()};
};

TEST_F(BindCompPropsTest, TheRowJoinsASingleBindableComponentInNameOrder) {
  // The new row lands between Name and Tag, where its own name sorts.
  EXPECT_EQ(FilteredRows({edit_}, {u"Align", u"Name", u"Tag", u"Width"}),
            (std::vector<std::string>{"Align", "Name", "Skarrow", "Tag", "Width"}));
  EXPECT_EQ(FilteredRows({edit_}, {}), std::vector<std::string>{"Skarrow"});
  // Every name sorting before it: the row comes last, not first.
  EXPECT_EQ(FilteredRows({edit_}, {u"Align", u"Name"}), (std::vector<std::string>{"Align", "Name", "Skarrow"}));
  // With two components selected there is no single one whose bindings could be listed, so the
  // rows stay as they were.
  EXPECT_EQ(FilteredRows({edit_, source_}, {u"Name"}), std::vector<std::string>{"Name"});
}

TEST_F(BindCompPropsTest, TheRowListsTheBindingsOfItsComponentWithTheirOwnProperties) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  auto* expression = MakeBinding<skarrow::TBindExpression>(u"BindExpression1", list);
  auto* other = MakeBinding<skarrow::TBindLink>(u"BindLink1", list);
  // The link stays in the same bindings list but now controls another component. That must keep it
  // out of Edit1's rows, so membership in the list is not enough.
  other->SetControlComponent(source_);
  MakeBinding<skarrow::TBindLink>(u"BindLink2", list);
  const auto row = EditRow();
  // The whole flag word is compared, so an attribute added or lost fails here.
  EXPECT_EQ(row->GetAttributes(), 0x2A42u);
  EXPECT_EQ(row->GetValue(), u"Skarrow");

  const auto bindings = BindingRows(*row);
  std::vector<std::string> names;
  for (const auto& binding : bindings) names.push_back(StringToUtf8(binding->GetName()));
  EXPECT_EQ(names, (std::vector<std::string>{"BindExpression1", "BindLink2"}));
  EXPECT_EQ(bindings[0]->GetComponentReference(), expression);
  EXPECT_EQ(bindings[0]->GetAttributes(), hostkit::paSubProperties | hostkit::paCustomDropDown);

  std::vector<std::string> properties;
  bindings[0]->GetProperties(
      [&](const ComPtr<hostkit::IProperty>& Sub) { properties.push_back(StringToUtf8(Sub->GetName())); });
  // The control is the one the expression designer binds.
  EXPECT_EQ(properties, (std::vector<std::string>{"Category", "SourceComponent", "SourceMemberName",
                                                  "ControlExpression", "SourceExpression", "Direction"}));
  // No filter function may stay on the row after GetProperties has returned.
  EXPECT_FALSE(bindings[0]->FFilterFuncDesigner);
}

TEST_F(BindCompPropsTest, TheInspectorReachesBothRowsThroughItsOwnInterfacesOnly) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  MakeBinding<skarrow::TBindLink>(u"BindLink1", list);
  std::vector<ComPtr<hostkit::IProperty>> rows;
  // Rows are held as plain IProperty pointers here, and everything else is asked for through
  // Supports, the way the inspector has to do it.
  TAddDataBindingsPropertyFilter(designer_).FilterProperties({edit_}, rows);
  ASSERT_EQ(rows.size(), 1u);
  std::vector<ComPtr<hostkit::IProperty>> subRows;
  rows[0]->GetProperties([&](const ComPtr<hostkit::IProperty>& Sub) { subRows.push_back(Sub); });
  ASSERT_EQ(subRows.size(), 1u);

  struct Case {
    ComPtr<hostkit::IProperty> Row;
    bool HostedDropDown;
    Integer Kind;
  };
  for (const Case& c : {Case{rows[0], true, pantil::rtkInteger}, Case{subRows[0], false, pantil::rtkClass}}) {
    SCOPED_TRACE(StringToUtf8(c.Row->GetName()));
    ComPtr<hostkit::IPropertyHostedDropDown> hosted;
    EXPECT_EQ(Supports<hostkit::IPropertyHostedDropDown>(c.Row, &hosted), c.HostedDropDown);
    // The sub-row has no such interface and leaves the pointer null, so it is tested before the
    // call.
    EXPECT_TRUE(!hosted || hosted->UsesHostedDropDown());
    ComPtr<hostkit::IPropertyKind> kind;
    ASSERT_TRUE(Supports<hostkit::IPropertyKind>(c.Row, &kind));
    EXPECT_EQ(kind->GetKind(), c.Kind);
    ComPtr<hostkit::IProperty80> edit;
    ASSERT_TRUE(Supports<hostkit::IProperty80>(c.Row, &edit));
    // Reset for each row, so a view left from the first round cannot make the second one pass.
    host_->Shown = nullptr;
    edit->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
    EXPECT_TRUE(dynamic_cast<TBindCompListView*>(host_->Shown));
  }
}

TEST_F(BindCompPropsTest, TheDropDownOffersTheCommandsThenTheComponentsBindingsByName) {
  const auto row = EditRow();
  // No bindings list on the form: the commands are built on none, and no
  // separator comes without bindings.
  row->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  // The host must be showing the very view the row keeps, as the tests reach the items through the
  // row.
  ASSERT_EQ(host_->Shown, row->FBindCompListView.get());
  EXPECT_EQ(DropDownItems(*row->FBindCompListView), std::vector<std::string>{"新建 Skarrow..."});

  auto* list1 = Make<TBindingsList>(u"BindingsList1");
  Make<TBindingsList>(u"BindingsList2");
  MakeBinding<skarrow::TBindLink>(u"Zeta", list1);
  MakeBinding<skarrow::TBindLink>(u"Alpha", list1);
  // This link controls another component and must not be offered for Edit1.
  MakeBinding<skarrow::TBindLink>(u"Other", list1)->SetControlComponent(source_);
  row->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  // The reference is taken after Edit, and a new one after the next Edit, so the test does not
  // rely on the view surviving a second opening.
  TBindCompListView& view = *row->FBindCompListView;
  // Two bindings lists give two commands, one for each; then comes the separator, then the
  // bindings by name and not in the order they were made.
  EXPECT_EQ(DropDownItems(view), (std::vector<std::string>{"新建 Skarrow...", "新建 Skarrow...", "", "Alpha", "Zeta"}));
  const Integer rowHeight = view.Items()[0]->DisplayRect(pantil::drBounds).Height();
  // Two commands, the separator and two bindings make five rows. The height of a row is measured,
  // so the check does not depend on the font.
  EXPECT_EQ(view.Height(), 5 * rowHeight);

  // Beyond 14 items: 14 rows and room for the scroll bar.
  for (int i = 0; i < 12; ++i) MakeBinding<skarrow::TBindLink>(u"", list1)->SetName(u"B" + IntToStr(i));
  row->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  TBindCompListView& full = *row->FBindCompListView;
  // The five items from before and twelve new bindings make 17.
  EXPECT_EQ(full.Items().Count(), 17);
  EXPECT_EQ(full.Height(), 14 * rowHeight);
  // The column leaves out the width of the vertical scroll bar, so it still fits beside it.
  EXPECT_EQ(full.Columns().Items(0)->Width(), full.ClientWidth() - pantil::GetSystemMetrics(pantil::SM_CXVSCROLL));

  // Picking an existing binding selects its row in the inspector.
  ClickItem(full, 3);
  // Index 3 comes after two commands and the separator, and Alpha sorts before the names starting
  // with B.
  EXPECT_EQ(formDesigner_->SelectedItemName(), u"Skarrow.Alpha");
  // Selecting creates nothing, so the inspector only has to end its edit and is not asked to
  // rebuild.
  EXPECT_EQ(inspector_->Calls, std::vector<std::string>{"endedit"});
}

// What an item stands for is freed while the drop-down is up (a bindings
// list of the form, a binding, the inspected component itself): the item
// goes with it, the separator with the last binding, and a click where an
// item was reaches nothing freed.
TEST_F(BindCompPropsTest, TheDropDownLetsGoOfWhatIsFreedWhileItIsUp) {
  auto* list1 = Make<TBindingsList>(u"BindingsList1");
  auto* list2 = Make<TBindingsList>(u"BindingsList2");
  auto* zeta = MakeBinding<skarrow::TBindLink>(u"Zeta", list1);
  auto* alpha = MakeBinding<skarrow::TBindLink>(u"Alpha", list1);
  const auto row = EditRow();
  row->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  TBindCompListView& view = *row->FBindCompListView;
  ASSERT_EQ(DropDownItems(view), (std::vector<std::string>{"新建 Skarrow...", "新建 Skarrow...", "", "Alpha", "Zeta"}));

  delete list2;
  // The command built on the second list goes with it, while the one for the first list and the
  // bindings stay.
  EXPECT_EQ(DropDownItems(view), (std::vector<std::string>{"新建 Skarrow...", "", "Alpha", "Zeta"}));
  delete zeta;
  delete alpha;
  EXPECT_EQ(DropDownItems(view), std::vector<std::string>{"新建 Skarrow..."});
  // The remaining command acts on the inspected component, so it goes too, although its bindings
  // list still exists. From here on edit_ must not be used.
  delete edit_;
  EXPECT_TRUE(DropDownItems(view).empty());
  view.SimulateMouseDown(pantil::mbLeft, {}, 5, 5);
  view.SimulateMouseUp(pantil::mbLeft, {}, 5, 5);
  EXPECT_EQ(host_->Closed, 1);
  EXPECT_EQ(form_->FindComponent(u"BindingsList1"), list1);
  // The two bindings were deleted above, and a count of 0 shows that the click created no new one.
  EXPECT_EQ(list1->BindCompCount(), 0);
}

TEST_F(BindCompPropsTest, ANewBindingFromTheDropDownJoinsANewListAndBecomesTheInspectorsRow) {
  const auto row = EditRow();
  row->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  std::string picked;
  // The callback runs while the dialog is open, which is the only time its selected entry can be
  // read. The reference cast throws if another form comes up.
  const ::testing::ModalAnswerer answer([&picked](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<TNewStdDataBindingDlg&>(Form);
    picked = StringToUtf8(dialog.ActionTree->Selected()->Text());
    return pantil::mrOk;
  });
  ClickItem(*row->FBindCompListView, 0);
  // Checked before the name is cut below, since substr(1) on an empty string throws.
  ASSERT_FALSE(picked.empty());
  auto* list = dynamic_cast<TBindingsList*>(form_->FindComponent(u"BindingsList1"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->BindCompCount(), 1);
  TContainedBindComponent* binding = list->BindComps(0);
  // The name is the picked entry without its first letter, then the control's name, then a number:
  // "TBindLink" would give "BindLink" + "Edit1" + "1", that is "BindLinkEdit11".
  EXPECT_EQ(StringToUtf8(binding->Name()), picked.substr(1) + "Edit11");
  EXPECT_EQ(binding->ControlComponent(), edit_);
  EXPECT_EQ(host_->Closed, 1);
  // A bindings list and a binding were both created, yet the form is marked modified once.
  EXPECT_EQ(formDesigner_->ModifiedCount(), 1);
  // The rows are invalidated before the edit ends, since the new binding has no row yet.
  EXPECT_EQ(inspector_->Calls, (std::vector<std::string>{"invalidate", "endedit"}));
  EXPECT_EQ(formDesigner_->SelectedItemName(), u"Skarrow." + binding->Name());
}

TEST_F(BindCompPropsTest, ACommandClickedAfterTheHostReturnedStillRuns) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  auto* binding = MakeBinding<skarrow::TBindList>(u"BindList1", list);
  // The parent row is a temporary here, but the inspector holds it, so its sub-rows can be used
  // after this line.
  const auto rows = BindingRows(*EditRow());
  ASSERT_EQ(rows.size(), 1u);
  rows[0]->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  TBindCompListView& view = *rows[0]->FActionListView;
  // The resource texts hold no placeholder: the name does not show.
  EXPECT_EQ(DropDownItems(view), (std::vector<std::string>{"删除", "请选择", "表达式(E)...", "填充列表", "清除列表"}));

  // The host returned long ago; the verbs are still there to run.
  ::testing::BindOperationRecorder recorder;
  ClickItem(view, 3);
  Word enter = pantil::VK_RETURN;
  view.Items()[4]->SetSelected(true);
  view.SimulateKey(enter);
  const std::vector<skarrow::TBindCall> calls = recorder.Calls(*binding);
  // The click on item 3 ran one operation and Enter on item 4 the other; neither ran twice.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Operation, u"FillList");
  EXPECT_EQ(calls[1].Operation, u"ClearList");

  // Enter on the select item selects the binding, as a click does.
  view.Items()[1]->SetSelected(true);
  view.SimulateKey(enter);
  EXPECT_EQ(designer_->GetSelections(), hostkit::TDesignerSelections{binding});
  // Three items were run from this drop-down, but the host is told to close only once.
  EXPECT_EQ(host_->Closed, 1);
}

TEST_F(BindCompPropsTest, ADeletedBindingGoesWhenTheInspectorLetsGoOfItsRowAndIsNeverFreedTwice) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  auto* kept = MakeBinding<skarrow::TBindLink>(u"BindLink1", list);
  auto* deleted = MakeBinding<skarrow::TBindLink>(u"BindLink2", list);
  auto* closed = MakeBinding<skarrow::TBindLink>(u"BindLink3", list);
  const auto row = EditRow();
  auto rows = BindingRows(*row);
  ASSERT_EQ(rows.size(), 3u);

  for (const auto& [index, answer] :
       {std::pair{0, pantil::mrNo}, {0, pantil::mrCancel}, {1, pantil::mrYes}, {2, pantil::mrYes}}) {
    // The drop-down is opened anew for each answer, and the answerer below holds just the one
    // reply for that round.
    rows[static_cast<size_t>(index)]->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
    const ::testing::ModalAnswerer answerer({answer});
    ClickItem(*rows[static_cast<size_t>(index)]->FActionListView, 0);
  }
  // The queue keeps the order in which deletions were confirmed. No and Cancel both leave the
  // first link out of it.
  EXPECT_EQ(TProxyComponent::DeletedBindings(), (std::vector<TComponent*>{deleted, closed}));
  // A confirmed deletion ends the edit first and then invalidates, the reverse of creating a
  // binding. The two refusals log nothing.
  EXPECT_EQ(inspector_->Calls, (std::vector<std::string>{"endedit", "invalidate", "endedit", "invalidate"}));
  // The deleted binding's row can no longer stay selected, so the selection falls back to the
  // parent row.
  EXPECT_EQ(formDesigner_->SelectedItemName(), u"Skarrow");
  // Still on the form, no longer offered.
  EXPECT_EQ(form_->FindComponent(u"BindLink2"), deleted);
  // Three bindings less two in the queue leaves one row, although the queued ones still belong to
  // the form.
  EXPECT_EQ(BindingRows(*row).size(), 1u);

  // The form frees one of them first (the form closes, the bindings list
  // deletes it): it leaves the queue, and its row lets go of nothing.
  delete closed;
  // A queued pointer must leave the queue when its component is freed elsewhere; otherwise the row
  // would later delete it again.
  EXPECT_EQ(TProxyComponent::DeletedBindings(), std::vector<TComponent*>{deleted});
  // Read here so that the difference below covers only the deletion that the rows trigger.
  const Integer modified = formDesigner_->ModifiedCount();
  // This drops the test's references only. Those held by the inspector keep the rows, and with
  // them the queued binding, until the messages run.
  rows.clear();
  // The inspector builds its rows afresh once the calls have returned.
  pantil::Application->ProcessMessages();
  // Looked up by name, because the old pointer must not be used once the binding is freed.
  EXPECT_EQ(form_->FindComponent(u"BindLink2"), nullptr);
  EXPECT_EQ(form_->FindComponent(u"BindLink1"), kept);
  EXPECT_TRUE(TProxyComponent::DeletedBindings().empty());
  // One step, for the one binding the rows still had to free; the link freed earlier adds nothing.
  EXPECT_EQ(formDesigner_->ModifiedCount(), modified + 1);
}

TEST_F(BindCompPropsTest, TheSeparatorIsASilverLineAcrossItsWholeLabel) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  MakeBinding<skarrow::TBindLink>(u"BindLink1", list);
  const auto row = EditRow();
  row->Edit(ComPtr<hostkit::IPropertyHost>(host_.get()), false);
  TBindCompListView& view = *row->FBindCompListView;
  ASSERT_EQ(DropDownItems(view), (std::vector<std::string>{"新建 Skarrow...", "", "BindLink1"}));
  // Scrolled to the side, the label no longer starts at the list's edge.
  view.Columns().Items(0)->SetWidth(view.ClientWidth() * 2);
  // The column was made twice as wide as the view, so there is room to scroll by 30 and the label
  // starts at -30.
  view.Scroll(30, 0);
  // Earlier drawing is discarded, so the records read below come from this one repaint.
  view.Canvas()->ClearRecords();
  view.Repaint();
  const pantil::TRect label = view.Items()[1]->DisplayRect(pantil::drLabel);
  ASSERT_EQ(label.Left, -30);
  const Integer middle = label.Top + label.Height() / 2;
  std::vector<std::string> separator;
  bool separatorText = false;
  for (const pantil::TCanvasRecord& record : view.Canvas()->Records()) {
    // A line leaves two records, its start and its end, and the last point of each is the position
    // it names.
    if (record.Call == pantil::ccMoveTo || record.Call == pantil::ccLineTo)
      separator.push_back(std::to_string(record.Points.back().X) + "," + std::to_string(record.Points.back().Y) +
                          (record.Pen.Color == pantil::RGB(192, 192, 192) ? " silver" : " other"));
    // Text is matched to the separator by the top edge of its row, as a record does not say which
    // item it belongs to.
    if (record.Call == pantil::ccTextRect && record.Rect.Top == view.Items()[1]->DisplayRect(pantil::drBounds).Top)
      separatorText = true;
  }
  // Exactly two points are expected from the whole view, so no other row may draw a line. The
  // start at -30 shows that the line follows the label and not the view's edge.
  EXPECT_EQ(separator,
            (std::vector<std::string>{std::to_string(label.Left) + "," + std::to_string(middle) + " silver",
                                      std::to_string(label.Right) + "," + std::to_string(middle) + " silver"}));
  EXPECT_FALSE(separatorText);
}

// A class with a property of every reach: writable or not, protected,
// declared as a set, an event, and one that holds an object of its own class.
class PropNamesSample : public TComponent {
 public:
  using TComponent::TComponent;
};

pantil::TPropInfo PropNamesProp(const char* Name, pantil::TTypeKind Kind, bool Writable,
                                pantil::TMemberVisibility Visibility = pantil::mvPublished,
                                pantil::TRttiTypeKind Declared = pantil::rtkUnknown) {
  pantil::TPropInfo prop;
  prop.Name = Name;
  prop.Kind = Kind;
  prop.Visibility = Visibility;
  prop.DeclaredKind = Declared;
  // A class property names its own class as its type, which is what makes the walk meet the same
  // type again.
  if (Kind == pantil::tkClass) prop.TypeName = "PropNamesSample";
  // The setter does nothing because only its presence counts; a property without one is read-only.
  if (Writable) prop.Set = [](TPersistent&, const Variant&) {};
  return prop;
}

TEST(BindCompPropertyNamesTest, OnlyWritableVisibleScalarPropertiesCountAndASelfHoldingTypeEndsTheWalk) {
  // The class has to be registered before the names are collected, since they come from this
  // description and not from the C++ class.
  pantil::RegisterClassInfo(
      typeid(PropNamesSample),
      {"PropNamesSample",
       nullptr,
       {PropNamesProp("Caption", pantil::tkString, true), PropNamesProp("Count", pantil::tkInteger, true),
        PropNamesProp("Handle", pantil::tkInteger, false),
        PropNamesProp("Hidden", pantil::tkInteger, true, pantil::mvProtected),
        PropNamesProp("Flags", pantil::tkInteger, true, pantil::mvPublic, pantil::rtkSet),
        PropNamesProp("Inner", pantil::tkClass, true), PropNamesProp("OnClick", pantil::tkMethod, true)},
       nullptr});
  PropNamesSample sample(nullptr);
  TDataBindingComponentPropertyNames names(&sample);
  EXPECT_TRUE(names.HasProperties());
  // Handle has no setter, Hidden is protected, Inner is an object and OnClick an event, so all
  // four drop out. Flags stays: it is declared as a set, but its kind is integer.
  EXPECT_EQ(names.PropertyNames(), (std::vector<String>{u"Caption", u"Count", u"Flags"}));

  // Entering every class property: the type already on the walk is not
  // entered again.
  std::vector<std::string> walked;
  EnumeratePropertyNames(
      &sample,
      [&](TDataBindingComponentPropertyNames*, const pantil::TPropInfo& Prop, const pantil::TClassInfo* Type, bool&,
          const std::vector<const pantil::TPropInfo*>& Ancestors) {
        walked.push_back(Type->ClassName + ":" + std::to_string(Ancestors.size()) + ":" + Prop.Name);
        // Returning true lets the walk enter every class property, so only its own check on types
        // can stop it at Inner.
        return true;
      },
      nullptr);
  // Seven is one visit for each registered property. Entering Inner would list the same seven
  // again beneath it.
  EXPECT_EQ(walked.size(), 7u);
  // The 0 is the number of ancestors, so the walk is back at the top level after Inner.
  EXPECT_EQ(walked.back(), "PropNamesSample:0:OnClick");

  // An object of no published class has nothing to bind.
  TObject bare;
  EXPECT_FALSE(TDataBindingComponentPropertyNames(&bare).HasProperties());
  // The registration is global and would otherwise outlive this test.
  pantil::UnregisterClassInfo(typeid(PropNamesSample));
}

}  // namespace
}  // namespace wirebench::testing
