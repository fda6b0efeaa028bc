/*
 * Answers geometry questions about a laid-out page: where elements stand, how far they scroll,
 * which element is at a point, and how places in the text map to points and back. Each answer
 * starts from the document's current layout, whose boxes and text runs are in page coordinates.
 * ScrollAround sums the scroll offsets that turn these into client coordinates. PointOfPlace goes
 * from a place to a point and PlaceAtPoint goes back, both measuring text through TextPoint. The
 * line functions compare the Y that PointOfPlace yields. Scroll offsets are kept in the document's
 * layout, and here only the two scroll setters write them.
 */
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "platform/browser/layout_model.h"

namespace browser {

using pantil::Bounds;

namespace {

const BoxData& BoxOf(const Element& E) {
  // Stands in for an element that has no box, so callers can read fields without a null check.
  static const BoxData none;
  const BoxData* box = CurrentLayout(*E.OwnerDocument()).Box(E);
  return box != nullptr ? *box : none;
}

// By is a scroll offset, so it is subtracted: a top of 700 scrolled by 200 is shown at 500. The
// size stays the same.
TRect Shifted(TRect R, TPoint By) {
  return {R.Left - By.X, R.Top - By.Y, R.Right - By.X, R.Bottom - By.Y};
}

// One border width is taken off all four sides. A box narrower than its two borders comes out
// inverted: 0 to 3 with a border of 2 gives 2 to 1, a width of -1. Callers that report a size must
// hold it at 0.
TRect ClientArea(const BoxData& Box) {
  const Integer b = Box.BorderWidth;
  return {Box.Border.Left + b, Box.Border.Top + b, Box.Border.Right - b, Box.Border.Bottom - b};
}

// Shown at the client point, unless an element around it that clips leaves
// the point outside its client area.
bool Visible(const PageLayout& Page, const Element& E, TPoint P) {
  // The walk starts at the parent, because an element's own clipping cuts its content and not its
  // own border box. One clipping ancestor that leaves the point out is enough to hide it.
  for (Node* n = E.Parent(); n != nullptr; n = n->Parent()) {
    const Element* e = n->AsElement();
    const BoxData* box = e != nullptr ? Page.Box(*e) : nullptr;
    if (box != nullptr && box->Clips && !PtInRect(Shifted(ClientArea(*box), ScrollAround(*e)), P)) return false;
  }
  return true;
}

TPoint TextPoint(const CharacterNode& Text, const TextRunData& Run, std::size_t Offset) {
  // A local copy, so that every measurement starts from the state in which the run begins and the
  // run stays unchanged.
  bool afterSpace = Run.AfterSpace;
  const Integer x = Run.X + TextWidth(StringView(Text.Data()).substr(0, Offset), afterSpace);
  const TPoint scroll = ScrollAround(Text);
  return {x - scroll.X, Run.Y - scroll.Y};
}

// Where the content of N starts or ends when N is shown.
std::optional<TPoint> EdgeOf(const PageLayout& Page, const Node& N, bool End) {
  if (N.Kind() == NodeKind::Text) {
    const TextRunData* run = Page.Run(N);
    if (run == nullptr) return std::nullopt;
    const auto& text = static_cast<const CharacterNode&>(N);
    return TextPoint(text, *run, End ? text.Data().size() : 0);
  }
  const Element* e = N.AsElement();
  const BoxData* box = e != nullptr ? Page.Box(*e) : nullptr;
  if (box == nullptr || !box->Shown) return std::nullopt;
  const TRect r = Shifted(box->Border, ScrollAround(*e));
  if (!End) return r.TopLeft();
  // After an element in a line: beside it; after a block: below it.
  if (!box->Block) return TPoint{r.Right, r.Top};
  // What follows a block starts at the left of the parent's client area; the block's own left edge
  // serves only when the parent has no shown box.
  const Element* parent = N.Parent() != nullptr ? N.Parent()->AsElement() : nullptr;
  const BoxData* outer = parent != nullptr ? Page.Box(*parent) : nullptr;
  return TPoint{outer != nullptr && outer->Shown ? ClientArea(*outer).Left - ScrollAround(*parent).X : r.Left,
                r.Bottom};
}

}  // namespace

// N's own offset is left out, since scrolling an element moves its content and not its border box.
TPoint ScrollAround(const Node& N) {
  TPoint sum;
  const auto& scroll = N.OwnerDocument()->Layout().Scroll;
  // On a page where nothing was scrolled this spares the climb through the ancestors.
  if (scroll.empty()) return sum;
  for (const Node* n = N.Parent(); n != nullptr; n = n->Parent()) {
    const auto it = scroll.find(n->AsElement());
    if (it != scroll.end()) {
      sum.X += it->second.X;
      sum.Y += it->second.Y;
    }
  }
  return sum;
}

TRect ElementBox::getBoundingClientRect() const {
  const BoxData& box = BoxOf(e_);
  return box.Shown ? Shifted(box.Border, ScrollAround(e_)) : TRect{};
}

Element* ElementBox::offsetParent() const {
  return BoxOf(e_).OffsetParent;
}

// Measured from the inner side of the offset parent's border: a left of 50 in a parent at 10 with
// a border of 2 gives 38. Both boxes are in page coordinates, so scrolling does not change the
// result.
Integer ElementBox::offsetLeft() const {
  const BoxData& box = BoxOf(e_);
  if (box.OffsetParent == nullptr) return box.Border.Left;
  const BoxData& parent = BoxOf(*box.OffsetParent);
  return box.Border.Left - parent.Border.Left - parent.BorderWidth;
}

Integer ElementBox::offsetTop() const {
  const BoxData& box = BoxOf(e_);
  if (box.OffsetParent == nullptr) return box.Border.Top;
  const BoxData& parent = BoxOf(*box.OffsetParent);
  return box.Border.Top - parent.Border.Top - parent.BorderWidth;
}

Integer ElementBox::offsetWidth() const {
  return BoxOf(e_).Border.Width();
}

Integer ElementBox::offsetHeight() const {
  return BoxOf(e_).Border.Height();
}

Integer ElementBox::clientLeft() const {
  return BoxOf(e_).BorderWidth;
}

Integer ElementBox::clientTop() const {
  return BoxOf(e_).BorderWidth;
}

Integer ElementBox::clientWidth() const {
  return std::max(0, ClientArea(BoxOf(e_)).Width());
}

Integer ElementBox::clientHeight() const {
  return std::max(0, ClientArea(BoxOf(e_)).Height());
}

Integer ElementBox::scrollWidth() const {
  const TRect client = ClientArea(BoxOf(e_));
  // Starting from the client edge keeps the result from falling below the client width. With a
  // client area from 10 to 110 and a descendant reaching 160, the result is 150.
  Integer right = client.Right;
  for (const Element* e : e_.all()) {
    const BoxData& box = BoxOf(*e);
    if (box.Shown) right = std::max(right, box.Border.Right);
  }
  return std::max(0, right - client.Left);
}

Integer ElementBox::scrollHeight() const {
  const TRect client = ClientArea(BoxOf(e_));
  Integer bottom = client.Bottom;
  for (const Element* e : e_.all()) {
    const BoxData& box = BoxOf(*e);
    if (box.Shown) bottom = std::max(bottom, box.Border.Bottom);
  }
  return std::max(0, bottom - client.Top);
}

Integer ElementBox::scrollLeft() const {
  const auto& scroll = e_.OwnerDocument()->Layout().Scroll;
  const auto it = scroll.find(&e_);
  return it != scroll.end() ? it->second.X : 0;
}

Integer ElementBox::scrollTop() const {
  const auto& scroll = e_.OwnerDocument()->Layout().Scroll;
  const auto it = scroll.find(&e_);
  return it != scroll.end() ? it->second.Y : 0;
}

void ElementBox::setScrollLeft(Integer Value) {
  // With a content width of 150 and a client width of 100, a value of 80 is stored as 50. The
  // inner max keeps the upper bound from going below 0, which std::clamp requires.
  const Integer x = std::clamp(Value, 0, std::max(0, scrollWidth() - clientWidth()));
  e_.OwnerDocument()->Layout().Scroll[&e_].X = x;
}

void ElementBox::setScrollTop(Integer Value) {
  const Integer y = std::clamp(Value, 0, std::max(0, scrollHeight() - clientHeight()));
  e_.OwnerDocument()->Layout().Scroll[&e_].Y = y;
}

Integer ElementBox::sourceIndex() const {
  const BoxData* box = CurrentLayout(*e_.OwnerDocument()).Box(e_);
  // The same Order decides in elementFromPoint between boxes that are otherwise equal.
  return box != nullptr ? static_cast<Integer>(box->Order) : -1;
}

Element* elementFromPoint(const Document& Doc, Integer X, Integer Y) {
  const TPoint p{X, Y};
  if (!PtInRect(Bounds(0, 0, kViewportWidth, kViewportHeight), p)) return nullptr;
  const PageLayout& page = CurrentLayout(Doc);
  Element* hit = nullptr;
  std::tuple<Integer, bool, std::size_t> hitKey;
  for (Element* e : page.Elements()) {
    const BoxData& box = *page.Box(*e);
    if (!box.Shown || !PtInRect(Shifted(box.Border, ScrollAround(*e)), p)) continue;
    // Compared from left to right: a higher ZIndex wins, then a positioned box over one that is
    // not, then the later element. So {0, true, 3} beats {0, false, 9}, and {1, false, 2} beats
    // both.
    const std::tuple<Integer, bool, std::size_t> key{box.ZIndex, box.Positioned, box.Order};
    // hitKey means nothing until there is a hit, so that is tested first. Visible climbs the
    // ancestors and is therefore asked only about a box that would win.
    if ((hit == nullptr || key > hitKey) && Visible(page, *e, p)) {
      hit = e;
      hitKey = key;
    }
  }
  return hit;
}

// A place that is not shown is shown where its container stands: the walk
// goes up until something shown is found.
TPoint PointOfPlace(const Node& Container, std::size_t Offset) {
  const Document& doc = *Container.OwnerDocument();
  const PageLayout& page = CurrentLayout(doc);
  const Node* container = &Container;
  std::size_t offset = Offset;
  for (;;) {
    if (container->Kind() == NodeKind::Text) {
      // Text without a run falls through to the climb below.
      if (const TextRunData* run = page.Run(*container)) {
        return TextPoint(static_cast<const CharacterNode&>(*container), *run, offset);
      }
    } else {
      // The next shown child gives the point by its start; children that are not shown are passed
      // over. Only when none follows does the end of the nearest shown child before the place
      // serve.
      for (std::size_t i = offset; i < container->ChildCount(); ++i) {
        if (const auto p = EdgeOf(page, *container->Child(i), false)) return *p;
      }
      for (std::size_t i = offset; i > 0; --i) {
        if (const auto p = EdgeOf(page, *container->Child(i - 1), true)) return *p;
      }
      const Element* e = container->AsElement();
      const BoxData* box = e != nullptr ? page.Box(*e) : nullptr;
      if (box != nullptr && box->Shown) return Shifted(ClientArea(*box), ScrollAround(*e)).TopLeft();
    }
    if (container->Parent() == nullptr || container->Parent()->Kind() == NodeKind::Document) break;
    // The search goes on in the parent from the place just before this container, so the index
    // must be read before container moves up. A third child that is not shown continues at offset
    // 2.
    offset = container->IndexInParent();
    container = container->Parent();
  }
  const Element* body = doc.Body();
  const BoxData* bodyBox = body != nullptr ? page.Box(*body) : nullptr;
  return bodyBox != nullptr ? ClientArea(*bodyBox).TopLeft() : TPoint{};
}

void PlaceAtPoint(Element& Within, TPoint ClientPoint, Node*& Container, std::size_t& Offset) {
  const PageLayout& page = CurrentLayout(*Within.OwnerDocument());
  const Integer lineHeight = LineHeight();
  // Distance to a range that excludes its end: for 100 to 116, the value 99 gives 1, 100 and 115
  // give 0, and 116 gives 1.
  const auto distance = [](Integer V, Integer From, Integer To) {
    return V < From ? From - V : (V >= To ? V - To + 1 : 0);
  };
  // The text nearest the point: in its line first, then along it.
  CharacterNode* best = nullptr;
  std::pair<Integer, Integer> bestDistance;
  std::vector<Node*> pending{&Within};
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    // Children are pushed last to first, so they are popped in document order. On equal distances
    // the earlier text is therefore kept.
    for (std::size_t i = n->ChildCount(); i > 0; --i) pending.push_back(n->Child(i - 1));
    if (n->Kind() != NodeKind::Text || page.Run(*n) == nullptr) continue;
    auto& text = static_cast<CharacterNode&>(*n);
    const TPoint start = TextPoint(text, *page.Run(text), 0);
    const TPoint end = TextPoint(text, *page.Run(text), text.Data().size());
    // The vertical distance counts first: text 200 to the side on the point's own line, {0, 200},
    // beats text straight above the point but 3 away, {3, 0}. A run without width is treated as 1
    // wide, so that its range is not empty.
    const std::pair<Integer, Integer> d{distance(ClientPoint.Y, start.Y, start.Y + lineHeight),
                                        distance(ClientPoint.X, start.X, std::max(end.X, start.X + 1))};
    if (best == nullptr || d < bestDistance) {
      best = &text;
      bestDistance = d;
    }
  }
  if (best == nullptr) {
    // No text: before or after the content, by the side of the box's middle.
    const TRect r = ElementBox(Within).getBoundingClientRect();
    // In a box 100 wide and 40 high at the origin, (30, 30) counts as before, while (70, 30) and
    // (30, 50) count as after.
    const bool before =
        ClientPoint.Y < (r.Top + r.Bottom) / 2 || (ClientPoint.Y < r.Bottom && ClientPoint.X < (r.Left + r.Right) / 2);
    Container = &Within;
    Offset = before ? 0 : Within.ChildCount();
    return;
  }
  const TextRunData& run = *page.Run(*best);
  const StringView data = best->Data();
  bool afterSpace = run.AfterSpace;
  Integer x = TextPoint(*best, run, 0).X;
  std::size_t nearest = 0;
  Integer nearestDistance = std::abs(x - ClientPoint.X);
  for (std::size_t k = 0; k < data.size();) {
    // A surrogate pair is stepped over as one, so the offset found does not fall between its
    // halves. A high surrogate that ends the text is taken alone.
    const std::size_t n = data[k] >= 0xD800 && data[k] < 0xDC00 && k + 1 < data.size() ? 2 : 1;
    x += TextWidth(data.substr(k, n), afterSpace);
    k += n;
    // Only a strictly smaller distance moves the place on. For a character from 100 to 108, X 104
    // stays before it and 105 goes after it; a character that takes no room leaves the earlier
    // offset standing.
    if (std::abs(x - ClientPoint.X) < nearestDistance) {
      nearest = k;
      nearestDistance = std::abs(x - ClientPoint.X);
    }
  }
  Container = best;
  Offset = nearest;
}

