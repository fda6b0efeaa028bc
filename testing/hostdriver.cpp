/*
 * Drives the IDE host the way a user would, by menus, mouse and keys, and lets tests read back the
 * results. THostDriver sets up services, packages and windows and keeps one TEditorDriver for each
 * editor window it has adopted. Commands go through THostDriver::Menu, which afterwards prunes the
 * drivers of windows that have closed, so a reference to a driver can end with any command. Menu
 * items and controls are found by caption, without accelerator marks and ignoring case. Mismatches
 * are mostly reported as test failures, while functions that must return a driver and have none
 * throw.
 */
#include "testing/hostdriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/modulequeries.h"
#include "platform/hostkit/core/packageloader.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/hostkit/ide/componentproperties.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/hostkit/ide/editortabs.h"
#include "platform/hostkit/ide/gallery.h"
#include "platform/pantil/buttons.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/ole2.h"

namespace testing {

namespace {

// The caption without its accelerator marks, as a user reads it.
String Plain(const String& Caption) {
  String plain;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    // A single mark is dropped and the first of a doubled pair is kept: &File gives File, and Save
    // && Close gives Save & Close, as its second mark is followed by a space.
    if (Caption[i] == u'&' && i + 1 < Caption.size() && Caption[i + 1] != u'&') continue;
    plain += Caption[i];
  }
  return plain;
}

// The visible item of that caption among Items; none.
pantil::TMenuItem* FindCaption(const std::vector<pantil::TMenuItem*>& Items, const String& Caption) {
  for (pantil::TMenuItem* item : Items)
    if (item->Visible() && rtl::SameText(Plain(item->Caption()), Caption)) return item;
  return nullptr;
}

std::vector<pantil::TMenuItem*> SubItems(pantil::TMenuItem& Item) {
  // As before the sub-menu shows: its actions update themselves.
  Item.InitiateActions();
  std::vector<pantil::TMenuItem*> items;
  for (rtl::Integer i = 0; i < Item.Count(); ++i) items.push_back(Item.Items(i));
  return items;
}

// Path from the items Top on; none when a step is missing.
pantil::TMenuItem* FindPath(const std::vector<pantil::TMenuItem*>& Top, const std::vector<String>& Path) {
  pantil::TMenuItem* item = nullptr;
  for (const String& caption : Path) {
    // The first caption is looked up among Top, each later one among the sub-items of the item
    // just found. An empty path leaves item null. Nothing is clicked on the way.
    item = FindCaption(item ? SubItems(*item) : Top, caption);
    if (!item) return nullptr;
  }
  return item;
}

// Clicks an enabled item as the user does; false when it is disabled. As
// for any command the message loop runs, what the click raises is shown.
bool ClickItem(pantil::TMenuItem* Item) {
  // A null item counts as disabled, so callers can pass on the result of a search unchecked.
  if (!Item || !Item->Enabled()) return false;
  try {
    Item->Click();
  } catch (...) {
    // Still counts as a click: the exception goes to the application's handler and the result
    // stays true.
    pantil::Application->HandleException(nullptr);
  }
  return true;
}

String ControlCaption(const pantil::TControl& Control) {
  // A tool button often shows only an image, so one without a caption is known by its hint.
  if (const auto* tool = dynamic_cast<const pantil::TToolButton*>(&Control))
    return tool->Caption().empty() ? tool->Hint() : tool->Caption();
  return Control.Caption();
}

// Searches depth first and takes the first match, a control before its own children. A hidden
// control is passed over together with everything in it, since a user could not reach it.
pantil::TControl* FindByCaption(pantil::TWinControl& Root, const String& Caption) {
  for (rtl::Integer i = 0; i < Root.ControlCount(); ++i) {
    pantil::TControl* control = Root.Controls(i);
    if (!control->Visible()) continue;
    if (rtl::SameText(Plain(ControlCaption(*control)), Caption)) return control;
    if (auto* parent = dynamic_cast<pantil::TWinControl*>(control))
      if (pantil::TControl* found = FindByCaption(*parent, Caption)) return found;
  }
  return nullptr;
}

}  // namespace

