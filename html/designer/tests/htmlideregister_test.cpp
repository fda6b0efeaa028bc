// The designer's registration with the host: what IDERegister puts in and
// in which order, what waits for the main window, and that everything goes
// again when the main window goes or the package is unloaded first. Last,
// the whole road through the package as the host loads it: a page opened,
// edited in the Design view through a tag dialog, a paste and a snippet
// dropped from the palette, saved, and the package unregistered, twice.
#include "html/designer/htmlideregister.h"

#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlinsert.h"
#include "html/designer/htmlmarkupcreators.h"
#include "html/designer/htmlpalettedrop.h"
#include "html/designer/htmlsnipplet.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/options/htmlformatteroptions.h"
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

TEST_F(Registration, ThePageIsEditedAndSavedThroughThePackageAsTheHostLoadsIt) {
  const std::string found = RegisteredInHost(host);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const rtl::TPackageHandle package = rtl::LoadPackage(rtl::Utf8ToString(MARKDESK_FILE));
    markdesk_IDERegister();
    hostkit::MainFormCreated.Fire(nullptr);

    const String file = dir.File(u"road.htm");
    rtl::WriteFileAtomically(file, kPackageRoadPage);
    ASSERT_TRUE(hostkit::OpenFile(file));
    hostkit::TDocModule& doc = *hostkit::FindDocModule(file);
    // The Design tab of an editor window shows the page.
    auto window = std::make_unique<hostkit::TEditWindow>(nullptr);
    ASSERT_TRUE(hostkit::ShowEditorSubView(*window, TDesignerHost::Context(TDesignerHost::Handler(doc)),
                                           sHTMLDesignerViewName));
    THTMLEditorFrame& frame = *TDesignerHost::Handler(doc).GetDesignerFrame();
    browser::Document& page = TDesignerHost::Page(frame);

    // A tag dialog through the command form's insert action, at the caret.
    page.Caret().MoveTo(*page.getElementsByTagName(u"p")[0]->Child(0), 0);
    ASSERT_EQ(HTMLDesignerCommands->BoundBrowser(), frame.WebBrowserEx1);
    HTMLDesignerCommands->HTMLInsertInputAction->Update();
    ASSERT_TRUE(HTMLDesignerCommands->HTMLInsertInputAction->Enabled());
    {
      testing::ModalAnswerer answer({pantil::mrOk});
      HTMLDesignerCommands->HTMLInsertInputAction->Execute();
    }
    // A paste, at the end of the second paragraph's text.
    browser::MarkupPointer caret(page);
    caret.MoveTo(*page.getElementsByTagName(u"p")[1]->Child(0), 6);
    page.Selection().SetSelectionType(browser::SelectionType::Text, nullptr);
    page.Selection().AddSegment(caret, caret);
    const std::string block = pantil::MakeHTMLFormat("<b>pasted</b>");
    pantil::Clipboard().SetAsBuffer(pantil::RegisterClipboardFormat(pantil::sHTMLFormatName),
                                    std::vector<rtl::Byte>(block.begin(), block.end()));
    frame.DropAccess().PasteFromClipboard();
    pantil::Clipboard().Clear();
    // The shipped "Label" snippet dragged from the palette and let go in the
    // second paragraph's text.
    ComPtr<hostkit::IWJEPaletteItem> label;
    for (const auto& item : host.Palette().BaseGroup().FindGroup(sHtmlSnippletsGroupID)->Items())
      if (item->GetName() == u"Label") label = item;
    ASSERT_TRUE(label);
    host.Palette().SetSelectedTool(label);
    THTMLEditorPaletteDropTarget& drop = frame.DropAccess().PaletteDropTarget();
    const THTMLDragDropEvent at{page.Body(), 10, 200, 10, 200};
    win::DWORD effect = win::DROPEFFECT_COPY;
    drop.HTMLDragDropDesignerDragEnter(nullptr, at, effect);
    drop.HTMLDragDropDesignerDragDrop(nullptr, at, effect);

    ASSERT_TRUE(doc.Save());
    std::string edited = kPackageRoadPage;
    edited.replace(edited.find(">first<"), 7, "><input type=\"text\">first<");
    edited.replace(edited.find(">second<"), 8, ">se<span>Label</span>cond<b>pasted</b><");
    EXPECT_EQ(rtl::ReadFileBytes(file), edited);

    window.reset();
    host.Modules().CloseAll();
    hostkit::MainFormDestroyed.Fire(nullptr);
    rtl::UnloadPackage(package);
    EXPECT_EQ(RegisteredInHost(host), found);
    EXPECT_FALSE(HTMLDesignerCommands);
  }
  EXPECT_EQ(app.Log(), std::vector<String>());
}

}  // namespace
}  // namespace markdesk
