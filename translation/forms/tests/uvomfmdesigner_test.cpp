// The designer of a shown translated form, driven as a user drives it: the
// mouse and the keyboard select, move and size the form's controls, and
// every change reaches the editor's notifier in the units of the form file.
#include "translation/forms/uvomfmdesigner.h"

#include <fstream>

#include "testing/answerer.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmformtype.h"

namespace mfm160 {
namespace {

using pantil::ssCtrl;
using pantil::ssShift;

// Records what the designer reports, one line per report.
class TRecordingNotifier : public uvobase::TUVOStubIDispatch<IUVOFormDesignerNotifier> {
 public:
  // Paths are kind letters and names joined by dots, so a move of the button to 34, 16 is kept as
  // "moved O:Form1.O:Button1 34 16".
  void ComponentMoved(const String& Path, Integer Left, Integer Top) override {
    Reports.push_back(Format(u"moved %s %d %d", {Path, Left, Top}));
  }
  void ComponentResized(const String& Path, Integer Width, Integer Height) override {
    Reports.push_back(Format(u"resized %s %d %d", {Path, Width, Height}));
  }
  void ComponentSelected(const String& Path) override { Reports.push_back(u"selected " + Path); }

  std::vector<String> Reports;
};

// The text height of "0" in the default font: the height a form shows.
Integer ScreenTextHeight() {
  return pantil::TCanvas().TextHeight(u"0");
}

// A translated form with a button, a panel holding a second button, and a
// label, designed in form-file units of TextHeight.
std::string FormText(Integer TextHeight) {
  // The order of the objects is the order the Tab test expects: Button1, Panel1, the nested
  // Button2, Label1. The coordinates stay the same whatever TextHeight is, so another TextHeight
  // changes the units of the reports and not where the controls start.
  return "object Form1: TForm1\r\n"
         "  Left = 0\r\n  Top = 0\r\n  Caption = 'Form1'\r\n  ClientHeight = 200\r\n  ClientWidth = 400\r\n"
         "  TextHeight = " +
         std::to_string(TextHeight) +
         "\r\n"
         "  object Button1: TButton\r\n    Left = 16\r\n    Top = 8\r\n    Width = 75\r\n    Height = 25\r\n"
         "    Caption = 'OK'\r\n  end\r\n"
         "  object Panel1: TPanel\r\n    Left = 100\r\n    Top = 100\r\n    Width = 200\r\n    Height = 80\r\n"
         "    object Button2: TButton\r\n      Left = 8\r\n      Top = 8\r\n      Width = 75\r\n      Height = 25\r\n"
         "    end\r\n  end\r\n"
         "  object Label1: TLabel\r\n    AutoSize = False\r\n    Left = 300\r\n    Top = 8\r\n    Width = 40\r\n    "
         "Height = 13\r\n"
         "  end\r\nend\r\n";
}

class DesignerTest : public FormNotesTest {
 protected:
  // Reads the form as the viewer does and shows it; the designer starts
  // working when the form shows.
  void Load(Integer TextHeight) {
    const String file = dir_.File(u"Unit1.mfm");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before LoadFormFile reads it. Binary mode keeps the line ends as written.
    std::ofstream(StringToUtf8(file), std::ios::binary) << FormText(TextHeight);
    form_ = MakeInterfaced<TUVODesignerForm>(true);
    form_->LoadFormFile(file, 0, false);
    form_->SetVisible(true);
    designer_ = form_->QueryDesigner();
    options_ = form_->QueryDesignerOptions();
    // Attached after the form is shown, so nothing this designer did while loading and showing is
    // recorded.
    designer_->SetNotifier(notifier_);
  }
  void SetUp() override {
    FormNotesTest::SetUp();
    Load(ScreenTextHeight());
  }
  void TearDown() override {
    // The form goes first, then the base fixture, in the reverse order of SetUp.
    form_ = nullptr;
    FormNotesTest::TearDown();
  }

