/*
 * Puts the File, Edit and Search commands into the host's action list and main menu, and carries
 * them out on the window that is active. The constructor makes the actions from a table; their
 * handlers look up the active window each time they run, so no window pointer is kept. A
 * designer's window is looked for first, then an editor window. Within an editor window the Edit
 * commands try the focused tool window, the shown sub-view and the code editor in that order, and
 * state and action share this order, so the target that enables a command is the one that runs it.
 */
#include "platform/hostkit/ide/mainwindowcommands.h"

#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/hostkit/ide/designwindows.h"
#include "platform/hostkit/ide/dockabletoolbarform.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/hostkit/ide/editortabs.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// A docked tool window that carries out the Edit commands itself while the
// focus is in it.
TDockableToolbarForm* FocusedToolWindow(const TEditWindow& Window) {
  // Climbs from the active control through its parents, so focus in a control inside a tool window
  // counts too. The walk stops at Window itself, and an editor window without an active control
  // gives null.
  for (const pantil::TControl* control = Window.ActiveControl(); control && control != &Window;
       control = control->Parent())
    if (auto* tool = dynamic_cast<const TDockableToolbarForm*>(control)) return const_cast<TDockableToolbarForm*>(tool);
  return nullptr;
}

// The designer's window the user works in; none.
TDesignWindow* ActiveDesignWindow() {
  // The cast gives null both when no form is active and when the active form is of another class.
  return pantil::Screen ? dynamic_cast<TDesignWindow*>(pantil::Screen->ActiveForm()) : nullptr;
}

struct TCommand {
  const char16_t* Name;
  const char16_t* Caption;
  // The menu item the command is put on, and the menu it joins when the
  // host's menu lacks it.
  const char16_t* Item;
  const char16_t* Menu;
  // An Edit or Search command's action and state; Save and Close have none.
  int Action;
  int State;
};

// Negative, so that the handlers' tests for Action >= 0 leave out Save and Close, which have no
// edit state to look up.
constexpr int kFileSave = -1;
constexpr int kFileClose = -2;
// Search commands' actions count from here.
constexpr int kSearch = 100;

// The order of the rows matters for items this object makes itself: such an item goes right after
// the item of the row before when both belong to the same menu. The kSearch added here is taken
// off again before the action reaches EditWindowSearch.
constexpr TCommand kCommands[] = {
    {u"FileSaveCommand", u"&Save", u"FileSaveItem", u"FileMenu", kFileSave, 0},
    {u"FileCloseCommand", u"&Close", u"FileCloseItem", u"FileMenu", kFileClose, 0},
    {u"EditUndoCommand", u"&Undo", u"EditUndoItem", u"EditMenu", eaUndo, esCanUndo},
    {u"EditRedoCommand", u"&Redo", u"EditRedoItem", u"EditMenu", eaRedo, esCanRedo},
    {u"EditCutCommand", u"Cu&t", u"EditCutItem", u"EditMenu", eaCut, esCanCut},
    {u"EditCopyCommand", u"&Copy", u"EditCopyItem", u"EditMenu", eaCopy, esCanCopy},
    {u"EditPasteCommand", u"&Paste", u"EditPasteItem", u"EditMenu", eaPaste, esCanPaste},
    {u"EditDeleteCommand", u"&Delete", u"EditDeleteItem", u"EditMenu", eaDelete, esCanDelete},
    {u"EditSelectAllCommand", u"Select &All", u"EditSelectAll", u"EditMenu", eaSelectAll, esCanSelectAll},
    {u"SearchFindCommand", u"&Find...", u"SearchFindItem", u"SearchMenu", kSearch + saFind, ssCanFind},
    {u"SearchReplaceCommand", u"&Replace...", u"SearchReplaceItem", u"SearchMenu", kSearch + saReplace, ssCanReplace},
    {u"SearchAgainCommand", u"&Search Again", u"SearchAgainItem", u"SearchMenu", kSearch + saSearchAgain,
     ssCanSearchAgain},
    {u"SearchIncrementalCommand", u"&Incremental Search", u"SearchIncrementalItem", u"SearchMenu",
     kSearch + saIncrementalSearch, ssCanIncrementalSearch},
};

// Searches depth first below Root, ignoring letter case, and answers the first match. Root's own
// name is not compared.
pantil::TMenuItem* FindItem(pantil::TMenuItem* Root, const String& Name) {
  for (Integer i = 0; i < Root->Count(); ++i) {
    pantil::TMenuItem* item = Root->Items(i);
    if (rtl::SameText(item->Name(), Name)) return item;
    if (pantil::TMenuItem* found = FindItem(item, Name)) return found;
  }
  return nullptr;
}

}  // namespace

