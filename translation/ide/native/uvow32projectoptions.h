// The options of a native resource-DLL project: the shared options with the
// version information of the library it builds, written as the options
// string the linker of the library takes; the object that answers the
// host's option interfaces and shows the project's and one file's options
// dialogs; and the options of one file of the project.
#pragma once

#include <memory>

#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/ide/optionsdialogs.h"
#include "translation/ide/uvobaseresdllprojectoptions.h"

namespace uvonative {

using namespace rtl;
using uvohost::IUVOOptionsStringW;

class TUVOW32Options : public uvohost::TUVOBaseResDLLOptions {
 public:
  TUVOW32Options();

  String GetOptionsString() override { return GetOptionsStringW(); }
  void ReadOptions(TCustomIniFile& IniFile) override;
  void WriteOptions(TCustomIniFile& IniFile) override;

  // "/target:lib", then " /key:"value"" for each value that is set.
  String GetOptionsStringW();
  // The extension of the target name; setting it replaces it.
  String GetExt();
  void SetExt(const String& Value);

  String FCompany;
  String FConfiguration;
  String FCopyright;
  String FDescription;
  String FTrademark;
  String FProduct;
  String FProductVersion;
  String FTitle;
  String FFileVersion;
  String FEvidence;
  String FKeyFile;
  String FKeyName;
  // The library's locale; kept by the project, not stored here.
  Integer FLCID = 0;
  const std::unique_ptr<hostkit::TVersionInfoOptions> VerInfOptions;
};

// The options of one file of the project, edited on the file's option page.
class TUVOW32LocalOptions : public TPersistent {
 public:
  String FName;
  String FTarget;
  bool FPrivate = false;
  bool FCompile = false;
};

// The project options dialog of the host, as the personality makes it.
class TUVOW32OptionsDialog : public hostkit::TProjectOptionsDialog {
 public:
  using TProjectOptionsDialog::TProjectOptionsDialog;
};

class TUVOW32OptionsInterface
    : public TImplements<uvohost::TUVOBaseResDLLOptionsInterface, IUVOOptionsStringW, hostkit::IWQEVersionOptions> {
 public:
  // The options' target name is the project's file name with the extension
  // ".dll".
  explicit TUVOW32OptionsInterface(const ComPtr<hostkit::ICustomProject>& AProject);

  String GetOptionsStringW() override { return Options().GetOptionsStringW(); }

  // The version-information page in the host's project options dialog.
  void Edit(const String& Caption, const String& Page) override;
  // The resource option page of FileName's local options.
  void EditLocalOptions(const String& FileName) override;

  TUVOW32Options& Options() const { return static_cast<TUVOW32Options&>(*FOptions); }

  // The library's version information, as the version page edits it.
  hostkit::TVersionInfoOptions* GetVersionInfo() override { return Options().VerInfOptions.get(); }
  bool GetIncludeVersionInfo() override { return Options().VerInfOptions->IncludeVersionInfo; }
  bool GetAutoIncBuild() override { return Options().VerInfOptions->AutoIncBuild; }
  ComPtr<hostkit::ICustomProjectOptions> GetVersionProjectOptions() override { return this; }

 protected:
  std::unique_ptr<TPersistent> CreateLocalOption() override { return std::make_unique<TUVOW32LocalOptions>(); }
};

namespace uvow32projectoptions {
// Publishes the options' and the local options' properties.
void Initialize();
void Finalize();
}  // namespace uvow32projectoptions

}  // namespace uvonative
