// The update command, which also follows the host's active project to keep
// the model of its languages and the language commands' availability, and
// the unit's start-up and shutdown.
#include "platform/hostkit/core/hostevents.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoprojcontainer.h"
#include "translation/ide/uvoproject.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvoconst.h"

namespace uvohost {

namespace {

// Null until the host's main form has been created and again after Finalize, so the accessors
// below answer null or false outside that span.
ComPtr<IUVOUpdateResDLLExpert> GExpert;

}  // namespace

ComPtr<IUVOUpdateResDLLExpert> UVOUpdateResDLLExpert() {
  return GExpert;
}

TProjContainer* ProjContainer() {
  return GExpert ? GExpert->GetProjContainer() : nullptr;
}

// Raising ForceProjectReload makes the handler rebuild the container even though the active
// project's name is unchanged. While Busy or Running is set the handler returns at once, and the
// caller gets the container as it was.
TProjContainer* RefreshProjContainer() {
  if (!GExpert) return nullptr;
  ForceProjectReload = true;
  GExpert->OnActiveProjectChanged(nullptr);
  // The handler lowers the flag only when it gets as far as rebuilding. Lowered here as well, it
  // cannot survive an early return and force a reload on some later event.
  ForceProjectReload = false;
  return GExpert->GetProjContainer();
}

// While the container is being rebuilt the answer is false unless Force is given. UpdateMenus
// passes true because it is called from inside the handler, with Busy still set.
bool HasLocalizedLanguages(bool Force) {
  if (Busy && !Force) return false;
  TProjContainer* container = ProjContainer();
  return container != nullptr && container->GetCount() > 0;
}

TUVOUpdateResDLLExpert::TUVOUpdateResDLLExpert() {
  hostkit::EvActiveProjectChanged.Add(TNotifyEvent(this, &TUVOUpdateResDLLExpert::OnActiveProjectChanged));
}

TUVOUpdateResDLLExpert::~TUVOUpdateResDLLExpert() {
  FProjContainer.reset();
  hostkit::EvActiveProjectChanged.Remove(TNotifyEvent(this, &TUVOUpdateResDLLExpert::OnActiveProjectChanged));
}

void TUVOUpdateResDLLExpert::OnActiveProjectChanged(TObject*) {
  if (Busy || Running) return;
  Busy = true;
  // Lowers Busy on every way out, the early return below and exceptions included. Left set, it
  // would block all later project changes.
  const TScopeExit done([] { Busy = false; });
  const String active = ActiveProjectName();
  // A repeated event for the same project, compared without regard to case, keeps the loaded model
  // and leaves the menus alone.
  if (FProjContainer && !ForceProjectReload && AnsiSameText(FProjContainer->FProjName, active)) return;
  ForceProjectReload = false;
  // The old model goes before the new one is built. Should the construction throw, no container is
  // left, and the next event builds one whatever the project's name.
  FProjContainer.reset();
  FProjContainer = std::make_unique<TProjContainer>(active);
  UpdateMenus();
}

void TUVOUpdateResDLLExpert::UpdateMenus() {
  if (!UVOIDECommands) return;
  const bool hasProject = FProjContainer && !FProjContainer->FProjName.empty();
  const bool hasLanguages = HasLocalizedLanguages(true);
  const bool isResDLL = ActiveProjectIsResourceDLL();
  // Adding a language needs only a project. The other three commands also need at least one
  // language and a project that is not itself a resource DLL.
  UVOIDECommands->UVOAddLanguageAction->SetEnabled(hasProject);
  const bool languageCommands = hasProject && hasLanguages && !isResDLL;
  UVOIDECommands->UVORemoveLanguageAction->SetEnabled(languageCommands);
  UVOIDECommands->UVOSetActiveLanguageAction->SetEnabled(languageCommands);
  UVOIDECommands->UVOUpdateLocalizedProjects->SetEnabled(languageCommands);
  String name = uvobase::sNone;
  if (hasProject && hasLanguages)
    if (TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(ActiveProjectName()) : nullptr)
      name = options->GetActiveLangName();
  UVOIDECommands->UVOSetActiveLanguageAction->SetCaption(Format(uvobase::sSetActiveLangCaption, {name}));
}

void TUVOUpdateResDLLExpert::Execute() {
  ResDLLWizardExec({}, String(), rdmUpdateResDLL, TNotifyEvent(this, &TUVOUpdateResDLLExpert::DoAction));
}

void TUVOUpdateResDLLExpert::DoAction(TObject* Sender) {
  // Sender must be the wizard: a cast to a reference throws std::bad_cast for anything else.
  auto& wizard = dynamic_cast<TfrmLocalizedProjectWizard&>(*Sender);
  wizard.lvLanguages->Items().Clear();
  wizard.ProjList().Clear();
  const String active = ActiveProjectName();
  if (active.empty()) return;
  TProj& proj = *wizard.AddToProjList(active, ExtractFileDir(active), 0, true, false);
  wizard.GetLangsForProject(proj);
  if (proj.FLangList.Count() == 0) {
    uvobase::ShowError(uvobase::sNoLangsToUpdate);
    return;
  }
  wizard.ProcessRequest(false, false);
  if (uvobase::GlobalRefreshTM) uvobase::GlobalRefreshTM(Sender);
}

// --- The unit's start-up and shutdown ---

namespace uvolocalizedprojectwizardform {

namespace {

class TProductStartup : public TComponent {
 public:
  TProductStartup() : TComponent(nullptr) {
    hostkit::MainFormCreated.Add(TNotifyEvent(this, &TProductStartup::MainFormCreated));
  }
  ~TProductStartup() override {
    hostkit::MainFormCreated.Remove(TNotifyEvent(this, &TProductStartup::MainFormCreated));
  }

  void MainFormCreated(TObject*) {
    // The order matters. With no container yet, UpdateMenus switches the language commands off;
    // the options list must then exist before the active project is followed, since both its
    // languages and the caption's active language name are looked up there.
    GExpert = MakeInterfaced<TUVOUpdateResDLLExpert>();
    GExpert->UpdateMenus();
    UVOOptionsList = std::make_unique<TUVOOptionsList>();
    // Loaded into a running host, the package finds a project active whose
    // activation it missed: the language commands follow it at once.
    if (!ActiveProjectName().empty()) GExpert->OnActiveProjectChanged(nullptr);
  }
};

std::unique_ptr<TProductStartup> Startup;

}  // namespace

void Initialize() {
  NotifierInfoList = std::make_unique<TNotifierInfoList>();
  Busy = false;
  Running = false;
}

// A second call keeps the existing object, so the main form event has one subscription from here.
void WaitForMainForm() {
  if (!Startup) Startup = std::make_unique<TProductStartup>();
}

// The package registers no gallery wizard of its own, so it takes none
// off the host: each personality package takes off the wizard it put there.
void Finalize() {
  // Dropped first, so that a main form event can no longer create a new expert during shutdown.
  Startup.reset();
  NotifierInfoList.reset();
  GExpert = nullptr;
  uvoresdllregistry::Finalize();
}

}  // namespace uvolocalizedprojectwizardform

}  // namespace uvohost
