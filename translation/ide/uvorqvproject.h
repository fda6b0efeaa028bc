// The translation manager's project as the host holds it: a resource-DLL
// project that is only a list of files, each tagged with its translation
// file type, with no build of its own and no add or remove commands; its
// companion, options, project-manager node and file entries, and the trait
// through which the host opens such a project.
#pragma once

#include <memory>

#include "platform/hostkit/core/traits.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/ide/uvobaseresdllprojectoptions.h"
#include "translation/ide/uvoideregister.h"

namespace uvohost {

using namespace rtl;

class TUVORQVProject : public TUVOBaseResDLLProject {
 public:
  using TUVOBaseResDLLProject::TUVOBaseResDLLProject;

  // Form files (".mfm", ".glx") become uses entries, which keep no
  // container identifier; every other file a plain entry.
  TCustomFileEntry* AddFile(const String& FileName, const String& ContainerId, bool Modify) override;
  // The file list is the translation manager's to change.
  void CanAddRemoveModule(bool& CanAdd, bool& CanRemove) override;
  String GetDefaultProjectPersonality() override { return sRQVPersonality; }
  // The companion, made on first demand.
  ComPtr<IInterface> GetModuleIntf() override;
  ComPtr<ICustomProjectOptions> GetOptions() override;
  ComPtr<hostkit::TStdProjectContainer> GetProjectContainer(TObject* Model) override;
};

class TUVORQVCodeIProject : public TUVOBaseResDLLCodeIProject {
 public:
  using TUVOBaseResDLLCodeIProject::TUVOBaseResDLLCodeIProject;
};

class TUVORQVOptions : public TUVOBaseResDLLOptions {
 public:
  // The project builds nothing, so its tools take no options.
  String GetOptionsString() override { return String(); }
};

class TUVORQVOptionsInterface : public TUVOBaseResDLLOptionsInterface {
 public:
  // The options' target name is the project's file name.
  explicit TUVORQVOptionsInterface(const ComPtr<ICustomProject>& AProject);

  void Edit(const String&, const String&) override {}
  void EditLocalOptions(const String&) override {}

 protected:
  // The project's files have no options of their own.
  std::unique_ptr<TPersistent> CreateLocalOption() override { return nullptr; }
};

class TUVORQVProjectContainer : public TUVOResDLLProjectContainer {
 public:
  using TUVOResDLLProjectContainer::TUVOResDLLProjectContainer;
};

// A host entry that also keeps the translation file type of its file, in
// the attribute "FileType" of its "File" element (empty when absent).
template <class TEntry>
class TUVORQVFileTypeEntry : public TEntry {
 public:
  using TEntry::TEntry;

  void Read(const ComPtr<ICustomProject>& Project, xml::TXMLElement Node) override {
    TCustomFileEntry::Read(Project, Node);
    FFileType = Node.GetAttribute(u"FileType");
  }
  void Write(const ComPtr<ICustomProject>& Project, xml::TXMLElement Node) override {
    TCustomFileEntry::Write(Project, Node);
    Node.SetAttribute(u"FileType", FFileType);
  }

  String FFileType;
};

class TUVORQVFileEntry : public TUVORQVFileTypeEntry<TCustomFileEntry> {
 public:
  using TUVORQVFileTypeEntry::TUVORQVFileTypeEntry;
};

class TUVORQVUsesEntry : public TUVORQVFileTypeEntry<hostkit::TUsesEntry> {
 public:
  using TUVORQVFileTypeEntry::TUVORQVFileTypeEntry;
};

class TUVORQVProjectCreationTrait : public TInterfaced<hostkit::IWQEProjectCreationTrait> {
 public:
  // New projects of the personality are made by the translation manager,
  // not here: none.
  ComPtr<hostkit::TCustomProject> CreateProject(const ComPtr<hostkit::IWQEProjectCreator>&) override { return nullptr; }
  // The project of FileName with the files its project file lists.
  ComPtr<hostkit::TCustomProject> OpenProject(const String& FileName, hostkit::TDefaultFileSystem* FileSystem,
                                              const String& ProjectType, xml::TXMLDocument Document) override;
};

namespace uvorqvproject {
// Publishes the options' properties.
void Initialize();
void Finalize();
}  // namespace uvorqvproject

}  // namespace uvohost
