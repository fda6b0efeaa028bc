/*
 * Gives the elements and texts of a page their positions in a viewport of fixed size, measuring
 * all text in one font and never wrapping it. CurrentLayout keeps one PageLayout per document and
 * rebuilds it whole when the document or a runtime style has changed. Building walks down from the
 * body: Place reads an element's style, chooses a way to lay it out and recurses through
 * LayContent, while boxes and text runs go into the page's maps. Where content decides a width,
 * Preferred and Measure find it first, in a pass that stores no boxes.
 */
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/browser/elements.h"
#include "platform/browser/layout_model.h"
#include "platform/browser/style.h"
#include "platform/pantil/graphics_fonts.h"
#include "platform/rtl/sysutils.h"

namespace browser {

using pantil::Bounds;
using pantil::Rect;

namespace {

// Known tags are held in lower case: a plain comparison finds them.
bool TagIn(const Element& E, std::initializer_list<const char16_t*> Tags) {
  const String& tag = E.TagName();
  return std::any_of(Tags.begin(), Tags.end(), [&](const char16_t* t) { return tag == t; });
}

bool IsSpace(char16_t C) {
  return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f';
}

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

const pantil::TFontData kPageFont{};

// Replaced elements: shown as one box of their own, of a default size.
std::optional<TSize> ReplacedSize(const Element& E) {
  if (E.IsTag(u"img")) return TSize{24, 24};
  if (E.IsTag(u"input")) {
    const String type = HTMLInputElement::From(const_cast<Element*>(&E))->type();
    if (type == u"checkbox" || type == u"radio") return TSize{13, 13};
    if (type == u"button" || type == u"submit" || type == u"reset" || type == u"image") return TSize{75, 22};
    return TSize{120, 22};
  }
  if (E.IsTag(u"button")) return TSize{75, 22};
  if (E.IsTag(u"select")) return TSize{120, 22};
  if (E.IsTag(u"textarea")) return TSize{160, 40};
  if (E.IsTag(u"iframe")) return TSize{300, 150};
  if (TagIn(E, {u"object", u"embed", u"applet"})) return TSize{100, 100};
  return std::nullopt;
}

bool IsBlockTag(const Element& E) {
  return TagIn(
      E, {u"address", u"article", u"aside",   u"blockquote", u"body",       u"caption", u"center", u"dd",   u"dir",
          u"div",     u"dl",      u"dt",      u"fieldset",   u"figcaption", u"figure",  u"footer", u"form", u"h1",
          u"h2",      u"h3",      u"h4",      u"h5",         u"h6",         u"header",  u"hr",     u"html", u"legend",
          u"li",      u"main",    u"marquee", u"menu",       u"nav",        u"ol",      u"p",      u"pre",  u"section",
          u"ul",      u"tr",      u"td",      u"th",         u"thead",      u"tbody",   u"tfoot",  u"table"});
}

bool NotShownTag(const Element& E) {
  return TagIn(E, {u"head", u"title", u"meta", u"link", u"script", u"style", u"base", u"template", u"noscript",
                   u"param", u"colgroup", u"col"});
}

// How an element takes part in the flow. Block and Table both end the current line, but a table
// gets its width from its columns rather than from the room offered.
enum class Display { None, Inline, InlineBlock, Block, Table };

// Lengths, and positions summed from them, are held far inside the 32-bit
// range, so that no page, however large its numbers or long its content,
// overflows them.
constexpr Integer kMaxLength = 1000000;
// 1 << 30 is 1,073,741,824, so a clamped position plus one more length of at most 1,000,000 still
// fits in 32 bits.
constexpr Integer kMaxPosition = 1 << 30;

// The sum is formed in 64 bits and then clamped, so it cannot wrap; positions beyond the limit
// gather at the limit.
Integer Advance(Integer Position, Integer By) {
  return static_cast<Integer>(std::clamp<std::int64_t>(std::int64_t{Position} + By, -kMaxPosition, kMaxPosition));
}

// A length in pixels: a number with "px" or no unit; percentages, "auto" and
// other units give none.
std::optional<Integer> Pixels(StringView Value) {
  const String v = rtl::Trim(Value);
  // The first character must be a digit or a minus, which is why the scan below starts at index 1.
  // For "10pt" it stops at 2, leaving the unit "pt" and so no length.
  if (v.empty() || !(IsDigit(v[0]) || v[0] == u'-')) return std::nullopt;
  std::size_t end = 1;
  while (end < v.size() && (IsDigit(v[end]) || v[end] == u'.')) ++end;
  const String unit = rtl::LowerCase(v.substr(end));
  if (!unit.empty() && unit != u"px") return std::nullopt;
  // Clamping comes before the cast, since converting a double outside the integer's range is
  // undefined. The cast drops any fraction, and a number that cannot be read counts as 0.
  return static_cast<Integer>(std::clamp<double>(rtl::StrToFloatDef(v.substr(0, end), 0), -kMaxLength, kMaxLength));
}

// Reads an element's style for layout. It keeps a reference, so it must not outlive the element.
// Runtime values are looked up at each call, but the attribute's are those of the moment of
// construction: make a new one after the attribute changes.
class ElementStyle {
 public:
  // The style attribute is read once: the current style's values are the
  // runtime style's, else the attribute's.
  explicit ElementStyle(Element& E) : e_(E), inline_(HTMLStyle(E).cssText()) {}

