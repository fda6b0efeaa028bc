// Editing in the designer frame: the keys that move and size controls, the
// z-order bounds, absolute positioning and the places of controls after a
// resize or a move, and the frame becoming the view's active designer.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmldesignview.h"
#include "html/designer/htmlelementregions.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlutil.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/browser/editable.h"
#include "platform/browser/style.h"
#include "platform/hostkit/core/editoroptions.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// Turns keys, commands and browser notifications into changes of the selected controls, and sets
// the shared designer parts up for this frame. Arrow keys and finished resizes end by growing the
// container around the control, using IsDropContainer as the test for what a container is. The
// z-index bounds are read from the page once and then stepped with each request. ActivateDesigner
// acts only for the view's active frame, and either shows a message or connects the command form's
// parts to the handlers here.
constexpr rtl::Word VK_ESCAPE = 27;
constexpr rtl::Word VK_LEFT = 37;
constexpr rtl::Word VK_UP = 38;
constexpr rtl::Word VK_RIGHT = 39;
constexpr rtl::Word VK_DOWN = 40;
constexpr rtl::Word VK_INSERT = 45;
constexpr rtl::Word VK_F1 = 112;
constexpr rtl::Word VK_F12 = 123;
// The kind of action state the command updater keeps for absolute
// positioning.
constexpr Integer kAbsolutePositionState = 1;

// A control is locked only when the attribute is present and reads "true" in upper or lower case;
// a missing attribute or other text leaves it free.
bool Locked(const browser::Element& E) {
  const std::optional<String> lock = E.getAttribute(sDesignTimeLock);
  return lock && rtl::SameText(*lock, u"true");
}

bool IsAbsolute(const browser::Element& E) {
  // The style wrapper takes a non-const element; the cast only serves reading the position.
  return rtl::SameText(browser::HTMLStyle(const_cast<browser::Element&>(E)).position(), u"absolute");
}

Integer GridSize(bool Horizontal) {
  // Without the options object the grid is 8 pixels both ways.
  if (!HTMLDesignerAddInOptions) return 8;
  return Horizontal ? HTMLDesignerAddInOptions->DesignerOptGridSizeX->Value()
                    : HTMLDesignerAddInOptions->DesignerOptGridSizeY->Value();
}

// Value moved by Delta, kept within Low and the largest Integer.
Integer Stepped(Integer Value, Integer Delta, Integer Low) {
  // The sum is made in 64 bits so that it cannot overflow before it is clamped: 2147483647 plus 1
  // comes back as 2147483647, and 3 minus 8 with a Low of 0 gives 0.
  const std::int64_t moved = std::int64_t{Value} + Delta;
  return static_cast<Integer>(std::clamp<std::int64_t>(moved, Low, std::numeric_limits<Integer>::max()));
}

// The selected controls as a control range; none when the selection is not
// one.
std::unique_ptr<HTMLControlRange> SelectedControlRange(browser::Document& Doc) {
  // A null result tells StepSelectedControls to leave the key to the browser.
  if (Doc.SelectedControls().empty() || !Doc.Body()) return nullptr;
  auto range = HTMLControlRange::Create(*Doc.Body());
  for (browser::Element* e : Doc.SelectedControls()) range->add(*e);
  return range;
}

// Sizes E (Sizing) or moves it by Delta pixels along one axis; false when
// it stays as it is (a control in the flow is not moved). A box shrinks to
// nothing, never below; a place may be left of or above the page.
bool StepControl(browser::Element& E, bool Sizing, bool Horizontal, Integer Delta) {
  browser::HTMLStyle style(E);
  if (Sizing) {
    // The size starts from the laid-out box, not the style, so a control with no size of its own
    // in its style can be stepped too.
    const browser::ElementBox box(E);
    if (Horizontal) {
      const Integer width = Stepped(box.offsetWidth(), Delta, 0);
      // A table keeps its width in its own attribute, and in its style only
      // where the style already gives one.
      if (browser::HTMLTable::From(&E)) {
        E.setAttribute(u"width", rtl::IntToStr(width));
        if (style.pixelWidth() != 0) style.setPixelWidth(width);
      } else {
        style.setPixelWidth(width);
      }
    } else {
      style.setPixelHeight(Stepped(box.offsetHeight(), Delta, 0));
    }
    FireResizeEvent(&E);
    // A sizing step counts as a change even where the clamp held the size, as when a box of width
    // 0 is shrunk again.
    return true;
  }
  if (!IsAbsolute(E)) return false;
  // With the smallest Integer as the lower end, the clamp only guards against overflow and
  // negative places pass through.
  constexpr Integer kFarthest = std::numeric_limits<Integer>::min();
  if (Horizontal)
    style.setPixelLeft(Stepped(style.pixelLeft(), Delta, kFarthest));
  else
    style.setPixelTop(Stepped(style.pixelTop(), Delta, kFarthest));
  return true;
}

}  // namespace

