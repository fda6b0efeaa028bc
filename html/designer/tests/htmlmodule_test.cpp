// The module handlers: which modules get which handler, what a handler
// subscribes and takes back, and when the designer reloads the page or
// writes it back.
#include <gtest/gtest.h>

#include <optional>

#include "html/designer/htmlerrorlist.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlstructure.h"
#include "html/designer/markdesk.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/tests/designertesting.h"
#include "html/designer/tests/dropfixture.h"
#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/designerevents.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"
#include "testing/startedunits.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;
using designertest::TDesignerSettingsRegistered;

struct TSubscriptionCounts {
  Integer modified = hostkit::EvModuleModified.Count();
  Integer column = hostkit::EvEditBufferCaretColumnChange.Count();
  Integer line = hostkit::EvEditBufferCaretLineChange.Count();
  Integer views = hostkit::EvEditorSwitchViews.Count();
  bool operator==(const TSubscriptionCounts&) const = default;
};

TEST(HtmlModuleHandlers, EachMarkupModuleGetsItsHandlerWhateverTheLetterCase) {
  struct TCase {
    const char16_t* name;
    bool html;
    bool markup;
  };
  const TCase cases[] = {
      {u"a.html", true, false}, {u"B.HTM", true, false}, {u"c.Xml", false, true}, {u"d.txt", false, false}};
  TDesignerHost host;
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.name));
    hostkit::TDocModule& doc = host.Open(c.name, "<p>x</p>");
    bool html = false;
    bool markup = false;
    for (const auto& handler : doc.ModuleHandlers()) {
      html = html || dynamic_cast<THtmModuleHandler*>(handler.get());
      markup = markup || dynamic_cast<TBaseHtmlModuleHandler*>(handler.get());
    }
    EXPECT_EQ(html, c.html);
    EXPECT_EQ(markup, c.markup);
    EXPECT_EQ(doc.ModuleNotifiers().size(), c.html ? 1u : 0u);
  }
}

// A handler takes back every subscription when its module closes, and when
// the host ends with the module open.
TEST(HtmlModuleHandlers, EverySubscriptionGoesWithItsHandler) {
  const TSubscriptionCounts before;
  {
    TDesignerHost host;
    hostkit::TDocModule& page = host.Open(u"page.html", "<p>x</p>");
    host.Open(u"data.xml", "<a/>");
    TDesignerHost::Design(page);
    TSubscriptionCounts open;
    EXPECT_EQ(open.modified, before.modified + 2);
    EXPECT_EQ(open.column, before.column + 2);
    EXPECT_EQ(open.line, before.line + 2);
    EXPECT_EQ(open.views, before.views + 2);
    const rtl::String pageName = page.FileName();
    host.host.Modules().CloseModule(pageName);
    host.host.Modules().CloseModule(host.dir.File(u"data.xml"));
    EXPECT_EQ(TSubscriptionCounts(), before);
    EXPECT_TRUE(host.host.Native().ToolbarNotifiers().empty());

    host.Open(u"left.html", "<p>x</p>");
    host.Open(u"left.xml", "<a/>");
    EXPECT_NE(TSubscriptionCounts(), before);
  }
  EXPECT_EQ(TSubscriptionCounts(), before);
}

// The events of the module's buffer reach the command form with the code
// editor's view as sender; those of another page do not.
TEST(HtmlModuleHandlers, TheModulesEventsReachTheDesignerCommands) {
  TDesignerHost host;
  host.host.Services().SetService(hostkit::IWQEEditorServices::IID, rtl::MakeInterfaced<hostkit::TEditorServices>());
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>x</p>");
  designertest::TCommandFormScope form;
  pantil::TForm window(nullptr);
  auto* control = new hostkit::TCustomEditControl(&window);
  control->SetParent(&window);
  hostkit::TEditView view(host.host.Modules().FindModule(doc.FileName()), control);
  hostkit::SetTopEditView(&view);

  hostkit::EvEditorSwitchViews.Fire(host.dir.File(u"other.html"));
  EXPECT_FALSE(form->ShowingHTMLEditView());
  hostkit::EvEditorSwitchViews.Fire(doc.FileName());
  EXPECT_TRUE(form->ShowingHTMLEditView());
  EXPECT_TRUE(form->CaretPosChangeTimer->Enabled());

  form->CaretPosChangeTimer->SetEnabled(false);
  doc.SetCursorPos({3, 1});
  EXPECT_TRUE(form->CaretPosChangeTimer->Enabled());

  // Typing restarts the caret timer while the editor has the focus.
  form->CaretPosChangeTimer->SetEnabled(false);
  doc.ApplyEdit("<p>y</p>");
  EXPECT_FALSE(form->CaretPosChangeTimer->Enabled());
  window.Show();
  control->SetFocus();
  doc.ApplyEdit("<p>z</p>");
  EXPECT_TRUE(form->CaretPosChangeTimer->Enabled());
}

