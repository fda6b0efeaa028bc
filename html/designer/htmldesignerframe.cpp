#include "html/designer/htmldesignerframe.h"

#include <algorithm>
#include <string>
#include <utility>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignermodule.h"
#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmldesignview.h"
#include "html/designer/htmlelementregions.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlpalettedrop.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/markup/fragmentpage.h"
#include "platform/browser/serialize.h"
#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

// The frame hears the host parser's elements while it parses the editor
// text.
class THTMLBaseFrameWindow::TElementCallback : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  explicit TElementCallback(THTMLBaseFrameWindow& Frame) : frame_(Frame) {}
  void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, markup::TTagType Kind, Integer OffsetStart,
                 Integer OffsetEnd, bool&) override {
    frame_.OnElement(Sender, Element, Kind, OffsetStart, OffsetEnd);
  }
  void InvalidateElements() override {
    frame_.FHTMLTagFound = false;
    frame_.FBodyORFramesetTagFound = false;
    frame_.FBodyBegun = false;
    frame_.FBodyIsThePages = false;
    frame_.FHTMLTagOffset = 0;
    frame_.FHTMLEndOffset = 0;
    frame_.FFirstContentOffset.reset();
  }

 private:
  THTMLBaseFrameWindow& frame_;
};

namespace {

// The frame's toolbar notifier: the host's destruction notice unregisters
// it, so that the frame does not do so a second time.
class TToolbarNotifiers : public hostkit::ide::TNotifierObject<hostkit::ide::IWJEToolbarNotifier> {
 public:
  explicit TToolbarNotifiers(THTMLBaseFrameWindow& Frame) : frame_(Frame) {}
  void Destroyed() override { frame_.UnregisterToolbarNotifier(); }
  void ToolbarCreated(const String&) override {}
  void ToolbarShown(const String&) override {}
  void ToolbarUpdated(const String&) override { frame_.ToolbarUpdated(); }

 private:
  THTMLBaseFrameWindow& frame_;
};

}  // namespace

THTMLBaseFrameWindow::THTMLBaseFrameWindow(rtl::TComponent* AOwner)
    : pantil::TFrame(AOwner), callback_(rtl::MakeInterfaced<TElementCallback>(*this)) {
  WebBrowserEx1 = new browser::TWebBrowserEx(this);
  // The browser fills the frame and takes the focus as a control of its form.
  WebBrowserEx1->SetParent(this);
  WebBrowserEx1->SetAlign(pantil::alClient);
  ElementBehaviorFactory = new browser::TElementBehaviorFactory(this);
  ElementBehaviorFactory->WebBrowser = WebBrowserEx1;
  ElementBehaviorFactory->OnResolve =
      browser::TElementBehaviorFactory::TResolveEvent(this, &THTMLBaseFrameWindow::ElementBehaviorFactoryResolve);
  ActionList1 = new pantil::TActionList(this);
  ActionList1->SetName(u"ActionList1");
  const auto action = [this](const String& Name, const String& Caption) {
    auto* result = new pantil::TAction(this);
    result->SetName(Name);
    result->SetCaption(Caption);
    result->SetActionList(ActionList1);
    return result;
  };
  ViewSource = action(u"ViewSource", sViewSourceCaption);
  ViewSource->SetEnabled(false);
  PropertiesAction = action(u"PropertiesAction", sPropertiesCaption);
  if (rtl::Supports(hostkit::QuorvanIDEServices, &FNativeServices))
    FToolbarNotifierIndex = FNativeServices->AddToolbarNotifier(
        ComPtr<rtl::IInterface>(rtl::MakeInterfaced<TToolbarNotifiers>(*this).get()));
  WebBrowserEx1->Navigate(u"about:blank");
  FInitialLoad = true;
  // The blank page completes before the frame is in place: only the pages
  // loaded from now on are the frame's concern.
  WebBrowserEx1->OnDocumentComplete = TNotifyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1DocumentComplete);
  WebBrowserEx1->OnChange = TNotifyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1Change);
  WebBrowserEx1->OnSelectionChange = TNotifyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1SelectionChange);
  WebBrowserEx1->OnCommandStateChange = [this](rtl::TObject* Sender, Integer, bool) {
    WebBrowserEx1CommandStateChange(Sender);
  };
  WebBrowserEx1->OnEnter = TNotifyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1Enter);
  WebBrowserEx1->OnExit = TNotifyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1Exit);
  WebBrowserEx1->OnBlur = TNotifyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1Blur);
  WebBrowserEx1->OnControlSelect =
      browser::TWebBrowserEx::TControlSelectEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1ControlSelect);
  WebBrowserEx1->OnKeyDown = pantil::TKeyEvent(this, &THTMLBaseFrameWindow::BrowserKeyDown);
  WebBrowserEx1->OnKeyUp = pantil::TKeyEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1KeyUp);
  WebBrowserEx1->OnControlMove = [this](rtl::TObject*, const browser::THTMLEventObj& Event, Integer DispID) {
    return WebBrowserEx1ControlMove(Event.srcElement, DispID, Event.screenX, Event.screenY);
  };
  WebBrowserEx1->OnGetDropTarget =
      browser::TWebBrowserEx::TGetDropTargetEvent(this, &THTMLBaseFrameWindow::WebBrowserEx1GetDropTarget);
  FTagEditorPanel = std::make_unique<TTagEditorPanel>(*WebBrowserEx1, String());
  FTagEditorPanel->CommandHooks = {[] {
                                     const IHTMLCommandForm* form = HTMLCommandForm();
                                     return !form || form->AllowTagEditing();
                                   },
                                   [] {
                                     if (IHTMLCommandForm* form = HTMLCommandForm()) form->StopSelectionTimer();
                                   },
                                   [] {
                                     if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
                                   }};
}

