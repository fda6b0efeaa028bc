/*
 * Shows a folder on disk as a tree of nodes and runs cut, paste, delete and rename on it. Folders
 * are read lazily: a lookup by path descends from the root and enumerates what it passes. After a
 * shell command the tree is thrown away and rebuilt, with the selection carried over as paths.
 * Node pointers therefore last only until the next rebuild, while the shared TNamespace items can
 * outlive their nodes. Events let the host filter items, extend the menu and take over commands.
 */
#include "platform/hostkit/addins/shelltree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const String& Name) {
  return fs::path(rtl::StringToUtf8(Name));
}

String FromPath(const fs::path& Path) {
  return rtl::Utf8ToString(Path.string());
}

// Folders first, then by extension, then by name, as a shell sorts by type.
bool ByType(const std::unique_ptr<TVirtualNode>& A, const std::unique_ptr<TVirtualNode>& B) {
  const TNamespace& a = *A->Namespace;
  const TNamespace& b = *B->Namespace;
  if (a.Folder() != b.Folder()) return a.Folder();
  // Extension outranks name: "b.c" sorts before "a.h" because ".c" comes before ".h". Names decide
  // only between equal extensions.
  if (const Integer ext =
          rtl::AnsiCompareText(rtl::ExtractFileExt(a.NameInFolder()), rtl::ExtractFileExt(b.NameInFolder())))
    return ext < 0;
  return rtl::AnsiCompareText(a.NameInFolder(), b.NameInFolder()) < 0;
}

struct TShellCommand {
  Integer ID;
  const char16_t* Verb;
  const char16_t* Caption;
};

// The order here is the order in the menu. The verb is what the context menu events receive, and
// the ID travels in the menu item's Tag.
constexpr TShellCommand kShellCommands[] = {
    {kShellOpen, u"open", u"打开(&O)"},
    {kShellCut, u"cut", u"剪切(&T)"},
    {kShellPaste, u"paste", u"粘贴(&P)"},
    {kShellDelete, u"delete", u"删除(&D)"},
};

const TShellCommand* FindCommand(Integer ID) {
  for (const TShellCommand& command : kShellCommands)
    if (command.ID == ID) return &command;
  return nullptr;
}

String& Desktop() {
  static String desktop;
  return desktop;
}

}  // namespace

// HOME is looked up on each call while no folder is set, so setting an empty path returns to it.
// With neither, the result is empty.
String DesktopFolder() {
  if (Desktop().empty())
    if (const char* home = std::getenv("HOME")) return rtl::Utf8ToString(home);
  return Desktop();
}

void SetDesktopFolder(const String& Path) {
  Desktop() = Path;
}

std::shared_ptr<TNamespace> TNamespace::Virtual(const String& Name) {
  // The constructor is private, which std::make_shared cannot reach, hence the plain new.
  return std::shared_ptr<TNamespace>(new TNamespace(Name, false));
}

String TNamespace::NameInFolder() const {
  return fileSystem_ ? rtl::ExtractFileName(path_) : path_;
}

// Asks the disk on each call. The error_code overload makes a vanished item answer false instead
// of throwing, and testing fileSystem_ first keeps a virtual name from being looked up as a
// relative path.
bool TNamespace::Folder() const {
  std::error_code error;
  return fileSystem_ && fs::is_directory(ToPath(path_), error);
}

TVirtualExplorerTreeview::TVirtualExplorerTreeview(rtl::TComponent* AOwner) : pantil::TCustomControl(AOwner) {
  SetRootFolder(DesktopFolder());
}

TVirtualExplorerTreeview::~TVirtualExplorerTreeview() = default;

// Replaces the whole node tree, so node pointers handed out earlier become invalid. The new root
// is not enumerated until something looks into it. "/home/u/" is kept as "/home/u", the form
// FindNode also reduces its argument to.
void TVirtualExplorerTreeview::SetRootFolder(const String& Path) {
  rootFolder_ = rtl::ExcludeTrailingPathDelimiter(Path);
  root_ = std::make_unique<TVirtualNode>();
  root_->Namespace = std::make_shared<TNamespace>(rootFolder_);
}

