// Pasting into the bindings list editor from its context menu and with
// the host's Edit Paste, from a clipboard
// whose component stream another program may have made: the paste takes
// bindings only, whatever the stream brings along with them, and a paste
// that fails leaves the form and its modified state as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/bindlisteditor.h"
#include "bindings/tests/bindingsroad_fixture.h"
#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_writer.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace wirebench {
namespace {

std::string PasteRoadBytes(TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size()));
}

// The stream of one component written as text, ended as the designer ends
// its list of copied components.
std::string PasteRoadFromText(const std::string& Text) {
  TStringStream text(Text);
  TMemoryStream binary;
  pantil::ObjectTextToBinary(text, binary);
  return PasteRoadBytes(binary) + std::string(1, '\0');
}

// The form's links as the designer copies them, cut short inside the
// second: the first reads whole, the second fails.
std::string PasteRoadCutShort(RoadBindingForm& Form) {
  TMemoryStream stream;
  {
    pantil::TWriter writer(stream, 4096);
    for (int i = 0; i < 2; ++i) {
      writer.WriteSignature();
      writer.WriteComponent(*Form.link);
    }
    writer.WriteListEnd();
  }
  const std::string bytes = PasteRoadBytes(stream);
  return bytes.substr(0, bytes.size() - 4);
}

std::vector<std::string> PasteRoadNames(TComponent& Root) {
  std::vector<std::string> names;
  for (Integer i = 0; i < Root.ComponentCount(); ++i) names.push_back(rtl::StringToUtf8(Root.Components(i)->Name()));
  return names;
}

TEST(PasteRoad, APasteTakesBindingsOnlyAndAFailedOneLeavesTheFormAsItWas) {
  struct Case {
    const char* Name;
    std::string (*Clipboard)(RoadBindingForm& Form);
    // The bindings each of two pastes adds.
    std::vector<std::string> Added;
  };
  const Case cases[] = {
      {"a binding that brings an edit along",
       [](RoadBindingForm&) {
         return PasteRoadFromText(
             "object BindLink7: TBindLink\n  ControlComponent = Edit2\n  object Intruder: TEdit\n  end\nend\n");
       },
       {"BindLink2", "BindLink3"}},
      {"a binding that brings a binding along",
       [](RoadBindingForm&) {
         return PasteRoadFromText("object BindLink7: TBindLink\n  object BindLink8: TBindLink\n  end\nend\n");
       },
       {"BindLink2", "BindLink3"}},
      {"a stream cut short after a whole binding", PasteRoadCutShort, {}},
      {"text where the stream should be",
       [](RoadBindingForm&) { return std::string("object BindLink7: TBindLink\nend\n"); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ::testing::THostDriver driver({WirebenchPackage()});
    RoadBindingForm form;
    const std::string bytes = c.Clipboard(form);
    pantil::Clipboard().SetAsBuffer(pantil::CF_COMPONENTS, std::vector<rtl::Byte>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.list, u"绑定组件(B)..."));
    TDataBindingListDesigner& editor = *DesignersList().at(0);
    auto& designer = dynamic_cast<hostkit::TFormDesigner&>(*form.designer);
    std::vector<std::string> names = PasteRoadNames(*form.root);

    for (size_t paste = 0; paste < 2; ++paste) {
      SCOPED_TRACE(paste);
      const Integer modified = designer.ModifiedCount();
      RoadClickRow(*editor.ListView1, 0);
      pantil::Application->HandleMessage();
      const ::testing::ModalAnswerer shown([](pantil::TCustomForm&) { return pantil::mrOk; });
      // The list editor's own command first, then the host's.
      if (paste == 0)
        ASSERT_TRUE(::testing::ContextMenu(*editor.ListView1, u"粘贴(P)"));
      else
        ASSERT_TRUE(driver.Menu({u"Edit", u"Paste"}));
      if (!c.Added.empty()) names.push_back(c.Added[paste]);
      EXPECT_EQ(PasteRoadNames(*form.root), names);
      EXPECT_EQ(form.list->BindCompCount(), static_cast<Integer>(names.size()) - 4);
      EXPECT_EQ(editor.ListView1->Items().Count(), form.list->BindCompCount());
      EXPECT_EQ(designer.ModifiedCount(), c.Added.empty() ? modified : modified + 1);
      // A failure is shown to the user.
      EXPECT_EQ(shown.Questions().size(), c.Added.empty() ? 1u : 0u);
    }
  }
}

}  // namespace
}  // namespace wirebench
