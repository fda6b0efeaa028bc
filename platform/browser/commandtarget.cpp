/*
 * Answers command numbers with state bits and runs them on the browser's active document. Exec is
 * the gate: it rejects unknown numbers, keeps a record, asks QueryStatus for the enabled bit and
 * hands over to Run, which picks a helper or passes formatting commands to RunFormatting. Names
 * given to execCommand end in Exec too. Switch states live in latched_ until Reset, while the
 * other states are worked out at each question from the document, its selection or the clipboard.
 */
#include "platform/browser/commandtarget.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/browser/formatting.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/style.h"
#include "platform/browser/textrange.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

// Commands whose state is a switch that Exec sets.
constexpr Cardinal kSwitches[] = {IDM_OVERWRITE,  IDM_SHOWZEROBORDERATDESIGNTIME, IDM_MULTIPLESELECTION,
                                  IDM_LIVERESIZE, IDM_DISABLE_EDITFOCUS_UI,       IDM_KEEPSELECTION};
// Commands that are only taken note of.
constexpr Cardinal kNoted[] = {IDM_PRINT, IDM_FIND, IDM_EMPTYGLYPHTABLE, IDM_ADDTOGLYPHTABLE};
// Commands that Run carries out in cases of its own. A number found in none of the three lists and
// not taken by IsFormattingCommand has no state bits and makes Exec throw.
constexpr Cardinal kActions[] = {IDM_COPY, IDM_CUT,  IDM_DELETE,    IDM_PASTE,
                                 IDM_REDO, IDM_UNDO, IDM_SELECTALL, IDM_ABSOLUTE_POSITION};

bool OneOf(Cardinal CmdID, std::span<const Cardinal> Ids) {
  return std::find(Ids.begin(), Ids.end(), CmdID) != Ids.end();
}

bool ReadsAValue(Cardinal CmdID, const rtl::Variant& In) {
  return CmdID == IDM_GETBLOCKFMTS ||
         (In.IsEmpty() && (CmdID == IDM_FONTNAME || CmdID == IDM_FONTSIZE || CmdID == IDM_BLOCKFMT));
}

bool IsKnown(Cardinal CmdID) {
  return OneOf(CmdID, kSwitches) || OneOf(CmdID, kNoted) || OneOf(CmdID, kActions) || IsFormattingCommand(CmdID);
}

// A bare caret gives an empty range and counts as no selection, as does a missing range.
bool HasTextSelection(Document& Doc) {
  const auto range = HTMLTxtRange::FromSelection(Doc);
  return range != nullptr && !range->IsEmpty();
}

bool HasSelection(Document& Doc) {
  return Doc.Selection().GetSelectionType() == SelectionType::Control ? !Doc.SelectedControls().empty()
                                                                      : HasTextSelection(Doc);
}

bool IsAbsolute(Element& E) {
  return rtl::SameText(HTMLStyle(E).position(), u"absolute");
}

}  // namespace

Cardinal OleCommandTarget::QueryStatus(Cardinal CmdID) const {
  if (!IsKnown(CmdID)) return 0;
  Document* doc = browser_.GetActiveDocument();
  if (doc == nullptr) return OLECMDF_SUPPORTED;
  bool enabled = true;
  bool latched = false;
  switch (CmdID) {
    case IDM_UNDO:
      enabled = doc->UndoCount() > 0;
      break;
    case IDM_REDO:
      enabled = doc->RedoCount() > 0;
      break;
    case IDM_COPY:
    case IDM_CUT:
    case IDM_DELETE:
      enabled = HasSelection(*doc);
      break;
    case IDM_PASTE:
      // Markup copied from a page comes as the clipboard's HTML format.
      enabled = pantil::Clipboard().HasFormat(pantil::CF_TEXT) ||
                pantil::Clipboard().HasFormat(pantil::RegisterClipboardFormat(pantil::sHTMLFormatName));
      break;
    case IDM_ABSOLUTE_POSITION: {
      const auto& controls = doc->SelectedControls();
      enabled = doc->Selection().GetSelectionType() == SelectionType::Control && !controls.empty();
      // all_of holds for an empty list, so enabled must be tested first. Two absolute controls
      // give 1 + 2 + 4 = 7; one absolute and one not give 1 + 2 = 3.
      latched = enabled && std::all_of(controls.begin(), controls.end(), [](Element* e) { return IsAbsolute(*e); });
      break;
    }
    default: {
      // Formatting commands bring their own enabled and latched bits. The rest are enabled with
      // any document, and a switch that was never set has no entry in latched_ and reads as off.
      if (IsFormattingCommand(CmdID)) return OLECMDF_SUPPORTED | FormattingState(*doc, CmdID);
      const auto it = latched_.find(CmdID);
      latched = it != latched_.end() && it->second;
    }
  }
  return OLECMDF_SUPPORTED | (enabled ? OLECMDF_ENABLED : 0) | (latched ? OLECMDF_LATCHED : 0);
}