namespace {

// Lays out lines of its own: a block in the flow, or an element with a box of
// its own (a cell, a box in a line, a positioned element, the body).
bool OwnsLines(const PageLayout& Page, const Element& E) {
  const BoxData* box = Page.Box(E);
  return (box != nullptr && box->Block) || HasLayout(E);
}

// The element whose lines hold the place.
const Element* LineOwner(const PageLayout& Page, const Node& Container) {
  // A place in an element may lie in that element's own lines, so the search includes it; for
  // other nodes it starts at the parent.
  const Node* n = Container.Kind() == NodeKind::Element ? &Container : Container.Parent();
  for (; n != nullptr; n = n->Parent()) {
    const Element* e = n->AsElement();
    if (e != nullptr && OwnsLines(Page, *e)) return e;
  }
  return nullptr;
}

}  // namespace

bool OnOneLine(const Node& AContainer, std::size_t AOffset, const Node& BContainer, std::size_t BOffset) {
  const PageLayout& page = CurrentLayout(*AContainer.OwnerDocument());
  // Equal heights alone are not enough: two table cells side by side can show text at the same Y,
  // yet their lines are separate. Both places must belong to the same document, as one layout
  // serves for both.
  return LineOwner(page, AContainer) == LineOwner(page, BContainer) &&
         PointOfPlace(AContainer, AOffset).Y == PointOfPlace(BContainer, BOffset).Y;
}