TEST(HtmlModuleHandlers, TheDesignerReloadsOnlyAfterTheEditorTextChanged) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  THtmModuleHandler& handler = TDesignerHost::Handler(doc);
  EXPECT_TRUE(handler.DesignerReloadNeeded());
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  EXPECT_FALSE(handler.DesignerReloadNeeded());

  // The designer's own edit marks the module modified and asks no reload.
  TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"the ");
  EXPECT_TRUE(doc.Modified());
  EXPECT_FALSE(handler.DesignerReloadNeeded());
  TDesignerHost::Design(doc);
  EXPECT_EQ(TDesignerHost::Page(frame).getElementsByTagName(u"p")[0]->innerText(), u"the one");

  // Typing in the code editor does.
  doc.ApplyEdit("<p>two</p>");
  EXPECT_TRUE(handler.DesignerReloadNeeded());
  TDesignerHost::Design(doc);
  EXPECT_EQ(TDesignerHost::Page(frame).getElementsByTagName(u"p")[0]->innerText(), u"two");
  EXPECT_FALSE(handler.DesignerReloadNeeded());
}

TEST(HtmlModuleHandlers, AModuleNeverShownInTheDesignViewIsSavedAsTyped) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  doc.ApplyEdit("<P>typed</P>");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(host.FileBytes(doc), "<P>typed</P>");
  EXPECT_EQ(TDesignerHost::Handler(doc).DesignerFrame(), nullptr);
}

TEST(HtmlModuleHandlers, AReadOnlyBufferReloadsThePageInBrowseMode) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  EXPECT_FALSE(frame.WebBrowserEx1->UserMode());
  doc.SetReadOnly(true);
  TDesignerHost::Design(doc);
  EXPECT_TRUE(frame.WebBrowserEx1->UserMode());
  EXPECT_EQ(TDesignerHost::Page(frame).getElementsByTagName(u"p")[0]->innerText(), u"one");
}

TEST(HtmlModuleHandlers, TheFramesToolbarNotifierIsUnregisteredOnce) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  const auto notifiers = host.host.Native().ToolbarNotifiers();
  ASSERT_EQ(notifiers.size(), 1u);
  EXPECT_EQ(frame.ToolbarNotifierIndex(), 0);
  // The host's destruction notice takes it off; the frame then leaves it.
  notifiers[0].Query<hostkit::ide::IWJEToolbarNotifier>()->Destroyed();
  EXPECT_EQ(frame.ToolbarNotifierIndex(), -1);
  EXPECT_TRUE(host.host.Native().ToolbarNotifiers().empty());
  host.host.Modules().CloseModule(doc.FileName());
}

TEST(HtmlModuleHandlers, ClosingTheModuleTakesTheEditorContextAndTheMarkupErrorsAway) {
  TDesignerHost host;
  const testing::TStartedUnits units(PackageUnits(), "HTMLErrorManager");
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  host.host.Palette().AddToolPaletteContext(sHTMLEditorActiveContext);
  HTMLErrorMgr().AddToolMessage(doc.FileName(), u"bad", u"[HTML]", 1, 1);
  host.host.Modules().CloseModule(doc.FileName());
  EXPECT_FALSE(host.host.Palette().HasToolPaletteContext(sHTMLEditorActiveContext));
  EXPECT_FALSE(HTMLErrorMgr().HasErrors());
  EXPECT_TRUE(host.host.Messages().LinesOf(sHTMLViewErrors).empty());
}

