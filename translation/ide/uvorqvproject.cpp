/*
 * Implements a project that is a plain list of files, together with the objects the host asks it
 * for. The companion from GetModuleIntf is the base of the rest: the options and the
 * project-manager node are both built from interfaces queried from it. The host enters through
 * OpenProject, which leaves the reading to the shared opener for resource-DLL projects. Initialize
 * and Finalize publish and withdraw the options class.
 */
#include "translation/ide/uvorqvproject.h"

#include "platform/pantil/classes_published.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace uvohost {

// The list owns the new entry; the returned pointer is only borrowed. Names already listed are not
// looked for, so adding a file twice makes two entries.
TCustomFileEntry* TUVORQVProject::AddFile(const String& FileName, const String& ContainerId, bool Modify) {
  const String ext = ExtractFileExt(FileName);
  if (SameFileName(ext, u".mfm") || SameFileName(ext, u".glx"))
    FFileList.push_back(std::make_unique<TUVORQVUsesEntry>(FileName, String(), hostkit::TUsesEntry::kNoForm));
  else
    FFileList.push_back(std::make_unique<TUVORQVFileEntry>(FileName, ContainerId));
  if (Modify) MarkModified();
  return FFileList.back().get();
}

void TUVORQVProject::CanAddRemoveModule(bool& CanAdd, bool& CanRemove) {
  CanAdd = false;
  CanRemove = false;
}

ComPtr<IInterface> TUVORQVProject::GetModuleIntf() {
  // Made once and cached, so that later callers all get the same companion.
  if (!CachedModuleIntf()) SetModuleIntf(ComPtr<ICustomProject>(MakeInterfaced<TUVORQVCodeIProject>(*this)));
  return CachedModuleIntf();
}

// The options reach the project through its companion, which does not keep
// the project alive.
ComPtr<ICustomProjectOptions> TUVORQVProject::GetOptions() {
  if (!FOptions) FOptions = MakeInterfaced<TUVORQVOptionsInterface>(GetModuleIntf().Query<ICustomProject>());
  return FOptions;
}

ComPtr<hostkit::TStdProjectContainer> TUVORQVProject::GetProjectContainer(TObject* Model) {
  // Unlike the options, the node is made anew on each call, since it belongs to the given Model;
  // the field holds the latest one.
  FProjectContainer = MakeInterfaced<TUVORQVProjectContainer>(Model, GetFileName(),
                                                              GetModuleIntf().Query<ICustomProjectGroupProject>());
  return FProjectContainer;
}

namespace {

// Builds the options before the base constructor runs, which takes them as an argument. Without a
// project the target name stays empty.
std::unique_ptr<TUVORQVOptions> NewOptions(const ComPtr<ICustomProject>& AProject) {
  auto options = std::make_unique<TUVORQVOptions>();
  if (AProject) options->FTargetName = AProject->GetFileName();
  return options;
}

}  // namespace

TUVORQVOptionsInterface::TUVORQVOptionsInterface(const ComPtr<ICustomProject>& AProject)
    : TUVOBaseResDLLOptionsInterface(AProject, NewOptions(AProject)) {}

ComPtr<hostkit::TCustomProject> TUVORQVProjectCreationTrait::OpenProject(const String& FileName,
                                                                         hostkit::TDefaultFileSystem* FileSystem,
                                                                         const String& ProjectType,
                                                                         xml::TXMLDocument Document) {
  return OpenResDLLProject<TUVORQVProject>(nullptr, FileName, FileSystem, ProjectType, std::move(Document));
}

namespace uvorqvproject {

void Initialize() {
  pantil::TClassInfo options;
  options.ClassName = "TUVORQVOptions";
  // The parent is looked up by name, so the class info of TUVOBaseResDLLOptions has to be
  // registered before this runs.
  options.Parent = pantil::FindClassInfo("TUVOBaseResDLLOptions");
  pantil::RegisterClassInfo(typeid(TUVORQVOptions), std::move(options));
}

void Finalize() {
  pantil::UnregisterClassInfo(typeid(TUVORQVOptions));
}

}  // namespace uvorqvproject

}  // namespace uvohost