// The editor window.

std::vector<String> TEditorDriver::Tabs() const {
  return hostkit::EditorTabCaptions(window_);
}

void TEditorDriver::Activate() {
  window_.Show();
}

void TEditorDriver::ShowTab(const String& Caption) {
  Activate();
  // A missing tab fails the test but does not stop it; the window then keeps the tab it had.
  EXPECT_TRUE(hostkit::SelectEditorTab(window_, Caption)) << "no tab " << rtl::StringToUtf8(Caption);
}

void TEditorDriver::ShowCode() {
  const hostkit::TCodeEditView* code = hostkit::ShownCodeEditView(window_);
  ASSERT_TRUE(code) << "the window shows no module";
  // The code tab is captioned with the module's file name without its folder, so that is the
  // caption to look for.
  ShowTab(rtl::ExtractFileName(code->Buffer().FileName()));
}

pantil::TWinControl* TEditorDriver::Focused() const {
  return window_.ActiveControl();
}

void TEditorDriver::Click(pantil::TControl& Control) {
  Activate();
  Control.SimulateClick();
}

void TEditorDriver::ClickAt(pantil::TControl& Control, rtl::Integer X, rtl::Integer Y) {
  Activate();
  Control.SimulateMouseDown(pantil::mbLeft, {}, X, Y);
  Control.SimulateMouseUp(pantil::mbLeft, {}, X, Y);
}

namespace {

// The drop target OLE finds under the mouse over Control; none.
win::IDropTarget* DropTargetUnder(pantil::TControl& Control) {
  // Walks from the control up through its parents, as a control without a drop target of its own
  // is covered by the nearest parent that registered one. Only windowed controls whose handle
  // already exists are asked.
  for (pantil::TControl* c = &Control; c != nullptr; c = c->Parent()) {
    auto* window = dynamic_cast<pantil::TWinControl*>(c);
    if (window != nullptr && window->HandleAllocated())
      if (win::IDropTarget* target = win::RegisteredDropTarget(window->Handle())) return target;
  }
  return nullptr;
}

}  // namespace

// Plays a drag from X, Y of Control along Path. It begins as plain mouse moves; if one of the
// mouse events starts an OLE drag loop, that call does not return until the loop ends, so the
// remaining points have to be fed to the loop through the drag input function. Both ways share
// Path: at counts the moves sent to the control, next the points handed to the loop.
void TEditorDriver::Drag(pantil::TControl& Control, rtl::Integer X, rtl::Integer Y,
                         const std::vector<TMousePoint>& Path, bool Cancelled) {
  ASSERT_FALSE(Path.empty()) << "a drag goes somewhere";
  Activate();
  const auto screen = [](const TMousePoint& P) { return P.Control->ClientToScreen({P.X, P.Y}); };
  const auto pointL = [](pantil::TPoint P) { return win::POINTL{P.X, P.Y}; };
  // The move the control is given; once a drag loop runs, the point it
  // takes next.
  std::size_t at = 0;
  bool looping = false;
  std::size_t next = 0;
  // Installed before the button goes down, because the press itself may start the loop. The
  // function refers to this call's local variables, so it must be taken out again before
  // returning.
  const win::TDragInput before = win::SetDragInput([&] {
    using TAction = win::TDragStep::TAction;
    // The loop starts where the mouse is.
    if (!looping) next = at;
    // Set on the loop's first request. If the move to Path[1] of three points started it, next
    // begins at 1: the loop gets Path[1], Path[2] and then the release.
    looping = true;
    if (next < Path.size()) {
      const TMousePoint& p = Path[next++];
      return win::TDragStep{TAction::Move, DropTargetUnder(*p.Control), pointL(screen(p))};
    }
    // Once the points are used up, next equals the size exactly once, and that request gets the
    // release. A cancelled drag gets Escape instead, and so does any request after the release, so
    // a loop that keeps asking is told to end.
    if (next++ == Path.size() && !Cancelled)
      return win::TDragStep{TAction::Release, nullptr, pointL(screen(Path.back()))};
    return win::TDragStep{TAction::Escape, nullptr, pointL(screen(Path.back()))};
  });
  Control.SimulateMouseDown(pantil::mbLeft, {}, X, Y);
  for (; at < Path.size() && !looping; ++at) {
    // The control that was pressed gets all the moves, even over other controls, so each point
    // goes from its own control's coordinates to the screen and then into Control's.
    const pantil::TPoint p = Control.ScreenToClient(screen(Path[at]));
    Control.SimulateMouseMove({pantil::ssLeft}, p.X, p.Y);
  }
  win::SetDragInput(before);
  // The drag loop had the rest of the drag, the release included.
  if (looping) return;
  // No loop took over, so the button is still down and has to be released here, at the last point.
  const pantil::TPoint last = Control.ScreenToClient(screen(Path.back()));
  Control.SimulateMouseUp(pantil::mbLeft, {}, last.X, last.Y);
}