  // An empty runtime value counts as not set. The text comes back as written; keywords are
  // compared through Get, which trims and lowers it.
  String Raw(StringView Name) const {
    String value = HTMLRuntimeStyle(e_).getPropertyValue(Name);
    return !value.empty() ? value : inline_.Get(Name);
  }
  String Get(StringView Name) const { return rtl::LowerCase(rtl::Trim(Raw(Name))); }
  Integer ZIndex() const { return rtl::StrToIntDef(Raw(u"z-index"), 0); }
  bool Absolute() const { return Get(u"position") == u"absolute"; }
  bool Relative() const { return Get(u"position") == u"relative"; }
  bool Positioned() const { return Absolute() || Relative(); }
  Integer Left() const { return Pixels(Raw(u"left")).value_or(0); }
  Integer Top() const { return Pixels(Raw(u"top")).value_or(0); }

  // The style's length, else the element's attribute of that name where the
  // element takes one.
  std::optional<Integer> Width() const { return Size(u"width"); }
  std::optional<Integer> Height() const { return Size(u"height"); }

  // One width stands for all four sides. Without a usable border-width the parts of the shorthand
  // are tried in turn: in "solid 3px red" the word "solid" gives no length and "3px" gives 3.
  // Doubled spaces yield empty parts, which are passed over. A table without either falls back on
  // its attribute, where an empty value means 1 and an unreadable one 0.
  Integer Border() const {
    if (const auto w = Pixels(Get(u"border-width"))) return std::max(0, *w);
    const String border = Get(u"border");
    for (std::size_t from = 0; from < border.size();) {
      std::size_t end = border.find(u' ', from);
      if (end == String::npos) end = border.size();
      if (const auto w = Pixels(StringView(border).substr(from, end - from))) return std::max(0, *w);
      from = end + 1;
    }
    if (e_.IsTag(u"table")) {
      const std::optional<String> attribute = e_.RawAttribute(u"border");
      if (attribute) return attribute->empty() ? 1 : std::clamp(rtl::StrToIntDef(*attribute, 0), 0, kMaxLength);
    }
    return 0;
  }

  // The order of the tests decides. Tags that are not shown and hidden inputs stay hidden whatever
  // display says, and a table stays a table even with "display: block". An explicit display then
  // wins over the tag's own nature. Last, a tag that is neither replaced nor a block, such as a
  // span, becomes an inline block once it has a width or height.
  Display DisplayOf() const {
    const String display = Get(u"display");
    if (display == u"none" || NotShownTag(e_)) return Display::None;
    if (e_.IsTag(u"input") && HTMLInputElement::From(&e_)->type() == u"hidden") return Display::None;
    if (e_.IsTag(u"table")) return Display::Table;
    if (display == u"block") return Display::Block;
    if (display == u"inline-block") return Display::InlineBlock;
    if (display == u"inline") return Display::Inline;
    if (ReplacedSize(e_)) return Display::InlineBlock;
    if (IsBlockTag(e_)) return Display::Block;
    return Width() || Height() ? Display::InlineBlock : Display::Inline;
  }

  bool Clips() const {
    const String overflow = Get(u"overflow");
    return !overflow.empty() && overflow != u"visible";
  }

