// The HTML snippets on the host's palette: read from the snippet file in
// the host's program folder (or its localized variant), numbered, shown where
// they can be used, executed into the Design view, dragged as markup, and
// taken off the palette again.
#include "html/designer/htmlsnipplet.h"

#include <gtest/gtest.h>

#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlregions.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/localefiles.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

// A host whose program folder is a folder of the test's own, with the
// snippet file written there.
class Snipplets : public ::testing::Test {
 protected:
  Snipplets() { design.host.Notifiers().SetBinDirectory(design.dir.Path()); }
  ~Snipplets() override {
    UnRegisterHTMLCodeSnipplets();
    rtl::SetUILocaleName(u"");
  }

  void WriteSnipplets(std::string_view Xml, const String& Name = sHtmlSnippletsFileName) {
    rtl::WriteFileAtomically(design.dir.File(Name), Xml);
  }
  hostkit::TToolPaletteServices& Palette() { return design.host.Palette(); }
  hostkit::TPaletteGroup* Group() { return Palette().BaseGroup().FindGroup(sHtmlSnippletsGroupID); }
  std::vector<ComPtr<hostkit::IWJEPaletteItem>> Items() {
    return Group() ? Group()->Items() : std::vector<ComPtr<hostkit::IWJEPaletteItem>>();
  }
  TSnippletItem& Item(std::size_t Index) { return *dynamic_cast<TSnippletItem*>(Items().at(Index).get()); }

  TDesignerHost design;
};

TEST_F(Snipplets, EachSnippletIsNumberedCaptionedAndHintedAsItsAttributesSay) {
  WriteSnipplets(
      "<CodeSnipplets>\n"
      " <Snipplet ID='10' Title='Ten' Image='Div' Hint='The tenth' Action='act'>&lt;div&gt;&lt;/div&gt;</Snipplet>\n"
      " <Snipplet ID='3' Title='Eleven'>&lt;hr&gt;</Snipplet>\n"
      " <Other>&lt;p&gt;</Other>\n"
      " <Snipplet EditorOptions=''>&lt;b&gt;skipped, yet counted&lt;/b&gt;</Snipplet>\n"
      " <Snipplet Title='Empty'></Snipplet>\n"
      " <Snipplet EditorOptions='Other.Options'>\n"
      "  &lt;p&gt;two\n"
      "\tlines&lt;/p&gt;  </Snipplet>\n"
      "</CodeSnipplets>\n");
  RegisterHTMLCodeSnipplets();

  ASSERT_TRUE(Group());
  EXPECT_EQ(Group()->Caption(), u"HTML成员");
  ASSERT_EQ(Items().size(), 3U);
  EXPECT_EQ(Palette().ItemsAddedCount(), 3);
  EXPECT_FALSE(Palette().Updating());

  struct TExpected {
    const char16_t* IDString;
    const char16_t* Name;
    const char16_t* Hint;
    const char16_t* EditorOpts;
    Integer ID;
  };
  const TExpected expected[] = {
      {u"HtmlItem10", u"Ten", u"The tenth", u"Quorvan.EditOptions.HTML", 10},
      {u"HtmlItem11", u"Eleven", u"Eleven", u"Quorvan.EditOptions.HTML", 11},
      // The skipped snippets raise the number by their "ID" only.
      {u"HtmlItem12", u"<p>two  lines</p>", u"\n  <p>two\n\tlines</p>  ", u"Other.Options", 12},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    TSnippletItem& item = Item(i);
    EXPECT_EQ(item.GetIDString(), expected[i].IDString);
    EXPECT_EQ(item.GetName(), expected[i].Name);
    EXPECT_EQ(item.GetHintText(), expected[i].Hint);
    EXPECT_EQ(item.GetEditorOpts(), expected[i].EditorOpts);
    EXPECT_EQ(item.GetSnippletID(), expected[i].ID);
    EXPECT_FALSE(item.GetCanDelete());
    EXPECT_EQ(item.GetHelpName(), u"SnippletItem");
  }
  EXPECT_EQ(Item(0).GetSnippletText(), u"<div></div>");
  EXPECT_EQ(Item(0).GetSnippletAction(), u"act");
  EXPECT_EQ(HTMLCodeSnipplets()->LastSnippletID(), 13);
}