bool THTMLBaseFrameWindow::IsDropContainer(browser::Element* Element, bool& SupportsGridLayout) {
  // The member form gives the container searches something to bind as a TIsDropContainerProc; the
  // answer is that of the free function.
  return IsHtmlDropContainer(Element, SupportsGridLayout);
}

void THTMLBaseFrameWindow::WebBrowserEx1KeyDown(rtl::TObject*, rtl::Word& Key, pantil::TShiftState Shift) {
  // The set product keeps just Shift, Alt and Ctrl. StepSelectedControls compares whole sets, so
  // any other member left in would make its tests fail.
  const pantil::TShiftState modifiers = Shift * pantil::TShiftState{pantil::ssShift, pantil::ssAlt, pantil::ssCtrl};
  switch (Key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      StepSelectedControls(Key, modifiers);
      return;
    case VK_INSERT:
      // Insert with a modifier is left alone, so combinations such as Ctrl+Insert do not flip the
      // mode.
      if (modifiers.Empty()) FlipInsertMode();
      return;
    case VK_F1:
      InvokeHelp();
      return;
    case VK_F12:
      // The host's toggle between the designer and the code: here, the
      // page's code tab.
      if (const IHTMLDesignView* view = FindDesignView(this))
        if (hostkit::TEditWindow* window = view->EditWindow()) {
          // The key is taken only when there is an edit window to switch; otherwise it goes on
          // unchanged.
          Key = 0;
          hostkit::ShowEditorCode(*window);
        }
      return;
    default:
      return;
  }
}

void THTMLBaseFrameWindow::StepSelectedControls(rtl::Word& Key, pantil::TShiftState Modifiers) {
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  // An arrow key without modifiers is not handled here and keeps its value for the browser.
  if (Modifiers.Empty() || !document) return;
  const std::unique_ptr<HTMLControlRange> range = SelectedControlRange(*document);
  if (!range) return;
  const bool horizontal = Key == VK_LEFT || Key == VK_RIGHT;
  const Integer sign = Key == VK_LEFT || Key == VK_UP ? -1 : 1;
  // Shift alone sizes by one pixel, Shift+Ctrl moves by one grid step, and other combinations move
  // by one pixel. With a grid of 8, Shift+Ctrl+Left gives sign -1 and step 8, a move of -8.
  const bool sizing = Modifiers == pantil::TShiftState{pantil::ssShift};
  const Integer step = Modifiers == pantil::TShiftState{pantil::ssShift, pantil::ssCtrl} ? GridSize(horizontal) : 1;
  browser::MarkupServices& services = WebBrowserEx1->GetMarkupServices();
  services.BeginUndoUnit(sMoveSizeIncrementUndo);
  // The guard closes the undo unit on an exception as well, and the growth of the container falls
  // inside it, so one undo takes back the whole step.
  const rtl::TScopeExit close([&] { services.EndUndoUnit(); });
  bool changed = false;
  for (Integer i = 0; i < range->length(); ++i) {
    browser::Element& e = *range->item(i);
    if (!Locked(e) && StepControl(e, sizing, horizontal, sign * step)) changed = true;
  }
  if (changed)
    GrowContainerToFitRange(nullptr, *range, true, TIsDropContainerProc(this, &THTMLBaseFrameWindow::IsDropContainer));
  // The key is used up even if every control was locked or in the flow, so the browser does not
  // act on it in addition.
  Key = 0;
}

