/*
 * Checks what the package registers with the host and the framework, then drives the registered
 * editors, factories and sprigs against a designed form. The tests build on the fixture's state:
 * its SetUp makes the registrations, puts Edit1 and Source1 on Form1 and installs the recording
 * inspector. Results are flattened into vectors of strings, so that one comparison checks content,
 * order and duplicates together. Two tests add a second form, which the fixture's designer does
 * not serve, to see where names come from and what a failure leaves behind. Factories, methods and
 * converters are registered through static calls, not on a form.
 */
#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "bindcompreg_fixture.h"
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompmembernames.h"
#include "bindings/bindcompregconst.h"
#include "bindings/bindlisteditor.h"
#include "bindings/bindnewdialog.h"
#include "platform/hostkit/ide/sprigs.h"
#include "platform/skarrow/bindengine.h"
#include "testing/answerer.h"
#include "testing/bindrecorder.h"

namespace wirebench::testing {
namespace {

using skarrow::TBindingsList;

// Turns the type stored in a registration into a short label for the expected lists. A type that
// is not in the map becomes "?", so an unexpected editor shows up as a mismatch instead of being
// dropped. Type must not be null, since it is dereferenced for the lookup.
std::string RegEditorName(const std::type_info* Type) {
  static const std::map<std::type_index, std::string> names = {
      {typeid(TBindCompListEditor), "List"},
      {typeid(TBindCompExpressionEditor), "Expression"},
      {typeid(TBindFillListExpressionEditor), "FillList"},
      {typeid(TBindFillGridLinkExpressionEditor), "FillGridLink"},
      {typeid(TBindFillGridListExpressionEditor), "FillGridList"},
      {typeid(TBindEvaluateExpressionEditor), "Evaluate"},
      {typeid(TBindEvaluateExprItemsEditor), "EvaluateItems"},
      {typeid(TMethodsPropertyEditor), "Methods"},
      {typeid(TOutputConvertersPropertyEditor), "OutputConverters"},
      {typeid(TSourceMemberNamePropertyEditor), "SourceMemberName"},
      {typeid(TRttiUnitSelectionEditor), "RttiUnits"},
      {typeid(TCustomBindCompListSelectionEditor), "ListUnits"},
      {typeid(TCustomBindCompListSprig), "ListSprig"},
      {typeid(TCustomDataBindingSprig), "BindingSprig"},
      {typeid(TCustomAssociatedDataBindingSprig), "AssociatedSprig"}};
  const auto found = names.find(*Type);
  return found == names.end() ? "?" : found->second;
}

// A registration may name no class, as the ones for TMethods and TOutputConverters do; the null
// then reads as "*".
std::string RegClassName(const pantil::TClassInfo* Class) {
  return Class ? Class->ClassName : "*";
}

TEST_F(BindCompRegTest, RegisterMakesItsCallsInOrder) {
  // The eight classes at once, then each class again as the framework's
  // registration of its category takes it.
  const std::vector<std::string> eight = {"TBindExpression", "TBindExprItems", "TBindLink",     "TBindList",
                                          "TBindGridLink",   "TBindListLink",  "TBindGridList", "TBindPosition"};
  // Eight from the one call and one more for each class as its category is registered: 8 + 8. The
  // assertion stops the test here on a shorter list, as begin() + 8 below would run past its end.
  ASSERT_EQ(noIcon_.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(noIcon_.begin(), noIcon_.begin() + 8), eight);
  EXPECT_EQ(palette_, (std::vector<std::string>{"Skarrow Bindings:TBindingsList", "Skarrow Bindings:TBindScope"}));

  // The enumeration goes by category, not in the order of the eight above: TBindPosition, the last
  // of those, comes before TBindList here because Links precedes Lists.
  std::vector<std::string> categories;
  skarrow::EnumRegisteredBindComponents(
      [&](const String& Category, skarrow::TContainedBindCompClass Class, void*) {
        categories.push_back(StringToUtf8(Category) + ":" + Class->ClassName);
      },
      nullptr);
  EXPECT_EQ(categories,
            (std::vector<std::string>{"Binding Expressions:TBindExpression", "Binding Expressions:TBindExprItems",
                                      "Links:TBindLink", "Links:TBindListLink", "Links:TBindGridLink",
                                      "Links:TBindPosition", "Lists:TBindList", "Lists:TBindGridList"}));

  // Four registries go into one vector, one after the other. The comparison therefore fixes the
  // order within each kind of registration, but says nothing about the order between kinds, which
  // comes from these loops.
  std::vector<std::string> editors;
  for (const auto& r : hostkit::ComponentEditorRegistrations())
    editors.push_back(RegClassName(r.ComponentClass) + " " + RegEditorName(r.Editor.Type));
  for (const auto& r : hostkit::PropertyEditorRegistrations())
    editors.push_back(r.PropertyType + " " + RegClassName(r.ComponentClass) + "." + StringToUtf8(r.PropertyName) + " " +
                      RegEditorName(r.Editor.Type));
  for (const auto& r : hostkit::SprigTypeRegistrations())
    editors.push_back(RegClassName(r.ComponentClass) + " " + RegEditorName(r.Sprig.Type));
  for (const auto& r : hostkit::SelectionEditorRegistrations())
    editors.push_back(RegClassName(r.ComponentClass) + " " + RegEditorName(r.Editor.Type));
  // Seven component editors, five property editors, three sprigs and two selection editors. In
  // "TMethods *. Methods" the class is null and the property name empty, so nothing follows the
  // dot, and the last word is the editor's label. TContainedBindComponent has two sprig entries:
  // the second registration does not replace the first.
  EXPECT_EQ(
      editors,
      (std::vector<std::string>{
          "TCustomBindingsList List", "TContainedBindComponent Expression", "TCustomBindList FillList",
          "TCustomBindGridLink FillGridLink", "TCustomBindGridList FillGridList", "TCustomBindExpression Evaluate",
          "TCustomBindExprItems EvaluateItems", "TMethods *. Methods", "TOutputConverters *. OutputConverters",
          "string TCommonBindComponent.SourceMemberName SourceMemberName",
          "string TColumnLinkExpressionItem.SourceMemberName SourceMemberName",
          "string TColumnFormatExpressionItem.SourceMemberName SourceMemberName", "TCustomBindingsList ListSprig",
          "TContainedBindComponent BindingSprig", "TContainedBindComponent AssociatedSprig",
          "TCommonBindComponent RttiUnits", "TCustomBindingsList ListUnits"}));

  std::vector<std::string> factories;
  // The command text is asked for with a null context, so the factory must be able to name its
  // command without one.
  skarrow::EnumRegisteredBindCompFactories(
      [&](const ComPtr<IBindCompFactory>& Factory, void*) {
        factories.push_back(StringToUtf8(Factory->GetCommandText(nullptr)));
      },
      nullptr);
  EXPECT_EQ(factories, std::vector<std::string>{"新建 Skarrow..."});
  // Every component may be bound, a form's own controls included.
  EXPECT_EQ(
      skarrow::GetBoundComponentOptions(pantil::GetClassInfo(*edit_)),
      (skarrow::TBoundComponentOptions{skarrow::dbcoptAddDataBindingsProperty, skarrow::dbcoptApplyToDescendents}));
}

TEST_F(BindCompRegTest, ComponentEditorsCountTheirVerbsAfterTheExpressionEditorsAndRunThem) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  // Verbs is the whole menu, the expression editor's entry first; Calls is what the recorder
  // should hold for the binding after its own verbs have run, in verb order.
  struct Case {
    skarrow::TCommonBindComponent* Binding;
    std::vector<std::string> Verbs;
    std::vector<std::string> Calls;
  };
  const std::vector<Case> cases = {
      {MakeBinding<skarrow::TBindLink>(u"Link", list), {"表达式(&E)..."}, {}},
      {MakeBinding<skarrow::TBindList>(u"List", list),
       {"表达式(&E)...", "填充列表", "清除列表"},
       {"FillList", "ClearList"}},
      {MakeBinding<skarrow::TBindListLink>(u"ListLink", list),
       {"表达式(&E)...", "填充列表", "清除列表"},
       {"FillList", "ClearList"}},
      {MakeBinding<skarrow::TBindGridLink>(u"GridLink", list),
       {"表达式(&E)...", "填充网格", "清除网格"},
       {"FillGrid", "ClearGrid"}},
      {MakeBinding<skarrow::TBindGridList>(u"GridList", list),
       {"表达式(&E)...", "填充网格", "清除网格"},
       {"FillGrid", "ClearGrid"}},
      {MakeBinding<skarrow::TBindExpression>(u"Expression", list), {"表达式(&E)...", "计算"}, {"EvaluateFormat"}},
      {MakeBinding<skarrow::TBindExprItems>(u"ExprItems", list),
       {"表达式(&E)...", "格式", "清除"},
       {"EvaluateFormat", "EvaluateClear"}},
  };
  ::testing::BindOperationRecorder recorder;
  // Verb 0 is left out of the run because it opens a window; those windows are checked after the
  // loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Binding->Name()));
    const std::unique_ptr<hostkit::TComponentEditor> editor = hostkit::GetComponentEditor(c.Binding, designer_);
    ASSERT_TRUE(editor);
    std::vector<std::string> verbs;
    for (Integer i = 0; i < editor->GetVerbCount(); ++i) verbs.push_back(StringToUtf8(editor->GetVerb(i)));
    EXPECT_EQ(verbs, c.Verbs);
    // The own verbs, then one past the last, which does nothing.
    for (Integer i = 1; i <= editor->GetVerbCount(); ++i) editor->ExecuteVerb(i);
    std::vector<std::string> calls;
    for (const skarrow::TBindCall& call : recorder.Calls(*c.Binding)) calls.push_back(StringToUtf8(call.Operation));
    EXPECT_EQ(calls, c.Calls);
  }

