/*
 * Implements the native resource-DLL project and plugs it into the host as a personality.
 * Registration adds two traits: one yields the Object Pascal compiler, the other creates or opens
 * project objects. A project makes its build object on first demand, and its options, node and
 * file entries are all built around that object through GetModuleIntf. The build object in turn
 * leaves compiling single files, and the question whether to compile at all, to the host's
 * container manager.
 */
#include "translation/ide/native/uvow32personality.h"

#include <utility>

#include "platform/hostkit/core/personalities.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/ide/native/uvow32container.h"
#include "translation/ide/native/uvow32projectoptions.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvonative {

TCustomFileEntry* TUVOW32Project::AddFile(const String& FileName, const String& ContainerId, bool Modify) {
  const String ext = ExtractFileExt(FileName);
  const ComPtr<ICustomProject> project = GetModuleIntf().Query<ICustomProject>();
  if (SameFileName(ext, u".RC"))
    FFileList.push_back(std::make_unique<TUVOW32ResourceFileEntry>(FileName, sW32RCContainerId, project));
  else if (SameFileName(ext, u".mfm"))
    FFileList.push_back(std::make_unique<TUVOW32ResourceFileEntry>(FileName, sW32FormContainerId, project));
  else
    FFileList.push_back(hostkit::ContainerManager().CreateFileEntry(FileName, ContainerId, project));
  if (Modify) MarkModified();
  return FFileList.back().get();
}

void TUVOW32Project::EditLocalOptions(const String& FileName) {
  GetOptions().Query<uvohost::IUVOBaseResDLLLocalOptions>()->EditLocalOptions(FileName);
}

ComPtr<IInterface> TUVOW32Project::GetModuleIntf() {
  // Cached so that options, node and file entries all refer to the same build object.
  if (!CachedModuleIntf()) SetModuleIntf(ComPtr<ICustomProject>(MakeInterfaced<TUVOW32CodeIProject>(*this)));
  return CachedModuleIntf();
}

// The options reach the project through its build object, which does not
// keep the project alive.
ComPtr<hostkit::ICustomProjectOptions> TUVOW32Project::GetOptions() {
  if (!FOptions) FOptions = MakeInterfaced<TUVOW32OptionsInterface>(GetModuleIntf().Query<ICustomProject>());
  return FOptions;
}

ComPtr<hostkit::TStdProjectContainer> TUVOW32Project::GetProjectContainer(TObject* Model) {
  // Unlike the build object and the options, the node is made anew on each call, and the member
  // then refers to the latest one.
  FProjectContainer = MakeInterfaced<TUVOW32ResDLLProjectContainer>(
      Model, GetFileName(), GetModuleIntf().Query<ICustomProjectGroupProject>());
  return FProjectContainer;
}

String TUVOW32Project::MainSource() {
  // A missing entry reads as empty and is treated like an empty one: a project file Deu\App.xyz
  // then gives App.MQR, without the folder.
  const String recorded = uvobase::TXmlIniFile(GetProjectNode()).ReadString(u"Source", u"MainSource", String());
  return recorded.empty() ? ChangeFileExt(ExtractFileName(GetFileName()), u".MQR") : recorded;
}

ComPtr<hostkit::IWQEEditor> TUVOW32Project::GetModuleFileEditor(Integer Index) {
  if (Index != 0) return TUVOBaseResDLLProject::GetModuleFileEditor(Index);
  // MainSource is relative, so the project's folder goes in front. Only index 0 is the library
  // source; other indexes keep the inherited meaning.
  return hostkit::FileEditor(ExtractFilePath(GetFileName()) + MainSource(), ComPtr<hostkit::IWQEModule>(this));
}

std::unique_ptr<hostkit::TProjectContainerSelection> TUVOW32CodeIProject::GetContainerSelection() {
  return std::make_unique<TUVOW32ProjectContainerSelection>(ComPtr<ICustomProject>(this));
}

hostkit::TProjectResourceFile* TUVOW32CodeIProject::CreateResourceFile() {
  // The file is named after the project, App.xyz giving App.res. A second call destroys the
  // earlier object, so pointers obtained before it must not be used any more.
  FResourceFile = std::make_unique<hostkit::TProjectResourceFile>(ChangeFileExt(FProject->GetFileName(), u".res"));
  return FResourceFile.get();
}

void TUVOW32CodeIProject::CompileFile(const String& FileName, hostkit::TCompileRequest& Request, const String&) {
  // The outcome travels back in the request; the options argument has no effect here.
  Request.Result = hostkit::ContainerManager().Compile(FileName, ComPtr<ICustomProject>(this));
}

