// The host's personalities: named ways of working with projects ("RQV.Personality"),
// which packages add while the host runs and remove when they go, and the
// trait objects a package adds under a personality and a trait GUID. They
// exist while a THost lives (PersonalityServices, also answered through
// QuorvanIDEServices), and are gone with it.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

struct IWQEPersonalityServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B5C9E6A4-3F21-4D7B-9C42-6E1A0B7D3F58}");
  using Inherited = rtl::IInterface;

  // Adding a name already there changes nothing.
  virtual void AddPersonality(const rtl::String& Personality) = 0;
  // Removes the personality with its traits; an unknown name changes nothing.
  virtual void RemovePersonality(const rtl::String& Personality) = 0;
  // Names compare ignoring letter case.
  virtual bool PersonalityExists(const rtl::String& Personality) = 0;
  // Adds Trait under the personality (added first when missing); a second
  // trait of the same GUID replaces the first.
  virtual void AddPersonalityTrait(const rtl::String& Personality, const rtl::TGUID& TraitGUID,
                                   const rtl::ComPtr<rtl::IInterface>& Trait) = 0;
  // None when the personality has no such trait.
  virtual rtl::ComPtr<rtl::IInterface> GetPersonalityTrait(const rtl::String& Personality,
                                                           const rtl::TGUID& TraitGUID) = 0;
  // The personalities in the order they were added.
  virtual rtl::Integer GetPersonalityCount() = 0;
  virtual rtl::String GetPersonality(rtl::Integer Index) = 0;
  virtual bool SupportsTrait(const rtl::String& Personality, const rtl::TGUID& TraitGUID) = 0;

 protected:
  ~IWQEPersonalityServices() = default;
};

class TPersonalityServices : public rtl::TInterfaced<IWQEPersonalityServices> {
 public:
  void AddPersonality(const rtl::String& Personality) override;
  void RemovePersonality(const rtl::String& Personality) override;
  bool PersonalityExists(const rtl::String& Personality) override;
  void AddPersonalityTrait(const rtl::String& Personality, const rtl::TGUID& TraitGUID,
                           const rtl::ComPtr<rtl::IInterface>& Trait) override;
  rtl::ComPtr<rtl::IInterface> GetPersonalityTrait(const rtl::String& Personality,
                                                   const rtl::TGUID& TraitGUID) override;
  rtl::Integer GetPersonalityCount() override { return static_cast<rtl::Integer>(personalities_.size()); }
  // Raises EListError outside 0..GetPersonalityCount()-1.
  rtl::String GetPersonality(rtl::Integer Index) override;
  bool SupportsTrait(const rtl::String& Personality, const rtl::TGUID& TraitGUID) override {
    return static_cast<bool>(GetPersonalityTrait(Personality, TraitGUID));
  }

  // The personalities in the order they were added.
  std::vector<rtl::String> Names() const;

 private:
  struct TPersonality {
    rtl::String Name;
    std::vector<std::pair<rtl::TGUID, rtl::ComPtr<rtl::IInterface>>> Traits;
  };
  TPersonality* Find(const rtl::String& Personality);

  std::vector<TPersonality> personalities_;
};

// The running host's personality services; none outside the host.
TPersonalityServices* PersonalityServices();
// For THost: the services it makes and drops.
void SetPersonalityServices(TPersonalityServices* Services);

// The trait of a personality whose new projects need its own set-up once
// the host made the project module.
struct IWQEProjectSetupTrait : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6420C4CB-96FA-4BBC-9459-450C62C3D526}");
  using Inherited = rtl::IInterface;
  virtual void SetupProject(rtl::IInterface* Module) = 0;  // 3

 protected:
  ~IWQEProjectSetupTrait() = default;
};

// The folder the host proposes for new projects; empty until set.
const rtl::String& DefaultProjectsFolder();
void SetDefaultProjectsFolder(const rtl::String& Folder);

}  // namespace hostkit