  // The first verb opens the expression editor; with no verbs of its own the
  // editor opens it whatever the index.
  hostkit::GetComponentEditor(cases[0].Binding, designer_)->ExecuteVerb(7);
  // The component editor is a temporary that is gone at the end of the statement, while the window
  // it opened stays open and is found through OpenExprDesigners below.
  hostkit::GetComponentEditor(cases[1].Binding, designer_)->ExecuteVerb(0);
  std::vector<TContainedBindComponent*> opened;
  for (TBindCompExprDesigner* window : OpenExprDesigners()) opened.push_back(window->BindComp());
  // The link's menu has one verb, so index 1 in the loop above already went to the expression
  // editor, and index 7 asked for it again. The link is still expected once: a second request adds
  // no second window.
  EXPECT_EQ(opened, (std::vector<TContainedBindComponent*>{cases[0].Binding, cases[1].Binding}));
  // The bindings list's editor is likewise given an index other than 0 and still opens its window.
  hostkit::GetComponentEditor(list, designer_)->ExecuteVerb(3);
  ASSERT_EQ(DesignersList().size(), 1u);
  // Both loops walk a copy, so a window that leaves the open list while it is deleted cannot upset
  // the iteration. The windows go here, before TearDown frees the form whose components they edit.
  for (TBindCompExprDesigner* window : std::vector(OpenExprDesigners())) delete window;
  for (TDataBindingListDesigner* window : std::vector(DesignersList())) delete window;
}

