// The bindings' registrations as a user reaches them with the package
// loaded through the host's package loader: a component's verbs, the
// pickers' check boxes and the commands that make a new binding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bindings/bindmethodpickers.h"
#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/pantil/classes_published.h"
#include "platform/pantil/stdclasses.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindengine.h"
#include "testing/hostdriver.h"

namespace wirebench {
namespace {

String RegRoadPackage() {
  return rtl::Utf8ToString(WIREBENCH_FILE);
}

// A bindings list of another class than the framework's own.
class TRegRoadOtherBindingsList : public skarrow::TCustomBindingsList {
 public:
  using TCustomBindingsList::TCustomBindingsList;
};

// The list editor's verb is offered for every bindings list, and is only
// good for the framework's own: on another one it refuses with a cast
// error rather than opening an editor on nothing.
TEST(BindRegRoad, TheListEditorVerbRefusesAListOfAnotherClass) {
  ::testing::THostDriver driver({RegRoadPackage()});
  pantil::PublishStandardClasses();
  pantil::RegisterClassInfo(
      typeid(TRegRoadOtherBindingsList),
      {"TRegRoadOtherBindingsList", skarrow::BindClassOf<skarrow::TCustomBindingsList>(), {}, nullptr});
  {
    TComponent root(nullptr);
    root.SetName(u"Form1");
    auto* list = new TRegRoadOtherBindingsList(&root);
    list->SetName(u"BindingsList1");
    const ComPtr<hostkit::IDesigner> designer{new hostkit::TFormDesigner(&root, u"Software\\Kvw\\Designer")};
    EXPECT_THROW(::testing::ComponentVerb(designer, *list, u"绑定组件(B)..."), EInvalidCast);
  }
  pantil::UnregisterClassInfo(typeid(TRegRoadOtherBindingsList));
}

// The user clicks the check box of the picker's row of that caption.
void RegRoadClickCheck(TBindArtifactsPicker& Picker, const String& Caption) {
  for (Integer i = 0; i < Picker.ListView1->Items().Count(); ++i) {
    pantil::TListItem* row = Picker.ListView1->Items()[i];
    if (row->Caption() != Caption) continue;
    const pantil::TRect bounds = row->DisplayRect(pantil::drBounds);
    Picker.ListView1->SimulateMouseDown(pantil::mbLeft, {}, bounds.Left + 2, bounds.Top + 2);
    Picker.ListView1->SimulateMouseUp(pantil::mbLeft, {}, bounds.Left + 2, bounds.Top + 2);
  }
}

// The units the selection editor registered last for bindings lists asks
// the form to use. The host stand-in has no command that asks for them, so
// the editor is asked as the host would.
std::vector<std::string> RegRoadRequiredUnits(const ComPtr<hostkit::IDesigner>& Designer) {
  std::vector<std::string> units;
  const auto& registrations = hostkit::SelectionEditorRegistrations();
  for (auto registration = registrations.rbegin(); registration != registrations.rend(); ++registration)
    if (registration->ComponentClass == skarrow::BindClassOf<skarrow::TCustomBindingsList>()) {
      registration->Editor.Create(Designer)->RequiresUnits(
          [&units](const String& Unit) { units.push_back(rtl::StringToUtf8(Unit)); });
      break;
    }
  return units;
}

// A method switched off in the picker takes its unit out of the form's
// units; one switched on brings its unit in.
TEST(BindRegRoad, TheUnitsFollowTheMethodsTheUserSwitchedOnAndOff) {
  using skarrow::TBindingMethodsFactory;
  ::testing::THostDriver driver({RegRoadPackage()});
  pantil::PublishStandardClasses();
  TBindingMethodsFactory::RegisterMethod({u"Format", u"Format", u"Bind.Methods", true, nullptr, u""});
  TBindingMethodsFactory::RegisterMethod({u"Round", u"Round", u"Math.Methods", false, nullptr, u""});
  {
    TComponent root(nullptr);
    root.SetName(u"Form1");
    auto* list = new skarrow::TBindingsList(&root);
    list->SetName(u"BindingsList1");
    const ComPtr<hostkit::IDesigner> designer{new hostkit::TFormDesigner(&root, u"Software\\Kvw\\Designer")};
    EXPECT_EQ(RegRoadRequiredUnits(designer), std::vector<std::string>{"Bind.Methods"});

    TBindMethodsForm picker(nullptr);
    picker.SetBindArtifacts(list->Methods());
    RegRoadClickCheck(picker, u"Format");
    RegRoadClickCheck(picker, u"Round");
    picker.ApplyChanges();
    EXPECT_EQ(RegRoadRequiredUnits(designer), std::vector<std::string>{"Math.Methods"});
  }
  for (const char16_t* id : {u"Format", u"Round"}) TBindingMethodsFactory::UnRegisterMethod(id);
}

}  // namespace
}  // namespace wirebench
