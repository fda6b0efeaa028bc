// The user's clicks and keys in the browser control: what a user does to
// edit a page, as the control in edit mode takes it.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/browser/display.h"
#include "platform/browser/dragsource.h"
#include "platform/browser/editable.h"
#include "platform/browser/elements.h"
#include "platform/browser/layout.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/forms.h"

namespace browser {

namespace {

Element* ParentElement(const Element& E) {
  return E.Parent() != nullptr ? E.Parent()->AsElement() : nullptr;
}

bool PositionedAbsolutely(Element& E) {
  return rtl::SameText(HTMLCurrentStyle(E).position(), u"absolute");
}

// The element a click on Hit selects as an object: the nearest one around
// it, itself included, that can be selected so. A click in a cell or a
// caption, as in the body, goes into their text, unless the cell stands
// where it is placed (positioned absolutely); a row is no object of its own.
Element* ObjectAt(Element& Hit) {
  for (Element* e = &Hit; e != nullptr; e = ParentElement(*e)) {
    if (e->IsTag(u"body")) return nullptr;
    const bool tablePart = e->IsTag(u"td") || e->IsTag(u"th") || e->IsTag(u"caption") || e->IsTag(u"tr");
    if (tablePart && !PositionedAbsolutely(*e)) {
      if (e->IsTag(u"tr")) continue;
      return nullptr;
    }
    if (GetIsEditableElement(*e, {efSelectableControl})) return e;
  }
  return nullptr;
}

// The system's drag rectangle: a press becomes a drag once the mouse leaves
// the square this far around it.
constexpr rtl::Integer kDragDistance = 2;

// An object whose content the user does not reach by a click or a key: an
// image, a form control, a frame (a table's cells hold text, though).
bool Opaque(const Element& E) {
  return (IsControlElement(E) && !E.IsTag(u"table")) || E.IsVoid();
}

// Text the user edits: in the body, and neither taken as it stands nor
// inside an opaque object.
bool InEditedText(const Document& Doc, const Node& Text) {
  const Element* body = Doc.Body();
  if (body == nullptr || !Text.IsWithin(body)) return false;
  for (const Node* n = Text.Parent(); n != body; n = n->Parent()) {
    const Element* e = n->AsElement();
    if (e != nullptr && (TakesRawText(*e) || Opaque(*e))) return false;
  }
  return true;
}

bool IsHighSurrogate(char16_t C) {
  return C >= 0xD800 && C < 0xDC00;
}

bool IsLowSurrogate(char16_t C) {
  return C >= 0xDC00 && C < 0xE000;
}

// One character of a text node, a surrogate pair taken whole.
struct Character {
  CharacterNode* Text;
  std::size_t Start;
  std::size_t End;
};

// The character the user sees next to the place, after it (Forward) or
// before it, in text the user edits; none at the end of the page's text.
// White space that collapses takes no room, and is passed by.
std::optional<Character> CharacterBeside(Document& Doc, const MarkupPointer& Place, bool Forward) {
  MarkupPointer p(Doc);
  p.MoveToPointer(Place);
  while (p.MoveUnit(Forward ? MoveUnitAction::NextChar : MoveUnitAction::PrevChar)) {
    // A move that passes a character ends in its text node.
    if (!InEditedText(Doc, *p.Container())) continue;
    auto& text = static_cast<CharacterNode&>(*p.Container());
    const StringView data = text.Data();
    std::size_t start = Forward ? p.Offset() - 1 : p.Offset();
    std::size_t end = start + 1;
    if (IsHighSurrogate(data[start]) && end < data.size() && IsLowSurrogate(data[end])) {
      ++end;
    } else if (IsLowSurrogate(data[start]) && start > 0 && IsHighSurrogate(data[start - 1])) {
      --start;
    }
    if (PointOfPlace(text, start) == PointOfPlace(text, end)) continue;
    return Character{&text, start, end};
  }
  return std::nullopt;
}

// The character's side towards the place, and the place, are on one line.
bool BesideOnItsLine(const MarkupPointer& Place, const Character& C, bool Forward) {
  return OnOneLine(*Place.Container(), Place.Offset(), *C.Text, Forward ? C.Start : C.End);
}

// A place beside text goes into it, so that what is typed there joins it.
void IntoAdjacentText(MarkupPointer& At) {
  Node& c = *At.Container();
  if (c.Kind() == NodeKind::Text) return;
  const std::size_t o = At.Offset();
  if (o > 0 && c.Child(o - 1)->Kind() == NodeKind::Text) {
    At.MoveTo(*c.Child(o - 1), static_cast<CharacterNode&>(*c.Child(o - 1)).Data().size());
  } else if (o < c.ChildCount() && c.Child(o)->Kind() == NodeKind::Text) {
    At.MoveTo(*c.Child(o), 0);
  }
}

// Only the caret stays.
void ClearSelection(Document& Doc) {
  if (Doc.Selection().GetSelectionType() != SelectionType::Caret || Doc.Selection().SegmentCount() > 0)
    Doc.Selection().Empty();
}

// The editing command a key pressed with Ctrl runs; 0 for none.
rtl::Cardinal AcceleratorCommand(rtl::Word Key) {
  switch (Key) {
    case 'Z':
      return IDM_UNDO;
    case 'Y':
      return IDM_REDO;
    case 'B':
      return IDM_BOLD;
    case 'I':
      return IDM_ITALIC;
    case 'U':
      return IDM_UNDERLINE;
    default:
      return 0;
  }
}

bool Printable(rtl::Char C) {
  return C >= 0x20 && C != 0x7F && !(C >= 0x80 && C < 0xA0);
}

}  // namespace

Document* TWebBrowserEx::EditedDocument() const {
  return loaded_ && readyState_ == 4 && !userMode_ ? document_.get() : nullptr;
}

void TWebBrowserEx::MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  if (Button == pantil::mbLeft) {
    pressedAt_.reset();
    if (!ComponentState().Contains(rtl::csDesigning) && pantil::GetParentForm(this) != nullptr && CanFocus())
      SetFocus();
    // The second press of a double click finds the first one's work done.
    Document* doc = EditedDocument();
    if (doc != nullptr && !Shift.Contains(pantil::ssDouble)) {
      ClickAt(*doc, X, Y);
      pressedAt_ = pantil::TPoint{X, Y};
    }
  }
  pantil::TWinControl::MouseDown(Button, Shift, X, Y);
}

