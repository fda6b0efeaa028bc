// The designer's registration with the host: what IDERegister puts in and
// in which order, what waits for the main window, and that everything goes
// again when the main window goes or the package is unloaded first. Last,
// the whole road through the package as the host loads it: a page opened,
// edited in the Design view through a tag dialog and a paste, and saved, in
// two sessions of the host.
#include "html/designer/htmlideregister.h"

#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlinsert.h"
#include "html/designer/htmlmarkupcreators.h"
#include "html/designer/htmlpalettedrop.h"
#include "html/designer/htmlsnipplet.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/options/htmlformatteroptions.h"
#include "html/designer/tests/designerroads.h"
#include "html/designer/tests/designertesting.h"
#include "platform/browser/selection.h"
#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/hostkit/ide/gallery.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"

extern "C" void markdesk_IDERegister();

namespace markdesk {
namespace {

using designertest::TDesignerHost;

// What the designer can have put into the host, one line each.
std::string RegisteredInHost(hostkit::THost& Host) {
  std::string state;
  const auto line = [&state](const char* Name, auto Value) { state += Name + (": " + std::to_string(Value)) + '\n'; };
  line("gallery items", hostkit::GalleryItems().size());
  line("container creators", hostkit::ContainerManager().ContainerCreators().size());
  line("module handlers", hostkit::ModuleHandlerGauntlet().Count());
  line("design view", bool(hostkit::FindEditorSubView(sHTMLDesignerViewName)));
  line("option modules", hostkit::EnvironmentOptions().AddIns().size());
  line("designer page", hostkit::IsPropertySheetClassRegistered(kHTMLDesignerOptionsPageClass));
  line("formatter page", hostkit::IsPropertySheetClassRegistered(kHTMLFormatterOptionsPageClass));
  line("main-form-created handlers", hostkit::MainFormCreated.Count());
  line("main-form-destroyed handlers", hostkit::MainFormDestroyed.Count());
  line("palette notifiers", Host.Palette().PaletteNotifierCount());
  line("snippet group", bool(Host.Palette().BaseGroup().FindGroup(sHtmlSnippletsGroupID)));
  line("tag editor window", TagEditorFrm != nullptr);
  line("tag editor window class", hostkit::IsDesktopFormClassRegistered(u"HTMLTagEditor"));
  line("editor focus handlers", hostkit::EvEditorControlSetFocus.Count());
  line("switch views handlers", hostkit::EvEditorSwitchViews.Count());
  return state;
}

class Registration : public ::testing::Test {
 protected:
  Registration() { host.Notifiers().SetBinDirectory(rtl::Utf8ToString(MARKDESK_DATA_DIR)); }

  testing::ApplicationScope app;
  testing::ScopedTempDir dir;
  hostkit::THost host;
};

// IDERegister alone makes no snippets; the main window brings them, and its
// going takes everything back.
TEST_F(Registration, TheMainWindowBringsTheSnippetsAndItsGoingTakesEverythingBack) {
  const std::string found = RegisteredInHost(host);
  IDERegister();
  EXPECT_FALSE(HTMLCodeSnipplets());
  EXPECT_EQ(hostkit::GalleryItems().size(), 8U);
  EXPECT_TRUE(hostkit::FindEditorSubView(sHTMLDesignerViewName));
  // The designer's options first, then the formatter's.
  const auto modules = hostkit::EnvironmentOptions().AddIns();
  ASSERT_EQ(modules.size(), 2U);
  EXPECT_EQ(modules[0], HTMLDesignerAddInOptions);
  EXPECT_EQ(modules[1], HTMLFormatterAddInOptions);
  EXPECT_TRUE(hostkit::IsPropertySheetClassRegistered(kHTMLDesignerOptionsPageClass));

  EXPECT_FALSE(HTMLDesignerCommands);
  EXPECT_TRUE(hostkit::IsDesktopFormClassRegistered(u"HTMLTagEditor"));
  hostkit::MainFormCreated.Fire(nullptr);
  ASSERT_TRUE(HTMLCodeSnipplets());
  ASSERT_TRUE(HTMLDesignerCommands);
  EXPECT_EQ(HTMLDesignerCommands->Owner(), pantil::Application);
  // The shipped sample.
  const hostkit::TPaletteGroup* group = host.Palette().BaseGroup().FindGroup(sHtmlSnippletsGroupID);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Items().size(), 22U);

