// The host's commands on the Design view's page: the edit actions and their
// states, Find, the align and size commands, and the local menu with the
// entries the command form and the designer frame put into it.
#include <span>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlviewframe.h"

namespace markdesk {

namespace {

// The edit state each MSHTML command sets, by the state's index.
constexpr std::pair<hostkit::TEditStateItem, rtl::Cardinal> kEditStateCommands[] = {
    {hostkit::esCanUndo, browser::IDM_UNDO},   {hostkit::esCanRedo, browser::IDM_REDO},
    {hostkit::esCanCut, browser::IDM_CUT},     {hostkit::esCanCopy, browser::IDM_COPY},
    {hostkit::esCanPaste, browser::IDM_PASTE}, {hostkit::esCanDelete, browser::IDM_DELETE},
    {hostkit::esCanPrint, browser::IDM_PRINT}, {hostkit::esCanSelectAll, browser::IDM_SELECTALL}};

}  // namespace

// Null when no frame is shown or the buffer is read-only; the handlers below test for that first.
// The browser belongs to this view's own frame, so a host command never reaches a page shown in
// another editor window.
browser::TWebBrowserEx* THTMLViewFrame::CommandBrowser() const {
  return FActiveHTMLFrame && FBrowserAttached ? FActiveHTMLFrame->WebBrowserEx1 : nullptr;
}

bool THTMLViewFrame::ViewFrameEditAction(rtl::TObject*, hostkit::TEditAction Action) {
  // False tells the host that the view did not take the action. This is the only path that does
  // so: once a frame is shown, the result is true even if nothing was done.
  if (!FActiveHTMLFrame) return false;
  // The frame gets the first say, before the test for a writable buffer, so it is asked about
  // read-only pages too. What it handles must not run again on the browser.
  if (FActiveHTMLFrame->HandleEditAction(FWebBrowserOwner, Action)) return true;
  browser::TWebBrowserEx* browser = CommandBrowser();
  // With no browser to command, or no document loaded in it, the action is swallowed rather than
  // passed back to the host.
  if (!browser || !browser->GetActiveDocument()) return true;
  switch (Action) {
    case hostkit::eaUndo:
      browser->Undo();
      break;
    case hostkit::eaRedo:
      browser->Redo();
      break;
    case hostkit::eaCut:
      browser->CommandTarget().Exec(browser::IDM_CUT);
      break;
    case hostkit::eaCopy:
      browser->CommandTarget().Exec(browser::IDM_COPY);
      break;
    case hostkit::eaPaste:
      // The designer's paste: HTML is placed as the page's layout wants it.
      FActiveHTMLFrame->DropAccess().PasteFromClipboard();
      break;
    case hostkit::eaDelete:
      browser->CommandTarget().Exec(browser::IDM_DELETE);
      break;
    case hostkit::eaSelectAll:
      browser->CommandTarget().Exec(browser::IDM_SELECTALL);
      break;
    case hostkit::eaPrint:
      browser->CommandTarget().Exec(browser::IDM_PRINT);
      break;
    case hostkit::eaElide:
      // A page in the browser has no folded regions.
      break;
  }
  return true;
}

void THTMLViewFrame::ViewFrameEditValidCommands(rtl::TObject*, hostkit::TEditState& State) {
  browser::TWebBrowserEx* browser = CommandBrowser();
  // State keeps whatever the caller put in it when no page takes commands.
  if (!browser) return;
  // Cleared first, so a state survives only if the browser reports its command as enabled. If just
  // IDM_COPY and IDM_SELECTALL are enabled, State ends up holding esCanCopy and esCanSelectAll and
  // nothing else.
  State = {};
  for (const auto& [state, command] : kEditStateCommands)
    if (browser->CommandState(command) & browser::OLECMDF_ENABLED) State.Include(state);
}

namespace {

// The tag editor's text has the keyboard: the search commands are its own,
// and its code editor has none.
bool TagEditorFocused() {
  // Both the tag editor window and its active panel may be absent; either case counts as not
  // focused.
  const TTagEditorPanel* panel = TagEditorFrm ? TagEditorFrm->ActiveTagEditor() : nullptr;
  return panel && panel->TagEditor()->Focused();
}

}  // namespace

void THTMLViewFrame::ViewFrameSearchValidCommands(rtl::TObject*, hostkit::TSearchState& State) {
  browser::TWebBrowserEx* browser = CommandBrowser();
  if (!browser) return;
  State = {};
  // Find is the only search state ever set here. With the keyboard in the tag editor the set stays
  // empty, so Find is not offered for the page while the user types a tag.
  if (!TagEditorFocused() && (browser->CommandState(browser::IDM_FIND) & browser::OLECMDF_ENABLED))
    State.Include(hostkit::ssCanFind);
}

void THTMLViewFrame::ViewFrameSearchFind(rtl::TObject*) {
  browser::TWebBrowserEx* browser = CommandBrowser();
  // The focus is tested again here because it may have moved since the states were last asked for.
  // A loaded document is needed as well.
  if (browser && browser->GetActiveDocument() && !TagEditorFocused())
    browser->CommandTarget().Exec(browser::IDM_FIND, browser::OLECMDEXECOPT_PROMPTUSER);
}

bool THTMLViewFrame::ViewFrameCommandEnabled(rtl::TObject*, const String& Command) {
  if (!CommandBrowser()) return false;
  if (Command == u"Align") return true;
  // The browser has no window of its own here: the view's page stands for
  // the one with the focus.
  return Command == u"Size" || Command == u"LockControls";
}

String THTMLViewFrame::ViewFrameDesignerType(rtl::TObject*) {
  // Empty while no frame is shown.
  return FActiveHTMLFrame ? FActiveHTMLFrame->GetDesignerType() : String();
}

namespace {

// The designer's action for the host's align or size affect value; none
// without a page shown or for a value the designer does not take.
pantil::TCustomAction* AffectAction(bool Active, bool Size, Integer Affect) {
  // The command form owns the lookup of actions by name, so without it no align or size command
  // resolves.
  IHTMLCommandForm* commands = HTMLCommandForm();
  if (!Active || !commands) return nullptr;
  // Values 17 and 18 share one action. The numbers of the two tables do not overlap, yet Size
  // picks which one is searched: 8 with Size set gives WebBrowserMakeSameHeight1, while 8 without
  // it finds nothing.
  static constexpr std::pair<Integer, const char16_t*> kAlign[] = {{1, u"WebBrowserAlignControlsTop1"},
                                                                   {2, u"WebBrowserAlignControlsLeft1"},
                                                                   {3, u"WebBrowserAlignControlsBottom1"},
                                                                   {4, u"WebBrowserAlignControlsRight1"},
                                                                   {5, u"WebBrowserAlignHorizontalCenters1"},
                                                                   {6, u"WebBrowserAlignVerticalCenters1"},
                                                                   {17, u"HTMLSnapToGridActn"},
                                                                   {18, u"HTMLSnapToGridActn"},
                                                                   {19, u"WebBrowserSendToBack1"},
                                                                   {20, u"WebBrowserBringToFront1"}};
  static constexpr std::pair<Integer, const char16_t*> kSize[] = {
      {7, u"WebBrowserMakeSameWidth1"}, {8, u"WebBrowserMakeSameHeight1"}, {9, u"WebBrowserMakeSameSize1"}};
  using TAffects = std::span<const std::pair<Integer, const char16_t*>>;
  // The arrays differ in length, ten entries against three, so they have no common type for the
  // conditional; wrapping each in a span gives one.
  for (const auto& [affect, name] : Size ? TAffects(kSize) : TAffects(kAlign))
    if (affect == Affect) return commands->FindAction(name);
  return nullptr;
}

void RunAffect(pantil::TCustomAction* Action) {
  if (Action) Action->Execute();
}

Integer AffectState(pantil::TCustomAction* Action) {
  if (!Action) return 0;
  // The action is brought up to date first, since Enabled and Checked are otherwise as old as its
  // last update.
  Action->Update();
  // Enabled and checked gives 1 | 2 = 3, enabled alone 1. A result of 0 also stands for a value
  // without an action.
  return (Action->Enabled() ? 1 : 0) | (Action->Checked() ? 2 : 0);
}

}  // namespace

void THTMLViewFrame::ViewFrameAlign(rtl::TObject*, Integer Affect) {
  RunAffect(AffectAction(FActiveHTMLFrame != nullptr, false, Affect));
}

Integer THTMLViewFrame::ViewFrameAlignAffectState(rtl::TObject*, Integer Affect) {
  return AffectState(AffectAction(FActiveHTMLFrame != nullptr, false, Affect));
}

void THTMLViewFrame::ViewFrameSize(rtl::TObject*, Integer Affect) {
  RunAffect(AffectAction(FActiveHTMLFrame != nullptr, true, Affect));
}

Integer THTMLViewFrame::ViewFrameSizeAffectState(rtl::TObject*, Integer Affect) {
  return AffectState(AffectAction(FActiveHTMLFrame != nullptr, true, Affect));
}

// The local menu: the command form's entries, the host's edit commands,
// the toolbars' sub-menu; a designer frame adds its own before it pops up.
void THTMLViewFrame::MakeLocalMenu() {
  LocalMenu = new pantil::TPopupMenu(this);
  LocalMenu->SetName(u"LocalMenu");
  LocalMenu->OnPopup = rtl::TNotifyEvent(this, &THTMLViewFrame::LocalMenuPopup);
  // Entries made with an empty caption start hidden and get their actions in LocalMenuPopup, which
  // finds them by the names given here. Renaming one means changing it there too.
  AddMenuItem(u"ShowMarkupEditor", String(), false);
  AddMenuItem(u"N1", u"-");
  CutItem = AddMenuItem(u"CutItem", u"EditCutCommand");
  CopyItem = AddMenuItem(u"CopyItem", u"EditCopyCommand");
  PasteItem = AddMenuItem(u"PasteItem", u"EditPasteCommand");
  DeleteItem = AddMenuItem(u"DeleteItem", u"EditDeleteCommand");
  SelectAllItem = AddMenuItem(u"SelectAllItem", u"EditSelectAllCommand");
  AddMenuItem(u"N3", u"-");
  CustomizeToolbarsItem = AddMenuItem(u"CustomizeToolbarsItem", sCustomizeToolbarsCaption);
  CustomizeToolbarsItem->OnClick = rtl::TNotifyEvent(this, &THTMLViewFrame::CustomizeToolbarsItemClick);
  AddMenuItem(u"N2", u"-");
  AddMenuItem(u"Properties1", sPropertiesCaption, false);
  AddMenuItem(u"ViewinBrowser", String(), false);
  AddMenuItem(u"BrowseWith", String(), false);
  AddMenuItem(u"AddToRepository", String(), false);
  SetPopupMenu(LocalMenu);
}

pantil::TMenuItem* THTMLViewFrame::AddMenuItem(const String& Name, const String& Caption, bool Visible) {
  // The view is the owner, which is what lets FindComponent on the view find the item by name
  // later.
  auto* item = new pantil::TMenuItem(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetVisible(Visible);
  LocalMenu->Items()->Add(item);
  return item;
}

void THTMLViewFrame::AddLocalMenuAction(pantil::TBasicAction* Action) {
  auto* item = new TLocalMenuItem(this);
  // A null Action adds a separator. Either way the entry has the marker class, so
  // ClearLocalMenuItems removes it before the next popup.
  if (Action)
    item->SetAction(Action);
  else
    item->SetCaption(u"-");
  LocalMenu->Items()->Add(item);
}

void THTMLViewFrame::ClearLocalMenuItems() {
  pantil::TMenuItem* items = LocalMenu->Items();
  // Runs from the end because each removal shifts the later entries down; going forwards would
  // skip the neighbour of a removed one.
  for (Integer i = items->Count() - 1; i >= 0; --i) {
    if (auto* item = dynamic_cast<TLocalMenuItem*>(items->Items(i))) {
      // Taken out of the menu before it is freed, so the menu never holds a pointer to a dead
      // item.
      items->Delete(i);
      delete item;
    }
  }
}

void THTMLViewFrame::LocalMenuPopup(rtl::TObject*) {
  if (IHTMLCommandForm* commands = HTMLCommandForm()) {
    const THTMLLocalMenuActions actions = commands->LocalMenuActions();
    // The results are used unchecked, so each name looked up must be one that MakeLocalMenu
    // created.
    const auto item = [this](const char16_t* Name) { return dynamic_cast<pantil::TMenuItem*>(FindComponent(Name)); };
    item(u"Properties1")->SetAction(actions.Properties);
    item(u"Properties1")->SetVisible(actions.Properties != nullptr);
    item(u"ShowMarkupEditor")->SetAction(actions.ShowMarkupEditor);
    item(u"ViewinBrowser")->SetAction(actions.ViewInBrowser);
    item(u"BrowseWith")->SetAction(actions.BrowseWith);
    item(u"AddToRepository")->SetAction(actions.AddToRepository);
  }
  // Must come before the count below, or entries left from the last popup would be counted as
  // fixed ones.
  ClearLocalMenuItems();
  const Integer count = LocalMenu->Items()->Count();
  if (FActiveHTMLFrame) FActiveHTMLFrame->CustomizeLocalMenu();
  // Nothing was added, so no separator is left dangling at the end.
  if (LocalMenu->Items()->Count() == count) return;
  // The separator carries the marker class too; a plain item would stay behind and one more would
  // pile up at each popup.
  auto* separator = new TLocalMenuItem(this);
  separator->SetCaption(u"-");
  // Goes between the fixed entries and the frame's. With the 14 from MakeLocalMenu and two added
  // at 14 and 15, the separator takes index 14 and the two move to 15 and 16.
  LocalMenu->Items()->Insert(count, separator);
}

}  // namespace markdesk
