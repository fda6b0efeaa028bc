/*
 * Parses CSS declaration text into pairs of name and value, writes it back, and reads or changes
 * single properties of an element through it. The inline style has the style attribute as its only
 * store: a change parses the attribute, alters one pair and writes the whole text again. The
 * runtime style lives in a map of the document keyed by the element, and the document is told when
 * a declaration in it is set. The current style only reads, asking the runtime style first. The
 * pixel and number helpers go through the virtual getPropertyValue and setProperty, so they serve
 * all three.
 */
#include "platform/browser/style.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/sysutils.h"

namespace browser {

Element::Element(Document* Owner, String TagName, ElementNamespace Namespace)
    : Node(NodeKind::Element, Owner), namespace_(Namespace), tagName_(Owner->TagNameNumber(std::move(TagName))) {}

// Clearing the attributes goes through the owner document, so that document must still exist when
// an element is destroyed.
Element::~Element() {
  attributes_.Clear(*OwnerDocument());
}

// Made on first request. The flag is set once the entry exists, so RuntimeStyleIfMade can answer
// without a map lookup for the elements that have none, and its at() finds the entry for the
// others.
RuntimeStyleData& Element::RuntimeStyle() {
  std::unique_ptr<RuntimeStyleData>& style = OwnerDocument()->runtimeStyles_[this];
  if (!style) style = std::make_unique<RuntimeStyleData>();
  hasRuntimeStyle_ = true;
  return *style;
}

const RuntimeStyleData* Element::RuntimeStyleIfMade() const {
  return hasRuntimeStyle_ ? OwnerDocument()->runtimeStyles_.at(this).get() : nullptr;
}

// Going through Set gives parsed text the same rules as a single change: "LEFT: 1px; top: 2px;
// left: 3px" becomes "left: 3px; top: 2px", the later value in the earlier place. An item without
// a colon is dropped.
StyleDeclarations::StyleDeclarations(StringView CssText) {
  std::size_t from = 0;
  while (from < CssText.size()) {
    std::size_t end = CssText.find(u';', from);
    if (end == StringView::npos) end = CssText.size();
    const StringView item = CssText.substr(from, end - from);
    const std::size_t colon = item.find(u':');
    if (colon != StringView::npos) {
      // Only the first colon separates, so a value may hold colons itself.
      Set(rtl::Trim(item.substr(0, colon)), rtl::Trim(item.substr(colon + 1)));
    }
    from = end + 1;
  }
}

String StyleDeclarations::Get(StringView Name) const {
  const String name = rtl::LowerCase(Name);
  for (const auto& [n, v] : items_) {
    if (n == name) return v;
  }
  return String();
}

void StyleDeclarations::Set(StringView Name, StringView Value) {
  const String name = rtl::LowerCase(Name);
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.first == name; });
  // Neither an empty value nor an empty name is ever stored, so an empty result from Get means
  // "not set".
  if (Value.empty()) {
    if (it != items_.end()) items_.erase(it);
  } else if (it != items_.end()) {
    it->second = String(Value);
  } else if (!name.empty()) {
    items_.emplace_back(name, String(Value));
  }
}

String StyleDeclarations::CssText() const {
  String out;
  for (const auto& [n, v] : items_) {
    if (!out.empty()) out += u"; ";
    out += n + u": " + v;
  }
  return out;
}

namespace {

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

// The number a value starts with ("12.5px" gives 12.5); none without one.
std::optional<double> LeadingNumber(StringView Value) {
  // A minus counts only in the first place. "auto" stops at once and has no number; "-" alone is
  // collected but does not convert, which the NaN default reveals.
  std::size_t end = 0;
  while (end < Value.size() && (IsDigit(Value[end]) || Value[end] == u'.' || (end == 0 && Value[end] == u'-'))) {
    ++end;
  }
  if (end == 0) return std::nullopt;
  const double number = rtl::StrToFloatDef(Value.substr(0, end), NAN);
  if (std::isnan(number)) return std::nullopt;
  return number;
}

String NumberText(double Value) {
  return Value == std::floor(Value) ? rtl::IntToStr(static_cast<rtl::Int64>(Value)) : rtl::FloatToStr(Value);
}

}  // namespace

// The fraction is cut off, not rounded: "12.9px" gives 12 and "-3.7px" gives -3.
Integer HTMLStyleBase::Pixels(StringView Name) const {
  const String value = getPropertyValue(Name);
  const std::optional<double> number = LeadingNumber(value);
  if (!number || value.ends_with(u'%')) return 0;
  return static_cast<Integer>(*number);
}

void HTMLStyleBase::SetPixels(StringView Name, Integer Value) {
  setProperty(Name, rtl::IntToStr(Value) + u"px");
}