 private:
  std::optional<Integer> Size(StringView Name) const {
    const String value = Raw(Name);
    // A style value that is present but not in pixels ends the search: with "width: 50%" in the
    // style, a width attribute of 200 is not consulted and the answer is none.
    if (!value.empty()) return Pixels(value);
    if (TagIn(e_, {u"img", u"table", u"td", u"th", u"iframe", u"object", u"embed", u"applet", u"hr"})) {
      if (const std::optional<String> attribute = e_.RawAttribute(Name)) return Pixels(*attribute);
    }
    return std::nullopt;
  }

  Element& e_;
  StyleDeclarations inline_;
};

// One line of inline content being filled.
struct Line {
  Integer Left = 0;
  Integer X = 0;
  Integer Top = 0;
  Integer Height = 0;
  // Top and Height mean something only while the line is open. It opens with the first content
  // that takes room, so blanks between blocks make no line.
  bool Open = false;
  // True at the start of a line, so that leading blanks take no room.
  bool AfterSpace = true;
  Integer Trailing = 0;  // the room of a space at its end
};

}  // namespace

Integer LineHeight() {
  return pantil::MeasureText(kPageFont, StringView()).cy;
}

Integer SpaceWidth() {
  return pantil::MeasureText(kPageFont, u" ").cx;
}

// A run of white space takes the room of one space, or none when AfterSpace says a space came
// before. The flag is passed in and out, so that runs also collapse across neighbouring texts: "a
// " followed by " b" is as wide as "a b". Characters are measured singly, so the width is the
// plain sum of theirs.
Integer TextWidth(StringView Text, bool& AfterSpace) {
  Integer width = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (IsSpace(Text[i])) {
      if (!AfterSpace) width = Advance(width, SpaceWidth());
      AfterSpace = true;
      continue;
    }
    // A character held in two UTF-16 units is measured as one; the step over its second unit is
    // added to i below, before the loop's own increment.
    const bool pair = Text[i] >= 0xD800 && Text[i] < 0xDC00 && i + 1 < Text.size();
    const std::size_t n = pair ? 2 : 1;
    width = Advance(width, pantil::MeasureText(kPageFont, Text.substr(i, n)).cx);
    i += n - 1;
    AfterSpace = false;
  }
  return width;
}

// Lays the page out once, every element visited a bounded number of times:
// shrink-to-fit widths are remembered per element.
class LayoutBuilder {
 public:
  explicit LayoutBuilder(PageLayout& Page) : page_(Page), lineHeight_(LineHeight()) {}

  void Build(const Document& Doc) {
    // This makes an entry for each listed element, including those never laid out. An entry
    // therefore does not mean a box: Store sets Shown for those that have one.
    for (std::size_t i = 0; i < page_.elements_.size(); ++i) page_.boxes_[page_.elements_[i]].Order = i;
    Element* html = Doc.DocumentElement();
    Element* body = Doc.Body();
    if (html != nullptr) Store(*html, Bounds(0, 0, kViewportWidth, kViewportHeight), 0, nullptr, {});
    // If the document's body is some other element, the html box stays the only one.
    if (body == nullptr || !body->IsTag(u"body")) return;
    const Integer b = ElementStyle(*body).Border();
    Store(*body, Bounds(0, 0, kViewportWidth, kViewportHeight), b, nullptr, {});
    page_.boxes_[body].Clips = true;
    Context context{{b, b}, 0, false, body};
    LayContent(*body, b, b, kViewportWidth - 2 * b, context);
  }

 private:
  // What the elements inside an element inherit.
  struct Context {
    TPoint AbsoluteOrigin;  // content origin of the nearest positioned element
    Integer ZIndex = 0;
    bool Positioned = false;
    Element* OffsetParent = nullptr;
    std::size_t Depth = 1;  // of the elements laid out in it, below the body
  };

  // Makes the context for E's children. A positioned element becomes their origin for absolute
  // placement, gives them its z-index in place of the outer one, and is their offset parent. An
  // unpositioned table or cell becomes the offset parent alone: absolute elements inside it are
  // still placed from the outer origin.
  Context Inside(Element& E, const ElementStyle& S, TPoint ContentOrigin, const Context& Outer) const {
    Context c = Outer;
    ++c.Depth;
    if (S.Positioned()) {
      c.AbsoluteOrigin = ContentOrigin;
      c.ZIndex = S.ZIndex();
      c.Positioned = true;
      c.OffsetParent = &E;
    } else if (TagIn(E, {u"table", u"td", u"th"})) {
      c.OffsetParent = &E;
    }
    return c;
  }

