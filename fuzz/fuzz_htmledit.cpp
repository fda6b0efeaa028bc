// Parses arbitrary bytes as an HTML page; what it writes must read back as
// the same tree. Then edits it as the designer does (pointers moved by
// characters, text and elements inserted, ranges and elements removed,
// attributes set, markup parsed apart and moved in, content moved, text and
// object selections, the browser's editing commands, undo and redo) in undo
// units, and writes it back. Undoing every unit must give back the page as
// it was first written, redoing them the page as edited, byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/browser/elements.h"
#include "platform/browser/markup.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/textrange.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/utf8.h"

namespace {

// Reads the edit script from the end of the input, a byte at a time.
class Script {
 public:
  Script(const std::uint8_t* Data, std::size_t Size) : data_(Data), size_(Size) {}
  bool More() const { return size_ > 0; }
  std::uint8_t Next() { return size_ > 0 ? data_[--size_] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// The same nodes in the same order, with the same names, namespaces,
// attributes and texts.
bool SameTree(const browser::Node& A, const browser::Node& B) {
  using namespace browser;
  std::vector<std::pair<const Node*, const Node*>> pending{{&A, &B}};
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (a->Kind() != b->Kind() || a->ChildCount() != b->ChildCount()) return false;
    if (const Element* ea = a->AsElement()) {
      const Element* eb = b->AsElement();
      if (ea->TagName() != eb->TagName() || ea->Namespace() != eb->Namespace()) return false;
      const auto& xa = ea->Attributes();
      const auto& xb = eb->Attributes();
      if (xa.size() != xb.size()) return false;
      for (std::size_t i = 0; i < xa.size(); ++i) {
        if (xa[i].Name() != xb[i].Name() || xa[i].Value() != xb[i].Value()) return false;
      }
    } else if (a->Kind() == NodeKind::Doctype) {
      const auto& da = static_cast<const DocumentType&>(*a);
      const auto& db = static_cast<const DocumentType&>(*b);
      if (da.Name() != db.Name() || da.PublicId() != db.PublicId() || da.SystemId() != db.SystemId()) return false;
    } else if (a->Kind() != NodeKind::Document) {
      if (static_cast<const CharacterNode&>(*a).Data() != static_cast<const CharacterNode&>(*b).Data()) return false;
    }
    for (std::size_t i = 0; i < a->ChildCount(); ++i) pending.emplace_back(a->Child(i), b->Child(i));
  }
  return true;
}

// Trees that no HTML text gives an HTML5 parser: foster parenting, and a
// form end tag that leaves an element it held open, can put an element
// inside one that its start tag closes (a paragraph in a paragraph, a form
// in a form, a heading in a heading, a block in a paragraph); an HTML element
// right inside a foreign one; names holding a server block's delimiter. Written back, every parser reads them
// apart; the comparison leaves such pages out.
bool HasUnwritableNesting(const browser::Document& Doc) {
  using namespace browser;
  // Elements of one group close one another: headings do, and dd and dt.
  auto group = [](const Element& E) -> int {
    if (E.Namespace() != ElementNamespace::HTML) return 0;
    struct TGroup {
      const char16_t* tag;
      int group;
    };
    static constexpr TGroup kGroups[] = {{u"p", 1},      {u"form", 2},     {u"a", 3},    {u"li", 4},
                                         {u"dd", 5},     {u"dt", 5},       {u"nobr", 6}, {u"button", 7},
                                         {u"option", 8}, {u"optgroup", 9}, {u"h1", 10},  {u"h2", 10},
                                         {u"h3", 10},    {u"h4", 10},      {u"h5", 10},  {u"h6", 10}};
    for (const TGroup& g : kGroups) {
      if (E.IsTag(g.tag)) return g.group;
    }
    return 0;
  };
  // Start tags that close an open paragraph.
  auto closesParagraph = [](const Element& E) {
    static constexpr const char16_t* kTags[] = {
        u"address", u"article", u"aside",     u"blockquote", u"center",  u"details", u"dialog", u"dir",
        u"div",     u"dl",      u"fieldset",  u"figcaption", u"figure",  u"footer",  u"header", u"hgroup",
        u"main",    u"menu",    u"nav",       u"ol",         u"section", u"summary", u"ul",     u"pre",
        u"listing", u"form",    u"plaintext", u"li",         u"dd",      u"dt",      u"table",  u"hr",
        u"xmp",     u"h1",      u"h2",        u"h3",         u"h4",      u"h5",      u"h6"};
    return E.Namespace() == ElementNamespace::HTML &&
           std::any_of(std::begin(kTags), std::end(kTags), [&](const char16_t* t) { return E.IsTag(t); });
  };
  // A server block's delimiter in a name pairs with one the writer puts
  // after it (the end tag's name) into a block that was none; a name ending
  // in "%" makes "%>" with its tag's end, which closes a block left open.
  auto holdsDelimiter = [](StringView Name) {
    return Name.find(u"<%") != StringView::npos || Name.find(u"%>") != StringView::npos || Name.ends_with(u'%');
  };
  // An HTML element right inside a foreign one that is no integration point
  // (the parser puts a <p> there for a "</p>" in foreign content): written
  // back, its start tag leaves the foreign element or becomes a foreign one.
  auto inForeignContent = [](const Element& E) {
    const Element* parent = E.Parent() != nullptr ? E.Parent()->AsElement() : nullptr;
    if (E.Namespace() != ElementNamespace::HTML || parent == nullptr) return false;
    if (parent->Namespace() == ElementNamespace::SVG) {
      return !parent->IsTag(u"foreignObject") && !parent->IsTag(u"desc") && !parent->IsTag(u"title");
    }
    return parent->Namespace() == ElementNamespace::MathML && !parent->IsTag(u"mi") && !parent->IsTag(u"mo") &&
           !parent->IsTag(u"mn") && !parent->IsTag(u"ms") && !parent->IsTag(u"mtext") &&
           !parent->IsTag(u"annotation-xml");
  };
  for (Element* e : Doc.all()) {
    if (holdsDelimiter(e->TagName()) || inForeignContent(*e)) return true;
    for (const Attribute& a : e->Attributes()) {
      const bool wholeBlock = a.Name().starts_with(u"<%") && a.Name().ends_with(u"%>");
      if (holdsDelimiter(a.Name()) && !wholeBlock) return true;
    }
    if (closesParagraph(*e)) {
      for (const Node* n = e->Parent(); n != nullptr; n = n->Parent()) {
        const Element* a = n->AsElement();
        if (a != nullptr && a->Namespace() == ElementNamespace::HTML && a->IsTag(u"p")) return true;
      }
    }
    const int g = group(*e);
    if (g == 0) continue;
    for (const Node* n = e->Parent(); n != nullptr; n = n->Parent()) {
      const Element* a = n->AsElement();
      if (a != nullptr && group(*a) == g) return true;
    }
  }
  return false;
}

// Fragments parsed apart and moved in.
constexpr const char16_t* kFragments[] = {u"<b>x</b>y", u"",        u"<p>p<p>q",  u"t<!--c-->",
                                          u"<td>c",     u"<input>", u"<%= s %>z", u"<table><tr><td>c</table>"};
// Commands run on the selection.
constexpr rtl::Cardinal kCommands[] = {
    browser::IDM_DELETE,      browser::IDM_COPY,          browser::IDM_PASTE,
    browser::IDM_CUT,         browser::IDM_SELECTALL,     browser::IDM_ABSOLUTE_POSITION,
    browser::IDM_UNDO,        browser::IDM_REDO,          browser::IDM_BOLD,
    browser::IDM_SUPERSCRIPT, browser::IDM_JUSTIFYCENTER, browser::IDM_INDENT,
    browser::IDM_OUTDENT,     browser::IDM_ORDERLIST,     browser::IDM_UNORDERLIST,
    browser::IDM_UNLINK};

void Edit(browser::TWebBrowserEx& Browser, Script& Ops) {
  using namespace browser;
  Document& Doc = *Browser.GetActiveDocument();
  MarkupServices& Services = Browser.GetMarkupServices();
  auto a = Services.CreateMarkupPointer();
  auto b = Services.CreateMarkupPointer();
  auto start = Services.CreateMarkupPointer();
  auto finish = Services.CreateMarkupPointer();
  a->MoveAdjacentToElement(*Doc.Body(), Adjacency::AfterBegin);
  b->MoveToPointer(*a);
  for (int step = 0; step < 32 && Ops.More(); ++step) {
    const std::uint8_t op = Ops.Next();
    const int count = Ops.Next() % 16;
    MarkupPointer& p = (op & 0x80) != 0 ? *b : *a;
    MarkupPointer& other = (op & 0x80) != 0 ? *a : *b;
    p.SetGravity((op & 0x40) != 0 ? Gravity::Right : Gravity::Left);
    try {
      switch (op % 16) {
        case 0:
          for (int i = 0; i < count; ++i) p.MoveUnit(MoveUnitAction::NextChar);
          break;
        case 1:
          for (int i = 0; i < count; ++i) p.MoveUnit(MoveUnitAction::PrevChar);
          break;
        case 2:
          Services.InsertText(std::u16string(static_cast<std::size_t>(count), u'"'), p);
          break;
        case 3:
          Services.Remove(*a, *b);
          break;
        case 4:
          Services.InsertElement(*Services.CreateElement(Services.GetTagIDForName(u"span"), u"title='a\"<&'"), *a, *b);
          break;
        case 5:
          if (Element* e = p.CurrentScope(); e != nullptr && e != Doc.Body() && e->IsWithin(Doc.Body())) {
            Services.RemoveElement(*e);
          }
          break;
        case 6:
          if (Element* e = p.CurrentScope()) e->setAttribute(u"data-x", std::u16string(1, char16_t(0x20 + count)));
          break;
        case 7:
          if (auto table = HTMLTable::From(p.CurrentScope())) table->insertRow(-1);
          break;
        case 8:
          Services.ParseString(kFragments[count % std::size(kFragments)], *start, *finish);
          Services.Move(*start, *finish, p);
          break;
        case 9:
          // What lies between the two places, when they share a container,
          // goes to where the caret is.
          Services.Move(*a, *b, Doc.Caret());
          break;
        case 10:
          Doc.Caret().MoveToPointer(p);
          break;
        case 11:
          Doc.Selection().SetSelectionType(SelectionType::Text, nullptr);
          Doc.Selection().AddSegment(*a, *b);
          break;
        case 12: {
          const PointerContext beside = (count & 1) != 0 ? p.Right() : p.Left();
          if (beside.E != nullptr && beside.E->IsWithin(Doc.Body()) && beside.E != Doc.Body()) {
            Doc.SelectControls({beside.E});
          }
          break;
        }
        case 13:
          Browser.CommandTarget().Exec(kCommands[count % std::size(kCommands)]);
          break;
        case 14:
          if ((count & 1) != 0) {
            Doc.Undo();
          } else {
            Doc.Redo();
          }
          break;
        case 15:
          if (Element* e = other.CurrentScope(); e != nullptr && e->IsWithin(Doc.Body())) {
            Doc.MoveNode(*e, *p.Container(), p.Offset());
          }
          break;
      }
    } catch (const rtl::Exception&) {
      // Edits the document refuses leave it as it was.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t scriptSize = size < 64 ? size / 2 : 32;
  const std::string page(reinterpret_cast<const char*>(data), size - scriptSize);
  // Each input starts from an empty clipboard, so that a paste depends on it alone.
  pantil::Clipboard().Clear();
  browser::TWebBrowserEx browser(nullptr);
  browser.LoadFromString(rtl::Utf8ToString(page));
  browser::Document& doc = *browser.GetActiveDocument();
  const std::u16string written = browser::DocumentHTML(doc);
  browser::Document first;
  first.Load(written);
  if (!HasUnwritableNesting(doc) && !SameTree(doc, first)) std::abort();
  Script ops(data + size - scriptSize, scriptSize);
  while (ops.More()) {
    doc.BeginUndoUnit(u"fuzz");
    Edit(browser, ops);
    doc.EndUndoUnit();
  }
  browser::Document reread;
  reread.Load(browser::DocumentHTML(doc));
  const std::u16string edited = browser::DocumentHTML(doc);
  const std::size_t units = doc.UndoCount();
  while (doc.Undo()) {
  }
  if (browser::DocumentHTML(doc) != written) std::abort();
  for (std::size_t i = 0; i < units; ++i) doc.Redo();
  if (browser::DocumentHTML(doc) != edited) std::abort();
  while (doc.Undo()) {
  }
  if (browser::DocumentHTML(doc) != written) std::abort();
  return 0;
}
