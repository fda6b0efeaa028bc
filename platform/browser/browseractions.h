// The editing actions of the browser library: each is bound to the browser
// of a command updater, shows whether its command applies to what is
// selected there, and runs it on the document as one undo unit.
#pragma once

#include "platform/browser/commandupdater.h"
#include "platform/pantil/actnlist.h"

namespace browser {

class TWebBrowserAction : public pantil::TCustomAction {
 public:
  explicit TWebBrowserAction(rtl::TComponent* AOwner);
  ~TWebBrowserAction() override;

  TWebBrowserCommandUpdater* CommandUpdater() const { return updater_; }
  void SetCommandUpdater(TWebBrowserCommandUpdater* Value);
  // The updater's browser; null without an updater or a bound browser.
  TWebBrowserEx* Browser() const;

  // An OnUpdate handler (of the action or its list) decides alone;
  // otherwise the action is enabled only with an editable document whose
  // selection it applies to, and checked when its state is on there.
  bool Update() override;
  // Updates first; a disabled action does nothing (false). An OnExecute
  // handler replaces the action's own command. The updater hears of every
  // command run, within the command's undo unit.
  bool Execute() override;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // The command number the updater is told of (0: none of the browser's).
  virtual rtl::Cardinal CommandID() const { return 0; }
  // Whether Execute runs the command in an undo unit of its own; an action
  // whose handler keeps its changes in a unit it closes itself runs in none.
  virtual bool RunsInAnUndoUnit() const { return true; }
  virtual bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) = 0;
  virtual bool IsChecked(TWebBrowserEx&, Document&) { return false; }
  virtual void Run(TWebBrowserEx& Browser, Document& Doc) = 0;
  void SetTexts(StringView Caption, StringView Hint, pantil::TShortCut ShortCut = 0);

 private:
  TWebBrowserCommandUpdater* updater_ = nullptr;
};

// An action that runs one of the browser's commands; its state is the
// command's state bits as the browser answers them at the update (the
// updater keeps them too, for those who ask it).
class TWebBrowserCommandAction : public TWebBrowserAction {
 public:
  TWebBrowserCommandAction(rtl::TComponent* AOwner, rtl::Cardinal CmdID);

 protected:
  rtl::Cardinal CommandID() const override { return cmdID_; }
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  bool IsChecked(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;

 private:
  rtl::Cardinal cmdID_;
};

// Its checked state is the user's switch, not the command's state: running
// it flips the switch and hands the new state to the browser.
class TWebBrowserZeroBorder : public TWebBrowserCommandAction {
 public:
  explicit TWebBrowserZeroBorder(rtl::TComponent* AOwner);

 protected:
  bool IsChecked(TWebBrowserEx&, Document&) override { return Checked(); }
  void Run(TWebBrowserEx& Browser, Document& Doc) override;
};

class TWebBrowserAbsolutePosition : public TWebBrowserCommandAction {
 public:
  explicit TWebBrowserAbsolutePosition(rtl::TComponent* AOwner);
};

// Lines up or sizes the selected controls after the first of them (the
// primary); needs two controls or more.
enum class ControlsArrangement {
  AlignLeft,
  AlignRight,
  AlignTop,
  AlignBottom,
  AlignVerticalCenters,
  AlignHorizontalCenters,
  SameWidth,
  SameHeight,
  SameSize
};

class TWebBrowserControlsAction : public TWebBrowserAction {
 public:
  TWebBrowserControlsAction(rtl::TComponent* AOwner, ControlsArrangement Arrangement);

 protected:
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;

