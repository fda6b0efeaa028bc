// Paste and a palette snippet dropped in the Design view of a page the host
// opened, through the drop target the frame gave the browser, saved to the
// file.
#include <gtest/gtest.h>

#include "html/designer/htmlframedrop.h"
#include "html/designer/tests/designertesting.h"
#include "html/designer/tests/dropfixture.h"
#include "platform/hostkit/core/toolpalette_dragdrop.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

TEST(DesignerDrop, APasteAndADroppedSnippletReachTheFileInTheUsersLayout) {
  TDesignerHost host;
  hostkit::TDocModule& doc =
      host.Open(u"drop.html", "<html>\n<body>\n  <p>Grüße</p>\n  <div id=\"box\"></div>\n</body>\n</html>\n");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  browser::Document& page = TDesignerHost::Page(frame);
  browser::Element& para = *page.getElementsByTagName(u"p")[0];
  browser::MarkupPointer end(page);
  end.MoveAdjacentToElement(para, browser::Adjacency::BeforeEnd);
  page.Selection().SetSelectionType(browser::SelectionType::Text, nullptr);
  page.Selection().AddSegment(end, end);
  designertest::CopyHTML(" <b>世界</b>");
  frame.DropAccess().PasteFromClipboard();
  pantil::Clipboard().Clear();

  const ComPtr<hostkit::IWJEPaletteItem> snipplet(new droptest::TTestSnipplet(u"<hr id=\"rule\">"));
  host.host.Palette().SetSelectedTool(snipplet);
  const ComPtr<win::IDataObject> data(new hostkit::TPaletteDragDataObject(nullptr, snipplet));
  // The drop target OLE finds over the Design view's window.
  win::IDropTarget* target = win::RegisteredDropTarget(frame.WebBrowserEx1->Handle());
  win::TDragLoop loop(data.get(), nullptr, win::DROPEFFECT_COPY);
  loop.MoveTo(target, 400, 5);
  loop.Release();
  EXPECT_EQ(loop.Effect(), win::DROPEFFECT_COPY);

  ASSERT_TRUE(doc.Save());
  const std::string saved = host.FileBytes(doc);
  EXPECT_NE(saved.find("<p>Grüße <b>世界"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<hr id=\"rule\">"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<div id=\"box\"></div>"), std::string::npos) << saved;
}

}  // namespace
}  // namespace markdesk