  // OffsetParent comes separately from Paint because callers mostly pass the element's inner
  // context, whose offset parent may be the element itself. Order, Clips and Block are left alone,
  // so the order set by Build survives; the callers set the other two.
  void Store(Element& E, TRect Border, Integer BorderWidth, Element* OffsetParent, const Context& Paint) {
    BoxData& box = page_.boxes_[&E];
    box.Border = Border;
    box.BorderWidth = BorderWidth;
    box.Shown = true;
    box.OffsetParent = OffsetParent;
    box.ZIndex = Paint.ZIndex;
    box.Positioned = Paint.Positioned;
  }

  void OpenLine(Line& L, Integer Y) const {
    if (L.Open) return;
    L.Open = true;
    L.Top = Y;
    L.Height = lineHeight_;
  }

  // A space that ends the line's text takes room only until the line ends.
  static void AddText(Line& L, Integer Width, bool AfterSpace) {
    // A text without width, such as blanks after a space, leaves Trailing as it was, since the
    // earlier space still ends the line.
    if (Width > 0) L.Trailing = AfterSpace ? SpaceWidth() : 0;
    L.X = Advance(L.X, Width);
    L.AfterSpace = AfterSpace;
  }

  static void CloseLine(Line& L, Integer& Y) {
    // With no open line Y stays where it is, so calling this again, or between two blocks, adds no
    // height.
    if (L.Open) Y = L.Top + L.Height;
    L.Open = false;
    L.X = L.Left;
    L.AfterSpace = true;
    L.Trailing = 0;
  }

  // The content of E from (Left, Top), Width wide; answers its height.
  Integer LayContent(Element& E, Integer Left, Integer Top, Integer Width, const Context& C) {
    Line line{Left, Left};
    Integer y = Top;
    for (std::size_t i = 0; i < E.ChildCount(); ++i) Place(*E.Child(i), line, y, Width, C);
    // The last line has to be closed before the height is taken, or its own height would be
    // missing.
    CloseLine(line, y);
    return y - Top;
  }

  void Place(Node& N, Line& L, Integer& Y, Integer Width, const Context& C) {
    if (N.Kind() == NodeKind::Text) {
      const StringView text = static_cast<CharacterNode&>(N).Data();
      bool afterSpace = L.AfterSpace;
      const Integer width = TextWidth(text, afterSpace);
      if (width > 0) OpenLine(L, Y);
      // Recorded before AddText moves the line on: the run keeps its starting X and the space
      // state it began with, which TextWidth needs to measure any beginning of the text the same
      // way.
      page_.runs_[&N] = {L.X, L.Open ? L.Top : Y, L.AfterSpace};
      AddText(L, width, afterSpace);
      return;
    }
    Element* e = N.AsElement();
    // Elements nested too deep get no box, which also bounds the recursion.
    if (e == nullptr || C.Depth > kMaxShownDepth) return;
    const ElementStyle s(*e);
    const Display display = s.DisplayOf();
    if (display == Display::None) return;
    // Leaves before the line is touched, so an absolute element neither ends the line nor takes
    // room in it.
    if (s.Absolute()) return LayAbsolute(*e, s, C);
    switch (display) {
      case Display::Block:
      case Display::Table:
        // The open line must end first, because that moves Y below it; otherwise the block would
        // lie over the line's text.
        CloseLine(L, Y);
        Y = Advance(Y, LayBlock(*e, s, L.Left, Y, Width, C));
        page_.boxes_[e].Block = true;
        return;
      case Display::InlineBlock: {
        OpenLine(L, Y);
        const TSize size = LayInlineBlock(*e, s, L.X, L.Top, C);
        L.X = Advance(L.X, size.cx);
        // Boxes hang from the top of the line, and the tallest sets where the next line begins.
        L.Height = std::max(L.Height, size.cy);
        L.AfterSpace = false;
        // A space before the box now lies inside the line, so it no longer counts as trailing.
        L.Trailing = 0;
        return;
      }
      case Display::Inline:
        return PlaceInline(*e, s, L, Y, Width, C);
      case Display::None:
        return;
    }
  }

