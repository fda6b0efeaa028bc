// How the host makes new projects and modules and touches their files. A
// package describes a new project or module by a creator whose answers the
// host reads, and the host makes it: a made project is opened in the host and
// joins the main group, its main source, when the creator has one, opened as
// a document; a made module is opened as a document with the creator's text
// and listed by its owning project.
#pragma once

#include <vector>

#include "platform/hostkit/core/host.h"

namespace hostkit {

// A source text the host is handed; its name may be empty (a project not
// saved yet), its text too (a file that is only named).
struct IWQEFile : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6E2A41F3-8B07-4C5D-9E1A-2F3B4C5D6E7F}");
  using Inherited = rtl::IInterface;
  virtual String GetFileName() = 0;
  virtual String GetSource() = 0;

 protected:
  ~IWQEFile() = default;
};

// The host's string file: a name and a text held as they were given.
class TStringFile : public rtl::TInterfaced<IWQEFile> {
 public:
  TStringFile(const String& FileName, const String& Source) : fileName_(FileName), source_(Source) {}
  String GetFileName() override { return fileName_; }
  String GetSource() override { return source_; }

 private:
  const String fileName_;
  const String source_;
};

ComPtr<IWQEFile> MakeHostFile(const String& FileName, const String& Source = String());

struct IWQEProjectCreator : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{04BBA160-E0CC-11D0-B332-444553540000}");
  using Inherited = rtl::IInterface;
  virtual String GetFileName() = 0;
  virtual String GetBaseName() = 0;
  virtual String GetPersonality() = 0;
  virtual bool GetShowSource() = 0;
  virtual String GetFrameworkType() = 0;
  virtual Integer GetAppType() = 0;
  virtual std::vector<String> GetSupportedPlatforms() = 0;
  virtual String PreferredPlatform() = 0;
  virtual String GetMainSourceTemplate() = 0;
  // The file the new project is made from; null for a new, unnamed one.
  virtual ComPtr<IWQEFile> GetSource() = 0;
  // The project text in the host's old project format; null for none.
  virtual ComPtr<IWQEFile> GetMakeSource() = 0;
  // The host made the project module; the creator sets it up.
  virtual void CreateDefaultModule(const ComPtr<IWQEProject>& Project) = 0;
  // Sets the new project's options before it is first saved.
  virtual void SetInitialOptions(rtl::IInterface* Project) = 0;

 protected:
  ~IWQEProjectCreator() = default;
};

// A creator of a plain project: no name or source, the host's framework and
// platforms; package creators replace what they describe.
class TDefaultCreator : public rtl::TInterfaced<IWQEProjectCreator> {
 public:
  String GetFileName() override { return String(); }
  String GetBaseName() override { return String(); }
  String GetPersonality() override { return String(); }
  bool GetShowSource() override { return false; }
  String GetFrameworkType() override { return u"Pantil"; }
  Integer GetAppType() override { return 0; }
  std::vector<String> GetSupportedPlatforms() override { return {u"Win32"}; }
  String PreferredPlatform() override { return u"Win32"; }
  String GetMainSourceTemplate() override { return String(); }
  ComPtr<IWQEFile> GetSource() override { return nullptr; }
  ComPtr<IWQEFile> GetMakeSource() override { return nullptr; }
  void CreateDefaultModule(const ComPtr<IWQEProject>&) override {}
  void SetInitialOptions(rtl::IInterface*) override {}
};

struct IWQEModuleCreator : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6EDB9B9A-F57A-11D1-AB23-00C04FB16FB3}");
  using Inherited = rtl::IInterface;
  virtual String GetCreatorType() = 0;
  virtual String GetImplFileName() = 0;
  // The project the module joins; null for none.
  virtual ComPtr<IWQEModule> GetOwner() = 0;
  virtual ComPtr<IWQEFile> NewImplSource(const String& ModuleIdent, const String& FormIdent,
                                         const String& AncestorIdent) = 0;

 protected:
  ~IWQEModuleCreator() = default;
};

// The host's test-project service: wraps a package's project creator into
// one that also sets the new project up for testing.
struct IWQETestProjectService : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{BB24B512-8BFB-4106-B527-3A8BF9FA10FC}");
  using Inherited = rtl::IInterface;
  // Slot 3. ConsoleRunner: the tests run without a window; the two reserved
  // arguments are 0.
  virtual rtl::HResult WrapProjectCreator(const ComPtr<IWQEProjectCreator>& Creator, bool ConsoleRunner,
                                          Integer Reserved1, Integer Reserved2, const String& SearchPath,
                                          ComPtr<IWQEProjectCreator>& Result) = 0;

 protected:
  ~IWQETestProjectService() = default;
};

// Whether the next project made joins the main project group (it does unless
// told otherwise); the group's own setting, read by CreateMSBProject.
void SetNewProjectJoinsGroup(bool Value);

// Makes the project Creator describes with Personality and the project
// template TemplateName, opens it in the running host and answers it.
ComPtr<IWQEProject> CreateMSBProject(const ComPtr<IWQEProjectCreator>& Creator, const String& Personality,
                                     const String& TemplateName, bool Flag);
// Makes the module Creator describes in the running host and answers it.
ComPtr<IWQEModule> CreateModule(const ComPtr<IWQEModuleCreator>& Creator);

// Opens the project of FileName from Document (CreateXmlProjectFile) through
// the creation trait of the personality the document names, and adds it to
// the running host's group; none without a host or without that trait.
ComPtr<TCustomProject> LoadProjectFile(const String& FileName, xml::TXMLDocument Document);

}  // namespace hostkit