THTMLFrameDropAccess& THTMLBaseFrameWindow::DropAccess() {
  // Drops snap to the command form's grid.
  if (!FDropAccess) {
    IHTMLCommandForm* form = HTMLCommandForm();
    FDropAccess = std::make_unique<THTMLFrameDropAccess>(*WebBrowserEx1, form ? &form->Parts().EditHost : nullptr);
  }
  return *FDropAccess;
}

THTMLBaseFrameWindow::~THTMLBaseFrameWindow() {
  if (FOnFrameDestroy) FOnFrameDestroy(this);
  if (browser::TWebBrowserCommandUpdater* updater = FindDesignerCommandUpdater()) {
    if (updater->Browser() == WebBrowserEx1) updater->SetBrowser(nullptr);
    // The commands run later are no concern of a frame that is gone.
    if (updater->OnAfterExecuteCommand == AfterCommandHandler()) updater->OnAfterExecuteCommand = nullptr;
  }
  if (IHTMLCommandForm* commands = HTMLCommandForm()) {
    commands->ClearDesignMsgHandler();
    commands->ForgetElementBehaviorFactory(ElementBehaviorFactory);
    const THTMLCommandParts parts = commands->Parts();
    WireDragDropDesigner(parts.DragDropDesigner, false);
    if (FHTMLRegionHandler) FHTMLRegionHandler->Wire(parts.RegionDesigner, false);
    if (parts.BringToFront.OnGetZIndex == NextZIndexHandler()) parts.BringToFront.OnGetZIndex = nullptr;
    if (parts.SendToBack.OnGetZIndex == PrevZIndexHandler()) parts.SendToBack.OnGetZIndex = nullptr;
  }
  SubscribeEditorOptions(false);
  WebBrowserEx1->OnDocumentComplete = nullptr;
  WebBrowserEx1->OnChange = nullptr;
  WebBrowserEx1->OnSelectionChange = nullptr;
  WebBrowserEx1->OnCommandStateChange = nullptr;
  WebBrowserEx1->OnEnter = nullptr;
  WebBrowserEx1->OnExit = nullptr;
  WebBrowserEx1->OnBlur = nullptr;
  WebBrowserEx1->OnControlSelect = nullptr;
  WebBrowserEx1->OnKeyDown = nullptr;
  WebBrowserEx1->OnKeyUp = nullptr;
  WebBrowserEx1->OnControlMove = nullptr;
  WebBrowserEx1->OnGetDropTarget = nullptr;
  // Its markup pointers stand in the browser's document.
  FTagEditorPanel.reset();
  UnregisterToolbarNotifier();
}

