/*
 * Checks how the value window picks, lists and runs visualizers. The fixture starts the package's
 * units, so the registry already holds the built-in factories when a window is constructed and
 * makes its visualizers from them. DisplayValue then lists those that take the value, and a click
 * on an entry puts that visualizer's view into the result panel, where the helpers read it back.
 * Some tests drive views directly on a bare panel, without the window. The registry is shared
 * state, so tests that alter it with their own entries take these back or restore what they
 * removed.
 */
#include "bindings/bindvisualizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings/bindcompexprvis.h"
#include "bindings/bindvisualizersconst.h"
#include "bindings/wirebench.h"
#include "platform/pantil/extctrls_image.h"
#include "platform/pantil/graphics_images.h"
#include "platform/pantil/stdctrls_memo.h"
#include "testing/answerer.h"
#include "testing/pinnedsettings.h"
#include "testing/startedunits.h"

namespace wirebench {
namespace {

using skarrow::MakeValue;
using skarrow::TValue;

// Values whose reading fails: with an error of the run-time library's kind,
// or with one of another kind.
class TUnreadableValue : public TImplements<TInterfacedObject, IValue> {
 public:
  // EConvertError belongs to the run-time library's exceptions, so the type view can catch it and
  // show its message as the text.
  TValue GetValue() override { throw EConvertError(u"the engine lost the value"); }
};

class TBrokenEngineValue : public TImplements<TInterfacedObject, IValue> {
 public:
  // std::runtime_error stands outside the run-time library's exceptions, so it passes through the
  // view's Update to the caller.
  TValue GetValue() override { throw std::runtime_error("the engine broke"); }
};

// A visualizer whose constructor throws, so NewInstance never returns an object. The address of
// NewInstance still works as a registry entry, since registering does not call it; the failure
// comes when a window is constructed.
class TBrokenVisualizer : public TBindExpressStringVisualizer {
 public:
  TBrokenVisualizer() { throw Exception(u"这个可视化工具坏了"); }
  static std::unique_ptr<TBindExpressionVisualizer> NewInstance() { return std::make_unique<TBrokenVisualizer>(); }
};

// Wraps a picture of the given size as a shared pointer to const, the form in which these tests
// hand pictures to the visualizers. The value shares ownership, so the picture outlives this
// function.
ComPtr<IValue> PictureValue(Integer Width, Integer Height) {
  auto picture = std::make_shared<pantil::TPicture>();
  picture->Bitmap().SetWidth(Width);
  picture->Bitmap().SetHeight(Height);
  return MakeValue(TValue::From(std::shared_ptr<const pantil::TPicture>(picture)));
}

// The package's visualizers registered, on an application of its own, with
// a comma as the user's decimal separator.
class BindVisualizersTest : public ::testing::Test {
 protected:
  // The whole table: the visualizers' unit is the package's last.
  ::testing::TStartedUnits units_{PackageUnits()};

  // The names listed, in the list's order.
  static std::vector<String> Listed(const TBindCompExprVisualizer& Window) {
    std::vector<String> names;
    for (Integer i = 0; i < Window.ListBoxVisualizers->Items().Count(); ++i)
      names.push_back(Window.ListBoxVisualizers->Items().Strings(i));
    return names;
  }
  static String Chosen(const TBindCompExprVisualizer& Window) {
    // The index is negative when no entry is selected, and must be tested before it is used to
    // fetch a string.
    const Integer index = Window.ListBoxVisualizers->ItemIndex();
    return index < 0 ? String(u"(none)") : Window.ListBoxVisualizers->Items().Strings(index);
  }
  // What the chosen view shows: its memo's text, or the size of its picture.
  static String Shown(const TBindCompExprVisualizer& Window) {
    // A chosen view puts exactly one control into the panel; any other count is reported as no
    // view.
    if (Window.PanelResult->ControlCount() != 1) return u"(no view)";
    pantil::TControl* shown = Window.PanelResult->Controls(0);
    if (auto* memo = dynamic_cast<pantil::TMemo*>(shown)) return memo->Text();
    // Whatever is not a memo is taken to be the picture view: a panel whose first child is the
    // image. These casts are unchecked, so a view built differently needs its own branch before
    // this one.
    auto* panel = static_cast<pantil::TWinControl*>(shown);
    const pantil::TPicture* picture = static_cast<pantil::TImage*>(panel->Controls(0))->Picture();
    return IntToStr(picture->Width()) + u"x" + IntToStr(picture->Height());
  }
  // Chooses Name in the list as the user does, with a click on its entry.
  static void Choose(TBindCompExprVisualizer& Window, const String& Name) {
    pantil::TListBox& list = *Window.ListBoxVisualizers;
    const Integer index = list.Items().IndexOf(Name);
    // A failed ASSERT leaves only this helper, not the test that called it; it keeps ItemRect from
    // being asked for row -1.
    ASSERT_GE(index, 0) << StringToUtf8(Name);
    const pantil::TRect row = list.ItemRect(index);
    // Two pixels in from the corner lands inside the row rather than on its border.
    list.SimulateMouseDown(pantil::mbLeft, {}, row.Left + 2, row.Top + 2);
    list.SimulateMouseUp(pantil::mbLeft, {}, row.Left + 2, row.Top + 2);
  }

