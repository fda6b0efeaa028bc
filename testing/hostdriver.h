// The host as a user works it, for road tests: the only way such a test
// touches the system. A test opens files in editor windows, switches their
// tabs by the host's own tab switch, puts the focus where a click would,
// presses keys into the focused control through the class library's key
// dispatch, clicks controls, tool buttons and menu items by caption, runs
// the host's commands (File Save and Close, Edit Undo to Select All) from
// the main menu on the window it works in, works the project tree (clicks,
// double clicks, Enter and context menus on its nodes), and loads and
// unloads packages through the host's package loader. Whatever the host asks (the save
// prompt of a closing window, a dialog) is answered through
// testing::ModalAnswerer, as for any modal run.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/hostkit/ide/mainwindowcommands.h"
#include "platform/hostkit/ide/projecttree.h"
#include "platform/hostkit/ide/propinspservices.h"
#include "platform/hostkit/ide/toolpalettewindow.h"
#include "platform/pantil/controls.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/packages.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"

namespace testing {

using rtl::ComPtr;
using rtl::String;

class THostDriver;

// A point the mouse passes in a drag: X, Y in the client area of Control.
struct TMousePoint {
  pantil::TControl* Control;
  rtl::Integer X;
  rtl::Integer Y;
};

// One editor window the driver opened.
class TEditorDriver {
 public:
  TEditorDriver(THostDriver& Host, hostkit::TEditWindow& Window) : host_(Host), window_(Window) {}

  hostkit::TEditWindow& Window() const { return window_; }
  // The captions of the window's tabs: the code tab (the file's name) first,
  // then the views packages registered for the module, in the host's order.
  std::vector<String> Tabs() const;
  // The host's tab switch to the tab of that caption (the window becomes
  // the one the user works in); fails the test when there is none.
  void ShowTab(const String& Caption);
  // The code tab.
  void ShowCode();
  // The window becomes the one the user works in (a click on its title).
  void Activate();

  // The control that has the keyboard in this window; none.
  pantil::TWinControl* Focused() const;
  // A click into Control: the window becomes the one the user works in and
  // Control takes the focus when it can (a press and release of the left
  // button in its middle, or at X, Y of its client area).
  void Click(pantil::TControl& Control);
  void ClickAt(pantil::TControl& Control, rtl::Integer X, rtl::Integer Y);
  // A drag with the left button: pressed at X, Y of Control, moved
  // through Path with the button held (each point over the control it
  // names, which may be in another window) and let go at Path's last
  // point. The moves go to Control, which has the mouse while the button
  // is down, until it starts an OLE drag: the drag loop then takes the
  // mouse, each move over the drop target registered for the window under
  // it (the control named or its nearest parent window that has one).
  // Cancelled, Escape is pressed at Path's last point instead of letting go.
  void Drag(pantil::TControl& Control, rtl::Integer X, rtl::Integer Y, const std::vector<TMousePoint>& Path,
            bool Cancelled = false);
  // A right click in the middle of Control, then a click on the item of
  // that caption (accelerators ignored) in the context menu that popped up;
  // false when no menu popped up or the item is missing or disabled.
  bool ContextMenu(pantil::TControl& Control, const String& Caption);
  // The same down a path of sub-menus: each item but the last opens its
  // sub-menu, which clicks it as the class library does, then the last
  // item of the path is clicked.
  bool ContextMenu(pantil::TControl& Control, const std::vector<String>& Path);
  // Keys into the focused control, through the class library's dispatch
  // (the form's key preview first); Type presses the key of each character,
  // with Shift for capitals, and sends a typed character alone for the
  // others.
  void Key(rtl::Word Key, pantil::TShiftState Shift = {});
  void Type(rtl::StringView Text);

  // The host's file commands on this window: Save saves the module shown
  // (its answer: whether it was saved); Close closes the window, asking
  // whether to save each modified module it is the last window of (answer
  // with a ModalAnswerer: mrYes, mrNo, mrCancel); false when the user
  // cancelled or a save failed, and the window stays.
  bool Save();
  bool Close();
  // The host's Edit menu on this window, by the item's caption without its
  // accelerator ("Undo", "Redo", "Cut", "Copy", "Paste", "Delete",
  // "Select All"); false when the item is disabled.
  bool Edit(const String& Command);

 private:
  THostDriver& host_;
  hostkit::TEditWindow& window_;
};

// The host's project tree window. Nodes are named by their caption (the
// name of the project's or the file's file without its folder); each
// step brings the window to the front first, as the user's look at it,
// which makes its nodes again. A step on a node the tree does not show
// fails the test.
class TProjectTreeDriver {
 public:
  explicit TProjectTreeDriver(hostkit::TProjectTreeWindow& Window) : window_(Window) {}

  hostkit::TProjectTreeWindow& Window() const { return window_; }
  // The captions of the rows, top to bottom.
  std::vector<String> Nodes();
  // The picture the tree shows beside the node, and the mark over it.
  rtl::Integer Image(const String& Node);
  rtl::Integer StateImage(const String& Node);
  // A click of the left button on the node's row.
  void Click(const String& Node);
  void DoubleClick(const String& Node);
  // A click on the node, then Enter into the tree.
  void Enter(const String& Node);
  // A right click on the node's row: the captions of the menu that popped
  // up, accelerators dropped, "-" for a line; none when none popped up.
  std::vector<String> Menu(const String& Node);
  // A right click on the node's row, then a click on the item of that
  // caption; false when no menu popped up or the item is missing or
  // disabled.
  bool ContextMenu(const String& Node, const String& Item);

