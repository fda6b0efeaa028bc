// The host's tool palette as packages see it: the contexts that say which
// palette items apply (a package adds and removes its own, such as
// "HTMLEditorActive"), its groups of items, the tool the user selected on it,
// what an item may offer a drag (its data, its cursor), and its state
// counters.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"
#include "platform/win/ole2.h"

namespace pantil {
class TCanvas;
}

namespace hostkit {

// One item of the palette.
struct IWJEPaletteItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5F0C2A41-7B3E-4C19-9D2A-6E81F4B0C3D7}");
  using Inherited = rtl::IInterface;
  virtual rtl::String GetIDString() = 0;
  virtual rtl::String GetName() = 0;
  virtual rtl::String GetHintText() = 0;
  // Double-click or Enter on the item.
  virtual void Execute() = 0;
  virtual bool GetVisible() = 0;
  virtual rtl::String GetHelpName() = 0;
  virtual bool GetCanDelete() = 0;
  virtual void Delete() = 0;

 protected:
  ~IWJEPaletteItem() = default;
};

// The base of the items packages put on the palette: a name, an identifier
// and a hint; shown, deletable and doing nothing unless a class says else.
class TBasePaletteItem : public rtl::TInterfaced<IWJEPaletteItem> {
 public:
  rtl::String GetIDString() override { return FIDString; }
  rtl::String GetName() override { return FName; }
  rtl::String GetHintText() override { return FHint; }
  void Execute() override {}
  bool GetVisible() override { return true; }
  rtl::String GetHelpName() override { return rtl::String(); }
  bool GetCanDelete() override { return true; }
  void Delete() override {}

 protected:
  rtl::String FIDString;
  rtl::String FName;
  rtl::String FHint;
};

// A group of the palette: items and groups under a caption.
class TPaletteGroup {
 public:
  TPaletteGroup(rtl::String Caption, rtl::String IDString) : caption_(std::move(Caption)), id_(std::move(IDString)) {}
  const rtl::String& Caption() const { return caption_; }
  const rtl::String& IDString() const { return id_; }
  // A group under this one; the group keeps it.
  TPaletteGroup& AddGroup(const rtl::String& Caption, const rtl::String& IDString);
  void AddItem(const rtl::ComPtr<IWJEPaletteItem>& Item) { items_.push_back(Item); }
  const std::vector<rtl::ComPtr<IWJEPaletteItem>>& Items() const { return items_; }
  const std::vector<std::unique_ptr<TPaletteGroup>>& Groups() const { return groups_; }
  // The group of the identifier, this one or one under it; null when none.
  TPaletteGroup* FindGroup(const rtl::String& IDString);
  // Takes the group of the identifier (not this one) and what it holds away.
  bool RemoveGroup(const rtl::String& IDString);

 private:
  rtl::String caption_;
  rtl::String id_;
  std::vector<rtl::ComPtr<IWJEPaletteItem>> items_;
  std::vector<std::unique_ptr<TPaletteGroup>> groups_;
};

// Offered by the data object of a drag that started on the palette: the
// item dragged.
struct IWJEPaletteDragItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{ED77C99B-5994-4C8B-92BB-CB72B3BEEBD9}");
  using Inherited = rtl::IInterface;
  virtual rtl::ComPtr<IWJEPaletteItem> GetDragItem() = 0;

 protected:
  ~IWJEPaletteDragItem() = default;
};

// Offered by what a drag carries as OLE data (a palette item, the elements
// a designer drags): the format it describes itself with, the formats it
// gives, and the data of each.
struct IWJEPaletteOleDragItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5B524357-BB75-4C8A-B88F-954075A60FFD}");
  using Inherited = rtl::IInterface;
  virtual win::FORMATETC GetFormatEtc() = 0;
  virtual bool IsFormatSupported(const win::FORMATETC& Format) = 0;
  // False for a format or medium it does not give.
  virtual bool GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) = 0;

 protected:
  ~IWJEPaletteOleDragItem() = default;
};

// Offered by an item with a drag cursor of its own: sets it, and answers
// whether it did.
struct IWJEPaletteDragCursor : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{26DDEB04-1FFC-45B0-98E7-02AD8706AF70}");
  using Inherited = rtl::IInterface;
  virtual bool SetDragCursor() = 0;

 protected:
  ~IWJEPaletteDragCursor() = default;
};

