// The binding editors as a user reaches them in the host, with the package
// loaded through the host's package loader: the expression editor opened
// from a binding's context menu evaluates and assigns through the
// framework, and the package's registrations go with its class group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bindings/bindcompdesign.h"
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompexprvis.h"
#include "bindings/bindlisteditor.h"
#include "bindings/tests/bindingsroad_fixture.h"
#include "platform/hostkit/ide/collectioneditor.h"
#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/classes_groups.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/utf8.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/binddb.h"
#include "testing/hostdriver.h"

namespace wirebench {
namespace {

// The text the value window shows in its view: the memos of its result
// panel.
std::string RoadShownValue(pantil::TWinControl& Panel) {
  std::string shown;
  for (Integer i = 0; i < Panel.ControlCount(); ++i) {
    pantil::TControl* control = Panel.Controls(i);
    if (auto* memo = dynamic_cast<pantil::TMemo*>(control)) shown += rtl::StringToUtf8(memo->Text());
    if (auto* inner = dynamic_cast<pantil::TWinControl*>(control)) shown += RoadShownValue(*inner);
  }
  return shown;
}

TEST(BindingsRoad, TheExpressionEditorEvaluatesAndAssignsThroughTheFramework) {
  ::testing::THostDriver driver({WirebenchPackage()});
  RoadBindingForm form;
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.link, u"表达式(E)..."));
  ASSERT_EQ(OpenExprDesigners().size(), 1u);
  TBindCompExprDesigner& window = *OpenExprDesigners()[0];
  RoadClickRow(*window.ListView1, 0);
  ASSERT_EQ(window.MemoControl->Text(), u"Text");

  std::vector<std::string> shown;
  ::testing::ModalAnswerer answers([&shown](pantil::TCustomForm& Form) {
    if (auto* values = dynamic_cast<TBindCompExprVisualizer*>(&Form))
      shown.push_back(RoadShownValue(*values->PanelResult));
    return pantil::mrOk;
  });
  window.ButtonEvalControl->SimulateClick();
  window.ButtonAssignToControl->SimulateClick();
  EXPECT_EQ(form.edit1->Text(), u"world");

  window.MemoControl->SetFocus();
  window.MemoControl->SimulateKeyPress(u'x');
  window.ButtonEvalControl->SimulateClick();
  EXPECT_EQ(shown, (std::vector<std::string>{"'hello'", "'world'"}));
  ASSERT_EQ(answers.Questions().size(), 3u);
  EXPECT_EQ(rtl::StringToUtf8(answers.Questions()[2]), "Error \"Unknown member 'Textx' of TEdit at position 1\" (OK)");
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

// Registries another user keeps alive drop what the package registered in
// its class group when the host unloads it, and keep the rest; the class
// library forgets the components it registered.
TEST(BindingsRoad, UnloadingThePackageDropsWhatItRegisteredInItsGroup) {
  ::testing::THostDriver driver;
  InitializeBindCompDesign();
  const skarrow::TClassInfo own{"TOwnBinding", skarrow::BindClassOf<skarrow::TContainedBindComponent>(), {}, nullptr};
  const auto registered = [] {
    return std::vector<size_t>{
        hostkit::ComponentEditorRegistrations().size(), hostkit::PropertyEditorRegistrations().size(),
        hostkit::SelectionEditorRegistrations().size(), hostkit::SprigTypeRegistrations().size()};
  };
  const std::vector<size_t> before = registered();
  driver.LoadPackage(WirebenchPackage());
  for (size_t kind = 0; kind < before.size(); ++kind) EXPECT_GT(registered()[kind], before[kind]) << kind;
  EXPECT_EQ(pantil::CurrentGroup, pantil::kBaseClassGroup);
  EXPECT_EQ(pantil::GetClass("TBindingsList"), skarrow::BindClassOf<skarrow::TBindingsList>());
  const ComPtr<skarrow::IBindCompDesigner> linkDesigner =
      skarrow::GetBindCompDesigner(skarrow::BindClassOf<skarrow::TBindLink>());
  ASSERT_TRUE(linkDesigner);
  skarrow::RegisterBindCompDesigner(&own, linkDesigner);

  driver.UnloadPackage(WirebenchPackage());
  EXPECT_FALSE(skarrow::GetBindCompDesigner(skarrow::BindClassOf<skarrow::TBindLink>()));
  EXPECT_EQ(skarrow::GetBindCompDesigner(&own), linkDesigner);
  EXPECT_FALSE(pantil::GetClass("TBindingsList"));
  EXPECT_EQ(registered(), before);
  FinalizeBindCompDesign();
}

// The list editor, the expression editor and a grid link's columns editor
// open on two forms: unloading the package closes all six, so no change
// the host reports afterwards reaches code that went with the package;
// loaded again, the editors open as before.
TEST(BindingsRoad, UnloadingThePackageClosesItsEditorsOnEveryForm) {
  ::testing::THostDriver driver({WirebenchPackage()});
  RoadBindingForm forms[2];
  skarrow::TBindDBGridLink* grids[] = {new skarrow::TBindDBGridLink(forms[0].root.get()),
                                       new skarrow::TBindDBGridLink(forms[1].root.get())};
  const auto openEditors = [&driver, &forms, &grids] {
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(::testing::ComponentVerb(forms[i].designer, *forms[i].list, u"绑定组件(B)..."));
      ASSERT_TRUE(::testing::ComponentVerb(forms[i].designer, *forms[i].link, u"表达式(E)..."));
      driver.SelectOnForm(forms[i].designer, *grids[i]);
      ASSERT_TRUE(driver.Inspector().EditDialog(u"Columns"));
    }
    driver.Inspector().ClearSelection();
    ASSERT_EQ(DesignersList().size(), 2u);
    ASSERT_EQ(OpenExprDesigners().size(), 2u);
    ASSERT_EQ(hostkit::OpenCollectionEditors().size(), 2u);
  };
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    openEditors();
    if (HasFatalFailure()) return;
    EXPECT_EQ(DesignersList()[1]->ListView1->Items()[0]->Caption(), u"BindLink1");
    RoadClickRow(*OpenExprDesigners()[1]->ListView1, 0);
    EXPECT_EQ(OpenExprDesigners()[1]->MemoControl->Text(), u"Text");

    driver.UnloadPackage(WirebenchPackage());
    EXPECT_TRUE(DesignersList().empty());
    EXPECT_TRUE(OpenExprDesigners().empty());
    EXPECT_TRUE(hostkit::DesignWindows().empty());
    EXPECT_TRUE(hostkit::OpenCollectionEditors().empty());
    for (RoadBindingForm& form : forms) {
      form.designer->Modified();
      EXPECT_FALSE(hostkit::GetComponentEditor(form.link, form.designer));
    }
    driver.LoadPackage(WirebenchPackage());
  }
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace wirebench