// Takes effect when the root is next enumerated; a root already read needs RefreshTree to show the
// item.
void TVirtualExplorerTreeview::AddVirtualRootItem(const std::shared_ptr<TNamespace>& Item) {
  virtualItems_.push_back(Item);
}

void TVirtualExplorerTreeview::Enumerate(TVirtualNode& Node) {
  Node.Children.clear();
  // Set even if the folder cannot be read, so a failing folder counts as empty and is not retried
  // on each lookup.
  Node.Enumerated = true;
  std::vector<std::shared_ptr<TNamespace>> items;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an end iterator and the loop body
  // never runs.
  for (const fs::directory_entry& entry : fs::directory_iterator(ToPath(Node.Namespace->NameParseAddress()), error))
    items.push_back(std::make_shared<TNamespace>(FromPath(entry.path())));
  if (&Node == root_.get()) items.insert(items.end(), virtualItems_.begin(), virtualItems_.end());
  for (const auto& item : items) {
    bool allow = true;
    if (OnEnumFolder) OnEnumFolder(this, *item, allow);
    if (!allow) continue;
    auto child = std::make_unique<TVirtualNode>();
    child->Namespace = item;
    child->Parent = &Node;
    Node.Children.push_back(std::move(child));
  }
  // Sorting comes last, so virtual items are placed by ByType too; they are not folders and land
  // among the files.
  std::stable_sort(Node.Children.begin(), Node.Children.end(), ByType);
}

// Depth-first search that enters only folders whose path is a prefix of Path, so unrelated
// branches are not read from disk.
TVirtualNode* TVirtualExplorerTreeview::Find(TVirtualNode& From, const String& Path) {
  if (rtl::SameFileName(From.Namespace->NameParseAddress(), Path)) return &From;
  if (!From.Namespace->Folder()) return nullptr;
  const String prefix = rtl::IncludeTrailingPathDelimiter(From.Namespace->NameParseAddress());
  // The trailing delimiter matters: for a folder "/home/u" the prefix is "/home/u/", which accepts
  // "/home/u/docs" but not "/home/user2".
  if (!rtl::SameFileName(rtl::Copy(Path, 1, static_cast<Integer>(prefix.size())), prefix)) return nullptr;
  if (!From.Enumerated) Enumerate(From);
  for (const auto& child : From.Children)
    if (TVirtualNode* found = Find(*child, Path)) return found;
  return nullptr;
}

TVirtualNode* TVirtualExplorerTreeview::FindNode(const String& Path) {
  if (!root_) return nullptr;
  const String path = rtl::ExcludeTrailingPathDelimiter(Path);
  // Virtual items exist as nodes only once the root is enumerated. They have no path to descend
  // by, so they are matched by exact name before the search on disk paths.
  if (!root_->Enumerated) Enumerate(*root_);
  for (const auto& child : root_->Children)
    if (!child->Namespace->FileSystem() && child->Namespace->NameParseAddress() == path) return child.get();
  return Find(*root_, path);
}

std::vector<TVirtualNode*> TVirtualExplorerTreeview::ChildrenOf(const String& FolderPath) {
  std::vector<TVirtualNode*> children;
  if (TVirtualNode* folder = FindNode(FolderPath)) {
    if (!folder->Enumerated) Enumerate(*folder);
    for (const auto& child : folder->Children) children.push_back(child.get());
  }
  return children;
}

