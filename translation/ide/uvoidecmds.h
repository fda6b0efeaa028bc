// The translation environment's commands in the host's main menu: the
// translation-manager submenu (translation editor, translation repository)
// and the languages submenu (add, remove, set active, update localized
// projects). The commands are available only in the personalities and
// project frameworks the translation environment supports; the language
// actions' states are set by the update command (UpdateMenus).
#pragma once

#include <memory>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/datamodule.h"
#include "platform/pantil/menus.h"

namespace uvohost {

using namespace rtl;

// Raised when the host offers no main menu to put the commands into.
inline const String sNoHostMenu = u"主机没有可放入翻译命令的菜单。";

class TUVOIDECommands : public pantil::TDataModule {
 public:
  explicit TUVOIDECommands(TComponent* AOwner);

  // The host's current personality is one the translation environment
  // supports and the active project uses a supported framework.
  bool IsValidPersonality();
  // Moves the two submenus into the host's main menu; raises when the host
  // lacks its native services or the items to insert before.
  void Setup();

  pantil::TPopupMenu* PopupMenu1;
  pantil::TMenuItem* ViewTranslationManagerMenu;
  pantil::TMenuItem* UVOTranslationEditorItem;
  pantil::TMenuItem* UVOTranslationRepositoryItem;
  pantil::TPopupMenu* PopupMenu2;
  pantil::TMenuItem* N1;
  pantil::TMenuItem* Language1;
  pantil::TMenuItem* Add1;
  pantil::TMenuItem* Remove1;
  pantil::TMenuItem* SetActives1;
  pantil::TMenuItem* N2;
  pantil::TMenuItem* UpdateLocalizedprojects1;
  pantil::TActionList* ActionList1;
  pantil::TAction* UVOTranslationEditorAction;
  pantil::TAction* UVOTranslationRepositoryAction;
  pantil::TAction* UVOTranslationManagerAction;
  pantil::TActionList* ActionList2;
  pantil::TAction* UVOAddLanguageAction;
  pantil::TAction* UVORemoveLanguageAction;
  pantil::TAction* UVOSetActiveLanguageAction;
  pantil::TAction* UVOUpdateLocalizedProjects;
  pantil::TAction* UVOLanguageAction;

  void UVOTranslationEditorActionExecute(TObject* Sender);
  void UVOTranslationRepositoryActionExecute(TObject* Sender);
  void UVOTranslationManagerActionExecute(TObject*) {}
  void UVOTranslationManagerActionUpdate(TObject* Sender);
  void UVOTMActionUpdate(TObject* Sender);
  void UVOAddLanguageActionExecute(TObject* Sender);
  void UVORemoveLanguageActionExecute(TObject* Sender);
  void UVOSetActiveLanguageActionExecute(TObject* Sender);
  void UVOUpdateLocalizedProjectsExecute(TObject* Sender);
  // The language actions' states come from the update command.
  void UVOLanguageActionsUpdate(TObject*) {}
  void UVOLanguageMenuUpdate(TObject* Sender);
};

// Made when the host's main window exists; none before and after.
extern std::unique_ptr<TUVOIDECommands> UVOIDECommands;

namespace uvoidecmds {

class TProductStartup : public TComponent {
 public:
  // Waits for the host's main window.
  explicit TProductStartup(TComponent* AOwner);
  // Frees the commands, whose items leave the host's menu with them.
  ~TProductStartup() override;

  // Makes the commands and puts them into the host's menu; a failing set-up
  // leaves no commands behind and raises on to the host.
  void ProductStartup(TObject* Sender);
};

// Makes the unit's start-up object (registration, once the package's units
// have all started); nothing when it is made already.
void WaitForMainForm();
void Finalize();

}  // namespace uvoidecmds

}  // namespace uvohost