void THTMLBaseFrameWindow::UnregisterToolbarNotifier() {
  if (FToolbarNotifierIndex >= 0 && FNativeServices) FNativeServices->RemoveToolbarNotifier(FToolbarNotifierIndex);
  FToolbarNotifierIndex = -1;
}

std::string THTMLBaseFrameWindow::ReadHTMLFromCodeEditor(IHtmUpdater& Page, Integer Count, bool ReadOffsetText) {
  const ComPtr<hostkit::IWQEEditReader> reader = Page.CreateReader();
  if (!reader) return {};
  if (!ReadOffsetText) return ReadFromEditReader(reader.get(), Count);
  std::string text(static_cast<std::size_t>(std::max(Count, 0)), '\0');
  Integer read = 0;
  for (Integer got; read < Count && (got = reader->GetText(read, text.data() + read, Count - read)) > 0;) read += got;
  text.resize(static_cast<std::size_t>(read));
  return text;
}

void THTMLBaseFrameWindow::OnElement(rtl::TObject*, rtl::IInterface* Element, markup::TTagType Kind,
                                     Integer OffsetStart, Integer OffsetEnd) {
  if (Kind == markup::ttText) {
    // Text other than white space begins the browser's body as a tag of
    // the body's content does.
    const auto run = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTextRun>();
    if (!FFirstContentOffset && run && IsBodyText(run->GetText())) {
      FFirstContentOffset = static_cast<Cardinal>(OffsetStart);
      FBodyBegun = true;
    }
    return;
  }
  if (Kind != markup::ttOpenTag && Kind != markup::ttCloseTag && Kind != markup::ttSingleTag) return;
  if (!ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTag>()) return;
  const String name = LocalMLSymbolManager().Parser().GetCurrentTagName();
  if (Kind == markup::ttCloseTag) {
    // What follows the end tag that closes the page stays as written, as
    // what precedes its start tag does.
    // A page without <html> ends with its body's end tag, where that body
    // is the page's.
    if (FHTMLEndOffset == 0 && (FHTMLTagFound || FBodyIsThePages) &&
        rtl::SameText(name, FHTMLTagFound ? u"HTML" : u"BODY"))
      FHTMLEndOffset = static_cast<Cardinal>(OffsetEnd);
    return;
  }
  if (!FFirstContentOffset) FFirstContentOffset = static_cast<Cardinal>(OffsetStart);
  // The builder tells a fragment by the same rule before its build.
  if (!OpensWholePage(Kind, name)) {
    // What belongs in a body makes the browser begin its body: a body tag
    // after it only lends that body its attributes, and the builder keeps
    // it, and its end tag, as written.
    if (!IsHeadContent(name) && !rtl::SameText(name, u"HEAD")) FBodyBegun = true;
    return;
  }
  if (!rtl::SameText(name, u"HTML")) {
    if (!FBodyORFramesetTagFound && !FHTMLTagFound) FBodyIsThePages = !FBodyBegun;
    FBodyORFramesetTagFound = true;
  } else if (!FHTMLTagFound) {
    // Content before it makes the browser begin its page there, and the
    // html tag then only lends the browser's html element its attributes:
    // the page begins at that content, as one without <html> does.
    FHTMLTagFound = true;
    FHTMLTagOffset = *FFirstContentOffset;
  }
}

rtl::Word THTMLBaseFrameWindow::ParseEditorText(const ComPtr<hostkit::IWQESourceEditor>& SourceEditor, Cardinal Offset,
                                                TMLDOMBuilder* Builder) {
  FHTMLTagFound = false;
  FBodyORFramesetTagFound = false;
  FBodyBegun = false;
  FBodyIsThePages = false;
  FHTMLTagOffset = 0;
  FHTMLEndOffset = 0;
  FFirstContentOffset.reset();
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  manager.SetIsASPEnabled(true);
  manager.Parser().AddCallback(callback_.get());
  const rtl::TScopeExit removeCallback([&] { manager.Parser().RemoveCallback(callback_.get()); });
  // A page without <html> begins at its first content: the browser keeps a
  // document type and comments before it outside the page, so they are kept
  // as written, as what precedes <html> is.
  const rtl::TScopeExit impliedPage([&] {
    if (!FHTMLTagFound && FBodyORFramesetTagFound) FHTMLTagOffset = FFirstContentOffset.value_or(0);
  });
  const ComPtr<markup::IMLSourceEditor> source = MLSourceEditor(SourceEditor);
  if (!Builder) return manager.Parser().Parse(markup::kParseToEnd, markup::TMLBufferProducer(*source, Offset));
  Builder->SetMLSymbolManager(&manager);
  const rtl::TScopeExit detach([&] { Builder->SetMLSymbolManager(nullptr); });
  return Builder->BuildDOM(source.get(), static_cast<Integer>(Offset));
}