// The numbers end with the last ID there is: the snippets past it are left
// out rather than take an ID again.
TEST_F(Snipplets, NoIDIsTakenTwiceWhenTheNumbersRunOut) {
  WriteSnipplets(
      "<CodeSnipplets>\n"
      " <Snipplet ID='2147483646' Title='A'>&lt;hr&gt;</Snipplet>\n"
      " <Snipplet Title='B'>&lt;hr&gt;</Snipplet>\n"
      " <Snipplet Title='C'>&lt;hr&gt;</Snipplet>\n"
      " <Snipplet ID='2147483647' Title='D'>&lt;hr&gt;</Snipplet>\n"
      "</CodeSnipplets>\n");
  RegisterHTMLCodeSnipplets();
  ASSERT_EQ(Items().size(), 2U);
  EXPECT_EQ(Item(0).GetIDString(), u"HtmlItem2147483646");
  EXPECT_EQ(Item(1).GetIDString(), u"HtmlItem2147483647");
  EXPECT_EQ(Item(1).GetName(), u"B");
  EXPECT_EQ(HTMLCodeSnipplets()->LastSnippletID(), 2147483648LL);
}

// A missing file, another document element or the locale's variant.
TEST_F(Snipplets, TheFileIsTheLocalesVariantWhenThereIsOneAndNeedsItsDocumentElement) {
  RegisterHTMLCodeSnipplets();
  EXPECT_FALSE(Group());

  WriteSnipplets("<Snipplets><Snipplet>&lt;hr&gt;</Snipplet></Snipplets>");
  RegisterHTMLCodeSnipplets();
  EXPECT_FALSE(Group());

  WriteSnipplets("<CodeSnipplets><Snipplet Title='plain'>&lt;hr&gt;</Snipplet></CodeSnipplets>");
  WriteSnipplets("<CodeSnipplets><Snipplet Title='中文'>&lt;hr&gt;</Snipplet></CodeSnipplets>", u"HtmlSnippets.zh.xml");
  rtl::SetUILocaleName(u"zh-CN");
  EXPECT_EQ(SnippletsFileName(), design.dir.File(u"HtmlSnippets.zh.xml"));
  RegisterHTMLCodeSnipplets();
  ASSERT_EQ(Items().size(), 1U);
  EXPECT_EQ(Item(0).GetName(), u"中文");
  EXPECT_EQ(design.app.Log(), std::vector<String>());
}

// A file that is not well-formed is reported, loads nothing, and the rest of
// the host's main-form event runs.
TEST_F(Snipplets, AMalformedFileIsReportedAndLoadsNothing) {
  WriteSnipplets("<CodeSnipplets><Snipplet>&lt;hr&gt;</Snipplet><Snipplet>");
  bool laterHandlerRan = false;
  const rtl::TNotifyEvent snipplets([](rtl::TObject*) { RegisterHTMLCodeSnipplets(); });
  const rtl::TNotifyEvent later([&](rtl::TObject*) { laterHandlerRan = true; });
  hostkit::MainFormCreated.Add(snipplets);
  hostkit::MainFormCreated.Add(later);
  testing::ModalAnswerer answer({pantil::mrOk});
  hostkit::MainFormCreated.Fire(nullptr);
  hostkit::MainFormCreated.Remove(snipplets);
  hostkit::MainFormCreated.Remove(later);

  EXPECT_TRUE(laterHandlerRan);
  EXPECT_FALSE(Group());
  EXPECT_EQ(Palette().ItemsAddedCount(), 0);
  EXPECT_FALSE(Palette().Updating());
  ASSERT_EQ(answer.Questions().size(), 1U);
  EXPECT_NE(
      answer.Questions()[0].find(u"HTML 代码片段文件 " + design.dir.File(sHtmlSnippletsFileName) + u" 无法读取："),
      String::npos);
}

