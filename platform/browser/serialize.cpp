#include "platform/browser/serialize.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "platform/browser/parse_source.h"
#include "platform/rtl/heap.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

bool IsOneOf(StringView Tag, std::initializer_list<StringView> Names) {
  return std::any_of(Names.begin(), Names.end(), [&](StringView n) { return Tag == n; });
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

// Markup written as UTF-8 as it is made, so that a page's markup is never
// held as UTF-16 and UTF-8 at once. The units gather in a small buffer that
// goes out in whole characters: a surrogate pair is never cut in two.
class Utf8Writer {
 public:
  explicit Utf8Writer(std::string& Out) : out_(Out) {}
  Utf8Writer& operator+=(char16_t C) {
    if (size_ == kSize) Flush(false);
    buffer_[size_++] = C;
    return *this;
  }
  Utf8Writer& operator+=(StringView Text) {
    while (!Text.empty()) {
      if (size_ == kSize) Flush(false);
      const std::size_t n = std::min(Text.size(), kSize - size_);
      std::copy_n(Text.data(), n, buffer_ + size_);
      size_ += n;
      Text.remove_prefix(n);
    }
    return *this;
  }
  // The bytes written so far, all but a high surrogate whose pair may
  // follow: Split tells whether one waits.
  std::size_t Written(bool& Split) {
    Flush(false);
    Split = size_ > 0;
    return out_.size();
  }
  // All: the last unit goes too, also a high surrogate whose pair would
  // follow.
  void Flush(bool All) {
    std::size_t n = size_;
    if (!All && n > 0 && (buffer_[n - 1] & 0xFC00) == 0xD800) --n;
    out_ += rtl::StringToUtf8(StringView(buffer_, n));
    std::copy(buffer_ + n, buffer_ + size_, buffer_);
    size_ -= n;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::string& out_;
  char16_t buffer_[kSize];
  std::size_t size_ = 0;
};

// Notes where the place falls as the markup written reaches it.
class PlaceMark {
 public:
  explicit PlaceMark(MarkupPlace* Place) : place_(Place) {
    if (place_ != nullptr) place_->At.reset();
  }
  bool In(const Node& N) const { return place_ != nullptr && place_->Container == &N; }
  std::size_t Offset() const { return place_->Offset; }
  void Here(Utf8Writer& Out) { place_->At = Out.Written(split_); }
  // Once Markup is whole: a place noted after the first half of a pair of
  // surrogates falls behind their character, which a caret cannot cut.
  void Finish(std::string_view Markup) {
    if (!split_ || !place_->At || *place_->At >= Markup.size()) return;
    std::size_t at = *place_->At + 1;
    while (at < Markup.size() && rtl::IsUtf8Continuation(static_cast<unsigned char>(Markup[at]))) ++at;
    place_->At = at;
  }

 private:
  MarkupPlace* place_;
  bool split_ = false;
};

// The place is noted only in UTF-8 markup, the one a caret is put into.
template <typename Sink>
void MarkHere(Sink& Out, PlaceMark* Mark) {
  if constexpr (std::is_same_v<Sink, Utf8Writer>) Mark->Here(Out);
}

// Quote: the quote around an attribute's value; 0 for text. What needs no
// reference goes a run at a time.
template <typename Sink>
void AppendEscaped(Sink& Out, StringView Text, char16_t Quote) {
  // The characters written as references below U+0040, a bit each: "&",
  // "<", CR, and the quote in a value or ">" in text; above, only U+00A0.
  const auto bit = [](char16_t c) { return std::uint64_t(1) << c; };
  const std::uint64_t below40 = bit(u'&') | bit(u'<') | bit(u'\r') | (Quote != 0 ? bit(Quote) : bit(u'>'));
  const auto escaped = [&](char16_t c) { return c < 0x40 ? (below40 >> c & 1) != 0 : c == u'\u00A0'; };
  // Once a close is missing, no later server block can find it either.
  bool blockUnclosed = false;
  bool commentUnclosed = false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const std::size_t run = i;
    while (i < Text.size() && !escaped(Text[i])) ++i;
    if (i > run) Out += Text.substr(run, i - run);
    if (i == Text.size()) break;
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
        Out += u"&gt;";
        break;
      case u'"':
        Out += u"&quot;";
        break;
      case u'\'':
        Out += u"&#39;";
        break;
      case u'\u00A0':
        Out += u"&nbsp;";
        break;
      default:
        // A carriage return read from a reference: as a character the parser
        // would make it a line feed.
        Out += u"&#13;";
        break;
    }
  }
}