// What comes before <html> (but for the document type and comments, which a
// browser keeps outside the page) and after </html> (on a page without
// <html>: before its first tag, after its body's end tag) is not the designer's:
// it is kept as written and written back from the editor, and a browser
// given server markup there would move it, and the head with it, into the
// body.
void THTMLBaseFrameWindow::LeaveOutWhatIsKeptAsWritten(TMLDOM& DOM) {
  TNodeList* top = DOM.Root()->Get_Children();
  if (!top) return;
  // The page begins at its first content: a tag at the page's start, or a
  // text, which holds no place of its own.
  Integer html = 0;
  while (html < top->Count() && (*top)[html]->Get_TagType() != ttText &&
         (*top)[html]->Get_OffsetStart() < static_cast<Integer>(FHTMLTagOffset))
    ++html;
  if (html == top->Count()) return;
  const auto drop = [&](Integer Index) {
    ComPtr<IDOMNode> node = (*top)[Index];
    top->Delete(Index);
    TMLDOM::FreeNode(node);
  };
  for (Integer i = top->Count() - 1; FHTMLEndOffset != 0 && i > html; --i) {
    const Integer start = (*top)[i]->Get_OffsetStart();
    if (start >= 0 && start < static_cast<Integer>(FHTMLEndOffset)) break;
    drop(i);
  }
  for (Integer i = html - 1; i >= 0; --i) {
    const TTagType kind = (*top)[i]->Get_TagType();
    if (kind != ttDocType && kind != ttComment) drop(i);
  }
}

void THTMLBaseFrameWindow::PrepareHTML(const ComPtr<hostkit::IWQESourceEditor>& SourceEditor, bool& Fragment,
                                       String& Text, Cardinal Offset, bool& Valid) {
  Fragment = false;
  Valid = true;
  Text.clear();
  if (!SourceEditor) return;
  std::string written;
  {
    // The document lives only for the build and the write: the browser that
    // reads the text next needs memory many times the page's.
    TMLDOMBuilder builder;
    builder.PreserveFormatting = true;
    builder.DetectOrphanedCloseTags = true;
    builder.DOMEncoding = deEncode;
    ComPtr<IDOMNode> title;
    builder.OnElementCallback = [&](rtl::TObject*, rtl::IInterface*, TTagType, Integer, Integer, bool&) {
      if (title) return;
      const ComPtr<IDOMNode>& node = builder.CurrentNode();
      if (node && rtl::SameText(node->Get_Name(), u"TITLE")) title = node;
    };
    const bool built = ParseEditorText(SourceEditor, Offset, &builder) == markup::msParsed;
    builder.OnElementCallback = nullptr;
    if (TNodeList* attributes = title ? title->Get_Attributes() : nullptr)
      for (const ComPtr<IDOMNode>& attribute : *attributes)
        FTitleAttributes.emplace_back(attribute->Get_Name(), attribute->Get_NodeValue());
    if (FHTMLTagFound || FBodyORFramesetTagFound) LeaveOutWhatIsKeptAsWritten(builder.DOM());
    THTMLWriter writer(&builder.DOM());
    written = writer.GetOutputText();
    Valid = written.empty() || (built && TASPNETValidator(&builder.DOM()).Validate());
  }
  // Made UTF-16 once the document is gone, which is many times the text.
  Text = rtl::Utf8ToString(std::exchange(written, std::string()));
  Fragment = !FHTMLTagFound && !FBodyORFramesetTagFound && Valid;
}

