/*
 * Keeps a page as a tree of nodes and changes it so that edits can be undone. New and removed
 * nodes wait in detached_, which owns them until they are attached. The editing methods open an
 * undo unit, record steps and adjust the markup pointers; nested units join the outermost one.
 * When that closes, its steps go to history_ and the handlers are called. Undo and Redo run steps
 * backwards through Revert and keep the inverses on the other stack.
 */
#include "platform/browser/dom.h"

#include <algorithm>
#include <utility>

#include "platform/browser/layout_model.h"
#include "platform/browser/markup.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/rtl/sysutils.h"

namespace browser {

// What a page's elements and texts cost (with a pointer of 8 bytes): a node's
// small fields leave room behind them for an element's or a text's own.
static_assert(sizeof(void*) != 8 || (sizeof(Element) == 48 && sizeof(CharacterNode) == 48));

// Takes the descendants apart in a loop: a node's children join pending before the node is
// destroyed, so its own destructor finds none and a deep tree does not use up the call stack.
Node::~Node() {
  std::vector<std::unique_ptr<Node>> pending;
  children_.TakeAll(*owner_, pending);
  while (!pending.empty()) {
    std::unique_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    node->children_.TakeAll(*owner_, pending);
  }
}

void* Node::operator new(std::size_t Size, Document& Owner) {
  return Owner.arena_.Allocate(Size);
}

// The language calls this form when a node's constructor throws after the arena gave its memory,
// as CharacterNode's does for too long a text.
void Node::operator delete(void* Block, Document& Owner) {
  Owner.arena_.Deallocate(Block);
}

// Runs before the destructor, so the kind and the owner are read while the node still exists. The
// kind picks the destructor. The memory then goes back to the owner's arena, except for a
// document, whose arena has just been destroyed with it.
void Node::operator delete(Node* N, std::destroying_delete_t) {
  Document* const owner = N->kind_ == NodeKind::Document ? nullptr : N->owner_;
  switch (N->kind_) {
    case NodeKind::Document:
      static_cast<Document*>(N)->~Document();
      break;
    case NodeKind::Element:
      static_cast<Element*>(N)->~Element();
      break;
    case NodeKind::Text:
    case NodeKind::Comment:
      static_cast<CharacterNode*>(N)->~CharacterNode();
      break;
    case NodeKind::Doctype:
      static_cast<DocumentType*>(N)->~DocumentType();
      break;
  }
  if (owner != nullptr) {
    owner->arena_.Deallocate(N);
  } else {
    ::operator delete(N);
  }
}

namespace {

// A text's block: its count of characters, then the characters.
std::size_t TextBlockBytes(std::size_t Size) {
  return sizeof(std::uint32_t) + Size * sizeof(char16_t);
}

}  // namespace

CharacterNode::CharacterNode(NodeKind Kind, Document* Owner, StringView Data) : Node(Kind, Owner) {
  SetData(Data);
}

CharacterNode::~CharacterNode() {
  SetData(StringView());
}

// The count is stored in 32 bits, hence the limit. An empty text gets no block and leaves chars_
// null, which is how the destructor frees the text.
void CharacterNode::SetData(StringView Data) {
  if (Data.size() > UINT32_MAX) throw EMarkupError(u"The text is too long");
  // Made before the old text goes, which Data may be part of.
  char16_t* chars = nullptr;
  if (!Data.empty()) {
    const auto size = static_cast<std::uint32_t>(Data.size());
    const std::size_t bytes = TextBlockBytes(size);
    auto* block = static_cast<char*>(OwnerDocument()->NewBlock(bytes));
    std::memcpy(block, &size, sizeof size);
    chars = reinterpret_cast<char16_t*>(block + sizeof size);
    std::copy(Data.begin(), Data.end(), chars);
  }
  // chars_ points past the count, so the block starts 4 bytes before it. Data() still measures the
  // old text here, because chars_ is replaced only afterwards.
  if (chars_ != nullptr) {
    OwnerDocument()->FreeBlock(reinterpret_cast<char*>(chars_) - sizeof(std::uint32_t),
                               TextBlockBytes(this->Data().size()));
  }
  chars_ = chars;
}

Node* Node::PreviousSibling() const {
  const std::size_t index = IndexInParent();
  return parent_ != nullptr && index > 0 ? parent_->children_[index - 1] : nullptr;
}

Node* Node::NextSibling() const {
  const std::size_t index = IndexInParent();
  return parent_ != nullptr && index + 1 < parent_->children_.size() ? parent_->children_[index + 1] : nullptr;
}

bool IsVoidElement(StringView TagName) {
  static constexpr const char16_t* kNames[] = {u"area",  u"base",  u"basefont", u"bgsound", u"br",    u"col",
                                               u"embed", u"frame", u"hr",       u"img",     u"input", u"keygen",
                                               u"link",  u"meta",  u"param",    u"source",  u"track", u"wbr"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char16_t* n) { return rtl::SameText(TagName, n); });
}

