#include "platform/browser/formatting.h"

#include <algorithm>
#include <cwctype>
#include <unordered_set>

#include "platform/browser/commandtarget.h"
#include "platform/browser/editable.h"
#include "platform/browser/markup.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/browser/urls.h"
#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

using rtl::Variant;

struct CharFormat {
  Cardinal CmdID;
  const char16_t* Tag;
  const char16_t* Alias;  // another tag that shows the same
  const char16_t* UndoTitle;
};
constexpr CharFormat kCharFormats[] = {
    {IDM_BOLD, u"b", u"strong", u"Bold"},          {IDM_ITALIC, u"i", u"em", u"Italic"},
    {IDM_UNDERLINE, u"u", u"ins", u"Underline"},   {IDM_SUPERSCRIPT, u"sup", u"sup", u"Superscript"},
    {IDM_SUBSCRIPT, u"sub", u"sub", u"Subscript"},
};

struct Alignment {
  Cardinal CmdID;
  const char16_t* Value;
};
constexpr Alignment kAlignments[] = {
    {IDM_JUSTIFYLEFT, u"left"},
    {IDM_JUSTIFYCENTER, u"center"},
    {IDM_JUSTIFYRIGHT, u"right"},
    {IDM_JUSTIFYFULL, u"justify"},
};

// What the font and colour commands set on a <font> around the text.
struct FontValue {
  Cardinal CmdID;
  const char16_t* Attribute;  // null: the background colour of its style
};
constexpr FontValue kFontValues[] = {
    {IDM_FONTNAME, u"face"},
    {IDM_FONTSIZE, u"size"},
    {IDM_FORECOLOR, u"color"},
    {IDM_BACKCOLOR, nullptr},
};

struct BlockFormat {
  const char16_t* Tag;
  const char16_t* Name;
};
// The names the block-format command knows, in the order it lists them;
// "Normal" (no block format) makes a paragraph.
constexpr BlockFormat kBlockFormats[] = {
    {u"", u"Normal"},        {u"pre", u"Formatted"},      {u"address", u"Address"},  {u"h1", u"Heading 1"},
    {u"h2", u"Heading 2"},   {u"h3", u"Heading 3"},       {u"h4", u"Heading 4"},     {u"h5", u"Heading 5"},
    {u"h6", u"Heading 6"},   {u"ol", u"Numbered List"},   {u"ul", u"Bulleted List"}, {u"dir", u"Directory List"},
    {u"menu", u"Menu List"}, {u"dt", u"Definition Term"}, {u"dd", u"Definition"},    {u"p", u"Paragraph"}};

template <class Table>
auto Find(const Table& T, Cardinal CmdID) -> decltype(&T[0]) {
  for (const auto& entry : T) {
    if (entry.CmdID == CmdID) return &entry;
  }
  return nullptr;
}

bool IsTagIn(const Element& E, std::initializer_list<const char16_t*> Tags) {
  return std::any_of(Tags.begin(), Tags.end(), [&](const char16_t* t) { return E.IsTag(t); });
}

bool IsListTag(StringView Tag) {
  return rtl::SameText(Tag, u"ol") || rtl::SameText(Tag, u"ul") || rtl::SameText(Tag, u"dir") ||
         rtl::SameText(Tag, u"menu");
}

bool IsHeadingTag(StringView Tag) {
  return Tag.size() == 2 && (Tag[0] == u'h' || Tag[0] == u'H') && Tag[1] >= u'1' && Tag[1] <= u'6';
}

bool IsList(const Element& E) {
  return IsListTag(E.TagName());
}

// Paragraphs: what alignment, indent, lists and block formats change.
bool IsParagraph(const Element& E) {
  return IsTagIn(
      E, {u"p", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"pre", u"address", u"div", u"center", u"li", u"dt", u"dd"});
}

// Elements that hold paragraphs; text directly inside one is wrapped in a
// paragraph of its own before a paragraph command changes it.
bool HoldsParagraphs(const Element& E) {
  return IsTagIn(E, {u"body", u"td", u"th", u"blockquote", u"form", u"caption"}) || IsList(E);
}

