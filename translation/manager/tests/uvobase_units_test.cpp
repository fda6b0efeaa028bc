// The core package's units started and shut down twice in process, as two
// loads of the package in one run start them: each shutdown leaves the
// globals as start-up found them, and the second start-up sets up what the
// first did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pantil/forms.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "testing/unitstate.h"
#include "translation/manager/uvobase.h"
#include "translation/model/uvomodelunits.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocontrols_referencefont.h"
#include "translation/manager/uvocontrols_unit.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvoselectfontdlg.h"
#include "translation/manager/uvotiming.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoeggsupport.h"
#include "translation/model/uvointlpars.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvorepositoryservice.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvotypes.h"
#include "translation/model/uvowqe.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {
namespace {

// What the package's units set up, one line each.
std::string UvobaseUnitState() {
  std::string state;
  const auto line = [&state](const char* Name, const auto& Value) {
    state += Name;
    state += ": ";
    if constexpr (std::is_convertible_v<decltype(Value), const String&>)
      state += rtl::StringToUtf8(Value);
    else if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(Value)>>)
      state += std::to_string(Value);
    else
      state += Value ? "set" : "none";
    state += '\n';
  };
  line("InIDE", InIDE);
  line("UVODefaultNotesVersion", UVODefaultNotesVersion);
  line("fnDefaultTranslators", fnDefaultTranslators[0] + fnDefaultTranslators[1]);
  line("BinDir", BinDir);
  line("W32Languages", W32Languages.get());
  line("UVOLanguages", UVOLanguages.get());
  line("DefaultIndentStr", DefaultIndentStr);
  line("UVOColorSchemes", UVOColorSchemes.get());
  line("UVOGridFonts", UVOGridFonts.get());
  line("UVOGridDefaultFont", UVOGridDefaultFont.get());
  line("hcUVOActionPopupMenu", hcUVOActionPopupMenu);
  line("ReferenceFont", ReferenceFont.get());
  line("egg status", static_cast<int>(GetEggStatus(rsAutoTranslated, String())));
  line("StopWatch", StopWatch.get());
  line("UVOOptionSetMask", UVOOptionSetMask);
  line("UVOINTOptionProps", UVOINTOptionProps.get());
  line("UVOFileTypes", UVOFileTypes.get());
  line("UVOShortcuts", static_cast<int>(UVOShortcuts.size()));
  line("repository", UVORepositoryGetRepository().get());
  line("UVORepositoryServices", UVORepositoryServices.get());
  line("XStatusString", XStatusString[0] + XStatusString[7]);
  line("IntlParser", IntlParser.get());
  line("frmUVOSearchForm", frmUVOSearchForm);
  line("frmUVOSearchResults", frmUVOSearchResults);
  line("frmSelectFontDlg", frmSelectFontDlg);
  line("frmRepository", frmRepository);
  line("RepositoryFrame", RepositoryFrame);
  line("FilterCaptions", FilterCaptions[0] + FilterCaptions[7]);
  line("StatusNames", StatusNames[0] + StatusNames[1]);
  line("TranslatedStatus", static_cast<int>(TranslatedStatus));
  line("RQVStatusTexts", RQVStatusTexts[0] + RQVStatusTexts[1]);
  line("forms", pantil::Screen->FormCount());
  return state;
}

// With settings that make start-up change more than it does for a fresh
// user: items translated by hand get their own status, pseudo-translated
// ones the egged status.
TEST(UvobaseUnits, ShutdownLeavesWhatStartUpFound) {
  {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
    registry.WriteBool(u"UseNewlyTranslated", true);
  }
  win::TRegistryIniFile(UVOBaseRegKey()).WriteBool(u"EggFormat", u"UseEggedStatus", true);
  const testing::ApplicationScope app;
  // The program directory is cached on first use, which an earlier test may
  // have made; shutdown empties the cache, so start from it empty.
  BinDir.clear();
  testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), UvobaseUnitState);
}

// The engine's tests start the engine's units from a table of its own: it
// must list them as the package starts them, in the same order.
TEST(UvobaseUnits, TheEngineStartsItsUnitsAsThePackageDoes) {
  std::vector<std::string> inPackage;
  for (const rtl::TUnitInfo& unit : PackageUnits())
    for (const rtl::TUnitInfo& engine : EngineUnits())
      if (engine.Initialize == unit.Initialize && engine.Finalize == unit.Finalize) inPackage.push_back(unit.Name);
  std::vector<std::string> inEngine;
  for (const rtl::TUnitInfo& engine : EngineUnits()) inEngine.push_back(engine.Name);
  EXPECT_EQ(inPackage, inEngine);
}

}  // namespace
}  // namespace uvobase
