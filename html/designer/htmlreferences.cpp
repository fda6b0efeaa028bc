#include "html/designer/htmlreferences.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/hostkit/core/modules.h"
#include "platform/markup/mlparser.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "platform/win/syssettings.h"

namespace markdesk {

using rtl::Integer;
using rtl::String;

namespace {

// No character reference is longer ("&CounterClockwiseContourIntegral;").
constexpr std::size_t kLongestReference = 40;

bool IsAsciiLetterOrDigit(char32_t C) {
  return (C >= U'a' && C <= U'z') || (C >= U'A' && C <= U'Z') || (C >= U'0' && C <= U'9');
}

bool IsPlain(char32_t C) {
  return IsAsciiLetterOrDigit(C) || C == U' ' || C == U'\t' || C == U'\n' || C == U'\r' || C == U'\f';
}

// The character reference at Text[At] ("&name;", "&#n;", "&#xh;"); empty
// when none stands there.
std::string_view ReferenceAt(std::string_view Text, std::size_t At) {
  std::size_t i = At + 1;
  while (i < Text.size() && i - At < kLongestReference &&
         (IsAsciiLetterOrDigit(static_cast<unsigned char>(Text[i])) || Text[i] == '#'))
    ++i;
  if (i == At + 1 || i >= Text.size() || Text[i] != ';') return {};
  return Text.substr(At, i + 1 - At);
}

// How far from a page's start and end the part a save writes of it is
// looked for: what a page holds around that part is a few lines (a
// document type, a server directive); a page that holds more is read from
// its start.
constexpr std::size_t kAroundAPart = 64 * 1024;

// Byte offsets into a page: the parser's offsets bound a page to what
// they count.
struct TSpan {
  std::uint32_t Start, End;
};

// A character of a page's text or values as the browser reads it, and
// where the page spells it (itself or a reference). A reference that reads
// as several characters ("&NotEqualTilde;") spells the first; the others
// continue it, spelled by none.
struct TSpelled {
  char32_t Code;
  std::uint32_t At;
  std::uint32_t Size : 30;
  std::uint32_t Continues : 1;
  // Whether the page spells it as a reference.
  std::uint32_t Reference : 1;
  std::string_view SpellingIn(std::string_view Text) const { return Text.substr(At, Size); }
};
// Stands after each span, so that characters agree only within spans that
// agree.
constexpr char32_t kSpanEnd = 0xFFFFFFFF;
// A byte that begins no character.
constexpr char32_t kMalformed = 0xFFFFFFFE;
// A saved character that stands for none of the written page.
constexpr std::size_t kUnaligned = static_cast<std::size_t>(-1);

// Where a reference stands for a character: the text outside script and
// style, and the values of the attributes of tags (not those of
// directives, instructions and declarations, nor values holding server
// blocks), in the order of the page.
class TReferenceSpans : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  // Text: the parsed text, whose values the parser gives as views of it;
  // Base: where it stands in the page, which the spans count from.
  TReferenceSpans(markup::TMLParser& Parser, std::string_view Text, std::uint32_t Base)
      : parser_(Parser), text_(Text), base_(Base) {}

  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, Integer Start, Integer End,
                 bool& Stop) override {
    const auto start = base_ + static_cast<std::uint32_t>(Start);
    const auto end = base_ + static_cast<std::uint32_t>(End);
    const bool construct = Kind != markup::ttText && Kind != markup::ttAttribute;
    if (construct && !rawParse_ && NearAnEnd(start)) Bounds.push_back(start);
    switch (Kind) {
      case markup::ttText:
        if (!inRawText_) Spans.push_back({start, end});
        break;
      case markup::ttAttribute: {
        // Read where the page holds it, not copied out as UTF-16.
        const std::string_view value = parser_.GetCurrentAttrValueUtf8();
        if (!value.empty() && value.find("<%") == std::string_view::npos) {
          const auto from = base_ + static_cast<std::uint32_t>(value.data() - text_.data());
          values_.push_back({from, from + static_cast<std::uint32_t>(value.size())});
        }
        break;
      }
      case markup::ttOpenTag:
      case markup::ttSingleTag: {
        Spans.insert(Spans.end(), values_.begin(), values_.end());
        const String name = parser_.GetCurrentTagName();
        inRawText_ = Kind == markup::ttOpenTag && (rtl::SameText(name, u"script") || rtl::SameText(name, u"style"));
        const markup::TMLTag* entry = parser_.GetCurrentTagEntry();
        rawParse_ = Kind == markup::ttOpenTag && entry && entry->RawText();
        values_.clear();
        break;
      }
      default:
        if (Kind == markup::ttCloseTag) {
          inRawText_ = rawParse_ = false;
          CloseEnds.push_back(end);
          Stop = StopAfterClose && StopAfterClose(end);
        }
        // A document type may change how all the page reads.
        if (Kind == markup::ttDocType) DocTypeEnd = end;
        values_.clear();
        break;
    }
    if (construct && !rawParse_ && NearAnEnd(end)) Bounds.push_back(end);
  }
  void InvalidateElements() override {
    Spans.clear();
    CloseEnds.clear();
    Bounds.clear();
    values_.clear();
    inRawText_ = rawParse_ = false;
    Restarted = true;
  }