const Node* RootOf(const Node& N) {
  const Node* n = &N;
  while (n->Parent() != nullptr) n = n->Parent();
  return n;
}

// A node is within itself, which lets the insert and move checks refuse a node as its own parent
// as well as a descendant.
bool Node::IsWithin(const Node* Other) const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (n == Other) return true;
  }
  return false;
}

Element* Node::AsElement() {
  return kind_ == NodeKind::Element ? static_cast<Element*>(this) : nullptr;
}
const Element* Node::AsElement() const {
  return kind_ == NodeKind::Element ? static_cast<const Element*>(this) : nullptr;
}

namespace {

// Attributes whose presence is their value.
bool IsBooleanAttribute(StringView Name) {
  static constexpr const char16_t* kNames[] = {u"checked",  u"readonly", u"ismap",   u"nowrap", u"disabled",
                                               u"selected", u"multiple", u"noshade", u"compact"};
  // Compares exactly, so the name must already be in lower case; getAttribute sees to that.
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char16_t* n) { return Name == n; });
}

}  // namespace

bool Element::IsVoid() const {
  return namespace_ == ElementNamespace::HTML && IsVoidElement(TagName());
}

bool Element::IsTag(StringView Name) const {
  return rtl::SameText(TagName(), Name);
}

std::optional<String> Element::RawAttribute(StringView Name) const {
  for (const auto& a : attributes_) {
    if (rtl::SameText(a.Name(), Name)) return String(a.Value());
  }
  return std::nullopt;
}

// A boolean attribute that is present gives "true" whatever its value, so checked="" reads as
// "true". Because of the defaults for maxlength and tabindex, a result does not prove that the
// attribute is written; RawAttribute tells that.
std::optional<String> Element::getAttribute(StringView Name) const {
  const String name = rtl::LowerCase(Name);
  std::optional<String> raw = RawAttribute(name);
  if (IsBooleanAttribute(name)) return raw ? std::optional<String>(u"true") : std::nullopt;
  if (raw) return raw;
  if (name == u"maxlength" && IsTag(u"input")) return String(u"2147483647");
  if (name == u"tabindex") return String(u"0");
  return std::nullopt;
}

void Element::setAttribute(StringView Name, StringView Value) {
  OwnerDocument()->SetAttribute(*this, Name, String(Value));
}

bool Element::removeAttribute(StringView Name) {
  // SetAttribute records a step even when there is nothing to remove, so an absent name is turned
  // away first.
  if (!RawAttribute(Name)) return false;
  OwnerDocument()->SetAttribute(*this, Name, std::nullopt);
  return true;
}

String Element::className() const {
  return RawAttribute(u"class").value_or(String());
}
void Element::setClassName(StringView Value) {
  setAttribute(u"class", Value);
}