bool TEditorDriver::ContextMenu(pantil::TControl& Control, const String& Caption) {
  return ContextMenu(Control, std::vector<String>{Caption});
}

bool TEditorDriver::ContextMenu(pantil::TControl& Control, const std::vector<String>& Path) {
  Activate();
  // The namespace is needed: the member of the same name hides the free function and would call
  // itself.
  return testing::ContextMenu(Control, Path);
}

void TEditorDriver::Key(rtl::Word Key, pantil::TShiftState Shift) {
  Activate();
  // Read after Activate, since showing the window can change which control is active.
  pantil::TWinControl* focused = Focused();
  ASSERT_TRUE(focused) << "no control has the keyboard";
  focused->SimulateKey(Key, Shift);
}

void TEditorDriver::Type(rtl::StringView Text) {
  for (const rtl::Char c : Text) {
    // The focus is looked up again for each character, because the key before may have moved it or
    // opened something else.
    pantil::TWinControl* focused = (Activate(), Focused());
    ASSERT_TRUE(focused) << "no control has the keyboard";
    if (c >= u'a' && c <= u'z')
      focused->SimulateKey(static_cast<rtl::Word>(c - u'a' + u'A'));
    else if (c >= u'A' && c <= u'Z')
      focused->SimulateKey(static_cast<rtl::Word>(c), {pantil::ssShift});
    else if ((c >= u'0' && c <= u'9') || c == u' ')
      focused->SimulateKey(static_cast<rtl::Word>(c));
    else if (c == u'\n')
      focused->SimulateKey(pantil::VK_RETURN);
    else
      focused->SimulateKeyPress(c);
  }
}

bool TEditorDriver::Save() {
  Activate();
  const hostkit::TCodeEditView* code = hostkit::ShownCodeEditView(window_);
  // The name is taken before the command runs, and the module is looked up by it afterwards.
  // Success is judged by the module no longer being modified, not by whether the menu item could
  // be clicked.
  const String file = code ? code->Buffer().FileName() : String();
  host_.Menu({u"File", u"Save"});
  const hostkit::TDocModule* doc = file.empty() ? nullptr : hostkit::FindDocModule(file);
  return doc && !doc->Modified();
}

bool TEditorDriver::Close() {
  Activate();
  // Menu ends with Prune, which destroys this driver if the window is gone. What follows may
  // therefore use only this local copy, and only compare it as an address.
  hostkit::TEditWindow* const window = &window_;
  // A window that closes takes this driver with it.
  host_.Menu({u"File", u"Close"});
  for (rtl::Integer i = 0; i < hostkit::EditWindowCount(); ++i)
    if (hostkit::EditWindows(i) == window) return false;
  return true;
}

bool TEditorDriver::Edit(const String& Command) {
  Activate();
  return host_.Menu({u"Edit", Command});
}

// The host.

