/*
 * Turns a drag of markup or text over an edited page into a caret that follows the mouse, and a
 * drop into an edit of the document. DragEnter checks the formats and keeps the answer in
 * accepted_, because DragOver is given no data object. Track judges the place, moves the caret
 * there and picks copy or move. Drop runs Track once more, reads the data with DataObjectMarkup
 * and inserts it at the caret Track has set.
 */
#include "platform/browser/droptarget.h"

#include "platform/browser/display.h"
#include "platform/browser/editable.h"
#include "platform/browser/markupservices.h"
#include "platform/browser/selection.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace browser {

namespace {

bool GetFormat(win::IDataObject* DataObject, win::CLIPFORMAT Format, win::STGMEDIUM& Medium) {
  win::FORMATETC f;
  f.cfFormat = Format;
  return DataObject != nullptr && DataObject->GetData(f, Medium) == rtl::S_OK;
}

// Asks only whether the format is offered, so that entering the page does not make the source
// produce its data.
bool HasFormat(win::IDataObject* DataObject, win::CLIPFORMAT Format) {
  win::FORMATETC f;
  f.cfFormat = Format;
  return DataObject != nullptr && DataObject->QueryGetData(f) == rtl::S_OK;
}

// Text as markup: each line escaped, lines kept apart by <br>.
String TextAsMarkup(StringView Text) {
  String markup;
  SplitLines(
      Text,
      [&](StringView Line) {
        // One pass over the input: the ampersand that an escape puts into the result is not read
        // again, so nothing is escaped twice.
        for (const char16_t c : Line) {
          if (c == u'&') {
            markup += u"&amp;";
          } else if (c == u'<') {
            markup += u"&lt;";
          } else if (c == u'>') {
            markup += u"&gt;";
          } else {
            markup.push_back(c);
          }
        }
      },
      [&] { markup += u"<br>"; });
  return markup;
}

}  // namespace

bool DataObjectMarkup(win::IDataObject* DataObject, String& Markup) {
  win::STGMEDIUM medium;
  // The first format found wins. HTML comes first because it keeps the formatting, ANSI text last
  // because its code page may lack characters that the Unicode text has.
  if (GetFormat(DataObject, pantil::RegisterClipboardFormat(pantil::sHTMLFormatName), medium)) {
    Markup = rtl::Utf8ToString(pantil::HTMLFormatFragment(win::BytesOfGlobalBlock(medium.hGlobal)));
    return true;
  }
  if (GetFormat(DataObject, pantil::CF_UNICODETEXT, medium)) {
    Markup = TextAsMarkup(win::TextOfGlobalBlock(medium.hGlobal));
    return true;
  }
  if (GetFormat(DataObject, pantil::CF_TEXT, medium)) {
    Markup = TextAsMarkup(win::AnsiToString(win::BytesOfGlobalBlock(medium.hGlobal)));
    return true;
  }
  return false;
}

win::DWORD TBrowserDropTarget::Track(win::DWORD KeyState, win::POINTL Point, win::DWORD Allowed) {
  Document* doc = browser_.GetActiveDocument();
  if (!accepted_ || doc == nullptr || browser_.UserMode()) return win::DROPEFFECT_NONE;
  // The drag tells of the mouse on the screen.
  const pantil::TPoint at = browser_.ScreenToClient({Point.x, Point.y});
  Element* hit = elementFromPoint(*doc, at.X, at.Y);
  // A place inside an object being dragged is refused too, as an object cannot be moved into
  // itself.
  if (hit == nullptr || !GetIsEditableElement(*hit, {efAcceptsContent}) || TakesRawText(*hit) ||
      browser_.InDraggedObject(*hit)) {
    return win::DROPEFFECT_NONE;
  }
  DisplayPointer place(*doc);
  place.MoveToPoint(at, CoordSystem::Global, nullptr, HT_OPT_AllowAfterEOL);
  DisplayCaret(*doc).MoveCaretToPointer(place, CaretDirection::Same);
  const bool copy = (KeyState & win::MK_CONTROL) != 0 || (Allowed & win::DROPEFFECT_MOVE) == 0;
  // The mask drops a choice the source does not allow: with Ctrl held and only a move allowed,
  // copy & move is 0, which is DROPEFFECT_NONE.
  return Allowed & (copy ? win::DROPEFFECT_COPY : win::DROPEFFECT_MOVE);
}

rtl::HResult TBrowserDropTarget::DragEnter(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point,
                                           win::DWORD& Effect) {
  accepted_ = HasFormat(DataObject, pantil::RegisterClipboardFormat(pantil::sHTMLFormatName)) ||
              HasFormat(DataObject, pantil::CF_UNICODETEXT) || HasFormat(DataObject, pantil::CF_TEXT);
  // Effect comes in as the set of effects the source allows and goes out as the one chosen.
  Effect = Track(KeyState, Point, Effect);
  return rtl::S_OK;
}

rtl::HResult TBrowserDropTarget::DragOver(win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) {
  Effect = Track(KeyState, Point, Effect);
  return rtl::S_OK;
}

rtl::HResult TBrowserDropTarget::DragLeave() {
  accepted_ = false;
  return rtl::S_OK;
}

rtl::HResult TBrowserDropTarget::Drop(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point,
                                      win::DWORD& Effect) {
  // Track refuses every place while accepted_ is false. Here the formats are left to
  // DataObjectMarkup, which has to read them anyway.
  accepted_ = true;
  const win::DWORD effect = Track(KeyState, Point, Effect);
  accepted_ = false;
  String markup;
  if (effect == win::DROPEFFECT_NONE || !DataObjectMarkup(DataObject, markup)) {
    Effect = win::DROPEFFECT_NONE;
    // A refused place is an ordinary end of the drag and returns S_OK; only data that yields no
    // markup is an error.
    return effect == win::DROPEFFECT_NONE ? rtl::S_OK : win::E_UNEXPECTED;
  }
  Document& doc = *browser_.GetActiveDocument();
  // Taken before the unit opens. After a failure, a higher count shows that the drop left a unit
  // in the history; without that test Undo could take back the user's previous edit.
  const std::size_t undoCount = doc.UndoCount();
  try {
    TMarkupServices services(browser_);
    UndoUnitScope unit(doc, u"Drop");
    services.InsertPointer().MoveToPointer(doc.Caret());
    services.ParseStringMove(markup);
    // Dropped plain text has no element to select, so the caret goes behind it instead.
    if (services.GetParsedElement() != nullptr) {
      services.SelectLeftToRightElements();
    } else {
      doc.Selection().Empty();
      doc.Caret().MoveToPointer(services.FinishPointer());
    }
  } catch (const Exception&) {
    if (doc.UndoCount() > undoCount) doc.Undo();
    Effect = win::DROPEFFECT_NONE;
    return win::E_UNEXPECTED;
  }
  Effect = effect;
  return rtl::S_OK;
}

}  // namespace browser
