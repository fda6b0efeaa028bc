// The host's COM gallery: gallery items that create automation objects
// derive from TNewAutoObjectBase and show one of the host's COM wizards,
// which the host's COM wizards service makes by kind.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

// One wizard of the host's COM wizards.
class IComWizardExpert {
 public:
  virtual ~IComWizardExpert() = default;
  virtual void SetCaption(const String& Value) = 0;
  virtual void SetName(const String& Value) = 0;
  virtual void SetHelpContext(Integer Value) = 0;
  virtual void SetDescription(const String& Value) = 0;
  // Shows the wizard; 1 when the user finished it with OK.
  virtual Integer Run() = 0;
};

// The host's COM wizards: makes the wizard of a kind for a personality;
// none when the host has no such wizard. Tests install the factory.
using TComWizardFactory = std::function<std::shared_ptr<IComWizardExpert>(Integer Kind, const String& Personality)>;
std::shared_ptr<IComWizardExpert> CreateExpert(Integer Kind, const String& Personality);
void SetComWizardFactory(TComWizardFactory Factory);

// A gallery item of the COM gallery that creates an automation object: the
// interface the new object's interface derives from, and the wizard that
// asks for its details.
class TNewAutoObjectBase : public rtl::TObject {
 public:
  explicit TNewAutoObjectBase(const String& Personality) : personality_(Personality) {}

  const String& Personality() const { return personality_; }

  virtual String GetParentInterface() = 0;
  // Shows the item's wizard; Expert keeps it when the user finished it,
  // else becomes none.
  virtual void ShowExpert(std::shared_ptr<IComWizardExpert>& Expert) = 0;

 private:
  const String personality_;
};

}  // namespace hostkit
