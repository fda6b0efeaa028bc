// The project handlers and resource-DLL creators that personality packages
// register, and what the wizard and the update run learn from them about a
// project: its type, its creator and the languages that creator offers.
#include <algorithm>

#include "platform/rtl/format.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/ide/uvoproject.h"

namespace uvohost {

namespace {

// A project reporting this value counts as having no personality of its own: OwnPersonality turns
// it into an empty string, and GetProjectType then answers ptNone.
const String kDefaultPersonality = u"Default.Personality";

// Registration order is search order in both lists: the lookups return the first entry that
// matches, so a later one for the same projects is reached only once the earlier one is
// unregistered.
std::vector<ComPtr<IUVOResDLLProjectHandler>> GHandlers;
std::vector<ComPtr<IUVOResDLLProjectCreator>> GCreators;

template <typename T>
void RemoveFirst(std::vector<ComPtr<T>>& List, const ComPtr<T>& Item) {
  // Only the first equal entry goes, so an item registered twice stays registered once; an item
  // that is not in the list changes nothing.
  const auto it = std::find(List.begin(), List.end(), Item);
  if (it != List.end()) List.erase(it);
}

// The personality of an open project, when it reports one of its own.
String OwnPersonality(const String& FileName) {
  TCustomProject* open = ProjectFromName(FileName);
  ComPtr<ICustomProjectGroupProject> project;
  if (open == nullptr || !Supports(ComPtr<hostkit::IWQEProject>(open), &project)) return {};
  const String personality = project->GetPersonality();
  return personality == kDefaultPersonality ? String() : personality;
}

}  // namespace

void RegisterResDLLProjectHandler(const ComPtr<IUVOResDLLProjectHandler>& Handler) {
  GHandlers.push_back(Handler);
}

void UnregisterResDLLProjectHandler(const ComPtr<IUVOResDLLProjectHandler>& Handler) {
  RemoveFirst(GHandlers, Handler);
}

void RegisterResDLLProjectCreator(const ComPtr<IUVOResDLLProjectCreator>& Creator) {
  GCreators.push_back(Creator);
}

void UnregisterResDLLProjectCreator(const ComPtr<IUVOResDLLProjectCreator>& Creator) {
  RemoveFirst(GCreators, Creator);
}

ComPtr<IUVOResDLLProjectHandler> FindResDLLProjectHandler(TCustomProject* Project, bool ShowError) {
  // A project that is not open ends the search silently, even with ShowError set.
  if (Project == nullptr) return nullptr;
  // A copy: a handler may register or unregister others while it is asked.
  const auto handlers = GHandlers;
  for (const auto& handler : handlers)
    if (handler->HandlesProject(Project)) return handler;
  if (ShowError) uvobase::ShowError(Format(sNoProjectHandler, {Project->GetFileName()}));
  return nullptr;
}

ComPtr<IUVOResDLLProjectCreator> FindResDLLProjectCreator(const String& Personality, bool ShowError) {
  // Copied for the same reason as the handlers: a creator that changes the list from
  // GetPersonality would invalidate the loop's iterators.
  const auto creators = GCreators;
  for (const auto& creator : creators) {
    String name;
    creator->GetPersonality(name);
    if (name == Personality) return creator;
  }
  if (ShowError) uvobase::ShowError(Format(sNoProjectCreator, {Personality}));
  return nullptr;
}

ComPtr<IUVOResDLLProjectCreator> FindCreatorForProject(const String& ProjectFile) {
  TCustomProject* project = ProjectFromName(ProjectFile);
  // When no handler is found the function stops here, so the user gets one message and not a
  // second about the creator.
  const auto handler = FindResDLLProjectHandler(project, true);
  if (!handler) return nullptr;
  String personality;
  handler->GetPersonality(project, personality);
  return FindResDLLProjectCreator(personality, true);
}

bool GetCreatorLanguages(const String& FileName, TStrings& List) {
  const auto creator = FindCreatorForProject(FileName);
  // List is left as it was when there is no creator.
  if (!creator) return false;
  creator->GetLanguages(List);
  return true;
}

bool CanEditExtension(const String& FileName) {
  const auto creator = FindCreatorForProject(FileName);
  // Without a creator nothing restricts the extension, so the answer is true, though the lookup
  // may already have shown an error.
  return !creator || creator->CanEditExtension();
}

TProjectType GetProjectType(const String& FileName) {
  const String personality = OwnPersonality(FileName);
  if (personality.empty()) return ptNone;
  // The creator is asked for first, silently: a project whose personality has a creator is
  // ptResourceDLL even if a handler would also take it.
  if (FindResDLLProjectCreator(personality, false)) return ptResourceDLL;
  return FindResDLLProjectHandler(ProjectFromName(FileName), false) ? ptNormal : ptNone;
}

bool ActiveProjectIsResourceDLL() {
  return GetProjectType(ActiveProjectName()) == ptResourceDLL;
}

namespace uvoresdllregistry {

void Finalize() {
  GHandlers.clear();
  GCreators.clear();
}

}  // namespace uvoresdllregistry

}  // namespace uvohost