  std::vector<TSpan> Spans;
  // Where each end tag ends, in order: there the parser holds nothing of
  // what came before but the schema.
  std::vector<std::uint32_t> CloseEnds;
  // Ends the parse after the end tag that ends where it tells.
  std::function<bool(std::uint32_t)> StopAfterClose;
  // Where a construct begins or ends outside the text of script, style and
  // their like, near the page's start or end: there a parse may begin or
  // end as the page's would.
  std::vector<std::uint32_t> Bounds;
  // Past the last document type; 0: none.
  std::uint32_t DocTypeEnd = 0;
  bool Restarted = false;
  // The schema the parse ended with.
  const markup::TMLSchema* Schema = nullptr;

 private:
  markup::TMLParser& parser_;
  std::string_view text_;
  std::uint32_t base_;
  bool NearAnEnd(std::uint32_t At) const { return At <= kAroundAPart || text_.size() - (At - base_) <= kAroundAPart; }

  std::vector<TSpan> values_;
  bool inRawText_ = false;
  bool rawParse_ = false;  // the parser reads text up to an end tag
};

// The page's bytes as the parser reads them: as they are where they are
// well-formed UTF-8, else each ill-formed part a U+FFFD, as its characters
// read.
std::string ReadAsCharacters(std::string Page) {
  if (rtl::IsUtf8(Page)) return Page;
  return rtl::StringToUtf8(rtl::Utf8ToString(Page));
}

// Parses Text from Base on, as the save reads a page (server blocks are the
// server's), with the schema Schema (none: the one every page starts with).
rtl::ComPtr<TReferenceSpans> ParseSpans(std::string_view Text, std::uint32_t Base, const markup::TMLSchema* Schema,
                                        std::function<bool(std::uint32_t)> StopAfterClose = {}) {
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(true);
  if (Schema && &manager.Schema() != Schema && !manager.SetSchemaFile(Schema->PublicId())) return nullptr;
  const markup::TMLBufferProducer producer =
      markup::TMLBufferProducer::FromUtf8(std::string(Text.substr(Base)), String());
  auto spans = rtl::MakeInterfaced<TReferenceSpans>(manager.Parser(), producer.Text(), Base);
  spans->StopAfterClose = std::move(StopAfterClose);
  manager.Parser().AddCallback(spans.get());
  manager.Parser().Parse(markup::kParseToEnd, producer);
  manager.Parser().RemoveCallback(spans.get());
  spans->Schema = &manager.Schema();
  return spans;
}

// How many bytes A and B begin with alike; compared a block at a time, as
// two pages mostly agree for most of their length.
std::size_t CommonStart(std::string_view A, std::string_view B) {
  constexpr std::size_t kBlock = 256;
  const std::size_t shorter = std::min(A.size(), B.size());
  std::size_t n = 0;
  while (n + kBlock <= shorter && std::memcmp(A.data() + n, B.data() + n, kBlock) == 0) n += kBlock;
  while (n < shorter && A[n] == B[n]) ++n;
  return n;
}

// How many bytes A and B end with alike.
std::size_t CommonEnd(std::string_view A, std::string_view B) {
  constexpr std::size_t kBlock = 256;
  const std::size_t shorter = std::min(A.size(), B.size());
  const char* a = A.data() + A.size();
  const char* b = B.data() + B.size();
  std::size_t n = 0;
  while (n + kBlock <= shorter && std::memcmp(a - n - kBlock, b - n - kBlock, kBlock) == 0) n += kBlock;
  while (n < shorter && a[-1 - static_cast<std::ptrdiff_t>(n)] == b[-1 - static_cast<std::ptrdiff_t>(n)]) ++n;
  return n;
}

// A list grown by doubling holds up to twice its room.
template <typename T>
void Trim(std::vector<T>& List) {
  if (List.capacity() - List.size() > List.size() / 8) List.shrink_to_fit();
}