THostDriver::THostDriver(const std::vector<String>& Packages, const String& BinDirectory)
    : inspector_(rtl::MakeInterfaced<hostkit::TPropertyInspector>()) {
  // The directory and the inspector service are in place before any package loads, so a package
  // can already ask for them then. The windows are made after the packages, and MainFormCreated
  // fires last, when all of them exist.
  host_.Notifiers().SetBinDirectory(BinDirectory);
  host_.Services().SetService(hostkit::IWQEPropInspServices::IID,
                              ComPtr<rtl::IInterface>(static_cast<hostkit::IWQEPropInspServices*>(inspector_.get())));
  for (const String& path : Packages) packages_.emplace_back(path, hostkit::LoadDesignPackage(path));
  mainWindow_ = std::make_unique<hostkit::TMainWindowCommands>();
  paletteWindow_ = std::make_unique<hostkit::TToolPaletteWindow>(nullptr);
  projectWindow_ = std::make_unique<hostkit::TProjectTreeWindow>(nullptr);
  projectTree_ = std::make_unique<TProjectTreeDriver>(*projectWindow_);
  hostkit::MainFormCreated.Fire(nullptr);
}

THostDriver::~THostDriver() {
  while (hostkit::EditWindowCount() > 0) delete hostkit::EditWindows(hostkit::EditWindowCount() - 1);
  // The windows are already deleted, so their drivers go next, before the modules are closed.
  editors_.clear();
  host_.Modules().CloseAll();
  hostkit::MainFormDestroyed.Fire(nullptr);
  // The tree lets go of the nodes the packages made before they go.
  projectTree_.reset();
  projectWindow_.reset();
  paletteWindow_.reset();
  mainWindow_.reset();
  while (!packages_.empty()) {
    // Packages go last, the latest loaded first, so that one that builds on an earlier package
    // goes before it.
    hostkit::UnloadDesignPackage(packages_.back().second);
    packages_.pop_back();
  }
}

void THostDriver::LoadPackage(const String& Path) {
  packages_.emplace_back(Path, hostkit::LoadDesignPackage(Path));
}

void THostDriver::UnloadPackage(const String& Path) {
  const auto it =
      std::find_if(packages_.begin(), packages_.end(), [&](const auto& P) { return rtl::SameFileName(P.first, Path); });
  ASSERT_NE(it, packages_.end()) << "not loaded: " << rtl::StringToUtf8(Path);
  // The handle is copied because erasing the entry destroys it. The entry goes before the
  // unloading, so the destructor does not unload the package a second time.
  const rtl::TPackageHandle package = it->second;
  packages_.erase(it);
  hostkit::UnloadDesignPackage(package);
}

TEditorDriver& THostDriver::Adopt(hostkit::TEditWindow& Window) {
  // Drivers are held by pointer, so references given out stay good when the vector grows. They end
  // when Prune drops the driver.
  editors_.push_back(std::make_unique<TEditorDriver>(*this, Window));
  return *editors_.back();
}

void THostDriver::Prune() {
  // Drops each driver whose window is no longer among the host's edit windows. Windows are
  // compared by address only.
  std::erase_if(editors_, [](const std::unique_ptr<TEditorDriver>& E) {
    for (rtl::Integer i = 0; i < hostkit::EditWindowCount(); ++i)
      if (hostkit::EditWindows(i) == &E->Window()) return false;
    return true;
  });
}

// Writes Bytes to a file in the test's folder, opens it as a module and shows it in a new window,
// going through the same steps as a user's File Open would end in.
TEditorDriver& THostDriver::Open(const String& Name, std::string_view Bytes) {
  const String path = dir_.File(Name);
  rtl::WriteFileAtomically(path, Bytes);
  const ComPtr<hostkit::IWQEModule> module = hostkit::OpenFile(path);
  EXPECT_TRUE(module) << "cannot open " << rtl::StringToUtf8(path);
  auto* window = new hostkit::TEditWindow(pantil::Application);
  window->Show();
  hostkit::OpenModuleInWindow(*window, module);
  TEditorDriver& editor = Adopt(*window);
  // The module opens in the view its handlers name.
  const hostkit::TDocModule* doc = hostkit::FindDocModule(path);
  // Without a document the loop runs over an empty list. The first handler that offers a default
  // view decides: the loop stops there even if no sub-view has that name, and the window then
  // stays on the tab it opened with.
  for (const auto& handler : doc ? doc->ModuleHandlers() : std::vector<ComPtr<rtl::IInterface>>())
    if (const auto view = handler.Query<hostkit::IWQEDefaultEditView>()) {
      const ComPtr<hostkit::IWQEEditorSubView> subView = hostkit::FindEditorSubView(view->GetDefaultEditViewName(path));
      if (subView) editor.ShowTab(subView->GetCaption());
      break;
    }
  return editor;
}

