/*
 * Supplies an inspector with the attributes of either an element in the browser's page or the tag
 * at the code editor's cursor. THTMLSelection turns the tag's attribute definitions into sorted
 * rows, and each THTMLProperty row then reads and writes its own value. With an element, values go
 * through its attributes, and writes lie in an undo unit; without one, they go through the shared
 * markup language manager and the top edit buffer. GetCount discards and rebuilds the rows at each
 * call, so it comes before any use of them.
 */
#include "html/designer/htmlinspector.h"

#include <algorithm>
#include <charconv>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlutil_editor.h"
#include "platform/browser/elements.h"
#include "platform/hostkit/ide/attributeeditors.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/markuplangmanager.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

// Letter case is ignored: "LTR" passes as a direction, and SetAttributeValue then lower-cases it.
bool IsOne(StringView Name, std::initializer_list<const char16_t*> Names) {
  for (const char16_t* n : Names) {
    if (rtl::SameText(Name, n)) return true;
  }
  return false;
}

// One character reference at the start of Text ("&amp;", "&#38;", "&#x26;"):
// the character and the length read; none for anything else.
std::optional<std::pair<String, std::size_t>> ReadReference(StringView Text) {
  // The caller passes text that starts with "&". For "&amp;x" end is 4, the name is "amp" and the
  // length read is 5. "&;" has end 1 and is refused, so name[0] below exists.
  const std::size_t end = Text.find(u';');
  if (end == StringView::npos || end < 2) return std::nullopt;
  const StringView name = Text.substr(1, end - 1);
  static const std::pair<const char16_t*, char16_t> kNamed[] = {
      {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00A0'}};
  for (const auto& [n, c] : kNamed) {
    // Names are compared exactly: "&AMP;" matches none and, having no "#", stays as plain text.
    if (name == n) return std::make_pair(String(1, c), end + 1);
  }
  if (name[0] != u'#' || name.size() < 2) return std::nullopt;
  const bool hex = name[1] == u'x' || name[1] == u'X';
  // The digits start after "#" or "#x": "#x26" gives "26", read in base 16 as 38, the "&".
  const std::string digits = rtl::StringToUtf8(name.substr(hex ? 2 : 1));
  std::uint32_t code = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  // Refuses a number that overflows, has other characters after its digits or has no digits, and
  // also zero, surrogates and codes beyond the Unicode range. The caller then copies the text
  // unchanged.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || code == 0 || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  String c;
  if (code < 0x10000) {
    c += static_cast<char16_t>(code);
  } else {
    // Codes above 0xFFFF take two UTF-16 units. For 0x1F600 the rest is 0xF600: its upper bits
    // 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
    c += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    c += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
  return std::make_pair(c, end + 1);
}

// One pass from left to right; what was decoded is not read again, so "&amp;lt;" becomes "&lt;"
// and not "<". An "&" that starts no reference is copied as it stands.
String DecodeCharacterReferences(StringView Text) {
  String out;
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size();) {
    if (Text[i] == u'&') {
      if (const auto ref = ReadReference(Text.substr(i))) {
        out += ref->first;
        i += ref->second;
        continue;
      }
    }
    out += Text[i++];
  }
  return out;
}

}  // namespace

// Searches the element's outer HTML, so the value is the one in the markup text. An attribute that
// is absent gives none, while one written without a value gives an empty string; callers can tell
// the two apart.
std::optional<String> AttributeAsWritten(const browser::Element& Element, StringView Name) {
  // The start tag's attributes, read as a parser reads them: each name, and
  // its value in double quotes, single quotes or none.
  const String outer = Element.outerHTML();
  const StringView tag(outer);
  const auto blank = [](char16_t C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f'; };
  // Index 0 is the opening bracket; the next loop passes the tag name.
  std::size_t i = 1;
  while (i < tag.size() && !blank(tag[i]) && tag[i] != u'>' && tag[i] != u'/') ++i;
  // Each round takes one attribute and must move on, or the loop would not end: even a stray "="
  // without a name is consumed along with its value.
  while (true) {
    while (i < tag.size() && (blank(tag[i]) || tag[i] == u'/')) ++i;
    // Only a ">" between attributes ends the tag. One inside a quoted value has been passed by
    // then as part of that value.
    if (i >= tag.size() || tag[i] == u'>') return std::nullopt;
    const std::size_t nameStart = i;
    while (i < tag.size() && !blank(tag[i]) && tag[i] != u'=' && tag[i] != u'>' && tag[i] != u'/') ++i;
    const StringView name = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && blank(tag[i])) ++i;
    StringView value;
    if (i < tag.size() && tag[i] == u'=') {
      ++i;
      while (i < tag.size() && blank(tag[i])) ++i;
      // Zero means unquoted: such a value ends at a blank or ">", but a "/" belongs to it, as in a
      // path like a/b.
      const char16_t quote = i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'') ? tag[i] : 0;
      const std::size_t valueStart = quote != 0 ? ++i : i;
      while (i < tag.size() && (quote != 0 ? tag[i] != quote : !blank(tag[i]) && tag[i] != u'>')) ++i;
      value = tag.substr(valueStart, i - valueStart);
      // Passes the closing quote, which would otherwise start the next name.
      if (quote != 0 && i < tag.size()) ++i;
    }
    // The markup writes "&" as "&amp;": read back, the value is the one the
    // attribute holds, so that writing it again does not double the
    // reference.
    if (rtl::SameText(name, Name)) return DecodeCharacterReferences(value);
  }
}