void THTMLBaseFrameWindow::FlipInsertMode() {
  // While the flag is set EditorOptionsChanged returns at once, so a change notice raised by
  // setting the mode does not send the browser a second command. The guard clears the flag on
  // failure too.
  FUpdatingOverwrite = true;
  const rtl::TScopeExit done([&] { FUpdatingOverwrite = false; });
  const bool insert = !hostkit::EditorInsertMode();
  hostkit::SetEditorInsertMode(insert);
  // The browser's command speaks of overwriting, the editor of inserting, hence the negation.
  WebBrowserEx1->CommandTarget().Exec(browser::IDM_OVERWRITE, browser::OLECMDEXECOPT_DONTPROMPTUSER, !insert);
}

void THTMLBaseFrameWindow::BrowserKeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift) {
  // The key is first offered as a window message. With Alt down it becomes WM_SYSKEYDOWN, which
  // OnPreprocessMessage ignores, so Alt+Escape still reaches the ordinary key handler.
  pantil::TMessage message{Shift.Contains(pantil::ssAlt) ? pantil::WM_SYSKEYDOWN : pantil::WM_KEYDOWN, Key, 0, 0};
  bool handled = false;
  OnPreprocessMessage(Sender, message, handled);
  if (handled)
    Key = 0;
  else
    WebBrowserEx1KeyDown(Sender, Key, Shift);
}

void THTMLBaseFrameWindow::OnPreprocessMessage(rtl::TObject*, pantil::TMessage& Message, bool& Handled) {
  Handled = false;
  if (Message.Msg != pantil::WM_KEYDOWN || Message.WParam != VK_ESCAPE) return;
  // Escape first tries to go up to the parent; the caret rule below applies only when that did not
  // happen.
  if (NavigateToParent(*WebBrowserEx1)) {
    Handled = true;
    return;
  }
  // On a content page the caret stays inside the editable part of the page.
  if (!IsContentPage() || WebBrowserEx1->CurrentElementType() != browser::cetCaret) return;
  const browser::Element* current = WebBrowserEx1->CurrentElement();
  const browser::Element* parent = current && current->Parent() ? current->Parent()->AsElement() : nullptr;
  // Escape is swallowed where there is no parent element or the parent does not accept content,
  // since going further up would leave the editable part.
  Handled = !parent || !browser::GetIsEditableElement(*parent, {browser::efAcceptsContent});
}

String THTMLBaseFrameWindow::GetHelpKeyword() {
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (!document) return String();
  // A selected control takes precedence over the caret, and of several the first names the help
  // topic.
  if (!document->SelectedControls().empty()) return document->SelectedControls().front()->TagName();
  browser::Element* scope = document->Caret().CurrentScope();
  return scope ? scope->TagName() : String();
}

void THTMLBaseFrameWindow::InvokeHelp() {
  // The keyword lives in a member because the help command receives only a raw pointer to its
  // characters; a local string would be gone once this method returned.
  helpKeyword_ = rtl::Trim(GetHelpKeyword());
  if (!helpKeyword_.empty())
    pantil::Application->HelpCommand(pantil::HELP_KEY, reinterpret_cast<std::intptr_t>(helpKeyword_.c_str()));
}

void THTMLBaseFrameWindow::WebBrowserEx1KeyUp(rtl::TObject*, rtl::Word& Key, pantil::TShiftState) {
  // Keys that merely move, among them the arrows 37 to 40, do not start the timer here.
  const bool moves = Key == 33 || Key == 34 || (Key >= 37 && Key <= 40);
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && !moves) form->StartSelectionTimer();
}

void THTMLBaseFrameWindow::WebBrowserEx1Blur(rtl::TObject*) {
  if (WebBrowserEx1->GetActiveDocument())
    WebBrowserEx1->CommandTarget().Exec(browser::IDM_KEEPSELECTION, browser::OLECMDEXECOPT_DONTPROMPTUSER, true);
}

void THTMLBaseFrameWindow::FindZIndexBounds(Integer DefaultHigh, Integer& High, Integer DefaultLow, Integer& Low) {
  // The bounds start at the wrong ends of the range so that the first value found replaces both.
  Integer high = std::numeric_limits<Integer>::min();
  Integer low = std::numeric_limits<Integer>::max();
  bool found = false;
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (browser::Element* body = document ? document->Body() : nullptr) {
    for (browser::Element* e : body->all()) {
      const String value = browser::HTMLStyle(*e).getPropertyValue(u"z-index");
      if (value.empty()) continue;
      // A value that is no number, such as "auto", counts as 0 and still marks the page as having
      // z-indexes.
      const Integer z = rtl::StrToIntDef(rtl::Trim(value), 0);
      high = std::max(high, z);
      low = std::min(low, z);
      found = true;
    }
  }
  High = found ? high : DefaultHigh;
  Low = found ? low : DefaultLow;
}

