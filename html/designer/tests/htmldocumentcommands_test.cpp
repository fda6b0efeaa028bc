// Format Document and the module commands, on modules opened the host's way.
#include "html/designer/htmldocumentcommands.h"

#include <gtest/gtest.h>

#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/tests/designertesting.h"
#include "platform/pantil/actnlist.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;
using designertest::TDesignViewHost;

// A page the parser cannot read whole is left as it is, with a message,
// whichever way the parse went wrong.
TEST(FormatDocument, APageNotReadWholeIsRefusedAndKept) {
  struct TCase {
    const char* what;
    const char* page;
  };
  const TCase cases[] = {
      {"unclosed comment", "<html><body><p>a</p><!-- open"},
      {"missing end tag", "<html><body><div><span>a</div></body></html>"},
      {"missing end tag at the end", "<html><body><div>a"},
      {"unterminated string", "<html><body><p title=\"open>a</p><div>kept</div></body></html>"},
      {"incomplete tag", "<html><body><p>a</p><div"},
  };
  TDesignerHost host;
  Integer n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    hostkit::TDocModule& doc = host.Open(rtl::Format(u"bad%d.html", {n++}), c.page);
    testing::ModalAnswerer answerer({pantil::mrOk});
    THTMLDocumentCommands().EditFormatDocumentExecute();
    EXPECT_EQ(doc.Text(), c.page);
    EXPECT_FALSE(doc.Modified());
    ASSERT_EQ(answerer.Questions().size(), 1u);
    EXPECT_NE(answerer.Questions()[0].find(sFormatDocumentParseFailed), rtl::String::npos);
  }
}

// A good page is replaced by its formatted text in one step of the undo.
TEST(FormatDocument, AGoodPageIsFormattedInOneUndoStep) {
  TDesignerHost host;
  const std::string page = "<html><body><div><p>one</p><p>two</p></div></body></html>";
  hostkit::TDocModule& doc = host.Open(u"good.html", page);
  THTMLDocumentCommands().EditFormatDocumentExecute();
  EXPECT_NE(doc.Text(), page);
  EXPECT_NE(doc.Text().find("\n      <p>one</p>"), std::string::npos) << doc.Text();
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Text(), page);
  EXPECT_FALSE(doc.Undo());
}

// The parser's modes are the page's, whatever the Design view left them at:
// an .html page reads "<%" as text, not as the start of server script that
// would run to the end of the page.
TEST(FormatDocument, TheParserModesAreThePagesOwn) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"percent.html", "<html><body><p>5 <% of 6</p></body></html>");
  LocalMLSymbolManager().SetIsASPEnabled(true);
  LocalMLSymbolManager().SetTagCase(markup::tcUpper);
  testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{});
  THTMLDocumentCommands().EditFormatDocumentExecute();
  EXPECT_TRUE(answerer.Questions().empty());
  EXPECT_NE(doc.Text().find("<p>5 <% of 6</p>"), std::string::npos) << doc.Text();
}

TEST(FormatDocument, ShowsOnlyForHTMLModulesWhileTheCodeEditorShows) {
  TDesignerHost host;
  pantil::TAction action(nullptr);
  action.SetVisible(false);
  THTMLDocumentCommands commands;
  host.Open(u"data.xml", "<a/>");
  commands.EditFormatDocumentUpdate(action);
  EXPECT_FALSE(action.Visible());
  host.Open(u"page.html", "<p>x</p>");
  commands.EditFormatDocumentUpdate(action);
  EXPECT_TRUE(action.Visible());
}

// The markup editor and the tag editor are offered while a Design view
// shows the page: the first takes the window back to the page's code, the
// second docks the tag editor with the page's panel.
TEST(DesignViewCommands, TheMarkupAndTagEditorsOpenFromTheDesignView) {
  TDesignViewHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<html><body><p>x</p></body></html>");
  THTMLDocumentCommands commands;
  pantil::TAction markup(nullptr);
  pantil::TAction tagEditor(nullptr);
  commands.ShowMarkupEditorUpdate(markup);
  commands.HTMLShowTagEditorActionUpdate(tagEditor);
  EXPECT_FALSE(markup.Enabled());
  EXPECT_FALSE(tagEditor.Enabled());

  // A browser outside a Design view has no tag editor to show.
  commands.BoundBrowser = TDesignerHost::Design(doc).WebBrowserEx1;
  markup.SetEnabled(false);
  commands.ShowMarkupEditorUpdate(markup);
  commands.HTMLShowTagEditorActionUpdate(tagEditor);
  EXPECT_TRUE(markup.Enabled());
  EXPECT_FALSE(tagEditor.Enabled());

  ASSERT_TRUE(host.Show(doc));
  THTMLViewFrame& view = *host.View();
  commands.BoundBrowser = view.ActiveHTMLFrame()->WebBrowserEx1;
  commands.HTMLShowTagEditorActionUpdate(tagEditor);
  EXPECT_TRUE(tagEditor.Enabled());
  commands.HTMLShowTagEditorActionExecute();
  ASSERT_NE(TagEditorFrm, nullptr);
  EXPECT_TRUE(TagEditorFrm->Visible());
  EXPECT_EQ(hostkit::HostDockSite(TagEditorFrm), view.DockBottomPanel);
  EXPECT_EQ(TagEditorFrm->ActiveTagEditor(), view.ActiveHTMLFrame()->TagEditorPanel());

  const Integer shown = doc.ShowCount();
  commands.ShowMarkupEditorExecute();
  EXPECT_EQ(hostkit::ShownEditorSubViewFrame(*host.window), nullptr);
  EXPECT_EQ(doc.ShowCount(), shown + 1);
}

}  // namespace
}  // namespace markdesk
