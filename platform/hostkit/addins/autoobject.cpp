/*
 * Keeps one wizard factory for the whole process: CreateExpert returns null until
 * SetComWizardFactory installs one, and installing an empty function removes it.
 */
#include "platform/hostkit/addins/autoobject.h"

namespace hostkit {

namespace {

TComWizardFactory& Factory() {
  static TComWizardFactory factory;
  return factory;
}

}  // namespace

std::shared_ptr<IComWizardExpert> CreateExpert(Integer Kind, const String& Personality) {
  return Factory() ? Factory()(Kind, Personality) : nullptr;
}

void SetComWizardFactory(TComWizardFactory Value) {
  Factory() = std::move(Value);
}

}  // namespace hostkit
