// A page in the browser with the frame's drop, insertion and paste answers
// over it (snapping to an 8-pixel grid when asked) and the Design view's
// drop target over its window, a host for the palette, and HTML snippets to
// put on the palette and drag from it.
#pragma once

#include <gtest/gtest.h>

#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlsnipplet.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace markdesk::droptest {

// A palette snippet as the palette offers it: its markup, and the same as
// OLE data when dragged.
class TTestSnipplet
    : public rtl::TImplements<hostkit::TBasePaletteItem, ISnippletItem, hostkit::IWJEPaletteOleDragItem> {
 public:
  explicit TTestSnipplet(const String& Html) : data_(new htmloledroptarget::TSnippletItem(Html)) { FName = Html; }
  String GetSnippletText() override { return data_->SnippletText(); }
  Integer GetSnippletID() override { return 0; }
  String GetEditorOpts() override { return u"Quorvan.EditOptions.HTML"; }
  void Reserved() override {}
  win::FORMATETC GetFormatEtc() override { return data_->GetFormatEtc(); }
  bool IsFormatSupported(const win::FORMATETC& Format) override { return data_->IsFormatSupported(Format); }
  bool GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override { return data_->GetData(Format, Medium); }

 private:
  ComPtr<htmloledroptarget::TSnippletItem> data_;
};

class TDropPage {
 public:
  TDropPage() {
    editHost.SetBrowser(&browser);
    editHost.SetSnapToGrid(true);
    // As the frame answers the browser's request for each page.
    browser.OnGetDropTarget = [this](rtl::TObject*, const ComPtr<win::IDropTarget>& Own,
                                     ComPtr<win::IDropTarget>& Target) { Target = access.GetDropTarget(Own); };
  }
  // The drop target OLE finds over the page's window.
  win::IDropTarget* DropTarget() { return win::RegisteredDropTarget(browser.Handle()); }
  void Load(rtl::StringView Html) { browser.LoadFromString(Html); }
  browser::Document& Doc() { return *browser.GetActiveDocument(); }
  Element* Get(const char* Id) {
    for (Element* e : Doc().all()) {
      if (e->RawAttribute(u"id") == rtl::Utf8ToString(Id)) return e;
    }
    ADD_FAILURE() << "no element " << Id;
    return nullptr;
  }
  void Select(std::initializer_list<const char*> Ids) {
    auto range = browser::HTMLControlRange::Create(*Doc().Body());
    for (const char* id : Ids) range->add(*Get(id));
    range->select();
  }
  String Style(const char* Id) { return browser::HTMLStyle(*Get(Id)).cssText(); }
  TPoint Place(const char* Id) {
    const browser::HTMLStyle style(*Get(Id));
    return {style.pixelLeft(), style.pixelTop()};
  }
  // Puts a palette item on the palette as its selected tool.
  void SelectTool(const ComPtr<hostkit::IWJEPaletteItem>& Item) { host.Palette().SetSelectedTool(Item); }

  testing::ApplicationScope app;
  hostkit::THost host;
  TWebBrowserEx browser{nullptr};
  browser::THTMLEditHost editHost{nullptr};
  THTMLFrameDropAccess access{browser, &editHost};
};

}  // namespace markdesk::droptest
