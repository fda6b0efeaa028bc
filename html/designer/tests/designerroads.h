// What a road test does in the Design view and the code tab as a user does
// it, through the host driver: a click where the user sees a place.
#pragma once

#include <string>

#include "html/designer/htmlviewframe.h"
#include "platform/browser/layout.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "testing/hostdriver.h"

namespace markdesk::designertest {

// The browser of the Design view the window shows; fails the test without.
inline browser::TWebBrowserEx& ShownBrowser(testing::TEditorDriver& Editor) {
  auto* view = dynamic_cast<THTMLViewFrame*>(hostkit::ShownEditorSubViewFrame(Editor.Window()));
  if (!view || !view->ActiveHTMLFrame()) throw rtl::Exception(u"the window shows no Design view");
  return *view->ActiveHTMLFrame()->WebBrowserEx1;
}

// The first text below Node in document order: the text a user sees first
// in it, also where the browser has put it into an element of its own making.
inline const browser::CharacterNode* FirstTextBelow(const browser::Node& Node) {
  for (std::size_t i = 0; i < Node.ChildCount(); ++i) {
    const browser::Node& child = *Node.Child(i);
    if (child.Kind() == browser::NodeKind::Text) return static_cast<const browser::CharacterNode*>(&child);
    if (const browser::CharacterNode* text = FirstTextBelow(child)) return text;
  }
  return nullptr;
}

// A click in the Design view before the character Offset of the first text
// below the element Id.
inline void ClickInDesign(testing::TEditorDriver& Editor, rtl::StringView Id, std::size_t Offset) {
  browser::TWebBrowserEx& browser = ShownBrowser(Editor);
  browser::Document* page = browser.GetActiveDocument();
  for (browser::Element* e : page ? page->all() : std::vector<browser::Element*>())
    if (e->RawAttribute(u"id") == String(Id)) {
      const browser::CharacterNode* text = FirstTextBelow(*e);
      if (!text) throw rtl::Exception(u"no text in the element %s: %s", {String(Id), e->outerHTML()});
      const browser::TPoint at = browser::PointOfPlace(*text, Offset);
      Editor.ClickAt(browser, at.X + 1, at.Y + 1);
      return;
    }
  throw rtl::Exception(u"no element %s", {String(Id)});
}

// A click in the middle of the element Id's box in the Design view, as
// the user clicks an image or a control to select it.
inline void ClickOnElement(testing::TEditorDriver& Editor, rtl::StringView Id) {
  browser::TWebBrowserEx& browser = ShownBrowser(Editor);
  browser::Document* page = browser.GetActiveDocument();
  for (browser::Element* e : page ? page->all() : std::vector<browser::Element*>())
    if (e->RawAttribute(u"id") == String(Id)) {
      const browser::TRect box = browser::ElementBox(*e).getBoundingClientRect();
      Editor.ClickAt(browser, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
      return;
    }
  throw rtl::Exception(u"no element %s", {String(Id)});
}

// A click in the code tab before the first Needle of Text, the buffer as the
// user sees it.
inline void ClickInCode(testing::TEditorDriver& Editor, const std::string& Text, std::string_view Needle) {
  const std::size_t at = Text.find(Needle);
  if (at == std::string::npos) throw rtl::Exception(u"the text holds no %s", {rtl::Utf8ToString(Needle)});
  const std::size_t lineStart = Text.rfind('\n', at) == std::string::npos ? 0 : Text.rfind('\n', at) + 1;
  const auto line = static_cast<rtl::Integer>(std::count(Text.begin(), Text.begin() + at, '\n'));
  const auto column = static_cast<rtl::Integer>(rtl::Utf8ToString(Text.substr(lineStart, at - lineStart)).size());
  Editor.ClickAt(*hostkit::ShownCodeEditView(Editor.Window())->EditControl(),
                 column * hostkit::TCustomEditControl::kCharWidth + 1,
                 line * hostkit::TCustomEditControl::kLineHeight + 1);
}

}  // namespace markdesk::designertest
