// Design packages outside the host: which are refused (before any of their
// code runs), which component classes each one registered, that unloading
// one takes its classes out of the class registry, the page that adds and
// removes them, and their list kept in the settings.
#include "translation/forms/uvoformoptionpage.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/pantil/classes_registry.h"
#include "platform/pantil/stdclasses.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "testing/processortime.h"
#include "translation/forms/tests/designpkgs/designpkg.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/model/uvostrs.h"

// Gives access to the core package's own load and unload functions, which the fixture calls
// directly.
RTL_DECLARE_PACKAGE(uvobase)

namespace mfm160 {
namespace {

using uvobase::ShowErrorFunc;

// The folder and the name are joined as they are, so DESIGN_PACKAGES_DIR has to end with a path
// separator.
String Pkg(const char16_t* Name) {
  return Utf8ToString(DESIGN_PACKAGES_DIR) + Name + u".qpl";
}

// An unset variable reads as an empty trace, the same as when no package left a mark.
std::string Trace() {
  const char* trace = std::getenv(designpkg::kTraceVariable);
  return trace ? trace : "";
}

// RegisteredComponents as "file name part: class" lines.
std::vector<String> Registered() {
  std::vector<String> lines;
  for (Integer i = 0; i < RegisteredComponents->Count(); ++i)
    lines.push_back(
        ExtractFileName(RegisteredComponents->Strings(i)) + u": " +
        Utf8ToString(static_cast<const TRegisteredComponentClass*>(RegisteredComponents->Objects(i))->Class.ClassName));
  return lines;
}

// Whether a form naming the control class can be read.
bool Readable(const char* ClassName) {
  // The lookup depends on the active class group, so the control group is made active for it and
  // the previous one put back, which leaves the registry as the test found it.
  const pantil::TClassInfo* previous = pantil::ActivateClassGroup(&pantil::ControlClassGroup());
  const bool found = pantil::GetClass(ClassName) != nullptr;
  pantil::ActivateClassGroup(previous);
  return found;
}

// Runs the form translator over a core package that the fixture holds loaded itself. The core is
// loaded first and unloaded last, and the messages meant for the user are collected in Shown.
class DesignPackageTest : public FormNotesTest {
 protected:
  void SetUp() override {
    // The trace lives in the environment of the process, so without this a test would start with
    // the marks of the one before.
    unsetenv(designpkg::kTraceVariable);
    // The core package stays loaded while the form translator restarts, so
    // that what it holds (the error routine, the host flag) stays as set.
    uvobase_PackageLoad();
    Shown.clear();
    // Set after the core is loaded and before the form translator starts, so that messages from
    // packages loaded during start-up are caught too. The function captures nothing, which is why
    // Shown is static.
    ShowErrorFunc = [](const String& Msg) { Shown.push_back(Msg); };
    FormNotesTest::SetUp();
  }
  void TearDown() override {
    // The translator goes first, while the core it uses is still loaded and InIDE still has the
    // value it was started with. Only then is the flag reset for the next test.
    FormNotesTest::TearDown();
    uvobase::InIDE = false;
    uvobase_PackageUnload();
    unsetenv(designpkg::kTraceVariable);
  }

  // Shuts the package down and starts it again with Settings (value name,
  // text) written under the form translator's key in between, inside the
  // host or outside.
  void Restart(Integer Count, const std::vector<std::pair<String, String>>& Settings, bool InHost = false) {
    // Shutdown writes the package list to the same key, so it has to come before the values below
    // or it would overwrite them. The host flag changes between shutdown and start, so each
    // start-up sees the value asked for.
    UnloadPackage(std::exchange(module_, 0));
    uvobase::InIDE = InHost;
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(uvobase::UVOBaseRegKey() + sFormSubKey, true));
    registry.WriteInteger(u"PackageCount", Count);
    for (const auto& [name, value] : Settings) registry.WriteString(name, value);
    registry.CloseKey();
    module_ = LoadPackage(Utf8ToString(MFM160_FILE));
  }

