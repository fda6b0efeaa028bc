/*
 * Asks a creator for its answers and has the running host act on them, which leaves a new project
 * or an open document in the host. CreateMSBProject and CreateModule throw when no host runs,
 * while LoadProjectFile answers null. Making a project also reads one shared flag, set beforehand
 * through SetNewProjectJoinsGroup.
 */
#include "platform/hostkit/ide/creators.h"

#include <utility>

#include "platform/hostkit/core/filesystem.h"
#include "platform/hostkit/core/traits.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

bool GNewProjectJoinsGroup = true;

}  // namespace

ComPtr<IWQEFile> MakeHostFile(const String& FileName, const String& Source) {
  return rtl::MakeInterfaced<TStringFile>(FileName, Source);
}

void SetNewProjectJoinsGroup(bool Value) {
  GNewProjectJoinsGroup = Value;
}

ComPtr<IWQEProject> CreateMSBProject(const ComPtr<IWQEProjectCreator>& Creator, const String& Personality,
                                     const String& TemplateName, bool) {
  THost* host = RunningHost();
  if (!host) throw rtl::Exception(u"No host to create the project in");
  const auto made = host->OpenProject(Creator->GetFileName(), Personality);
  made->SetTemplateName(TemplateName);
  // Holds a reference of its own, so the project outlives its removal from the group below.
  const ComPtr<IWQEProject> project(made);
  // Reads the flag and sets it back to true in one step, so a false covers one project only and
  // the next joins again.
  if (!std::exchange(GNewProjectJoinsGroup, true)) host->Group().RemoveProject(project);
  Creator->CreateDefaultModule(project);
  if (const ComPtr<IWQEFile> source = Creator->GetSource())
    host->OpenDocument(source->GetFileName(), rtl::StringToUtf8(source->GetSource()));
  return project;
}

ComPtr<TCustomProject> LoadProjectFile(const String& FileName, xml::TXMLDocument Document) {
  THost* host = RunningHost();
  if (!host) return nullptr;
  // Personality and type are both read before Document is moved into OpenProject.
  const String personality = ProjectDocumentPersonality(Document);
  const auto trait = host->Personalities()
                         .GetPersonalityTrait(personality, IWQEProjectCreationTrait::IID)
                         .Query<IWQEProjectCreationTrait>();
  if (!trait) return nullptr;
  const String projectType = ProjectDocumentType(Document);
  const ComPtr<TCustomProject> project =
      trait->OpenProject(FileName, &DefaultFileSystem(), projectType, std::move(Document));
  if (project) host->AddProject(project);
  return project;
}

ComPtr<IWQEModule> CreateModule(const ComPtr<IWQEModuleCreator>& Creator) {
  THost* host = RunningHost();
  if (!host) throw rtl::Exception(u"No host to create the module in");
  const String fileName = Creator->GetImplFileName();
  // The module's ident is the bare file name: a path ending in Unit1.pas gives Unit1.
  const ComPtr<IWQEFile> source =
      Creator->NewImplSource(rtl::ChangeFileExt(rtl::ExtractFileName(fileName), u""), String(), String());
  // A null source opens the document with empty text.
  const auto module = host->OpenDocument(fileName, source ? rtl::StringToUtf8(source->GetSource()) : std::string());
  if (const auto owner = Creator->GetOwner())
    if (auto* project = dynamic_cast<TCustomProject*>(owner.Query<IWQEProject>().get()))
      project->AddModule(fileName, String());
  return ComPtr<IWQEModule>(module);
}

}  // namespace hostkit