template <typename Sink>
void AppendStartTag(Sink& Out, const Element& E) {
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
  String out = u"<!DOCTYPE ";
  out += D.Name();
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

// The text with the place in it: where the text's markup begins with the
// markup its characters before the place make as an element's text.
template <typename Sink>
void AppendMarkedText(Sink& Out, const CharacterNode& Text, bool Raw, PlaceMark& Mark) {
  const StringView data = Text.Data();
  String written;
  if (Raw) {
    written = data;
  } else {
    AppendEscaped(written, data, 0);
  }
  String before;
  AppendEscaped(before, data.substr(0, std::min(Mark.Offset(), data.size())), 0);
  const std::size_t split = written.starts_with(before) ? before.size() : 0;
  Out += StringView(written).substr(0, split);
  MarkHere(Out, &Mark);
  Out += StringView(written).substr(split);
}

// Without recursion: a stack of nodes still to open, of end tags still to
// write, and of the place (a null node) where it falls between children.
template <typename Sink>
void AppendNode(Sink& Out, const Node& Root, PlaceMark* Mark = nullptr) {
  struct Item {
    const Node* node;
    bool close;
  };
  std::vector<Item> pending{{&Root, false}};
  // The children of N still to open, the place among them when N holds it.
  auto open = [&](const Node& N) {
    const std::size_t count = N.ChildCount();
    const std::size_t place = Mark != nullptr && Mark->In(N) ? Mark->Offset() : StringView::npos;
    if (place != StringView::npos && place >= count) pending.push_back({nullptr, false});
    for (std::size_t i = count; i-- > 0;) {
      pending.push_back({N.Child(i), false});
      if (i == place) pending.push_back({nullptr, false});
    }
  };
  // Everything after "<plaintext>" is its text: no end tag may follow.
  bool plaintext = false;
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    if (item.node == nullptr) {
      MarkHere(Out, Mark);
      continue;
    }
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
        const bool raw = parent != nullptr && IsRawText(*parent);
        if (Mark != nullptr && Mark->In(n)) {
          AppendMarkedText(Out, static_cast<const CharacterNode&>(n), raw, *Mark);
        } else if (raw) {
          Out += static_cast<const CharacterNode&>(n).Data();
        } else {
          AppendEscaped(Out, static_cast<const CharacterNode&>(n).Data(), 0);
        }
        break;
      }
      case NodeKind::Comment:
        if (Mark != nullptr && Mark->In(n)) MarkHere(Out, Mark);
        Out += u"<!--";
        Out += static_cast<const CharacterNode&>(n).Data();
        Out += u"-->";
        break;
      case NodeKind::Doctype:
        if (Mark != nullptr && Mark->In(n)) MarkHere(Out, Mark);
        Out += DoctypeHTML(static_cast<const DocumentType&>(n));
        break;
      case NodeKind::Element: {
        const auto& e = static_cast<const Element&>(n);
        AppendStartTag(Out, e);
        if (e.ChildCount() == 0 && (e.IsVoid() || e.SelfClosing())) {
          if (Mark != nullptr && Mark->In(n)) MarkHere(Out, Mark);
          break;
        }
        pending.push_back({&n, true});
        open(n);
        break;
      }
      case NodeKind::Document:
        open(n);
        break;
    }
  }
}