TEditorDriver& THostDriver::NewWindow(const String& Name) {
  const String path = dir_.File(Name);
  const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  // Asks for the module that is already open instead of opening the file again, so both windows
  // show the same one.
  const ComPtr<hostkit::IWQEModule> module = services ? services->FindModule(path) : nullptr;
  EXPECT_TRUE(module) << "not open: " << rtl::StringToUtf8(path);
  auto* window = new hostkit::TEditWindow(pantil::Application);
  window->Show();
  hostkit::OpenModuleInWindow(*window, module);
  return Adopt(*window);
}

TEditorDriver& THostDriver::New(const String& GalleryItem) {
  const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  const ComPtr<hostkit::IWQEModule> before = services ? services->CurrentModule() : nullptr;
  EXPECT_TRUE(hostkit::ExecuteGalleryItem(GalleryItem)) << "no gallery item " << rtl::StringToUtf8(GalleryItem);
  const ComPtr<hostkit::IWQEModule> made = services ? services->CurrentModule() : nullptr;
  // An item that makes nothing leaves the current module as it was, so the module after must
  // differ from the one before. Throws because there is no driver to return.
  if (!made || made == before) throw rtl::Exception(u"the gallery item %s made no module", {GalleryItem});
  auto* window = new hostkit::TEditWindow(pantil::Application);
  window->Show();
  hostkit::OpenModuleInWindow(*window, made);
  return Adopt(*window);
}

TEditorDriver& THostDriver::ShownWindow(const String& Name) {
  hostkit::TEditWindow* window = hostkit::ModuleEditWindow(dir_.File(Name));
  if (!window) throw rtl::Exception(u"no editor window shows %s", {Name});
  // Drivers of closed windows go first, then the window's own driver is reused. A window the host
  // opened by itself has none yet and is adopted here.
  Prune();
  for (const auto& editor : editors_)
    if (&editor->Window() == window) return *editor;
  return Adopt(*window);
}

std::vector<TEditorDriver*> THostDriver::Windows() {
  // Only adopted windows are listed. The pointers are good until a later Prune drops their driver.
  Prune();
  std::vector<TEditorDriver*> windows;
  for (const auto& editor : editors_) windows.push_back(editor.get());
  return windows;
}

std::string THostDriver::FileBytes(const String& Name) const {
  // Reads the file on disk; BufferText gives the open module's text, which can differ until it is
  // saved.
  return rtl::ReadFileBytes(dir_.File(Name));
}

std::string THostDriver::BufferText(const String& Name) const {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(dir_.File(Name));
  EXPECT_TRUE(doc) << "not open: " << rtl::StringToUtf8(Name);
  return doc ? doc->Text() : std::string();
}

bool THostDriver::BufferModified(const String& Name) const {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(dir_.File(Name));
  // A file that is not open counts as unmodified and does not fail the test.
  return doc && doc->Modified();
}

pantil::TMenuItem* THostDriver::FindMenu(const std::vector<String>& Path) {
  // The bar as the user sees it, with the menus merged into it.
  return FindPath(host_.Native().GetMainMenu()->BarItems(), Path);
}

