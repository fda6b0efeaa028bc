// The host's language personalities: which it has, and which traits each
// offers (a trait is an object a package may ask a personality for, by
// interface).
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

struct IWQEPersonalityServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{A3B7C4D1-5E62-4F80-9B1D-2C4E6F8A0B13}");
  using Inherited = rtl::IInterface;
  virtual rtl::Integer GetPersonalityCount() = 0;              // 3
  virtual rtl::String GetPersonality(rtl::Integer Index) = 0;  // 4
  // Null when the personality lacks the trait.
  virtual rtl::ComPtr<rtl::IInterface> GetTrait(const rtl::String& Personality, const rtl::TGUID& Trait) = 0;  // 21
  virtual bool SupportsTrait(const rtl::String& Personality, const rtl::TGUID& Trait) = 0;                     // 27

 protected:
  ~IWQEPersonalityServices() = default;
};

class TPersonalityServices : public rtl::TInterfaced<IWQEPersonalityServices> {
 public:
  rtl::Integer GetPersonalityCount() override { return static_cast<rtl::Integer>(personalities_.size()); }
  rtl::String GetPersonality(rtl::Integer Index) override;
  rtl::ComPtr<rtl::IInterface> GetTrait(const rtl::String& Personality, const rtl::TGUID& Trait) override;
  bool SupportsTrait(const rtl::String& Personality, const rtl::TGUID& Trait) override;

  void AddPersonality(const rtl::String& Personality) { personalities_.push_back(Personality); }
  void AddTrait(const rtl::String& Personality, const rtl::TGUID& Trait, const rtl::ComPtr<rtl::IInterface>& Object);

 private:
  std::vector<rtl::String> personalities_;
  std::vector<std::pair<std::pair<rtl::String, rtl::TGUID>, rtl::ComPtr<rtl::IInterface>>> traits_;
};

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
