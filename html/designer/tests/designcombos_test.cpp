// The toolbars' font and block-format combos of the Design view follow the
// browser's state at the caret, are filled again when the toolbars come back,
// and are left alone while the user works in them or the page cannot be
// edited.
#include <gtest/gtest.h>

#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/core/idenotifiers.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

const std::string kCombosPage =
    "<html><body>\n<h1 id=h>Title</h1>\n<p><font id=f size=5 face=\"Tahoma\">big</font></p>\n</body></html>\n";

// A host whose editor window shows the Design view, the view's toolbar
// holding the three combos.
class TCombosHost : public TDesignerHost {
 public:
  TCombosHost() : window(std::make_unique<hostkit::TEditWindow>(nullptr)) {
    RegisterHTMLEditorView();
    window->Show();
    // The view is made by the first page shown; the combos are on its
    // toolbar before the page of the tests loads.
    hostkit::ShowEditorSubView(*window, Context(Handler(Open(u"first.html", "<p>first</p>"))), sHTMLDesignerViewName);
    view = dynamic_cast<THTMLViewFrame*>(hostkit::EditorSubViewFrame(*window, sHTMLDesignerViewName));
    auto* toolbar = new pantil::TToolBar(view);
    toolbar->SetName(sHTMLFormatToolbarName);
    view->AddToolbar(toolbar);
    for (const String& name : {sFontSizeComboName, sFontNameComboName, sBlockFmtsComboName}) {
      auto* combo = new pantil::TComboBoxEx(view);
      combo->SetName(name);
      combo->SetParent(toolbar);
    }
    doc = &Open(u"combos.html", kCombosPage);
    hostkit::ShowEditorSubView(*window, Context(Handler(*doc)), sHTMLDesignerViewName);
    frame = Handler(*doc).GetDesignerFrame();
  }
  ~TCombosHost() {
    window.reset();
    UnRegisterHTMLEditorView();
  }
  pantil::TComboBoxEx& Combo(const String& Name) const {
    return *dynamic_cast<pantil::TComboBoxEx*>(view->FindComponent(Name));
  }
  void CaretInto(rtl::StringView Id) const {
    for (browser::Element* e : Page(*frame).all())
      if (e->RawAttribute(u"id") == String(Id)) Page(*frame).Caret().MoveTo(*e->Child(0), 1);
  }
  // The host brings its toolbars up to date, as after they were made again.
  void ToolbarsUpdated() {
    for (const ComPtr<rtl::IInterface>& notifier : host.Native().ToolbarNotifiers())
      if (const auto toolbar = notifier.Query<hostkit::ide::IWJEToolbarNotifier>())
        toolbar->ToolbarUpdated(sHTMLFormatToolbarName);
  }

  std::unique_ptr<hostkit::TEditWindow> window;
  hostkit::TDocModule* doc = nullptr;
  THTMLViewFrame* view = nullptr;
  THTMLEditorFrame* frame = nullptr;
};

TEST(DesignCombos, TheCombosShowTheStateAtTheCaret) {
  TCombosHost host;
  // The frame's first page fills the block formats.
  pantil::TComboBoxEx& block = host.Combo(sBlockFmtsComboName);
  ASSERT_EQ(block.Items().Count(), 16);
  EXPECT_EQ(block.Items().Strings(3), u"Heading 1");

  // The browser's command-state change refreshes them.
  host.CaretInto(u"h");
  EXPECT_EQ(block.Text(), u"Heading 1");
  pantil::TComboBoxEx& size = host.Combo(sFontSizeComboName);
  EXPECT_EQ(size.Items().Count(), 7);
  EXPECT_EQ(size.ItemIndex(), 2);
  pantil::TComboBoxEx& name = host.Combo(sFontNameComboName);
  EXPECT_EQ(name.Items().Count(), pantil::Screen->Fonts()->Count());
  EXPECT_EQ(name.Text(), u"Times New Roman");
  EXPECT_TRUE(name.Enabled());
  EXPECT_EQ(name.Color(), pantil::clWindow);

  host.CaretInto(u"f");
  EXPECT_EQ(block.Text(), u"Paragraph");
  EXPECT_EQ(size.Text(), u"5");
  EXPECT_EQ(name.Text(), u"Tahoma");
}

TEST(DesignCombos, AFocusedComboIsLeftAloneAndAnUnboundPageDisablesThem) {
  TCombosHost host;
  pantil::TComboBoxEx& size = host.Combo(sFontSizeComboName);
  host.CaretInto(u"f");
  host.frame->WebBrowserEx1CommandStateChange(nullptr);
  ASSERT_EQ(size.Text(), u"5");
  size.SetFocus();
  host.CaretInto(u"h");
  host.frame->WebBrowserEx1CommandStateChange(nullptr);
  EXPECT_EQ(size.Text(), u"5");

  pantil::TComboBoxEx& name = host.Combo(sFontNameComboName);
  DesignerCommandUpdater().SetBrowser(nullptr);
  host.frame->WebBrowserEx1CommandStateChange(nullptr);
  EXPECT_FALSE(name.Enabled());
  EXPECT_EQ(name.Color(), pantil::clBtnFace);
}

TEST(DesignCombos, TheToolbarNotifierRefillsAnEmptyBlockFormatCombo) {
  TCombosHost host;
  pantil::TComboBoxEx& block = host.Combo(sBlockFmtsComboName);
  block.Items().Clear();
  host.CaretInto(u"h");
  host.ToolbarsUpdated();
  EXPECT_EQ(block.Items().Count(), 16);
  EXPECT_EQ(block.Text(), u"Heading 1");
  // The frame's notifier goes with the frame.
  const std::size_t notifiers = host.host.Native().ToolbarNotifiers().size();
  host.host.Modules().CloseModule(host.doc->FileName());
  EXPECT_EQ(host.host.Native().ToolbarNotifiers().size(), notifiers - 1);
  host.ToolbarsUpdated();
}

}  // namespace
}  // namespace markdesk
