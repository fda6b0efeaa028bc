// The host's library loading: a package asks the host to load a library from
// the host's own folders; the library then adds the services it brings to
// the host's services object, where packages find them by interface. A
// loaded library stays loaded while the process runs, as objects it made
// may outlive the host that loaded it; a new host lets it register again.
#pragma once

#include <set>
#include <string>

#include "platform/hostkit/core/services.h"
#include "platform/rtl/system.h"

namespace hostkit {

struct IWQELibraryServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B7D01D1D-5414-48E8-A691-090A0B191D6D}");
  using Inherited = rtl::IInterface;

  // Slot 7. Loads the library of FileName (through the path layer) once and
  // lets it register; a later call for the same file only answers S_OK.
  // E_FAIL when the file cannot be loaded or has no registration entry.
  virtual rtl::HResult LoadLibrary(const rtl::String& FileName) = 0;

 protected:
  ~IWQELibraryServices() = default;
};

// The entry a library exports under the name kLibraryRegisterEntry; the host
// calls it once, after loading, with its services object.
using TLibraryRegisterProc = void (*)(TIDEServices& Services);
inline constexpr char kLibraryRegisterEntry[] = "HostLibraryRegister";

class TLibraryServices : public rtl::TInterfaced<IWQELibraryServices> {
 public:
  explicit TLibraryServices(TIDEServices& Services) : services_(Services) {}
  rtl::HResult LoadLibrary(const rtl::String& FileName) override;

  // How many libraries this host loaded (one loaded twice counts once).
  rtl::Integer LoadCount() const { return loadCount_; }

 private:
  TIDEServices& services_;
  // The libraries this host loaded, by mapped file name.
  std::set<std::string> loaded_;
  rtl::Integer loadCount_ = 0;
};

// The host's own program folder ("bin"), with a trailing delimiter; empty
// until set.
const rtl::String& HostBinFolder();
void SetHostBinFolder(const rtl::String& Folder);

}  // namespace hostkit