bool TUVOW32CodeIProject::ShouldCompile() {
  return hostkit::ContainerManager().ShouldCompile(ComPtr<ICustomProject>(this));
}

TUVOW32ResDLLProjectContainer::TUVOW32ResDLLProjectContainer(TObject* ModelContainer, const String& ProjectName,
                                                             const ComPtr<ICustomProjectGroupProject>& Project)
    : TUVOResDLLProjectContainer(ModelContainer, ProjectName, Project),
      FIdent(ChangeFileExt(ExtractFileName(ProjectName), u"")) {}

// With a project the identity is its full file name plus the name of its folder:
// C:\App\DEU\App.xyz gives C:\App\DEU\App.xyz\DEU. The name fixed at construction serves only
// while there is no project.
String TUVOW32ResDLLProjectContainer::GetIdent() {
  if (!Project()) return FIdent;
  const String file = Project()->GetProjectFileName();
  return file + u"\\" + ExtractFileName(ExtractFileDir(file));
}

hostkit::TVersionInfoOptions* TResProjectOptions::GetVersionInfo() {
  // Made once and owned here, so version values set by one caller are seen by the next.
  if (!FVersionInfo) FVersionInfo = std::make_unique<hostkit::TVersionInfoOptions>();
  return FVersionInfo.get();
}

TObject* TResProjectOptions::GetCompilerOpts() {
  // Only a match is remembered. While the default project is of neither edition the answer is null
  // and the next call looks again; once found, the pointer stays, even if the default project's
  // personality changes.
  if (!FCompilerOptions) {
    hostkit::TDefaultProject& project = hostkit::DefaultProject();
    if (SameText(project.Personality, sMaroskPersonality) || SameText(project.Personality, sTarnwickPersonality))
      FCompilerOptions = &project.Options;
  }
  return FCompilerOptions;
}

Variant TResProjectOptions::GetOption(const String& Name) {
  return SameText(Name, u"UsePackages") ? Variant(false) : Variant(String());
}

ComPtr<hostkit::IWQECompiler> TUVOW32CompilerTrait::GetCompiler() {
  // The compiler is asked for under the Object Pascal personality, not under this project's own,
  // since the library source is Object Pascal. A null answer is not kept, so the next call asks
  // again.
  if (!FCompiler) FCompiler = hostkit::PlatformManager().GetCompiler(u"Win32", sMaroskPersonality);
  return FCompiler;
}

ComPtr<hostkit::TCustomProject> TUVOW32ProjectCreationTrait::CreateProject(
    const ComPtr<hostkit::IWQEProjectCreator>& Creator) {
  return MakeInterfaced<TUVOW32Project>(nullptr, Creator);
}

ComPtr<hostkit::TCustomProject> TUVOW32ProjectCreationTrait::OpenProject(const String& FileName,
                                                                         hostkit::TDefaultFileSystem* FileSystem,
                                                                         const String& ProjectType,
                                                                         xml::TXMLDocument Document) {
  return uvohost::OpenResDLLProject<TUVOW32Project>(nullptr, FileName, FileSystem, ProjectType, std::move(Document));
}

namespace {

// For the package's lifetime.
bool GPersonalityRegistered = false;

}  // namespace

void RegisterW32ResourceDLLPersonality() {
  hostkit::TPersonalityServices* services = hostkit::PersonalityServices();
  // The order of the two tests matters: without services the flag stays false and a later call can
  // still register. Once it is set, the exchange returns true and repeated calls add nothing.
  if (!services || std::exchange(GPersonalityRegistered, true)) return;
  services->AddPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQECompilerTrait::IID,
                                ComPtr<IInterface>(MakeInterfaced<TUVOW32CompilerTrait>()));
  services->AddPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQEProjectCreationTrait::IID,
                                ComPtr<IInterface>(MakeInterfaced<TUVOW32ProjectCreationTrait>()));
}

namespace uvow32personality {

// The traits' code leaves with the package: the host must not keep them.
void Finalize() {
  // Does nothing when the traits were never added. Clearing the flag also lets a later
  // registration add them again.
  if (!std::exchange(GPersonalityRegistered, false)) return;
  // The services may already be gone at this point, and then there is nothing to remove from.
  if (hostkit::TPersonalityServices* services = hostkit::PersonalityServices())
    services->RemovePersonality(sW32ResourceDLLPersonality);
}

}  // namespace uvow32personality

}  // namespace uvonative
