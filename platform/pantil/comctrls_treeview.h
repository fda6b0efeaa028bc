// The tree view: a tree of captioned nodes with images and a pointer of the
// caller's each, one selected node and events around selection and deletion.
//
// Events follow the window the class library wraps: selecting a node first
// asks OnChanging (which may refuse) and then reports OnChange, whoever
// selects it, also between BeginUpdate and EndUpdate. Deleting a node
// reports OnDeletion for it and then for each node below it; when the
// selection was among them, the selection moves to the deleted node's next
// sibling, else its parent, else its previous sibling (with OnChanging and
// OnChange), and is empty, without events, when there is none. Collapsing a
// node that holds the selection selects the node. Clearing the tree reports
// every deletion and empties the selection without events. A tree view
// being destroyed reports nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/imglist.h"

namespace pantil {

using rtl::Exception;
RTL_DECLARE_EXCEPTION(ETreeViewError, Exception);

class TCustomTreeView;
class TTreeNodes;

class TTreeNode : public rtl::TPersistent {
 public:
  TTreeNode(TTreeNodes& Owner, TTreeNode* Parent);
  ~TTreeNode() override;

  const String& Text() const { return text_; }
  void SetText(const String& Value) { text_ = Value; }
  // The caller's pointer; the node never frees it.
  void* Data() const { return data_; }
  void SetData(void* Value) { data_ = Value; }
  Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value) { imageIndex_ = Value; }
  Integer SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(Integer Value) { selectedIndex_ = Value; }

  // 0 for a top-level node.
  Integer Level() const;
  // Null for a top-level node.
  TTreeNode* Parent() const;
  Integer Count() const { return static_cast<Integer>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  // Raises ETreeViewError "List index out of bounds (<Index>)" outside 0..Count-1.
  TTreeNode* Item(Integer Index) const;
  // The position among its siblings.
  Integer Index() const;
  // The position in the whole tree, counted in GetNext order.
  Integer AbsoluteIndex() const;
  TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in the whole tree: the first child, else the next sibling
  // of this node or of its nearest ancestor that has one; null at the end.
  TTreeNode* GetNext() const;

  // Only a node with children expands.
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool Value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);

  bool Selected() const;
  // Expands the ancestors so that the node can be scrolled to.
  void MakeVisible();
  // Selecting a node selects it in its tree (expanding its ancestors);
  // unselecting the selected node leaves the tree without selection.
  void SetSelected(bool Value);

  // Deletes the node from its tree and frees it.
  void Delete();
  void DeleteChildren();
  // Sorts the children by text (and their children too with Recurse).
  void AlphaSort(bool ARecurse = false);

  TTreeNodes& Owner() const { return owner_; }
  TCustomTreeView* TreeView() const;

  // From another node: text, data, images.
  void Assign(const rtl::TPersistent& Source) override;

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;

  TTreeNodes& owner_;
  TTreeNode* parent_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  String text_;
  void* data_ = nullptr;
  Integer imageIndex_ = -1;
  Integer selectedIndex_ = -1;
  bool expanded_ = false;
};

// The nodes of a tree view, which owns them.
class TTreeNodes : public rtl::TPersistent {
 public:
  explicit TTreeNodes(TCustomTreeView& Owner);
  ~TTreeNodes() override;

  // All nodes of the tree.
  Integer Count() const;
  // The node at an absolute index, in GetNext order; raises ETreeViewError
  // "List index out of bounds (<Index>)" outside 0..Count-1.
  TTreeNode* Item(Integer Index) const;
  TTreeNode* GetFirstNode() const;

  // A new last sibling of Sibling (a top-level node for null).
  TTreeNode* Add(TTreeNode* Sibling, const String& S);
  TTreeNode* AddObject(TTreeNode* Sibling, const String& S, void* Ptr);
  // A new first sibling of Sibling (a top-level node for null).
  TTreeNode* AddFirst(TTreeNode* Sibling, const String& S);
  // A new last child of Parent (a top-level node for null).
  TTreeNode* AddChild(TTreeNode* Parent, const String& S);
  TTreeNode* AddChildObject(TTreeNode* Parent, const String& S, void* Ptr);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const String& S);
  // A new node just before Sibling (the last top-level node for null).
  TTreeNode* Insert(TTreeNode* Sibling, const String& S);
  TTreeNode* InsertObject(TTreeNode* Sibling, const String& S, void* Ptr);
  void Delete(TTreeNode* Node);
  void Clear();

  // Nothing is painted, so updates have nothing to hold back; they nest.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

  TCustomTreeView& Owner() const { return owner_; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* Place(TTreeNode* Parent, Integer Index, const String& S, void* Ptr);
  // Reports the deletion of Node and of every node below it.
  void ReportDeletion(TTreeNode* Node);

  TCustomTreeView& owner_;
  // The parent of the top-level nodes; not a node of the tree.
  std::unique_ptr<TTreeNode> root_;
  Integer updateCount_ = 0;
};

using TTVChangedEvent = rtl::TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = rtl::TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandedEvent = rtl::TEvent<void(TObject* Sender, TTreeNode* Node)>;

class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;

  TTreeNodes& Items() { return *items_; }
  const TTreeNodes& Items() const { return *items_; }

  TTreeNode* Selected() const { return selected_; }
  // See the rules at the top of this file; a node of another tree raises
  // ETreeViewError "Node of another tree".
  void SetSelected(TTreeNode* Value);
  // The node shown at the top of the client area: the one set last, else
  // the first node; null without nodes. A node that goes away leaves the
  // first node on top.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* Value);

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  // The images of the nodes' state marks (StateIndex).
  TCustomImageList* StateImages() const { return stateImages_; }
  void SetStateImages(TCustomImageList* Value);
  // Node texts cannot be edited in place.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  // The selection is hidden while the tree has no focus (the default).
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value) { hideSelection_ = Value; }
  // Pixels a level is indented by; 19 by default.
  Integer Indent() const { return indent_; }
  void SetIndent(Integer Value) { indent_ = Value; }

  // Sorts the top-level nodes by text, and with ARecurse every node's children.
  void AlphaSort(bool ARecurse = true);
  void FullExpand();
  void FullCollapse();

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnDeletion;

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  bool Reporting() const { return !ComponentState().Contains(rtl::csDestroying); }
  // Selects Node with OnChanging and OnChange.
  void Select(TTreeNode* Node);

  std::unique_ptr<TTreeNodes> items_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* topItem_ = nullptr;
  TCustomImageList* images_ = nullptr;
  TCustomImageList* stateImages_ = nullptr;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  Integer indent_ = 19;
};

class TTreeView : public TCustomTreeView {
 public:
  using TCustomTreeView::TCustomTreeView;
};

}  // namespace pantil
