// Design packages outside the host: the packages the user listed are loaded
// when the form translator starts, their Register procedures run against our
// own registration hooks, and the component classes each one registered are
// remembered in RegisteredComponents, so that forms using them can be read.
// Unloading a package unregisters every class it registered first, so no
// form read later reaches unloaded code. The list is kept in the settings and
// edited on the form translator's option page. Inside the host the host's
// own design packages serve and nothing here is loaded.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/classes_components.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/stringlist.h"

namespace mfm160 {

using namespace rtl;

// clang-format off
inline const String sUVOFormPageForms = u"窗体";
inline const String sUVOFormPagePackages = u"控件包";
inline const String sUVOFormPageAdd = u"添加(&A)";
inline const String sUVOFormPageRemove = u"删除(&R)";
inline const String sUVOFormPageFilter =
    u"设计时控件包(dcl*.qpl)|dcl*.qpl|所有控件包(*.qpl)|*.qpl|所有文件(*.*)|*.*";
inline const String sUVOFormCannotInstallPackage = u"不能安装控件包： %s";
inline const String sUVOFormRunTimeOnlyPackage = u"不能仅安装运行时控件包： %s";
inline const String sUVOFormIncompatiblePackage = u"无法加载不兼容的控件包： %s";
inline const String sUVOFormPackageException = u"控件包%s发生异常： %s";
// clang-format on

// A loaded design package: its description and module handle.
class TUVOPkgData : public TObject {
 public:
  TUVOPkgData(const String& ADesc, TPackageHandle AHandle) : FDesc(ADesc), FHandle(AHandle) {}
  const String& Desc() const { return FDesc; }
  TPackageHandle Handle() const { return FHandle; }

 private:
  String FDesc;
  TPackageHandle FHandle;
};

// The full file name of each loaded design package (one entry per file,
// letter case ignored) with its TUVOPkgData; from start-up to shutdown.
extern std::unique_ptr<TStringList> PackageList;
// The file name of the package whose Register procedures are running; else
// empty.
extern String CurrentPackage;

// Loads the packages the settings list, their root macros expanded.
void LoadFormDesignPackages();
// Writes the list of loaded packages to the settings (root macros
// collapsed) and unloads them all.
void SaveFormDesignPackages();
// Loads each file in turn and lists it in PackageList and, when given, in
// ListView. A file is passed over when it is loaded already; it is refused,
// with an error box, when its name is one of the packages that must never
// be loaded outside the host, when its flags say it is for run time only or
// incompatible (before any of its code is loaded), or when it cannot be
// loaded or registered. A package whose registration failed is unloaded and
// leaves nothing behind.
void InstallDesignPackages(pantil::TListView* ListView, const std::vector<String>& FileNames);
// Takes every class the package in FileName registered out of the class
// registry and RegisteredComponents, then unloads the package; an error
// while unloading is ignored.
void UnloadDesignPackage(const String& FileName, TPackageHandle Handle);
// Runs the Register procedure of every unit of the loaded package, from the
// last unit to the first. A unit that raises is shown with the package's
// name and the others still run; false when one raised.
bool RegisterPackageUnits(TPackageHandle Handle);
// The registration hook: each class becomes readable from form files (a
// class whose name is taken already is passed over) and, while a package
// registers, is listed in RegisteredComponents under its file name.
void RegisterComponentsHook(const String& Page, pantil::TComponentClasses Classes);

// The form translator's page of the options dialog: the design packages.
// Inside the host it contributes no page.
class TfrmUVOFormOptionPage : public pantil::TForm {
 public:
  explicit TfrmUVOFormOptionPage(TComponent* AOwner);

  pantil::TPageControl* PageControl1;
  pantil::TTabSheet* tsForm;
  pantil::TTabSheet* tsPackage;
  pantil::TListView* lvPackages;
  pantil::TEdit* PackagesFileName;
  pantil::TButton* PackagesAddButton;
  pantil::TButton* PackagesRemoveButton;
  pantil::TOpenDialog* PackageOpenDialog;

  void FormCreate(TObject* Sender);
  // The index in PackageList of the first package described as Desc
  // (letter case ignored); -1 when none is.
  Integer GetIndex(const String& Desc) const;
  // One item per loaded package, captioned with its description.
  void LoadPackageList();
  // Shows the file of the package of Item and enables removing it.
  void lvPackagesChange(TObject* Sender, pantil::TListItem* Item);
  void PackagesAddButtonClick(TObject* Sender);
  // Unloads the packages of the selected items and drops the items.
  void PackagesRemoveButtonClick(TObject* Sender);
  void tsPackageEnter(TObject* Sender);
};

namespace uvoformoptionpage {
// Start-up registers the option page and, outside the host, installs the
// registration hooks and loads the listed packages; shutdown saves and
// unloads them and takes the hooks and the page back.
void Initialize();
void Finalize();
}  // namespace uvoformoptionpage

}  // namespace mfm160