void THTMLBaseFrameWindow::GetZIndexBounds() {
  if (FHaveZIndexBounds) return;
  // The whole page is walked here, so the result is kept until the flag is cleared. With no
  // z-index on the page the bounds are 100 and 99: the first NextZIndex gives 101, the first
  // PrevZIndex 98, and each further call goes one beyond.
  FindZIndexBounds(100, FHighZIndex, 99, FLowZIndex);
  FHaveZIndexBounds = true;
}

// At the ends of the Integer range the element shares the page's highest or
// lowest z-index: no number lies beyond it.
Integer THTMLBaseFrameWindow::NextZIndex() {
  GetZIndexBounds();
  FHighZIndex = Stepped(FHighZIndex, 1, std::numeric_limits<Integer>::min());
  return FHighZIndex;
}

browser::TWebBrowserZOrderAction::TGetZIndexEvent THTMLBaseFrameWindow::NextZIndexHandler() {
  return {this, &THTMLBaseFrameWindow::WebBrowserGetNextZIndex};
}

browser::TWebBrowserZOrderAction::TGetZIndexEvent THTMLBaseFrameWindow::PrevZIndexHandler() {
  return {this, &THTMLBaseFrameWindow::WebBrowserGetPrevZIndex};
}

Integer THTMLBaseFrameWindow::PrevZIndex() {
  GetZIndexBounds();
  FLowZIndex = Stepped(FLowZIndex, -1, std::numeric_limits<Integer>::min());
  return FLowZIndex;
}

void THTMLBaseFrameWindow::CommandUpdaterFilterCommandState(rtl::Cardinal CmdID, rtl::Cardinal& State) {
  // Only a command that is enabled and not latched is examined. A latched one stays available, so
  // absolute positioning can still be turned off.
  if (CmdID != browser::IDM_ABSOLUTE_POSITION || (State & browser::OLECMDF_ENABLED) == 0 ||
      (State & browser::OLECMDF_LATCHED) != 0)
    return;
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (!document) return;
  for (browser::Element* e : document->SelectedControls()) {
    if (!ElementSupportsAbsolutePosition(e)) {
      // One control that cannot be positioned disables the command for the whole selection.
      State &= ~browser::OLECMDF_ENABLED;
      return;
    }
  }
}

void THTMLBaseFrameWindow::CommandUpdaterSaveActionState(Integer Kind, bool Enabled) {
  if (Kind != kAbsolutePositionState) return;
  FAbsolutePositionEnabled = Enabled;
  // The stored state is valid for the current selection only; WebBrowserEx1SelectionChange clears
  // this flag.
  FHaveAbsolutePositionEnabled = true;
}

bool THTMLBaseFrameWindow::CommandUpdaterGetActionState(Integer Kind, bool& Enabled) {
  // False means there is no stored answer, and Enabled is left untouched.
  if (Kind != kAbsolutePositionState || !FHaveAbsolutePositionEnabled) return false;
  Enabled = FAbsolutePositionEnabled;
  return true;
}

browser::Element* THTMLBaseFrameWindow::GetParentDropContainer(browser::Element* Element) {
  bool grid = false;
  return markdesk::GetParentDropContainer(Element, grid,
                                          TIsDropContainerProc(this, &THTMLBaseFrameWindow::IsDropContainer));
}