// One change, with what is needed to take it back.
struct Document::UndoStep {
  // Attached needs only the node; Detached also the old parent and index; Text the old text; Attr
  // the name and the old value, which is empty when the attribute was absent. Nodes are plain
  // pointers: a removed node stays valid because detached_ keeps it.
  enum class Kind { Attached, Detached, Text, Attr, Moved };
  UndoStep(Kind K, Node* N, Node* P = nullptr, std::size_t I = 0) : kind(K), node(N), parent(P), index(I) {}
  Kind kind;
  Node* node;
  Node* parent;
  std::size_t index;
  String name;
  std::optional<String> value;
  char16_t quote = u'"';
  String text;
  // Moved: the children node[first, first + count) went to parent at index.
  std::size_t first = 0;
  std::size_t count = 0;
};

struct Document::UndoUnit {
  String title;
  std::vector<UndoStep> steps;
};

UndoUnitScope::UndoUnitScope(Document& Doc, StringView Title) : doc_(Doc) {
  doc_.BeginUndoUnit(Title);
}
UndoUnitScope::~UndoUnitScope() {
  doc_.EndUndoUnit();
}

Document::Document()
    : Node(NodeKind::Document, this),
      caret_(std::make_unique<MarkupPointer>(*this)),
      selection_(std::make_unique<SelectionServices>(*this)) {}

Document::~Document() {
  for (MarkupPointer* p : pointers_) p->doc_ = nullptr;
  // The page's nodes go before the names their elements keep here.
  std::vector<std::unique_ptr<Node>> page;
  // The vector is destroyed at the end of this body, while arena_ and the other members still
  // exist.
  children_.TakeAll(*this, page);
}

void Document::Clear() {
  for (MarkupPointer* p : pointers_) p->Unposition();
  selectedControls_.clear();
  selection_->Reset();
  history_.clear();
  redo_.clear();
  open_.reset();
  // A scope still open now ends without effect, since EndUndoUnit returns at depth 0.
  undoDepth_ = 0;
  selectionChangePending_ = false;
  detached_.clear();
  runtimeStyles_.clear();
  layout_.reset();
  std::vector<std::unique_ptr<Node>> old;
  children_.TakeAll(*this, old);
  old.clear();
  // The nodes are all gone: their memory goes back to the heap, for the
  // parse of the next page.
  arena_.Reset();
}

namespace {

Element* ChildElement(const Node* Parent, StringView Tag) {
  if (Parent == nullptr) return nullptr;
  for (std::size_t i = 0; i < Parent->ChildCount(); ++i) {
    Element* e = Parent->Child(i)->AsElement();
    if (e != nullptr && e->IsTag(Tag)) return e;
  }
  return nullptr;
}

}  // namespace

Element* Document::DocumentElement() const {
  return ChildElement(this, u"html");
}
Element* Document::Body() const {
  return ChildElement(DocumentElement(), u"body");
}
Element* Document::Head() const {
  return ChildElement(DocumentElement(), u"head");
}

// A new name enters with kNoTagName and then takes the next number: with 12 names known it gets
// 12. A known name gives back its number. tagNames_ keeps the address of the map's key, so names_
// must not move its keys as it grows.
std::uint32_t Document::TagNameNumber(String&& Name) {
  auto& [name, number] = *names_.try_emplace(std::move(Name), kNoTagName).first;
  if (number == kNoTagName) {
    number = static_cast<std::uint32_t>(tagNames_.size());
    tagNames_.push_back(&name);
  }
  return number;
}

Element* Document::CreateElement(StringView TagName) {
  auto e = NewNode<Element>(this, rtl::LowerCase(TagName));
  Element* raw = e.get();
  detached_.emplace(raw, std::move(e));
  return raw;
}

CharacterNode* Document::CreateTextNode(StringView Text) {
  auto t = NewNode<CharacterNode>(NodeKind::Text, this, Text);
  CharacterNode* raw = t.get();
  detached_.emplace(raw, std::move(t));
  return raw;
}

