// What a page's module handler offers the designer: the Design view asks
// it for the page's frame and tells it when that frame is shown; the frame's
// write-back is handed the page's buffer through it. Below the frame and the
// handler, so the frame needs none of the handler's header.
#pragma once

#include "platform/hostkit/core/modules.h"

namespace markdesk {

using rtl::ComPtr;

class THTMLEditorFrame;

struct IHTMLDesignerModule : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{58389339-FE4B-4B00-98E6-5FF1BBBC3E16}");
  using Inherited = rtl::IInterface;

  // The module's designer frame, made on first call.
  virtual THTMLEditorFrame* GetHTMLEditor() = 0;
  // The Design view shows the module's frame: the handler hands the frame
  // its source editor to load when the page is due for a reload.
  virtual void DesignerActivating() = 0;
  virtual void Hide() = 0;
  virtual bool GetShowTab() = 0;
  // The module's designer frame when it has one; never makes one.
  virtual THTMLEditorFrame* GetDesignerFrame() = 0;

 protected:
  ~IHTMLDesignerModule() = default;
};

// The page's buffer: what the frame's write-back reads and replaces, and
// whether the user must first agree to change it.
struct IHtmUpdater : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5C9BB30F-595A-4694-BC43-5979FA79AA15}");
  using Inherited = rtl::IInterface;

  virtual ComPtr<hostkit::IWQEEditReader> CreateReader() = 0;
  virtual ComPtr<hostkit::IWQEEditWriter> CreateWriter() = 0;
  virtual ComPtr<hostkit::IWQESourceEditor> GetSourceEditor() = 0;
  virtual bool GetReadOnly() = 0;

 protected:
  ~IHtmUpdater() = default;
};

}  // namespace markdesk