THTMLProperty::THTMLProperty(browser::TWebBrowserEx& Browser, browser::Element& Element, const String& Name,
                             std::function<void()> Changed, ComPtr<markup::IWQEMLTagAttribute> Definition)
    : browser_(&Browser),
      element_(&Element),
      name_(Name),
      changed_(std::move(Changed)),
      definition_(std::move(Definition)) {}

// A row without an element: the methods test element_ for null and then work on the code editor's
// current tag.
THTMLProperty::THTMLProperty(TEditBufferSource TopEditBuffer, const String& Name, std::function<void()> Changed,
                             ComPtr<markup::IWQEMLTagAttribute> Definition)
    : name_(Name),
      changed_(std::move(Changed)),
      definition_(std::move(Definition)),
      topEditBuffer_(std::move(TopEditBuffer)) {}

String THTMLProperty::TagName() const {
  return element_ != nullptr ? element_->TagName() : hostkit::MarkupLanguageManager().CurrentTagName();
}

// NewValue gets the current value to change and answers whether to write it. Without a buffer it
// is not called at all, and the lock is never taken.
void THTMLProperty::WriteInCodeEditor(const std::function<bool(String&)>& NewValue) {
  hostkit::TMarkupLanguageManager& manager = hostkit::MarkupLanguageManager();
  hostkit::TDocModule* buffer = topEditBuffer_ ? topEditBuffer_() : nullptr;
  if (buffer == nullptr) return;
  manager.Lock();
  String value = manager.GetCurrentAttributeValue(name_);
  const bool write = NewValue(value);
  // The value is worked out under the lock and written only after it is released.
  manager.Unlock();
  if (write) manager.WriteAttributeValue(*buffer, name_, value);
  // Parsed again even when nothing was written, and before changed_, so that whoever is told finds
  // the manager up to date with the buffer.
  manager.ParseFromCursor(*buffer);
  if (changed_) changed_();
}

bool THTMLProperty::IsReadOnly() {
  // Without an element there is no input type to ask, so only the align of an input is held fixed.
  if (element_ == nullptr) return rtl::SameText(TagName(), u"input") && rtl::SameText(name_, u"align");
  const auto input = browser::HTMLInputElement::From(element_);
  if (!input) return false;
  const String type = input->type();
  // On an input, checked can be edited only for check boxes and radio buttons, and align only for
  // images. The four names below are fixed for every type, so even an image input's src is
  // read-only here.
  if (rtl::SameText(name_, u"checked")) return type != u"checkbox" && type != u"radio";
  if (rtl::SameText(name_, u"align")) return type != u"image";
  return IsOne(name_, {u"type", u"usemap", u"src", u"size"});
}

hostkit::TPropertyAttributes THTMLProperty::GetAttributes() {
  hostkit::TPropertyAttributes attributes = 0;
  const Integer values = definition_ ? definition_->GetValueCount() : 0;
  // A single value may name an attribute editor rather than a choice; if an editor exists for it,
  // the row offers a dialog. One value without an editor still makes a list of one, and no values
  // leave both flags unset.
  if (values == 1 && hostkit::CreateAttributeEditor(definition_->GetValue(0), TagName()))
    attributes = hostkit::paDialog;
  else if (values > 0)
    attributes = hostkit::paValueList;
  if (IsReadOnly()) attributes |= hostkit::paReadOnly | hostkit::paDisplayReadOnly;
  return attributes;
}

