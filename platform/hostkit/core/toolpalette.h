// The host's tool palette as packages see it: the contexts that say which
// palette items apply (a package adds and removes its own, such as
// "HTMLEditorActive"), the tool the user selected on it, and its state
// counters.
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace hostkit {

struct IWQEToolPaletteServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6963F71C-0A3F-4598-B6F6-9574CE0E6847}");
  using Inherited = rtl::IInterface;

  virtual void AddToolPaletteContext(const rtl::String& Context) = 0;
  virtual void RemoveToolPaletteContext(const rtl::String& Context) = 0;
  virtual bool HasToolPaletteContext(const rtl::String& Context) = 0;
  // The name of the palette item the user selected; empty when none.
  virtual rtl::String GetSelectedTool() = 0;
  virtual void SetSelectedTool(const rtl::String& Tool) = 0;
  // Leaves no tool selected.
  virtual void ClearSelectedTool() = 0;
  // Lets the palette show what changed (counted).
  virtual void Update() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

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
  rtl::String GetSelectedTool() override { return selectedTool_; }
  void SetSelectedTool(const rtl::String& Tool) override { selectedTool_ = Tool; }
  void ClearSelectedTool() override { selectedTool_.clear(); }
  void Update() override { ++updateCount_; }
  void BeginUpdate() override { ++updateDepth_; }
  void EndUpdate() override;

  rtl::Integer UpdateCount() const { return updateCount_; }
  // Inside BeginUpdate and EndUpdate.
  bool Updating() const { return updateDepth_ > 0; }

 private:
  std::vector<rtl::String> contexts_;
  rtl::String selectedTool_;
  rtl::Integer updateCount_ = 0;
  rtl::Integer updateDepth_ = 0;
};

}  // namespace hostkit