  ::testing::ApplicationScope application_;
  ::testing::PinnedSettings settings_{{.DecimalSeparator = u',', .ThousandSeparator = u'.'}};
};

// Each kind of value is offered to the visualizers that can show it, and
// each of those shows it in its own way.
TEST_F(BindVisualizersTest, EachKindOfValueIsShownByTheVisualizersThatSupportIt) {
  struct Case {
    const char* Title;
    ComPtr<IValue> Value;
    // Pairs of visualizer name and the text Shown must return once that visualizer is chosen; the
    // names are also the complete list expected.
    std::vector<std::pair<String, String>> Shown;
  };
  // A null value and a non-null one holding an empty TValue are different cases: the first is
  // taken by the type visualizer alone, the second by the string visualizer too. The floats depend
  // on the pinned comma, so 2.5 reads "2,5", and 2.0 / 3 is rounded to 15 digits, ending in 7.
  const Case cases[] = {
      {"nil", nullptr, {{sTypeVisualizer, u"(nil)"}}},
      {"empty", MakeValue(TValue()), {{sStringVisualizer, u"(empty)"}, {sTypeVisualizer, u"(empty)"}}},
      {"text",
       MakeValue(TValue::From(String(u"abc"))),
       {{sStringVisualizer, u"'abc'"}, {sTypeVisualizer, u"Type: string"}}},
      {"integer",
       MakeValue(TValue::From(Integer{42})),
       {{sStringVisualizer, u"42"}, {sTypeVisualizer, u"Type: Integer"}}},
      {"float", MakeValue(TValue::From(2.5)), {{sStringVisualizer, u"2,5"}, {sTypeVisualizer, u"Type: Double"}}},
      {"float of 15 digits",
       MakeValue(TValue::From(2.0 / 3)),
       {{sStringVisualizer, u"0,666666666666667"}, {sTypeVisualizer, u"Type: Double"}}},
      {"picture", PictureValue(3, 2), {{sTypeVisualizer, u"Type: TPicture"}, {sPictureVisualizer, u"3x2"}}},
  };
  // One window serves all cases, so entries left over from the previous value would show up as a
  // wrong list.
  TBindCompExprVisualizer window(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title);
    window.DisplayValue(u"Edit1", u"Text", c.Value);
    EXPECT_EQ(window.LabelVisExpression->Caption(), u"Edit1, Text");
    std::vector<String> listed = Listed(window);
    std::vector<String> expected;
    for (const auto& [name, text] : c.Shown) expected.push_back(name);
    // Both sides are sorted because the order of the entries is not what is checked here.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    for (const auto& [name, text] : c.Shown) {
      Choose(window, name);
      EXPECT_EQ(Chosen(window), name);
      EXPECT_EQ(Shown(window), text) << StringToUtf8(name);
    }
  }
}

