// The host's desktop manager and its dockable tool windows. A package
// registers each tool-window class with a factory, the desktop section its
// state lives in and the instance name; a desktop file saved by the host
// holds one section per open window, and loading a desktop creates the
// registered windows it names. The form variable of a package may be
// registered under the instance name, so a window the desktop creates lands
// in it. FocusWindow brings a tool window forward (shown, in front, focused).
#pragma once

#include <functional>
#include <typeinfo>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/inifiles.h"

namespace hostkit {

using rtl::String;

// A tool window that can dock and whose place the desktop keeps. Derived
// windows call FormCreate and FormDestroy first from their own handlers
// and may extend LoadWindowState and SaveWindowState with their own values.
class TDockableForm : public pantil::TForm {
 public:
  explicit TDockableForm(rtl::TComponent* AOwner);
  ~TDockableForm() override;

  // The desktop section of the window: from FormCreate on the section its
  // class is registered under, until the window sets another.
  const String& DeskSection() const { return deskSection_; }
  void SetDeskSection(const String& Value) { deskSection_ = Value; }

  // Place, size, visibility and the dock commands' states, in DeskSection.
  virtual void LoadWindowState(rtl::TCustomIniFile& Desktop);
  virtual void SaveWindowState(rtl::TCustomIniFile& Desktop, bool IsProject);

  void FormCreate(rtl::TObject* Sender);
  // Takes the window out of the desktop: saving no longer sees it.
  void FormDestroy(rtl::TObject* Sender);

  // The window's own commands, offered at the end of its local menus.
  pantil::TAction& StayOnTopCmd() { return *stayOnTopCmd_; }
  pantil::TAction& DockableCmd() { return *dockableCmd_; }
  pantil::TAction& LocalMenuCmd() { return *localMenuCmd_; }
  pantil::TAction& ZoomWindowCmd() { return *zoomWindowCmd_; }
  // Appends an item for each of the four commands to Menu.
  void AddDockCommands(pantil::TMenuItem& Menu);

  bool Dockable() const { return dockable_; }
  // Whether the window's local toolbar is shown.
  bool LocalMenu() const { return localMenu_; }

 private:
  pantil::TAction* MakeCommand(const String& Name, const String& Caption, const std::function<void()>& Execute);

  String deskSection_;
  bool dockable_ = true;
  bool localMenu_ = true;
  pantil::TActionList* commands_;
  pantil::TAction* stayOnTopCmd_;
  pantil::TAction* dockableCmd_;
  pantil::TAction* localMenuCmd_;
  pantil::TAction* zoomWindowCmd_;
};

using TDockableFormFactory = std::function<TDockableForm*(rtl::TComponent* AOwner)>;

// Registers a tool-window class for desktops: Factory makes a window of
// Class, Section names its desktop section and InstanceName the window. A
// second registration of a section replaces the first.
void RegisterDesktopFormClass(const std::type_info& Class, TDockableFormFactory Factory, const String& Section,
                              const String& InstanceName);
template <class T>
void RegisterDesktopFormClass(const String& Section, const String& InstanceName) {
  RegisterDesktopFormClass(
      typeid(T), [](rtl::TComponent* AOwner) -> TDockableForm* { return pantil::CreateForm<T>(AOwner); }, Section,
      InstanceName);
}
void UnregisterDesktopFormClass(const String& Section);
bool IsDesktopFormClassRegistered(const String& Section);

// A package's form variable, filled when a desktop creates the window of
// that instance name (or of the class named "T" and the instance name) and
// cleared when the window goes.
void RegisterFieldAddress(const String& Name, pantil::TCustomForm** Address);
void UnregisterFieldAddress(const String& Name);

// The windows a new desktop shows, by section.
void RegisterDefaultForm(const String& Section);
void UnregisterDefaultForm(const String& Section);
bool IsDefaultForm(const String& Section);

// Writes every open dockable window's state; sections of windows not open
// are erased.
void SaveDesktop(rtl::TCustomIniFile& Desktop, bool IsProject);
// Creates (owner: the application) every registered window with a section
// in Desktop that is not open yet, then loads each such window's state.
void LoadDesktop(rtl::TCustomIniFile& Desktop);

// Shows Form, brings it to the front and gives it the focus.
void FocusWindow(pantil::TCustomForm* Form);

// The host's settings file (values of packages and of the host's own
// windows); in memory until the host names its file.
rtl::TCustomIniFile& AppIniFile();
// The host's settings as the IDE's own windows read them: the same store.
inline rtl::TCustomIniFile& IDEIniFile() {
  return AppIniFile();
}
// Names the settings file (read now, written by UpdateFile); empty: memory.
void SetAppIniFileName(const String& FileName);

}  // namespace hostkit
