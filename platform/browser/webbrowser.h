// The browser control in edit mode, and the routines of its library that the
// editors call: it holds one editable document, with its markup services,
// caret and undo.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/browser/commandtarget.h"
#include "platform/browser/dom.h"
#include "platform/browser/markup.h"
#include "platform/pantil/controls.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/events.h"
#include "platform/rtl/streams.h"
#include "platform/win/ole2.h"

namespace browser {

inline const String sWebBrowserNotAssigned = u"未指定网页浏览器控件";
inline const String sElementCreateError = u"无法创建元素 <%s>: %s";
// The undo units of what the user types and deletes.
inline const String sTypingUndo = u"Typing";
inline const String sDeleteUndo = u"Delete";
inline const String sDragUndo = u"Drag";

// What the selection is, as CurrentElementType tells it.
enum TCurrentElementType {
  cetNone = 0,      // no page, or no caret in it
  cetText = 1,      // text is selected
  cetControl = 2,   // one element is selected as an object
  cetControls = 3,  // several elements are selected as objects
  cetCaret = 4,     // only the caret, nothing selected
};

// The command of OnCommandStateChange that stands for every editing command.
inline constexpr rtl::Integer CSC_UPDATECOMMANDS = -1;

// The event the control raises when the user starts to move a positioned
// object with the mouse.
inline constexpr rtl::Integer DISPID_ONMOVESTART = 1038;

// What the browser tells of a mouse or drag event.
struct THTMLEventObj {
  Element* srcElement = nullptr;
  rtl::Integer offsetX = 0;
  rtl::Integer offsetY = 0;
  rtl::Integer screenX = 0;
  rtl::Integer screenY = 0;
};

// Raised where an editor needs a browser and has none.
RTL_DECLARE_EXCEPTION(EWebBrowserNotAssigned, Exception);

// A windowed control of the class library: it takes and loses the focus as
// the library's forms move it (OnEnter, OnExit).
class TWebBrowserEx : public pantil::TWinControl {
 public:
  explicit TWebBrowserEx(rtl::TComponent* AOwner);
  ~TWebBrowserEx() override;

  using TNotifyEvent = rtl::TEvent<void(rtl::TObject* Sender)>;

  // Shows Html (any text) as the document to edit; forgets the undo history
  // and the modified flag. A page nested deeper than the document reads is
  // refused (EMarkupError) and the page shown stays. Calls BeforeLoadFromStream for stream loads, then
  // OnDocumentComplete once the document is complete.
  void LoadFromString(StringView Html);
  // The page from the stream's position to its end: UTF-16LE after the
  // byte-order mark FF FE, else UTF-8 (a byte-order mark EF BB BF skipped).
  void LoadFromStream(rtl::TStream& Stream);
  // The same, the stream let go once its text is read: a designer's stream
  // is several times its page, and the parse that follows is the load's peak.
  void LoadFromStream(std::unique_ptr<rtl::TStream> Stream);
  // An empty page.
  void Navigate(StringView Url);
  // The page's text as the document now holds it.
  String SaveToString() const;
  // The same, written to the stream as UTF-16LE after the mark FF FE, so
  // that LoadFromStream reads it back.
  void SaveToStream(rtl::TStream& Stream) const;

  // 1 while a page loads, 4 once it is complete (0 before any page).
  rtl::Integer ReadyState() const { return readyState_; }
  // The document changed since it was loaded or the flag was last cleared.
  bool Modified() const;
  void SetModified(bool Value);
  // The base address of the page (Document::BaseURL): set before a load,
  // kept across loads.
  const String& BaseURL() const { return document_->BaseURL(); }
  void SetBaseURL(StringView Value) { document_->SetBaseURL(Value); }
  // Browsing (true) or editing (false, the default).
  bool UserMode() const { return userMode_; }
  void SetUserMode(bool Value) { userMode_ = Value; }

  using TCommandStateChangeEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::Integer Command, bool Enable)>;

  TNotifyEvent BeforeLoadFromStream;
  TNotifyEvent OnDocumentComplete;
  // After each change of the document (a whole undo unit, or an undo).
  TNotifyEvent OnChange;
  // After the caret moved or the selection changed, once per undo unit
  // (not while a page loads).
  TNotifyEvent OnSelectionChange;
  // The editing commands' states may have changed (Command is
  // CSC_UPDATECOMMANDS, Enable true): after each change of the document, of
  // the selection and of a switch command.
  TCommandStateChangeEvent OnCommandStateChange;
  // The page's window lost the focus (after OnExit).
  TNotifyEvent OnBlur;
  // Asked before the user selects a control; false keeps the selection.
  using TControlSelectEvent = rtl::TEvent<bool(rtl::TObject* Sender)>;
  TControlSelectEvent OnControlSelect;
  // The user clicks E to select it as an object: selected unless
  // OnControlSelect refuses (false then).
  bool ClickControl(Element& E);
  // E lies inside (or is) an object the control's own drag carries.
  bool InDraggedObject(const Element& E) const;
  // The user starts to move a selected object that is positioned absolutely
  // (DispID DISPID_ONMOVESTART; the event's source is the object pressed,
  // its screen point where the button went down): false stops the
  // control's own move. The control here has no move of its own.
  using TControlMoveEvent = rtl::TEvent<bool(rtl::TObject* Sender, const THTMLEventObj& Event, rtl::Integer DispID)>;
  TControlMoveEvent OnControlMove;
  // Asked for the drop target of each page when it is loaded, with the
  // control's own (drops of markup and text at the caret): a target set in
  // NewDropTarget takes the drags over the control's window instead.
  using TGetDropTargetEvent = rtl::TEvent<void(rtl::TObject* Sender, const rtl::ComPtr<win::IDropTarget>& DropTarget,
                                               rtl::ComPtr<win::IDropTarget>& NewDropTarget)>;
  TGetDropTargetEvent OnGetDropTarget;

