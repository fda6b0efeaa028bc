// A host with the designer's module handlers registered, pages written to a
// folder of their own and opened the host's way, and the steps a user takes
// with them: show the Design tab, edit in the browser, save.
#pragma once

#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/markdesk.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/options/htmlformatteroptions.h"
#include "platform/browser/commandtarget.h"
#include "platform/browser/textrange.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/hostkit/ide/propinspservices.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/atomicfile.h"
#include "testing/answerer.h"
#include "testing/hostdriver.h"
#include "testing/startedunits.h"
#include "testing/tempdir.h"

namespace markdesk::designertest {

// The commands run on the page with an argument since the From-th one: what
// the designer applied, without the state queries (no argument) that the
// frame's combos make whenever the commands' states change.
inline std::vector<browser::OleCommandTarget::Executed> AppliedCommands(browser::TWebBrowserEx& Browser,
                                                                        std::size_t From = 0) {
  std::vector<browser::OleCommandTarget::Executed> applied;
  const auto& all = Browser.CommandTarget().ExecutedCommands();
  for (std::size_t i = From; i < all.size(); ++i)
    if (!all[i].In.IsEmpty()) applied.push_back(all[i]);
  return applied;
}

// Fragment on the clipboard in its HTML format, as a page's copy puts it.
inline void CopyHTML(std::string_view Fragment) {
  const std::string block = pantil::MakeHTMLFormat(Fragment);
  pantil::Clipboard().SetAsBuffer(pantil::RegisterClipboardFormat(pantil::sHTMLFormatName),
                                  std::vector<rtl::Byte>(block.begin(), block.end()));
}

// A settings unit registered with the host's environment options while the
// object lives, as the package's registration does.
template <void (*Start)(), void (*Stop)()>
class TRegisteredSettings {
 public:
  TRegisteredSettings() { Start(); }
  ~TRegisteredSettings() { Stop(); }
  TRegisteredSettings(const TRegisteredSettings&) = delete;
  TRegisteredSettings& operator=(const TRegisteredSettings&) = delete;
};
using TDesignerSettingsRegistered = TRegisteredSettings<htmldesigneroptions::Initialize, htmldesigneroptions::Finalize>;
using TFormatterSettingsRegistered = TRegisteredSettings<htmlformatteroptions::Initialize, htmlformatteroptions::Finalize>;

class TDesignerHost {
 public:
  TDesignerHost() { RegisterHtmlModuleHandlers(); }
  ~TDesignerHost() { UnRegisterHtmlModuleHandlers(); }

  // Writes Bytes to the file Name and opens it in the host.
  hostkit::TDocModule& Open(const rtl::String& Name, std::string_view Bytes) {
    const rtl::String path = dir.File(Name);
    rtl::WriteFileAtomically(path, Bytes);
    const ComPtr<hostkit::IWQEModule> module = hostkit::OpenFile(path);
    EXPECT_TRUE(module);
    return *hostkit::FindDocModule(path);
  }
  std::string FileBytes(const hostkit::TDocModule& Doc) const { return rtl::ReadFileBytes(Doc.FileName()); }

  static THtmModuleHandler& Handler(const hostkit::TDocModule& Doc) {
    for (const auto& handler : Doc.ModuleHandlers())
      if (auto* html = dynamic_cast<THtmModuleHandler*>(handler.get())) return *html;
    throw rtl::Exception(u"no HTML handler on %s", {Doc.FileName()});
  }
  static ComPtr<rtl::IInterface> Context(THtmModuleHandler& Handler) {
    return ComPtr<rtl::IInterface>(static_cast<IHtmUpdater*>(&Handler));
  }
  // Shows the Design tab of Doc; answers its frame.
  static THTMLEditorFrame& Design(const hostkit::TDocModule& Doc) {
    THtmModuleHandler& handler = Handler(Doc);
    THTMLEditorFrame& frame = *handler.GetHTMLEditor();
    frame.Display(nullptr, Context(handler), nullptr);
    return frame;
  }
  static browser::Document& Page(THTMLEditorFrame& Frame) { return *Frame.WebBrowserEx1->GetActiveDocument(); }
  // Inserts Text at the start of the first text of E, as typing there does.
  static void TypeAt(THTMLEditorFrame& Frame, browser::Element& E, rtl::StringView Text) {
    browser::MarkupServices& services = Frame.WebBrowserEx1->GetMarkupServices();
    const auto pointer = services.CreateMarkupPointer();
    pointer->MoveAdjacentToElement(E, browser::Adjacency::AfterBegin);
    services.BeginUndoUnit(u"Typing");
    services.InsertText(Text, *pointer);
    services.EndUndoUnit();
  }

  testing::ApplicationScope app;
  testing::ScopedTempDir dir;
  hostkit::THost host;
  // The package's singletons the pages use (the region parser, the formatting
  // builder, the command updater), taken back as the package's unload takes
  // them, with the host still there.
  testing::TStartedUnits units{PackageUnits(), "HTMLDesignerUpdater"};
};

// A host with the Design view registered and one editor window.
class TDesignViewHost : public TDesignerHost {
 public:
  TDesignViewHost() : window(std::make_unique<hostkit::TEditWindow>(nullptr)) { RegisterHTMLEditorView(); }
  ~TDesignViewHost() {
    window.reset();
    UnRegisterHTMLEditorView();
  }

