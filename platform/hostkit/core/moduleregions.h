// What a module handler tells the code editor about its file: the regions
// the editor can fold, and the errors it marks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/hostkit/core/editinterfaces.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace hostkit {

enum TWQERegionKind : rtl::Byte { rkRegion = 0, rkIf = 1, rkGlobal = 2, rkNamespace = 3, rkType = 4, rkMethod = 5 };

// A foldable region: from its start to its stop character.
struct TWQERegion {
  TWQERegionKind RegionKind = rkRegion;
  TWQECharPos Start;
  TWQECharPos Stop;
  rtl::String Name;
  bool Active = true;
};
using TWQERegions = std::vector<TWQERegion>;

// An error the editor marks: its text and where it starts and ends.
struct TWQEError {
  rtl::String Text;
  TWQECharPos Start;
  TWQECharPos Stop;
};
using TWQEErrors = std::vector<TWQEError>;

struct IWQEModuleRegions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3C6E1F0A-92B4-4D57-A8E1-7B0D5F24C913}");
  using Inherited = rtl::IInterface;

  virtual TWQERegions GetRegions(const rtl::String& FileName) = 0;

 protected:
  ~IWQEModuleRegions() = default;
};

struct IWQEModuleErrors : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0B5E93D4-6C21-4F7A-9E38-A4D1C02F6B81}");
  using Inherited = rtl::IInterface;

  virtual TWQEErrors GetErrors(const rtl::String& FileName) = 0;

 protected:
  ~IWQEModuleErrors() = default;
};

// A parser of a file's regions: both what a module handler tells the code
// editor, from one parse.
struct IWQERegions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8F234BA7-5582-4559-8C14-10FDB279E96B}");
  using Inherited = rtl::IInterface;

  virtual TWQERegions GetRegions(const rtl::String& FileName) = 0;
  virtual TWQEErrors GetErrors(const rtl::String& FileName) = 0;

 protected:
  ~IWQERegions() = default;
};

}  // namespace hostkit
