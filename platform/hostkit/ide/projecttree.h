// The host's project tree window: the projects of the main project group,
// each with the nodes of its files as the project's node makes them
// (containers.h; a package's container creator makes the nodes of its
// kinds). The tree asks each file node for its pictures whenever it shows
// it, and for its context menu as the menu pops up; a double click or Enter
// on a file node opens it: the node's own opening (IItemContainer) when it
// has one, else its project opens the file. A press of either button on a
// node's row selects the node. The nodes are made again whenever the window
// is activated and whenever a container creator comes or goes.
#pragma once

#include <vector>

#include "platform/hostkit/core/containers.h"
#include "platform/pantil/comctrls_treeview.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"

namespace hostkit {

class TProjectTree : public pantil::TTreeView {
 public:
  static constexpr Integer kRowHeight = 17;

  explicit TProjectTree(rtl::TComponent* AOwner);

  // The nodes shown, top to bottom: the top node first, then every node
  // whose parents are expanded.
  std::vector<pantil::TTreeNode*> Rows() const;
  // The row of Node; -1 when it is not shown.
  Integer RowOf(const pantil::TTreeNode* Node) const;
  // The container a node shows (a project's or a file's node).
  static TStdContainer* Container(const pantil::TTreeNode& Node);
  // The pictures of a node, asked of its container now; -1 for a node that
  // answers none.
  static Integer ImageIndexOf(const pantil::TTreeNode& Node);
  static Integer StateIndexOf(const pantil::TTreeNode& Node);
  // Opens the file of a file node (see the top of this file); false when
  // nothing was opened.
  static bool OpenNode(const pantil::TTreeNode& Node);

 protected:
  void MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y) override;
  void DblClick() override;
  void KeyDown(rtl::Word& Key, pantil::TShiftState Shift) override;
};

class TProjectTreeWindow : public pantil::TForm {
 public:
  explicit TProjectTreeWindow(rtl::TComponent* AOwner);
  ~TProjectTreeWindow() override;

  TProjectTree* Tree;
  // The selected file node's items, asked of it as the menu pops up.
  pantil::TPopupMenu* NodeMenu;

  // The tree made again from the main project group: the nodes the
  // projects' nodes make now, all expanded.
  void UpdateNodes();

 protected:
  void Activate() override;

 private:
  void CreatorsChanged(rtl::TObject* Sender);
  void NodeMenuPopup(rtl::TObject* Sender);

  // The projects' nodes shown; they keep their file nodes.
  std::vector<ComPtr<TStdProjectContainer>> projects_;
};

}  // namespace hostkit
