// What a drag from the tool palette carries into the Design view: an item
// that may or may not be positioned absolutely where it lands, and for the
// palette's selected tool, the palette item itself.
#pragma once

#include "platform/hostkit/core/toolpalette.h"

namespace markdesk {

struct IHTMLEditorDropCustomItem : rtl::IInterface {
  // The Part gives this interface no GUID; this one is the designer's own.
  static constexpr rtl::TGUID IID = rtl::GUID("{3C1E9A57-2F64-4B0D-8E3A-9B7D51C2F046}");
  using Inherited = rtl::IInterface;
  virtual bool GetSupportsAbsolutePosition() = 0;
  virtual bool GetHasDataObject() = 0;

 protected:
  ~IHTMLEditorDropCustomItem() = default;
};

struct ISelectedToolCustomItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0A51EF94-ABC5-4A45-947F-4EACE82B034D}");
  using Inherited = rtl::IInterface;
  virtual rtl::ComPtr<hostkit::IWJEPaletteItem> GetSelectedTool() = 0;

 protected:
  ~ISelectedToolCustomItem() = default;
};

class TSelectedToolCustomItem : public rtl::TInterfaced<IHTMLEditorDropCustomItem, ISelectedToolCustomItem> {
 public:
  explicit TSelectedToolCustomItem(const rtl::ComPtr<hostkit::IWJEPaletteItem>& ASelectedTool)
      : FSelectedTool(ASelectedTool) {}
  bool GetSupportsAbsolutePosition() override { return true; }
  bool GetHasDataObject() override { return true; }
  rtl::ComPtr<hostkit::IWJEPaletteItem> GetSelectedTool() override { return FSelectedTool; }

 private:
  rtl::ComPtr<hostkit::IWJEPaletteItem> FSelectedTool;
};

}  // namespace markdesk