  // Heard before OnCommandStateChange, so that what its handler reads is up
  // to date; one listener per Owner, dropped by Owner.
  void AddCommandStateListener(const void* Owner, std::function<void()> Listener);
  void RemoveCommandStateListener(const void* Owner);

  // The element at the selection: the first selected object, the element
  // around the selected text, or the element that holds the caret; null
  // without a page.
  Element* CurrentElement() const;
  TCurrentElementType CurrentElementType() const;

  // Null until a page has been loaded.
  Document* GetActiveDocument() const { return loaded_ ? document_.get() : nullptr; }
  // The services and caret of the document; EMarkupError before a page is loaded.
  MarkupServices& GetMarkupServices();
  HTMLCaret& GetCaret();
  // Takes back the last undo unit; false when there is nothing to undo.
  bool Undo();
  // Makes again what the last undo took back; false when there is nothing.
  bool Redo();
  // The editing commands by number; their state bits (CommandState).
  OleCommandTarget& CommandTarget() { return commandTarget_; }
  rtl::Cardinal CommandState(rtl::Cardinal CmdID) const { return commandTarget_.QueryStatus(CmdID); }

 protected:
  void DoExit() override;
  // The user's clicks and keys. A press of the left button takes the focus;
  // while the page is edited (loaded, and not browsed) it selects the object
  // under it (a second press goes into an object that holds text), or puts
  // the caret at the nearest text. A typed character replaces the selected
  // text or goes in at the caret; Backspace and Delete take out the
  // selection, or the character of the caret's line before or after the
  // caret; Left, Right, Home and End move the caret. Each edit is one undo
  // unit. With Ctrl, Z undoes, Y redoes, and B, I and U switch bold, italic
  // and underline. The control's own OnKeyDown and OnKeyPress come first,
  // and a key they zero does nothing. A press on a selected object and a
  // move of the mouse with the button held beyond the system's drag distance
  // starts to move the object: OnControlMove for a positioned one; the
  // selected objects in the flow are dragged as their markup (an OLE drag,
  // see DragObjects).
  void MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) override;
  void MouseMove(pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) override;
  void MouseUp(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) override;
  void KeyDown(rtl::Word& Key, pantil::TShiftState Shift) override;
  void KeyPress(rtl::Char& Key) override;

 private:
  friend class OleCommandTarget;
  // A load: Read puts the page into the document; a page it refuses
  // leaves the one shown as it was.
  void Load(const std::function<void()>& Read);
  // The stream's page, told to BeforeLoadFromStream first; Release, when
  // given, lets the stream go once the page is read from it.
  void LoadStream(rtl::TStream& Stream, const std::function<void()>& Release);
  void LoadText(String&& Text);
  void RequireLoaded() const;
  // The document while the user may edit it; null otherwise.
  Document* EditedDocument() const;
  void ClickAt(Document& Doc, rtl::Integer X, rtl::Integer Y);
  // The user drags the selected object pressed at the client point.
  void MoveObject(Element& Object, pantil::TPoint At);
  // Drags the selected objects as their markup: dropped where the target
  // moves them, they leave their place in the same undo unit as the drop;
  // copied, they stay; given up, the page is as it was.
  void DragObjects(Document& Doc);
  // The page's drop target (the control's own, or the one OnGetDropTarget
  // gives) takes the drags over the control's window.
  void RegisterDropTarget();
  void Type(Document& Doc, rtl::Char C);
  void DeleteCharacter(Document& Doc, bool Backward);
  void MoveCaret(Document& Doc, rtl::Word Key);
  void SelectionChanged();
  void CommandStatesChanged();

  std::unique_ptr<Document> document_;
  std::unique_ptr<MarkupServices> services_;
  std::unique_ptr<HTMLCaret> caret_;
  OleCommandTarget commandTarget_{*this};
  std::vector<std::pair<const void*, std::function<void()>>> stateListeners_;
  bool loaded_ = false;
  // Where the left button went down in the page; none once it is up or the
  // mouse went far enough to drag.
  std::optional<pantil::TPoint> pressedAt_;
  // The objects of the control's own drag while it runs: nothing dragged
  // lands inside them.
  std::vector<Element*> dragged_;
  bool userMode_ = false;
  rtl::Integer readyState_ = 0;
  // The document's change count when it was last unmodified; none while it
  // is marked modified without a change.
  std::optional<std::uint64_t> savedChanges_ = 0;
};

// Moves Pointer to a place where new content may go: inside the body and not
// inside a script, style or other element whose text is taken as it stands.
// An unpositioned pointer goes to the end of the body.
void ValidateInsertablePosition(TWebBrowserEx& Browser, MarkupPointer& Pointer);

// The error box for an element that could not be created.
void ShowElementCreateError(StringView Tag, StringView Message);

}  // namespace browser
