#include "platform/browser/serialize.h"

#include <algorithm>

#include "platform/browser/parse_source.h"

namespace browser {

namespace {

bool IsOneOf(StringView Tag, std::initializer_list<const char16_t*> Names) {
  return std::any_of(Names.begin(), Names.end(), [&](const char16_t* n) { return Tag == n; });
}

// Elements whose text the parser takes as it stands, without references.
bool IsRawText(const Element& E) {
  return E.Namespace() == ElementNamespace::HTML &&
         IsOneOf(E.TagName(), {u"script", u"style", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext"});
}

// Elements whose first line feed the parser drops.
bool DropsFirstLineFeed(const Element& E) {
  return E.Namespace() == ElementNamespace::HTML && IsOneOf(E.TagName(), {u"pre", u"textarea", u"listing"});
}

// Quote: the quote around an attribute's value; 0 for text.
void AppendEscaped(String& Out, StringView Text, char16_t Quote) {
  const bool inAttribute = Quote != 0;
  // Once a close is missing, no later server block can find it either.
  bool blockUnclosed = false;
  bool commentUnclosed = false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t c = Text[i];
    switch (c) {
      case u'&':
        Out += u"&amp;";
        break;
      case u'<': {
        // Server blocks go to the server as their author wrote them.
        std::size_t end = StringView::npos;
        if (i + 1 < Text.size() && Text[i + 1] == u'%') {
          bool& unclosed = Text.substr(i, 4) == u"<%--" ? commentUnclosed : blockUnclosed;
          if (!unclosed) end = ServerBlockEnd(Text, i);
          unclosed = end == StringView::npos;
        }
        if (end != StringView::npos) {
          Out += Text.substr(i, end - i);
          i = end - 1;
        } else {
          Out += u"&lt;";
        }
        break;
      }
      case u'>':
        if (inAttribute) {
          Out += c;
        } else {
          Out += u"&gt;";
        }
        break;
      case u'"':
      case u'\'':
        if (c == Quote) {
          Out += c == u'"' ? u"&quot;" : u"&#39;";
        } else {
          Out += c;
        }
        break;
      case u'\u00A0':
        Out += u"&nbsp;";
        break;
      case u'\r':
        // A carriage return read from a reference: as a character the parser
        // would make it a line feed.
        Out += u"&#13;";
        break;
      default:
        Out += c;
    }
  }
}

void AppendStartTag(String& Out, const Element& E) {
  Out += u'<';
  Out += E.TagName();
  const auto& attributes = E.Attributes();
  for (size_t i = 0; i < attributes.size(); ++i) {
    const Attribute& a = attributes[i];
    const String value = a.Value();
    Out += u' ';
    Out += a.Name();
    // A server block standing for attributes is written alone.
    if (value.empty() && a.Name().find(u"<%") != String::npos) continue;
    // A name without a value is written bare, unless the next name starts
    // with "=", which would read back as this one's value.
    const bool nextStartsWithEquals = i + 1 < attributes.size() && attributes[i + 1].Name().starts_with(u'=');
    if (value.empty() && a.Quote() == 0 && !nextStartsWithEquals) continue;
    Out += u'=';
    // Single quotes as written, where the value holds none.
    const char16_t quote = a.Quote() == u'\'' && value.find(u'\'') == String::npos ? u'\'' : u'"';
    Out += quote;
    AppendEscaped(Out, value, quote);
    Out += quote;
  }
  if (E.SelfClosing() && E.ChildCount() == 0) {
    Out += u"/>";
    return;
  }
  Out += u'>';
  // The parser drops a line feed right behind the start tag: one written
  // there as the page had it, or to keep the text's own first line feed.
  if (DropsFirstLineFeed(E) &&
      (E.LineFeedAfterStartTag() || (E.ChildCount() > 0 && E.Child(0)->Kind() == NodeKind::Text &&
                                     static_cast<const CharacterNode*>(E.Child(0))->Data().starts_with(u'\n')))) {
    Out += u'\n';
  }
}

String QuotedIdentifier(const String& Id) {
  const char16_t quote = Id.find(u'"') == String::npos ? u'"' : u'\'';
  return quote + Id + quote;
}

}  // namespace

String DoctypeHTML(const DocumentType& D) {
  String out = u"<!DOCTYPE " + D.Name();
  if (!D.PublicId().empty()) {
    out += u" PUBLIC " + QuotedIdentifier(D.PublicId());
    if (!D.SystemId().empty()) out += u' ' + QuotedIdentifier(D.SystemId());
  } else if (!D.SystemId().empty()) {
    out += u" SYSTEM " + QuotedIdentifier(D.SystemId());
  }
  // A word after the name or public identifier is what forces quirks mode.
  if (D.ForcesQuirks() && D.SystemId().empty()) out += u" quirks";
  return out + u'>';
}

namespace {

// Without recursion: a stack of nodes still to open, and of end tags still to write.
void AppendNode(String& Out, const Node& Root) {
  struct Item {
    const Node* node;
    bool close;
  };
  std::vector<Item> pending{{&Root, false}};
  // Everything after "<plaintext>" is its text: no end tag may follow.
  bool plaintext = false;
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    const Node& n = *item.node;
    if (item.close) {
      if (plaintext) continue;
      const auto& e = static_cast<const Element&>(n);
      plaintext = e.Namespace() == ElementNamespace::HTML && e.IsTag(u"plaintext");
      if (plaintext) continue;
      Out += u"</";
      Out += e.TagName();
      Out += u'>';
      continue;
    }
    switch (n.Kind()) {
      case NodeKind::Text: {
        const Element* parent = n.Parent() != nullptr ? n.Parent()->AsElement() : nullptr;
        if (parent != nullptr && IsRawText(*parent)) {
          Out += static_cast<const CharacterNode&>(n).Data();
        } else {
          AppendEscaped(Out, static_cast<const CharacterNode&>(n).Data(), 0);
        }
        break;
      }
      case NodeKind::Comment:
        Out += u"<!--";
        Out += static_cast<const CharacterNode&>(n).Data();
        Out += u"-->";
        break;
      case NodeKind::Doctype:
        Out += DoctypeHTML(static_cast<const DocumentType&>(n));
        break;
      case NodeKind::Element: {
        const auto& e = static_cast<const Element&>(n);
        AppendStartTag(Out, e);
        if (e.ChildCount() == 0 && (e.IsVoid() || e.SelfClosing())) break;
        pending.push_back({&n, true});
        for (std::size_t i = n.ChildCount(); i-- > 0;) pending.push_back({n.Child(i), false});
        break;
      }
      case NodeKind::Document:
        for (std::size_t i = n.ChildCount(); i-- > 0;) pending.push_back({n.Child(i), false});
        break;
    }
  }
}

// The text Write makes of N. Written back, a node is about as long as it was
// read, from where it was read to where its last node was: room for that at
// once spares copying a long text again and again as it grows, and leaves no
// room to spare of up to its own length beside it. A node moved since it was
// read may make the room far too large, which the text then does not keep.
template <typename Write>
String WrittenAsRead(const Node& N, Write&& W) {
  String out;
  const Node* last = &N;
  while (last->ChildCount() > 0) last = last->Child(last->ChildCount() - 1);
  const std::ptrdiff_t first = N.Kind() == NodeKind::Document ? 0 : N.SourceOffset();
  if (first >= 0 && last->SourceOffset() > first) {
    out.reserve(static_cast<std::size_t>(last->SourceOffset() - first) * 9 / 8 + 64);
  }
  W(out);
  if (out.capacity() / 2 > out.size() + 64) out.shrink_to_fit();
  return out;
}

}  // namespace

String QuoteAttributeValue(StringView Value) {
  String out(1, u'"');
  AppendEscaped(out, Value, u'"');
  out += u'"';
  return out;
}

String OuterHTML(const Node& N) {
  return WrittenAsRead(N, [&](String& Out) { AppendNode(Out, N); });
}

String StartTagHTML(const Element& E) {
  String out;
  AppendStartTag(out, E);
  return out;
}

String InnerHTML(const Node& N) {
  return WrittenAsRead(N, [&](String& Out) {
    for (std::size_t i = 0; i < N.ChildCount(); ++i) AppendNode(Out, *N.Child(i));
  });
}

String DocumentHTML(const Document& Doc) {
  return WrittenAsRead(Doc, [&](String& Out) { AppendNode(Out, Doc); });
}

}  // namespace browser
