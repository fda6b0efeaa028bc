// A resource-DLL project kind of the tests, and the host, package and
// application its tests run in.
#pragma once

#include <filesystem>
#include <fstream>

#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "translation/ide/tests/uvohost_fixture.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/ide/uvobaseresdllprojectoptions.h"

namespace uvohost {

inline const String kResDLLPersonality = u"W32ResourceDLL.Personality";

class TTestResDLLOptions : public TUVOBaseResDLLOptions {
 public:
  String GetOptionsString() override { return String(); }
};

class TTestResDLLOptionsInterface : public TUVOBaseResDLLOptionsInterface {
 public:
  explicit TTestResDLLOptionsInterface(const ComPtr<ICustomProject>& AProject)
      : TUVOBaseResDLLOptionsInterface(AProject, std::make_unique<TTestResDLLOptions>()) {}
  void EditLocalOptions(const String&) override {}
  void Edit(const String&, const String&) override {}

 protected:
  std::unique_ptr<TPersistent> CreateLocalOption() override { return nullptr; }
};

// Entries of files named "*.bad" cannot be made.
class TTestResDLLProject : public TUVOBaseResDLLProject {
 public:
  using TUVOBaseResDLLProject::TUVOBaseResDLLProject;

  String GetDefaultProjectPersonality() override { return kResDLLPersonality; }
  ComPtr<IInterface> GetModuleIntf() override {
    if (!CachedModuleIntf()) SetModuleIntf(ComPtr<ICustomProject>(MakeInterfaced<TUVOBaseResDLLCodeIProject>(*this)));
    return CachedModuleIntf();
  }
  // The options reach the project through its companion, which does not
  // keep the project alive.
  ComPtr<ICustomProjectOptions> GetOptions() override {
    if (!FOptions) FOptions = MakeInterfaced<TTestResDLLOptionsInterface>(GetModuleIntf().Query<ICustomProject>());
    return FOptions;
  }
  TCustomFileEntry* AddFile(const String& FileName, const String& ContainerId, bool Modify) override {
    if (FileName.ends_with(u".bad")) throw Exception(u"Unreadable entry %s", {FileName});
    FFileList.push_back(hostkit::ContainerManager().CreateFileEntry(FileName, ContainerId, nullptr));
    if (Modify) MarkModified();
    return FFileList.back().get();
  }
};

class ResDLLProjectTest : public UVOHostTest {
 protected:
  void TearDown() override {
    hostkit::ContainerManager().UnregisterFileKind(u"RCContainer");
    UVOHostTest::TearDown();
  }

  // The project of the host file name FileName (read when the file exists),
  // in a folder that exists.
  static ComPtr<TTestResDLLProject> Open(const String& FileName) {
    std::filesystem::create_directories(
        std::filesystem::path(StringToUtf8(hostkit::MapHostPath(FileName))).parent_path());
    return OpenResDLLProject<TTestResDLLProject>(nullptr, FileName, nullptr, u"ResourceDLL", xml::TXMLDocument());
  }

  // Writes Text into the file of the host file name FileName.
  static void Write(const String& FileName, const std::string& Text) {
    const std::filesystem::path path(StringToUtf8(hostkit::MapHostPath(FileName)));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << Text;
  }

  // A project file whose personality node holds Body.
  static void WriteProject(const String& FileName, const std::string& Body) {
    Write(FileName, "<Project><W32ResourceDLL.Personality>" + Body + "</W32ResourceDLL.Personality></Project>");
  }

  static std::vector<String> Files(TUVOBaseResDLLProject& Project) {
    std::vector<String> names;
    for (const auto& entry : Project.FileList()) names.push_back(entry->FileName());
    return names;
  }

  testing::ApplicationScope app_;
};

}  // namespace uvohost