// A page as the parser reads it, with the places its references stand in.
class TPageText {
 public:
  // Page, which outlives this: held as it is where the parser reads it so,
  // not copied beyond the parse.
  explicit TPageText(std::string_view Page) {
    if (rtl::IsUtf8(Page)) {
      text_ = Page;
      Parse();
    } else {
      Hold(ReadAsCharacters(std::string(Page)));
      Parse();
    }
  }
  // Page, taken over, which agrees with Like but for a part: a save
  // changes a page where the user edited it. The parser reads the parts
  // both pages share as it reads them in Like, so only the part between is
  // parsed.
  TPageText(std::string&& Page, const TPageText& Like) {
    Hold(ReadAsCharacters(std::move(Page)));
    if (!DeriveFrom(Like)) Parse();
  }
  TPageText(const TPageText&) = delete;
  TPageText& operator=(const TPageText&) = delete;

  std::string_view Text() const { return text_; }
  template <typename F>
  void EachReference(const F& Found) const {
    for (const TSpan& span : Spans) {
      const std::string_view text = Text().substr(0, span.End);
      for (std::size_t i = text.find('&', span.Start); i != std::string_view::npos; i = text.find('&', i + 1))
        if (const std::string_view reference = ReferenceAt(text, i); !reference.empty()) Found(reference);
    }
  }

  std::vector<TSpan> Spans;

 private:
  void Hold(std::string Page) {
    producer_.emplace(markup::TMLBufferProducer::FromUtf8(std::move(Page), String()));
    text_ = producer_->Text();
  }
  void Parse() {
    const rtl::ComPtr<TReferenceSpans> parsed = ParseSpans(text_, 0, nullptr);
    Spans = std::move(parsed->Spans);
    Trim(Spans);
    // Where the parser stood at each end tag: the schema the page's start
    // chose and nothing else, unless it read the page again from the start
    // under another.
    if (!parsed->Restarted) {
      closeEnds_ = std::move(parsed->CloseEnds);
      bounds_ = std::move(parsed->Bounds);
      Trim(closeEnds_);
      Trim(bounds_);
      docTypeEnd_ = parsed->DocTypeEnd;
      schema_ = parsed->Schema;
    }
  }

  // Where this page, a part of Like changed in between, begins and ends in
  // Like (the bytes before and after the part, which a save leaves out, are
  // Like's alone), and how far it agrees with Like from each.
  struct TLikeness {
    std::size_t From = 0, To = 0;      // in Like
    std::size_t Prefix = 0, Suffix = 0;
  };
  TLikeness LikenessTo(const TPageText& Like) const {
    // The bytes looked for to find where the part stands in Like.
    constexpr std::size_t kProbe = 16;
    const std::string_view mine = text_, theirs = Like.text_;
    const std::string_view head = mine.substr(0, kProbe), tail = mine.substr(mine.size() - std::min(kProbe, mine.size()));
    TLikeness l;
    const std::size_t from = theirs.substr(0, kAroundAPart).find(head);
    const std::size_t tailFrom = theirs.size() - std::min(theirs.size(), kAroundAPart);
    const std::size_t found = theirs.substr(tailFrom).rfind(tail);
    const std::size_t to = found == std::string_view::npos ? found : tailFrom + found;
    // A part taken out of Like begins and ends where Like's constructs do,
    // and not where a parse from the start would read otherwise.
    const auto bound = [&](std::size_t At) { return std::binary_search(Like.bounds_.begin(), Like.bounds_.end(), At); };
    if (from != std::string_view::npos && from > 0 && from >= Like.docTypeEnd_ && bound(from)) l.From = from;
    l.To = theirs.size();
    if (to != std::string_view::npos && to + tail.size() < theirs.size() && bound(to + tail.size()))
      l.To = to + tail.size();
    const std::string_view part = theirs.substr(l.From, l.To - l.From);
    l.Prefix = CommonStart(mine, part);
    l.Suffix = CommonEnd(mine, part);
    return l;
  }