void THTMLBaseFrameWindow::CommandUpdateAfterExecuteCommand(rtl::Cardinal CmdID) {
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (CmdID != browser::IDM_ABSOLUTE_POSITION || !document) return;
  const TIsDropContainerProc isDropContainer(this, &THTMLBaseFrameWindow::IsDropContainer);
  for (browser::Element* e : document->SelectedControls()) {
    browser::HTMLStyle style(*e);
    bool grid = false;
    // The command has just switched positioning, so the style now tells which way: a control no
    // longer absolute was turned off, an absolute one was turned on.
    if (!IsAbsolute(*e)) {
      // The comparison lets through positions that sort before "absolute", such as an unset one;
      // "relative" and "static" sort after it and are kept. A grid container becomes relative so
      // that it remains the origin for its absolutely positioned children.
      if (IsDropContainer(e, grid) && rtl::CompareText(style.position(), u"absolute") < 0 && HasGridPositioning(e)) {
        style.setPosition(u"relative");
        style.setTop(u"");
        style.setLeft(u"");
      }
      continue;
    }
    const String top = style.top();
    const String left = style.left();
    if (top.empty() && left.empty()) continue;
    browser::Element* container = GetParentDropContainer(e);
    Integer x = 0;
    Integer y = 0;
    // The offsets are measured from the drop container, the element the new place is to be counted
    // from. With no container both stay 0.
    if (container) CalcElementAbsoluteOffset(e, container, x, y);
    // A place left of or above the container's edge goes to the edge; an
    // unset one stays unset.
    const auto place = [](const String& Value, Integer Offset) {
      if (Value.empty()) return String();
      return (Value.starts_with(u"-") ? String(u"0") : rtl::IntToStr(Offset)) + u"px";
    };
    // With a measured offset of 46, a left of "30px" becomes "46px", while a top of "-12px"
    // becomes "0px". Both old values were read beforehand, so setting one does not disturb the
    // other.
    style.setTop(place(top, y));
    style.setLeft(place(left, x));
    // Growing comes after the new place is set, as the container must fit the control where it now
    // stands.
    if (container) GrowContainerAfterResize(container, isDropContainer);
  }
}

void THTMLBaseFrameWindow::AfterCommand(rtl::TObject*, rtl::Cardinal CmdID) {
  CommandUpdateAfterExecuteCommand(CmdID);
}

browser::TWebBrowserCommandUpdater::TAfterCommandEvent THTMLBaseFrameWindow::AfterCommandHandler() {
  return browser::TWebBrowserCommandUpdater::TAfterCommandEvent(this, &THTMLBaseFrameWindow::AfterCommand);
}

std::unique_ptr<THTMLRegionHandler> THTMLBaseFrameWindow::CreateRegionHandler() {
  // With no handler from here, ActivateDesigner switches the region designer off.
  return nullptr;
}

bool THTMLBaseFrameWindow::OnControlResize(browser::Element* Source, Integer DispID) {
  // Only the end of a resize matters here; other notifications are let through with true.
  if ((DispID != DISPID_ONRESIZEEND && DispID != DISPID_ONCONTROLSELECT_RESIZE) || !Source) return true;
  const TIsDropContainerProc isDropContainer(this, &THTMLBaseFrameWindow::IsDropContainer);
  bool grid = false;
  // A resized container is first fitted to its own contents, which may enlarge it; only then is
  // the container around it grown to its final size.
  if (IsDropContainer(Source, grid)) GrowContainerAfterResize(Source, isDropContainer);
  GrowContainerToFitElement(nullptr, Source, true, isDropContainer);
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
  return true;
}

bool THTMLBaseFrameWindow::WebBrowserEx1ControlMove(browser::Element* Source, Integer DispID, Integer ScreenX,
                                                    Integer ScreenY) {
  if (DispID != DISPID_ONMOVESTART) return true;
  if (Source && !Locked(*Source)) {
    GetBeginOleDragScreenPos(ScreenX, ScreenY);
    BeginOleDrag(*WebBrowserEx1, ScreenX, ScreenY, DropAccess());
  }
  // False stops the browser's own move. An unlocked control has been dragged through OLE instead,
  // and a locked one stays where it is.
  return false;
}

Integer THTMLBaseFrameWindow::SnapLeft(Integer X) {
  return DropAccess().SnapLeft(X);
}

Integer THTMLBaseFrameWindow::SnapTop(Integer Y) {
  return DropAccess().SnapTop(Y);
}

void THTMLBaseFrameWindow::InitializeLoadedDocumentEditingOptions() {
  browser::OleCommandTarget& target = WebBrowserEx1->CommandTarget();
  const auto on = [&](rtl::Cardinal CmdID) { target.Exec(CmdID, browser::OLECMDEXECOPT_DONTPROMPTUSER, true); };
  // Showing zero borders depends on the frame, while multiple selection and live resizing are
  // turned on for each loaded page.
  if (InitializingBorders()) on(browser::IDM_SHOWZEROBORDERATDESIGNTIME);
  on(browser::IDM_MULTIPLESELECTION);
  on(browser::IDM_LIVERESIZE);
}

