// The host's file filters: what a buffer's text goes through between the
// file and the editor. Packages find a filter by its identifier among the
// filters of the file-filter services and give it to a buffer; the in-memory
// host offers the UTF-8 filter ("Quorvan.FileFilter.UTF8ToUTF8").
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

inline const rtl::String sUTF8FileFilterID = u"Quorvan.FileFilter.UTF8ToUTF8";

struct IWQEFileFilter : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2B6D0E93-7A41-4C58-9F1E-6C3A8D5B0F27}");
  using Inherited = rtl::IInterface;
  virtual rtl::String GetIDString() = 0;
  virtual rtl::String GetName() = 0;

 protected:
  ~IWQEFileFilter() = default;
};

struct IWQEFileFilterServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{84302AE6-646C-4547-85F1-4FB0839038E2}");
  using Inherited = rtl::IInterface;
  virtual rtl::Integer GetFilterCount() = 0;
  virtual rtl::ComPtr<IWQEFileFilter> GetFilter(rtl::Integer Index) = 0;

 protected:
  ~IWQEFileFilterServices() = default;
};

class TFileFilter : public rtl::TInterfaced<IWQEFileFilter> {
 public:
  TFileFilter(rtl::String AIDString, rtl::String AName) : id_(std::move(AIDString)), name_(std::move(AName)) {}
  rtl::String GetIDString() override { return id_; }
  rtl::String GetName() override { return name_; }

 private:
  rtl::String id_;
  rtl::String name_;
};

// The in-memory host's filters: the UTF-8 filter.
class TFileFilterServices : public rtl::TInterfaced<IWQEFileFilterServices> {
 public:
  TFileFilterServices();
  rtl::Integer GetFilterCount() override { return static_cast<rtl::Integer>(filters_.size()); }
  rtl::ComPtr<IWQEFileFilter> GetFilter(rtl::Integer Index) override;

 private:
  std::vector<rtl::ComPtr<IWQEFileFilter>> filters_;
};

}  // namespace hostkit
