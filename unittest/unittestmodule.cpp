/*
 * Attaches a handler holding test settings to a project as the host passes it along its module
 * handler chain, and puts this package's member on that chain or takes it off.
 */
#include "unittest/unittestmodule.h"

#include <memory>

namespace probewiz {

namespace {

std::unique_ptr<TUnitTestGauntletHandler> GGauntletHandler;

}  // namespace

TUnitTestProjectModHandler::TUnitTestProjectModHandler(const ComPtr<IWQEProject>& Project)
    : FProject(Project.get()), FSettings(CreateProjectSettings(Project)) {}

void TUnitTestGauntletHandler::AttachHandler(const ComPtr<IWQEModule>& Module) {
  auto* project = dynamic_cast<hostkit::TCustomProject*>(Module.Query<IWQEProject>().get());
  // Modules that are not projects of the host's own class get no handler.
  if (!project) return;
  project->AddModuleHandler(
      ComPtr<IWQEUnitTestProjectModule>(rtl::MakeInterfaced<TUnitTestProjectModHandler>(ComPtr<IWQEProject>(project))));
}

void RegisterModuleGauntletHandler() {
  GGauntletHandler = std::make_unique<TUnitTestGauntletHandler>();
  hostkit::ModuleHandlerGauntlet().Add(GGauntletHandler.get(), 1000);
}

void UnregisterModuleGauntletHandler() {
  if (!GGauntletHandler) return;
  // The chain was given a bare pointer, so the member leaves it before being destroyed.
  hostkit::ModuleHandlerGauntlet().Remove(GGauntletHandler.get());
  GGauntletHandler.reset();
}

}  // namespace probewiz