void Document::Attach(Node& Parent, std::size_t Index, std::unique_ptr<Node> Child) {
  ++changes_;
  Child->parent_ = &Parent;
  Parent.children_.Insert(*this, Index, std::move(Child));
  for (MarkupPointer* p : pointers_) {
    if (p->container_ != &Parent) continue;
    // Inserting at 2 moves a pointer at 3 to 4. A pointer at exactly 2 stays before the new child
    // unless its gravity is Right, when it moves to 3.
    if (p->offset_ > Index || (p->offset_ == Index && p->gravity_ == Gravity::Right)) ++p->offset_;
  }
}

// With CollapsePointers, pointers inside Child move to the spot it leaves in the parent; without
// it they stay on their nodes and travel along. Selected controls inside Child are dropped either
// way. The caller must keep the returned node, or it is destroyed, and must record the undo step.
std::unique_ptr<Node> Document::Detach(Node& Child, bool CollapsePointers) {
  ++changes_;
  Node& parent = *Child.parent_;
  const std::size_t index = Child.IndexInParent();
  if (CollapsePointers) selection_->NodeExiting(Child);
  bool selectionLeaves =
      std::any_of(selectedControls_.begin(), selectedControls_.end(), [&](Element* e) { return e->IsWithin(&Child); });
  for (MarkupPointer* p : pointers_) {
    if (p->container_ == nullptr) continue;
    // IsWithin follows the parent chain, so this must be settled before Child is taken out.
    if (p->container_->IsWithin(&Child)) {
      if (CollapsePointers) {
        selectionLeaves = selectionLeaves || p == caret_.get();
        p->container_ = &parent;
        p->offset_ = index;
      }
    } else if (p->container_ == &parent && p->offset_ > index) {
      --p->offset_;
    }
  }
  std::erase_if(selectedControls_, [&](Element* e) { return e->IsWithin(&Child); });
  std::unique_ptr<Node> owned = parent.children_.Take(index);
  owned->parent_ = nullptr;
  if (selectionLeaves) SelectionChanged();
  return owned;
}

namespace {

// Only elements and the document hold content; an element that can hold none
// refuses it, since it would read back as a different tree.
bool CanHoldChildren(const Node& Parent) {
  if (Parent.Kind() == NodeKind::Document) return true;
  const Element* e = Parent.AsElement();
  return e != nullptr && !e->IsVoid();
}

}  // namespace

void Document::InsertNode(Node& Parent, std::size_t Index, Node& NewChild) {
  auto it = detached_.find(&NewChild);
  // Only a node held directly by detached_ can be inserted; one already in a tree goes through
  // MoveNode. An Index equal to the child count appends. The checks come before the scope, so a
  // refusal leaves no undo unit.
  if (it == detached_.end() || Index > Parent.children_.size() || !CanHoldChildren(Parent) ||
      Parent.IsWithin(&NewChild) || Parent.OwnerDocument() != this) {
    throw EMarkupError(u"The node cannot be inserted there");
  }
  UndoUnitScope scope(*this, String());
  std::unique_ptr<Node> owned = std::move(it->second);
  detached_.erase(it);
  Attach(Parent, Index, std::move(owned));
  Record(UndoStep(UndoStep::Kind::Attached, &NewChild));
}

void Document::RemoveNode(Node& Child) {
  if (Child.parent_ == nullptr || Child.OwnerDocument() != this) throw EMarkupError(u"The node is not in the document");
  UndoUnitScope scope(*this, String());
  Node* parent = Child.parent_;
  const std::size_t index = Child.IndexInParent();
  detached_.emplace(&Child, Detach(Child, true));
  Record(UndoStep(UndoStep::Kind::Detached, &Child, parent, index));
}