void THTMLBaseFrameWindow::SetBrowserBaseURL(hostkit::IWQESourceEditor& Editor) {
  const String fileName = Editor.GetFileName();
  const String folder = rtl::ExtractFilePath(fileName);
  String base;
  ComPtr<hostkit::IWQEModuleServices> services;
  const ComPtr<hostkit::IWQEModule> module =
      rtl::Supports(hostkit::QuorvanIDEServices, &services) ? services->FindModule(fileName) : nullptr;
  const ComPtr<hostkit::IWQEModule> project =
      module && module->GetOwnerModuleCount() > 0 ? module->GetOwnerModule(0) : nullptr;
  if (const auto web = project ? project.Query<hostkit::IWQEWebProject>() : nullptr) {
    String relative = folder;
    const String projectFolder = rtl::ExtractFilePath(project->GetFileName());
    if (!projectFolder.empty() && relative.size() >= projectFolder.size() &&
        rtl::SameFileName(rtl::StringView(relative).substr(0, projectFolder.size()), projectFolder))
      relative.erase(0, projectFolder.size());
    if (const String root = web->GetURLRoot(); !root.empty()) {
      std::replace(relative.begin(), relative.end(), u'\\', u'/');
      base = root + relative;
    }
  }
  WebBrowserEx1->SetBaseURL(base.empty() ? folder : base);
}

void THTMLBaseFrameWindow::LoadHTMLIntoDesigner(const ComPtr<hostkit::IWQESourceEditor>& Editor, Cardinal Offset) {
  if (!Editor) return;
  SetBrowserBaseURL(*Editor);
  FHaveZIndexBounds = false;
  FWriteOffset = Offset;
  FTitleAttributes.clear();
  String text;
  PrepareHTML(Editor, FIsFragment, text, Offset, FIsValidHTML);
  if (FIsFragment) text = rtl::Format(sFragmentWrapper, {text});
  if (!FIsValidHTML) {
    LoadReadOnlyHTMLIntoDesigner(sEmptyDesignDocument);
    return;
  }
  // The text goes once its stream holds it, and the stream once the browser
  // has read it: the browser makes copies of its own.
  std::unique_ptr<rtl::TMemoryStream> stream = CreateDesignerStream(std::exchange(text, String()));
  if (!stream) return;
  FLoading = true;
  OnLoadingValidHTMLIntoDesigner();
  WebBrowserEx1->LoadFromStream(std::move(stream));
}

void THTMLBaseFrameWindow::LoadReadOnlyHTMLIntoDesigner(const String& Text) {
  if (DesignerBoundBrowser() == WebBrowserEx1) DesignerCommandUpdater().SetBrowser(nullptr);
  WebBrowserEx1->SetUserMode(true);
  FLoading = true;
  WebBrowserEx1->LoadFromString(Text);
}

void THTMLBaseFrameWindow::LoadInvalidHTMLIntoDesigner() {
  FIsValidHTML = false;
  FIsFragment = false;
  FTitleAttributes.clear();
  LoadReadOnlyHTMLIntoDesigner(sEmptyDesignDocument);
}

void THTMLBaseFrameWindow::WebBrowserEx1DocumentComplete(rtl::TObject*) {
  FModifiedCalled = false;
  // The title's attributes go back onto the browser's title as part of the
  // load: they do not make the document modified.
  const rtl::TScopeExit loaded([&] {
    FLoading = false;
    WebBrowserEx1->SetModified(false);
  });
  RecordWrittenAddresses();
  if (FInitialLoad)
    for (Integer index : {0, 1}) PopulateBlockFormats(GetBlockFmtsCombo(index));
  InitializeLoadedDocumentEditingOptions();
  ActivateDesigner();
  FInitialLoad = false;
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  const std::vector<browser::Element*> titles =
      document ? document->getElementsByTagName(u"title") : std::vector<browser::Element*>();
  if (!titles.empty())
    for (const auto& [name, written] : FTitleAttributes) {
      // One the browser kept is left alone: setting it again would be an
      // edit the user could undo.
      const String value = StripQuotes(rtl::Utf8ToString(written));
      if (titles.front()->RawAttribute(name) != value) titles.front()->setAttribute(name, value);
    }
  FTitleAttributes.clear();
}

void THTMLBaseFrameWindow::WebBrowserEx1Change(rtl::TObject*) {
  if (FLoading) return;
  UpdateStatusModified();
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
  if (!WebBrowserEx1->Modified()) {
    FModifiedCalled = false;
    return;
  }
  if (!FModifiedCalled && FOnModified) {
    FModifiedCalled = true;
    FOnModified(this);
  }
}

