// The command form's layout grid, focus rectangles and tag glyphs.
#include "html/designer/htmlcurrentmodule.h"
#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignermodule.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/browser/editable.h"

namespace markdesk {

namespace {

// The designer frame a bound browser belongs to.
THTMLBaseFrameWindow* FrameOf(browser::TWebBrowserEx* Browser) {
  return Browser ? dynamic_cast<THTMLBaseFrameWindow*>(Browser->Owner()) : nullptr;
}

browser::Element* BodyOf(browser::TWebBrowserEx* Browser) {
  browser::Document* document = Browser ? Browser->GetActiveDocument() : nullptr;
  return document ? document->Body() : nullptr;
}

}  // namespace

// An action stays enabled only while the body's ms_positioning attribute reads as grid
// positioning; a missing attribute is tested as an empty string. Without a loaded body, or with a
// sender that is no custom action, the enabled state stays as it was.
void THTMLDesignerCommands::ActionUpdate(rtl::TObject* Sender) {
  auto* action = dynamic_cast<pantil::TCustomAction*>(Sender);
  const browser::Element* body = BodyOf(BoundBrowser());
  if (!action || !body) return;
  action->SetEnabled(browser::IsGridPositioning(body->getAttribute(u"ms_positioning").value_or(String())));
}

void THTMLDesignerCommands::HTMLGridActnExecute(rtl::TObject*) {
  if (CurrentModuleAs<IHTMLDesignerModule>()) ShowGrid(HTMLGridActn->Checked());
}

void THTMLDesignerCommands::HTMLSnapToGridActnExecute(rtl::TObject*) {
  HTMLEditHost->SetSnapToGrid(HTMLSnapToGridActn->Checked());
}

// Takes the present grid behavior down before putting one up, so a call with Show true while a
// grid is up rebuilds it on the current body rather than adding a second one.
void THTMLDesignerCommands::ShowGrid(bool Show) {
  GridBehaviorWrapper->RemoveBehavior(HTMLEditHost->GetGridBehavior());
  // GridBehaviorDestroyed clears the edit host's pointer. If the host still holds a behavior after
  // the removal, none is added on top of it.
  if (!Show || HTMLEditHost->GetGridBehavior()) return;
  if (browser::Element* body = BodyOf(BoundBrowser())) GridBehaviorWrapper->AddBehavior(*body);
}

// Puts the grid behavior on the page for the sake of its message, not its lines. The handler is
// kept for GetDesignMessageInfo, which asks it only when the bound browser belongs to no designer
// frame.
void THTMLDesignerCommands::ShowDesignMessage(browser::TWebBrowserEx& Browser,
                                              const browser::TGetDesignMsgInfoEvent& GetDesignMsgInfoEvent) {
  if (browser::Element* body = BodyOf(&Browser)) {
    ShowGrid(false);
    GridBehaviorWrapper->AddBehavior(*body);
    FGetDesignMsgInfoEvent = GetDesignMsgInfoEvent;
  }
  // GridBehaviorCreated switches the lines on, so they are switched off after the behavior is
  // added, not before. This also runs when the browser has no body: a grid already up then loses
  // its lines, and the earlier handler stays.
  if (browser::TBodyGridBehavior* grid = HTMLEditHost->GetGridBehavior()) grid->SetShowGrid(false);
}

// Brings a page in line with the states the actions already have: grid, snapping and glyphs are
// applied from their check marks, and then the three element designers are made active.
void THTMLDesignerCommands::DesignPage() {
  ShowGrid(HTMLGridActn->Checked());
  HTMLEditHost->SetSnapToGrid(HTMLSnapToGridActn->Checked());
  HTMLShowGlyphsActionExecute(this);
  for (browser::TElementDesigner* designer :
       std::initializer_list<browser::TElementDesigner*>{HTMLTableDesigner, HTMLDragDropDesigner, SelectionDesigner1})
    designer->SetActive(true);
}

// Offers the wrapper the behavior the edit host already holds, which is null when there is none.
void THTMLDesignerCommands::GridBehaviorCreate(rtl::TObject*, browser::TElementBehavior*& Behavior) {
  Behavior = HTMLEditHost->GetGridBehavior();
}

void THTMLDesignerCommands::GridBehaviorCreated(rtl::TObject*, browser::TElementBehavior* Behavior) {
  auto* grid = dynamic_cast<browser::TBodyGridBehavior*>(Behavior);
  // A behavior of another type leaves the edit host with null here, while FGridBehavior below
  // still records it.
  HTMLEditHost->SetGridBehavior(grid);
  if (grid) {
    // Without the options object the grid keeps the sizes it was created with.
    if (HTMLDesignerAddInOptions) {
      grid->SetGridSizeX(HTMLDesignerAddInOptions->DesignerOptGridSizeX->Value());
      grid->SetGridSizeY(HTMLDesignerAddInOptions->DesignerOptGridSizeY->Value());
    }
    grid->SetShowGrid(true);
    grid->OnGetDesignMsgInfo = browser::TGetDesignMsgInfoEvent(this, &THTMLDesignerCommands::GetDesignMessageInfo);
    grid->OnGetIsCustomContainer =
        browser::TGetIsCustomContainerEvent(this, &THTMLDesignerCommands::GetIsCustomContainer);
    // Only a browser owned by a designer frame can say whether it shows a content page; for
    // another owner the flag is left alone.
    if (THTMLBaseFrameWindow* frame = FrameOf(BoundBrowser())) grid->SetIsContentPage(frame->IsContentPage());
  }
  FGridBehavior = Behavior;
}

void THTMLDesignerCommands::GridBehaviorDestroyed(rtl::TObject*, browser::TElementBehavior*) {
  HTMLEditHost->SetGridBehavior(nullptr);
  FGridBehavior = nullptr;
}

// The frame's answer comes before the handler stored by ShowDesignMessage. For a page whose HTML
// is invalid, the frame supplies its message with DoDefault false, style 1 and color 255. With
// neither a frame nor a handler, the arguments go back unchanged.
void THTMLDesignerCommands::GetDesignMessageInfo(rtl::TObject* Sender, String& MsgText, bool& DoDefault,
                                                 Integer& TextStyle, pantil::TColor& TextColor) {
  if (THTMLBaseFrameWindow* frame = FrameOf(BoundBrowser())) {
    const TDesignMessageInfo info = frame->GetDesignMessageInfo();
    MsgText = info.MsgText;
    DoDefault = info.DoDefault;
    TextStyle = info.TextStyle;
    TextColor = static_cast<pantil::TColor>(info.TextColor);
  } else if (FGetDesignMsgInfoEvent) {
    FGetDesignMsgInfoEvent(Sender, MsgText, DoDefault, TextStyle, TextColor);
  }
}

// Can only turn IsContainer on: the element must be a drop container and also have grid layout. In
// the other cases the caller's value stands.
void THTMLDesignerCommands::GetIsCustomContainer(rtl::TObject*, browser::Element* Element, bool& IsContainer) {
  THTMLBaseFrameWindow* frame = FrameOf(BoundBrowser());
  bool gridLayout = false;
  if (frame && Element && frame->IsDropContainer(Element, gridLayout) && gridLayout) IsContainer = true;
}

// Makes Field follow the wrapper's behavior. The handlers hold Field by reference, so it has to
// live as long as they can be called.
void THTMLDesignerCommands::KeepBehavior(browser::TBehaviorWrapper& Wrapper, browser::TElementBehavior*& Field) {
  Wrapper.OnBehaviorCreated = [&Field](rtl::TObject*, browser::TElementBehavior* Behavior) { Field = Behavior; };
  Wrapper.OnBehaviorDestroyed = [&Field](rtl::TObject*, browser::TElementBehavior* Behavior) {
    // A late notice must not wipe a newer behavior: if B is created before A is destroyed, Field
    // already holds B and the notice for A leaves it there.
    if (Field == Behavior) Field = nullptr;
  };
}

void THTMLDesignerCommands::DisplayFocusRect(browser::Element& Element) {
  FocusBehaviorWrapper->AddBehavior(Element);
}

void THTMLDesignerCommands::HideFocusRect() {
  FocusBehaviorWrapper->RemoveBehavior(FFocusBehavior);
}

void THTMLDesignerCommands::DisplayEditFocusRect(browser::Element& Element) {
  EditFocusBehaviorWrapper->AddBehavior(Element);
}

void THTMLDesignerCommands::HideEditFocusRect() {
  EditFocusBehaviorWrapper->RemoveBehavior(FEditFocusBehavior);
}

// The four wrappers share one factory and are set together, which is why
// ForgetElementBehaviorFactory can judge by the grid's wrapper alone.
void THTMLDesignerCommands::SetElementBehaviorFactory(browser::TElementBehaviorFactory* Factory) {
  for (browser::TBehaviorWrapper* wrapper :
       {GridBehaviorWrapper, FocusBehaviorWrapper, EditFocusBehaviorWrapper, RegionBehaviorWrapper})
    wrapper->ElementBehaviorFactory = Factory;
}

// A frame calls this as it is destroyed. If another frame has since set its own factory, the
// pointers differ and that factory stays in place.
void THTMLDesignerCommands::ForgetElementBehaviorFactory(const browser::TElementBehaviorFactory* Factory) {
  if (GridBehaviorWrapper->ElementBehaviorFactory == Factory) SetElementBehaviorFactory(nullptr);
}

// Browser may be another one than the bound browser, but a bound browser must exist. The action's
// check mark decides between adding the form's glyph table and emptying the one in the browser.
void THTMLDesignerCommands::ShowGlyphs(browser::TWebBrowserEx& Browser) {
  if (!BoundBrowser() || !Browser.GetActiveDocument()) return;
  try {
    if (HTMLShowGlyphsAction->Checked())
      Browser.CommandTarget().Exec(browser::IDM_ADDTOGLYPHTABLE, browser::OLECMDEXECOPT_DONTPROMPTUSER,
                                   rtl::Variant(FGlyphTable.Text()));
    else
      Browser.CommandTarget().Exec(browser::IDM_EMPTYGLYPHTABLE, browser::OLECMDEXECOPT_DONTPROMPTUSER);
  } catch (const rtl::Exception&) {
    // A page that takes no glyphs shows none.
  }
}

// The browser shows no documents linked into its view: its own document is
// the only one.
void THTMLDesignerCommands::HTMLShowGlyphsActionExecute(rtl::TObject*) {
  if (browser::TWebBrowserEx* browser = BoundBrowser()) ShowGlyphs(*browser);
}

void THTMLDesignerCommands::HTMLShowGlyphsActionUpdate(rtl::TObject* Sender) {
  if (auto* action = dynamic_cast<pantil::TCustomAction*>(Sender)) action->SetEnabled(BoundBrowser() != nullptr);
}

}  // namespace markdesk