bool IsInline(const Node& N) {
  const Element* e = N.AsElement();
  return e == nullptr || !(IsParagraph(*e) || HoldsParagraphs(*e) || IsTagIn(*e, {u"table", u"hr"}));
}

// The nearest element around N (N included) that Match takes, below the body.
template <class Match>
Element* Around(Node& N, Match match) {
  const Element* body = N.OwnerDocument()->Body();
  for (Node* n = &N; n != nullptr && n != body; n = n->Parent()) {
    Element* e = n->AsElement();
    if (e != nullptr && match(*e)) return e;
  }
  return nullptr;
}

// Letters and digits of any script: all but ASCII's punctuation and the
// spaces and punctuation of the general block.
bool IsWordChar(char16_t C) {
  if (C < 0x80) return C == u'_' || std::iswalnum(static_cast<wint_t>(C)) != 0;
  return C != 0xA0 && C != 0x3000 && !(C >= 0x2000 && C <= 0x206F);
}

// Where a command acts: the selected text, else the word at the caret (for
// character commands) or the caret alone (for paragraph commands).
struct Span {
  explicit Span(Document& Doc) : Start(Doc), End(Doc) { End.SetGravity(Gravity::Right); }
  MarkupPointer Start;
  MarkupPointer End;
};

// Elements whose text takes no markup: the raw-text ones, and a list box's
// options (an element there would not read back).
bool TakesNoMarkup(const Element& E) {
  return TakesRawText(E) || IsTagIn(E, {u"select", u"option", u"optgroup"});
}

bool InBody(Document& Doc, const MarkupPointer& P) {
  const Element* body = Doc.Body();
  if (!P.IsPositioned() || body == nullptr || !P.Container()->IsWithin(body)) return false;
  return Around(*P.Container(), [](const Element& E) { return TakesNoMarkup(E); }) == nullptr;
}

bool SelectedSpan(Document& Doc, Span& S, bool WordAtCaret) {
  SelectionServices& selection = Doc.Selection();
  if (selection.GetSelectionType() == SelectionType::Control) return false;
  if (selection.GetSelectionType() == SelectionType::Text && selection.SegmentCount() > 0) {
    selection.GetSegment(0, S.Start, S.End);
    return InBody(Doc, S.Start) && S.Start.Compare(S.End) < 0;
  }
  MarkupPointer& caret = Doc.Caret();
  if (!InBody(Doc, caret)) return false;
  S.Start.MoveToPointer(caret);
  S.End.MoveToPointer(caret);
  if (!WordAtCaret) return true;
  if (caret.Container()->Kind() != NodeKind::Text) return false;
  auto& text = static_cast<CharacterNode&>(*caret.Container());
  const StringView data = text.Data();
  std::size_t from = caret.Offset();
  std::size_t to = from;
  while (from > 0 && IsWordChar(data[from - 1])) --from;
  while (to < data.size() && IsWordChar(data[to])) ++to;
  if (from == to) return false;
  S.Start.MoveTo(text, from);
  S.End.MoveTo(text, to);
  return true;
}

// The next node in document order: N's first child when Enter, else the
// next node outside N.
Node* NextNode(Node* N, bool Enter) {
  if (Enter && N->ChildCount() > 0) return N->Child(0);
  for (; N != nullptr; N = N->Parent()) {
    if (Node* next = N->NextSibling()) return next;
  }
  return nullptr;
}