// Where the nodes of N were read, from N to its last node: written back, a
// node is about as long as it was read. 0 for a node moved since, or one
// not read.
std::size_t ReadExtent(const Node& N) {
  const Node* last = &N;
  while (last->ChildCount() > 0) last = last->Child(last->ChildCount() - 1);
  const std::ptrdiff_t first = N.Kind() == NodeKind::Document ? 0 : N.SourceOffset();
  return first >= 0 && last->SourceOffset() > first ? static_cast<std::size_t>(last->SourceOffset() - first) : 0;
}

// The text Write makes of N, in room for about its read extent and Spare
// more at once: that spares copying a long text again and again as it
// grows, and leaves no room to spare of up to its own length beside it. A
// node moved since it was read may make the room far too large, which the
// text then does not keep.
template <typename Text, typename Write>
Text WrittenAsRead(std::size_t Extent, std::size_t Spare, Write&& W) {
  Text out;
  if (Extent > 0) out.reserve(Extent + Spare);
  W(out);
  if (out.capacity() / 2 > out.size() + 64) out.shrink_to_fit();
  return out;
}

template <typename Text, typename Write>
Text WrittenAsRead(const Node& N, Write&& W) {
  const std::size_t extent = ReadExtent(N);
  return WrittenAsRead<Text>(extent, extent / 8 + 64, W);
}

// The UTF-8 markup of a page is what the save builds from, and the build
// holds it to its end: room for it once, with a little to spare for what
// the writing adds to the read extent and for a short insertion (a caret's
// place) in place; a copy to its size only where the room was far too
// large. A copy, or growing past the room, would hold the markup twice or
// three times at once. Before a page's markup, the heap's free room goes
// back to the system: the markup's one block cannot use what the heap holds
// scattered.
template <typename Write>
std::string Utf8WrittenAsRead(const Node& N, Write&& W) {
  constexpr std::size_t kLarge = std::size_t(1) << 20;
  constexpr std::size_t kSpare = 64;
  const std::size_t extent = ReadExtent(N);
  if (extent >= kLarge) rtl::ReturnFreeHeap();
  std::string out = WrittenAsRead<std::string>(extent, extent / 16 + kSpare, [&](std::string& Out) {
    Utf8Writer writer(Out);
    W(writer);
    writer.Flush(true);
  });
  if (out.capacity() - out.size() <= out.size() / 8 + kSpare) return out;
  std::string kept;
  kept.reserve(out.size() + kSpare);
  kept.append(out);
  return kept;
}

}  // namespace

String QuoteAttributeValue(StringView Value) {
  String out(1, u'"');
  AppendEscaped(out, Value, u'"');
  out += u'"';
  return out;
}

String OuterHTML(const Node& N) {
  return WrittenAsRead<String>(N, [&](String& Out) { AppendNode(Out, N); });
}

std::string OuterHTMLUtf8(const Node& N, MarkupPlace* Place) {
  PlaceMark mark(Place);
  std::string out = Utf8WrittenAsRead(N, [&](Utf8Writer& Out) { AppendNode(Out, N, &mark); });
  mark.Finish(out);
  return out;
}

String StartTagHTML(const Element& E) {
  String out;
  AppendStartTag(out, E);
  return out;
}

String InnerHTML(const Node& N) {
  return WrittenAsRead<String>(N, [&](String& Out) {
    for (std::size_t i = 0; i < N.ChildCount(); ++i) AppendNode(Out, *N.Child(i));
  });
}

std::string InnerHTMLUtf8(const Node& N, MarkupPlace* Place) {
  PlaceMark mark(Place);
  std::string out = Utf8WrittenAsRead(N, [&](Utf8Writer& Out) {
    for (std::size_t i = 0; i < N.ChildCount(); ++i) {
      if (mark.In(N) && mark.Offset() == i) mark.Here(Out);
      AppendNode(Out, *N.Child(i), &mark);
    }
    if (mark.In(N) && mark.Offset() >= N.ChildCount()) mark.Here(Out);
  });
  mark.Finish(out);
  return out;
}

String DocumentHTML(const Document& Doc) {
  return WrittenAsRead<String>(Doc, [&](String& Out) { AppendNode(Out, Doc); });
}

}  // namespace browser