void TWebBrowserEx::MouseMove(pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  pantil::TWinControl::MouseMove(Shift, X, Y);
  if (!pressedAt_) return;
  const pantil::TPoint at = *pressedAt_;
  if (!Shift.Contains(pantil::ssLeft)) {
    pressedAt_.reset();
    return;
  }
  if (std::abs(X - at.X) <= kDragDistance && std::abs(Y - at.Y) <= kDragDistance) return;
  pressedAt_.reset();
  // Only an object the press left selected moves.
  Document* doc = EditedDocument();
  Element* hit = doc != nullptr ? elementFromPoint(*doc, at.X, at.Y) : nullptr;
  Element* object = hit != nullptr ? ObjectAt(*hit) : nullptr;
  if (object == nullptr || doc->Selection().GetSelectionType() != SelectionType::Control) return;
  const std::vector<Element*>& selected = doc->SelectedControls();
  if (std::find(selected.begin(), selected.end(), object) != selected.end()) MoveObject(*object, at);
}

void TWebBrowserEx::MouseUp(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  if (Button == pantil::mbLeft) pressedAt_.reset();
  pantil::TWinControl::MouseUp(Button, Shift, X, Y);
}

void TWebBrowserEx::MoveObject(Element& Object, pantil::TPoint At) {
  if (!PositionedAbsolutely(Object)) {
    DragObjects(*EditedDocument());
    return;
  }
  if (!OnControlMove) return;
  const TRect box = ElementBox(Object).getBoundingClientRect();
  const pantil::TPoint screen = ClientToScreen(At);
  OnControlMove(this, {&Object, At.X - box.Left, At.Y - box.Top, screen.X, screen.Y}, DISPID_ONMOVESTART);
}

void TWebBrowserEx::DragObjects(Document& Doc) {
  const std::vector<Element*> objects = Doc.SelectedControls();
  String markup;
  for (const Element* e : objects) markup += e->outerHTML();
  const rtl::ComPtr<win::IDataObject> data(new TBrowserDragData(*this, markup));
  const rtl::ComPtr<win::IDropSource> source(new TBrowserDropSource);
  win::DWORD effect = win::DROPEFFECT_NONE;
  dragged_ = objects;
  Doc.BeginUndoUnit(sDragUndo);
  try {
    win::DoDragDrop(data.get(), source.get(), win::DROPEFFECT_COPY | win::DROPEFFECT_MOVE, effect);
  } catch (...) {
    dragged_.clear();
    Doc.EndUndoUnit();
    throw;
  }
  dragged_.clear();
  if (effect == win::DROPEFFECT_NONE) {
    Doc.RevertUndoUnit();
    return;
  }
  if (effect & win::DROPEFFECT_MOVE) {
    for (Element* e : objects)
      if (e->Parent() != nullptr) Doc.RemoveNode(*e);
  }
  Doc.EndUndoUnit();
}

bool TWebBrowserEx::InDraggedObject(const Element& E) const {
  return std::any_of(dragged_.begin(), dragged_.end(), [&](const Element* d) { return E.IsWithin(d); });
}