TEST_F(BindCompRegTest, FactoryVerbsComePerBindingsListAndMakeAListOnlyWhenTheFactoryFillsIt) {
  // Adds a second factory after the dialog's, so each bindings list contributes two verbs: the
  // dialog's, then this one's.
  skarrow::RegisterBindCompFactory(
      ComPtr<IBindCompFactory>(new TDataBindingFactory(u"Links", BindClassOf<skarrow::TBindLink>())));
  const auto verbsOf = [](hostkit::TSelectionEditor& Editor) {
    std::vector<std::string> verbs;
    for (Integer i = 0; i < Editor.GetVerbCount(); ++i) verbs.push_back(StringToUtf8(Editor.GetVerb(i)));
    return verbs;
  };
  // Lists each bindings list on the form with its number of bindings, so "BindingsList1(1)" shows
  // both that a list was made and that it was filled.
  const auto listsOnForm = [this] {
    std::vector<std::string> names;
    for (Integer i = 0; i < form_->ComponentCount(); ++i)
      if (auto* list = dynamic_cast<TBindingsList*>(form_->Components(i)))
        names.push_back(StringToUtf8(list->Name()) + "(" + std::to_string(list->BindCompCount()) + ")");
    return names;
  };

  {
    TBindCompFactorySelectionEditor nothingSelected(designer_);
    EXPECT_TRUE(verbsOf(nothingSelected).empty());
  }

  designer_->SelectComponent(edit_);
  {
    // No list on the form: the commands are built on none, and the dialog
    // cancelled leaves no list behind.
    TBindCompFactorySelectionEditor editor(designer_);
    EXPECT_EQ(verbsOf(editor), (std::vector<std::string>{"新建 Skarrow...", "TBindLink"}));
    // The cancelling answer stays in force to the end of the block, so it covers the next verb
    // too. That one still makes its binding, as it does not depend on a dialog being accepted.
    const ::testing::ModalAnswerer cancel({pantil::mrCancel});
    editor.ExecuteVerb(0);
    EXPECT_TRUE(listsOnForm().empty());
    EXPECT_EQ(formDesigner_->ModifiedCount(), 0);

    editor.ExecuteVerb(1);
    // One command makes the list and the binding together, yet the designer is told of a
    // modification once and the inspector is asked to rebuild its rows once.
    EXPECT_EQ(listsOnForm(), std::vector<std::string>{"BindingsList1(1)"});
    auto* binding = dynamic_cast<skarrow::TBindLink*>(form_->FindComponent(u"BindLink1"));
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->Category(), u"Links");
    EXPECT_EQ(binding->ControlComponent(), edit_);
    EXPECT_EQ(formDesigner_->ModifiedCount(), 1);
    EXPECT_EQ(inspector_->Calls, std::vector<std::string>{"invalidate"});
    EXPECT_EQ(designer_->GetSelections(), hostkit::TDesignerSelections{binding});
  }

  // The command left the new binding selected, so the edit has to be selected again before the
  // next editor is built.
  designer_->SelectComponent(edit_);
  Make<TBindingsList>(u"BindingsList2");
  TBindCompFactorySelectionEditor twoLists(designer_);
  EXPECT_EQ(verbsOf(twoLists),
            (std::vector<std::string>{"新建 Skarrow...", "TBindLink", "新建 Skarrow...", "TBindLink"}));
  // Verbs run list by list with two factories each: index 3 is list 3 / 2 = 1, the second, and
  // factory 3 % 2 = 1, the one for TBindLink. BindingsList2 gets the binding and BindingsList1
  // keeps its count of 1.
  twoLists.ExecuteVerb(3);
  EXPECT_EQ(listsOnForm(), (std::vector<std::string>{"BindingsList1(1)", "BindingsList2(1)"}));
}