// What the host asks of a page's module through its handlers, each
// interface found as the host finds it.
TEST(HtmlModuleHandlers, ThePageAnswersTheHostsQuestions) {
  TDesignerHost host;
  const testing::TStartedUnits units(PackageUnits(), "HTMLModuleExplorer");
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  const auto answering = [&]<typename I>() {
    for (const auto& handler : doc.ModuleHandlers())
      if (auto answer = handler.Query<I>()) return answer;
    return ComPtr<I>();
  };
  const auto form = answering.operator()<hostkit::IWQEFormHandler>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->HasExternalViewer());
  EXPECT_FALSE(form->HasForm());
  EXPECT_EQ(form->GetSaveFilter(), sHTMLSaveFilter);
  EXPECT_FALSE(form->GetIsModuleModified());
  doc.ApplyEdit("<p>two</p>");
  EXPECT_TRUE(form->GetIsModuleModified());

  const auto operations = answering.operator()<hostkit::IWQEModuleOperations>();
  ASSERT_TRUE(operations);
  EXPECT_FALSE(operations->CheckFileDate());
  EXPECT_TRUE(operations->CanReloadFile());

  const auto source = answering.operator()<hostkit::IWQEStructureSource>();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetEditBuffer(), &doc);
  EXPECT_EQ(source->GetExplorerController().get(), static_cast<hostkit::IWQEModuleExplorer*>(&HTMLModuleExplor()));
}

// The page opens on the Design view or in the code editor as the user set
// it; without the settings the host decides.
TEST(HtmlModuleHandlers, TheDefaultViewFollowsTheSetting) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  THtmModuleHandler& handler = TDesignerHost::Handler(doc);
  EXPECT_EQ(handler.GetDefaultEditViewName(doc.FileName()), u"");
  const TDesignerSettingsRegistered settings;
  EXPECT_EQ(handler.GetDefaultEditViewName(doc.FileName()), sHTMLDesignerViewName);
  HTMLDesignerAddInOptions->DefaultEditorViewEnumPropField->SetValue(1);
  EXPECT_EQ(handler.GetDefaultEditViewName(doc.FileName()), doc.FileName());
}

// Showing the Design view makes the page's designer the active one, of no
// component root, and marks the module active.
TEST(HtmlModuleHandlers, TheDesignViewActivatesThePagesDesigner) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  THtmModuleHandler& handler = TDesignerHost::Handler(doc);
  std::vector<std::pair<rtl::IInterface*, rtl::TComponent*>> activated;
  const rtl::TEvent<void(rtl::IInterface*, rtl::TComponent*)> listener =
      [&](rtl::IInterface* Sender, rtl::TComponent* Root) { activated.emplace_back(Sender, Root); };
  hostkit::EvRootActivated.Add(listener);
  const rtl::TScopeExit remove([&] { hostkit::EvRootActivated.Remove(listener); });
  EXPECT_FALSE(handler.SourceModule()->MarkedActive());
  TDesignerHost::Design(doc);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(ComPtr<rtl::IInterface>(activated[0].first).Query<IHTMLDesignerModule>().get(),
            static_cast<IHTMLDesignerModule*>(&handler));
  EXPECT_EQ(activated[0].second, nullptr);
  EXPECT_TRUE(handler.SourceModule()->MarkedActive());
}

// Adding the page to a project lists it there once.
TEST(HtmlModuleHandlers, AddingThePageToAProjectListsItOnce) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>one</p>");
  const auto project = host.host.OpenProject(host.dir.File(u"site.kvwproj"), u"Marosk.Personality");
  THtmModuleHandler& handler = TDesignerHost::Handler(doc);
  handler.AddToProject(ComPtr<hostkit::ICustomProject>(project), String());
  handler.AddToProject(ComPtr<hostkit::ICustomProject>(project), String());
  EXPECT_TRUE(project->FileInProject(doc.FileName()));
  EXPECT_EQ(project->GetModuleCount(), 1);
}

