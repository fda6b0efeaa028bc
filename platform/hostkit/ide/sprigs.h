// The structure view's nodes (sprigs): one node per item the view shows,
// under the node its FigureParent places it. Components get the node class
// registered for their class; transient nodes group others and stand for no
// item of their own.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/ide/designeditors.h"

namespace hostkit {

class TSprig : public TObject {
 public:
  explicit TSprig(TPersistent* AItem) : item_(AItem) {}

  TPersistent* Item() const { return item_; }
  TSprig* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TSprig>>& Children() const { return children_; }
  // The root node of the view this node is in.
  TSprig* Root();

  virtual String Caption() { return {}; }
  // Tells a node apart among its siblings.
  virtual String UniqueName() { return Caption(); }
  // Moves this node under the node it belongs to; the node stays where it
  // is by default.
  virtual void FigureParent() {}
  // The place among its siblings when they sort by index; -1: none.
  virtual Integer ItemIndex() { return -1; }
  virtual bool SortByIndex() { return false; }
  virtual bool DragOverTo(TSprig*) { return true; }
  virtual bool DragDropTo(TSprig*) { return true; }

  // Takes Child from where it was and adds it as the last child.
  TSprig* Add(std::unique_ptr<TSprig> Child);
  TSprig* Add(TSprig* Child);
  // The child with that unique name; null when none.
  TSprig* Find(const String& AUniqueName);
  // The node of Item anywhere below this one; null when none.
  TSprig* FindItem(TPersistent* AItem);

 private:
  std::unique_ptr<TSprig> Detach(TSprig* Child);

  TPersistent* item_;
  TSprig* parent_ = nullptr;
  std::vector<std::unique_ptr<TSprig>> children_;
};

class TComponentSprig : public TSprig {
 public:
  using TSprig::TSprig;
  String Caption() override;
};

// A node that groups others and stands for no item.
class TTransientCollectionSprig : public TSprig {
 public:
  TTransientCollectionSprig() : TSprig(nullptr) {}
};

// The node of Component made by the latest class registered for its class or
// its nearest base, or a plain component node; it is added under Root
// and then figures its own parent.
TSprig* AddComponentSprig(TSprig& Root, TComponent* Component);

}  // namespace hostkit