void THTMLBaseFrameWindow::EditorOptionsChanged(rtl::TObject*) {
  if (FUpdatingOverwrite || !WebBrowserEx1->GetActiveDocument()) return;
  try {
    WebBrowserEx1->CommandTarget().Exec(browser::IDM_OVERWRITE, browser::OLECMDEXECOPT_DONTPROMPTUSER,
                                        !hostkit::EditorInsertMode());
  } catch (const rtl::Exception&) {
    // The browser follows the editor's mode where it can; nothing is lost
    // when it cannot.
  }
}

void THTMLBaseFrameWindow::SubscribeEditorOptions(bool Subscribe) {
  // Repeated calls with the same value do nothing, so the handler is never added twice and each
  // removal matches one addition.
  if (Subscribe == FOptionsSubscribed) return;
  FOptionsSubscribed = Subscribe;
  // A fresh handler serves for removal too, because events compare by object and method.
  const rtl::TEvent<void(rtl::TObject*)> handler(this, &THTMLBaseFrameWindow::EditorOptionsChanged);
  if (Subscribe)
    hostkit::EvEditorOptionsChanged.Add(handler);
  else
    hostkit::EvEditorOptionsChanged.Remove(handler);
}

pantil::TWinControl* THTMLBaseFrameWindow::ViewFrame() const {
  IHTMLDesignView* view = FindDesignView(this);
  return view ? view->ViewControl() : nullptr;
}

bool THTMLBaseFrameWindow::IsActiveFrame() const {
  // A frame without a design view is never the active one.
  const IHTMLDesignView* view = FindDesignView(this);
  return view && view->ActiveHTMLFrame() == this;
}

void THTMLBaseFrameWindow::ActivateDesigner() {
  if (!IsActiveFrame()) return;
  browser::TWebBrowserCommandUpdater& updater = DesignerCommandUpdater();
  IHTMLCommandForm* commands = HTMLCommandForm();
  // An updater without a browser is treated like an invalid page: the command parts are not
  // connected.
  if (!updater.Browser() || !FIsValidHTML) {
    // The page cannot be designed: its markup is not edited either, and its
    // grid shows the frame's message.
    FTagEditorPanel->TagEditor()->SetReadOnly(true);
    if (commands)
      commands->ShowDesignMessage(
          *WebBrowserEx1, browser::TGetDesignMsgInfoEvent([this](rtl::TObject*, String& MsgText, bool& DoDefault,
                                                                 Integer& TextStyle, pantil::TColor& TextColor) {
            const TDesignMessageInfo info = GetDesignMessageInfo();
            MsgText = info.MsgText;
            DoDefault = info.DoDefault;
            TextStyle = info.TextStyle;
            TextColor = static_cast<pantil::TColor>(info.TextColor);
          }));
    return;
  }
  // The browser's overwrite mode is brought into line now, since option changes are ignored while
  // the frame has no document.
  EditorOptionsChanged(this);
  FTagEditorPanel->TagEditor()->SetReadOnly(false);
  if (TTagEditorFrm* window = TagEditorFrm) window->SetActiveTagEditor(FTagEditorPanel.get());
  updater.OnAfterExecuteCommand = AfterCommandHandler();
  if (!commands) return;
  commands->DesignPage();
  const THTMLCommandParts parts = commands->Parts();
  // The parts belong to the command form, so the assignments from here on replace whatever
  // handlers another frame had put there.
  WireDragDropDesigner(parts.DragDropDesigner, true);
  // The region handler is created at the first activation that gets this far and kept for later
  // ones. Where creation yields none, it is tried again next time.
  if (!FHTMLRegionHandler) FHTMLRegionHandler = CreateRegionHandler();
  parts.RegionDesigner.SetActive(FHTMLRegionHandler != nullptr);
  if (FHTMLRegionHandler) FHTMLRegionHandler->Wire(parts.RegionDesigner, true);
  // The z-order actions ask this frame for their numbers, so they follow the bounds of its page.
  parts.BringToFront.OnGetZIndex = NextZIndexHandler();
  parts.SendToBack.OnGetZIndex = PrevZIndexHandler();
}

}  // namespace markdesk
