// The descriptor every design package exports: our own binary interface
// between the form translator and the design packages it loads (README.md,
// "Design packages"). A package defines it once with KVW_DESIGN_PACKAGE.
#pragma once

#include <cstdint>

namespace mfm160 {

// The package information flags.
// The package may only be used at run time, never by a designer.
inline constexpr std::uint32_t pkgRunTimeOnly = 0x00000004;
// The package was built in a way this loader cannot use.
inline constexpr std::uint32_t pkgIncompatible = 0x00000008;
// Who produced the package: four producers, of which only the last two make
// packages this loader can use.
inline constexpr std::uint32_t pkgProducerMask = 0x0C000000;
inline constexpr std::uint32_t pkgProducerLegacy = 0x00000000;
inline constexpr std::uint32_t pkgProducerUnknown = 0x04000000;
inline constexpr std::uint32_t pkgProducerCompatible = 0x08000000;
inline constexpr std::uint32_t pkgProducerCurrent = 0x0C000000;

// One unit of a design package. Register (may be null) puts the unit's
// component classes on the palette through pantil::RegisterComponents.
struct TDesignPackageUnit {
  // UTF-8.
  const char* Name;
  void (*Register)();
};

// "KVWDPKG1" in the bytes of a little-endian word.
inline constexpr std::uint64_t kDesignPackageMagic = 0x31474B504457564B;

// Exported by every design package under the name kDesignPackageSymbol.
// Magic and Flags come first and hold no pointer, so they can be read from
// the file without loading it.
struct TDesignPackageDescriptor {
  std::uint64_t Magic;
  std::uint32_t Flags;
  std::uint32_t UnitCount;
  // UTF-8; null or empty when the package has no description.
  const char* Description;
  // UnitCount units in the order the package contains them.
  const TDesignPackageUnit* Units;
};

inline constexpr char kDesignPackageSymbol[] = "KvwDesignPackage";

}  // namespace mfm160

// Defines the descriptor of a design package: its flags, its description
// (a string literal or nullptr) and its units, each as {"Name", &Register}.
#define KVW_DESIGN_PACKAGE(flags, description, ...)                                                               \
  namespace {                                                                                                     \
  const ::mfm160::TDesignPackageUnit kvwDesignPackageUnits[] = {__VA_ARGS__};                                     \
  }                                                                                                               \
  extern "C" __attribute__((visibility("default"))) const ::mfm160::TDesignPackageDescriptor KvwDesignPackage = { \
      ::mfm160::kDesignPackageMagic, (flags),                                                                     \
      static_cast<std::uint32_t>(sizeof kvwDesignPackageUnits / sizeof kvwDesignPackageUnits[0]), (description),  \
      kvwDesignPackageUnits};