  static inline std::vector<String> Shown;
};

TEST_F(DesignPackageTest, RefusedPackagesAreShownAndNoneOfTheirCodeRuns) {
  const String notAPackage = dir_.File(u"dclnotes.qpl");
  std::ofstream(StringToUtf8(notAPackage)) << "not a library";
  // Damaged copies of a real package: cut inside its header, and before
  // its section table.
  std::string image;
  {
    std::ifstream in(StringToUtf8(Pkg(u"dclwidgets")), std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), {});
  }
  const String cutHeader = dir_.File(u"dclcut1.qpl");
  std::ofstream(StringToUtf8(cutHeader), std::ios::binary) << image.substr(0, 40);
  const String cutSections = dir_.File(u"dclcut2.qpl");
  std::ofstream(StringToUtf8(cutSections), std::ios::binary) << image.substr(0, image.size() / 2);
  // A crafted copy whose first dynamic symbol table (the null section's
  // header made into one) is empty: only the first such table is read, so
  // a file of many tables cannot keep the check busy.
  std::string crafted = image;
  {
    // Reads two bytes, low one first. The masks are needed because char may be signed, and a byte
    // of 0x80 or more would otherwise spread ones into the upper bits.
    const auto u16 = [&](std::size_t At) {
      return static_cast<std::size_t>(std::uint16_t(crafted[At] & 0xFF) | std::uint16_t(crafted[At + 1] & 0xFF) << 8);
    };
    std::uint64_t table = 0;
    // The eight bytes at 0x28 give the place of the section header table, the two at 0x3A the size
    // of one header and the two at 0x3C their number. With 64-byte headers, entry 3 starts 192
    // bytes into the table.
    std::memcpy(&table, crafted.data() + 0x28, 8);
    const std::size_t entrySize = u16(0x3A);
    std::uint32_t link = 0;
    // Starts at 1 because entry 0 is the null header that is replaced below. The link of the real
    // dynamic symbol table is kept for the made-up one.
    for (std::size_t i = 1; i < u16(0x3C); ++i) {
      std::uint32_t type = 0;
      std::memcpy(&type, crafted.data() + table + i * entrySize + 4, 4);
      if (type == 11) std::memcpy(&link, crafted.data() + table + i * entrySize + 40, 4);
    }
    // Zero-filled, so every field not set below stays 0, the size of the table among them; that is
    // what makes it empty.
    char header[64] = {};
    const std::uint32_t dynamicSymbols = 11;
    const std::uint64_t symbolSize = 24;
    std::memcpy(header + 4, &dynamicSymbols, 4);
    std::memcpy(header + 40, &link, 4);
    std::memcpy(header + 56, &symbolSize, 8);
    // Replaces exactly as many bytes as it writes, so the offsets in the rest of the file still
    // hold.
    crafted.replace(table, sizeof header, header, sizeof header);
  }
  const String emptyFirstTable = dir_.File(u"dclcrafted.qpl");
  std::ofstream(StringToUtf8(emptyFirstTable), std::ios::binary) << crafted;
  const String missing = dir_.File(u"dclgone.qpl");
  const auto noPackage = [](const String& File) {
    return u"控件包" + File + u"发生异常： " + File + u" is not a design package";
  };
  struct Case {
    String File;
    String Message;
  };
  // The first two files do not exist, yet they get the message for a forbidden name and not the
  // one for a missing file: the name is checked before the file is touched. Those refusals show
  // only the file name, the others the full path.
  const Case cases[] = {
      {u"/any/where/dcluvo160.qpl", u"不能安装控件包： dcluvo160.qpl"},
      {u"/any/where/DclWebServices160.qpl", u"不能安装控件包： DclWebServices160.qpl"},
      {Pkg(u"dclwebpages"), u"不能安装控件包： dclwebpages.qpl"},
      {Pkg(u"dclrunonly"), u"不能仅安装运行时控件包： " + Pkg(u"dclrunonly")},
      {Pkg(u"dcloldproducer"), u"无法加载不兼容的控件包： " + Pkg(u"dcloldproducer")},
      {Pkg(u"dclunknownproducer"), u"无法加载不兼容的控件包： " + Pkg(u"dclunknownproducer")},
      {Pkg(u"dclincompatible"), u"无法加载不兼容的控件包： " + Pkg(u"dclincompatible")},
      {notAPackage, noPackage(notAPackage)},
      {cutHeader, noPackage(cutHeader)},
      {cutSections, noPackage(cutSections)},
      {emptyFirstTable, noPackage(emptyFirstTable)},
      {missing, u"控件包" + missing + u"发生异常： Cannot open file \"" + missing + u"\". No such file or directory"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison demands exactly one message per refused file.
    Shown.clear();
    InstallDesignPackages(nullptr, {c.File});
    EXPECT_EQ(Shown, std::vector<String>{c.Message}) << StringToUtf8(c.File);
  }
  EXPECT_EQ(PackageList->Count(), 0);
  EXPECT_EQ(RegisteredComponents->Count(), 0);
  EXPECT_EQ(Trace(), "") << "a refused package is never opened";
}

TEST_F(DesignPackageTest, APackagesClassesAreRegisteredAndRememberedUnderItsFile) {
  const String widgets = Pkg(u"dclwidgets");
  // The widgets package is given three times, once in upper case; the list must end up with it
  // once, so names are compared without regard to case.
  InstallDesignPackages(nullptr, {widgets, UpperCase(widgets), Pkg(u"dclplain"), widgets});
  EXPECT_EQ(Shown, std::vector<String>{}) << "no unit named as the never-registered ones runs";
  // The package lists Widgets, velreg, WidgetsEx and Empty. Taken from the end, Empty has no
  // procedure to run, WidgetsEx runs, velreg is passed over and Widgets runs.
  EXPECT_EQ(Trace(), "WidgetsEx;Widgets;opened:dclplain;") << "units from the last to the first, each package once";
  ASSERT_EQ(PackageList->Count(), 2);
  EXPECT_EQ(PackageList->Strings(0), widgets);
  EXPECT_EQ(static_cast<const TUVOPkgData*>(PackageList->Objects(0))->Desc(), u"Test widgets");
  EXPECT_EQ(static_cast<const TUVOPkgData*>(PackageList->Objects(1))->Desc(), Pkg(u"dclplain"))
      << "a package without a description goes by its file name";
  EXPECT_EQ(Registered(), (std::vector<String>{u"dclwidgets.qpl: TPkgWidgetEx", u"dclwidgets.qpl: TPkgWidget",
                                               u"dclplain.qpl: Tdclplain"}));
  EXPECT_TRUE(Readable("TPkgWidget"));
  // Class names are found whatever their case, unlike an exact comparison with the name
  // TPkgWidgetEx.
  EXPECT_TRUE(Readable("tpkgwidgetex"));
  EXPECT_TRUE(IsPackageLoaded(u"dclwidgets"));
}

TEST_F(DesignPackageTest, APackageWhoseUnitFailsToRegisterIsUnloadedAndLeavesNothingBehind) {
  InstallDesignPackages(nullptr, {Pkg(u"dclbroken"), Pkg(u"dclplain")});
  EXPECT_EQ(Shown, std::vector<String>{u"控件包" + Pkg(u"dclbroken") + u"发生异常： broken unit"});
  // The exception from BrokenC does not stop BrokenB and BrokenA, and a package that fails does
  // not stop the next in the list. The classes of D, B and A were registered by then, so the
  // checks below show that unloading took them back.
  EXPECT_EQ(Trace(), "TBrokenD;BrokenC;TBrokenB;TBrokenA;opened:dclplain;")
      << "the units after the failing one still register";
  EXPECT_EQ(Registered(), std::vector<String>{u"dclplain.qpl: Tdclplain"});
  for (const char* name : {"TBrokenA", "TBrokenB", "TBrokenD"}) EXPECT_FALSE(Readable(name)) << name;
  EXPECT_FALSE(IsPackageLoaded(u"dclbroken"));
  ASSERT_EQ(PackageList->Count(), 1);
  EXPECT_EQ(PackageList->Strings(0), Pkg(u"dclplain"));
}

TEST_F(DesignPackageTest, TheListKeptInTheSettingsIsLoadedAtStartAndWrittenBackAtShutdown) {
  // The count is 3, so Package3 lies past it and is not loaded; had it been, the broken package
  // would have added a second message.
  Restart(3, {{u"Package0", u"$(RQV)/dclwidgets.qpl"},
              {u"Package1", u"$(RQV)/dclgone.qpl"},
              {u"Package2", Pkg(u"dclplain")},
              {u"Package3", Pkg(u"dclbroken")}});
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown.at(0).rfind(u"控件包" + Pkg(u"dclgone") + u"发生异常： ", 0), 0u) << "a package no longer there";
  ASSERT_EQ(PackageList->Count(), 2);
  EXPECT_TRUE(Readable("TPkgWidget"));