  bool Show(const hostkit::TDocModule& Doc) {
    return hostkit::ShowEditorSubView(*window, Context(Handler(Doc)), sHTMLDesignerViewName);
  }
  THTMLViewFrame* View() const {
    return dynamic_cast<THTMLViewFrame*>(hostkit::EditorSubViewFrame(*window, sHTMLDesignerViewName));
  }
  static THTMLEditorFrame* FrameOf(const hostkit::TDocModule& Doc) { return Handler(Doc).GetDesignerFrame(); }
  static browser::Element& ViewElement(THTMLEditorFrame& Frame, rtl::StringView Id) {
    for (browser::Element* e : Page(Frame).all())
      if (e->RawAttribute(u"id") == String(Id)) return *e;
    throw rtl::Exception(u"no element %s", {String(Id)});
  }

  std::unique_ptr<hostkit::TEditWindow> window;
};

// The designer's command form, made as the registration's main-form handler
// makes it, and freed with the scope.
class TCommandFormScope {
 public:
  TCommandFormScope() { RegisterHTMLDesignerCommands(); }
  ~TCommandFormScope() { delete HTMLDesignerCommands; }
  TCommandFormScope(const TCommandFormScope&) = delete;
  TCommandFormScope& operator=(const TCommandFormScope&) = delete;
  THTMLDesignerCommands* operator->() const { return HTMLDesignerCommands; }
  THTMLDesignerCommands& operator*() const { return *HTMLDesignerCommands; }
};

// A grid-layout page with text, a table, an image, an input and two
// positioned controls.
inline const std::string kCommandFormPage =
    "<html><body ms_positioning=\"GridLayout\">\n<p id=p>some <b>text</b></p>\n"
    "<table id=t><tr><td id=c>cell</td></tr></table>\n<img id=i src=\"a.gif\">\n<input id=n type=text>\n"
    "<div id=d1 style=\"position:absolute;left:10px;top:10px;width:20px;height:20px\">1</div>\n"
    "<div id=d2 style=\"position:absolute;left:50px;top:10px;width:20px;height:20px\">2</div>\n</body></html>\n";

// A Design view showing one page, with the host's inspector, and the
// command form made after it as the registration makes it.
class TCommandFormHost : public TDesignViewHost {
 public:
  explicit TCommandFormHost(const std::string& Page = kCommandFormPage) {
    host.Services().SetService(hostkit::IWQEPropInspServices::IID,
                               ComPtr<rtl::IInterface>(static_cast<hostkit::IWQEPropInspServices*>(inspector.get())));
    form = std::make_unique<TCommandFormScope>();
    doc = &Open(u"commands.html", Page);
    Show(*doc);
    frame = FrameOf(*doc);
  }
  ~TCommandFormHost() { form.reset(); }

  browser::TWebBrowserEx& Browser() const { return *frame->WebBrowserEx1; }
  browser::Element& Named(rtl::StringView Id) const { return ViewElement(*frame, Id); }
  void CaretInto(rtl::StringView Id) const {
    const auto range = browser::HTMLTxtRange::Create(*Page(*frame).Body());
    range->moveToElementText(Named(Id));
    range->collapse();
    range->select();
  }
  void SelectText(rtl::StringView Id) const {
    const auto range = browser::HTMLTxtRange::Create(*Page(*frame).Body());
    range->moveToElementText(Named(Id));
    range->select();
  }
  void SelectControls(std::vector<rtl::StringView> Ids) const {
    std::vector<browser::Element*> controls;
    for (rtl::StringView id : Ids) controls.push_back(&Named(id));
    Page(*frame).SelectControls(controls);
  }
  THTMLDesignerCommands& Form() const { return **form; }
  pantil::TCustomAction& Action(const char16_t* Name) const {
    return *dynamic_cast<pantil::TCustomAction*>(Form().FindComponent(Name));
  }
  bool Enabled(const char16_t* Name) const {
    pantil::TCustomAction& action = Action(Name);
    action.Update();
    return action.Enabled();
  }

  ComPtr<hostkit::TPropertyInspector> inspector = rtl::MakeInterfaced<hostkit::TPropertyInspector>();
  std::unique_ptr<TCommandFormScope> form;
  hostkit::TDocModule* doc = nullptr;
  THTMLEditorFrame* frame = nullptr;
};

// The page the Design view shows of the module Name the driver opened, as
// the user sees it there.
inline browser::Document& DesignPage(const testing::THostDriver& Driver, const rtl::String& Name) {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(Driver.Dir().File(Name));
  THTMLEditorFrame* frame = doc ? TDesignerHost::Handler(*doc).GetDesignerFrame() : nullptr;
  if (!frame || !frame->WebBrowserEx1->GetActiveDocument()) throw rtl::Exception(u"no Design page of %s", {Name});
  return *frame->WebBrowserEx1->GetActiveDocument();
}
inline rtl::String DesignPageText(const testing::THostDriver& Driver, const rtl::String& Name) {
  return DesignPage(Driver, Name).Body()->innerText();
}

}  // namespace markdesk::designertest