TEST_F(BindVisualizersTest, APictureIsShownAsACopyAndTheValueIsLetGo) {
  auto picture = std::make_shared<pantil::TPicture>();
  picture->Bitmap().SetWidth(4);
  picture->Bitmap().SetHeight(4);
  const ComPtr<IValue> value = MakeValue(TValue::From(std::shared_ptr<const pantil::TPicture>(picture)));
  TBindCompExprVisualizer window(nullptr);
  window.DisplayValue(u"Image1", u"Picture", value);
  Choose(window, sPictureVisualizer);
  // The value still shares this picture, so widening it to 9 would show as 9x4 if the view had
  // kept a reference instead of a copy.
  picture->Bitmap().SetWidth(9);
  EXPECT_EQ(Shown(window), u"4x4");
  window.DiscardValue();
  EXPECT_FALSE(window.CurrentValue());
  // Discarding drops the value but leaves the list's selection as it was.
  EXPECT_EQ(Chosen(window), sPictureVisualizer);
}

// A view shown a value it cannot show says why, or clears itself.
TEST_F(BindVisualizersTest, ViewsSayWhatTheyCannotShow) {
  // Declared before the views, so it is destroyed after them and their controls' parent is still
  // there when they go.
  pantil::TPanel parent(nullptr);
  TBindExpressStringVisualizer stringVisualizer;
  const std::unique_ptr<TBindExpressionVisualizerView> stringView = stringVisualizer.CreateView();
  stringView->Show(&parent, &parent);
  stringView->Update(PictureValue(1, 1));
  EXPECT_EQ(static_cast<pantil::TMemo*>(parent.Controls(0))->Text(), u"Visualizer does not support type: TPicture");
  stringView->Clear();
  EXPECT_EQ(static_cast<pantil::TMemo*>(parent.Controls(0))->Text(), u"");

  TBindExpressPictureVisualizer pictureVisualizer;
  const std::unique_ptr<TBindExpressionVisualizerView> pictureView = pictureVisualizer.CreateView();
  pictureView->Show(&parent, &parent);
  pictureView->Update(PictureValue(5, 5));
  // The string view's memo is still child 0 of the same panel, so the picture view's panel is
  // child 1. The image pointer is used again after the next Update, which must therefore keep the
  // same control.
  auto* image = static_cast<pantil::TImage*>(static_cast<pantil::TWinControl*>(parent.Controls(1))->Controls(0));
  EXPECT_EQ(image->Picture()->Width(), 5);
  pictureView->Update(MakeValue(TValue::From(Integer{1})));
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
}

// The type view shows the message of a failure of the run-time library's
// kind while it reads the value; other failures are not its to show.
TEST_F(BindVisualizersTest, AValueTheEngineCannotReadShowsItsErrorInTheTypeView) {
  pantil::TPanel parent(nullptr);
  TBindExpressTypeVisualizer visualizer;
  const std::unique_ptr<TBindExpressionVisualizerView> view = visualizer.CreateView();
  view->Show(&parent, &parent);
  view->Update(ComPtr<IValue>(new TUnreadableValue));
  EXPECT_EQ(static_cast<pantil::TMemo*>(parent.Controls(0))->Text(), u"the engine lost the value");
  EXPECT_THROW(view->Update(ComPtr<IValue>(new TBrokenEngineValue)), std::runtime_error);

  // In the window the other visualizers do not take such a value, so the
  // type view shows the failure.
  TBindCompExprVisualizer window(nullptr);
  window.DisplayValue(u"Edit1", u"Text", ComPtr<IValue>(new TUnreadableValue));
  EXPECT_EQ(Listed(window), std::vector<String>{sTypeVisualizer});
  EXPECT_EQ(Shown(window), u"the engine lost the value");
}

TEST_F(BindVisualizersTest, TheChoiceStaysWhileListedElseTheFirstEntryIsChosen) {
  TBindCompExprVisualizer window(nullptr);
  window.DisplayValue(u"Image1", u"Picture", PictureValue(2, 2));
  Choose(window, sPictureVisualizer);
  window.DisplayValue(u"Edit1", u"Text", MakeValue(TValue::From(String(u"x"))));
  // The picture visualizer does not take a string, so the earlier choice is no longer listed and
  // entry 0 takes over.
  EXPECT_EQ(Chosen(window), window.ListBoxVisualizers->Items().Strings(0));
  // The view in use must change along with the list's selection, not just the highlighted entry.
  EXPECT_EQ(window.CurrentVisualizerView()->Visualizer()->Name(), Chosen(window));

  // The type visualizer takes both the string and the integer, so this choice can survive the next
  // value.
  Choose(window, sTypeVisualizer);
  window.DisplayValue(u"Edit1", u"Text", MakeValue(TValue::From(Integer{7})));
  EXPECT_EQ(Chosen(window), sTypeVisualizer);
  EXPECT_EQ(Shown(window), u"Type: Integer");
}