  // Shutting the translator down is what writes the list, so the settings can be read only after
  // this.
  UnloadPackage(std::exchange(module_, 0));
  EXPECT_FALSE(Readable("TPkgWidget")) << "unloading the translator unloads its design packages";
  EXPECT_FALSE(Readable("Tdclplain"));
  EXPECT_FALSE(IsPackageLoaded(u"dclwidgets"));
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(uvobase::UVOBaseRegKey() + sFormSubKey));
  // Only what was really loaded is written, and the numbers close up: dclgone is dropped and
  // dclplain moves from Package2 to Package1. Its full path comes back in the short form with
  // $(RQV).
  EXPECT_EQ(registry.ReadInteger(u"PackageCount"), 2);
  EXPECT_EQ(registry.ReadString(u"Package0"), u"$(RQV)/dclwidgets.qpl");
  EXPECT_EQ(registry.ReadString(u"Package1"), u"$(RQV)/dclplain.qpl");
  EXPECT_EQ(registry.ReadString(u"Package3"), Pkg(u"dclbroken")) << "values past the count stay, unread";
}

TEST_F(DesignPackageTest, ADamagedPackageCountReadsOnlyTheValuesThatAreThere) {
  // A count read as it stands would ask for two thousand million values: the
  // restart costs no more than twenty times one with the count the values make.
  const std::vector<std::pair<String, String>> values = {
      {u"Package1", Pkg(u"dclplain")}, {u"Package0", u"$(RQV)/dclwidgets.qpl"}, {u"Package01", u"x"}};
  // The same values are timed with a fitting count and then with the largest Integer, so the limit
  // is relative and does not depend on the speed of the machine.
  const std::int64_t counted = testing::ThreadProcessorTime([&] { Restart(2, values); }, 3);
  const std::int64_t damaged =
      testing::ThreadProcessorTime([&] { Restart(std::numeric_limits<Integer>::max(), values); });
  EXPECT_LT(damaged, 20 * counted);
  ASSERT_EQ(PackageList->Count(), 2);
  // Package1 was written before Package0, so the order comes from the numbers and not from the
  // order of writing.
  EXPECT_EQ(PackageList->Strings(0), Pkg(u"dclwidgets")) << "in the order of their numbers";
  // Package01 is not a name the list uses; its value x was not tried as a file, or a message would
  // be here.
  EXPECT_TRUE(Shown.empty());
}