TEditWindow* ActiveEditWindow() {
  return pantil::Screen ? dynamic_cast<TEditWindow*>(pantil::Screen->ActiveForm()) : nullptr;
}

// The first target found has the last word: when a tool window or sub-view answers false, the code
// editor behind it is not tried.
bool EditWindowAction(TEditWindow& Window, TEditAction Action) {
  if (TDockableToolbarForm* tool = FocusedToolWindow(Window)) return tool->EditAction(Action);
  if (const TShownSubView shown = ShownEditorSubView(Window); shown.Frame)
    return shown.SubView->EditAction(shown.Context, Action, shown.Frame);
  TCodeEditView* code = ShownCodeEditView(Window);
  if (!code) return false;
  TCustomEditControl& editor = *code->EditControl();
  switch (Action) {
    case eaUndo:
      return editor.Undo();
    case eaRedo:
      return editor.Redo();
    case eaCut:
      // The editor's outcome is not looked at for this and the commands below, so true means only
      // that the command was passed on. Undo and Redo hand back the editor's own answer.
      editor.CutToClipboard();
      return true;
    case eaCopy:
      editor.CopyToClipboard();
      return true;
    case eaPaste:
      editor.PasteFromClipboard();
      return true;
    case eaDelete:
      editor.Delete();
      return true;
    case eaSelectAll:
      editor.SelectAll();
      return true;
    default:
      return false;
  }
}

// Must look for its target in the same order as EditWindowAction, or a command would be enabled
// for one target and run on another. With no target the state is empty, which disables the Edit
// commands.
TEditState EditWindowState(TEditWindow& Window) {
  if (TDockableToolbarForm* tool = FocusedToolWindow(Window)) return tool->GetEditState();
  if (const TShownSubView shown = ShownEditorSubView(Window); shown.Frame)
    return shown.SubView->GetEditState(shown.Context, shown.Frame);
  const TCodeEditView* code = ShownCodeEditView(Window);
  return code ? code->EditControl()->EditCommands() : TEditState();
}

bool EditWindowSearch(TEditWindow& Window, TSearchAction Action) {
  const TShownSubView shown = ShownEditorSubView(Window);
  return shown.Frame && shown.Frame->SearchAction(Action);
}

TSearchState EditWindowSearchState(TEditWindow& Window) {
  const TShownSubView shown = ShownEditorSubView(Window);
  return shown.Frame ? shown.Frame->GetSearchState({}) : TSearchState();
}

bool SaveWindowModule(TEditWindow& Window) {
  TCodeEditView* code = ShownCodeEditView(Window);
  return code && code->Buffer().Save();
}

// Works in three passes: collect the files shown in no other editor window, ask about the modified
// ones, then close their modules. Nothing is closed until each question has been answered, so
// Cancel at the second file leaves the first open too, though a Yes already given has saved it.
bool CloseEditWindow(TEditWindow& Window) {
  const TShownSubView shown = ShownEditorSubView(Window);
  // Taken before the sub-view is closed, since stay needs the caption to select the same tab
  // again.
  const String shownCaption = shown.SubView ? shown.SubView->GetCaption() : String();
  CloseShownEditorSubView(Window);
  std::vector<String> last;
  for (Integer i = 0; i < Window.ViewCount(); ++i) {
    const auto* code = dynamic_cast<const TCodeEditView*>(Window.Views(i));
    if (!code) continue;
    const String& file = code->Buffer().FileName();
    bool elsewhere = false;
    // With Unit1 shown in two windows, closing one finds it elsewhere, so its module is neither
    // asked about nor closed.
    for (Integer w = 0; w < EditWindowCount(); ++w)
      elsewhere = elsewhere || (EditWindows(w) != &Window && EditWindows(w)->HasModuleFile(file));
    if (!elsewhere) last.push_back(file);
  }
  const auto stay = [&] {
    if (!shownCaption.empty()) SelectEditorTab(Window, shownCaption);
    return false;
  };
  for (const String& file : last) {
    TDocModule* doc = FindDocModule(file);
    // A file without an open document, or with an unmodified one, raises no question but stays in
    // the list of modules to close.
    if (!doc || !doc->Modified()) continue;
    const pantil::TModalResult answer =
        pantil::MessageDlg(rtl::Format(sSaveChangesQuestion, {rtl::ExtractFileName(file)}), pantil::mtConfirmation,
                           {pantil::mbYes, pantil::mbNo, pantil::mbCancel}, 0);
    // No falls through to the next file without saving. A failed save counts as Cancel, so that
    // the changes are not lost with the window.
    if (answer == pantil::mrCancel || (answer == pantil::mrYes && !doc->Save())) return stay();
  }
  const auto services = QuorvanIDEServices.Query<IWQEModuleServices>();
  // Without the module services no module is closed here, yet the window is still freed below.
  for (const String& file : last)
    if (const ComPtr<IWQEModule> module = services ? services->FindModule(file) : nullptr) module->CloseModule(true);
  // Window is a dangling reference from here on, so a caller that gets true must not touch it
  // again.
  delete &Window;
  return true;
}