  THackForm& Form() { return *form_->Form(); }
  // Name must belong to an existing control, as the result is dereferenced unchecked. Nested
  // controls such as Button2 are found as well, because the lookup asks the form and not the
  // visual parent.
  TControl& Control(const String& Name) { return *dynamic_cast<TControl*>(Form().FindComponent(Name)); }
  // The cast relies on the designer coming from a TUVODesignerForm, whose designer is a
  // TUVOFormDesigner; a stub designer must not be put here.
  TGrabHandles& Frame() { return *static_cast<TUVOFormDesigner*>(designer_.get())->GrabHandles(); }
  void Key(pantil::Word Key, TShiftState Shift = {}) { Form().SimulateKey(Key, Shift); }
  // Drags Control from its client point (X, Y) by (DX, DY).
  static void Drag(TControl& Control, Integer X, Integer Y, Integer DX, Integer DY) {
    // All three points are in the control's own client coordinates, and the move carries ssLeft
    // because the button is held down meanwhile.
    Control.SimulateMouseDown(pantil::mbLeft, {}, X, Y);
    Control.SimulateMouseMove({pantil::ssLeft}, X + DX, Y + DY);
    Control.SimulateMouseUp(pantil::mbLeft, {}, X + DX, Y + DY);
  }
  // Hands over the reports and empties the list, so an expectation sees what came since the
  // previous call. Tests also call it for the emptying alone.
  std::vector<String> Reports() { return std::exchange(notifier_->Reports, {}); }

