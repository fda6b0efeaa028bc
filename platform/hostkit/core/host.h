// The in-memory host: its services object (each service removable), module
// services, notifier list, main menu, and the main project group with the
// active project. While a THost lives it is the host QuorvanIDEServices
// answers for and MainProjectGroup names; tests fill it, and so does the
// loader of a project description (hostloader.h).
#pragma once

#include <functional>
#include <memory>

#include "platform/hostkit/core/hostcomponents.h"
#include "platform/hostkit/core/libraries.h"
#include "platform/hostkit/core/messageview.h"
#include "platform/hostkit/core/personalities.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/projectstorage.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"

namespace hostkit {

struct IWQEProjectGroup : IWQEModule {
  static constexpr rtl::TGUID IID = rtl::GUID("{F17A7BCB-E07D-11D1-AB0B-00C04FB16FB3}");
  using Inherited = IWQEModule;

  virtual Integer GetProjectCount() = 0;
  virtual ComPtr<IWQEProject> GetProject(Integer Index) = 0;
  // None when the group holds no project.
  virtual ComPtr<IWQEProject> GetActiveProject() = 0;
  virtual void SetActiveProject(const ComPtr<IWQEProject>& Project) = 0;
  // The group's project of FileName (compared as file names); none.
  virtual ComPtr<IWQEProject> FindProject(const String& FileName) = 0;
  virtual void RemoveProject(const ComPtr<IWQEProject>& Project) = 0;

 protected:
  ~IWQEProjectGroup() = default;
};

// The main project group. Making a project active (another than before)
// fires EvActiveProjectChanged and sets GetActiveProject.
class TProjectGroup : public TDocModuleOf<IWQEProjectGroup> {
 public:
  using TDocModuleOf::TDocModuleOf;

  Integer GetProjectCount() override { return static_cast<Integer>(projects_.size()); }
  ComPtr<IWQEProject> GetProject(Integer Index) override;
  ComPtr<IWQEProject> GetActiveProject() override { return active_; }
  void SetActiveProject(const ComPtr<IWQEProject>& Project) override;
  ComPtr<IWQEProject> FindProject(const String& FileName) override;
  void RemoveProject(const ComPtr<IWQEProject>& Project) override;

  void AddProject(const ComPtr<IWQEProject>& Project);
  // Template formatted with the first number from 1 on whose name, under
  // each of the ";"-separated Extensions, names neither a file nor a
  // project of the group.
  String GetNewProjectName(const String& Template, const String& Extensions);
  // A host that never follows: while set, a project made active is taken
  // without complaint but the active project stays as it was.
  void SetIgnoreActivation(bool Value) { ignoreActivation_ = Value; }

 private:
  std::vector<ComPtr<IWQEProject>> projects_;
  ComPtr<IWQEProject> active_;
  bool ignoreActivation_ = false;
};

// The host's main menu holds "FileMenu" (FileSaveItem, FileSaveAllItem),
// "EditMenu" (EditUndoItem, EditSelectAll), "ViewMenu" (ViewPrjSourceItem, ViewDesktopsMenu) and "HelpMenu"
// (HelpContentsItem).
class TNativeServices : public rtl::TInterfaced<IWJEServices, IWQEImageListServices> {
 public:
  TNativeServices();
  pantil::TMainMenu* GetMainMenu() override { return menu_.get(); }
  Integer AddImages(pantil::TCustomImageList* Images) override;
  void InsertMenuItem(const String& ItemName, pantil::TBasicAction* Action, pantil::TMenuItem* NewItem,
                      bool InsertAfter, bool InsertAsChild) override;
  void UpdateMenuActions(pantil::TMenu* Menu) override;
  pantil::TCustomActionList* GetActionList() override { return actions_.get(); }
  Integer AddToolbarNotifier(const ComPtr<rtl::IInterface>& Notifier) override;
  void RemoveToolbarNotifier(Integer Index) override;
  // The toolbar notifiers still registered, in the order added.
  std::vector<ComPtr<rtl::IInterface>> ToolbarNotifiers() const;

