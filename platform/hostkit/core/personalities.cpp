/*
 * Keeps the list of personalities, each with its own list of traits by GUID, and the two
 * process-wide settings that go with them: the current services object and the folder for new
 * projects. Lookups by name go through Find, which walks the list ignoring letter case. The lists
 * are short vectors in order of adding, not maps, so that order is what callers see.
 */
#include "platform/hostkit/core/personalities.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// A plain pointer that holds no reference, so it must be set back to null before the services
// object goes.
TPersonalityServices* GPersonalities = nullptr;
rtl::String GProjectsFolder;

}  // namespace

// The pointer goes into personalities_ and is good only until a personality is added or removed.
TPersonalityServices::TPersonality* TPersonalityServices::Find(const rtl::String& Personality) {
  const auto it = std::ranges::find_if(personalities_,
                                       [&](const TPersonality& Each) { return rtl::SameText(Each.Name, Personality); });
  return it == personalities_.end() ? nullptr : &*it;
}

void TPersonalityServices::AddPersonality(const rtl::String& Personality) {
  if (!Find(Personality)) personalities_.push_back({Personality, {}});
}

void TPersonalityServices::RemovePersonality(const rtl::String& Personality) {
  std::erase_if(personalities_, [&](const TPersonality& Each) { return rtl::SameText(Each.Name, Personality); });
}

bool TPersonalityServices::PersonalityExists(const rtl::String& Personality) {
  return Find(Personality) != nullptr;
}

void TPersonalityServices::AddPersonalityTrait(const rtl::String& Personality, const rtl::TGUID& TraitGUID,
                                               const rtl::ComPtr<rtl::IInterface>& Trait) {
  // Makes sure the name exists, so the result of Find on the next line can be used without a
  // check.
  AddPersonality(Personality);
  auto& traits = Find(Personality)->Traits;
  const auto it = std::ranges::find_if(traits, [&](const auto& Each) { return Each.first == TraitGUID; });
  if (it != traits.end())
    it->second = Trait;
  else
    traits.emplace_back(TraitGUID, Trait);
}

rtl::ComPtr<rtl::IInterface> TPersonalityServices::GetPersonalityTrait(const rtl::String& Personality,
                                                                       const rtl::TGUID& TraitGUID) {
  const TPersonality* personality = Find(Personality);
  if (!personality) return nullptr;
  const auto it = std::ranges::find_if(personality->Traits, [&](const auto& Each) { return Each.first == TraitGUID; });
  // An unknown personality and an unknown GUID both give null, and SupportsTrait relies on that: a
  // trait added as null counts as not supported.
  return it == personality->Traits.end() ? nullptr : it->second;
}

rtl::String TPersonalityServices::GetPersonality(rtl::Integer Index) {
  // With two personalities, 0 and 1 are answered while -1 and 2 raise.
  if (Index < 0 || Index >= GetPersonalityCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return personalities_[static_cast<std::size_t>(Index)].Name;
}

// The names are copies, so a caller can add or remove personalities while it walks them.
std::vector<rtl::String> TPersonalityServices::Names() const {
  std::vector<rtl::String> names;
  for (const TPersonality& personality : personalities_) names.push_back(personality.Name);
  return names;
}

TPersonalityServices* PersonalityServices() {
  return GPersonalities;
}

void SetPersonalityServices(TPersonalityServices* Services) {
  GPersonalities = Services;
}

const rtl::String& DefaultProjectsFolder() {
  return GProjectsFolder;
}

void SetDefaultProjectsFolder(const rtl::String& Folder) {
  GProjectsFolder = Folder;
}

}  // namespace hostkit