TEST_F(BindCompRegTest, NamesForAListOnAnotherFormComeFromThatFormsDesigner) {
  TComponent form2(nullptr);
  form2.SetName(u"Form2");
  auto* list = new TBindingsList(&form2);
  // The designer belongs to Form1 while the list is owned by Form2, which has no designer yet; the
  // first request for a name must therefore fail.
  const ComPtr<TDataBindingFactoryExecuteContext> context(
      new TDataBindingFactoryExecuteContext(designer_, edit_, list));
  try {
    context->UniqueName(u"TBindLink");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, Format(hostkit::SUnableToFindComponent, {u"Form2"}));
  }
  // The list is the form's component 0, so the new link is component 1.
  new skarrow::TBindLink(&form2);
  form2.Components(1)->SetName(u"BindLink1");
  const ComPtr<hostkit::IDesigner> designer2(new hostkit::TFormDesigner(&form2, String()));
  // Form1 has no BindLink1, so a name taken from its designer would have been BindLink1. The 2
  // shows that Form2's components were searched, through the designer made just above.
  EXPECT_EQ(context->UniqueName(u"TBindLink"), u"BindLink2");
}

// Neither factory command can reach a list on another form through the
// host stand-in, so the command's run is taken where both enter it: the
// factory of one class, and the dialog's, which makes the binding on the
// designed form before it names it.
TEST_F(BindCompRegTest, AFactoryWhoseNamingFailsLeavesNoBinding) {
  TComponent form2(nullptr);
  form2.SetName(u"Form2");
  auto* list = new TBindingsList(&form2);
  list->SetName(u"BindingsList1");
  // Set only when the dialog comes up with a class selected. Without this check the dialog's round
  // could pass simply because there was nothing to make.
  bool shown = false;
  const ::testing::ModalAnswerer answer([&shown](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<TNewStdDataBindingDlg&>(Form);
    shown = dialog.ActionTree->Selected() != nullptr;
    return pantil::mrOk;
  });
  for (const ComPtr<IBindCompFactory>& factory :
       {ComPtr<IBindCompFactory>(new TDataBindingFactory(u"Links", BindClassOf<skarrow::TBindLink>())),
        ComPtr<IBindCompFactory>(new TNewBindCompDialogFactory())}) {
    // Counted before each run, because the dialog's factory makes its binding on this form first;
    // one left behind after the naming fails would raise the count.
    const Integer formComponents = form_->ComponentCount();
    const ComPtr<TDataBindingFactoryExecuteContext> context(
        new TDataBindingFactoryExecuteContext(designer_, edit_, list));
    EXPECT_THROW(ExecuteFactory(factory, context), Exception);
    EXPECT_EQ(form_->ComponentCount(), formComponents);
    // The one component is the list itself.
    EXPECT_EQ(form2.ComponentCount(), 1);
    EXPECT_EQ(list->BindCompCount(), 0);
  }
  EXPECT_TRUE(shown) << "the dialog offered a class to make";
}