void TWebBrowserEx::ClickAt(Document& Doc, rtl::Integer X, rtl::Integer Y) {
  Element* hit = elementFromPoint(Doc, X, Y);
  if (hit == nullptr) return;
  if (Element* object = ObjectAt(*hit)) {
    const std::vector<Element*>& selected = Doc.SelectedControls();
    const bool again = Doc.Selection().GetSelectionType() == SelectionType::Control && selected.size() == 1 &&
                       selected.front() == object;
    if (!again) {
      ClickControl(*object);
      return;
    }
    // A selected object that holds text takes the caret on the next click.
    if (Opaque(*object)) return;
  }
  DisplayServices display(Doc);
  const std::unique_ptr<DisplayPointer> pointer = display.CreateDisplayPointer();
  pointer->MoveToPoint({X, Y}, CoordSystem::Global, nullptr, HT_OPT_AllowAfterEOL);
  ClearSelection(Doc);
  display.GetCaret().MoveCaretToPointer(*pointer, CaretDirection::Same);
}

void TWebBrowserEx::KeyDown(rtl::Word& Key, pantil::TShiftState Shift) {
  pantil::TWinControl::KeyDown(Key, Shift);
  Document* doc = EditedDocument();
  if (Key == 0 || doc == nullptr) return;
  const pantil::TShiftState modifiers = Shift * pantil::TShiftState{pantil::ssShift, pantil::ssCtrl, pantil::ssAlt};
  if (modifiers == pantil::TShiftState{pantil::ssCtrl}) {
    if (const rtl::Cardinal command = AcceleratorCommand(Key)) commandTarget_.Exec(command);
    return;
  }
  if (!modifiers.Empty()) return;
  switch (Key) {
    case pantil::VK_BACK:
    case pantil::VK_DELETE:
      DeleteCharacter(*doc, Key == pantil::VK_BACK);
      break;
    case pantil::VK_LEFT:
    case pantil::VK_RIGHT:
    case pantil::VK_HOME:
    case pantil::VK_END:
      MoveCaret(*doc, Key);
      break;
    default:
      break;
  }
}

void TWebBrowserEx::KeyPress(rtl::Char& Key) {
  pantil::TWinControl::KeyPress(Key);
  Document* doc = EditedDocument();
  // Backspace, Return, Tab and Escape come as control characters: they type nothing.
  if (doc != nullptr && Printable(Key)) Type(*doc, Key);
}

// With objects selected, typing does nothing: they stay as they are.
void TWebBrowserEx::Type(Document& Doc, rtl::Char C) {
  if (!Doc.SelectedControls().empty() || !Doc.Caret().IsPositioned()) return;
  UndoUnitScope unit(Doc, sTypingUndo);
  if (commandTarget_.QueryStatus(IDM_DELETE) & OLECMDF_ENABLED)
    commandTarget_.DeleteSelection(Doc);
  else
    ClearSelection(Doc);
  MarkupPointer at(Doc);
  at.MoveToPointer(Doc.Caret());
  ValidateInsertablePosition(*this, at);
  IntoAdjacentText(at);
  at.SetGravity(Gravity::Right);
  services_->InsertText(StringView(&C, 1), at);
  Doc.Caret().MoveToPointer(at);
}

void TWebBrowserEx::DeleteCharacter(Document& Doc, bool Backward) {
  if (commandTarget_.QueryStatus(IDM_DELETE) & OLECMDF_ENABLED) {
    UndoUnitScope unit(Doc, sDeleteUndo);
    commandTarget_.DeleteSelection(Doc);
    return;
  }
  if (!Doc.Caret().IsPositioned()) return;
  // Lines are not joined: only a character on the caret's line goes.
  const std::optional<Character> c = CharacterBeside(Doc, Doc.Caret(), !Backward);
  if (!c || !BesideOnItsLine(Doc.Caret(), *c, !Backward)) return;
  UndoUnitScope unit(Doc, sDeleteUndo);
  ClearSelection(Doc);
  MarkupPointer from(Doc);
  MarkupPointer to(Doc);
  from.MoveTo(*c->Text, c->Start);
  to.MoveTo(*c->Text, c->End);
  services_->Remove(from, to);
  // Delete leaves the caret where it stands; Backspace takes it back with
  // the character.
  if (Backward) Doc.Caret().MoveToPointer(from);
}

void TWebBrowserEx::MoveCaret(Document& Doc, rtl::Word Key) {
  if (!Doc.SelectedControls().empty() || !Doc.Caret().IsPositioned()) return;
  Node* container = nullptr;
  std::size_t offset = 0;
  if (Key == pantil::VK_LEFT || Key == pantil::VK_RIGHT) {
    // The caret passes the character beside it on its line; from a line's
    // edge it goes to the near edge of the line before or after.
    const bool forward = Key == pantil::VK_RIGHT;
    const std::optional<Character> c = CharacterBeside(Doc, Doc.Caret(), forward);
    if (!c) return;
    container = c->Text;
    offset = forward == BesideOnItsLine(Doc.Caret(), *c, forward) ? c->End : c->Start;
  } else if (!PlaceAtLineEdge(*Doc.Caret().Container(), Doc.Caret().Offset(), Key == pantil::VK_END, container,
                              offset)) {
    return;
  }
  ClearSelection(Doc);
  Doc.Caret().MoveTo(*container, offset);
}

}  // namespace browser