// A markup file opened for a module that wants it in the project (a new
// page of a project's) joins the active project, once; one opened for a
// module that does not, or by the user, stays out.
TEST(HtmlModuleHandlers, AFileOpenedForAModuleThatWantsItJoinsTheActiveProject) {
  class TOwner final : public hostkit::TDocModuleOf<hostkit::IWQEModule, hostkit::IWQEProjectFileTest> {
   public:
    explicit TOwner(bool Wants) : TDocModuleOf(u"owner"), wants_(Wants) {}
    bool Test() override { return wants_; }

   private:
    const bool wants_;
  };
  struct TCase {
    const char16_t* name;
    std::optional<bool> ownerWants;
    bool joins;
  };
  const TCase cases[] = {
      {u"wanted.html", true, true},
      {u"unwanted.html", false, false},
      {u"wanted.xml", true, true},
      {u"opened.html", std::nullopt, false},
  };
  TDesignerHost host;
  const auto project = host.host.OpenProject(host.dir.File(u"site.kvwproj"), u"Marosk.Personality");
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.name));
    const rtl::String path = host.dir.File(c.name);
    rtl::WriteFileAtomically(path, "<p>x</p>");
    const ComPtr<hostkit::IWQEModule> owner =
        c.ownerWants ? ComPtr<hostkit::IWQEModule>(rtl::MakeInterfaced<TOwner>(*c.ownerWants)) : nullptr;
    ASSERT_TRUE(hostkit::OpenFile(path, true, false, owner));
    EXPECT_EQ(project->FileInProject(path), c.joins);
  }
  EXPECT_EQ(project->GetModuleCount(), 2);
}

// A snippet run from the palette goes into the page shown in the Design
// view, in one undo unit, and a save writes it; an item that is no snippet
// changes nothing, and before the Design view was shown nothing is made.
TEST(HtmlModuleHandlers, ASnippetRunFromThePaletteGoesIntoThePage) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<html><body>\n<p>one</p>\n</body></html>\n");
  THtmModuleHandler& handler = TDesignerHost::Handler(doc);
  const auto execution =
      ComPtr<rtl::IInterface>(static_cast<IHtmUpdater*>(&handler)).Query<hostkit::IWQEPaletteItemExecute>();
  ASSERT_TRUE(execution);
  const ComPtr<hostkit::IWJEPaletteItem> snippet(
      rtl::MakeInterfaced<droptest::TTestSnipplet>(u"<b id=\"new\">two</b>"));
  execution->ExecutePaletteItem(snippet);
  EXPECT_EQ(handler.GetDesignerFrame(), nullptr);

  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  browser::Document& page = TDesignerHost::Page(frame);
  execution->ExecutePaletteItem(ComPtr<hostkit::IWJEPaletteItem>(rtl::MakeInterfaced<hostkit::TBasePaletteItem>()));
  EXPECT_EQ(page.UndoCount(), 0u);
  execution->ExecutePaletteItem(snippet);
  ASSERT_EQ(page.getElementsByTagName(u"b").size(), 1u);
  EXPECT_EQ(page.UndoCount(), 1u);
  EXPECT_EQ(page.UndoTitle(0), u"InsertControl");
  ASSERT_TRUE(doc.Save());
  EXPECT_NE(host.FileBytes(doc).find("<b id=\"new\">two</b>"), std::string::npos) << host.FileBytes(doc);
}

TEST(HtmlModuleHandlers, WebFilesOpenAsSourceModulesAndOfferTheirFilter) {
  TDesignerHost host;
  TWebFilesOpenHandler handler;
  EXPECT_TRUE(handler.CanOpen(u"", u"a.HTML"));
  EXPECT_FALSE(handler.CanOpen(u"", u"a.css"));
  rtl::TStringList filters;
  handler.GetFilters(filters, true);
  EXPECT_EQ(filters.Count(), 0);
  handler.GetFilters(filters, false);
  ASSERT_EQ(filters.Count(), 1);
  EXPECT_EQ(filters.Strings(0), sWebOpenFilter);
  EXPECT_TRUE(IsImageFile(u"x.PNG"));
  EXPECT_FALSE(IsImageFile(u"x.html"));
}

}  // namespace
}  // namespace markdesk