 private:
  // The node's row with the window in front; none.
  pantil::TTreeNode* Find(const String& Node);
  // The middle of the node's row.
  pantil::TPoint RowPoint(const String& Node);

  hostkit::TProjectTreeWindow& window_;
};

// A host started as the host starts, with its property inspector: the
// packages named are loaded and registered through the package loader, then
// the main window with its commands is made (MainFormCreated). Its end closes the windows still open
// without asking, takes the main window down (MainFormDestroyed) and
// unloads the packages still loaded, last first.
class THostDriver {
 public:
  // BinDirectory: the host's program folder, where it reads the data files
  // installed with it; empty: the test program's folder.
  explicit THostDriver(const std::vector<String>& Packages = {}, const String& BinDirectory = String());
  ~THostDriver();
  THostDriver(const THostDriver&) = delete;
  THostDriver& operator=(const THostDriver&) = delete;

  hostkit::THost& Host() { return host_; }
  // The host's property inspector, where the user picks a row and types.
  hostkit::TPropertyInspector& Inspector() { return *inspector_; }
  // The host's tool palette window, whose rows the user clicks and drags
  // from (TEditorDriver::Drag).
  hostkit::TToolPaletteControl& ToolPalette() { return *paletteWindow_->Palette; }
  const ScopedTempDir& Dir() const { return dir_; }
  const ApplicationScope& App() const { return app_; }

  // The host's package loader while the host runs: loads and registers the
  // package at Path; unloads it as the user's removal of the package does.
  void LoadPackage(const String& Path);
  void UnloadPackage(const String& Path);

  // Writes Bytes to the file Name in the driver's folder and opens it in a
  // new editor window (the File Open command), showing its default view.
  TEditorDriver& Open(const String& Name, std::string_view Bytes);
  // A second editor window on a module already open (the window's "New
  // Edit Window"), showing its code tab.
  TEditorDriver& NewWindow(const String& Name);
  // The host's File New with the gallery item of that identifier: the item
  // makes its module, which opens in a new editor window; fails the test
  // when the item makes none.
  TEditorDriver& New(const String& GalleryItem);
  // The editor windows still open, in the order opened.
  std::vector<TEditorDriver*> Windows();
  // The editor window the host shows the open module of the file Name in
  // (a command brought it into view): from now on one of the windows the
  // driver works; fails the test when no window shows it.
  TEditorDriver& ShownWindow(const String& Name);
  // The host's project tree window, showing the main project group.
  TProjectTreeDriver& ProjectTree() { return *projectTree_; }

  // The file's bytes on disk.
  std::string FileBytes(const String& Name) const;
  // The open module's text (the editor buffer); fails without one.
  std::string BufferText(const String& Name) const;
  bool BufferModified(const String& Name) const;

  // A click on Component in the view of its form's Designer: the designer
  // selects it and the inspector shows the selection.
  void SelectOnForm(const ComPtr<hostkit::IDesigner>& Designer, rtl::TPersistent& Component);

  // A main menu item by the captions of its path without accelerators
  // ({"Edit", "Undo"}), from the menu bar as it shows (with the menus a
  // view merged into it): clicked as the user clicks it; false when it is
  // missing or disabled.
  bool Menu(const std::vector<String>& Path);
  // The item's state as the menu shows it when opened; none when missing.
  pantil::TMenuItem* FindMenu(const std::vector<String>& Path);
  // How many visible items of the path's last caption the menu of the
  // path before it shows (none when that menu is missing): a package that
  // made its items twice shows two.
  int MenuCount(const std::vector<String>& Path);

 private:
  friend class TEditorDriver;
  ApplicationScope app_;
  ScopedTempDir dir_;
  hostkit::THost host_;
  const ComPtr<hostkit::TPropertyInspector> inspector_;
  std::vector<std::pair<String, rtl::TPackageHandle>> packages_;
  std::unique_ptr<hostkit::TMainWindowCommands> mainWindow_;
  std::unique_ptr<hostkit::TToolPaletteWindow> paletteWindow_;
  std::unique_ptr<hostkit::TProjectTreeWindow> projectWindow_;
  std::unique_ptr<TProjectTreeDriver> projectTree_;
  std::vector<std::unique_ptr<TEditorDriver>> editors_;
  // Forgets the editors whose window has gone.
  void Prune();
  TEditorDriver& Adopt(hostkit::TEditWindow& Window);
};

// Finds a control of Root by caption (buttons, tool buttons by hint or
// caption, check boxes) and clicks it; a combo box's entry is picked by its
// text. Fail the test when there is none.
void ClickCaption(pantil::TWinControl& Root, const String& Caption);
void PickComboEntry(pantil::TWinControl& Root, const String& ComboName, const String& Entry);
// A right click in the middle of Control in a window of its own (a design
// window), then a click on the item of that caption (or on each item of the
// path, sub-menus opened on the way), as TEditorDriver::ContextMenu does in an
// editor window.
bool ContextMenu(pantil::TControl& Control, const String& Caption);
bool ContextMenu(pantil::TControl& Control, const std::vector<String>& Path);
// The form designer's context menu on Component: the verbs of the component
// editor registered for it in Designer, the verb of that caption
// (accelerators ignored) clicked; false when there is no such verb.
bool ComponentVerb(const ComPtr<hostkit::IDesigner>& Designer, rtl::TComponent& Component, const String& Caption);

}  // namespace testing