  ::testing::ApplicationScope app_;
  ComPtr<TUVODesignerForm> form_;
  ComPtr<IUVOFormDesigner> designer_;
  ComPtr<IUVOFormDesignerOptions> options_;
  // Made once per test and kept across a second Load, which hands the same recorder to the new
  // form's designer.
  ComPtr<TRecordingNotifier> notifier_ = MakeInterfaced<TRecordingNotifier>();
};

// With nothing selected, Tab begins at Button1, and after Label1 it wraps round to Button1. The
// backward walk starts from there, so its first step wraps the other way, to Label1.
TEST_F(DesignerTest, TabWalksTheNamedControlsDepthFirstAndShiftTabWalksBack) {
  const std::vector<String> forward = {u"Button1", u"Panel1", u"Button2", u"Label1", u"Button1"};
  for (const String& name : forward) {
    Key(pantil::VK_TAB);
    EXPECT_EQ(Frame().Selection(), &Control(name)) << StringToUtf8(name);
  }
  const std::vector<String> back = {u"Label1", u"Button2", u"Panel1", u"Button1", u"Label1"};
  for (const String& name : back) {
    Key(pantil::VK_TAB, {ssShift});
    EXPECT_EQ(Frame().Selection(), &Control(name)) << StringToUtf8(name);
  }
  EXPECT_EQ(Reports().back(), u"selected O:Form1.O:Label1");

  designer_->SelectComponent(u"Button2");
  EXPECT_EQ(Reports(), std::vector<String>{u"selected O:Form1.O:Panel1.O:Button2"}) << "visual parents in the path";
  // The handles frame the selection in the form's coordinates.
  EXPECT_TRUE(Frame().Handle(0)->Visible());
  // Button2 is at 8, 8 in a panel at 100, 100, hence at 108, 108 in the form. A 5 pixel handle
  // centred there starts at 106. The button's last pixel is 108 + 75 - 1 = 182 across and 132
  // down, which puts handle 4 at 180, 130. Handle 7 sits halfway down the left edge.
  EXPECT_EQ(Frame().Handle(0)->BoundsRect(), pantil::Bounds(106, 106, 5, 5));
  EXPECT_EQ(Frame().Handle(4)->BoundsRect(), pantil::Bounds(180, 130, 5, 5));
  EXPECT_EQ(Frame().Handle(7)->BoundsRect(), pantil::Bounds(106, 118, 5, 5));

  // Escape climbs one visual parent at a time: from Button2 to Panel1, and from there to no
  // selection, which hides the handles.
  Key(pantil::VK_ESCAPE);
  EXPECT_EQ(Frame().Selection(), &Control(u"Panel1"));
  Key(pantil::VK_ESCAPE);
  EXPECT_EQ(Frame().Selection(), nullptr);
  EXPECT_FALSE(Frame().Handle(0)->Visible());
  EXPECT_EQ(Reports(), (std::vector<String>{u"selected O:Form1.O:Panel1", u"selected O:Form1"}))
      << "the form's path once nothing is selected";
}

TEST_F(DesignerTest, ArrowsSelectTheNearestControlInTheirDirection) {
  struct Case {
    const char16_t* From;
    pantil::Word Key;
    const char16_t* To;
  };
  // Where nothing lies in the direction, the selection stays, as for Button1 to the left. Button2
  // to the right stays too, although Label1 begins further right in the form, because Label1 is
  // not in the panel.
  const Case cases[] = {
      {u"Button1", pantil::VK_RIGHT, u"Label1"}, {u"Button1", pantil::VK_DOWN, u"Panel1"},
      {u"Label1", pantil::VK_LEFT, u"Button1"},  {u"Panel1", pantil::VK_UP, u"Label1"},
      {u"Button1", pantil::VK_LEFT, u"Button1"}, {u"Button2", pantil::VK_RIGHT, u"Button2"},
  };
  for (const Case& c : cases) {
    designer_->SelectComponent(c.From);
    Key(c.Key);
    EXPECT_EQ(Frame().Selection(), &Control(c.To)) << StringToUtf8(c.From) << " " << c.Key;
  }
}

TEST_F(DesignerTest, CtrlMovesShiftSizesAndTheEditorHearsFormFileUnits) {
  // The form file was designed with twice the text height shown here.
  Load(2 * ScreenTextHeight());
  TControl& button = Control(u"Button1");
  designer_->SelectComponent(u"Button1");
  Reports();

  // The file's Left of 16 is shown as 16 despite the doubled TextHeight; the factor of two appears
  // in the reports alone. Left 17 and Top 8 are therefore reported as 34 and 16.
  Key(pantil::VK_RIGHT, {ssCtrl});
  EXPECT_EQ(button.Left(), 17);
  Key(pantil::VK_RIGHT, {ssCtrl, ssShift});
  EXPECT_EQ(button.Left(), 25) << "by the grid's step";
  Key(pantil::VK_DOWN, {ssShift});
  EXPECT_EQ(button.Height(), 26);
  EXPECT_EQ(Reports(), (std::vector<String>{u"moved O:Form1.O:Button1 34 16", u"moved O:Form1.O:Button1 50 16",
                                            u"resized O:Form1.O:Button1 150 52"}));
  EXPECT_EQ(Frame().Handle(0)->Left(), 23) << "the handles follow";
}

TEST_F(DesignerTest, DraggedEdgesSnapToTheGridUnlessSnappingIsOff) {
  struct Case {
    bool Snap;
    Integer Left;
  };
  for (const Case c : {Case{true, 32}, Case{false, 29}}) {
    options_->SetSnapToGrid(c.Snap);
    // Both rounds start from 16. A drag by 13 gives 29, which the grid of 8 rounds to 32; with
    // snapping off it stays 29.
    Control(u"Button1").SetLeft(16);
    Drag(Control(u"Button1"), 10, 10, 13, 0);
    EXPECT_EQ(Control(u"Button1").Left(), c.Left) << c.Snap;
    EXPECT_EQ(Control(u"Button1").Width(), 75) << "a move keeps the size";
  }
  EXPECT_EQ(Frame().Canvas(), nullptr) << "the rubber band is gone";
  EXPECT_TRUE(Frame().Handle(0)->Visible());

  // The bottom-right handle moves the right and bottom edges only.
  options_->SetSnapToGrid(true);
  Reports();
  // The button now spans 29 to 104 and 8 to 33. The right edge goes to 114 and snaps to 112, the
  // bottom edge to 36 and snaps to 40, so the size becomes 83 by 32 while the unaligned Left of 29
  // is kept.
  Drag(*Frame().Handle(4), 2, 2, 10, 3);
  EXPECT_EQ(Control(u"Button1").BoundsRect(), pantil::Rect(29, 8, 112, 40));
  EXPECT_EQ(Reports(), std::vector<String>{u"resized O:Form1.O:Button1 83 32"});

  // A drag inside the panel moves the panel's button in the panel.
  Drag(Control(u"Button2"), 5, 5, 20, 0);
  // Snapping works in the panel's coordinates: 8 + 20 = 28 rounds to 32. In the form's coordinates
  // 128 would already be on the grid and Left would be 28.
  EXPECT_EQ(Control(u"Button2").Left(), 32);
  EXPECT_EQ(Reports().back(), u"moved O:Form1.O:Panel1.O:Button2 32 8");
}

TEST_F(DesignerTest, ClickingTheFormClearsTheSelectionAndResizingItReportsItsClientSize) {
  designer_->SelectComponent(u"Label1");
  // The point lies right of and below all the controls, so the form itself gets the click.
  Form().SimulateMouseDown(pantil::mbLeft, {}, 390, 190);
  EXPECT_EQ(Frame().Selection(), nullptr);
  Reports();
  Form().SetBounds(0, 0, 480, 240);
  EXPECT_EQ(Reports(), std::vector<String>{u"resized O:Form1 480 240"});
}

TEST_F(DesignerTest, TheGridIsPaintedAsDotsWithinItsBoundsAndTestModeLetsTheFormWork) {
  options_->SetGridSize({100, 50});
  Form().Repaint();
  std::vector<pantil::TPoint> dots;
  for (const pantil::TCanvasRecord& record : Form().Canvas()->Records()) {
    ASSERT_EQ(record.Call, pantil::ccPixel);
    EXPECT_EQ(record.Color, 16767182);
    dots.push_back(record.Points.front());
  }
  EXPECT_EQ(dots.size(), 16u) << "4 columns on 4 rows of a 400 x 200 form";
  EXPECT_EQ(dots[5], pantil::Point(100, 50));

  // A step the settings should never hold still ends painting.
  options_->SetGridSize({0, 500});
  // Both steps are brought into range: 0 is raised to 2, since a loop stepping by zero would not
  // advance, and 500 is lowered to 128.
  EXPECT_EQ(options_->GetGridSize(), pantil::Point(2, 128));
  EXPECT_EQ(options_->GetGridOffset(), pantil::Point(0, 0));

  // The same system command switches test mode on and off; the check mark on the last item of the
  // system menu shows the state.
  Form().Perform(pantil::WM_SYSCOMMAND, cmTestMode, 0);
  EXPECT_FALSE(designer_->GetEnabled());
  EXPECT_TRUE(Form().SystemMenu().Items().back().Checked);
  EXPECT_EQ(Form().SystemMenu().Items().back().Caption, u"测试(&T)");
  Form().Canvas()->ClearRecords();
  Form().Repaint();
  EXPECT_TRUE(Form().Canvas()->Records().empty()) << "no grid in test mode";
  bool clicked = false;
  Control(u"Button1").OnClick = [&](TObject*) { clicked = true; };
  Control(u"Button1").SimulateClick();
  EXPECT_TRUE(clicked) << "the button works as in the program";
  EXPECT_EQ(Frame().Selection(), nullptr);

  Form().Perform(pantil::WM_SYSCOMMAND, cmTestMode, 0);
  EXPECT_TRUE(designer_->GetEnabled());
  Control(u"Button1").SimulateClick();
  EXPECT_EQ(Frame().Selection(), &Control(u"Button1")) << "designing again: a click selects";

  // The close message takes the form out of the designing state.
  Form().Perform(pantil::WM_CLOSE, 0, 0);
  EXPECT_FALSE(Form().ComponentState().Contains(rtl::csDesigning)) << "so that the form can close";
}

TEST_F(DesignerTest, EditedValuesReachTheFormAndWhatDoesNotConvertIsIgnored) {
  designer_->SelectComponent(u"Button1");
  designer_->SetPropertyValue(u"Button1", u"Caption", u"Gut");
  designer_->SetPropertyValue(u"Button1", u"Left", u"40");
  designer_->SetPropertyValue(u"Button1", u"Color", u"clRed");
  // From here to the Button9 and NoSuchProperty lines nothing may change or fail: "many" is no
  // integer, "Maybe" no Boolean, and the last two name nothing that exists.
  designer_->SetPropertyValue(u"Button1", u"Top", u"many");
  designer_->SetPropertyValue(u"Button1", u"Visible", u"Maybe");
  designer_->SetPropertyValue(u"Button9", u"Caption", u"x");
  designer_->SetPropertyValue(u"Button1", u"NoSuchProperty", u"x");
  // The form is addressed by its own name, and the lower-case spelling shows that case does not
  // matter.
  designer_->SetPropertyValue(u"form1", u"Caption", u"Formular");
  const TControl& button = Control(u"Button1");
  EXPECT_EQ(button.Caption(), u"Gut");
  EXPECT_EQ(button.Left(), 40);
  EXPECT_EQ(button.Color(), pantil::clRed);
  EXPECT_EQ(button.Top(), 8);
  EXPECT_TRUE(button.Visible());
  EXPECT_EQ(Form().Caption(), u"Formular");
  EXPECT_EQ(Frame().Handle(0)->Left(), 38) << "the handles follow the selection";
}

}  // namespace
}  // namespace mfm160
