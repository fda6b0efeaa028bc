// The host's environment-options dialog and the pages packages add to it.
// A package registers its page classes by name (RegisterPropertySheetClass)
// and an add-in module per page with the environment options
// (RegisterAddInOptions), which makes the module at once into the package's
// variable. When the dialog runs, every module names the pages it wants
// (CustomizeDialog); the dialog makes them, runs modally, and on OK
// broadcasts the OK command (WM_COMMAND with 1) to every page before the
// modules save their options. The pages go with the dialog.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/pantil/datamodule.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/stringlist.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;
using rtl::TObject;

// A page of the dialog: a form the dialog shows in its page area, without a
// tab of its own. The dialog calls the four steps below.
class TPropertySheet : public pantil::TForm {
 public:
  explicit TPropertySheet(rtl::TComponent* AOwner);

  // The smallest client size the page needs.
  Integer MinimumWidth() const { return minimumWidth_; }
  Integer MinimumHeight() const { return minimumHeight_; }
  void SetMinimumSize(Integer Width, Integer Height);
  // The page's own border, in pixels.
  Integer PageBorderWidth() const { return pageBorderWidth_; }
  void SetPageBorderWidth(Integer Value) { pageBorderWidth_ = Value; }

  // Once, after the dialog made the page.
  virtual void PropertySheetCreate(TObject* Sender);
  // A message the dialog sends to every page (the OK command among them).
  virtual void PropertySheetBroadcast(TObject* Sender, pantil::TMessage& Msg);
  // When the dialog shows the page.
  virtual void PropertySheetShow(TObject* Sender);
  // Before the page is freed.
  virtual void PropertySheetDestroy(TObject* Sender);

 private:
  Integer minimumWidth_ = 0;
  Integer minimumHeight_ = 0;
  Integer pageBorderWidth_ = 0;
};

using TPropertySheetFactory = std::function<TPropertySheet*(rtl::TComponent* AOwner)>;

// A second registration of a class name replaces the first.
void RegisterPropertySheetClass(const String& ClassName, TPropertySheetFactory Factory);
template <class T>
void RegisterPropertySheetClass(const String& ClassName) {
  RegisterPropertySheetClass(ClassName,
                             [](rtl::TComponent* AOwner) -> TPropertySheet* { return pantil::CreateForm<T>(AOwner); });
}
// An unknown name changes nothing.
void UnregisterPropertySheetClass(const String& ClassName);
bool IsPropertySheetClassRegistered(const String& ClassName);

class TEnvironmentOptionsDialog;

// A package's add-in module for the dialog.
class TAddInOptionsEx : public pantil::TDataModule {
 public:
  explicit TAddInOptionsEx(rtl::TComponent* AOwner);

  // Adds the class names of the pages the module wants to PropertySheets.
  virtual void CustomizeDialog(rtl::TStrings& PropertySheets, TEnvironmentOptionsDialog& Dialog);
  // After the pages took the OK command. The base only clears Modified:
  // pages bound to option sets have written them already.
  virtual void SaveOptions();

  // The OnChange of the module's fields whose changes it applies when it
  // saves: the options count as changed until then.
  void OptionChanged(TObject* Sender);
  bool Modified() const { return modified_; }

 private:
  bool modified_ = false;
};

using TAddInOptionsFactory = std::function<TAddInOptionsEx*()>;
// Puts the module (or null) into the package's variable.
using TAddInOptionsSetter = std::function<void(TAddInOptionsEx* AddIn)>;

class TEnvironmentOptions {
 public:
  TEnvironmentOptions();
  ~TEnvironmentOptions();
  TEnvironmentOptions(const TEnvironmentOptions&) = delete;
  TEnvironmentOptions& operator=(const TEnvironmentOptions&) = delete;

  // Makes the module and keeps it in *Instance until it is unregistered.
  void RegisterAddInOptions(std::type_index Class, TAddInOptionsFactory Factory, TAddInOptionsSetter SetInstance);
  template <class T>
  void RegisterAddInOptions(T** Instance) {
    RegisterAddInOptions(
        typeid(T), [] { return new T(nullptr); },
        [Instance](TAddInOptionsEx* AddIn) { *Instance = static_cast<T*>(AddIn); });
  }
  // Frees the module of Class and clears its variable; an unknown class
  // changes nothing.
  void UnregisterAddInOptions(std::type_index Class);
  template <class T>
  void UnregisterAddInOptions() {
    UnregisterAddInOptions(typeid(T));
  }
  // A module tells that it is going: the dialog no longer asks it.
  void AddInDestroyed(TAddInOptionsEx* AddIn);

  // The modules registered, in registration order.
  std::vector<TAddInOptionsEx*> AddIns() const;

 private:
  struct TEntry;
  std::vector<std::unique_ptr<TEntry>> entries_;
};

// The host's environment options, for the whole process.
TEnvironmentOptions& EnvironmentOptions();

// The host's environment option values by name (names ignore letter case),
// such as "PackageMQLOutput"; an unknown name is empty.
String EnvironmentOptionValue(const String& Name);
// An empty value takes the name away.
void SetEnvironmentOptionValue(const String& Name, const String& Value);

// The dialog: its pages, in the order the modules named them.
class TEnvironmentOptionsDialog : public pantil::TForm {
 public:
  explicit TEnvironmentOptionsDialog(rtl::TComponent* AOwner);
  ~TEnvironmentOptionsDialog() override;

  Integer PageCount() const { return static_cast<Integer>(pages_.size()); }
  TPropertySheet* Pages(Integer Index) const { return pages_.at(static_cast<std::size_t>(Index)); }
  // The page of a class name; null when the dialog has none.
  TPropertySheet* FindPage(const String& ClassName) const;

  // Asks the modules for their pages and makes them (names of classes not
  // registered are passed over), shows them, runs modally, and after OK
  // broadcasts the OK command and lets the modules save.
  pantil::TModalResult Execute();

 private:
  std::vector<TPropertySheet*> pages_;
  std::vector<String> pageClasses_;
};

// Runs the dialog once and frees it with its pages.
pantil::TModalResult ShowEnvironmentOptions();

}  // namespace hostkit