  // Takes Like's spans where the two pages are alike byte for byte, up to
  // an end tag of Like's in the start they share (the parser read what came
  // before from it alone) and from an end tag of both in the end they share
  // (after which it reads them alike); parses what lies between.
  bool DeriveFrom(const TPageText& Like) {
    // A part read from its own start is read with the schema every page
    // starts with.
    if (!Like.schema_) return false;
    const std::string_view mine = text_;
    const TLikeness l = LikenessTo(Like);
    if (l.From > 0 && Like.schema_ != markup::TMLSchema::Find(markup::TMLSchema::DefaultPublicId)) return false;
    const auto& ends = Like.closeEnds_;
    const auto after = std::upper_bound(ends.begin(), ends.end(), l.From + l.Prefix);
    const std::size_t theirFrom = after == ends.begin() ? 0 : *std::prev(after);
    const std::uint32_t from = theirFrom > l.From ? static_cast<std::uint32_t>(theirFrom - l.From) : 0;
    // Like's offsets past the part that differs, less this: the same bytes.
    const std::int64_t shift = static_cast<std::int64_t>(l.To) - static_cast<std::int64_t>(mine.size());
    std::uint32_t resumed = 0;
    const rtl::ComPtr<TReferenceSpans> parsed =
        ParseSpans(mine, from, from == 0 ? nullptr : Like.schema_, [&](std::uint32_t End) {
          const std::int64_t theirEnd = End + shift;
          if (End < mine.size() - l.Suffix || theirEnd < 0 ||
              !std::binary_search(ends.begin(), ends.end(), static_cast<std::uint32_t>(theirEnd)))
            return false;
          resumed = End;
          return true;
        });
    if (!parsed) return false;
    // Read from the start, the page is read as it is, but for the end
    // taken from Like: read with Like's schema. Read from an end tag of
    // Like's, with the schema Like had there: a document type in between
    // would have made the parser read it all again.
    if (from == 0 ? resumed != 0 && parsed->Schema != Like.schema_ : parsed->DocTypeEnd != 0 || parsed->Restarted)
      return false;
    const auto likeFrom = [&](std::size_t At) {
      return std::partition_point(Like.Spans.begin(), Like.Spans.end(), [&](const TSpan& S) { return S.Start < At; });
    };
    const auto moved = [&](auto First, auto Last, std::int64_t By) {
      for (auto s = First; s != Last; ++s)
        Spans.push_back({static_cast<std::uint32_t>(s->Start - By), static_cast<std::uint32_t>(s->End - By)});
    };
    Spans.reserve(Like.Spans.size() + parsed->Spans.size());
    if (from > 0) moved(likeFrom(l.From), likeFrom(theirFrom), static_cast<std::int64_t>(l.From));
    Spans.insert(Spans.end(), parsed->Spans.begin(), parsed->Spans.end());
    if (resumed != 0) moved(likeFrom(static_cast<std::size_t>(resumed + shift)), likeFrom(l.To), shift);
    Trim(Spans);
    return true;
  }

  std::optional<markup::TMLBufferProducer> producer_;
  std::string_view text_;
  // Where each end tag ends, and the schema the parse read the page with;
  // none where another page cannot be read from them.
  std::vector<std::uint32_t> closeEnds_, bounds_;
  std::uint32_t docTypeEnd_ = 0;
  const markup::TMLSchema* schema_ = nullptr;
};

// Looked up by the views of the page's text that spell them, with no string
// made for each reference met.
struct TReferenceHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view Reference) const { return std::hash<std::string_view>()(Reference); }
};
using TReadings = std::unordered_map<std::string, std::u32string, TReferenceHash, std::equal_to<>>;

// The characters of a page's spans in order, each span followed by
// kSpanEnd; a reference reads as the characters Read gives it, one not
// there as the text it is. The characters are listed a span at a time, the
// span last looked at: listed whole, twelve bytes each, the two pages'
// characters took many times the pages, at the save's peak.
class TCharacters {
 public:
  // Each, when given, is told every character in order, each kSpanEnd too,
  // as they are counted.
  template <typename F>
  TCharacters(const TPageText& Page, const TReadings& Read, const F& Each) : page_(Page), read_(Read) {
    first_.reserve(Page.Spans.size() + 1);
    firstCodes_.reserve(Page.Spans.size());
    std::uint32_t count = 0;
    for (const TSpan& span : Page.Spans) {
      first_.push_back(count);
      EachOf(span, [&](const TSpelled& C) {
        if (count == first_.back()) firstCodes_.push_back(C.Code);
        ++count;
        Each(C);
      });
    }
    first_.push_back(count);
  }
  TCharacters(const TPageText& Page, const TReadings& Read) : TCharacters(Page, Read, [](const TSpelled&) {}) {}