std::vector<String> THTMLProperty::GetValues() {
  std::vector<String> values;
  for (Integer i = 0; definition_ && i < definition_->GetValueCount(); ++i) values.push_back(definition_->GetValue(i));
  return values;
}

void THTMLProperty::Edit(bool) {
  if (IsReadOnly()) return;
  const auto editor = hostkit::CreateAttributeEditor(name_, TagName());
  if (element_ == nullptr) {
    if (editor) WriteInCodeEditor([&](String& Value) { return editor->Execute(Value); });
    return;
  }
  String value = GetValue();
  // Left before the undo unit opens, so a cancelled editor adds nothing to the undo history.
  if (!editor || !editor->Execute(value)) return;
  {
    browser::UndoUnitScope undo(*element_->OwnerDocument(), sEditUndoTitle);
    // The old attribute is removed first, or emptied where removeAttribute answers false; then the
    // new value is set. All of it is undone in one step.
    if (!element_->removeAttribute(name_)) element_->setAttribute(name_, u"");
    element_->setAttribute(name_, value);
  }
  browser_->SetModified(true);
}

String THTMLProperty::GetValue() {
  // Written back, the value gets its references again: read, it has none.
  if (element_ == nullptr)
    return DecodeCharacterReferences(hostkit::MarkupLanguageManager().GetCurrentAttributeValue(name_));
  // Read through className, the counterpart of setClassName in SetAttributeValue.
  if (rtl::SameText(name_, u"class")) return element_->className();
  if ((rtl::SameText(name_, u"href") && element_->IsTag(u"a")) ||
      (rtl::SameText(name_, u"src") && element_->IsTag(u"img"))) {
    // For links and images the address is taken from the markup text, with its references decoded;
    // an absent attribute shows as empty.
    return AttributeAsWritten(*element_, name_).value_or(String());
  }
  if (rtl::SameText(name_, u"object") && element_->IsTag(u"applet")) return String();
  if (rtl::SameText(name_, u"value") && element_->IsTag(u"button")) {
    Integer caret = -1;
    // A button's value passes through FormatMarkup before it is shown; the result is UTF-8 and is
    // converted back.
    return rtl::Utf8ToString(
        FormatMarkup(String(), element_->getAttribute(u"value").value_or(String()), true, caret, nullptr));
  }
  return element_->getAttribute(name_).value_or(String());
}

void THTMLProperty::SetValue(const String& Value) {
  if (element_ == nullptr) {
    WriteInCodeEditor([&](String& Written) {
      Written = Value;
      return true;
    });
    return;
  }
  // The inspector shows the new value already: the selection tracking
  // leaves it alone while the value is written.
  IHTMLCommandForm* form = HTMLCommandForm();
  // Both the form and its manager may be missing; the value is then written without holding the
  // tracking back.
  const ComPtr<IHTMLSelectionManager> manager = form ? form->GetHTMLSelectionManager() : nullptr;
  if (manager) manager->SetAllowUpdates(false);
  // Turns the tracking on again even when the write throws. The guard ends with the method, so
  // changed_ below still runs while updates are off.
  const rtl::TScopeExit allowUpdates([&] {
    if (manager) manager->SetAllowUpdates(true);
  });
  browser::Document& document = *element_->OwnerDocument();
  {
    browser::UndoUnitScope undo(document, sSetValueUndoTitle);
    if (!(rtl::SameText(name_, u"object") && element_->IsTag(u"applet"))) SetAttributeValue(Value);
  }
  browser_->SetModified(true);
  if (changed_) changed_();
}

