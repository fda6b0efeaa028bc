// A designer host with the Design view registered and one editor window to
// show pages in.
#pragma once

#include <memory>

#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/ide/editorsubviews.h"

namespace markdesk::designertest {

// Show hands a module's handler, wrapped as a context, to the one window under the Design view's
// name, and View looks up the frame under that same name; FrameOf goes through the handler
// instead, and its frame is what ViewElement searches.
class TDesignViewHost : public TDesignerHost {
 public:
  TDesignViewHost() : window(std::make_unique<hostkit::TEditWindow>(nullptr)) { RegisterHTMLEditorView(); }
  ~TDesignViewHost() {
    // Reset by hand because a member outlives the destructor's body, so the window would otherwise
    // still exist when the view is unregistered.
    window.reset();
    UnRegisterHTMLEditorView();
  }

  bool Show(const hostkit::TDocModule& Doc) {
    return hostkit::ShowEditorSubView(*window, Context(Handler(Doc)), sHTMLDesignerViewName);
  }
  THTMLViewFrame* View() const {
    return dynamic_cast<THTMLViewFrame*>(hostkit::EditorSubViewFrame(*window, sHTMLDesignerViewName));
  }
  static THTMLEditorFrame* FrameOf(const hostkit::TDocModule& Doc) { return Handler(Doc).GetDesignerFrame(); }
  // The first element whose id matches exactly wins; a missing id throws, so the reference
  // returned needs no null check.
  static browser::Element& ViewElement(THTMLEditorFrame& Frame, rtl::StringView Id) {
    for (browser::Element* e : Page(Frame).all())
      if (e->RawAttribute(u"id") == rtl::String(Id)) return *e;
    throw rtl::Exception(u"no element %s", {rtl::String(Id)});
  }

  std::unique_ptr<hostkit::TEditWindow> window;
};

}  // namespace markdesk::designertest
