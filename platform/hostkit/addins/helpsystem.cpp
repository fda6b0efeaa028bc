/*
 * Keeps the process-wide help state: one lazily made manager, the current personality, the intro
 * page function and the list of traits. Requests to the manager walk its viewers in registration
 * order and go to the first one able to serve them; with none, they do nothing. Nothing here takes
 * a lock.
 */
#include "platform/hostkit/addins/helpsystem.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::unique_ptr<THelpManager>& Manager() {
  static std::unique_ptr<THelpManager> manager;
  return manager;
}

String GHelpPersonality;
THelpIntroPageFunc GIntroPageFunc = nullptr;

std::vector<TPersonalityTrait>& Traits() {
  static std::vector<TPersonalityTrait> traits;
  return traits;
}

}  // namespace

IHelpManager* THelpManager::RegisterViewer(const std::shared_ptr<ICustomHelpViewer>& Viewer) {
  // Identifiers count up from 0 and are not reused after Release, so an old one cannot remove a
  // later viewer.
  const Integer id = nextID_++;
  viewers_.push_back({id, Viewer});
  Viewer->NotifyID(id);
  return this;
}

void THelpManager::Release(Integer ViewerID) {
  std::erase_if(viewers_, [&](const TEntry& Entry) { return Entry.ID == ViewerID; });
}

void THelpManager::ShowTableOfContents() {
  for (const TEntry& entry : viewers_)
    if (entry.Viewer->CanShowTableOfContents()) return entry.Viewer->ShowTableOfContents();
}

void THelpManager::ShowSearch(const String& Text) {
  // The viewer is stored as ICustomHelpViewer, which is unrelated to IHostHelpViewer, so only a
  // run-time cast shows whether it offers both.
  for (const TEntry& entry : viewers_)
    if (auto* viewer = dynamic_cast<IHostHelpViewer*>(entry.Viewer.get())) return viewer->ShowSearch(Text);
}

void THelpManager::ShowIndex(const String& Keyword, const String&) {
  for (const TEntry& entry : viewers_)
    if (auto* viewer = dynamic_cast<IHostHelpViewer*>(entry.Viewer.get())) return viewer->ShowIndex(Keyword);
}

THelpManager& HelpManager() {
  if (!Manager()) Manager() = std::make_unique<THelpManager>();
  return *Manager();
}

IHelpSystem3* GetHelpSystem() {
  // Unlike HelpManager, this does not create the manager, so callers must expect null.
  return Manager().get();
}

void ClearHelpManager() {
  // Drops the manager's references to its viewers; the next HelpManager call starts an empty one,
  // numbering from 0 again.
  Manager().reset();
}

String GetHelpPersonality() {
  return GHelpPersonality;
}

void SetHelpPersonality(const String& Value) {
  GHelpPersonality = Value;
}

void SetHelpIntroPageFunc(THelpIntroPageFunc Func) {
  GIntroPageFunc = Func;
}

THelpIntroPageFunc GetHelpIntroPageFuncPtr() {
  return GIntroPageFunc;
}

void AddPersonalityTrait(const TPersonalityTrait& Trait) {
  Traits().push_back(Trait);
}

void RemovePersonalityTraits(const String& Personality) {
  std::erase_if(Traits(), [&](const TPersonalityTrait& T) { return T.Personality == Personality; });
}

const std::vector<TPersonalityTrait>& PersonalityTraits() {
  return Traits();
}

}  // namespace hostkit