  std::size_t size() const { return first_.back(); }
  std::size_t SpanCount() const { return page_.Spans.size(); }
  // The index of span S's first character, and its code.
  std::size_t SpanStart(std::size_t S) const { return first_[S]; }
  char32_t SpanFirstCode(std::size_t S) const { return firstCodes_[S]; }
  // Where span S stands in the page, and its bytes.
  const TSpan& SpanBytes(std::size_t S) const { return page_.Spans[S]; }
  std::string_view SpanText(std::size_t S) const {
    return page_.Text().substr(page_.Spans[S].Start, page_.Spans[S].End - page_.Spans[S].Start);
  }
  // The number of characters of span S, its kSpanEnd included.
  std::size_t SpanSize(std::size_t S) const { return first_[S + 1] - first_[S]; }
  // The span character I begins, or SpanCount(). Next, the span looked for
  // mostly, is tried first: the spans are mostly looked for in order.
  std::size_t SpanBegunBy(std::size_t I, std::size_t Next) const {
    if (Next < SpanCount() && first_[Next] == I) return Next;
    const auto found = std::lower_bound(first_.begin(), first_.end() - 1, I);
    return found != first_.end() - 1 && *found == I ? static_cast<std::size_t>(found - first_.begin()) : SpanCount();
  }
  TSpelled operator[](std::size_t I) {
    if (I - from_ >= listed_.size()) List(I);
    return listed_[I - from_];
  }

 private:
  // Calls Found with each character of Span, then with its kSpanEnd.
  template <typename F>
  void EachOf(const TSpan& Span, const F& Found) const {
    const auto spelled = [&](char32_t Code, std::size_t At, std::size_t Size, bool Continues = false,
                             bool Reference = false) {
      Found(TSpelled{Code, static_cast<std::uint32_t>(At), static_cast<std::uint32_t>(Size), Continues, Reference});
    };
    const std::string_view within = page_.Text().substr(0, Span.End);
    for (std::size_t i = Span.Start; i < Span.End;) {
      if (within[i] == '&') {
        const std::string_view reference = ReferenceAt(within, i);
        if (const auto c = reference.empty() ? read_.end() : read_.find(reference); c != read_.end()) {
          spelled(c->second[0], i, reference.size(), false, true);
          for (std::size_t k = 1; k < c->second.size(); ++k) spelled(c->second[k], i + reference.size(), 0, true);
          i += reference.size();
          continue;
        }
      }
      const auto* bytes = reinterpret_cast<const unsigned char*>(within.data()) + i;
      const rtl::TUtf8Char c = rtl::DecodeUtf8Char(bytes, bytes + (Span.End - i));
      spelled(c.WellFormed ? c.Code : kMalformed, i, std::min<std::size_t>(c.Length, Span.End - i));
      i += c.Length;
    }
    spelled(kSpanEnd, Span.End, 0);
  }

  // Lists the span character I is in.
  void List(std::size_t I) {
    // Mostly the next span, as the list is walked in order.
    const bool next = listed_.size() > 0 && I == from_ + listed_.size();
    span_ = next ? span_ + 1
                 : static_cast<std::size_t>(std::upper_bound(first_.begin(), first_.end(), I) - first_.begin()) - 1;
    listed_.clear();
    EachOf(page_.Spans[span_], [&](const TSpelled& C) { listed_.push_back(C); });
    from_ = first_[span_];
  }

  const TPageText& page_;
  const TReadings& read_;
  std::vector<std::uint32_t> first_;  // each span's first character, and past the last
  std::vector<char32_t> firstCodes_;  // the code of each span's first character
  std::size_t span_ = 0;              // the span listed
  std::size_t from_ = 0;              // the index of listed_[0]
  std::vector<TSpelled> listed_;
};

// The characters each of the pages' references reads as to the browser; a
// reference that reads as nothing, or as itself (a name no browser knows),
// is left out. A page holds few distinct references, met many times each:
// they are told apart as views of the pages, and only the distinct ones
// become strings, in order, for the browser.
TReadings ReadByTheBrowser(const TPageText& Written, const TPageText& Saved) {
  std::unordered_set<std::string_view> distinct;
  Written.EachReference([&](std::string_view R) { distinct.insert(R); });
  Saved.EachReference([&](std::string_view R) { distinct.insert(R); });
  std::vector<std::string> references(distinct.begin(), distinct.end());
  std::sort(references.begin(), references.end());
  const std::vector<std::u32string> readings = ReferencesReadByTheBrowser(references);
  TReadings read;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const std::string& r = references[i];
    if (!readings[i].empty() && !std::equal(readings[i].begin(), readings[i].end(), r.begin(), r.end()))
      read.emplace(r, readings[i]);
  }
  return read;
}