TEST_F(BindVisualizersTest, RegistrationsKeepOrderAndDuplicatesAndReachOnlyNewWindows) {
  // A copy of the registry, which is why its size is still 3 after the registration below.
  const std::vector<TBindExpressionVisualizerClass> builtIn = GetVisualizerClasses();
  ASSERT_EQ(builtIn.size(), 3u);
  EXPECT_EQ(builtIn[2], TBindExpressPictureVisualizer::NewInstance);

  // A window takes its visualizers from the registry when constructed. For an integer this one
  // lists two entries, string and type, while the one made after the registration lists the type
  // visualizer twice.
  TBindCompExprVisualizer before(nullptr);
  RegisterVisualizerClasses({TBindExpressTypeVisualizer::NewInstance});
  EXPECT_EQ(builtIn.size(), 3u);
  TBindCompExprVisualizer after(nullptr);
  const ComPtr<IValue> value = MakeValue(TValue::From(Integer{1}));
  before.DisplayValue(u"", u"", value);
  after.DisplayValue(u"", u"", value);
  EXPECT_EQ(Listed(before).size(), 2u);
  const std::vector<String> listedAfter = Listed(after);
  EXPECT_EQ(std::count(listedAfter.begin(), listedAfter.end(), sTypeVisualizer), 2);

  // Removes one entry per class named, the earliest: the built-in type entry goes and the one
  // added at the end stays, giving string, picture, type. A class that was never registered is
  // passed over.
  UnregisterVisualizerClasses({TBindExpressTypeVisualizer::NewInstance, TBrokenVisualizer::NewInstance});
  EXPECT_EQ(GetVisualizerClasses(),
            (std::vector<TBindExpressionVisualizerClass>{TBindExpressStringVisualizer::NewInstance,
                                                         TBindExpressPictureVisualizer::NewInstance,
                                                         TBindExpressTypeVisualizer::NewInstance}));

  // A second start changes nothing, and only the balancing stop empties it.
  bindvisualizers::Initialize();
  // Balances just the extra start above; the fixture's own start still holds, so the three entries
  // remain.
  bindvisualizers::Finalize();
  EXPECT_EQ(GetVisualizerClasses().size(), 3u);
}

TEST_F(BindVisualizersTest, AValueNoVisualizerSupportsOpensTheWindowWithNothingChosen) {
  // With the type visualizer gone, neither the string nor the picture visualizer takes a null
  // value, so the list comes out empty.
  UnregisterVisualizerClasses({TBindExpressTypeVisualizer::NewInstance});
  TBindCompExprVisualizer window(nullptr);
  window.DisplayValue(u"Edit1", u"Text", nullptr);
  EXPECT_TRUE(Listed(window).empty());
  EXPECT_EQ(Chosen(window), u"(none)");
  EXPECT_EQ(window.CurrentVisualizerView(), nullptr);
  EXPECT_EQ(Shown(window), u"(no view)");
  RegisterVisualizerClasses({TBindExpressTypeVisualizer::NewInstance});
}

TEST_F(BindVisualizersTest, AVisualizerThatCannotBeMadeIsReportedAndLeftOut) {
  RegisterVisualizerClasses({TBrokenVisualizer::NewInstance});
  ::testing::ModalAnswerer answers({pantil::mrOk});
  // The window makes its visualizers while being constructed and reports the failure there, so the
  // answerer must already be in place to close the message.
  TBindCompExprVisualizer window(nullptr);
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_NE(answers.Questions()[0].find(u"这个可视化工具坏了"), String::npos);
  window.DisplayValue(u"Edit1", u"Text", nullptr);
  // The failed visualizer does not stop the others from being made: the type visualizer still
  // lists and shows the null value.
  EXPECT_EQ(Listed(window), std::vector<String>{sTypeVisualizer});
  EXPECT_EQ(Shown(window), u"(nil)");
  UnregisterVisualizerClasses({TBrokenVisualizer::NewInstance});
}

}  // namespace
}  // namespace wirebench