TEST_F(DesignPackageTest, InsideTheHostNothingIsLoadedNorHooked) {
  // The setting names a package that loads without trouble outside the host, so an empty list can
  // only come from the host flag.
  Restart(1, {{u"Package0", Pkg(u"dclplain")}}, true);
  EXPECT_EQ(PackageList->Count(), 0);
  EXPECT_FALSE(pantil::RegisterComponentsProc);
  EXPECT_EQ(Trace(), "");
}

// Adds an application for the page's forms. It is held by pointer so that it starts after the
// packages are loaded and ends before they are unloaded; a plain member would outlive TearDown.
class FormOptionPageTest : public DesignPackageTest {
 protected:
  void SetUp() override {
    DesignPackageTest::SetUp();
    app_ = std::make_unique<::testing::ApplicationScope>();
  }
  void TearDown() override {
    app_.reset();
    DesignPackageTest::TearDown();
  }

  std::unique_ptr<TfrmUVOFormOptionPage> NewPage() {
    return std::unique_ptr<TfrmUVOFormOptionPage>(pantil::CreateForm<TfrmUVOFormOptionPage>(nullptr));
  }

  // Lists the captions in display order: a package's description, or its file name if it has none.
  static std::vector<String> Captions(const pantil::TListView& List) {
    std::vector<String> captions;
    for (Integer i = 0; i < List.Items().Count(); ++i) captions.push_back(List.Items()[i]->Caption());
    return captions;
  }

  std::unique_ptr<::testing::ApplicationScope> app_;
};