int THostDriver::MenuCount(const std::vector<String>& Path) {
  // Everything but the last caption leads to the menu, so Path must not be empty. For Edit, Undo
  // it opens Edit and counts the visible items called Undo, which shows duplicates that FindMenu
  // would hide by stopping at the first. A path of one caption gives 0, as no menu leads to it.
  pantil::TMenuItem* menu = FindMenu({Path.begin(), Path.end() - 1});
  if (!menu) return 0;
  const std::vector<pantil::TMenuItem*> items = SubItems(*menu);
  return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const pantil::TMenuItem* Item) {
    return Item->Visible() && rtl::SameText(Plain(Item->Caption()), Path.back());
  }));
}

void THostDriver::SelectOnForm(const ComPtr<hostkit::IDesigner>& Designer, rtl::TPersistent& Component) {
  Designer->SelectComponent(&Component);
  // The inspector is given the selection explicitly, built from what the designer has selected by
  // then, so the order of the two calls matters.
  inspector_->SetSelection(hostkit::ComponentSelection(Designer));
}

bool THostDriver::Menu(const std::vector<String>& Path) {
  const bool clicked = ClickItem(FindMenu(Path));
  // The command may have closed windows. When the call came from a TEditorDriver, that driver
  // itself may be gone on return.
  Prune();
  return clicked;
}

void ClickCaption(pantil::TWinControl& Root, const String& Caption) {
  pantil::TControl* control = FindByCaption(Root, Caption);
  ASSERT_TRUE(control) << "no control " << rtl::StringToUtf8(Caption);
  control->SimulateClick();
}

void PickComboEntry(pantil::TWinControl& Root, const String& ComboName, const String& Entry) {
  auto* combo = dynamic_cast<pantil::TComboBox*>(Root.FindComponent(ComboName));
  ASSERT_TRUE(combo) << "no combo box " << rtl::StringToUtf8(ComboName);
  // Selecting goes by index, so the entry must exist; a missing one gives a negative index and
  // stops here.
  const rtl::Integer index = combo->Items().IndexOf(Entry);
  ASSERT_GE(index, 0) << "no entry " << rtl::StringToUtf8(Entry);
  combo->SimulateSelect(index);
}

namespace {

// A right click at X, Y of Control: the menu that popped up (the control's,
// or the nearest parent's); none when none did.
pantil::TPopupMenu* RightClick(pantil::TControl& Control, rtl::Integer X, rtl::Integer Y) {
  pantil::TPopupMenu* menu = nullptr;
  for (const pantil::TControl* c = &Control; c && !menu; c = c->Parent()) menu = c->PopupMenu();
  // The count of popups is compared before and after the click, because having a menu does not
  // mean it was shown. A count going from 3 to 4 returns the menu; an unchanged one returns null.
  const rtl::Integer shown = menu ? menu->PopupCount() : 0;
  Control.SimulateMouseDown(pantil::mbRight, {}, X, Y);
  Control.SimulateMouseUp(pantil::mbRight, {}, X, Y);
  return menu && menu->PopupCount() != shown ? menu : nullptr;
}

bool ContextMenuAt(pantil::TControl& Control, rtl::Integer X, rtl::Integer Y, const std::vector<String>& Path) {
  pantil::TPopupMenu* menu = RightClick(Control, X, Y);
  if (!menu) return false;
  pantil::TMenuItem* item = nullptr;
  for (const String& caption : Path) {
    // Unlike FindPath, this clicks each item on the way, as opening a sub-menu does, so a handler
    // can fill it before its items are read. A disabled item on the way ends the search. The last
    // item is clicked after the loop.
    if (item && !ClickItem(item)) return false;
    item = FindCaption(SubItems(item ? *item : *menu->Items()), caption);
  }
  return ClickItem(item);
}

}  // namespace

bool ContextMenu(pantil::TControl& Control, const String& Caption) {
  return ContextMenu(Control, std::vector<String>{Caption});
}

bool ContextMenu(pantil::TControl& Control, const std::vector<String>& Path) {
  // Clicks the middle of the control, rounded down: a width of 101 gives X 50.
  return ContextMenuAt(Control, Control.Width() / 2, Control.Height() / 2, Path);
}

// The project tree.

