/*
 * Looks up the active project on each call and keeps nothing, so the answer follows it.
 */
#include "platform/hostkit/core/currentpersonality.h"

#include "platform/hostkit/core/projects.h"

namespace hostkit {

rtl::String TCurrentPersonality::GetCurrentPersonality() {
  const ComPtr<IWQEProject> project = GetActiveProject();
  return project ? project->GetPersonality() : rtl::String();
}

}  // namespace hostkit