TEST_F(Snipplets, AnItemIsVisibleInAnHTMLCodeEditorOrADesignViewThatMayBeEdited) {
  WriteSnipplets("<CodeSnipplets><Snipplet>&lt;hr&gt;</Snipplet></CodeSnipplets>");
  RegisterHTMLCodeSnipplets();
  struct TCase {
    std::vector<String> Contexts;
    bool Visible;
  };
  const TCase cases[] = {
      {{}, false},
      {{hostkit::sCodeEditorActiveContext}, false},
      {{hostkit::sCodeEditorActiveContext, sHTMLEditorActiveContext}, true},
      {{sHTMLDesignerViewFrameShowingContext}, true},
      {{sHTMLDesignerViewFrameShowingContext, sHTMLDesignerReadOnlyContext}, false},
      {{sHTMLDesignerActiveContext}, true},
      {{sHTMLDesignerActiveContext, sHTMLDesignerReadOnlyContext}, false},
      {{hostkit::sCodeEditorActiveContext, sHTMLEditorActiveContext, sHTMLDesignerReadOnlyContext}, true},
  };
  for (const TCase& c : cases) {
    for (const String& context : c.Contexts) Palette().AddToolPaletteContext(context);
    EXPECT_EQ(Item(0).GetVisible(), c.Visible) << c.Contexts.size();
    for (const String& context : c.Contexts) Palette().RemoveToolPaletteContext(context);
  }
}

// "HTMLEditorActive" follows the editor in front whenever it switches views
// or a code editor takes the focus.
TEST_F(Snipplets, TheHTMLEditorContextFollowsTheFileInFront) {
  RegisterHTMLCodeSnipplets();
  design.host.OpenDocument(design.dir.File(u"page.html"), "<p></p>");
  hostkit::EvEditorSwitchViews.Fire(design.dir.File(u"page.html"));
  EXPECT_TRUE(Palette().HasToolPaletteContext(sHTMLEditorActiveContext));
  const Integer updates = Palette().UpdateCount();
  hostkit::TCustomEditControl editor(nullptr);
  hostkit::EvEditorControlSetFocus.Fire(&editor);
  EXPECT_EQ(Palette().UpdateCount(), updates + 1);

  design.host.OpenDocument(design.dir.File(u"Unit1.pas"), "unit Unit1;");
  hostkit::EvEditorControlSetFocus.Fire(&editor);
  EXPECT_FALSE(Palette().HasToolPaletteContext(sHTMLEditorActiveContext));
}

// Executed while the Design view may be edited, the snippet goes where new
// content goes; in a read-only view nothing happens.
TEST_F(Snipplets, ExecutingInsertsIntoTheDesignViewInFront) {
  WriteSnipplets("<CodeSnipplets><Snipplet Title='rule'>&lt;hr id=\"new\"&gt;</Snipplet></CodeSnipplets>");
  RegisterHTMLCodeSnipplets();
  hostkit::TDocModule& doc = design.Open(u"exec.html", "<html><body><p>a</p></body></html>");
  browser::Document& page = TDesignerHost::Page(TDesignerHost::Design(doc));

  Palette().AddToolPaletteContext(sHTMLDesignerActiveContext);
  Palette().AddToolPaletteContext(sHTMLDesignerReadOnlyContext);
  Item(0).Execute();
  EXPECT_TRUE(page.getElementsByTagName(u"hr").empty());

  Palette().RemoveToolPaletteContext(sHTMLDesignerReadOnlyContext);
  Item(0).Execute();
  ASSERT_EQ(page.getElementsByTagName(u"hr").size(), 1U);
  EXPECT_EQ(page.getElementsByTagName(u"hr")[0]->RawAttribute(u"id"), u"new");
}

// Executed while an HTML code editor is in front, the snippet goes in at
// the cursor of the editor that has the focus, line by line.
TEST_F(Snipplets, ExecutingInsertsIntoTheFocusedHTMLCodeEditorAtItsCursor) {
  WriteSnipplets(
      "<CodeSnipplets><Snipplet>&lt;ul&gt;\n  &lt;li&gt;&lt;/li&gt;\n&lt;/ul&gt;</Snipplet></CodeSnipplets>");
  RegisterHTMLCodeSnipplets();
  const auto doc = design.host.OpenDocument(design.dir.File(u"code.html"), "<body>\r\n</body>\r\n");
  hostkit::TEditControl editor(*doc);
  editor.SetCursorPos(8);
  Palette().AddToolPaletteContext(sHTMLEditorActiveContext);
  Item(0).Execute();
  EXPECT_EQ(doc->Text(), "<body>\r\n</body>\r\n") << "not into an editor without the focus";

  editor.SetFocus();
  Item(0).Execute();
  EXPECT_EQ(doc->Text(), "<body>\r\n<ul>\r\n  <li></li>\r\n</ul></body>\r\n");
  EXPECT_TRUE(editor.Focused());
}