// Index counts after Child has been taken out: with A B C, moving A to 2 in the same parent gives
// B C A. An Index past the end appends, where InsertNode throws. Undo reverts the Attached step
// first, which puts the node in detached_, where the Detached step then finds it.
void Document::MoveNode(Node& Child, Node& Parent, std::size_t Index) {
  if (Child.parent_ == nullptr || Parent.IsWithin(&Child) || !CanHoldChildren(Parent)) {
    throw EMarkupError(u"The node cannot be moved there");
  }
  UndoUnitScope scope(*this, String());
  Node* oldParent = Child.parent_;
  const std::size_t oldIndex = Child.IndexInParent();
  // Pointers go along unless the node leaves the page.
  std::unique_ptr<Node> owned = Detach(Child, RootOf(Child) == this && RootOf(Parent) != this);
  Record(UndoStep(UndoStep::Kind::Detached, &Child, oldParent, oldIndex));
  if (Index > Parent.children_.size()) Index = Parent.children_.size();
  Attach(Parent, Index, std::move(owned));
  Record(UndoStep(UndoStep::Kind::Attached, &Child));
}

void Document::MoveNodes(Node& From, std::size_t First, std::size_t Count, Node& Parent, std::size_t Index) {
  if (First + Count > From.children_.size()) throw EMarkupError(u"The nodes to move are not there");
  bool refused = &From == &Parent || Index > Parent.children_.size() || !CanHoldChildren(Parent);
  // A Parent inside one of the moved nodes would turn the tree into a loop.
  for (std::size_t i = 0; i < Count && !refused; ++i) refused = Parent.IsWithin(From.children_[First + i]);
  if (refused) throw EMarkupError(u"The nodes cannot be moved there");
  if (Count == 0) return;
  UndoUnitScope scope(*this, String());
  MoveRange(From, First, Count, Parent, Index);
  UndoStep step(UndoStep::Kind::Moved, &From, &Parent, Index);
  step.first = First;
  step.count = Count;
  Record(std::move(step));
}

void Document::SpliceText(CharacterNode& TextNode, std::size_t Offset, std::size_t Count, StringView Text) {
  const StringView data = TextNode.Data();
  if (Offset > data.size() || Count > data.size() - Offset) throw EMarkupError(u"The text position is out of range");
  String spliced(data.substr(0, Offset));
  spliced += Text;
  spliced += data.substr(Offset + Count);
  UndoUnitScope scope(*this, String());
  UndoStep step(UndoStep::Kind::Text, &TextNode);
  // Copied because SetData frees the block that data views.
  step.text = String(data);
  Record(std::move(step));
  ++changes_;
  TextNode.sourceOffset_ = -1;
  TextNode.SetData(spliced);
  for (MarkupPointer* p : pointers_) {
    if (p->container_ != &TextNode) continue;
    // Replacing 3 characters at 2 in "abcdef" by "XY" gives "abXYf", and a pointer at 6 moves to 6
    // - 3 + 2 = 5. Pointers at 3, 4 or 5 go to 2, or to 4 with gravity Right; one at 2 moves to 4
    // only with gravity Right.
    if (p->offset_ > Offset + Count) {
      p->offset_ = p->offset_ - Count + Text.size();
    } else if (p->offset_ > Offset || (p->offset_ == Offset && p->gravity_ == Gravity::Right)) {
      p->offset_ = Offset + (p->gravity_ == Gravity::Right ? Text.size() : 0);
    }
  }
}

// TextNode must have a parent to take the new sibling. Pointers after Offset are noted first,
// because SpliceText would pull them back to Offset: splitting "hello world" at 5 puts a pointer
// at 8 at 3 in the rest. One exactly at Offset stays at the end of the first part.
CharacterNode& Document::SplitText(CharacterNode& TextNode, std::size_t Offset) {
  UndoUnitScope scope(*this, String());
  std::vector<std::pair<MarkupPointer*, std::size_t>> moving;
  for (MarkupPointer* p : pointers_) {
    if (p->container_ == &TextNode && p->offset_ > Offset) moving.emplace_back(p, p->offset_ - Offset);
  }
  CharacterNode& rest = *CreateTextNode(TextNode.Data().substr(Offset));
  SpliceText(TextNode, Offset, TextNode.Data().size() - Offset, String());
  InsertNode(*TextNode.parent_, TextNode.IndexInParent() + 1, rest);
  for (auto& [p, offset] : moving) {
    p->container_ = &rest;
    p->offset_ = offset;
  }
  return rest;
}

