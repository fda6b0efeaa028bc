// The host's project manager: the places of its project tree that show a
// file (locations), which can be renamed with the file; and the container
// manager's file filters for adding files to projects.
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::String;

// A node of the project tree.
struct IGraphLocation : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3A8F61D2-7C45-4E90-B1D3-5F2A9C7E6B08}");
  using Inherited = rtl::IInterface;

  // The full path of the file the node shows.
  virtual String GetFileName() = 0;

 protected:
  ~IGraphLocation() = default;
};

// A location whose file can be renamed.
struct IGraphLocationRename : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{BD3022FA-B288-4BF5-BC6A-64361C0161F0}");
  using Inherited = rtl::IInterface;

  virtual void Rename(const String& NewFileName) = 0;
  virtual bool CanRename() = 0;

 protected:
  ~IGraphLocationRename() = default;
};

class TProjectManager {
 public:
  void AddLocation(const ComPtr<IGraphLocation>& Location) { locations_.push_back(Location); }
  void Clear() { locations_.clear(); }
  // The locations that show FileName (compared as file names), in the
  // tree's order.
  std::vector<ComPtr<IGraphLocation>> GetLocations(const String& FileName);

 private:
  std::vector<ComPtr<IGraphLocation>> locations_;
};

TProjectManager& ProjectManager();

// The file filters of the host's file dialogs: pairs of a text and a
// pattern list, joined by '|'.
inline const String sCppAddFileFilter = u"C++ 源文件 (*.cpp;*.c;*.cc)|*.cpp;*.c;*.cc|头文件 (*.h;*.hpp)|*.h;*.hpp";
inline const String sPasAddFileFilter = u"单元 (*.pas)|*.pas|窗体 (*.mfm)|*.mfm";

}  // namespace hostkit