rtl::Variant OleCommandTarget::Exec(Cardinal CmdID, Cardinal Option, const rtl::Variant& In) {
  if (!IsKnown(CmdID)) throw EOleCommandError(rtl::Format(u"The browser has no command %d", {rtl::Integer(CmdID)}));
  // Noted before the checks below, so a command that finds no document or is disabled is kept as
  // well, with the input as given and not an address typed later. With 256 entries held, the next
  // one pushes out the oldest.
  if (!ReadsAValue(CmdID, In)) {
    if (executed_.size() == kExecutedKept) executed_.pop_front();
    executed_.push_back({CmdID, Option, In});
  }
  Document* doc = browser_.GetActiveDocument();
  if (doc == nullptr || (QueryStatus(CmdID) & OLECMDF_ENABLED) == 0) return {};
  // Asked only after the enabled check, so a disabled link command opens no box. Cancelling the
  // box returns an empty variant and leaves the document as it was.
  if (CmdID == IDM_HYPERLINK && In.IsEmpty() && Option != OLECMDEXECOPT_DONTPROMPTUSER) {
    String url = u"http://";
    if (!pantil::InputQuery(sHyperlinkCaption, sHyperlinkPrompt, url)) return {};
    return Run(*doc, CmdID, url);
  }
  return Run(*doc, CmdID, In);
}

rtl::Variant OleCommandTarget::Run(Document& Doc, Cardinal CmdID, const rtl::Variant& In) {
  switch (CmdID) {
    case IDM_UNDO:
      Doc.Undo();
      break;
    case IDM_REDO:
      Doc.Redo();
      break;
    case IDM_COPY:
      CopySelection(Doc);
      break;
    case IDM_CUT:
      // The copy has to come first, since DeleteSelection empties the selection it reads.
      CopySelection(Doc);
      DeleteSelection(Doc);
      break;
    case IDM_DELETE:
      DeleteSelection(Doc);
      break;
    case IDM_PASTE:
      Paste(Doc);
      break;
    case IDM_SELECTALL:
      if (Element* body = Doc.Body()) HTMLTxtRange::Create(*body)->select();
      break;
    case IDM_ABSOLUTE_POSITION:
      ToggleAbsolutePosition(Doc, In);
      break;
    default:
      if (IsFormattingCommand(CmdID)) return RunFormatting(Doc, CmdID, In);
      if (OneOf(CmdID, kSwitches)) {
        // A switch without an entry starts as false, so its first run without input turns it on.
        // The listeners are told here because a switch changes nothing in the document.
        latched_[CmdID] = In.IsEmpty() ? !latched_[CmdID] : In.AsBoolean();
        browser_.CommandStatesChanged();
      }
  }
  return {};
}

