// What the resource-DLL update run asks of the native personality: one
// project handler per language edition of the host, which makes sure a
// source project was compiled so that its resource-string map file exists,
// switches that file's generation on around a host compile and names it;
// and the creator that writes a language's library source and makes or
// brings up to date the language's resource-DLL project in the host's group.
// The unit registers them with the update run while the package is loaded.
#pragma once

#include <vector>

#include "translation/ide/uvobaseresdllproject.h"

namespace uvonative {

using namespace rtl;
using hostkit::TCustomProject;

// A file at a language project's name that is no project of this
// personality, or that cannot be read.
inline const String sNotAResDLLProject = u"\"%s\"不是资源 DLL 工程，无法使用。";

class TUVOWin32ResDLLProjectHandler : public TInterfaced<uvohost::IUVOResDLLProjectHandler> {
 public:
  // Puts back the options' modified flag that BeforeCompile saved.
  void AfterCompile(TCustomProject* Project) override;
  // Saves the options' modified flag and switches "GenMQC" on.
  void BeforeCompile(TCustomProject* Project) override;
  // False when the run must skip the project; the user has been told why.
  // With SkipMissingMapFile a missing map file is gone without, as the
  // user's Cancel to the question whether to compile for it does.
  bool CheckCompiled(TCustomProject* Project, const std::vector<Cardinal>& LCIDs, bool SkipMissingMapFile) override;
  void GetPersonality(TCustomProject* Project, String& Name) override;

 protected:
  void SwitchMapFileOn(TCustomProject* Project, const String& Option);
  bool HasPersonality(TCustomProject* Project, const String& Personality);
  // The map file beside the project's output file; for a package without
  // options in the host's package output folder, else beside the project.
  // Both empty once the user chose to go on without it.
  void MapFileNames(TCustomProject* Project, String& MapFile, String& SourceFile);

 private:
  bool FModifiedSave = false;
  bool FSkipMQC = false;
};

// The Object Pascal edition's projects.
class TUVOMaroskResDLLProjectHandler : public TUVOWin32ResDLLProjectHandler {
 public:
  bool HandlesProject(TCustomProject* Project) override;
  void GetExtraFiles(TCustomProject*, TStrings&) override {}
  void GetMapFileNames(TCustomProject* Project, String& MapFile, String& SourceFile) override {
    MapFileNames(Project, MapFile, SourceFile);
  }
};

// The C++ edition's projects.
class TUVOTWKResDLLProjectHandler : public TUVOWin32ResDLLProjectHandler {
 public:
  // Switches "QBIND_GenerateMQC" on.
  void BeforeCompile(TCustomProject* Project) override;
  bool HandlesProject(TCustomProject* Project) override;
  void GetExtraFiles(TCustomProject*, TStrings&) override {}
  void GetMapFileNames(TCustomProject* Project, String& MapFile, String& SourceFile) override {
    MapFileNames(Project, MapFile, SourceFile);
  }
};

class TUVOResourceDLLProjectCreator : public TInterfaced<uvohost::IUVOResDLLProjectCreator> {
 public:
  // The system languages' extensions are fixed.
  bool CanEditExtension() override { return false; }
  // Every system language: its extension, #4, its name; the object is its
  // locale identifier.
  void GetLanguages(TStrings& List) override;
  // Writes the library source and answers the language's project
  // "<language folder>/<module>_<folder name>.kvwproj": the one open in the
  // host or on disk, with only its target refreshed, else a new one; none
  // when no project can be made. A file at the project's name that cannot
  // be read or is no project of this personality raises EFOpenError
  // (sNotAResDLLProject) before anything is written.
  TCustomProject* CreateProject(TCustomProject* Source, uvobase::TProj& Proj, uvobase::TLang& Lang,
                                TStrings& Files) override;
  void GetPersonality(String& Name) override;
};

namespace uvow32project {
// Registers the handlers (Object Pascal first) and the creator; shutdown
// takes them back in the reverse order.
void Initialize();
void Finalize();
}  // namespace uvow32project

}  // namespace uvonative