void Document::SetAttribute(Element& E, StringView Name, std::optional<String> Value) {
  UndoUnitScope scope(*this, String());
  const String name = rtl::LowerCase(Name);
  auto& attrs = E.attributes_;
  auto it = std::find_if(attrs.begin(), attrs.end(), [&](const Attribute& a) { return a.Name() == name; });
  UndoStep step(UndoStep::Kind::Attr, &E);
  step.name = name;
  // Lets an undo put a removed attribute back among its neighbours.
  step.index = static_cast<std::size_t>(it - attrs.begin());
  if (it != attrs.end()) {
    step.value = String(it->Value());
    step.quote = it->Quote();
  }
  Record(std::move(step));
  ++changes_;
  if (!Value) {
    if (it != attrs.end()) attrs.erase(*this, it);
  } else if (it != attrs.end()) {
    // A value set is written in double quotes; an undo gives back the page's.
    attrs.SetValue(*this, it, *Value, u'"');
  } else {
    attrs.emplace_back(*this, name, StringView(*Value));
  }
}

void Document::BeginUndoUnit(StringView Title) {
  if (undoDepth_++ > 0) {
    // The editing methods open their units with an empty title, so the first title that is not
    // empty names the whole unit.
    if (open_->title.empty()) open_->title = String(Title);
    return;
  }
  open_ = std::make_unique<UndoUnit>(UndoUnit{String(Title), {}});
  selection_->UndoUnitOpened();
}

// True only when the outermost unit closes with steps in it. An empty unit leaves no entry and
// keeps redo_, while a recorded one clears it, since the redo steps no longer fit the changed
// tree.
bool Document::EndUndoUnit() {
  if (undoDepth_ == 0 || --undoDepth_ > 0) return false;
  const bool recorded = !open_->steps.empty();
  if (recorded) {
    history_.push_back(std::move(*open_));
    redo_.clear();
  }
  open_.reset();
  selection_->UndoUnitClosed();
  if (recorded && OnChange) OnChange();
  // The flag is cleared before the call, so a handler that changes the selection again can set it
  // anew.
  if (std::exchange(selectionChangePending_, false) && OnSelectionChange) OnSelectionChange();
  return recorded;
}

// Takes back only the outermost unit; at a deeper level it just closes the inner one, whose steps
// stay in the outer unit. Nothing goes to history_ or redo_, and OnChange is not called. An
// enclosing UndoUnitScope then finds depth 0 and does nothing.
void Document::RevertUndoUnit() {
  if (undoDepth_ != 1) {
    EndUndoUnit();
    return;
  }
  undoDepth_ = 0;
  const std::unique_ptr<UndoUnit> unit = std::move(open_);
  reverting_ = true;
  for (auto it = unit->steps.rbegin(); it != unit->steps.rend(); ++it) Revert(*it);
  reverting_ = false;
  selection_->UndoUnitClosed();
  if (std::exchange(selectionChangePending_, false) && OnSelectionChange) OnSelectionChange();
}

std::size_t Document::UndoCount() const {
  return history_.size();
}

std::size_t Document::RedoCount() const {
  return redo_.size();
}

const String& Document::UndoTitle(std::size_t Index) const {
  return history_.at(Index).title;
}

void Document::Record(UndoStep Step) {
  if (!reverting_ && open_) open_->steps.push_back(std::move(Step));
}