TDesignMessageInfo THTMLBaseFrameWindow::GetDesignMessageInfo() {
  TDesignMessageInfo info;
  info.FullPage = !FIsFragment;
  if (!FIsValidHTML) {
    info.MsgText = sInvalidHTMLMessage;
    info.DoDefault = false;
    info.TextStyle = 1;
    info.TextColor = 255;
  }
  return info;
}

void THTMLBaseFrameWindow::Display(rtl::TObject* ViewFrame, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
  FViewDisplayed = true;
  const auto module = Context ? Context.Query<IHTMLDesignerModule>() : nullptr;
  SubscribeEditorOptions(module != nullptr);
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && module)
    form->SetElementBehaviorFactory(ElementBehaviorFactory);
  if (auto* view = dynamic_cast<IHTMLDesignView*>(ViewFrame)) {
    SetParent(view->FramePanel());
    SetAlign(pantil::alClient);
    SetVisible(true);
  }
  if (!module) return;
  module->DesignerActivating();
  if (WebBrowserEx1->ReadyState() != 1 && !FLoading) ActivateDesigner();
  UpdateStatusModified();
}

// The mark is the window's: only the frame its view shows sets it.
void THTMLBaseFrameWindow::UpdateStatusModified() {
  if (!IsActiveFrame()) return;
  const IHTMLDesignView* view = FindDesignView(this);
  hostkit::TEditWindow* window = view->EditWindow();
  auto* status = window ? dynamic_cast<hostkit::TEditorStatusBar*>(window->FindComponent(u"Status")) : nullptr;
  if (status) status->SetModified(WebBrowserEx1->Modified() || view->ModuleModified());
}

void THTMLBaseFrameWindow::ExecutePaletteItem(const ComPtr<hostkit::IWJEPaletteItem>& PaletteItem) {
  DropAccess().ExecutePaletteItem(PaletteItem);
}

// A write-back that failed leaves the page modified: the next save tries
// again rather than save the buffer without the change.
void THTMLBaseFrameWindow::ViewClosed(rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
  const auto page = Context ? Context.Query<IHtmUpdater>() : nullptr;
  if (!page || LoadHTMLIntoCodeEditor(*page, false, 0)) ClearModified();
}

void THTMLBaseFrameWindow::ClearModified() {
  WebBrowserEx1->SetModified(false);
  FModifiedCalled = false;
}

std::string THTMLBaseFrameWindow::GetBrowserHTML(bool Fragment, browser::MarkupPlace* Caret) {
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (!document) return std::string();
  if (Fragment) return document->Body() ? browser::InnerHTMLUtf8(*document->Body(), Caret) : std::string();
  return document->DocumentElement() ? browser::OuterHTMLUtf8(*document->DocumentElement(), Caret) : std::string();
}

bool THTMLBaseFrameWindow::IsDocumentFragment(const ComPtr<hostkit::IWQESourceEditor>& Editor) {
  ParseEditorText(Editor, 0, nullptr);
  return !FHTMLTagFound && !FBodyORFramesetTagFound;
}

std::unique_ptr<rtl::TMemoryStream> CreateDesignerStream(const String& Text) {
  try {
    // Written in place, at its size at once: the text with the designer's
    // markers is several times the page.
    const auto size = static_cast<rtl::Int64>(2 + Text.size() * 2);
    auto stream = std::make_unique<rtl::TMemoryStream>();
    stream->SetCapacity(size);
    auto* bytes = static_cast<unsigned char*>(stream->Memory());
    bytes[0] = 0xFF;
    bytes[1] = 0xFE;
    for (std::size_t i = 0; i < Text.size(); ++i) {
      bytes[2 + 2 * i] = static_cast<unsigned char>(Text[i] & 0xFF);
      bytes[3 + 2 * i] = static_cast<unsigned char>(Text[i] >> 8);
    }
    stream->SetSizeToWritten(size);
    stream->SetPosition(0);
    return stream;
  } catch (const rtl::Exception&) {
    return nullptr;
  }
}

}  // namespace markdesk