// Walks the tree depth first and gives one "caption|unique name" line per node, indented two
// spaces per level. Node itself is not listed. Lines from the recursion already carry their full
// indent and are added as they are.
std::vector<std::string> SprigLines(hostkit::TSprig& Node, const std::string& Indent = "") {
  std::vector<std::string> lines;
  for (const auto& child : Node.Children()) {
    lines.push_back(Indent + StringToUtf8(child->Caption()) + "|" + StringToUtf8(child->UniqueName()));
    for (const std::string& line : SprigLines(*child, Indent + "  ")) lines.push_back(line);
  }
  return lines;
}

TEST_F(BindCompRegTest, BindingsSitUnderTheirCategoryAndUnderTheControlTheyDrive) {
  auto* list = Make<TBindingsList>(u"BindingsList1");
  auto* plain = MakeBinding<skarrow::TBindLink>(u"BindLink1", list);
  auto* sorted = MakeBinding<skarrow::TBindLink>(u"BindLink2", list, u"Links");
  hostkit::TSprig root(nullptr);
  hostkit::AddComponentSprig(root, list);
  hostkit::AddComponentSprig(root, edit_);
  for (TContainedBindComponent* binding : {plain, sorted}) {
    // Each binding enters the tree twice. This node moves itself from the root to its category
    // under the bindings list; the one added next ends up under Edit1, the control the binding
    // drives.
    root.Add(std::make_unique<TCustomDataBindingSprig>(binding))->FigureParent();
    hostkit::AddComponentSprig(root, binding);
  }
  // A binding with an empty category still gets a category node: its caption is a placeholder, and
  // its unique name ends at the dot, where "Links" follows for the other.
  EXPECT_EQ(SprigLines(root),
            (std::vector<std::string>{"BindingsList1|BindingsList1", "  (无分类)|<DataBindingCategory>.",
                                      "    BindLink1|BindLink1", "  Links|<DataBindingCategory>.Links",
                                      "    BindLink2|BindLink2", "Edit1|Edit1", "  Skarrow|Skarrow",
                                      "    BindLink1|BindLink1", "    BindLink2|BindLink2"}));
  // The path is BindingsList1, then its second category, Links, then the first binding there,
  // BindLink2.
  auto* node = dynamic_cast<TCustomDataBindingSprig*>(root.Children()[0]->Children()[1]->Children()[0].get());
  ASSERT_TRUE(node);
  // The index is the binding's place in the bindings list, where BindLink2 is second, not its
  // place under the category, where it is first.
  EXPECT_EQ(node->ItemIndex(), 1);
  EXPECT_FALSE(node->DragOverTo(&root));
}