  hostkit::MainFormDestroyed.Fire(nullptr);
  EXPECT_FALSE(IDERegistered());
  EXPECT_FALSE(HTMLDesignerAddInOptions);
  EXPECT_FALSE(HTMLFormatterAddInOptions);
  EXPECT_EQ(RegisteredInHost(host), found);
  // The command form goes with the application.
  EXPECT_TRUE(HTMLDesignerCommands);
  EXPECT_EQ(app.Log(), std::vector<String>());
}

// The package unloaded while the main window still stands, and pages are
// open, leaves the host as it found it: the pages stay open as text, with
// no handler of the package's left on them.
TEST_F(Registration, UnloadingThePackageFirstTakesEverythingBack) {
  const std::string found = RegisteredInHost(host);
  const rtl::TPackageHandle package = rtl::LoadPackage(rtl::Utf8ToString(MARKDESK_FILE));
  markdesk_IDERegister();
  hostkit::MainFormCreated.Fire(nullptr);
  ASSERT_NE(RegisteredInHost(host), found);
  const String page = dir.File(u"open.htm");
  rtl::WriteFileAtomically(page, "<html><body><p>a</p></body></html>");
  const String style = dir.File(u"open.css");
  rtl::WriteFileAtomically(style, "p {}");
  ASSERT_TRUE(hostkit::OpenFile(page));
  ASSERT_TRUE(hostkit::OpenFile(style));
  hostkit::TDocModule& doc = *hostkit::FindDocModule(page);
  TDesignerHost::Design(doc);
  ASSERT_FALSE(doc.ModuleHandlers().empty());

  rtl::UnloadPackage(package);
  EXPECT_EQ(RegisteredInHost(host), found);
  EXPECT_FALSE(HTMLDesignerCommands);
  EXPECT_TRUE(doc.ModuleHandlers().empty());
  EXPECT_TRUE(doc.ModuleNotifiers().empty());
  EXPECT_TRUE(hostkit::FindDocModule(style)->ModuleHandlers().empty());
  doc.ApplyEdit("<html><body><p>b</p></body></html>");
  EXPECT_TRUE(doc.Save());
  EXPECT_EQ(rtl::ReadFileBytes(page), "<html><body><p>b</p></body></html>");
}

// A step of the unregistration that fails (the host's project tree fails as
// the first of the designer's containers goes) leaves no later step undone:
// the failure reaches the host, only the container the failed step did not
// reach is left, and the package's unload takes that back too.
TEST_F(Registration, AStepThatFailsLeavesNoLaterRegistrationInTheHost) {
  const std::string found = RegisteredInHost(host);
  const rtl::TPackageHandle package = rtl::LoadPackage(rtl::Utf8ToString(MARKDESK_FILE));
  markdesk_IDERegister();
  hostkit::MainFormCreated.Fire(nullptr);
  bool failed = false;
  const rtl::TEvent<void(rtl::TObject*)> failOnce([&failed](rtl::TObject*) {
    if (!std::exchange(failed, true)) throw rtl::Exception(u"the project tree failed");
  });
  hostkit::EvContainerCreatorsChanged.Add(failOnce);

  EXPECT_THROW(hostkit::MainFormDestroyed.Fire(nullptr), rtl::Exception);
  ASSERT_TRUE(failed);
  std::string oneContainerLeft = found;
  const std::string creators = "container creators: ";
  const std::size_t count = oneContainerLeft.find(creators) + creators.size();
  oneContainerLeft.replace(count, 1, std::to_string(std::stoi(oneContainerLeft.substr(count)) + 1));
  EXPECT_EQ(RegisteredInHost(host), oneContainerLeft);

  rtl::UnloadPackage(package);
  hostkit::EvContainerCreatorsChanged.Remove(failOnce);
  EXPECT_EQ(RegisteredInHost(host), found);
}

const std::string kPackageRoadPage =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
    "<html>\n"
    "<head>\n"
    "  <title>Road</title>\n"
    "</head>\n"
    "<body>\n"
    "  <p id=\"first\">first</p>\n"
    "  <p id=\"second\">second</p>\n"
    "</body>\n"
    "</html>\n";

// Two sessions of the host, each loading the package as the host starts: a
// tag dialog from the Design view's tool bar and a paste through the host's
// Edit menu reach the file.
TEST(RegistrationRoad, ThePageIsEditedAndSavedThroughThePackageAsTheHostLoadsIt) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"road.htm", kPackageRoadPage);
    editor.ShowTab(sDesignViewCaption);
    designertest::ClickInDesign(editor, u"first", 0);
    {
      testing::ModalAnswerer answer({pantil::mrOk});
      testing::ClickCaption(editor.Window(), u"输入...");
    }
    designertest::ClickInDesign(editor, u"second", 6);
    designertest::CopyHTML("<b>pasted</b>");
    EXPECT_TRUE(editor.Edit(u"Paste"));
    pantil::Clipboard().Clear();

    ASSERT_TRUE(editor.Save());
    std::string edited = kPackageRoadPage;
    edited.replace(edited.find(">first<"), 7, "><input type=\"text\">first<");
    edited.replace(edited.find(">second<"), 8, ">second<b>pasted</b><");
    EXPECT_EQ(driver.FileBytes(u"road.htm"), edited);
    EXPECT_TRUE(editor.Close());
    EXPECT_EQ(driver.App().Log(), std::vector<String>());
  }
}

}  // namespace
}  // namespace markdesk