// Whether the ANSI code page can hold C; every code page but a Unicode one
// lacks characters.
class TAnsiCodePage {
 public:
  TAnsiCodePage() {
    const win::UINT acp = win::GetACP();
    limited_ = acp != 0 && acp != win::CP_UTF8 && acp != win::CP_UTF7;
  }
  bool Limited() const { return limited_; }
  bool Holds(char32_t C) {
    if (!limited_ || C < 0x80) return true;
    const auto known = holds_.find(C);
    if (known != holds_.end()) return known->second;
    String units;
    if (C < 0x10000) {
      units += static_cast<char16_t>(C);
    } else {
      units += static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
    }
    char bytes[8];
    win::BOOL usedDefault = win::FALSE;
    const int written = win::WideCharToMultiByte(win::CP_ACP, 0, units.data(), static_cast<int>(units.size()), bytes,
                                                 sizeof bytes, nullptr, &usedDefault);
    return holds_[C] = written > 0 && !usedDefault;
  }

 private:
  bool limited_ = false;
  std::unordered_map<char32_t, bool> holds_;
};

// Where the saved page's characters stand in the page the editor holds: a
// run at the start and one at the end where the two agree, around what the
// user changed.
class TAlignment {
 public:
  // Saved[j] for j below Prefix is Written[WrittenFrom + j]; the last Suffix
  // ones are the last of Written up to WrittenTo.
  std::size_t WrittenFrom = 0, Prefix = 0;
  std::size_t WrittenTo = 0, Suffix = 0, SavedSize = 0;

  // The character of the written page that Saved[J] stands for, or
  // kUnaligned.
  std::size_t From(std::size_t J) const {
    if (J < Prefix) return WrittenFrom + J;
    if (J >= SavedSize - Suffix) return WrittenTo - (SavedSize - J);
    return kUnaligned;
  }
};

// Whether the span W of Written and the span S of Saved are written alike,
// byte for byte: their characters then agree, all of them, and need not be
// listed to be compared. Most spans of a page come back from a save so.
bool SameSpan(const TCharacters& Written, std::size_t W, const TCharacters& Saved, std::size_t S) {
  return Written.SpanSize(W) == Saved.SpanSize(S) && Written.SpanText(W) == Saved.SpanText(S);
}

// How many characters agree from the start of Written's span FromSpan and
// Saved[0] on, at most Limit. Characters agree across the end of a span
// only where both spans end there: the spans are compared in pairs.
std::size_t AgreeForward(TCharacters& Written, std::size_t FromSpan, TCharacters& Saved, std::size_t Limit) {
  const std::size_t from = Written.SpanStart(FromSpan);
  std::size_t n = 0;
  for (std::size_t w = FromSpan, s = 0; w < Written.SpanCount() && s < Saved.SpanCount(); ++w, ++s) {
    if (n + Written.SpanSize(w) <= Limit && SameSpan(Written, w, Saved, s)) {
      n += Written.SpanSize(w);
      continue;
    }
    const std::size_t end = n + Written.SpanSize(w);
    while (n < Limit && n < end && n < Saved.size() && Written[from + n].Code == Saved[n].Code) ++n;
    if (n < end) break;
  }
  return n;
}

// How many characters agree backwards from the end of Written's span
// ToSpan and the end of Saved, at most Limit; in pairs of spans as
// AgreeForward.
std::size_t AgreeBackward(TCharacters& Written, std::size_t ToSpan, TCharacters& Saved, std::size_t Limit) {
  const std::size_t to = Written.SpanStart(ToSpan + 1);
  std::size_t n = 0;
  for (std::size_t w = ToSpan + 1, s = Saved.SpanCount(); w-- > 0 && s-- > 0;) {
    if (n + Written.SpanSize(w) <= Limit && SameSpan(Written, w, Saved, s)) {
      n += Written.SpanSize(w);
      continue;
    }
    const std::size_t end = n + Written.SpanSize(w);
    while (n < Limit && n < end && n < Saved.size() && Written[to - 1 - n].Code == Saved[Saved.size() - 1 - n].Code)
      ++n;
    if (n < end) break;
  }
  return n;
}

// Whether Written[I] is the last character of a reference, whose ";" ends
// it whatever follows.
bool EndsAReference(TCharacters& Written, std::size_t I) {
  const bool last = I + 1 == Written.size() || !Written[I + 1].Continues;
  return last && (Written[I].Continues || Written[I].Reference);
}