void TVirtualExplorerTreeview::RefreshTree(bool) {
  if (!root_) return;
  // Paths are copied out first because SetRootFolder destroys the nodes they come from.
  std::vector<String> selected;
  for (const auto& item : SelectedToNamespaceArray()) selected.push_back(item->NameParseAddress());
  std::vector<String> shown;
  const std::function<void(TVirtualNode&)> collect = [&](TVirtualNode& Node) {
    if (!Node.Enumerated) return;
    // A parent is recorded before its children, so the rebuild below opens folders from the top
    // down. A folder that is gone is simply not found.
    shown.push_back(Node.Namespace->NameParseAddress());
    for (const auto& child : Node.Children) collect(*child);
  };
  collect(*root_);
  SetRootFolder(rootFolder_);
  for (const String& folder : shown) ChildrenOf(folder);
  for (const String& path : selected)
    if (TVirtualNode* node = FindNode(path)) AddToSelection(node);
}

bool TVirtualExplorerTreeview::ValidateNamespace(TVirtualNode* Node, std::shared_ptr<TNamespace>& Namespace) const {
  Namespace = Node ? Node->Namespace : nullptr;
  return static_cast<bool>(Namespace);
}

// "First" means first in tree order, parents before children, not the item selected earliest.
String TVirtualExplorerTreeview::GetSelectedPath() const {
  const TNamespaceArray selected = SelectedToNamespaceArray();
  return selected.empty() ? String() : selected.front()->NameParseAddress();
}

bool TVirtualExplorerTreeview::BrowseTo(const String& Path, bool, bool SelectTarget, bool, bool) {
  TVirtualNode* node = Path.empty() ? nullptr : FindNode(Path);
  if (!node) return false;
  if (SelectTarget) {
    ClearSelection();
    AddToSelection(node);
  }
  return true;
}

void TVirtualExplorerTreeview::AddToSelection(TVirtualNode* Node) {
  const TNamespaceArray selected = SelectedToNamespaceArray();
  if (!selected.empty()) {
    // One selected node stands for all, since the selection shares one parent. Adding a node from
    // another folder drops the old selection first. Node must not be null.
    TVirtualNode* first = FindNode(selected.front()->NameParseAddress());
    if (first && first->Parent != Node->Parent) ClearSelection();
  }
  Node->Selected = true;
}

void TVirtualExplorerTreeview::ClearSelection() {
  const std::function<void(TVirtualNode&)> clear = [&](TVirtualNode& Node) {
    Node.Selected = false;
    for (const auto& child : Node.Children) clear(*child);
  };
  if (root_) clear(*root_);
}

// The array shares ownership of the items, so callers may keep using them after the tree has been
// rebuilt.
TNamespaceArray TVirtualExplorerTreeview::SelectedToNamespaceArray() const {
  TNamespaceArray selected;
  const std::function<void(const TVirtualNode&)> collect = [&](const TVirtualNode& Node) {
    if (Node.Selected) selected.push_back(Node.Namespace);
    for (const auto& child : Node.Children) collect(*child);
  };
  if (root_) collect(*root_);
  return selected;
}

// The tree owns the menu, and the returned pointer is valid only until the next call. The shell's
// items go in before the handler runs, so it can add to them or refuse the menu, which gives null.
pantil::TPopupMenu* TVirtualExplorerTreeview::ShowContextMenu() {
  menu_ = std::make_unique<pantil::TPopupMenu>(nullptr);
  for (const TShellCommand& command : kShellCommands) {
    auto* item = new pantil::TMenuItem(menu_.get());
    item->SetCaption(command.Caption);
    item->SetTag(command.ID);
    menu_->Items()->Add(item);
  }
  const TNamespaceArray selected = SelectedToNamespaceArray();
  bool allow = true;
  if (OnContextMenuShow)
    OnContextMenuShow(this, selected.empty() ? nullptr : selected.front().get(), menu_.get(), allow);
  if (!allow) menu_ = nullptr;
  return menu_.get();
}

void TVirtualExplorerTreeview::InvokeContextMenuItem(Integer MenuItemID) {
  const TNamespaceArray selected = SelectedToNamespaceArray();
  // The raw pointer stays valid during the event because the array above holds the item.
  TNamespace* focused = selected.empty() ? nullptr : selected.front().get();
  const TShellCommand* command = FindCommand(MenuItemID);
  bool handled = false;
  if (OnContextMenuCmd) OnContextMenuCmd(this, focused, command ? command->Verb : u"", MenuItemID, handled);
  // An ID outside the shell's table reaches the handler with an empty verb and ends here, handled
  // or not. AfterCommand relies on this, as it dereferences the command it looks up.
  if (handled || !command) return;
  AfterCommand(MenuItemID, RunShellCommand(MenuItemID));
}

