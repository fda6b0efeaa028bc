// The document's selection as the selection services see it: a caret, text
// segments or elements selected as objects, with a listener that hears what
// happens to it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/browser/dom.h"

namespace browser {

enum class SelectionType { Caret, Text, Control };

// Told about the selection it was set with. Calls come while the document
// is changing: a listener must not change the document itself.
class SelectionServicesListener {
 public:
  virtual ~SelectionServicesListener() = default;
  // Around every outermost undo unit opened while the selection is set.
  virtual void BeginSelectionUndo() = 0;
  virtual void EndSelectionUndo() = 0;
  // An element that holds the selection (a selected object, or an element
  // around a segment's end) leaves the document: the places before and
  // after it and those of its content, taken just before it goes.
  virtual void OnSelectedElementExit(const MarkupPointer& ElementStart, const MarkupPointer& ElementEnd,
                                     const MarkupPointer& ContentStart, const MarkupPointer& ContentEnd) = 0;
  // The selection became one of another type, or was set anew; NewListener
  // is the new selection's (null when it has none).
  virtual void OnChangeType(SelectionType NewType, SelectionServicesListener* NewListener) = 0;
  virtual String GetTypeDetail() = 0;
};

class SelectionServices {
 public:
  explicit SelectionServices(Document& Doc);
  ~SelectionServices();
  SelectionServices(const SelectionServices&) = delete;
  SelectionServices& operator=(const SelectionServices&) = delete;

  // Starts a selection of the type without segments (a control selection
  // of no element); the listener of the one before hears of it.
  void SetSelectionType(SelectionType Type, std::shared_ptr<SelectionServicesListener> Listener);
  // A segment of a text selection; the caret goes to its end. EMarkupError
  // unless the selection is a text or caret selection.
  void AddSegment(const MarkupPointer& Start, const MarkupPointer& End);
  // An element of a control selection. EMarkupError unless the selection is
  // a control selection.
  void AddElementSegment(Element& E);
  SelectionType GetSelectionType() const { return type_; }
  SelectionServicesListener* GetSelectionServicesListener() const { return listener_.get(); }
  std::size_t SegmentCount() const;
  // The places of a text segment (Start before End).
  void GetSegment(std::size_t Index, MarkupPointer& Start, MarkupPointer& End) const;
  // Nothing selected: the caret stays where it is.
  void Empty() { SetSelectionType(SelectionType::Caret, nullptr); }

 private:
  friend class Document;
  struct Segment;
  // Hooks of the document.
  void NodeExiting(Node& N);
  void UndoUnitOpened();
  void UndoUnitClosed();
  void ControlsSelected();
  void Reset();
  void ChangeType(SelectionType Type, std::shared_ptr<SelectionServicesListener> Listener);

  Document& doc_;
  SelectionType type_ = SelectionType::Caret;
  std::shared_ptr<SelectionServicesListener> listener_;
  std::vector<std::unique_ptr<Segment>> segments_;
};

}  // namespace browser
