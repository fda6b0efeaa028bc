// The bindings' registrations as a user reaches them with the package
// loaded through the host's package loader: a component's verbs, the
// pickers' check boxes and the commands that make a new binding.
#include <gtest/gtest.h>

#include <memory>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/classes_published.h"
#include "platform/pantil/stdclasses.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"
#include "platform/skarrow/bindclasses.h"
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

}  // namespace
}  // namespace wirebench