TEST_F(FormOptionPageTest, PackagesAreAddedThroughTheDialogAndShownWithTheirFiles) {
  const auto page = NewPage();
  EXPECT_EQ(page->PageControl1->PageCount(), 2);
  EXPECT_FALSE(page->tsForm->TabVisible());
  EXPECT_FALSE(page->PackagesRemoveButton->Enabled()) << "nothing to remove";

  ::testing::ModalAnswerer answerer([](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<pantil::TOpenDialogForm&>(Form);
    EXPECT_EQ(dialog.FileName(), u"");
    EXPECT_EQ(dialog.Dialog().InitialDir(), uvobase::UVOBinDir());
    dialog.SetFileName(Pkg(u"dclwidgets"));
    // Three files are chosen at once and the middle one is refused, which must not keep the third
    // from being added.
    dialog.SetFiles({Pkg(u"dclwidgets"), Pkg(u"dclrunonly"), Pkg(u"dclplain")});
    return pantil::mrOk;
  });
  page->PackageOpenDialog->SetFileName(u"left from before");
  // The name set on the dialog just before has to be cleared by the click, as the answerer expects
  // an empty one.
  page->PackagesAddButton->Click();
  EXPECT_EQ(Shown.size(), 1u) << "the run-time-only package";
  EXPECT_EQ(Captions(*page->lvPackages), (std::vector<String>{u"Test widgets", Pkg(u"dclplain")}));

  page->lvPackages->Items()[0]->SetSelected(true);
  EXPECT_EQ(page->PackagesFileName->Text(), Pkg(u"dclwidgets"));
  EXPECT_TRUE(page->PackagesRemoveButton->Enabled());

  // A page made later lists what is loaded, and entering the packages
  // selects the first.
  const auto again = NewPage();
  EXPECT_EQ(Captions(*again->lvPackages), Captions(*page->lvPackages));
  again->PageControl1->SetActivePage(again->tsPackage);
  // The handler is called directly, since changing the active page in code is not relied on to
  // move the focus there.
  again->tsPackageEnter(again->tsPackage);
  EXPECT_TRUE(again->lvPackages->Items()[0]->Selected());
  EXPECT_EQ(again->ActiveControl(), again->lvPackages);
}

TEST_F(FormOptionPageTest, RemovingSelectedPackagesUnregistersExactlyTheirClasses) {
  InstallDesignPackages(nullptr, {Pkg(u"dclwidgets"), Pkg(u"dclplain")});
  const auto page = NewPage();
  page->lvPackages->Items()[0]->SetSelected(true);
  // Only the first item is selected, so the classes of dclplain have to survive the removal.
  page->PackagesRemoveButton->Click();

  EXPECT_EQ(Captions(*page->lvPackages), std::vector<String>{Pkg(u"dclplain")});
  EXPECT_EQ(Registered(), std::vector<String>{u"dclplain.qpl: Tdclplain"});
  EXPECT_FALSE(Readable("TPkgWidget"));
  EXPECT_FALSE(Readable("TPkgWidgetEx"));
  EXPECT_TRUE(Readable("Tdclplain"));
  EXPECT_FALSE(IsPackageLoaded(u"dclwidgets"));
  ASSERT_EQ(PackageList->Count(), 1);

  // An item whose package is gone is still dropped from the list.
  page->lvPackages->Items().Add()->SetCaption(u"stale");
  page->lvPackages->Items()[0]->SetSelected(true);
  // Both items are selected: dclplain, which still has its package, and the stale one, which
  // matches none. One click has to handle the two together.
  page->lvPackages->Items()[1]->SetSelected(true);
  page->PackagesRemoveButton->Click();
  EXPECT_EQ(page->lvPackages->Items().Count(), 0);
  EXPECT_EQ(PackageList->Count(), 0);
  EXPECT_EQ(RegisteredComponents->Count(), 0);
  EXPECT_FALSE(Readable("Tdclplain"));
}

TEST_F(FormOptionPageTest, InsideTheHostThePageContributesNoTab) {
  // Set without a restart, as the page looks at the flag when it is made; the fixture's TearDown
  // resets it.
  uvobase::InIDE = true;
  const auto page = NewPage();
  // The packages sheet still exists but belongs to no page control, so it cannot be carried into
  // the options dialog.
  EXPECT_EQ(page->tsPackage->PageControl(), nullptr);
  EXPECT_EQ(page->PageControl1->PageCount(), 1);
}

}  // namespace
}  // namespace mfm160