 private:
  ControlsArrangement arrangement_;
};

#define KVW_CONTROLS_ACTION(Name, Arrangement)                                                                      \
  class Name : public TWebBrowserControlsAction {                                                                   \
   public:                                                                                                          \
    explicit Name(rtl::TComponent* AOwner) : TWebBrowserControlsAction(AOwner, ControlsArrangement::Arrangement) {} \
  };
KVW_CONTROLS_ACTION(TWebBrowserAlignControlsLeft, AlignLeft)
KVW_CONTROLS_ACTION(TWebBrowserAlignControlsRight, AlignRight)
KVW_CONTROLS_ACTION(TWebBrowserAlignControlsTop, AlignTop)
KVW_CONTROLS_ACTION(TWebBrowserAlignControlsBottom, AlignBottom)
KVW_CONTROLS_ACTION(TWebBrowserAlignVerticalCenters, AlignVerticalCenters)
KVW_CONTROLS_ACTION(TWebBrowserAlignHorizontalCenters, AlignHorizontalCenters)
KVW_CONTROLS_ACTION(TWebBrowserMakeSameWidth, SameWidth)
KVW_CONTROLS_ACTION(TWebBrowserMakeSameHeight, SameHeight)
KVW_CONTROLS_ACTION(TWebBrowserMakeSameSize, SameSize)
#undef KVW_CONTROLS_ACTION

// Changes the table around the caret (or the selected table): needs a
// table cell at the caret, or a table selected as an object for deleting
// the whole table.
enum class TableEdit {
  DeleteTable,
  MoveRowUp,
  MoveRowDown,
  DeleteCell,
  InsertCell,
  DeleteRow,
  InsertRowAbove,
  InsertRowBelow,
  InsertColumnLeft,
  InsertColumnRight,
  DeleteColumn
};

class TWebBrowserTableEditAction : public TWebBrowserAction {
 public:
  TWebBrowserTableEditAction(rtl::TComponent* AOwner, TableEdit Edit);
  TableEdit Edit() const { return edit_; }

 protected:
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;

 private:
  TableEdit edit_;
};

class TWebBrowserTableDelete : public TWebBrowserTableEditAction {
 public:
  explicit TWebBrowserTableDelete(rtl::TComponent* AOwner)
      : TWebBrowserTableEditAction(AOwner, TableEdit::DeleteTable) {}
};
class TWebBrowserTableMoveRow : public TWebBrowserTableEditAction {
 public:
  TWebBrowserTableMoveRow(rtl::TComponent* AOwner, bool Down)
      : TWebBrowserTableEditAction(AOwner, Down ? TableEdit::MoveRowDown : TableEdit::MoveRowUp) {}
};
class TWebBrowserTableDeleteCell : public TWebBrowserTableEditAction {
 public:
  explicit TWebBrowserTableDeleteCell(rtl::TComponent* AOwner)
      : TWebBrowserTableEditAction(AOwner, TableEdit::DeleteCell) {}
};
class TWebBrowserTableInsertCell : public TWebBrowserTableEditAction {
 public:
  explicit TWebBrowserTableInsertCell(rtl::TComponent* AOwner)
      : TWebBrowserTableEditAction(AOwner, TableEdit::InsertCell) {}
};
class TWebBrowserTableDeleteRow : public TWebBrowserTableEditAction {
 public:
  explicit TWebBrowserTableDeleteRow(rtl::TComponent* AOwner)
      : TWebBrowserTableEditAction(AOwner, TableEdit::DeleteRow) {}
};
class TWebBrowserTableInsertRow : public TWebBrowserTableEditAction {
 public:
  TWebBrowserTableInsertRow(rtl::TComponent* AOwner, bool Below)
      : TWebBrowserTableEditAction(AOwner, Below ? TableEdit::InsertRowBelow : TableEdit::InsertRowAbove) {}
};
class TWebBrowserTableInsertColumn : public TWebBrowserTableEditAction {
 public:
  TWebBrowserTableInsertColumn(rtl::TComponent* AOwner, bool Right)
      : TWebBrowserTableEditAction(AOwner, Right ? TableEdit::InsertColumnRight : TableEdit::InsertColumnLeft) {}
};
class TWebBrowserTableDeleteColumn : public TWebBrowserTableEditAction {
 public:
  explicit TWebBrowserTableDeleteColumn(rtl::TComponent* AOwner)
      : TWebBrowserTableEditAction(AOwner, TableEdit::DeleteColumn) {}
};

// Puts a new element of its tag around the selected text (within one
// container), or empty at the caret where content may go; not while objects
// are selected. OnElementCreated hears of the element, inside the same undo
// unit.
class TWebBrowserInsertTag : public TWebBrowserAction {
 public:
  using TElementCreatedEvent = rtl::TEvent<void(rtl::TObject* Sender, Element* NewElement)>;
  // Caption the tag, hint "插入 <tag> 标签" in lower case.
  TWebBrowserInsertTag(rtl::TComponent* AOwner, StringView Tag);
  const String& Tag() const { return tag_; }

  TElementCreatedEvent OnElementCreated;

 protected:
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;

 private:
  String tag_;
};

class TWebBrowserInsertFormTag : public TWebBrowserInsertTag {
 public:
  explicit TWebBrowserInsertFormTag(rtl::TComponent* AOwner) : TWebBrowserInsertTag(AOwner, u"FORM") {}
};

}  // namespace browser
