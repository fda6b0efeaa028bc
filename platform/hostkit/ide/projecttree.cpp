/*
 * Fills a tree view from the main project group and turns mouse and keyboard input into selecting
 * and opening nodes. The window holds references to the project containers, while each tree node
 * carries a plain pointer to its container in Data, read back for pictures, opening and the
 * context menu. Those pointers hold only while the window keeps the containers, so UpdateNodes
 * clears the tree before projects_. Tree and NodeMenu must exist before UpdateNodes first runs.
 */
#include "platform/hostkit/ide/projecttree.h"

#include "platform/hostkit/core/containercreators.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// Nodes are shown by their file's name, as the tree has little room.
String NodeCaption(const TStdContainer& Container) {
  return rtl::ExtractFileName(Container.Name());
}

}  // namespace

TProjectTree::TProjectTree(rtl::TComponent* AOwner) : pantil::TTreeView(AOwner) {
  SetTabStop(true);
}

std::vector<pantil::TTreeNode*> TProjectTree::Rows() const {
  std::vector<pantil::TTreeNode*> rows;
  for (pantil::TTreeNode* node = TopItem(); node != nullptr;) {
    rows.push_back(node);
    // Past a collapsed node's children: its next sibling, or that of its
    // nearest parent that has one.
    pantil::TTreeNode* next = node->Expanded() ? node->getFirstChild() : nullptr;
    // With P expanded over A and followed by Q, P leads to A; A has neither child nor sibling, so
    // the climb to P finds Q. After the last row the climb runs out of parents and the walk ends.
    for (pantil::TTreeNode* up = node; next == nullptr && up != nullptr; up = up->Parent()) next = up->GetNextSibling();
    node = next;
  }
  return rows;
}

Integer TProjectTree::RowOf(const pantil::TTreeNode* Node) const {
  const std::vector<pantil::TTreeNode*> rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == Node) return static_cast<Integer>(i);
  return -1;
}

TStdContainer* TProjectTree::Container(const pantil::TTreeNode& Node) {
  return static_cast<TStdContainer*>(Node.Data());
}

Integer TProjectTree::ImageIndexOf(const pantil::TTreeNode& Node) {
  const auto images = ComPtr<IProjectContainerChildren>(Container(Node)).Query<IProjectNodeImages>();
  return images ? images->GetImageIndex() : -1;
}

Integer TProjectTree::StateIndexOf(const pantil::TTreeNode& Node) {
  const auto images = ComPtr<IProjectContainerChildren>(Container(Node)).Query<IProjectNodeImages>();
  return images ? images->GetStateIndex() : -1;
}

bool TProjectTree::OpenNode(const pantil::TTreeNode& Node) {
  const ComPtr<IProjectContainerChildren> container(Container(Node));
  // A node with its own opening decides alone: when OpenItem answers false, the project is not
  // tried.
  if (const auto item = container.Query<IItemContainer>()) return item->OpenItem();
  auto* file = dynamic_cast<TStdFileContainer*>(Container(Node));
  return file && file->OpenInProject();
}

void TProjectTree::MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y) {
  if (CanFocus()) SetFocus();
  const std::vector<pantil::TTreeNode*> rows = Rows();
  // Y = 40 gives 40 / 17 = 2, the third row. Division rounds toward zero, so Y = -5 would give row
  // 0; hence the test of Y itself below. A press under the last row keeps the selection.
  const Integer row = Y / kRowHeight;
  if (Y >= 0 && row < static_cast<Integer>(rows.size())) SetSelected(rows[static_cast<std::size_t>(row)]);
  pantil::TTreeView::MouseDown(Button, Shift, X, Y);
}

void TProjectTree::DblClick() {
  pantil::TTreeView::DblClick();
  if (Selected()) OpenNode(*Selected());
}

void TProjectTree::KeyDown(rtl::Word& Key, pantil::TShiftState Shift) {
  // The base class goes first; if it clears Key, nothing is opened here.
  pantil::TTreeView::KeyDown(Key, Shift);
  if (Key != pantil::VK_RETURN || !Shift.Empty() || !Selected()) return;
  Key = 0;
  OpenNode(*Selected());
}

TProjectTreeWindow::TProjectTreeWindow(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetName(u"ProjectTreeWindow");
  NodeMenu = new pantil::TPopupMenu(this);
  NodeMenu->OnPopup = {this, &TProjectTreeWindow::NodeMenuPopup};
  Tree = new TProjectTree(this);
  Tree->SetParent(this);
  Tree->SetAlign(pantil::alClient);
  Tree->SetPopupMenu(NodeMenu);
  EvContainerCreatorsChanged.Add({this, &TProjectTreeWindow::CreatorsChanged});
  UpdateNodes();
}

TProjectTreeWindow::~TProjectTreeWindow() {
  // Without this the event would still call into the destroyed window.
  EvContainerCreatorsChanged.Remove({this, &TProjectTreeWindow::CreatorsChanged});
}

// Frees the tree nodes, so a node pointer taken earlier, as from Rows, is invalid afterwards.
void TProjectTreeWindow::UpdateNodes() {
  // The nodes' menu items go with the nodes.
  NodeMenu->Items()->Clear();
  Tree->Items().Clear();
  projects_.clear();
  TProjectGroup* group = MainProjectGroup();
  // With no main group the loop does not run and the tree stays empty.
  for (Integer i = 0; group && i < group->GetProjectCount(); ++i) {
    auto* project = dynamic_cast<TCustomProject*>(group->GetProject(i).get());
    if (!project) continue;
    projects_.push_back(project->GetProjectContainer(this));
    TStdProjectContainer& container = *projects_.back();
    pantil::TTreeNode* node = Tree->Items().AddObject(nullptr, NodeCaption(container), &container);
    for (const ComPtr<TStdContainer>& child : container.GetChildren())
      Tree->Items().AddChildObject(node, NodeCaption(*child), child.get());
    node->Expand(false);
  }
  // The selected picture is set to the normal one, so selecting a node does not change its icon.
  for (pantil::TTreeNode* node = Tree->Items().GetFirstNode(); node; node = node->GetNext()) {
    node->SetImageIndex(TProjectTree::ImageIndexOf(*node));
    node->SetSelectedIndex(node->ImageIndex());
  }
}

void TProjectTreeWindow::Activate() {
  UpdateNodes();
  pantil::TForm::Activate();
}

void TProjectTreeWindow::CreatorsChanged(rtl::TObject*) {
  UpdateNodes();
}

void TProjectTreeWindow::NodeMenuPopup(rtl::TObject*) {
  // Drops the items of the node asked last time, so they cannot show for another node.
  NodeMenu->Items()->Clear();
  pantil::TTreeNode* node = Tree->Selected();
  const ComPtr<IProjectContainerChildren> container(node ? TProjectTree::Container(*node) : nullptr);
  if (const auto menu = container.Query<IProjectNodeMenu>()) menu->AddMenuItems(*NodeMenu, nullptr);
}

}  // namespace hostkit
