// The style objects of an element: the inline style (its style attribute),
// the runtime style (held by the element while the page is shown, never
// written, with expandos the designer keeps on it) and the current style
// (the runtime style over the inline one). Without layout, pixel values are
// those the declarations give.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/browser/dom.h"

namespace browser {

using rtl::Integer;

// Declarations "name: value; …" in the order they were given; names in
// lower case.
class StyleDeclarations {
 public:
  StyleDeclarations() = default;
  explicit StyleDeclarations(StringView CssText);
  String Get(StringView Name) const;
  // An empty value removes the declaration.
  void Set(StringView Name, StringView Value);
  String CssText() const;
  bool Empty() const { return items_.empty(); }

 private:
  std::vector<std::pair<String, String>> items_;
};

// What an element holds for its runtime style.
struct RuntimeStyleData {
  StyleDeclarations Declarations;
  std::vector<std::pair<String, String>> Expandos;
  // Expandos whose value is an element of a page shown at the same time.
  std::vector<std::pair<String, Element*>> ElementExpandos;
};

class HTMLStyleBase {
 public:
  virtual ~HTMLStyleBase() = default;
  // Names as in style sheets ("z-index"); empty when not set.
  virtual String getPropertyValue(StringView Name) const = 0;
  virtual void setProperty(StringView Name, StringView Value) = 0;

  String position() const { return getPropertyValue(u"position"); }
  void setPosition(StringView Value) { setProperty(u"position", Value); }
  String top() const { return getPropertyValue(u"top"); }
  void setTop(StringView Value) { setProperty(u"top", Value); }
  String left() const { return getPropertyValue(u"left"); }
  void setLeft(StringView Value) { setProperty(u"left", Value); }
  String width() const { return getPropertyValue(u"width"); }
  void setWidth(StringView Value) { setProperty(u"width", Value); }
  String height() const { return getPropertyValue(u"height"); }
  void setHeight(StringView Value) { setProperty(u"height", Value); }
  String backgroundColor() const { return getPropertyValue(u"background-color"); }
  void setBackgroundColor(StringView Value) { setProperty(u"background-color", Value); }

  // The value in pixels (0 for "auto", percentages and what is not set).
  Integer pixelLeft() const { return Pixels(u"left"); }
  void setPixelLeft(Integer Value) { SetPixels(u"left", Value); }
  Integer pixelTop() const { return Pixels(u"top"); }
  void setPixelTop(Integer Value) { SetPixels(u"top", Value); }
  Integer pixelWidth() const { return Pixels(u"width"); }
  void setPixelWidth(Integer Value) { SetPixels(u"width", Value); }
  Integer pixelHeight() const { return Pixels(u"height"); }
  void setPixelHeight(Integer Value) { SetPixels(u"height", Value); }
  // The number in the value's own unit.
  double posLeft() const { return Number(u"left"); }
  void setPosLeft(double Value) { SetNumber(u"left", Value); }
  double posTop() const { return Number(u"top"); }
  void setPosTop(double Value) { SetNumber(u"top", Value); }
  // 0 for "auto" and when not set.
  Integer zIndex() const;
  void setZIndex(Integer Value);

 private:
  Integer Pixels(StringView Name) const;
  void SetPixels(StringView Name, Integer Value);
  double Number(StringView Name) const;
  void SetNumber(StringView Name, double Value);
};

// The inline style: each change is a change of the style attribute.
class HTMLStyle : public HTMLStyleBase {
 public:
  explicit HTMLStyle(Element& E) : e_(E) {}
  String cssText() const;
  void setCssText(StringView Value);
  String getPropertyValue(StringView Name) const override;
  void setProperty(StringView Name, StringView Value) override;

 private:
  Element& e_;
};

class HTMLRuntimeStyle : public HTMLStyleBase {
 public:
  explicit HTMLRuntimeStyle(Element& E) : e_(E) {}
  String getPropertyValue(StringView Name) const override;
  void setProperty(StringView Name, StringView Value) override;
  // Values of any name kept on the style object (names ignore case).
  std::optional<String> getAttribute(StringView Name) const;
  void setAttribute(StringView Name, StringView Value);
  bool removeAttribute(StringView Name);
  // An expando whose value is an element (null: none); setting null removes
  // it. The element must stay shown as long as the expando names it.
  Element* getElementAttribute(StringView Name) const;
  void setElementAttribute(StringView Name, Element* Value);

 private:
  Element& e_;
};

// Read only: EMarkupError on a change.
class HTMLCurrentStyle : public HTMLStyleBase {
 public:
  explicit HTMLCurrentStyle(Element& E) : e_(E) {}
  String getPropertyValue(StringView Name) const override;
  void setProperty(StringView Name, StringView Value) override;
  // The element lays out its own box (layout.h).
  bool hasLayout() const;

 private:
  Element& e_;
};

}  // namespace browser
