// What the browser control gives a drag of the objects the user selected: the
// data, their markup as "HTML Format", and the drop source that follows the
// mouse button and Escape.
#pragma once

#include "platform/browser/webbrowser.h"
#include "platform/win/ole2.h"

namespace browser {

// The markup of objects dragged out of a browser control's page.
class TBrowserDragData : public rtl::TInterfaced<win::IDataObject> {
 public:
  TBrowserDragData(TWebBrowserEx& Source, StringView Markup) : source_(Source), markup_(Markup) {}

  // The control whose page the objects were dragged from.
  TWebBrowserEx& Source() const { return source_; }
  rtl::HResult GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override;
  rtl::HResult QueryGetData(const win::FORMATETC& Format) override;

 private:
  TWebBrowserEx& source_;
  String markup_;
};

// The control a drag's data was dragged from, when a browser control's own
// drag carries it; null for any other data.
TWebBrowserEx* DragSourceBrowser(win::IDataObject* DataObject);

// Drops when the button is let go, gives up on Escape; the system's cursors.
class TBrowserDropSource : public rtl::TInterfaced<win::IDropSource> {
 public:
  rtl::HResult QueryContinueDrag(win::BOOL EscapePressed, win::DWORD KeyState) override;
  rtl::HResult GiveFeedback(win::DWORD Effect) override;
};

}  // namespace browser
