// The help menu's items (contents, search, index) and the start and stop of
// the Help 2 viewer with the host's main window.
#pragma once

#include <memory>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/menus.h"

namespace helpreg {

using rtl::Integer;
using rtl::String;

inline const String sToCMenuCaption = u"目录";
inline const String sSearchMenuCaption = u"搜索";
inline const String sIndexMenuCaption = u"索引";

class THelpMenus : public rtl::TObject {
 public:
  THelpMenus();

  void DoShowToC(rtl::TObject* Sender);
  void DoShowSearch(rtl::TObject* Sender);
  void DoShowIndex(rtl::TObject* Sender);

  pantil::TMenuItem* ToCMenuItem() const { return FToCMenuItem.get(); }
  pantil::TMenuItem* SearchMenuItem() const { return FSearchMenuItem.get(); }
  pantil::TMenuItem* IndexMenuItem() const { return FIndexMenuItem.get(); }

 private:
  std::unique_ptr<pantil::TMenuItem> FIndexMenuItem;
  std::unique_ptr<pantil::TAction> FIndexMenuCommand;
  std::unique_ptr<pantil::TMenuItem> FSearchMenuItem;
  std::unique_ptr<pantil::TAction> FSearchMenuCommand;
  std::unique_ptr<pantil::TMenuItem> FToCMenuItem;
  std::unique_ptr<pantil::TAction> FToCMenuCommand;
};

// Called by the host when it loads the package.
void IDERegister();
// The menus while the host's main window exists; none otherwise.
THelpMenus* HelpMenus();

void Finalize();

}  // namespace helpreg