// The saved page is the part of the written one the Design view showed (the
// written one may hold more before and after it), changed where the user
// edited it. Its start is looked for at the first spans of the written page
// that could begin it, its end at the last that could end it; of a few
// candidates each, the one that agrees longest wins.
TAlignment Align(TCharacters& Written, TCharacters& Saved) {
  constexpr int kCandidates = 16;
  TAlignment a;
  a.SavedSize = Saved.size();
  if (a.SavedSize == 0) return a;
  const char32_t first = Saved[0].Code;
  int tried = 0;
  for (std::size_t span = 0; span < Written.SpanCount() && tried < kCandidates; ++span) {
    if (Written.SpanFirstCode(span) != first) continue;
    const std::size_t p = Written.SpanStart(span);
    ++tried;
    if (const std::size_t n = AgreeForward(Written, span, Saved, Saved.size()); n > a.Prefix) {
      a.WrittenFrom = p;
      a.Prefix = n;
    }
  }
  if (a.Prefix == Saved.size()) return a;
  // The last character before the change may be one only its neighbour
  // kept from beginning a reference or a tag ("&", "<"): it goes as the
  // save spells it, unless it ends a reference. Nor does the change begin
  // inside a reference.
  if (a.Prefix > 0 && !EndsAReference(Written, a.WrittenFrom + a.Prefix - 1)) --a.Prefix;
  while (a.Prefix > 0 && (Written[a.WrittenFrom + a.Prefix].Continues || Saved[a.Prefix].Continues)) --a.Prefix;
  tried = 0;
  const std::size_t writtenStart = a.WrittenFrom + a.Prefix;
  // The saved page ends as a span ends (kSpanEnd), which nothing else reads
  // as: its end is looked for at the ends of spans.
  for (std::size_t span = Written.SpanCount(); span-- > 0 && tried < kCandidates;) {
    const std::size_t q = Written.SpanStart(span + 1);
    if (q <= writtenStart) break;
    ++tried;
    const std::size_t limit = std::min(Saved.size() - a.Prefix, q - writtenStart);
    if (const std::size_t n = AgreeBackward(Written, span, Saved, limit); n > a.Suffix) {
      a.WrittenTo = q;
      a.Suffix = n;
    }
  }
  // Nor does it end inside one.
  while (a.Suffix > 0 && (Written[a.WrittenTo - a.Suffix].Continues || Saved[a.SavedSize - a.Suffix].Continues))
    --a.Suffix;
  return a;
}

// Where the two pages do not agree, the page's habits: a character the
// written page spells as a reference somewhere (letters, digits and white
// space aside) takes the first such spelling, and one the ANSI code page of
// a page kept in it cannot hold becomes a numeric reference; the rest goes
// as the save spells it.
class TSpellingRule {
 public:
  TSpellingRule(std::string_view WrittenText, bool KeepsAnsi, TAnsiCodePage& CodePage)
      : writtenText_(WrittenText), keepsAnsi_(KeepsAnsi), codePage_(CodePage) {}
  // Learns the written page's spellings from its characters, given in
  // order: each is taken once the next tells whether it stands alone, as a
  // reference of several characters spells none of them alone. The last of
  // the page, the end of a span, spells nothing.
  void Learn(const TSpelled& C) {
    const std::string_view spelling = last_.SpellingIn(writtenText_);
    if (!C.Continues && spelling.size() > 1 && spelling[0] == '&' && !IsPlain(last_.Code))
      spellings_.emplace(last_.Code, spelling);
    last_ = C;
  }
  // C: a character of the saved page, which spells it Spelling; Next: the
  // character after it.
  std::string_view Spell(const TSpelled& C, std::string_view Spelling, const TSpelled* Next) {
    if (IsPlain(C.Code) || C.Code == kMalformed || C.Continues || (Next && Next->Continues)) return Spelling;
    if (const auto known = spellings_.find(C.Code); known != spellings_.end()) return known->second;
    if (Spelling[0] == '&' || !keepsAnsi_ || codePage_.Holds(C.Code)) return Spelling;
    return made_.emplace_back(rtl::StringToUtf8(rtl::Format(u"&#x%X;", {static_cast<Integer>(C.Code)})));
  }

 private:
  std::string_view writtenText_;
  TSpelled last_{kSpanEnd, 0, 0, false, false};
  bool keepsAnsi_;
  TAnsiCodePage& codePage_;
  std::unordered_map<char32_t, std::string_view> spellings_;  // the first a character has
  std::deque<std::string> made_;                              // numeric references made
};

}  // namespace

