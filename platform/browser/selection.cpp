/*
 * Keeps a document's selection as a type, a listener and a list of segments. Text segments are
 * pairs of markup pointers held here, while selected elements stand in the document's own
 * selectedControls_, so counting and reading segments branch on the type. Starting a selection
 * goes through ChangeType, which drops the old segments; new ones are then added one at a time and
 * must suit the type. Hooks called by the document pass undo units and leaving elements on to the
 * listener, whose exceptions end in Tell.
 */
#include "platform/browser/selection.h"

#include <algorithm>

#include "platform/browser/markup.h"

namespace browser {

struct SelectionServices::Segment {
  explicit Segment(Document& Doc) : Start(Doc), End(Doc) {}
  MarkupPointer Start;
  MarkupPointer End;
};

namespace {

// The browser takes no answer from a listener: what one raises goes no further.
template <class Call>
void Tell(SelectionServicesListener* Listener, Call call) {
  if (Listener == nullptr) return;
  try {
    call(*Listener);
  } catch (...) {
  }
}

}  // namespace

SelectionServices::SelectionServices(Document& Doc) : doc_(Doc) {}

SelectionServices::~SelectionServices() = default;

void SelectionServices::ChangeType(SelectionType Type, std::shared_ptr<SelectionServicesListener> Listener) {
  // This local keeps the old listener alive through its own last call below, even where the
  // selection held the only reference; listener_ is the new one by then.
  const std::shared_ptr<SelectionServicesListener> old = std::exchange(listener_, std::move(Listener));
  type_ = Type;
  segments_.clear();
  // A Control type leaves the list alone, so that ControlsSelected keeps the elements the document
  // has listed; SetSelectionType empties it beforehand instead.
  if (Type != SelectionType::Control) doc_.selectedControls_.clear();
  Tell(old.get(), [&](SelectionServicesListener& l) { l.OnChangeType(Type, listener_.get()); });
  doc_.SelectionChanged();
}

void SelectionServices::SetSelectionType(SelectionType Type, std::shared_ptr<SelectionServicesListener> Listener) {
  if (Type == SelectionType::Control) doc_.selectedControls_.clear();
  ChangeType(Type, std::move(Listener));
}

void SelectionServices::AddSegment(const MarkupPointer& Start, const MarkupPointer& End) {
  if (type_ == SelectionType::Control) throw EMarkupError(u"A control selection takes no text segment");
  // The ends may come in either order: with Start behind End, Compare gives more than 0 and the
  // two are swapped, which keeps each segment's Start at or before its End.
  const bool ordered = Start.Compare(End) <= 0;
  auto segment = std::make_unique<Segment>(doc_);
  segment->Start.MoveToPointer(ordered ? Start : End);
  segment->End.MoveToPointer(ordered ? End : Start);
  segments_.push_back(std::move(segment));
  // The caret tells of its own move; a segment that ends where it stands is
  // still a change.
  if (doc_.Caret().IsPositioned() && doc_.Caret().Compare(segments_.back()->End) == 0) {
    doc_.SelectionChanged();
  } else {
    doc_.Caret().MoveToPointer(segments_.back()->End);
  }
}

void SelectionServices::AddElementSegment(Element& E) {
  if (type_ != SelectionType::Control) throw EMarkupError(u"Only a control selection takes elements");
  if (E.OwnerDocument() != &doc_ || E.Parent() == nullptr) throw EMarkupError(u"The element is not in the document");
  doc_.selectedControls_.push_back(&E);
  doc_.SelectionChanged();
}

std::size_t SelectionServices::SegmentCount() const {
  return type_ == SelectionType::Control ? doc_.SelectedControls().size() : segments_.size();
}

void SelectionServices::GetSegment(std::size_t Index, MarkupPointer& Start, MarkupPointer& End) const {
  if (Index >= SegmentCount()) throw EMarkupError(u"The selection has no such segment");
  if (type_ == SelectionType::Control) {
    // The places are worked out at each call from where the element stands now, just outside it on
    // both sides.
    Element& e = *doc_.SelectedControls()[Index];
    Start.MoveAdjacentToElement(e, Adjacency::BeforeBegin);
    End.MoveAdjacentToElement(e, Adjacency::AfterEnd);
    return;
  }
  Start.MoveToPointer(segments_[Index]->Start);
  End.MoveToPointer(segments_[Index]->End);
}

void SelectionServices::NodeExiting(Node& N) {
  Element* e = N.AsElement();
  if (listener_ == nullptr || e == nullptr) return;
  // One end inside the element is enough; an element lying wholly between a segment's two ends
  // holds neither and goes unreported. An unpositioned pointer is ruled out before its container
  // is used.
  const auto within = [&](const MarkupPointer& p) { return p.IsPositioned() && p.Container()->IsWithin(e); };
  const bool holds = type_ == SelectionType::Control
                         ? std::any_of(doc_.SelectedControls().begin(), doc_.SelectedControls().end(),
                                       [&](Element* c) { return c->IsWithin(e); })
                         : std::any_of(segments_.begin(), segments_.end(),
                                       [&](const auto& s) { return within(s->Start) || within(s->End); });
  if (!holds) return;
  MarkupPointer before(doc_), after(doc_), contentStart(doc_), contentEnd(doc_);
  before.MoveAdjacentToElement(*e, Adjacency::BeforeBegin);
  after.MoveAdjacentToElement(*e, Adjacency::AfterEnd);
  contentStart.MoveAdjacentToElement(*e, Adjacency::AfterBegin);
  contentEnd.MoveAdjacentToElement(*e, Adjacency::BeforeEnd);
  Tell(listener_.get(),
       [&](SelectionServicesListener& l) { l.OnSelectedElementExit(before, after, contentStart, contentEnd); });
}

void SelectionServices::UndoUnitOpened() {
  Tell(listener_.get(), [](SelectionServicesListener& l) { l.BeginSelectionUndo(); });
}

void SelectionServices::UndoUnitClosed() {
  Tell(listener_.get(), [](SelectionServicesListener& l) { l.EndSelectionUndo(); });
}

void SelectionServices::ControlsSelected() {
  ChangeType(SelectionType::Control, nullptr);
}

// Unlike Empty, this tells neither the old listener nor the document, and it leaves
// selectedControls_ as it is.
void SelectionServices::Reset() {
  type_ = SelectionType::Caret;
  listener_.reset();
  segments_.clear();
}

}  // namespace browser
