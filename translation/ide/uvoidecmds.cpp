/*
 * Builds the actions and menu items for the translation views and the project's languages and
 * hangs them into the host's menus. WaitForMainForm creates a startup object that listens for the
 * host's main-form event; on that event ProductStartup creates the single TUVOIDECommands, and
 * Setup hands its two top items to the host. From then on update handlers decide what is enabled,
 * and execute handlers open a view or run a command object. The two top items take their state
 * partly from the actions beneath them. Finalize drops the startup object, which stops listening
 * and destroys the commands.
 */
#include "translation/ide/uvoidecmds.h"

#include "platform/hostkit/core/currentpersonality.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/services.h"
#include "translation/ide/uvoaddlang.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvoremovelang.h"
#include "translation/ide/uvorepositoryform.h"
#include "translation/ide/uvosetactivelang.h"
#include "translation/ide/uvotranslationeditorform.h"

namespace uvohost {

// None until the main form has been created, and none again after a failed Setup or after
// shutdown.
std::unique_ptr<TUVOIDECommands> UVOIDECommands;

namespace {

// Names are compared exactly, letter case included. A personality not listed here leaves both top
// menu items disabled in its projects.
const String kValidPersonalities[] = {u"Marosk.Personality", u"Tarnwick.Personality", u"W32ResourceDLL.Personality",
                                      u"RQV.Personality"};
const String kValidFrameworks[] = {u"Pantil", u"None"};

const String kCommandsCategory = u"UVO Commands";
const String kLanguageHint = u"提示";

template <typename T>
T* Make(TComponent* Owner, const String& Name) {
  auto* component = new T(Owner);
  component->SetName(Name);
  return component;
}

// Without an action the item becomes a separator, as N1 and N2 do.
pantil::TMenuItem* MenuItem(TComponent* Owner, pantil::TMenuItem* Parent, const String& Name, pantil::TAction* Action) {
  auto* item = Make<pantil::TMenuItem>(Owner, Name);
  if (Action) {
    item->SetAction(Action);
  } else {
    item->SetCaption(u"-");
  }
  Parent->Add(item);
  return item;
}

// An action without hint carries no category either.
pantil::TAction* Action(TUVOIDECommands* Owner, pantil::TActionList* List, const String& Name, const String& Caption,
                        Integer HelpContext, const String& Hint, bool Enabled,
                        void (TUVOIDECommands::*Execute)(TObject*), void (TUVOIDECommands::*Update)(TObject*)) {
  auto* action = Make<pantil::TAction>(Owner, Name);
  action->SetActionList(List);
  action->SetCaption(Caption);
  if (!Hint.empty()) action->SetCategory(kCommandsCategory);
  action->SetHelpContext(HelpContext);
  action->SetHint(Hint);
  action->SetEnabled(Enabled);
  // UVOLanguageAction passes no execute handler, as its item only opens a submenu; the update
  // handler is set for every action.
  if (Execute) action->OnExecute = TNotifyEvent(Owner, Execute);
  action->OnUpdate = TNotifyEvent(Owner, Update);
  return action;
}

// The reference held by the caller's argument keeps the command alive until Execute returns; the
// command objects made in the handlers below are released right after.
void RunCommand(const ComPtr<IUVOMenuEvent>& Command) {
  Command->Execute();
}

}  // namespace

TUVOIDECommands::TUVOIDECommands(TComponent* AOwner) : TDataModule(AOwner) {
  SetName(u"UVOIDECommands");
  using T = TUVOIDECommands;
  // Order matters from here on: an action needs its list, an item needs its action, and a child
  // item needs its parent to exist already.
  ActionList1 = Make<pantil::TActionList>(this, u"ActionList1");
  UVOTranslationEditorAction =
      Action(this, ActionList1, u"UVOTranslationEditorAction", u"翻译编辑器", 13816, u"这是翻译编辑器提示", true,
             &T::UVOTranslationEditorActionExecute, &T::UVOTranslationManagerActionUpdate);
  UVOTranslationRepositoryAction =
      Action(this, ActionList1, u"UVOTranslationRepositoryAction", u"翻译资源库", 13817, u"这是翻译资源库提示", true,
             &T::UVOTranslationRepositoryActionExecute, &T::UVOTranslationManagerActionUpdate);
  UVOTranslationManagerAction = Action(this, ActionList1, u"UVOTranslationManagerAction", u"翻译管理器", 0, u"", true,
                                       &T::UVOTranslationManagerActionExecute, &T::UVOTMActionUpdate);
  ActionList2 = Make<pantil::TActionList>(this, u"ActionList2");
  UVOAddLanguageAction = Action(this, ActionList2, u"UVOAddLanguageAction", u"添加...", 7002, kLanguageHint, false,
                                &T::UVOAddLanguageActionExecute, &T::UVOLanguageActionsUpdate);
  UVORemoveLanguageAction = Action(this, ActionList2, u"UVORemoveLanguageAction", u"删除...", 7003, kLanguageHint,
                                   false, &T::UVORemoveLanguageActionExecute, &T::UVOLanguageActionsUpdate);
  UVOSetActiveLanguageAction =
      Action(this, ActionList2, u"UVOSetActiveLanguageAction", u"激活...（%s）", 7004, kLanguageHint, false,
             &T::UVOSetActiveLanguageActionExecute, &T::UVOLanguageActionsUpdate);
  UVOUpdateLocalizedProjects =
      Action(this, ActionList2, u"UVOUpdateLocalizedProjects", u"更新本地化工程", 7005, kLanguageHint, false,
             &T::UVOUpdateLocalizedProjectsExecute, &T::UVOLanguageActionsUpdate);
  UVOLanguageAction =
      Action(this, ActionList2, u"UVOLanguageAction", u"语言", 7001, u"", true, nullptr, &T::UVOLanguageMenuUpdate);

  // The popup menus serve as holders: Setup passes ViewTranslationManagerMenu and Language1 on to
  // the host, and their children go with them.
  PopupMenu1 = Make<pantil::TPopupMenu>(this, u"PopupMenu1");
  ViewTranslationManagerMenu =
      MenuItem(this, PopupMenu1->Items(), u"ViewTranslationManagerMenu", UVOTranslationManagerAction);
  UVOTranslationEditorItem =
      MenuItem(this, ViewTranslationManagerMenu, u"UVOTranslationEditorItem", UVOTranslationEditorAction);
  UVOTranslationRepositoryItem =
      MenuItem(this, ViewTranslationManagerMenu, u"UVOTranslationRepositoryItem", UVOTranslationRepositoryAction);
  PopupMenu2 = Make<pantil::TPopupMenu>(this, u"PopupMenu2");
  N1 = MenuItem(this, PopupMenu2->Items(), u"N1", nullptr);
  Language1 = MenuItem(this, PopupMenu2->Items(), u"Language1", UVOLanguageAction);
  Add1 = MenuItem(this, Language1, u"Add1", UVOAddLanguageAction);
  Remove1 = MenuItem(this, Language1, u"Remove1", UVORemoveLanguageAction);
  SetActives1 = MenuItem(this, Language1, u"SetActives1", UVOSetActiveLanguageAction);
  N2 = MenuItem(this, Language1, u"N2", nullptr);
  UpdateLocalizedprojects1 = MenuItem(this, Language1, u"UpdateLocalizedprojects1", UVOUpdateLocalizedProjects);
}

// False as soon as the host service, the personality name or the active project is missing.
// Otherwise both lists must match: W32ResourceDLL.Personality with framework "None" passes, but
// with an empty framework name it fails.
bool TUVOIDECommands::IsValidPersonality() {
  ComPtr<hostkit::ICurrentPersonality> personalities;
  if (!Supports(hostkit::QuorvanIDEServices, &personalities)) return false;
  const String personality = personalities->GetCurrentPersonality();
  TCustomProject* project = ProjectFromName(ActiveProjectName());
  if (personality.empty() || project == nullptr) return false;
  const auto listed = [](const auto& List, const String& Value) {
    for (const String& entry : List)
      if (entry == Value) return true;
    return false;
  };
  return listed(kValidPersonalities, personality) && listed(kValidFrameworks, project->FrameworkType());
}

void TUVOIDECommands::Setup() {
  ComPtr<hostkit::IWJEServices> native;
  // Without this service the items have nowhere to go; ProductStartup then discards the commands
  // and passes the exception on.
  if (!Supports(hostkit::QuorvanIDEServices, &native)) throw Exception(sNoHostMenu);
  native->InsertMenuItem(u"ViewDesktopsMenu", nullptr, ViewTranslationManagerMenu, false, false);
  native->InsertMenuItem(u"ViewPrjSourceItem", nullptr, Language1, false, false);
}

void TUVOIDECommands::UVOTranslationEditorActionExecute(TObject*) {
  ShowTranslationEditorView();
}

void TUVOIDECommands::UVOTranslationRepositoryActionExecute(TObject* Sender) {
  actnOpenTRepository(Sender);
}

// Despite its name this serves the editor and repository actions, which is why it works on Sender;
// the manager action has UVOTMActionUpdate.
void TUVOIDECommands::UVOTranslationManagerActionUpdate(TObject* Sender) {
  static_cast<pantil::TAction*>(Sender)->SetEnabled(true);
}

void TUVOIDECommands::UVOTMActionUpdate(TObject*) {
  UVOTranslationManagerAction->SetEnabled(
      IsValidPersonality() && (UVOTranslationEditorAction->Enabled() || UVOTranslationRepositoryAction->Enabled()));
}

void TUVOIDECommands::UVOLanguageMenuUpdate(TObject*) {
  // The flags are read as they stand. The four commands start out disabled, so the menu stays
  // disabled until an update has enabled one of them; Add alone is enough.
  UVOLanguageAction->SetEnabled(IsValidPersonality() &&
                                (UVOUpdateLocalizedProjects->Enabled() || UVOAddLanguageAction->Enabled() ||
                                 UVORemoveLanguageAction->Enabled() || UVOSetActiveLanguageAction->Enabled()));
}

void TUVOIDECommands::UVOAddLanguageActionExecute(TObject*) {
  RunCommand(MakeInterfaced<TUVOAddLangExpert>());
}

void TUVOIDECommands::UVORemoveLanguageActionExecute(TObject*) {
  RunCommand(MakeInterfaced<TUVORemoveLangExpert>());
}

void TUVOIDECommands::UVOSetActiveLanguageActionExecute(TObject*) {
  RunCommand(MakeInterfaced<TUVOSetActiveLangExpert>());
}

void TUVOIDECommands::UVOUpdateLocalizedProjectsExecute(TObject*) {
  // The expert may be none, and the command then does nothing.
  if (const auto expert = UVOUpdateResDLLExpert()) expert->Execute();
}

namespace uvoidecmds {

namespace {
std::unique_ptr<TProductStartup> Startup;
}  // namespace

TProductStartup::TProductStartup(TComponent* AOwner) : TComponent(AOwner) {
  hostkit::MainFormCreated.Add(TNotifyEvent(this, &TProductStartup::ProductStartup));
}

TProductStartup::~TProductStartup() {
  // The handler must go before the object does, or the event would call into a destroyed one.
  // Removal needs the same object and method pair that the constructor added.
  hostkit::MainFormCreated.Remove(TNotifyEvent(this, &TProductStartup::ProductStartup));
  UVOIDECommands.reset();
}

void TProductStartup::ProductStartup(TObject*) {
  UVOIDECommands = std::make_unique<TUVOIDECommands>(nullptr);
  try {
    // The commands are already reachable through the global while Setup runs. If it throws, they
    // are destroyed, so that no half-installed set remains, and the bare throw passes the same
    // exception on.
    UVOIDECommands->Setup();
  } catch (...) {
    UVOIDECommands.reset();
    throw;
  }
}

void WaitForMainForm() {
  // A repeated call changes nothing, so the event keeps a single handler and the commands are not
  // built twice.
  if (!Startup) Startup = std::make_unique<TProductStartup>(nullptr);
}

void Finalize() {
  // Does nothing when WaitForMainForm was not called; otherwise the destructor does all the
  // cleaning up.
  Startup.reset();
}

}  // namespace uvoidecmds

}  // namespace uvohost
