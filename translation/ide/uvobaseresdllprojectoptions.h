// The options every resource-DLL project kind shares: base language, target
// name and the resource compiler's include path, kept in the section
// "Options" of the project's settings node, and the object that answers the
// host's option interfaces on top of them, per-file ("local") options
// included. Personalities derive their options and interface objects from
// these and register their options' published properties.
#pragma once

#include <memory>

#include "platform/hostkit/core/projects.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variants.h"

namespace uvohost {

using namespace rtl;
using hostkit::ICustomProject;

class TUVOBaseResDLLOptions : public hostkit::TBaseCompilerOptions {
 public:
  TUVOBaseResDLLOptions() = default;

  virtual String GetOptionsString() = 0;
  virtual void ReadOptions(TCustomIniFile& IniFile);
  virtual void WriteOptions(TCustomIniFile& IniFile);

  Integer FBaseLang = 0;
  String FQRCCIncludePath;
  String FTargetName;
  bool LoadingDesktop = false;
  bool Modified = true;
};

struct IUVOBaseResDLLLocalOptions : IInterface {
  static constexpr TGUID IID = GUID("{467D993D-8E7F-4406-8BE9-BD6B35AB7188}");
  using Inherited = IInterface;

  virtual void EditLocalOptions(const String& FileName) = 0;
  virtual Variant GetLocalOption(const String& FileName, const String& OptionName) = 0;
  virtual void SetLocalOption(const String& FileName, const String& OptionName, const Variant& Value) = 0;

 protected:
  ~IUVOBaseResDLLLocalOptions() = default;
};

struct IUVOOptionsStringW : IInterface {
  static constexpr TGUID IID = GUID("{A65279D6-9F15-4D8B-94BE-738CB2017041}");
  using Inherited = IInterface;

  virtual String GetOptionsStringW() = 0;

 protected:
  ~IUVOOptionsStringW() = default;
};

class TUVOBaseResDLLOptionsInterface : public TInterfaced<hostkit::IOptionsString, IUVOBaseResDLLLocalOptions,
                                                          hostkit::IWQEProjectOptions, hostkit::ICustomProjectOptions> {
 public:
  // Takes Options over; AProject may be none.
  TUVOBaseResDLLOptionsInterface(const ComPtr<ICustomProject>& AProject,
                                 std::unique_ptr<TUVOBaseResDLLOptions> Options);

  String GetOptionsString() override { return FOptions->GetOptionsString(); }

  void EditLocalOptions(const String& FileName) override = 0;
  Variant GetLocalOption(const String& FileName, const String& OptionName) override;
  void SetLocalOption(const String& FileName, const String& OptionName, const Variant& Value) override;

  void EditOptions() override {}
  Variant GetOptionValue(const String&) override { return String(); }
  void SetOptionValue(const String&, const Variant&) override {}
  std::vector<String> GetOptionNames() override { return {}; }
  void SetModifiedState(bool) override {}
  bool GetModifiedState() override { return false; }
  String GetTargetName() override { return FOptions->FTargetName; }

  void Edit(const String& Caption, const String& Page) override = 0;
  TObject* GetCompilerOpts() override { return FOptions.get(); }
  bool GetLoadingDesktop() override { return FOptions->LoadingDesktop; }
  bool GetModified() override { return FOptions->Modified; }
  Variant GetOption(const String& Name) override { return GetLocalOption(u"", Name); }
  void Initialize() override {}
  void ReflectIDEOptions() override;
  void ReloadIDEOptions() override;
  void Save() override;
  void SetLoadingDesktop(bool Value) override { FOptions->LoadingDesktop = Value; }
  void SetModified(bool Value) override { FOptions->Modified = Value; }
  void SetOption(const String& Name, const Variant& Value) override { SetLocalOption(u"", Name, Value); }
  void UpdateLibraries(TStrings&) override {}

  Variant GetDebugEnvBlock() { return Variant(); }
  void SetDebugEnvBlock(const Variant&) {}

  // The local option object of FileName (letter case ignored), made by
  // CreateLocalOption on first demand.
  TPersistent* GetLocalOptionObject(const String& FileName);

 protected:
  virtual std::unique_ptr<TPersistent> CreateLocalOption() = 0;

  const std::unique_ptr<TUVOBaseResDLLOptions> FOptions;
  // File names with their local option objects (owned).
  TStringList FLocalOptions{true};
  const ComPtr<ICustomProject> FProject;
};

namespace uvobaseresdllprojectoptions {
// Publishes the shared options' properties.
void Initialize();
void Finalize();
}  // namespace uvobaseresdllprojectoptions

}  // namespace uvohost