void TVirtualExplorerTreeview::AfterCommand(Integer Command, bool Successful) {
  // The selection is read again after the command's refresh, so after a successful delete the
  // handler gets a null item.
  const TNamespaceArray selected = SelectedToNamespaceArray();
  if (OnContextMenuAfterCmd)
    OnContextMenuAfterCmd(this, selected.empty() ? nullptr : selected.front().get(), FindCommand(Command)->Verb,
                          Command, Successful);
}

bool TVirtualExplorerTreeview::RunShellCommand(Integer Command) {
  const TNamespaceArray selected = SelectedToNamespaceArray();
  bool done = true;
  std::error_code error;
  switch (Command) {
    case kShellCut:
      cutItems_.clear();
      for (const auto& item : selected) cutItems_.push_back(item->NameParseAddress());
      break;
    case kShellPaste: {
      const String target = GetSelectedPath();
      for (const String& item : cutItems_) {
        // The item keeps its name: "/home/u/a.txt" pasted into "/home/u/docs" becomes
        // "/home/u/docs/a.txt". One failure makes the result false but does not stop the remaining
        // items.
        fs::rename(ToPath(item), ToPath(target) / ToPath(item).filename(), error);
        done = done && !error;
      }
      cutItems_.clear();
      break;
    }
    case kShellDelete:
      for (const auto& item : selected) {
        // Removes a folder with all its contents. An item already gone is no error, so it counts
        // as deleted.
        fs::remove_all(ToPath(item->NameParseAddress()), error);
        done = done && !error && !fs::exists(ToPath(item->NameParseAddress()));
      }
      break;
    default:
      break;
  }
  RefreshTree(true);
  return done;
}

void TVirtualExplorerTreeview::KeyDown(rtl::Word& Key, pantil::TShiftState Shift) {
  // The base class goes first so that a key handler can change Key and prevent the deletion. This
  // route does not ask OnContextMenuCmd, but still reports through AfterCommand.
  TCustomControl::KeyDown(Key, Shift);
  if (Key != pantil::VK_DELETE || Shift.Contains(pantil::ssCtrl) || Shift.Contains(pantil::ssAlt)) return;
  AfterCommand(kShellDelete, RunShellCommand(kShellDelete));
}

void TVirtualExplorerTreeview::EditNode(TVirtualNode* Node) {
  bool allowed = true;
  if (OnEditing) OnEditing(this, Node, allowed);
  editing_ = allowed ? Node : nullptr;
}

void TVirtualExplorerTreeview::EndEditNode(const String& NewName) {
  // Cleared before anything else, so the edit is over even if the rename fails, and a later cancel
  // finds nothing to do.
  TVirtualNode* node = std::exchange(editing_, nullptr);
  if (!node) return;
  // ExtractFilePath keeps the final delimiter: "/home/u/a.txt" renamed to "b.txt" gives
  // "/home/u/b.txt".
  const String newPath = rtl::ExtractFilePath(node->Namespace->NameParseAddress()) + NewName;
  std::error_code error;
  fs::rename(ToPath(node->Namespace->NameParseAddress()), ToPath(newPath), error);
  if (error) return;
  // A new item replaces the old one, so code still holding the old item keeps seeing the old path.
  node->Namespace = std::make_shared<TNamespace>(newPath);
  if (OnEdited) OnEdited(this, node);
}

void TVirtualExplorerTreeview::CancelEditNode() {
  // Without a running edit no event is raised.
  if (!std::exchange(editing_, nullptr)) return;
  if (OnEditCancelled) OnEditCancelled(this);
}

}  // namespace hostkit