// Takes Step back and returns the step that would do it again, built from the present state. Steps
// must come in reverse order, since an index or an entry in detached_ fits only the tree as it
// stood right after the step.
Document::UndoStep Document::Revert(UndoStep& Step) {
  ++changes_;
  switch (Step.kind) {
    case UndoStep::Kind::Attached: {
      UndoStep inverse(UndoStep::Kind::Detached, Step.node, Step.node->parent_, Step.node->IndexInParent());
      detached_.emplace(Step.node, Detach(*Step.node, true));
      return inverse;
    }
    case UndoStep::Kind::Detached: {
      auto it = detached_.find(Step.node);
      std::unique_ptr<Node> owned = std::move(it->second);
      detached_.erase(it);
      Attach(*Step.parent, Step.index, std::move(owned));
      return UndoStep(UndoStep::Kind::Attached, Step.node);
    }
    case UndoStep::Kind::Text: {
      auto& text = static_cast<CharacterNode&>(*Step.node);
      UndoStep inverse(UndoStep::Kind::Text, &text);
      inverse.text = String(text.Data());
      text.SetData(Step.text);
      // Offsets are only cut to the restored length: when the text goes from 9 characters to 4, an
      // offset of 7 becomes 4.
      for (MarkupPointer* p : pointers_) {
        if (p->container_ == &text) p->offset_ = std::min(p->offset_, text.Data().size());
      }
      return inverse;
    }
    case UndoStep::Kind::Moved: {
      MoveRange(*Step.parent, Step.index, Step.count, *Step.node, Step.first);
      // The two ends swap: for 3 children moved from first 2 to index 0, the inverse has first 0
      // and index 2.
      UndoStep inverse(UndoStep::Kind::Moved, Step.parent, Step.node, Step.first);
      inverse.first = Step.index;
      inverse.count = Step.count;
      return inverse;
    }
    case UndoStep::Kind::Attr:
      break;
  }
  auto& attrs = static_cast<Element&>(*Step.node).attributes_;
  auto it = std::find_if(attrs.begin(), attrs.end(), [&](const Attribute& a) { return a.Name() == Step.name; });
  UndoStep inverse(UndoStep::Kind::Attr, Step.node, nullptr, static_cast<std::size_t>(it - attrs.begin()));
  inverse.name = Step.name;
  if (it != attrs.end()) {
    inverse.value = String(it->Value());
    inverse.quote = it->Quote();
  }
  if (!Step.value) {
    if (it != attrs.end()) attrs.erase(*this, it);
  } else if (it != attrs.end()) {
    attrs.SetValue(*this, it, *Step.value, Step.quote);
  } else {
    attrs.emplace(*this, attrs.begin() + static_cast<std::ptrdiff_t>(std::min(Step.index, attrs.size())), Step.name,
                  StringView(*Step.value), Step.quote);
  }
  return inverse;
}

// Inverses are pushed while walking backwards: steps 1 2 3 give their inverses as 3 2 1, and the
// next replay, again from the end, handles them as 1 2 3. A unit still open is closed first; if it
// holds steps, that empties redo_, and Redo then returns false.
bool Document::Replay(std::vector<UndoUnit>& From, std::vector<UndoUnit>& To) {
  while (undoDepth_ > 0) EndUndoUnit();
  if (From.empty()) return false;
  UndoUnit unit = std::move(From.back());
  From.pop_back();
  UndoUnit inverse{unit.title, {}};
  inverse.steps.reserve(unit.steps.size());
  reverting_ = true;
  for (auto it = unit.steps.rbegin(); it != unit.steps.rend(); ++it) inverse.steps.push_back(Revert(*it));
  reverting_ = false;
  To.push_back(std::move(inverse));
  if (OnChange) OnChange();
  if (std::exchange(selectionChangePending_, false) && OnSelectionChange) OnSelectionChange();
  return true;
}

bool Document::Undo() {
  return Replay(history_, redo_);
}

bool Document::Redo() {
  return Replay(redo_, history_);
}

// While a unit is open or being reverted the notice waits, so the handler runs once and sees the
// finished change.
void Document::SelectionChanged() {
  if (undoDepth_ > 0 || reverting_) {
    selectionChangePending_ = true;
  } else if (OnSelectionChange) {
    OnSelectionChange();
  }
}

// Replaces the list rather than adding to it. The elements are not owned; Detach drops those that
// leave with a node.
void Document::SelectControls(std::vector<Element*> Controls) {
  selectedControls_ = std::move(Controls);
  selection_->ControlsSelected();
}

}  // namespace browser