  void PlaceInline(Element& E, const ElementStyle& S, Line& L, Integer& Y, Integer Width, const Context& C) {
    if (E.IsTag(u"br")) {
      // Opening the line gives even an empty one its height: of two br elements in a row, the
      // second opens and closes a line of its own, which shows as a blank line.
      OpenLine(L, Y);
      Store(E, Bounds(L.X, L.Top, 0, L.Height), 0, C.OffsetParent, C);
      CloseLine(L, Y);
      return;
    }
    const Integer startX = L.X;
    const Integer startTop = L.Open ? L.Top : Y;
    const Context inner = Inside(E, S, {startX, startTop}, C);
    for (std::size_t i = 0; i < E.ChildCount(); ++i) Place(*E.Child(i), L, Y, Width, inner);
    const Integer endTop = L.Open ? L.Top : Y;
    // With a line height of 16, content that runs from X 40 to 90 on a line at top 0 gets the box
    // (40, 0, 90, 16). If it ends on a line at top 32 in a container from 0 that is 800 wide, the
    // box covers the full width, (0, 0, 800, 48).
    const TRect box = endTop == startTop ? Rect(startX, startTop, std::max(startX, L.X), startTop + lineHeight_)
                                         : Rect(L.Left, startTop, L.Left + Width, endTop + lineHeight_);
    Store(E, box, 0, C.OffsetParent, inner);
  }

  // A block in flow at (Left, Top) in Width; answers the room it takes.
  Integer LayBlock(Element& E, const ElementStyle& S, Integer Left, Integer Top, Integer Width, const Context& C) {
    // A relative offset moves the box and its content, but only the height is answered, so what
    // follows is placed as if the block had not moved.
    const Integer dx = S.Relative() ? S.Left() : 0;
    const Integer dy = S.Relative() ? S.Top() : 0;
    if (E.IsTag(u"table")) return LayTable(E, S, Left + dx, Top + dy, C);
    const Integer b = S.Border();
    const Integer w = S.Width().value_or(Width);
    const Context inner = Inside(E, S, {Left + dx + b, Top + dy + b}, C);
    // Widths include the border: a block 200 wide with a border of 3 leaves 194 for its content,
    // which starts 3 further in.
    const Integer content = LayContent(E, Left + dx + b, Top + dy + b, std::max(0, w - 2 * b), inner);
    // A declared height wins even over taller content, which then reaches beyond the box.
    const Integer h = S.Height().value_or(E.IsTag(u"hr") ? 2 : content + 2 * b);
    Store(E, Bounds(Left + dx, Top + dy, w, h), b, C.OffsetParent, inner);
    page_.boxes_[&E].Clips = S.Clips();
    return h;
  }

  TSize LayInlineBlock(Element& E, const ElementStyle& S, Integer Left, Integer Top, const Context& C) {
    const Integer b = S.Border();
    const std::optional<TSize> replaced = ReplacedSize(E);
    // The first that exists decides: the declared width, the default of a replaced element, the
    // width of the content. The room left on the line plays no part.
    const Integer w = S.Width().value_or(replaced ? replaced->cx : Preferred(E, C.Depth));
    const Context inner = Inside(E, S, {Left + b, Top + b}, C);
    const Integer content = LayContent(E, Left + b, Top + b, std::max(0, w - 2 * b), inner);
    const Integer h = S.Height().value_or(replaced ? replaced->cy : content + 2 * b);
    Store(E, Bounds(Left, Top, w, h), b, C.OffsetParent, inner);
    page_.boxes_[&E].Clips = S.Clips();
    return {w, h};
  }

  void LayAbsolute(Element& E, const ElementStyle& S, const Context& C) {
    // A missing left or top counts as 0 from the origin, not as the place in the flow. The size
    // found is dropped, since nothing after the element depends on it.
    const Integer left = C.AbsoluteOrigin.X + S.Left();
    const Integer top = C.AbsoluteOrigin.Y + S.Top();
    if (E.IsTag(u"table")) {
      LayTable(E, S, left, top, C);
      return;
    }
    LayInlineBlock(E, S, left, top, C);
  }