// Runs inside the undo unit that SetValue opened. Class, dir and an input's checked are special
// cases that return early; other attributes reach the general rules at the end.
void THTMLProperty::SetAttributeValue(const String& Value) {
  if (rtl::SameText(name_, u"class")) {
    element_->setClassName(Value);
    return;
  }
  if (rtl::SameText(name_, u"dir")) {
    // The browser takes a direction only of these; any other is the
    // user's mistake, and the page keeps what it had.
    if (!IsOne(Value, {u"ltr", u"rtl", u""})) {
      pantil::MessageDlg(sInvalidPropertyValue, pantil::mtError, {pantil::mbOK}, 0);
    } else if (Value.empty()) {
      element_->removeAttribute(name_);
    } else {
      element_->setAttribute(name_, rtl::LowerCase(Value));
    }
    return;
  }
  if (rtl::SameText(name_, u"checked") && browser::HTMLInputElement::From(element_)) {
    // In HTML checked counts by being present, so "false" removes it instead of being written as
    // text. Texts other than true and false change nothing.
    if (rtl::SameText(Value, u"false")) {
      if (!element_->removeAttribute(name_)) element_->setAttribute(name_, u"");
    } else if (rtl::SameText(Value, u"true")) {
      element_->setAttribute(name_, u"true");
    }
    return;
  }
  // An attribute that holds "true" is emptied by "false". If it holds anything else, "false" is
  // written like any other text. An empty value removes the attribute, or empties it if removal
  // fails.
  if (Value == u"false" && element_->getAttribute(name_) == u"true") {
    element_->setAttribute(name_, u"");
  } else if (!Value.empty()) {
    element_->setAttribute(name_, Value);
  } else if (!element_->removeAttribute(name_)) {
    element_->setAttribute(name_, u"");
  }
}

// The layout is kept as an attribute of the body, so changing it can be undone like the other
// rows' edits.
void THTMLLayoutProperty::SetValue(const String& Value) {
  {
    browser::UndoUnitScope undo(*body_.OwnerDocument(), sEditUndoTitle);
    body_.setAttribute(u"ms_positioning", Value);
  }
  browser_.SetModified(true);
}

// Opens no editor: it only has the language manager parse at the cursor of the top edit view, if
// there is one.
void THTMLLayoutProperty::Edit(bool) {
  if (const hostkit::TEditView* view = hostkit::GetTopEditView())
    hostkit::MarkupLanguageManager().ParseFromCursor(view->Buffer());
}

// Element is a function asked anew by each method, not a stored element, so the answers follow the
// current selection.
THTMLSelection::THTMLSelection(browser::TWebBrowserEx& Browser, TElementSource Element, std::function<void()> Changed,
                               std::function<void()> SelectDocument)
    : browser_(&Browser),
      element_(std::move(Element)),
      changed_(std::move(Changed)),
      selectDocument_(std::move(SelectDocument)),
      arrangeMode_(hostkit::InspectorArrangeMode()) {
  hostkit::EvInspectorOptionsChanged.Add(rtl::TNotifyEvent(this, &THTMLSelection::InspectorOptionsChanged));
}

// The element source always answers null and no browser is given; the methods test for these to
// take the code editor's path.
THTMLSelection::THTMLSelection(TEditBufferSource TopEditBuffer, std::function<void()> Changed)
    : element_([] { return nullptr; }),
      changed_(std::move(Changed)),
      topEditBuffer_(std::move(TopEditBuffer)),
      arrangeMode_(hostkit::InspectorArrangeMode()) {
  hostkit::EvInspectorOptionsChanged.Add(rtl::TNotifyEvent(this, &THTMLSelection::InspectorOptionsChanged));
}

THTMLSelection::~THTMLSelection() {
  // Matches the Add in both constructors; without it the event would call an object that is gone.
  hostkit::EvInspectorOptionsChanged.Remove(rtl::TNotifyEvent(this, &THTMLSelection::InspectorOptionsChanged));
}

void THTMLSelection::InspectorOptionsChanged(rtl::TObject*) {
  arrangeMode_ = hostkit::InspectorArrangeMode();
}

void THTMLSelection::SetArrangeMode(hostkit::TPropInspArrangeMode Mode) {
  arrangeMode_ = Mode;
  hostkit::SetInspectorArrangeMode(Mode);
}

Integer THTMLSelection::GetInstanceCount() {
  // With an element selected, the list holds the document and that element. The body itself stands
  // for the document, so it makes a single entry, as does the code editor's tag.
  return element_() == nullptr || IsDocumentSelected() ? 1 : 2;
}

String THTMLSelection::GetInstance(Integer Index) {
  browser::Element* element = element_();
  // Index 0 is the document only when there is an element; in the code editor the same index falls
  // through to the current tag. A tag without a definition leaves just "=".
  if (Index == 0 && element != nullptr) return sDocumentItemName + u"=";
  const ComPtr<markup::IWQEMLTag> tag = element != nullptr
                                            ? LocalMLSymbolManager().GetTagFromHashList(element->TagName())
                                            : hostkit::MarkupLanguageManager().GetCurrentTag();
  return (tag ? tag->GetName() : String()) + u"=";
}

