// The faces a package's wizard shows the host's gallery of new items beyond
// the plain wizard (gallery.h): its author, comment, page and icon, the
// designer it works with, its gallery category and personality. A project
// wizard answers them all; the host lists it among the new projects.
#pragma once

#include "platform/hostkit/ide/gallery.h"

namespace hostkit {

struct IWQERepositoryWizard : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B75C0CE1-EEA6-11D1-9504-00608CCBF153}");
  using Inherited = rtl::IInterface;

  virtual String GetAuthor() = 0;
  virtual String GetComment() = 0;
  virtual String GetPage() = 0;
  // The name of the wizard's icon among its package's resources.
  virtual String GetGlyph() = 0;

 protected:
  ~IWQERepositoryWizard() = default;
};

struct IWQERepositoryWizard60 : IWQERepositoryWizard {
  static constexpr rtl::TGUID IID = rtl::GUID("{08FCCD88-3A21-4281-ADC9-62FC034CDD12}");
  using Inherited = IWQERepositoryWizard;

  virtual String GetDesigner() = 0;

 protected:
  ~IWQERepositoryWizard60() = default;
};

struct IWQERepositoryWizard80 : IWQERepositoryWizard60 {
  static constexpr rtl::TGUID IID = rtl::GUID("{D7714D41-BC4A-445E-B695-25A65C2F561E}");
  using Inherited = IWQERepositoryWizard60;

  // None when the host has no gallery.
  virtual TGalleryCategory* GetGalleryCategory() = 0;
  virtual String GetPersonality() = 0;

 protected:
  ~IWQERepositoryWizard80() = default;
};

struct IWQEProjectWizard : IWQERepositoryWizard {
  static constexpr rtl::TGUID IID = rtl::GUID("{36C8BF36-EFFE-11D1-AB1D-00C04FB16FB3}");
  using Inherited = IWQERepositoryWizard;

 protected:
  ~IWQEProjectWizard() = default;
};

}  // namespace hostkit