  // The width E takes when nothing but its content decides it.
  // Depth: how deep E is nested below the body.
  Integer Preferred(Element& E, std::size_t Depth) {
    // Without this memory each shrink-to-fit level would measure its whole content again, and the
    // work would multiply with the nesting.
    if (const auto it = preferred_.find(&E); it != preferred_.end()) return it->second;
    const ElementStyle s(E);
    Integer width;
    if (E.IsTag(u"table")) {
      width = std::max(TableColumns(E, s, Depth).Natural, s.Width().value_or(0));
    } else if (const auto explicitWidth = s.Width()) {
      width = *explicitWidth;
    } else if (const auto replaced = ReplacedSize(E)) {
      width = replaced->cx;
    } else {
      Line line;
      Integer widest = 0;
      for (std::size_t i = 0; i < E.ChildCount(); ++i) Measure(*E.Child(i), line, widest, Depth + 1);
      // The last line is ended by nothing, so it is compared here. With an earlier line of 30 and
      // a last one of 52 that ends in a space of 4, the content is 48 wide; a border of 1 makes it
      // 50.
      widest = std::max(widest, line.X - line.Trailing);
      width = widest + 2 * s.Border();
    }
    preferred_[&E] = width;
    return width;
  }

  // Follows the same cases as Place, adding up widths instead of storing boxes. The two must agree
  // on what ends a line and what takes room, or content would not fit the width measured for it.
  void Measure(Node& N, Line& L, Integer& Widest, std::size_t Depth) {
    if (N.Kind() == NodeKind::Text) {
      bool afterSpace = L.AfterSpace;
      const Integer width = TextWidth(static_cast<CharacterNode&>(N).Data(), afterSpace);
      AddText(L, width, afterSpace);
      return;
    }
    Element* e = N.AsElement();
    if (e == nullptr || Depth > kMaxShownDepth) return;
    const ElementStyle s(*e);
    const Display display = s.DisplayOf();
    if (display == Display::None || s.Absolute()) return;
    const auto endLine = [&] {
      Widest = std::max(Widest, L.X - L.Trailing);
      L = Line();
    };
    if (display == Display::Block || display == Display::Table) {
      // The block stands alone between two lines: the line before it is compared and reset, then
      // the block's own width is.
      endLine();
      Widest = std::max(Widest, Preferred(*e, Depth));
    } else if (display == Display::InlineBlock) {
      L.X = Advance(L.X, Preferred(*e, Depth));
      L.AfterSpace = false;
      L.Trailing = 0;
    } else if (e->IsTag(u"br")) {
      endLine();
    } else {
      for (std::size_t i = 0; i < e->ChildCount(); ++i) Measure(*e->Child(i), L, Widest, Depth + 1);
    }
  }

  struct Columns {
    std::vector<Integer> Widths;
    Integer Natural = 0;  // the table's width from its columns and border
  };

  static std::vector<Element*> CellsOf(Element& Row) {
    std::vector<Element*> cells;
    for (Element* c : Row.children()) {
      if (c->IsTag(u"td") || c->IsTag(u"th")) cells.push_back(c);
    }
    return cells;
  }

  // Each column is as wide as its widest cell.
  Columns TableColumns(Element& Table, const ElementStyle& S, std::size_t Depth) {
    Columns columns;
    for (Element* row : HTMLTable(Table).rows()) {
      const std::vector<Element*> cells = CellsOf(*row);
      if (cells.size() > columns.Widths.size()) columns.Widths.resize(cells.size());
      for (std::size_t i = 0; i < cells.size(); ++i)
        columns.Widths[i] = std::max(columns.Widths[i], Preferred(*cells[i], Depth + 1));
    }
    columns.Natural = 2 * S.Border();
    for (Integer w : columns.Widths) columns.Natural = Advance(columns.Natural, w);
    return columns;
  }

  Integer LayTable(Element& Table, const ElementStyle& S, Integer Left, Integer Top, const Context& C) {
    Columns columns = TableColumns(Table, S, C.Depth);
    const Integer b = S.Border();
    const Integer width = std::max(columns.Natural, S.Width().value_or(0));
    // Room beyond the natural width goes to the last column: a table declared 100 wide with
    // columns of 30 and 50 and a border of 1 widens the 50 to 68. A declared width below the
    // natural one has no effect.
    if (!columns.Widths.empty()) columns.Widths.back() += width - columns.Natural;
    const Context inner = Inside(Table, S, {Left + b, Top + b}, C);
    Integer y = Top + b;
    for (Element* part : Table.children()) {
      const ElementStyle ps(*part);
      if (part->IsTag(u"caption")) {
        y = Advance(y, LayBlock(*part, ps, Left + b, y, width - 2 * b, inner));
      } else if (part->IsTag(u"tr")) {
        y = Advance(y, LayRow(*part, Left + b, y, width - 2 * b, columns.Widths, inner));
      } else if (TagIn(*part, {u"thead", u"tbody", u"tfoot"})) {
        const Integer sectionTop = y;
        for (Element* row : part->children()) {
          if (row->IsTag(u"tr")) y = Advance(y, LayRow(*row, Left + b, y, width - 2 * b, columns.Widths, inner));
        }
        Store(*part, Rect(Left + b, sectionTop, Left + width - b, y), 0, &Table, inner);
      }
    }
    // y already includes the top border, so only the bottom one is added. A declared height can
    // raise the result but not lower it.
    const Integer height = std::max(y + b - Top, S.Height().value_or(0));
    Store(Table, Bounds(Left, Top, width, height), b, C.OffsetParent, inner);
    return height;
  }