void THTMLSelection::SetItemIndex(Integer Index) {
  // Only the document entry does anything: the other entry is the element already selected.
  if (Index == 0 && element_() != nullptr && selectDocument_) selectDocument_();
}

bool THTMLSelection::IsDocumentSelected() {
  const browser::Element* element = element_();
  return element != nullptr && element->IsTag(u"body");
}

Integer THTMLSelection::GetCount() {
  // Cleared before the early returns, so no rows of an earlier selection remain when nothing is
  // selected.
  rows_.clear();
  browser::Element* element = element_();
  if (browser_ == nullptr) return CodeEditorCount();
  if (element == nullptr) return 0;
  const ComPtr<markup::IWQEMLTag> tag = LocalMLSymbolManager().GetTagFromHashList(element->TagName());
  std::vector<ComPtr<markup::IWQEMLTagAttribute>> definitions;
  for (Integer i = 0; tag && i < tag->GetAttributeCount(); ++i) definitions.push_back(tag->GetAttribute(i));
  const bool document = IsDocumentSelected();
  if (document) {
    // The document's title is the page's <title>, not the body's.
    const auto title = std::find_if(definitions.rbegin(), definitions.rend(),
                                    [](const auto& d) { return rtl::SameText(d->GetName(), u"title"); });
    // Turns the reverse iterator into a forward one for the same item. With the title at index 1,
    // its own base() points at index 2, and base() of the next one at index 1.
    if (title != definitions.rend()) definitions.erase(std::next(title).base());
  }
  for (const auto& definition : definitions)
    rows_.emplace_back(new THTMLProperty(*browser_, *element, definition->GetName(), changed_, definition));
  // Added before sorting, so the layout row takes its place by name. It appears even if the body's
  // tag has no definition.
  if (document) rows_.emplace_back(new THTMLLayoutProperty(*browser_, *element));
  SortRows();
  return static_cast<Integer>(rows_.size());
}

void THTMLSelection::SortRows() {
  // Stable, so rows whose names differ only in letter case keep the order of their definitions.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const ComPtr<hostkit::IProperty>& a, const ComPtr<hostkit::IProperty>& b) {
                     return rtl::CompareText(a->GetName(), b->GetName()) < 0;
                   });
}

// The tag the code editor's cursor stands in.
Integer THTMLSelection::CodeEditorCount() {
  // Appends to rows_, relying on GetCount to have cleared it first. There is no title or layout
  // special case here.
  const ComPtr<markup::IWQEMLTag> tag = hostkit::MarkupLanguageManager().GetCurrentTag();
  if (!tag) return 0;
  for (Integer i = 0; i < tag->GetAttributeCount(); ++i) {
    const ComPtr<markup::IWQEMLTagAttribute> definition = tag->GetAttribute(i);
    rows_.emplace_back(new THTMLProperty(topEditBuffer_, definition->GetName(), changed_, definition));
  }
  SortRows();
  return static_cast<Integer>(rows_.size());
}

String THTMLSelection::GetActiveItemName() {
  const browser::Element* element = element_();
  if (browser_ == nullptr) {
    const hostkit::TMarkupLanguageManager& manager = hostkit::MarkupLanguageManager();
    const String id = manager.GetCurrentAttributeValue(u"id");
    // The id names the item where there is one, else the tag does. GetActiveItemValue follows the
    // same test.
    return id.empty() ? manager.CurrentTagName() : id;
  }
  if (element == nullptr) return String();
  if (IsDocumentSelected()) return sDocumentItemName;
  const String id = element->getAttribute(u"id").value_or(String());
  return id.empty() ? element->TagName() : id;
}

String THTMLSelection::GetActiveItemValue() {
  const browser::Element* element = element_();
  if (browser_ == nullptr) {
    const hostkit::TMarkupLanguageManager& manager = hostkit::MarkupLanguageManager();
    // The tag is given only when the id served as the name. An input with id "ok" shows as ok with
    // INPUT in angle brackets; without an id, INPUT is already the name and the value stays empty.
    return manager.GetCurrentAttributeValue(u"id").empty() ? String()
                                                           : u"<" + rtl::UpperCase(manager.CurrentTagName()) + u">";
  }
  if (element == nullptr || IsDocumentSelected()) return String();
  const String id = element->getAttribute(u"id").value_or(String());
  return id.empty() ? String() : u"<" + element->TagName() + u">";
}

}  // namespace markdesk
