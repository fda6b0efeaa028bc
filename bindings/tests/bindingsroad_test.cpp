// The binding editors as a user reaches them in the host, with the package
// loaded through the host's package loader: the expression editor opened
// from a binding's context menu evaluates and assigns through the
// framework, the editors close when their form is freed, the new-binding
// dialog offers bindings only, the package's registrations go with its
// class group, and the package unloads under open editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bindings/bindcompdesign.h"
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompexprvis.h"
#include "bindings/bindlisteditor.h"
#include "bindings/bindnewdialog.h"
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

// The form is freed while its designer stays open: the list editor open on
// its bindings list and the expression editor open on its link close before
// the user can touch them, whether the list was made before the designer
// (the form frees it after all it made later) or after it.
TEST(BindingsRoad, FreeingAFormClosesTheEditorsOpenOnItsBindings) {
  for (const bool listMadeLater : {false, true}) {
    SCOPED_TRACE(listMadeLater);
    ::testing::THostDriver driver({WirebenchPackage()});
    RoadBindingForm form;
    skarrow::TBindingsList* list = form.list;
    if (listMadeLater) {
      list = new skarrow::TBindingsList(form.root.get());
      list->SetName(u"BindingsList2");
      form.link->SetBindingsList(list);
    }
    ASSERT_TRUE(::testing::ComponentVerb(form.designer, *list, u"绑定组件(B)..."));
    ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.link, u"表达式(E)..."));
    ASSERT_EQ(DesignersList().size(), 1u);

    form.root.reset();
    // The user clicks the first row of a list editor still open.
    for (TDataBindingListDesigner* open : std::vector(DesignersList())) {
      RoadClickRow(*open->ListView1, 0);
      pantil::Application->ProcessMessages();
    }
    pantil::Application->ProcessMessages();
    EXPECT_TRUE(DesignersList().empty());
    EXPECT_TRUE(OpenExprDesigners().empty());
  }
}

// The list editor's commands answer their keys as the user presses them in
// its list: Insert opens the new-binding dialog, Ctrl+Down and Ctrl+Up move
// the selected binding, Delete asks and deletes it.
TEST(BindingsRoad, TheListEditorsCommandsAnswerTheirKeys) {
  ::testing::THostDriver driver({WirebenchPackage()});
  RoadBindingForm form;
  auto* second = new skarrow::TBindLink(form.root.get());
  second->SetName(u"BindLink2");
  second->SetBindingsList(form.list);
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.list, u"绑定组件(B)..."));
  TDataBindingListDesigner& editor = *DesignersList().at(0);
  pantil::TListView& list = *editor.ListView1;
  ::testing::ModalAnswerer answers({pantil::mrCancel, pantil::mrYes});
  list.SetFocus();
  // The message loop turns between the user's keys.
  const auto press = [&list](Word Key, pantil::TShiftState Shift) {
    list.SimulateKey(Key, Shift);
    pantil::Application->ProcessMessages();
  };

  press(pantil::VK_INSERT, {});
  ASSERT_EQ(answers.Questions().size(), 1u);
  RoadClickRow(list, 0);
  pantil::Application->ProcessMessages();
  press(pantil::VK_DOWN, {pantil::ssCtrl});
  EXPECT_EQ(form.link->Index(), 1);
  press(pantil::VK_UP, {pantil::ssCtrl});
  EXPECT_EQ(form.link->Index(), 0);
  press(pantil::VK_DELETE, {});
  ASSERT_EQ(answers.Questions().size(), 2u);
  ASSERT_EQ(form.list->BindCompCount(), 1);
  EXPECT_EQ(form.list->BindComps(0), second);
}