  Integer LayRow(Element& Row, Integer Left, Integer Top, Integer Width, const std::vector<Integer>& Widths,
                 const Context& C) {
    const ElementStyle rs(Row);
    Integer height = rs.Height().value_or(0);
    Integer x = Left;
    const std::vector<Element*> cells = CellsOf(Row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      Element& cell = *cells[i];
      const ElementStyle cs(cell);
      const Integer b = cs.Border();
      const Context inner = Inside(cell, cs, {x + b, Top + b}, C);
      // Widths needs an entry for each cell of the row; LayTable passes the columns that
      // TableColumns sized to the longest row.
      const Integer content = LayContent(cell, x + b, Top + b, std::max(0, Widths[i] - 2 * b), inner);
      const Integer h = cs.Height().value_or(content + 2 * b);
      Store(cell, Bounds(x, Top, Widths[i], h), b, C.OffsetParent, inner);
      page_.boxes_[&cell].Clips = cs.Clips();
      height = std::max(height, h);
      x = Advance(x, Widths[i]);
    }
    // Every cell of a row is as high as the row.
    for (Element* cell : cells) page_.boxes_[cell].Border.Bottom = Top + height;
    Store(Row, Bounds(Left, Top, Width, height), 0, C.OffsetParent, C);
    return height;
  }

  PageLayout& page_;
  const Integer lineHeight_;
  std::unordered_map<const Element*, Integer> preferred_;
};

// The list must be filled before Build runs, which numbers the boxes from it.
PageLayout::PageLayout(const Document& Doc) : elements_(Doc.all()) {
  LayoutBuilder(*this).Build(Doc);
}

// Null for an element that was not in the document when the page was laid out. The pointer is good
// only as long as this PageLayout.
const BoxData* PageLayout::Box(const Element& E) const {
  const auto it = boxes_.find(&E);
  return it != boxes_.end() ? &it->second : nullptr;
}

const TextRunData* PageLayout::Run(const Node& Text) const {
  const auto it = runs_.find(&Text);
  return it != runs_.end() ? &it->second : nullptr;
}

LayoutState& Document::Layout() const {
  if (!layout_) layout_ = std::make_unique<LayoutState>();
  return *layout_;
}

// Forces the next CurrentLayout to rebuild even if the document's change count is the same.
void Document::RuntimeStyleChanged() {
  Layout().Stale = true;
}

// The reference lasts until a later call rebuilds the page, so do not keep it, or pointers from
// it, across a change to the document.
const PageLayout& CurrentLayout(const Document& Doc) {
  LayoutState& state = Doc.Layout();
  if (state.Stale || !state.Page || state.Changes != Doc.ChangeCount()) {
    state.Page = std::make_unique<PageLayout>(Doc);
    state.Changes = Doc.ChangeCount();
    state.Stale = false;
  }
  return *state.Page;
}

// Answered from tag and style alone, without laying the page out, so an element that is not
// displayed can still answer true.
bool HasLayout(const Element& E) {
  if (TagIn(E, {u"html", u"body", u"table", u"tr", u"td", u"th", u"img", u"hr", u"input", u"button", u"select",
                u"textarea", u"iframe", u"object", u"embed", u"applet", u"marquee"})) {
    return true;
  }
  const ElementStyle s(const_cast<Element&>(E));
  return s.Absolute() || s.Width() || s.Height() || s.Get(u"display") == u"inline-block";
}

bool HTMLCurrentStyle::hasLayout() const {
  return HasLayout(e_);
}

}  // namespace browser
