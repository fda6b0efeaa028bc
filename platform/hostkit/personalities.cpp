/*
 * Answers which personalities were added and hands out their trait objects from a flat list of
 * personality and interface pairs. Traits are kept apart from the personality list, so adding a
 * trait does not add its personality.
 */
#include "platform/hostkit/personalities.h"

namespace hostkit {

namespace {

rtl::String GProjectsFolder;

}  // namespace

rtl::String TPersonalityServices::GetPersonality(rtl::Integer Index) {
  if (Index < 0 || Index >= GetPersonalityCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return personalities_[static_cast<std::size_t>(Index)];
}

rtl::ComPtr<rtl::IInterface> TPersonalityServices::GetTrait(const rtl::String& Personality, const rtl::TGUID& Trait) {
  // Names are compared exactly, and the earliest entry added for a pair wins, since AddTrait
  // appends without looking for one.
  for (const auto& [key, object] : traits_)
    if (key.first == Personality && key.second == Trait) return object;
  return nullptr;
}

bool TPersonalityServices::SupportsTrait(const rtl::String& Personality, const rtl::TGUID& Trait) {
  return static_cast<bool>(GetTrait(Personality, Trait));
}

void TPersonalityServices::AddTrait(const rtl::String& Personality, const rtl::TGUID& Trait,
                                    const rtl::ComPtr<rtl::IInterface>& Object) {
  traits_.push_back({{Personality, Trait}, Object});
}

const rtl::String& DefaultProjectsFolder() {
  return GProjectsFolder;
}

void SetDefaultProjectsFolder(const rtl::String& Folder) {
  GProjectsFolder = Folder;
}

}  // namespace hostkit
