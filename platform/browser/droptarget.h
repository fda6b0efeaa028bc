// The browser control's own drop target: markup ("HTML Format") or text
// dragged over the page shows the caret where it would go, and dropped, it is
// put there in one undo unit, the elements that arrived selected. Points are
// the mouse's on the screen.
#pragma once

#include "platform/browser/webbrowser.h"
#include "platform/win/ole2.h"

namespace browser {

class TBrowserDropTarget : public rtl::TInterfaced<win::IDropTarget> {
 public:
  explicit TBrowserDropTarget(TWebBrowserEx& Browser) : browser_(Browser) {}

  // Data of "HTML Format", Unicode text or text is taken where the page
  // takes content; copied with Ctrl held or when the source allows no
  // move, else moved. Elsewhere (inside the objects the control itself
  // drags too), for other data and while the page is browsed, the effect is
  // none.
  rtl::HResult DragEnter(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point,
                         win::DWORD& Effect) override;
  rtl::HResult DragOver(win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;
  rtl::HResult DragLeave() override;
  // E_UNEXPECTED when the data cannot be read or put there; the page is
  // then as it was.
  rtl::HResult Drop(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;

 private:
  // The effect at the point; the caret goes there when it is not none.
  win::DWORD Track(win::DWORD KeyState, win::POINTL Point, win::DWORD Allowed);

  TWebBrowserEx& browser_;
  bool accepted_ = false;
};

// The markup a drag carries: its "HTML Format" fragment, else its Unicode
// text, else its text (in the ANSI code page), as markup text (the text
// escaped); false when it carries none of them.
bool DataObjectMarkup(win::IDataObject* DataObject, String& Markup);

}  // namespace browser