double HTMLStyleBase::Number(StringView Name) const {
  return LeadingNumber(getPropertyValue(Name)).value_or(0);
}

// The old value is read first for its unit: setting 3 over "12.5em" gives "3em", over "auto" or a
// bare "12" it gives "3px".
void HTMLStyleBase::SetNumber(StringView Name, double Value) {
  const String value = getPropertyValue(Name);
  const std::optional<double> number = LeadingNumber(value);
  // The unit stays; a value without one is in pixels.
  String unit = u"px";
  if (number) {
    std::size_t i = 0;
    while (i < value.size() && (IsDigit(value[i]) || value[i] == u'.' || value[i] == u'-')) ++i;
    if (i < value.size()) unit = value.substr(i);
  }
  setProperty(Name, NumberText(Value) + unit);
}

Integer HTMLStyleBase::zIndex() const {
  return rtl::StrToIntDef(getPropertyValue(u"z-index"), 0);
}

void HTMLStyleBase::setZIndex(Integer Value) {
  setProperty(u"z-index", rtl::IntToStr(Value));
}

String HTMLStyle::cssText() const {
  return e_.RawAttribute(u"style").value_or(String());
}

void HTMLStyle::setCssText(StringView Value) {
  // Removing the last declaration takes the attribute away instead of leaving an empty one in the
  // markup.
  if (Value.empty()) {
    e_.removeAttribute(u"style");
  } else {
    e_.setAttribute(u"style", Value);
  }
}

String HTMLStyle::getPropertyValue(StringView Name) const {
  return StyleDeclarations(cssText()).Get(Name);
}

void HTMLStyle::setProperty(StringView Name, StringView Value) {
  StyleDeclarations declarations(cssText());
  declarations.Set(Name, Value);
  setCssText(declarations.CssText());
}

String HTMLRuntimeStyle::getPropertyValue(StringView Name) const {
  const RuntimeStyleData* style = e_.RuntimeStyleIfMade();
  return style != nullptr ? style->Declarations.Get(Name) : String();
}

void HTMLRuntimeStyle::setProperty(StringView Name, StringView Value) {
  e_.RuntimeStyle().Declarations.Set(Name, Value);
  e_.OwnerDocument()->RuntimeStyleChanged();
}

// None means no such expando; an empty value is kept as a value here, unlike in the declarations.
std::optional<String> HTMLRuntimeStyle::getAttribute(StringView Name) const {
  const RuntimeStyleData* style = e_.RuntimeStyleIfMade();
  if (style == nullptr) return std::nullopt;
  for (const auto& [n, v] : style->Expandos) {
    if (rtl::SameText(n, Name)) return v;
  }
  return std::nullopt;
}

void HTMLRuntimeStyle::setAttribute(StringView Name, StringView Value) {
  auto& expandos = e_.RuntimeStyle().Expandos;
  for (auto& [n, v] : expandos) {
    if (rtl::SameText(n, Name)) {
      v = String(Value);
      return;
    }
  }
  expandos.emplace_back(String(Name), String(Value));
}

bool HTMLRuntimeStyle::removeAttribute(StringView Name) {
  // Asked first, because RuntimeStyle would create the data just to remove nothing from it.
  if (e_.RuntimeStyleIfMade() == nullptr) return false;
  return std::erase_if(e_.RuntimeStyle().Expandos, [&](const auto& item) { return rtl::SameText(item.first, Name); }) >
         0;
}

Element* HTMLRuntimeStyle::getElementAttribute(StringView Name) const {
  const RuntimeStyleData* style = e_.RuntimeStyleIfMade();
  if (style == nullptr) return nullptr;
  for (const auto& [n, v] : style->ElementExpandos) {
    if (rtl::SameText(n, Name)) return v;
  }
  return nullptr;
}

void HTMLRuntimeStyle::setElementAttribute(StringView Name, Element* Value) {
  auto& expandos = e_.RuntimeStyle().ElementExpandos;
  // Erasing before adding keeps one entry per name, and is all that a null value needs. The
  // pointers are not owned.
  std::erase_if(expandos, [&](const auto& item) { return rtl::SameText(item.first, Name); });
  if (Value != nullptr) expandos.emplace_back(String(Name), Value);
}

String HTMLCurrentStyle::getPropertyValue(StringView Name) const {
  const String runtime = HTMLRuntimeStyle(e_).getPropertyValue(Name);
  // Decided for each property: a runtime "left" hides the inline "left", while an inline "top"
  // still shows.
  return !runtime.empty() ? runtime : HTMLStyle(e_).getPropertyValue(Name);
}

void HTMLCurrentStyle::setProperty(StringView, StringView) {
  throw EMarkupError(u"The current style is read only");
}

}  // namespace browser