pantil::TTreeNode* TProjectTreeDriver::Find(const String& Node) {
  window_.Show();
  for (pantil::TTreeNode* row : window_.Tree->Rows())
    if (row->Text() == Node) return row;
  ADD_FAILURE() << "no node " << rtl::StringToUtf8(Node);
  return nullptr;
}

pantil::TPoint TProjectTreeDriver::RowPoint(const String& Node) {
  const pantil::TTreeNode* node = Find(Node);
  const rtl::Integer row = node ? window_.Tree->RowOf(node) : -1;
  constexpr rtl::Integer height = hostkit::TProjectTree::kRowHeight;
  // The middle of the row. With rows 20 high, row 2 gives Y 50. A missing node has row -1 and
  // gives Y -10, above the tree, so the click lands on no row; Find has failed the test by then.
  return {window_.Tree->Width() / 2, row * height + height / 2};
}

std::vector<String> TProjectTreeDriver::Nodes() {
  window_.Show();
  std::vector<String> nodes;
  for (const pantil::TTreeNode* node : window_.Tree->Rows()) nodes.push_back(node->Text());
  return nodes;
}

rtl::Integer TProjectTreeDriver::Image(const String& Node) {
  const pantil::TTreeNode* node = Find(Node);
  return node ? hostkit::TProjectTree::ImageIndexOf(*node) : -1;
}

rtl::Integer TProjectTreeDriver::StateImage(const String& Node) {
  const pantil::TTreeNode* node = Find(Node);
  // No node gives -1, after Find has reported the failure.
  return node ? hostkit::TProjectTree::StateIndexOf(*node) : -1;
}

void TProjectTreeDriver::Click(const String& Node) {
  const pantil::TPoint at = RowPoint(Node);
  window_.Tree->SimulateMouseDown(pantil::mbLeft, {}, at.X, at.Y);
  window_.Tree->SimulateMouseUp(pantil::mbLeft, {}, at.X, at.Y);
}

void TProjectTreeDriver::DoubleClick(const String& Node) {
  const pantil::TPoint at = RowPoint(Node);
  // Sends the double click alone, without the single click a real mouse would send before it.
  window_.Tree->SimulateMouseDblClick({}, at.X, at.Y);
}

void TProjectTreeDriver::Enter(const String& Node) {
  // The click comes first to select the node and give the tree the keyboard; the key then goes to
  // whichever control is active.
  Click(Node);
  pantil::TWinControl* focused = window_.ActiveControl();
  ASSERT_TRUE(focused) << "no control of the project tree has the keyboard";
  focused->SimulateKey(pantil::VK_RETURN);
}

std::vector<String> TProjectTreeDriver::Menu(const String& Node) {
  const pantil::TPoint at = RowPoint(Node);
  std::vector<String> captions;
  // Reads the captions without clicking an item. The list stays empty when no menu popped up, and
  // hidden items are listed too.
  if (pantil::TPopupMenu* menu = RightClick(*window_.Tree, at.X, at.Y))
    for (const pantil::TMenuItem* item : SubItems(*menu->Items())) captions.push_back(Plain(item->Caption()));
  return captions;
}

bool TProjectTreeDriver::ContextMenu(const String& Node, const String& Item) {
  const pantil::TPoint at = RowPoint(Node);
  // The menu is opened at the node's row, not in the middle of the tree, so it is the one for that
  // node. Item must stand at the top level of the menu.
  return ContextMenuAt(*window_.Tree, at.X, at.Y, {Item});
}

bool ComponentVerb(const ComPtr<hostkit::IDesigner>& Designer, rtl::TComponent& Component, const String& Caption) {
  const std::unique_ptr<hostkit::TComponentEditor> editor = hostkit::GetComponentEditor(&Component, Designer);
  // A component without an editor skips the loop and gives false. Otherwise the first verb with
  // that caption runs, and the editor is freed on return, after the verb has finished.
  for (rtl::Integer i = 0; editor && i < editor->GetVerbCount(); ++i)
    if (rtl::SameText(Plain(editor->GetVerb(i)), Caption)) {
      editor->ExecuteVerb(i);
      return true;
    }
  return false;
}

}  // namespace testing
