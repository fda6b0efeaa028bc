// The host's shell tree: a tree of shell items (the file system below a
// root folder, and items outside it), its path box, and the shell's own
// context menu on the selection with its commands (open, cut, paste,
// delete). Here the tree walks a real folder tree through std::filesystem;
// the shell's commands act on it.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/events.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

// One shell item.
class TNamespace {
 public:
  // The file-system item at Path (a file or a folder).
  explicit TNamespace(const String& Path) : path_(Path), fileSystem_(true) {}
  // An item outside the file system, such as the printers.
  static std::shared_ptr<TNamespace> Virtual(const String& Name);

  // The full path of a file-system item (the item's name otherwise).
  const String& NameParseAddress() const { return path_; }
  // The name the item's masks are matched against: its name in its folder,
  // extension included.
  String NameInFolder() const;
  bool FileSystem() const { return fileSystem_; }
  bool Folder() const;

 private:
  TNamespace(const String& Name, bool FileSystem) : path_(Name), fileSystem_(FileSystem) {}
  String path_;
  bool fileSystem_;
};

using TNamespaceArray = std::vector<std::shared_ptr<TNamespace>>;

struct TVirtualNode {
  std::shared_ptr<TNamespace> Namespace;
  TVirtualNode* Parent = nullptr;
  std::vector<std::unique_ptr<TVirtualNode>> Children;
  bool Enumerated = false;
  bool Selected = false;
};

using TVETEnumFolderEvent = rtl::TEvent<void(rtl::TObject* Sender, TNamespace& Namespace, bool& AllowAsChild)>;
using TVETContextMenuShowEvent =
    rtl::TEvent<void(rtl::TObject* Sender, TNamespace* Namespace, pantil::TPopupMenu* Menu, bool& Allow)>;
using TVETContextMenuCmdEvent = rtl::TEvent<void(rtl::TObject* Sender, TNamespace* Namespace, const String& Verb,
                                                 Integer MenuItemID, bool& Handled)>;
using TVETContextMenuAfterCmdEvent = rtl::TEvent<void(rtl::TObject* Sender, TNamespace* Namespace, const String& Verb,
                                                      Integer MenuItemID, bool Successful)>;
using TVETEditingEvent = rtl::TEvent<void(rtl::TObject* Sender, TVirtualNode* Node, bool& Allowed)>;
using TVETEditedEvent = rtl::TEvent<void(rtl::TObject* Sender, TVirtualNode* Node)>;

// The user's desktop folder, where shell trees are rooted: $HOME unless the
// host sets another.
String DesktopFolder();
void SetDesktopFolder(const String& Path);

// The shell menu's own commands, with their ids in the menu (item Tag).
inline constexpr Integer kShellOpen = 1;
inline constexpr Integer kShellCut = 2;
inline constexpr Integer kShellPaste = 3;
inline constexpr Integer kShellDelete = 4;

class TVirtualExplorerTreeview : public pantil::TCustomControl {
 public:
  // Rooted at the desktop folder.
  explicit TVirtualExplorerTreeview(rtl::TComponent* AOwner);
  ~TVirtualExplorerTreeview() override;

  // The folder the tree shows at its root (the desktop in the IDE).
  void SetRootFolder(const String& Path);
  const String& RootFolder() const { return rootFolder_; }
  // Items outside the file system shown at the root, after the folder's.
  void AddVirtualRootItem(const std::shared_ptr<TNamespace>& Item);

  // Enumerates the items of every folder already shown again (asking
  // OnEnumFolder); the selection is kept where its items still exist.
  void RefreshTree(bool RestoreTopNode);
  bool ValidateNamespace(TVirtualNode* Node, std::shared_ptr<TNamespace>& Namespace) const;
  // The full path of the first selected item; empty when none.
  String GetSelectedPath() const;
  // Shows the item of Path (its folders enumerated) and, with SelectTarget,
  // selects it alone; false when the tree has no such item.
  bool BrowseTo(const String& Path, bool ExpandTarget, bool SelectTarget, bool SetFocusToVET, bool CollapseAllFirst);
  // The node of Path, its folders enumerated; none when the tree shows no
  // such item.
  TVirtualNode* FindNode(const String& Path);
  // The items a folder shows (enumerating it first).
  std::vector<TVirtualNode*> ChildrenOf(const String& FolderPath);
  // Adds a node to the selection; the selection stays among siblings.
  void AddToSelection(TVirtualNode* Node);
  void ClearSelection();
  TNamespaceArray SelectedToNamespaceArray() const;

  // The shell's context menu for the selection: its own commands, after
  // OnContextMenuShow added others. None when the handler refused it.
  pantil::TPopupMenu* ShowContextMenu();
  // Chooses the menu item of MenuItemID: OnContextMenuCmd, then, unless
  // handled, the shell's own command and OnContextMenuAfterCmd.
  void InvokeContextMenuItem(Integer MenuItemID);
  // The shell's items on its clipboard after a cut.
  const std::vector<String>& CutItems() const { return cutItems_; }

  // In-place rename of a node's item.
  void EditNode(TVirtualNode* Node);
  void EndEditNode(const String& NewName);
  void CancelEditNode();

  TVETEnumFolderEvent OnEnumFolder;
  TVETContextMenuShowEvent OnContextMenuShow;
  TVETContextMenuCmdEvent OnContextMenuCmd;
  TVETContextMenuAfterCmdEvent OnContextMenuAfterCmd;
  TVETEditingEvent OnEditing;
  TVETEditedEvent OnEdited;
  rtl::TNotifyEvent OnEditCancelled;

 protected:
  // Delete (without Ctrl and Alt) deletes the selection through the shell,
  // unless OnKeyDown swallowed the key.
  void KeyDown(rtl::Word& Key, pantil::TShiftState Shift) override;

 private:
  void Enumerate(TVirtualNode& Node);
  TVirtualNode* Find(TVirtualNode& From, const String& Path);
  // Runs a shell command on the selection; whether it did all it should.
  bool RunShellCommand(Integer Command);
  void AfterCommand(Integer Command, bool Successful);

  String rootFolder_;
  std::unique_ptr<TVirtualNode> root_;
  std::vector<std::shared_ptr<TNamespace>> virtualItems_;
  std::unique_ptr<pantil::TPopupMenu> menu_;
  std::vector<String> cutItems_;
  TVirtualNode* editing_ = nullptr;
};

// The path box above a shell tree: it shows the tree's selected path.
class TVirtualExplorerCombobox : public pantil::TCustomControl {
 public:
  using TCustomControl::TCustomControl;

  void SetVirtualExplorerTree(TVirtualExplorerTreeview* Tree) { tree_ = Tree; }
  String Path() const { return tree_ ? tree_->GetSelectedPath() : String(); }

 private:
  TVirtualExplorerTreeview* tree_ = nullptr;
};

}  // namespace hostkit
