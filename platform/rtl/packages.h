// Unit start-up and shutdown, and package loading.
//
// A unit with start-up or shutdown code lists an Initialize/Finalize pair in
// its package's ordered unit table; the package exports load and unload entry
// points that run the table:
//
//   const rtl::TUnitInfo kUnits[] = {{"Uvostrs", &uvostrs::Initialize, &uvostrs::Finalize}};
//   RTL_PACKAGE(uvohost, kUnits, uvobase)
//
// exports uvohost_PackageLoad and uvohost_PackageUnload. Loads are counted per
// package in one process-wide table: the first load loads the packages named
// after the unit table (uvobase here) and then runs the Initialize functions in
// order; the last unload runs the Finalize functions in reverse order and then
// unloads those packages. Further loads and unloads only count.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace rtl {

struct TUnitInfo {
  const char* Name;
  // Either may be null.
  void (*Initialize)();
  void (*Finalize)();
};

// The exported entry points of a package.
struct TPackageEntries {
  void (*Load)();
  void (*Unload)();
};

// A module handle of a package opened by LoadPackage; 0 is no package.
using TPackageHandle = std::uintptr_t;

// Opens the package file with dlopen and runs its load entry point
// "<file stem>_PackageLoad". Raises EPackageError "Can't load package %s.\n%s"
// (the file name and the loader's reason) when the file cannot be opened or
// lacks its entry points. When a unit's Initialize raises, the file is closed
// again and that exception propagates.
TPackageHandle LoadPackage(const String& path);
// Runs the package's unload entry point and closes the file. Raises
// EPackageError for a handle that LoadPackage did not return (or that was
// unloaded as often as it was loaded).
void UnloadPackage(TPackageHandle module);
// Whether the package named (its file stem, as "uvobase"; letter case is
// ignored) has been started and not yet shut down, however it was loaded.
bool IsPackageLoaded(const String& name);

namespace detail {
// The work of the exported entry points. Initialize exceptions propagate
// after the units already started were shut down in reverse order and the
// required packages unloaded again; the package then does not count as loaded.
void LoadUnits(const char* package, std::span<const TUnitInfo> units, std::initializer_list<TPackageEntries> required);
void UnloadUnits(const char* package, std::span<const TUnitInfo> units,
                 std::initializer_list<TPackageEntries> required);
}  // namespace detail

}  // namespace rtl

#define RTL_DETAIL_PARENS ()
#define RTL_DETAIL_EXPAND(...) RTL_DETAIL_EXPAND2(RTL_DETAIL_EXPAND2(RTL_DETAIL_EXPAND2(__VA_ARGS__)))
#define RTL_DETAIL_EXPAND2(...) RTL_DETAIL_EXPAND1(RTL_DETAIL_EXPAND1(RTL_DETAIL_EXPAND1(__VA_ARGS__)))
#define RTL_DETAIL_EXPAND1(...) __VA_ARGS__
// Applies macro(x) to every argument, for the packages a package requires.
#define RTL_DETAIL_FOR_EACH(macro, ...) __VA_OPT__(RTL_DETAIL_EXPAND(RTL_DETAIL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define RTL_DETAIL_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(RTL_DETAIL_FOR_EACH_AGAIN RTL_DETAIL_PARENS(macro, __VA_ARGS__))
#define RTL_DETAIL_FOR_EACH_AGAIN() RTL_DETAIL_FOR_EACH_STEP

// Declares the entry points of a package, for code that calls them directly.
#define RTL_DECLARE_PACKAGE(pkg)                                              \
  extern "C" __attribute__((visibility("default"))) void pkg##_PackageLoad(); \
  extern "C" __attribute__((visibility("default"))) void pkg##_PackageUnload();
#define RTL_DETAIL_PACKAGE_ENTRIES(pkg) ::rtl::TPackageEntries{&pkg##_PackageLoad, &pkg##_PackageUnload},

// Defines the entry points of package pkg over its unit table; the further
// arguments name the packages it links against, started before it.
#define RTL_PACKAGE(pkg, units, ...)                                                                         \
  RTL_DETAIL_FOR_EACH(RTL_DECLARE_PACKAGE, __VA_ARGS__)                                                      \
  RTL_DECLARE_PACKAGE(pkg)                                                                                   \
  extern "C" void pkg##_PackageLoad() {                                                                      \
    ::rtl::detail::LoadUnits(#pkg, units, {RTL_DETAIL_FOR_EACH(RTL_DETAIL_PACKAGE_ENTRIES, __VA_ARGS__)});   \
  }                                                                                                          \
  extern "C" void pkg##_PackageUnload() {                                                                    \
    ::rtl::detail::UnloadUnits(#pkg, units, {RTL_DETAIL_FOR_EACH(RTL_DETAIL_PACKAGE_ENTRIES, __VA_ARGS__)}); \
  }