// Does nothing when the host's services, its action list or its main menu are absent; the
// destructor then finds empty lists.
TMainWindowCommands::TMainWindowCommands() {
  const auto native = QuorvanIDEServices.Query<IWJEServices>();
  if (!native || !native->GetActionList() || !native->GetMainMenu()) return;
  pantil::TMenuItem* root = native->GetMainMenu()->Items();
  pantil::TMenuItem* previous = nullptr;
  for (const TCommand& command : kCommands) {
    auto action = std::make_unique<pantil::TAction>(nullptr);
    action->SetName(command.Name);
    action->SetCaption(command.Caption);
    action->SetActionList(native->GetActionList());
    pantil::TAction* raw = action.get();
    // The row is captured by value and the action by raw pointer; the pointer holds because the
    // handler is stored in the very action it points to.
    action->OnUpdate = [raw, command](rtl::TObject*) {
      if (TDesignWindow* design = ActiveDesignWindow()) {
        // Save and Close fail the first test, so both are disabled while a designer's window is
        // active.
        raw->SetEnabled(command.Action >= 0 &&
                        design->GetEditState().Contains(static_cast<TEditStateItem>(command.State)));
        return;
      }
      TEditWindow* window = ActiveEditWindow();
      bool enabled = window != nullptr;
      // Close needs only an editor window, while Save also needs a code view to be shown in it.
      if (window && command.Action == kFileSave) enabled = ShownCodeEditView(*window) != nullptr;
      // Search has to be tested before Edit, because its actions also pass the test for Action >=
      // 0.
      if (window && command.Action >= kSearch)
        enabled = EditWindowSearchState(*window).Contains(static_cast<TSearchStateItem>(command.State));
      else if (window && command.Action >= 0)
        enabled = EditWindowState(*window).Contains(static_cast<TEditStateItem>(command.State));
      raw->SetEnabled(enabled);
    };
    action->OnExecute = [command](rtl::TObject*) {
      if (TDesignWindow* design = ActiveDesignWindow()) {
        if (command.Action >= 0) design->EditAction(static_cast<TEditAction>(command.Action));
        return;
      }
      TEditWindow* window = ActiveEditWindow();
      if (!window) return;
      // The same split as in OnUpdate: the two File commands by value, then the Search range, and
      // what is left is an Edit command.
      if (command.Action == kFileSave)
        SaveWindowModule(*window);
      else if (command.Action == kFileClose)
        CloseEditWindow(*window);
      else if (command.Action >= kSearch)
        EditWindowSearch(*window, static_cast<TSearchAction>(command.Action - kSearch));
      else
        EditWindowAction(*window, static_cast<TEditAction>(command.Action));
    };
    pantil::TMenuItem* item = FindItem(root, command.Item);
    if (item) {
      // The host's menu owns this item; it is remembered only so that the destructor can unbind
      // it.
      bound_.push_back(item);
    } else {
      auto made = std::make_unique<pantil::TMenuItem>(nullptr);
      made->SetName(command.Item);
      // Prefers the menu of the item before, and searches by name only when that is a different
      // menu or there is no item before.
      pantil::TMenuItem* menu =
          previous && previous->Parent() && rtl::SameText(previous->Parent()->Name(), command.Menu)
              ? previous->Parent()
              : FindItem(root, command.Menu);
      // Without the menu the command is dropped: its action and the new item are freed at the end
      // of this pass, and previous stays as it was.
      if (menu == nullptr) continue;
      // After an item at index 2 the new one goes to index 3; with no earlier item in this menu it
      // goes to the end.
      menu->Insert(previous && previous->Parent() == menu ? previous->MenuIndex() + 1 : menu->Count(), made.get());
      item = made.get();
      items_.push_back(std::move(made));
    }
    item->SetAction(action.get());
    previous = item;
    actions_.push_back(std::move(action));
  }
}

TMainWindowCommands::~TMainWindowCommands() {
  // The host's items keep a pointer to the action, so it is cleared before the actions are freed.
  // This object must therefore go before the host's menu does.
  for (pantil::TMenuItem* item : bound_) item->SetAction(nullptr);
  // The items made here refer to the actions, so they are freed first.
  items_.clear();
  actions_.clear();
}

}  // namespace hostkit