// Offered by an item that paints its own icon: SizeKind 0, 1 and 2 ask for
// 16, 24 and 32 pixels square at (X, Y).
struct IWJEPalettePaintIcon : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{9B3E52D4-1C7A-4F08-A6E3-2D5B8C0F4E71}");
  using Inherited = rtl::IInterface;
  virtual void Paint(pantil::TCanvas& Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer SizeKind) = 0;

 protected:
  ~IWJEPalettePaintIcon() = default;
};

// A notifier a package registers with the palette: told when it is to let
// go of what it put there (a package sends it to its own notifier when it
// unregisters).
struct IWJEPaletteNotifier : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{C41F7A0E-5B2D-4E93-8A61-F07D3B9E2C58}");
  using Inherited = rtl::IInterface;
  virtual void Destroyed() = 0;

 protected:
  ~IWJEPaletteNotifier() = default;
};

// Offered by a module whose view runs palette items (a designer): the item
// is executed there.
struct IWQEPaletteItemExecute : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{70FAFCB8-EE3D-487F-B546-00E002AA7027}");
  using Inherited = rtl::IInterface;
  virtual void ExecutePaletteItem(const rtl::ComPtr<IWJEPaletteItem>& Item) = 0;

 protected:
  ~IWQEPaletteItemExecute() = default;
};

struct IWQEToolPaletteServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6963F71C-0A3F-4598-B6F6-9574CE0E6847}");
  using Inherited = rtl::IInterface;

  virtual void AddToolPaletteContext(const rtl::String& Context) = 0;
  virtual void RemoveToolPaletteContext(const rtl::String& Context) = 0;
  virtual bool HasToolPaletteContext(const rtl::String& Context) = 0;
  // The item the user selected on the palette (also the one being dragged
  // from it); null when none.
  virtual rtl::ComPtr<IWJEPaletteItem> GetSelectedTool() = 0;
  virtual void SetSelectedTool(const rtl::ComPtr<IWJEPaletteItem>& Tool) = 0;
  // Leaves no tool selected.
  virtual void ClearSelectedTool() = 0;
  // Lets the palette show what changed (counted).
  virtual void Update() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The palette's top group, under which packages add theirs.
  virtual TPaletteGroup& BaseGroup() = 0;
  // Tells the palette an item was added to a group (counted).
  virtual void ItemAdded(const rtl::ComPtr<IWJEPaletteItem>& Item) = 0;
  // The index answered removes the notifier again; removed indexes stay
  // unused.
  virtual rtl::Integer AddPaletteNotifier(const rtl::ComPtr<IWJEPaletteNotifier>& Notifier) = 0;
  virtual void RemovePaletteNotifier(rtl::Integer Index) = 0;

 protected:
  ~IWQEToolPaletteServices() = default;
};

// The in-memory host's palette: contexts are names compared ignoring case,
// each present once.
class TToolPaletteServices : public rtl::TInterfaced<IWQEToolPaletteServices> {
 public:
  void AddToolPaletteContext(const rtl::String& Context) override;
  void RemoveToolPaletteContext(const rtl::String& Context) override;
  bool HasToolPaletteContext(const rtl::String& Context) override;
  rtl::ComPtr<IWJEPaletteItem> GetSelectedTool() override { return selectedTool_; }
  void SetSelectedTool(const rtl::ComPtr<IWJEPaletteItem>& Tool) override { selectedTool_ = Tool; }
  void ClearSelectedTool() override { selectedTool_.Reset(); }
  void Update() override { ++updateCount_; }
  void BeginUpdate() override { ++updateDepth_; }
  void EndUpdate() override;
  TPaletteGroup& BaseGroup() override { return base_; }
  void ItemAdded(const rtl::ComPtr<IWJEPaletteItem>&) override { ++itemsAdded_; }
  rtl::Integer AddPaletteNotifier(const rtl::ComPtr<IWJEPaletteNotifier>& Notifier) override;
  void RemovePaletteNotifier(rtl::Integer Index) override;

  // The notifiers still registered.
  rtl::Integer PaletteNotifierCount() const;
  rtl::Integer UpdateCount() const { return updateCount_; }
  rtl::Integer ItemsAddedCount() const { return itemsAdded_; }
  // Inside BeginUpdate and EndUpdate.
  bool Updating() const { return updateDepth_ > 0; }

 private:
  std::vector<rtl::String> contexts_;
  rtl::ComPtr<IWJEPaletteItem> selectedTool_;
  std::vector<rtl::ComPtr<IWJEPaletteNotifier>> notifiers_;
  TPaletteGroup base_{rtl::String(), rtl::String()};
  rtl::Integer updateCount_ = 0;
  rtl::Integer itemsAdded_ = 0;
  rtl::Integer updateDepth_ = 0;
};

}  // namespace hostkit