TEST_F(BindCompRegTest, BindingsListsRequireTheUnitsOfTheirArtifactsOnceAndNoDatabaseUnit) {
  using skarrow::TBindingMethodsFactory;
  using skarrow::TValueRefConverterFactory;
  TBindingMethodsFactory::RegisterMethod({u"Format", u"Format", u"Bind.Methods", true, nullptr, u""});
  // On by default, like Format, yet its unit must be missing from the result: this is the database
  // unit.
  TBindingMethodsFactory::RegisterMethod({u"Lookup", u"Lookup", u"DATA.BIND.DBLinks", true, nullptr, u""});
  TBindingMethodsFactory::RegisterMethod({u"Round", u"Round", u"Math.Methods", false, nullptr, u""});
  TBindingMethodsFactory::RegisterMethod({u"Upper", u"Upper", u"Text.Methods", true, nullptr, u""});
  // Shares its unit with the Format method, so Bind.Methods is wanted twice by each list and must
  // still be reported once.
  TValueRefConverterFactory::RegisterConverter({u"IntToStr", u"IntToStr", u"Bind.Methods", true, nullptr, u""});
  TValueRefConverterFactory::RegisterConverter({u"Pic", u"Pic", u"Picture.Converters", true, nullptr, u""});
  auto* first = Make<TBindingsList>(u"BindingsList1");
  // Round is off by default and asked for by hand; Upper is left out here
  // only.
  auto* round = static_cast<skarrow::TBindArtifactItem*>(first->Methods().Add());
  round->ID = u"Round";
  // An item marks an exception to the default, and State repeats that default instead of giving
  // the wanted result: false on Round, which is off, brings it in, and true on Upper, which is on,
  // leaves it out.
  round->State = false;
  auto* upper = static_cast<skarrow::TBindArtifactItem*>(first->Methods().Add());
  upper->ID = u"Upper";
  upper->State = true;
  auto* second = Make<TBindingsList>(u"BindingsList2");
  auto* pic = static_cast<skarrow::TBindArtifactItem*>(second->OutputConverters().Add());
  pic->ID = u"Pic";
  pic->State = true;

  std::vector<std::string> units;
  TCustomBindCompListSelectionEditor(designer_).RequiresUnits(
      [&](const String& Unit) { units.push_back(StringToUtf8(Unit)); });
  // The order follows the lists. BindingsList1 gives Math.Methods for Round, Bind.Methods for
  // Format and Picture.Converters for Pic. BindingsList2 leaves out Pic but keeps Upper, so
  // Text.Methods comes last.
  EXPECT_EQ(units, (std::vector<std::string>{"Math.Methods", "Bind.Methods", "Picture.Converters", "Text.Methods"}));
  units.clear();
  TRttiUnitSelectionEditor(designer_).RequiresUnits([&](const String& Unit) { units.push_back(StringToUtf8(Unit)); });
  // These two units are required although the form holds no binding at all, only the edit, the
  // source and two lists.
  EXPECT_EQ(units, (std::vector<std::string>{"System.Rtti", "System.Bindings.Outputs"}));

  // The factories' registrations do not belong to the form, so freeing it would not remove them
  // and later tests could see them. The checks above do not end the test when they fail, so this
  // cleanup is still reached.
  for (const char16_t* id : {u"Format", u"Lookup", u"Round", u"Upper"}) TBindingMethodsFactory::UnRegisterMethod(id);
  for (const char16_t* id : {u"IntToStr", u"Pic"}) TValueRefConverterFactory::UnRegisterConverter(id);
}

}  // namespace
}  // namespace wirebench::testing