// Text that shows and may take an element around it: not white space alone
// (between blocks, or between a table's rows, where an element would not
// read back in its place).
bool IsFormattable(const CharacterNode& Text) {
  const StringView data = Text.Data();
  return std::any_of(data.begin(), data.end(),
                     [](char16_t c) { return c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f'; });
}

// The text nodes with a character inside the span, in order; a span that
// is only a place gives the text node it stands in, if any.
std::vector<CharacterNode*> TextNodes(Document& Doc, const Span& S) {
  std::vector<CharacterNode*> nodes;
  Node* container = S.Start.Container();
  const bool collapsed = S.Start.Compare(S.End) == 0;
  if (container->Kind() == NodeKind::Text) {
    auto* text = static_cast<CharacterNode*>(container);
    if (collapsed || (S.Start.Offset() < text->Data().size() && IsFormattable(*text))) nodes.push_back(text);
    if (collapsed) return nodes;
  }
  if (collapsed) return nodes;
  Node* n = container->Kind() == NodeKind::Text          ? NextNode(container, false)
            : S.Start.Offset() < container->ChildCount() ? container->Child(S.Start.Offset())
                                                         : NextNode(container, false);
  MarkupPointer at(Doc);
  for (; n != nullptr; n = NextNode(n, n->Kind() == NodeKind::Element && !TakesNoMarkup(*n->AsElement()))) {
    if (n->Kind() != NodeKind::Text) continue;
    at.MoveTo(*n, 0);
    if (at.Compare(S.End) >= 0) break;
    if (IsFormattable(*static_cast<CharacterNode*>(n))) nodes.push_back(static_cast<CharacterNode*>(n));
  }
  return nodes;
}

// The paragraph N is in, or the element that holds paragraphs around it.
Element* ParagraphOf(Node& N) {
  for (Node* n = &N; n != nullptr; n = n->Parent()) {
    Element* e = n->AsElement();
    if (e != nullptr && (IsParagraph(*e) || HoldsParagraphs(*e))) return e;
  }
  return nullptr;
}

// The paragraphs the span touches, in order, each once.
std::vector<Element*> Paragraphs(Document& Doc, const Span& S) {
  std::vector<Element*> paragraphs;
  std::unordered_set<Element*> seen;
  const auto add = [&](Node& N) {
    Element* p = ParagraphOf(N);
    if (p != nullptr && seen.insert(p).second) paragraphs.push_back(p);
  };
  const std::vector<CharacterNode*> texts = TextNodes(Doc, S);
  for (CharacterNode* t : texts) add(*t);
  if (texts.empty()) add(*S.Start.Container());
  return paragraphs;
}

Element* CopyOf(Document& Doc, const Element& E) {
  Element* copy = Doc.CreateElement(E.TagName());
  for (const Attribute& a : E.Attributes()) Doc.SetAttribute(*copy, a.Name(), String(a.Value()));
  return copy;
}

// New element of Tag in N's place, holding N.
Element* Wrap(Document& Doc, Node& N, StringView Tag) {
  Element* wrapper = Doc.CreateElement(Tag);
  Doc.InsertNode(*N.Parent(), N.IndexInParent(), *wrapper);
  Doc.MoveNode(N, *wrapper, 0);
  return wrapper;
}

// E in its place as an element of Tag, with its attributes and content.
Element* Rename(Document& Doc, Element& E, StringView Tag) {
  Element* renamed = Doc.CreateElement(Tag);
  for (const Attribute& a : E.Attributes()) Doc.SetAttribute(*renamed, a.Name(), String(a.Value()));
  Doc.InsertNode(*E.Parent(), E.IndexInParent(), *renamed);
  while (E.ChildCount() > 0) Doc.MoveNode(*E.Child(0), *renamed, renamed->ChildCount());
  Doc.RemoveNode(E);
  return renamed;
}

// Splits the elements from At's container (an element) up to Top at At:
// what comes after At goes to a copy of each, placed right after it. At
// ends in Top's parent, between the two halves.
void SplitUpTo(Document& Doc, MarkupPointer& At, Element& Top) {
  for (;;) {
    Element& e = *At.Container()->AsElement();
    Node& parent = *e.Parent();
    const std::size_t offset = At.Offset();
    if (offset > 0 && offset < e.ChildCount()) {
      Element* copy = CopyOf(Doc, e);
      Doc.InsertNode(parent, e.IndexInParent() + 1, *copy);
      while (e.ChildCount() > offset) Doc.MoveNode(*e.Child(offset), *copy, copy->ChildCount());
    }
    At.MoveTo(parent, e.IndexInParent() + (offset == 0 ? 0 : 1));
    if (&e == &Top) return;
  }
}

// Top cut around N (inside it), so that the part holding N stands alone;
// answers that part.
Element& Isolate(Document& Doc, Node& N, Element& Top) {
  MarkupPointer before(Doc);
  MarkupPointer after(Doc);
  after.SetGravity(Gravity::Right);
  before.MoveTo(*N.Parent(), N.IndexInParent());
  after.MoveTo(*N.Parent(), N.IndexInParent() + 1);
  SplitUpTo(Doc, after, Top);
  SplitUpTo(Doc, before, Top);
  return *before.Container()->Child(before.Offset())->AsElement();
}

// The text between the span's ends stands in whole text nodes.
void CutText(Document& Doc, Span& S) {
  for (MarkupPointer* p : {&S.End, &S.Start}) {
    if (p->Container()->Kind() == NodeKind::Text) {
      Doc.SplitTextAt(static_cast<CharacterNode&>(*p->Container()), p->Offset());
    }
  }
}

// Text directly in an element that holds paragraphs gets a paragraph of its
// own: the run of inline content around it.
Element& ParagraphFor(Document& Doc, Node& N, Element& Holder) {
  Node* first = &N;
  while (first->Parent() != &Holder) first = first->Parent();
  Node* last = first;
  while (first->PreviousSibling() != nullptr && IsInline(*first->PreviousSibling())) first = first->PreviousSibling();
  while (last->NextSibling() != nullptr && IsInline(*last->NextSibling())) last = last->NextSibling();
  const std::size_t from = first->IndexInParent();
  const std::size_t count = last->IndexInParent() - from + 1;
  Element* p = Doc.CreateElement(u"p");
  Doc.InsertNode(Holder, from, *p);
  for (std::size_t i = 0; i < count; ++i) Doc.MoveNode(*Holder.Child(from + 1), *p, p->ChildCount());
  return *p;
}

// The paragraphs to change, in order, each once: loose text in an element
// that holds paragraphs gets one of its own (a caret there, an empty one).
std::vector<Element*> ParagraphsToChange(Document& Doc, Span& S) {
  const std::vector<CharacterNode*> texts = TextNodes(Doc, S);
  std::vector<Element*> paragraphs;
  std::unordered_set<Element*> seen;
  const auto add = [&](Element* P, Node* Loose) {
    if (P == nullptr || !seen.insert(P).second) return;
    if (!HoldsParagraphs(*P)) {
      paragraphs.push_back(P);
      return;
    }
    Element* made = nullptr;
    if (Loose != nullptr) {
      made = &ParagraphFor(Doc, *Loose, *P);
    } else if (S.Start.Container() == P) {
      made = Doc.CreateElement(u"p");
      Doc.InsertNode(*P, S.Start.Offset(), *made);
    }
    if (made != nullptr && seen.insert(made).second) paragraphs.push_back(made);
  };
  for (CharacterNode* t : texts) add(ParagraphOf(*t), t);
  if (texts.empty()) add(ParagraphOf(*S.Start.Container()), nullptr);
  return paragraphs;
}

// --- character formats ---

bool HasFormat(Node& N, const CharFormat& F) {
  return Around(N, [&](const Element& E) { return E.IsTag(F.Tag) || E.IsTag(F.Alias); }) != nullptr;
}

Cardinal CharFormatState(Document& Doc, const CharFormat& F) {
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return 0;
  const std::vector<CharacterNode*> texts = TextNodes(Doc, span);
  const bool latched = texts.empty()
                           ? HasFormat(*span.Start.Container(), F)
                           : std::all_of(texts.begin(), texts.end(), [&](Node* t) { return HasFormat(*t, F); });
  return OLECMDF_ENABLED | (latched ? OLECMDF_LATCHED : 0);
}

void RunCharFormat(Document& Doc, const CharFormat& F) {
  Span span(Doc);
  if (!SelectedSpan(Doc, span, true)) return;
  const bool on = (CharFormatState(Doc, F) & OLECMDF_LATCHED) == 0;
  UndoUnitScope unit(Doc, F.UndoTitle);
  CutText(Doc, span);
  for (CharacterNode* text : TextNodes(Doc, span)) {
    Element* format = Around(*text, [&](const Element& E) { return E.IsTag(F.Tag) || E.IsTag(F.Alias); });
    if (on && format == nullptr) Wrap(Doc, *text, F.Tag);
    if (!on && format != nullptr) MarkupServices(Doc).RemoveElement(Isolate(Doc, *text, *format));
  }
}

// --- fonts, colours and links: a value on an element around the text ---

String TextOf(const Variant& V) {
  return V.VarType() == rtl::varUString ? V.AsString() : rtl::IntToStr(V.AsInt64());
}

// The element of Tag that holds exactly N, made when there is none.
Element& OwnWrapper(Document& Doc, Node& N, StringView Tag) {
  Element* parent = N.Parent()->AsElement();
  if (parent != nullptr && parent->IsTag(Tag) && parent->ChildCount() == 1) return *parent;
  return *Wrap(Doc, N, Tag);
}

void RunFontValue(Document& Doc, const FontValue& F, const Variant& In) {
  Span span(Doc);
  if (In.IsEmpty() || !SelectedSpan(Doc, span, true)) return;
  const String value = TextOf(In);
  UndoUnitScope unit(Doc, u"Font");
  CutText(Doc, span);
  for (CharacterNode* text : TextNodes(Doc, span)) {
    Element& font = OwnWrapper(Doc, *text, u"font");
    if (F.Attribute != nullptr) {
      Doc.SetAttribute(font, F.Attribute, value);
    } else {
      HTMLStyle(font).setBackgroundColor(value);
    }
  }
}

Element* LinkAround(Node& N) {
  return Around(N, [](const Element& E) { return E.IsTag(u"a") && E.RawAttribute(u"href").has_value(); });
}

// The links the selection touches: around its text or caret, or its objects.
std::vector<Element*> SelectedLinks(Document& Doc) {
  std::vector<Element*> links;
  std::unordered_set<Element*> seen;
  const auto add = [&](Element* a) {
    if (a != nullptr && seen.insert(a).second) links.push_back(a);
  };
  if (Doc.Selection().GetSelectionType() == SelectionType::Control) {
    for (Element* e : Doc.SelectedControls()) add(LinkAround(*e));
    return links;
  }
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return links;
  for (CharacterNode* text : TextNodes(Doc, span)) add(LinkAround(*text));
  add(LinkAround(*span.Start.Container()));
  return links;
}

Cardinal HyperlinkState(Document& Doc) {
  if (Doc.Selection().GetSelectionType() == SelectionType::Control) {
    return Doc.SelectedControls().empty() ? 0 : OLECMDF_ENABLED;
  }
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return 0;
  const bool text = span.Start.Compare(span.End) < 0;
  return text || LinkAround(*span.Start.Container()) != nullptr ? OLECMDF_ENABLED : 0;
}

void RunHyperlink(Document& Doc, const Variant& In) {
  if (In.IsEmpty()) return;
  // An address given relative is taken on the page, as the browser takes
  // every address it is given.
  String url = TextOf(In);
  if (!Doc.BaseURL().empty() && !IsAbsoluteURL(url)) url = ResolveURL(Doc.BaseURL(), url);
  UndoUnitScope unit(Doc, u"CreateLink");
  if (Doc.Selection().GetSelectionType() == SelectionType::Control) {
    for (Element* e : Doc.SelectedControls()) {
      Element* link = LinkAround(*e);
      Doc.SetAttribute(link != nullptr ? *link : OwnWrapper(Doc, *e, u"a"), u"href", url);
    }
    return;
  }
  Span span(Doc);
  SelectedSpan(Doc, span, false);
  if (span.Start.Compare(span.End) == 0) {
    Doc.SetAttribute(*LinkAround(*span.Start.Container()), u"href", url);
    return;
  }
  CutText(Doc, span);
  for (CharacterNode* text : TextNodes(Doc, span)) {
    Element* link = LinkAround(*text);
    Doc.SetAttribute(link != nullptr ? *link : OwnWrapper(Doc, *text, u"a"), u"href", url);
  }
}

void RunUnlink(Document& Doc) {
  const std::vector<Element*> links = SelectedLinks(Doc);
  UndoUnitScope unit(Doc, u"Unlink");
  for (Element* a : links) MarkupServices(Doc).RemoveElement(*a);
}

// --- paragraphs ---

String AlignOf(const Element& E) {
  return rtl::LowerCase(rtl::Trim(E.RawAttribute(u"align").value_or(String())));
}

bool IsAligned(const Element& E, const Alignment& A) {
  const String align = AlignOf(E);
  return align == A.Value || (align.empty() && A.CmdID == IDM_JUSTIFYLEFT);
}

// The list item a paragraph is, or is in; null when it is in none.
Element* ListItemOf(Element& Paragraph) {
  Element* li = Around(Paragraph, [](const Element& E) { return E.IsTag(u"li"); });
  return li != nullptr && li->Parent() != nullptr && li->Parent()->AsElement() != nullptr &&
                 IsList(*li->Parent()->AsElement())
             ? li
             : nullptr;
}

Element& ListOf(Element& Item) {
  return *Item.Parent()->AsElement();
}

// What unindenting takes a paragraph out of: the blockquote around it, or
// for a list item the list nested in another list.
Element* IndentAround(Element& Paragraph) {
  if (Element* li = ListItemOf(Paragraph)) {
    Element& list = ListOf(*li);
    Element* outer = list.Parent() != nullptr ? list.Parent()->AsElement() : nullptr;
    if (outer != nullptr && (IsList(*outer) || outer->IsTag(u"li"))) return &list;
  }
  return Around(Paragraph, [](const Element& E) { return E.IsTag(u"blockquote"); });
}

template <class Test>
Cardinal ParagraphState(Document& Doc, Test test, bool Latching) {
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return 0;
  const std::vector<Element*> paragraphs = Paragraphs(Doc, span);
  if (paragraphs.empty()) return 0;
  if (!Latching) return std::any_of(paragraphs.begin(), paragraphs.end(), test) ? OLECMDF_ENABLED : 0;
  const bool latched =
      std::all_of(paragraphs.begin(), paragraphs.end(), [&](Element* p) { return !HoldsParagraphs(*p) && test(p); });
  return OLECMDF_ENABLED | (latched ? OLECMDF_LATCHED : 0);
}

bool InList(Element* Paragraph, StringView Tag) {
  Element* li = ListItemOf(*Paragraph);
  return li != nullptr && ListOf(*li).IsTag(Tag);
}

// The item taken out of its list as a paragraph of its own.
Element& OutOfList(Document& Doc, Element& Item) {
  Element& piece = Isolate(Doc, Item, ListOf(Item));
  Element& p = *Rename(Doc, Item, u"p");
  MarkupServices(Doc).RemoveElement(piece);
  return p;
}

void MakeList(Document& Doc, Element& Paragraph, StringView Tag) {
  if (Element* li = ListItemOf(Paragraph)) {
    Element& list = ListOf(*li);
    if (!list.IsTag(Tag)) Rename(Doc, list, Tag);
    return;
  }
  Element* list = nullptr;
  Node* before = Paragraph.PreviousSibling();
  if (before != nullptr && before->AsElement() != nullptr && before->AsElement()->IsTag(Tag)) {
    list = before->AsElement();
  } else {
    list = Doc.CreateElement(Tag);
    Doc.InsertNode(*Paragraph.Parent(), Paragraph.IndexInParent(), *list);
  }
  // The item is the paragraph in the list: what its author gave it stays.
  Element* item = Doc.CreateElement(u"li");
  for (const Attribute& a : Paragraph.Attributes()) Doc.SetAttribute(*item, a.Name(), String(a.Value()));
  Doc.InsertNode(*list, list->ChildCount(), *item);
  while (Paragraph.ChildCount() > 0) Doc.MoveNode(*Paragraph.Child(0), *item, item->ChildCount());
  Doc.RemoveNode(Paragraph);
}

void RunList(Document& Doc, StringView Tag, bool Off) {
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return;
  UndoUnitScope unit(Doc, u"List");
  for (Element* p : ParagraphsToChange(Doc, span)) {
    if (Off) {
      if (Element* item = ListItemOf(*p)) OutOfList(Doc, *item);
    } else {
      MakeList(Doc, *p, Tag);
    }
  }
}

void RunIndent(Document& Doc, bool In) {
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return;
  UndoUnitScope unit(Doc, In ? u"Indent" : u"Outdent");
  for (Element* p : ParagraphsToChange(Doc, span)) {
    Element* item = ListItemOf(*p);
    if (In) {
      Wrap(Doc, item != nullptr ? *item : *p, item != nullptr ? ListOf(*item).TagName() : String(u"blockquote"));
    } else if (Element* around = IndentAround(*p)) {
      MarkupServices(Doc).RemoveElement(Isolate(Doc, item != nullptr ? *item : *p, *around));
    }
  }
}

void RunAlign(Document& Doc, const Alignment& A) {
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return;
  UndoUnitScope unit(Doc, u"Justify");
  for (Element* p : ParagraphsToChange(Doc, span)) Doc.SetAttribute(*p, u"align", String(A.Value));
}

void RunBlockFormat(Document& Doc, const Variant& In) {
  if (In.IsEmpty()) return;
  const String name = TextOf(In);
  const BlockFormat* format = nullptr;
  for (const BlockFormat& f : kBlockFormats) {
    if (rtl::SameText(name, f.Name)) format = &f;
  }
  if (format == nullptr) throw EOleCommandError(u"The browser knows no block format " + name);
  Span span(Doc);
  if (!SelectedSpan(Doc, span, false)) return;
  const String tag = *format->Tag != u'\0' ? String(format->Tag) : String(u"p");
  UndoUnitScope unit(Doc, u"BlockFormat");
  for (Element* p : ParagraphsToChange(Doc, span)) {
    if (IsListTag(tag)) {
      MakeList(Doc, *p, tag);
      continue;
    }
    Element* item = ListItemOf(*p);
    Element& paragraph = item != nullptr ? OutOfList(Doc, *item) : *p;
    // A heading right inside a heading would close it when the page is read
    // again: such a paragraph keeps its tag.
    const Element* parent = paragraph.Parent() != nullptr ? paragraph.Parent()->AsElement() : nullptr;
    if (IsHeadingTag(tag) && parent != nullptr && IsHeadingTag(parent->TagName())) continue;
    if (!paragraph.IsTag(tag)) Rename(Doc, paragraph, tag);
  }
}

// --- what the caret stands in ---

// The first value Read finds on the way up from where the selection
// starts: the element of its first character while text is selected (the
// caret may stand outside what a command just wrapped), else the caret's.
template <class Read>
String AtCaret(Document& Doc, Read read) {
  Element* e = Doc.Caret().IsPositioned() ? Doc.Caret().CurrentScope() : nullptr;
  if (Span span(Doc); Doc.Selection().GetSelectionType() == SelectionType::Text && SelectedSpan(Doc, span, false)) {
    const std::vector<CharacterNode*> texts = TextNodes(Doc, span);
    if (!texts.empty() && texts.front()->Parent() != nullptr) e = texts.front()->Parent()->AsElement();
  }
  for (; e != nullptr; e = e->Parent() != nullptr ? e->Parent()->AsElement() : nullptr) {
    String value = read(*e);
    if (!value.empty()) return value;
  }
  return String();
}

Variant BlockFormatAtCaret(Document& Doc) {
  const String name = AtCaret(Doc, [](const Element& E) {
    for (const BlockFormat& f : kBlockFormats) {
      if (*f.Tag != u'\0' && E.IsTag(f.Tag)) return String(f.Name);
    }
    return String();
  });
  return name.empty() ? String(kBlockFormats[0].Name) : name;
}

Variant FontNameAtCaret(Document& Doc) {
  const String name = AtCaret(Doc, [](Element& E) {
    if (E.IsTag(u"font")) {
      if (auto face = E.RawAttribute(u"face"); face && !face->empty()) return *face;
    }
    return HTMLStyle(E).getPropertyValue(u"font-family");
  });
  return name.empty() ? String(u"Times New Roman") : name;
}

// 1 to 7; a size written "+n" or "-n" counts from the default 3.
Variant FontSizeAtCaret(Document& Doc) {
  constexpr rtl::Integer kDefault = 3;
  const String size = AtCaret(Doc, [](const Element& E) {
    return E.IsTag(u"font") ? rtl::Trim(E.RawAttribute(u"size").value_or(String())) : String();
  });
  rtl::Integer value = rtl::StrToIntDef(size, kDefault);
  if (!size.empty() && (size[0] == u'+' || size[0] == u'-')) value += kDefault;
  return std::clamp<rtl::Integer>(value, 1, 7);
}

constexpr Cardinal kParagraphCommands[] = {IDM_INDENT, IDM_OUTDENT, IDM_ORDERLIST, IDM_UNORDERLIST, IDM_BLOCKFMT};

}  // namespace

bool IsFormattingCommand(Cardinal CmdID) {
  return Find(kCharFormats, CmdID) != nullptr || Find(kAlignments, CmdID) != nullptr ||
         Find(kFontValues, CmdID) != nullptr ||
         std::find(std::begin(kParagraphCommands), std::end(kParagraphCommands), CmdID) !=
             std::end(kParagraphCommands) ||
         CmdID == IDM_GETBLOCKFMTS || CmdID == IDM_HYPERLINK || CmdID == IDM_UNLINK;
}

Cardinal FormattingState(Document& Doc, Cardinal CmdID) {
  if (const CharFormat* f = Find(kCharFormats, CmdID)) return CharFormatState(Doc, *f);
  if (const Alignment* a = Find(kAlignments, CmdID)) {
    return ParagraphState(
        Doc, [a](Element* p) { return IsAligned(*p, *a); }, true);
  }
  switch (CmdID) {
    case IDM_ORDERLIST:
      return ParagraphState(
          Doc, [](Element* p) { return InList(p, u"ol"); }, true);
    case IDM_UNORDERLIST:
      return ParagraphState(
          Doc, [](Element* p) { return InList(p, u"ul"); }, true);
    case IDM_INDENT:
      return ParagraphState(
          Doc, [](Element*) { return true; }, false);
    case IDM_OUTDENT:
      return ParagraphState(
          Doc, [](Element* p) { return IndentAround(*p) != nullptr; }, false);
    case IDM_HYPERLINK:
      return HyperlinkState(Doc);
    case IDM_UNLINK:
      return SelectedLinks(Doc).empty() ? 0 : OLECMDF_ENABLED;
    default:
      // The value commands answer whatever the selection; they change only text.
      return OLECMDF_ENABLED;
  }
}

Variant RunFormatting(Document& Doc, Cardinal CmdID, const Variant& In) {
  if (In.IsEmpty()) {
    switch (CmdID) {
      case IDM_GETBLOCKFMTS: {
        std::vector<Variant> names;
        for (const BlockFormat& f : kBlockFormats) names.emplace_back(f.Name);
        return names;
      }
      case IDM_BLOCKFMT:
        return BlockFormatAtCaret(Doc);
      case IDM_FONTNAME:
        return FontNameAtCaret(Doc);
      case IDM_FONTSIZE:
        return FontSizeAtCaret(Doc);
      default:
        break;
    }
  }
  if (const CharFormat* f = Find(kCharFormats, CmdID)) {
    RunCharFormat(Doc, *f);
  } else if (const Alignment* a = Find(kAlignments, CmdID)) {
    RunAlign(Doc, *a);
  } else if (const FontValue* v = Find(kFontValues, CmdID)) {
    RunFontValue(Doc, *v, In);
  } else if (CmdID == IDM_ORDERLIST || CmdID == IDM_UNORDERLIST) {
    const bool off = (FormattingState(Doc, CmdID) & OLECMDF_LATCHED) != 0;
    RunList(Doc, CmdID == IDM_ORDERLIST ? u"ol" : u"ul", off);
  } else if (CmdID == IDM_INDENT || CmdID == IDM_OUTDENT) {
    RunIndent(Doc, CmdID == IDM_INDENT);
  } else if (CmdID == IDM_BLOCKFMT) {
    RunBlockFormat(Doc, In);
  } else if (CmdID == IDM_HYPERLINK) {
    RunHyperlink(Doc, In);
  } else if (CmdID == IDM_UNLINK) {
    RunUnlink(Doc);
  }
  return {};
}

}  // namespace browser
