#include "platform/browser/serialize.h"

#include <algorithm>

namespace browser {

namespace {

bool IsOneOf(StringView Tag, std::initializer_list<const char16_t*> Names) {
  return std::any_of(Names.begin(), Names.end(), [&](const char16_t* n) { return Tag == n; });
}

// Elements that have no end tag.
bool IsVoid(StringView Tag) {
  return IsOneOf(Tag, {u"area", u"base", u"basefont", u"bgsound", u"br", u"col", u"embed", u"frame", u"hr", u"img",
                       u"input", u"keygen", u"link", u"meta", u"param", u"source", u"track", u"wbr"});
}

// Elements whose text the parser takes as it stands, without references.
bool IsRawText(StringView Tag) {
  return IsOneOf(Tag, {u"script", u"style", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext"});
}

void AppendEscaped(String& Out, StringView Text, bool InAttribute) {
  for (char16_t c : Text) {
    switch (c) {
      case u'&':
        Out += u"&amp;";
        break;
      case u'<':
        Out += u"&lt;";
        break;
      case u'>':
        if (InAttribute) {
          Out += c;
        } else {
          Out += u"&gt;";
        }
        break;
      case u'"':
        if (InAttribute) {
          Out += u"&quot;";
        } else {
          Out += c;
        }
        break;
      default:
        Out += c;
    }
  }
}

void AppendStartTag(String& Out, const Element& E) {
  Out += u'<';
  Out += E.TagName();
  for (const Attribute& a : E.Attributes()) {
    Out += u' ';
    Out += a.Name;
    Out += u'=';
    Out += QuoteAttributeValue(a.Value);
  }
  Out += u'>';
}

// Without recursion: a stack of nodes still to open, and of end tags still to write.
void AppendNode(String& Out, const Node& Root) {
  struct Item {
    const Node* node;
    bool close;
  };
  std::vector<Item> pending{{&Root, false}};
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    const Node& n = *item.node;
    if (item.close) {
      Out += u"</";
      Out += static_cast<const Element&>(n).TagName();
      Out += u'>';
      continue;
    }
    switch (n.Kind()) {
      case NodeKind::Text: {
        const Element* parent = n.Parent() != nullptr ? n.Parent()->AsElement() : nullptr;
        if (parent != nullptr && IsRawText(parent->TagName())) {
          Out += static_cast<const CharacterNode&>(n).Data();
        } else {
          AppendEscaped(Out, static_cast<const CharacterNode&>(n).Data(), false);
        }
        break;
      }
      case NodeKind::Comment:
        Out += u"<!--";
        Out += static_cast<const CharacterNode&>(n).Data();
        Out += u"-->";
        break;
      case NodeKind::Doctype:
        Out += u"<!DOCTYPE ";
        Out += static_cast<const CharacterNode&>(n).Data();
        Out += u'>';
        break;
      case NodeKind::Element: {
        const auto& e = static_cast<const Element&>(n);
        AppendStartTag(Out, e);
        if (IsVoid(e.TagName()) && e.ChildCount() == 0) break;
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

}  // namespace

String QuoteAttributeValue(StringView Value) {
  String out(1, u'"');
  AppendEscaped(out, Value, true);
  out += u'"';
  return out;
}

String OuterHTML(const Node& N) {
  String out;
  AppendNode(out, N);
  return out;
}

String InnerHTML(const Node& N) {
  String out;
  for (std::size_t i = 0; i < N.ChildCount(); ++i) AppendNode(out, *N.Child(i));
  return out;
}

String DocumentHTML(const Document& Doc) {
  return OuterHTML(Doc);
}

}  // namespace browser