bool PlaceAtLineEdge(const Node& Container, std::size_t Offset, bool End, Node*& EdgeContainer,
                     std::size_t& EdgeOffset) {
  const PageLayout& page = CurrentLayout(*Container.OwnerDocument());
  const Element* owner = LineOwner(page, Container);
  if (owner == nullptr) return false;
  // A client coordinate with scrolling taken off, as in TextPoint, so the two can be compared
  // directly below.
  const Integer line = PointOfPlace(Container, Offset).Y;
  // The owner's text in document order, which is the order along the line;
  // boxes of their own inside keep their lines to themselves.
  bool found = false;
  std::vector<const Node*> pending{owner};
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    // The owner itself must be let through, or the walk would end at once.
    if (n != owner && n->AsElement() != nullptr && OwnsLines(page, *n->AsElement())) continue;
    for (std::size_t i = n->ChildCount(); i > 0; --i) pending.push_back(n->Child(i - 1));
    const TextRunData* run = n->Kind() == NodeKind::Text ? page.Run(*n) : nullptr;
    if (run == nullptr) continue;
    const auto& text = static_cast<const CharacterNode&>(*n);
    if (TextPoint(text, *run, 0).Y != line) continue;
    const StringView data = text.Data();
    bool afterSpace = run->AfterSpace;
    for (std::size_t k = 0; k < data.size(); ++k) {
      // Passes over characters without width, so a text whose first two take no room starts at
      // offset 2. A text with no visible character at all leaves the edge found so far as it is.
      if (TextWidth(data.substr(k, 1), afterSpace) == 0) continue;
      // The first character that takes room starts the line; the end of
      // the last text that takes any ends it.
      EdgeContainer = const_cast<Node*>(n);
      EdgeOffset = End ? data.size() : k;
      // The start is settled by the first match. For the end the walk goes on, and each later text
      // on the line overwrites the edge, so the last one stands.
      if (!End) return true;
      found = true;
      break;
    }
  }
  return found;
}

}  // namespace browser