// Another package registers a class that is no binding among the bindings:
// the framework refuses it, so the new-binding dialog the user opens from
// the list editor offers bindings only.
TEST(BindingsRoad, TheNewBindingDialogOffersBindingsOnly) {
  ::testing::THostDriver driver({WirebenchPackage()});
  RoadBindingForm form;
  const pantil::TClassInfo* edit = pantil::GetClassInfo(typeid(pantil::TEdit));
  EXPECT_THROW(skarrow::RegisterBindComponents(u"Misc", {edit}), EInvalidCast);
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.list, u"绑定组件(B)..."));
  std::vector<skarrow::TContainedBindCompClass> offered;
  ::testing::ModalAnswerer answers([&offered](pantil::TCustomForm& Form) {
    if (auto* dialog = dynamic_cast<TNewStdDataBindingDlg*>(&Form))
      for (pantil::TTreeNode* node = dialog->ActionTree->Items().GetFirstNode(); node; node = node->GetNext())
        if (const skarrow::TContainedBindCompClass offer = TNewStdDataBindingDlg::NodeClass(node))
          offered.push_back(offer);
    return pantil::mrCancel;
  });
  DesignersList().at(0)->ToolButton1->SimulateClick();
  EXPECT_FALSE(offered.empty());
  EXPECT_EQ(std::count(offered.begin(), offered.end(), edit), 0);
}

// A shutdown of the registries that balances no start-up (another user's)
// does not cost the package loaded next its hooks: the expression editor
// finds the link's designer and lists its expression.
TEST(BindingsRoad, AnUnbalancedShutdownLeavesTheNextLoadItsHooks) {
  ::testing::THostDriver driver;
  FinalizeBindCompDesign();
  driver.LoadPackage(WirebenchPackage());
  RoadBindingForm form;
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.link, u"表达式(E)..."));
  ASSERT_EQ(OpenExprDesigners().size(), 1u);
  EXPECT_EQ(OpenExprDesigners()[0]->ListView1->Items().Count(), 1);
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

// The package loaded through the host's loader from a copy of its file,
// which no program links, so that the host's unload is the last one: the
// editors are open on a form, and another user of the framework keeps the
// records a designer gave it. Past the unload the records still work on
// their binding, the form can be freed with its bindings and editors, and
// the package loads again and opens its editors.
TEST(BindingsRoad, ThePackageUnloadsUnderOpenEditorsAndKeptRecordsAndLoadsAgain) {
  ::testing::THostDriver driver;
  const String copy = driver.Dir().File(u"wirebench.qpl");
  std::filesystem::copy_file(rtl::StringToUtf8(WirebenchPackage()), rtl::StringToUtf8(copy));
  const std::size_t windowsBefore = hostkit::DesignWindows().size();
  driver.LoadPackage(copy);
  RoadBindingForm form;
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.list, u"绑定组件(B)..."));
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.link, u"表达式(E)..."));
  EXPECT_EQ(hostkit::DesignWindows().size(), windowsBefore + 2);
  skarrow::TBindCompDesignerExpressionTypes types;
  const std::vector<skarrow::TBindCompDesignExpression> records =
      skarrow::GetBindCompDesigner(skarrow::BindClassOf<skarrow::TBindLink>())->GetExpressions(form.link, types);
  ASSERT_FALSE(records.empty());

  driver.UnloadPackage(copy);
  EXPECT_FALSE(skarrow::GetBindCompDesigner(skarrow::BindClassOf<skarrow::TBindLink>()));
  records[0].SaveControl(records[0].Name, u"Text2");
  EXPECT_EQ(form.link->FormatExpressions.Items(0)->ControlExpression, u"Text2");
  form.root.reset();
  pantil::Application->ProcessMessages();
  EXPECT_EQ(hostkit::DesignWindows().size(), windowsBefore);
  records[0].SaveControl(records[0].Name, u"Text3");

  driver.LoadPackage(copy);
  RoadBindingForm again;
  ASSERT_TRUE(::testing::ComponentVerb(again.designer, *again.link, u"表达式(E)..."));
  EXPECT_EQ(hostkit::DesignWindows().size(), windowsBefore + 1);
  again.root.reset();
  pantil::Application->ProcessMessages();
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
