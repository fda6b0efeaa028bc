#include "html/designer/htmlinspector.h"

#include <algorithm>
#include <charconv>

#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlutil_editor.h"
#include "platform/browser/elements.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

bool IsOne(StringView Name, std::initializer_list<const char16_t*> Names) {
  for (const char16_t* n : Names) {
    if (rtl::SameText(Name, n)) return true;
  }
  return false;
}

// One character reference at the start of Text ("&amp;", "&#38;", "&#x26;"):
// the character and the length read; none for anything else.
std::optional<std::pair<String, std::size_t>> ReadReference(StringView Text) {
  const std::size_t end = Text.find(u';');
  if (end == StringView::npos || end < 2) return std::nullopt;
  const StringView name = Text.substr(1, end - 1);
  static const std::pair<const char16_t*, char16_t> kNamed[] = {
      {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00A0'}};
  for (const auto& [n, c] : kNamed) {
    if (name == n) return std::make_pair(String(1, c), end + 1);
  }
  if (name[0] != u'#' || name.size() < 2) return std::nullopt;
  const bool hex = name[1] == u'x' || name[1] == u'X';
  const std::string digits = rtl::StringToUtf8(name.substr(hex ? 2 : 1));
  std::uint32_t code = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || code == 0 || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  String c;
  if (code < 0x10000) {
    c += static_cast<char16_t>(code);
  } else {
    c += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    c += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
  return std::make_pair(c, end + 1);
}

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

std::optional<String> AttributeAsWritten(const browser::Element& Element, StringView Name) {
  const String outer = Element.outerHTML();
  const String key = u" " + rtl::LowerCase(Name) + u"=\"";
  const std::size_t start = rtl::LowerCase(outer).find(key);
  if (start == String::npos) return std::nullopt;
  const std::size_t from = start + key.size();
  const std::size_t end = outer.find(u'"', from);
  if (end == String::npos) return std::nullopt;
  // The markup writes "&" as "&amp;": read back, the value is the one the
  // attribute holds, so that writing it again does not double the reference.
  return DecodeCharacterReferences(StringView(outer).substr(from, end - from));
}

THTMLProperty::THTMLProperty(browser::TWebBrowserEx& Browser, browser::Element& Element, const String& Name,
                             std::function<void()> Changed)
    : browser_(Browser), element_(Element), name_(Name), changed_(std::move(Changed)) {}

hostkit::TPropertyAttributes THTMLProperty::GetAttributes() {
  const auto input = browser::HTMLInputElement::From(&element_);
  if (!input) return 0;
  const String type = input->type();
  bool readOnly = false;
  if (rtl::SameText(name_, u"checked")) readOnly = type != u"checkbox" && type != u"radio";
  if (rtl::SameText(name_, u"align")) readOnly = type != u"image";
  if (IsOne(name_, {u"type", u"usemap", u"src", u"size"})) readOnly = true;
  return readOnly ? hostkit::paReadOnly | hostkit::paDisplayReadOnly : 0;
}

String THTMLProperty::GetValue() {
  if (rtl::SameText(name_, u"class")) return element_.className();
  if ((rtl::SameText(name_, u"href") && element_.IsTag(u"a")) ||
      (rtl::SameText(name_, u"src") && element_.IsTag(u"img"))) {
    return AttributeAsWritten(element_, name_).value_or(String());
  }
  if (rtl::SameText(name_, u"object") && element_.IsTag(u"applet")) return String();
  if (rtl::SameText(name_, u"value") && element_.IsTag(u"button")) {
    Integer caret = -1;
    return rtl::Utf8ToString(
        FormatMarkup(String(), element_.getAttribute(u"value").value_or(String()), true, caret, nullptr));
  }
  return element_.getAttribute(name_).value_or(String());
}

void THTMLProperty::SetValue(const String& Value) {
  browser::Document& document = *element_.OwnerDocument();
  {
    browser::UndoUnitScope undo(document, sSetValueUndoTitle);
    if (!(rtl::SameText(name_, u"object") && element_.IsTag(u"applet"))) SetAttributeValue(Value);
  }
  browser_.SetModified(true);
  if (changed_) changed_();
}

void THTMLProperty::SetAttributeValue(const String& Value) {
  if (rtl::SameText(name_, u"class")) {
    element_.setClassName(Value);
    return;
  }
  if (rtl::SameText(name_, u"checked") && browser::HTMLInputElement::From(&element_)) {
    if (rtl::SameText(Value, u"false")) {
      if (!element_.removeAttribute(name_)) element_.setAttribute(name_, u"");
    } else if (rtl::SameText(Value, u"true")) {
      element_.setAttribute(name_, u"true");
    }
    return;
  }
  if (Value == u"false" && element_.getAttribute(name_) == u"true") {
    element_.setAttribute(name_, u"");
  } else if (!Value.empty()) {
    element_.setAttribute(name_, Value);
  } else if (!element_.removeAttribute(name_)) {
    element_.setAttribute(name_, u"");
  }
}

void THTMLLayoutProperty::SetValue(const String& Value) {
  {
    browser::UndoUnitScope undo(*body_.OwnerDocument(), sEditUndoTitle);
    body_.setAttribute(u"ms_positioning", Value);
  }
  browser_.SetModified(true);
}

bool THTMLSelection::IsDocumentSelected() {
  const browser::Element* element = element_();
  return element != nullptr && element->IsTag(u"body");
}

Integer THTMLSelection::GetCount() {
  rows_.clear();
  browser::Element* element = element_();
  if (element == nullptr) return 0;
  const ComPtr<markup::IWQEMLTag> tag = LocalMLSymbolManager().GetTagFromHashList(element->TagName());
  std::vector<String> names;
  for (Integer i = 0; tag && i < tag->GetAttributeCount(); ++i) names.push_back(tag->GetAttribute(i)->GetName());
  const bool document = IsDocumentSelected();
  if (document) {
    // The document's title is the page's <title>, not the body's.
    const auto title =
        std::find_if(names.rbegin(), names.rend(), [](const String& n) { return rtl::SameText(n, u"title"); });
    if (title != names.rend()) names.erase(std::next(title).base());
  }
  for (const String& name : names) rows_.emplace_back(new THTMLProperty(browser_, *element, name, changed_));
  if (document) rows_.emplace_back(new THTMLLayoutProperty(browser_, *element));
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const ComPtr<hostkit::IProperty>& a, const ComPtr<hostkit::IProperty>& b) {
                     return rtl::CompareText(a->GetName(), b->GetName()) < 0;
                   });
  return static_cast<Integer>(rows_.size());
}

String THTMLSelection::GetActiveItemName() {
  const browser::Element* element = element_();
  if (element == nullptr) return String();
  if (IsDocumentSelected()) return sDocumentItemName;
  const String id = element->getAttribute(u"id").value_or(String());
  return id.empty() ? element->TagName() : id;
}

String THTMLSelection::GetActiveItemValue() {
  const browser::Element* element = element_();
  if (element == nullptr || IsDocumentSelected()) return String();
  const String id = element->getAttribute(u"id").value_or(String());
  return id.empty() ? String() : u"<" + element->TagName() + u">";
}

}  // namespace markdesk