// Dragged, a snippet gives its markup as the Design view's drags do.
TEST_F(Snipplets, ASnippletsDragDataIsUnicodeAndUTF8HTMLFormat) {
  WriteSnipplets("<CodeSnipplets><Snipplet>&lt;b&gt;Grüße 世界&lt;/b&gt;</Snipplet></CodeSnipplets>");
  RegisterHTMLCodeSnipplets();
  const auto data = [&](win::CLIPFORMAT Format) {
    win::FORMATETC format;
    format.cfFormat = Format;
    format.tymed = win::TYMED_HGLOBAL;
    win::STGMEDIUM medium;
    EXPECT_TRUE(Item(0).GetData(format, medium));
    return medium.hGlobal;
  };
  const auto html = data(pantil::RegisterClipboardFormat(pantil::sHTMLFormatName));
  EXPECT_TRUE(win::BytesOfGlobalBlock(html).starts_with("Version:"));
  EXPECT_EQ(pantil::HTMLFormatFragment(win::BytesOfGlobalBlock(html)), "<b>Grüße 世界</b>");
  EXPECT_EQ(win::TextOfGlobalBlock(data(pantil::CF_UNICODETEXT)), u"<b>Grüße 世界</b>");
}

// The painters of a load paint from that load's images: a second load after
// an unload does not paint from the images the first one freed.
TEST_F(Snipplets, IconsPaintAfterASecondRegistration) {
  WriteSnipplets("<CodeSnipplets><Snipplet Image='table'>&lt;table&gt;&lt;/table&gt;</Snipplet></CodeSnipplets>");
  RegisterHTMLCodeSnipplets();
  UnRegisterHTMLCodeSnipplets();
  RegisterHTMLCodeSnipplets();
  pantil::TBitmap target;
  target.SetSize(64, 64);
  for (Integer size = 0; size < 3; ++size) Item(0).Paint(target.Canvas(), 0, 0, size);
  std::vector<Integer> sizes;
  for (const pantil::TCanvasRecord& record : target.Canvas().Records())
    if (record.Call == pantil::ccDraw) sizes.push_back(record.GraphicSize.cx);
  EXPECT_EQ(sizes, (std::vector<Integer>{16, 24, 32}));
}

// Taken off the palette: the group and its items, the selected tool of
// ours, the notifier and the event hooks.
TEST_F(Snipplets, UnregisteringTakesEverythingOffThePalette) {
  const Integer focusHooks = hostkit::EvEditorControlSetFocus.Count();
  const Integer switchHooks = hostkit::EvEditorSwitchViews.Count();
  WriteSnipplets("<CodeSnipplets><Snipplet>&lt;hr&gt;</Snipplet></CodeSnipplets>");
  RegisterHTMLCodeSnipplets();
  Palette().SetSelectedTool(Items().at(0));
  EXPECT_EQ(Palette().PaletteNotifierCount(), 1);
  EXPECT_TRUE(FindSnippletIconPainter(u"Table"));

  UnRegisterHTMLCodeSnipplets();
  EXPECT_FALSE(Group());
  EXPECT_FALSE(Palette().GetSelectedTool());
  EXPECT_EQ(Palette().PaletteNotifierCount(), 0);
  EXPECT_EQ(hostkit::EvEditorControlSetFocus.Count(), focusHooks);
  EXPECT_EQ(hostkit::EvEditorSwitchViews.Count(), switchHooks);
  EXPECT_FALSE(FindSnippletIconPainter(u"Table"));
  EXPECT_FALSE(HTMLCodeSnipplets());
}

}  // namespace
}  // namespace markdesk