std::vector<std::u32string> ReferencesReadByTheBrowser(const std::vector<std::string>& References) {
  std::vector<std::u32string> readings(References.size());
  String html = u"<body>";
  for (const std::string& reference : References) html += u"<p>" + rtl::Utf8ToString(reference) + u"</p>";
  browser::Document page;
  page.Load(html);
  const std::vector<browser::Element*> paragraphs = page.getElementsByTagName(u"p");
  if (paragraphs.size() != References.size()) return readings;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const browser::Element* p = paragraphs[i];
    if (p->ChildCount() != 1 || p->Child(0)->Kind() != browser::NodeKind::Text) continue;
    const std::string text = rtl::StringToUtf8(static_cast<const browser::CharacterNode*>(p->Child(0))->Data());
    for (std::size_t at = 0; at < text.size();) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
      const rtl::TUtf8Char c = rtl::DecodeUtf8Char(bytes, bytes + (text.size() - at));
      readings[i] += c.Code;
      at += std::max<std::size_t>(c.Length, 1);
    }
  }
  return readings;
}

std::string SpellCharacterReferences(const String& FileName, std::string Markup, Integer& Offset) {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(FileName);
  if (!doc) return Markup;
  TAnsiCodePage codePage;
  const bool keepsAnsi = doc->FileEncoding() == rtl::TStreamEncoding::Ansi && codePage.Limited();
  if (!keepsAnsi && doc->Text().find('&') == std::string::npos && Markup.find('&') == std::string::npos) return Markup;
  const TPageText written{std::string_view(doc->Text())};
  const TPageText saved{std::move(Markup), written};
  const TReadings read = ReadByTheBrowser(written, saved);
  TSpellingRule rule(written.Text(), keepsAnsi, codePage);
  TCharacters writtenChars(written, read, [&](const TSpelled& C) { rule.Learn(C); });
  TCharacters savedChars(saved, read);
  const TAlignment aligned = Align(writtenChars, savedChars);

  const std::string_view text = saved.Text();
  std::string out;
  out.reserve(text.size());
  const Integer caret = Offset;
  std::size_t copied = 0;
  // The written span that saved characters First to End (past a span's
  // end) stand for whole, where they are one span aligned character for
  // character: none where they are not.
  std::size_t nextWhole = 0;
  const auto writtenWhole = [&](std::size_t First, std::size_t End) -> const TSpan* {
    if (End > aligned.Prefix && First < aligned.SavedSize - aligned.Suffix) return nullptr;
    const std::size_t w = writtenChars.SpanBegunBy(aligned.From(First), nextWhole);
    if (w == writtenChars.SpanCount() || writtenChars.SpanStart(w + 1) - writtenChars.SpanStart(w) != End - First)
      return nullptr;
    nextWhole = w + 1;
    return &writtenChars.SpanBytes(w);
  };
  for (std::size_t span = 0; span < savedChars.SpanCount(); ++span) {
    const std::size_t first = savedChars.SpanStart(span);
    const std::size_t end = savedChars.SpanStart(span + 1);
    const TSpan& bytes = savedChars.SpanBytes(span);
    // A span written whole as the page wrote it is the page's bytes, which
    // need no listing of its characters, unless the caret stands within.
    const bool caretWithin =
        caret >= 0 && static_cast<std::size_t>(caret) > bytes.Start && static_cast<std::size_t>(caret) <= bytes.End;
    if (const TSpan* whole = caretWithin ? nullptr : writtenWhole(first, end)) {
      out.append(text.substr(copied, bytes.Start - copied));
      out.append(written.Text().substr(whole->Start, whole->End - whole->Start));
      if (caret >= 0 && static_cast<std::size_t>(caret) > bytes.End)
        Offset += static_cast<Integer>(whole->End - whole->Start) - static_cast<Integer>(bytes.End - bytes.Start);
      copied = bytes.End;
      continue;
    }
    for (std::size_t j = first; j < end; ++j) {
      const TSpelled c = savedChars[j];
      if (c.Code == kSpanEnd) continue;
      const std::size_t at = c.At;
      const std::string_view spelling = c.SpellingIn(text);
      out.append(text.substr(copied, at - copied));
      const std::size_t from = aligned.From(j);
      std::string_view spelled;
      if (from != kUnaligned) {
        spelled = writtenChars[from].SpellingIn(written.Text());
      } else {
        const std::optional<TSpelled> next =
            j + 1 < savedChars.size() ? std::optional(savedChars[j + 1]) : std::nullopt;
        spelled = rule.Spell(c, spelling, next ? &*next : nullptr);
      }
      if (caret >= 0 && static_cast<std::size_t>(caret) > at)
        Offset += static_cast<Integer>(spelled.size()) - static_cast<Integer>(spelling.size());
      out += spelled;
      copied = at + spelling.size();
    }
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace markdesk
