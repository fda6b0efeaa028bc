// A translator package for the main window's tests: started, it registers one
// file type (XLATPKG_DESC, extension XLATPKG_EXT) and shut down it takes the
// type away again. Built under the names of the default translator packages,
// so that the window finds it where it looks for them.
#include "platform/rtl/packages.h"
#include "translation/manager/tests/uvofiletypedouble.h"

namespace {

uvobase::ComPtr<uvobase::IUVOFileType> FileType;

void Initialize() {
  FileType = uvobase::MakeInterfaced<uvobase::TUVOTestFileType>(XLATPKG_DESC, XLATPKG_EXT, XLATPKG_DESC);
  uvobase::RegisterUVOFileType(FileType);
}

void Finalize() {
  uvobase::UnRegisterUVOFileType(FileType);
  FileType = nullptr;
}

const rtl::TUnitInfo kUnits[] = {{"Xlatpkg", &Initialize, &Finalize}};

}  // namespace

// The package's name is a macro: expanded here, before the entry points are
// named after it.
#define XLATPKG_DEFINE(name) RTL_PACKAGE(name, kUnits)
XLATPKG_DEFINE(XLATPKG)