bool OleCommandTarget::execCommand(StringView Command) {
  static constexpr std::pair<const char16_t*, Cardinal> kNames[] = {
      {u"delete", IDM_DELETE},      {u"copy", IDM_COPY}, {u"cut", IDM_CUT},
      {u"paste", IDM_PASTE},        {u"undo", IDM_UNDO}, {u"redo", IDM_REDO},
      {u"selectall", IDM_SELECTALL}};
  for (const auto& [name, id] : kNames) {
    if (rtl::SameText(Command, name)) {
      // True means only that the name is known: Exec may still have done nothing because the
      // command is disabled.
      Exec(id);
      return true;
    }
  }
  return false;
}

void OleCommandTarget::Reset() {
  latched_.clear();
}

void OleCommandTarget::CopySelection(Document& Doc) const {
  String text;
  if (Doc.Selection().GetSelectionType() == SelectionType::Control) {
    for (Element* e : Doc.SelectedControls()) text += OuterHTML(*e);
  } else {
    text = HTMLTxtRange::FromSelection(Doc)->text();
  }
  pantil::Clipboard().SetAsText(text);
}

void OleCommandTarget::DeleteSelection(Document& Doc) {
  UndoUnitScope scope(Doc, String());
  if (Doc.Selection().GetSelectionType() == SelectionType::Control) {
    // A copy, so the walk does not depend on the selection while nodes are being removed. The
    // place is marked before the removal, as the first control no longer has a position
    // afterwards.
    const std::vector<Element*> controls = Doc.SelectedControls();
    // The caret takes the place of the first object, as it takes that of
    // deleted text.
    MarkupPointer place(Doc);
    if (!controls.empty() && controls.front()->Parent() != nullptr)
      place.MoveAdjacentToElement(*controls.front(), Adjacency::BeforeBegin);
    for (Element* e : controls) {
      if (e->Parent() != nullptr) Doc.RemoveNode(*e);
    }
    Doc.Selection().Empty();
    if (place.IsPositioned()) Doc.Caret().MoveToPointer(place);
    return;
  }
  // The range is used unchecked, so callers must have found a selection first, as Exec does
  // through QueryStatus and Paste through HasSelection. The ends are taken over into pointers of
  // this function, and start still marks the gap when the caret is set.
  const auto range = HTMLTxtRange::FromSelection(Doc);
  MarkupPointer start(Doc);
  MarkupPointer finish(Doc);
  start.MoveToPointer(range->StartPointer());
  finish.MoveToPointer(range->EndPointer());
  browser_.GetMarkupServices().Remove(start, finish);
  Doc.Selection().Empty();
  Doc.Caret().MoveToPointer(start);
}

void OleCommandTarget::Paste(Document& Doc) {
  UndoUnitScope scope(Doc, String());
  if (HasSelection(Doc)) DeleteSelection(Doc);
  if (!Doc.Caret().IsPositioned()) return;
  MarkupPointer at(Doc);
  at.MoveToPointer(Doc.Caret());
  // Right gravity keeps the pointer behind whatever is inserted at it, so the pieces land in
  // reading order: lines "a" and "b" become a, br, b, and the caret ends after b.
  at.SetGravity(Gravity::Right);
  // Lines are kept apart by line breaks, as they were on the clipboard.
  MarkupServices& services = browser_.GetMarkupServices();
  SplitLines(
      pantil::Clipboard().AsText(), [&](StringView Line) { services.InsertText(Line, at); },
      [&] { services.InsertElement(*Doc.CreateElement(u"br"), at, at); });
  Doc.Caret().MoveToPointer(at);
}

void OleCommandTarget::ToggleAbsolutePosition(Document& Doc, const rtl::Variant& In) {
  // Decided once for all controls before the first is changed, since each change can alter the
  // latched bit. With one absolute control and one not, the bit is off and both become absolute;
  // the next flip clears the position of both.
  const bool absolute = In.IsEmpty() ? (QueryStatus(IDM_ABSOLUTE_POSITION) & OLECMDF_LATCHED) == 0 : In.AsBoolean();
  UndoUnitScope scope(Doc, String());
  for (Element* e : Doc.SelectedControls()) HTMLStyle(*e).setPosition(absolute ? u"absolute" : u"");
}

}  // namespace browser