  pantil::TCustomImageList& Images() { return *images_; }
  // The code editor's actions; their list's Tag is the editor control.
  pantil::TActionList& EditorActionLists() { return *editorActions_; }
  // The item of the main menu named Name, at any depth; null when none.
  pantil::TMenuItem* FindMenuItem(const String& Name) const;

 private:
  std::unique_ptr<pantil::TMainMenu> menu_;
  std::unique_ptr<pantil::TImageList> images_;
  std::unique_ptr<pantil::TActionList> editorActions_;
  std::unique_ptr<pantil::TActionList> actions_;
  std::vector<ComPtr<rtl::IInterface>> toolbarNotifiers_;
};

// While a THost lives it is the running host; when it ends it leaves the
// running host, the services object, the personality services, the active
// project and background compiling as it found them.
class THost {
 public:
  THost();
  ~THost();
  THost(const THost&) = delete;
  THost& operator=(const THost&) = delete;

  // Opens the project (its options are read, EvProjectOptionLoad fires) and
  // adds it to the main group; the first project becomes the active one.
  ComPtr<TCustomProject> OpenProject(const String& FileName, const String& Personality);
  // Opens a project a package's project kind made, as OpenProject does
  // (its options are its kind's).
  void AddProject(const ComPtr<TCustomProject>& Project);
  // Opens a document other than a project, with its text.
  ComPtr<TDocument> OpenDocument(const String& FileName, std::string Text);
  // Takes a service away, as a host without it would be.
  void RemoveService(const rtl::TGUID& Interface) { services_->RemoveService(Interface); }

  TIDEServices& Services() { return *services_; }
  TModuleServices& Modules() { return *modules_; }
  TNotifierServices& Notifiers() { return *notifiers_; }
  TNativeServices& Native() { return *native_; }
  TProjectGroup& Group() { return *group_; }
  TLibraryServices& Libraries() { return *libraries_; }
  TPersonalityServices& Personalities() { return *personalities_; }
  TMessageServices& Messages() { return *messages_; }
  TToolPaletteServices& Palette() { return *palette_; }

 private:
  const ComPtr<TIDEServices> services_;
  const ComPtr<TModuleServices> modules_;
  const ComPtr<TNotifierServices> notifiers_;
  const ComPtr<TNativeServices> native_;
  const ComPtr<TProjectGroup> group_;
  const ComPtr<TLibraryServices> libraries_;
  const ComPtr<TPersonalityServices> personalities_;
  const ComPtr<TMessageServices> messages_;
  const ComPtr<TToolPaletteServices> palette_;
  const THostComponentRegistration componentRegistration_;
  // Whether the main window stands; its two events keep it.
  friend class TMainFormEvent;
  friend bool MainFormExists();
  bool mainFormExists_ = false;

  // What the host found when it started.
  THost* const outerHost_;
  const ComPtr<rtl::IInterface> outerServices_;
  TPersonalityServices* const outerPersonalities_;
  const ComPtr<IWQEProject> outerActiveProject_;
  const bool outerBackgroundCompilingDisabled_;
};

// What a part of the IDE above the core keeps while a host runs (the
// gallery's items and wizards): Forget runs as every host ends, before the
// host's services go, in the order added.
void AtHostEnd(std::function<void()> Forget);

// The project group of the running host; none outside the host.
TProjectGroup* MainProjectGroup();
// The running host; none outside the host.
THost* RunningHost();

// The folder the host was started in, with a trailing separator: new
// projects are named there. The current folder until set.
String StartupDir();
void SetStartupDir(const String& Folder);

// The file name of the module the user works in; empty when none.
String ActiveModule();

// The host's background compiling, switched off around a compile a package
// asks for.
void DisableBackgroundCompiling(bool Value);
bool BackgroundCompilingDisabled();

}  // namespace hostkit
