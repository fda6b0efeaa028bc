// The inspector's drop-downs of the "Skarrow" row and of a binding row as
// the user opens them in the host's inspector: a binding deleted in the
// bindings list editor while a drop-down is up leaves it, so a click where
// its item was reaches no freed binding.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bindings/bindcompprops.h"
#include "bindings/bindlisteditor.h"
#include "bindings/tests/bindingsroad_fixture.h"
#include "platform/pantil/classes_groups.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace wirebench {
namespace {

// Another design package's registration of the filter that adds the
// "Skarrow" row, taken back as that package unloads.
struct InspectorRoadFilter {
  static constexpr Integer kGroup = 1 << 20;
  InspectorRoadFilter() {
    const Integer previous = std::exchange(pantil::CurrentGroup, kGroup);
    hostkit::RegisterSelectionEditor(&pantil::StandardClass<TComponent>(),
                                     hostkit::SelectionEditorClassOf<TAddDataBindingsPropertyFilter>());
    pantil::CurrentGroup = previous;
  }
  ~InspectorRoadFilter() { pantil::GroupChanged(kGroup); }
};

std::vector<std::string> InspectorRoadItems(pantil::TListView& List) {
  std::vector<std::string> items;
  for (Integer i = 0; i < List.Items().Count(); ++i) items.push_back(rtl::StringToUtf8(List.Items()[i]->Caption()));
  return items;
}

// The list editor of the form's bindings list deletes the binding of row
// Row, the user confirming: by the editor's context menu, or by the host's
// Edit Delete.
void InspectorRoadDeleteInListEditor(::testing::THostDriver& Driver, RoadBindingForm& Form, Integer Row,
                                     bool ThroughHost) {
  ASSERT_TRUE(::testing::ComponentVerb(Form.designer, *Form.list, u"绑定组件(B)..."));
  TDataBindingListDesigner& editor = *DesignersList().at(0);
  RoadClickRow(*editor.ListView1, Row);
  pantil::Application->HandleMessage();
  const ::testing::ModalAnswerer yes({pantil::mrYes});
  if (ThroughHost)
    ASSERT_TRUE(Driver.Menu({u"Edit", u"Delete"}));
  else
    ASSERT_TRUE(::testing::ContextMenu(*editor.ListView1, u"删除(D)"));
  ASSERT_EQ(yes.Questions().size(), 1u);
}

TEST(InspectorRoad, ABindingDeletedWhileADropDownIsUpLeavesIt) {
  struct Case {
    const char16_t* Row;
    // The drop-down's items with BindLink2, and the one that stands for it.
    std::vector<std::string> Items;
    Integer ItemOfBinding;
    bool DeletedThroughHost;
  };
  for (const Case& c : {Case{u"Skarrow", {"新建 Skarrow...", "", "BindLink1", "BindLink2"}, 3, false},
                        Case{u"Skarrow.BindLink2", {"删除", "请选择", "表达式(E)..."}, 2, true}}) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Row));
    ::testing::THostDriver driver({WirebenchPackage()});
    const InspectorRoadFilter filter;
    RoadBindingForm form;
    auto* second = new skarrow::TBindLink(form.root.get());
    second->SetName(u"BindLink2");
    second->SetBindingsList(form.list);
    second->SetControlComponent(form.edit1);
    driver.SelectOnForm(form.designer, *form.edit1);
    ASSERT_TRUE(driver.Inspector().DropDown(c.Row));
    auto& list = dynamic_cast<TBindCompListView&>(*driver.Inspector().DroppedDown());
    ASSERT_EQ(InspectorRoadItems(list), c.Items);
    const pantil::TRect place = list.Items()[c.ItemOfBinding]->DisplayRect(pantil::drBounds);

    InspectorRoadDeleteInListEditor(driver, form, 1, c.DeletedThroughHost);
    ASSERT_FALSE(form.root->FindComponent(u"BindLink2"));
    std::vector<std::string> left = c.Items;
    left.pop_back();
    EXPECT_EQ(InspectorRoadItems(list), left);
    // The click lands where the binding's item was: on nothing now.
    const Integer y = (place.Top + place.Bottom) / 2;
    list.SimulateMouseDown(pantil::mbLeft, {}, 5, y);
    list.SimulateMouseUp(pantil::mbLeft, {}, 5, y);
    EXPECT_TRUE(OpenExprDesigners().empty());
    EXPECT_EQ(form.designer->GetSelections(), hostkit::TDesignerSelections{form.link});
    driver.Inspector().ClearSelection();
  }
}

}  // namespace
}  // namespace wirebench
