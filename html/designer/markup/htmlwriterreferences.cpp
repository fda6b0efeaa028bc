#include "html/designer/markup/htmlwriterreferences.h"

#include <algorithm>
#include <unordered_set>

#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

// A segment that agrees with none: a reference whose reading is not known, a
// byte that begins no character.
constexpr char32_t kUnknown = 0xFFFFFFFF;

// One character of a text, or one reference, and what it reads as. Open:
// what follows could lengthen it ("&#32", "&copy", a lone "&") or make it
// begin a tag ("<"). A reference that reads as several characters
// ("&NotEqualTilde;") is a segment for each, all from its "&"; Continues
// marks those after the first, where the reference may not be cut.
struct TSegment {
  char32_t Code;
  std::size_t From;
  bool Open;
  bool Continues = false;
};

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

// The length of the named reference at Text[At] (an "&", a letter, letters
// and digits, an optional ";"); 0 for none.
std::size_t NamedReferenceSize(std::string_view Text, std::size_t At) {
  std::size_t end = At + 1;
  if (end >= Text.size() || !IsAsciiLetter(Text[end])) return 0;
  while (end < Text.size() && IsAsciiAlnum(Text[end])) ++end;
  if (end < Text.size() && Text[end] == ';') ++end;
  return end - At;
}

struct TNumeric {
  std::size_t Size = 0;  // 0: none stands there
  char32_t Code = kUnknown;
};

// The numeric reference at Text[At] ("&#32;", "&#x20", its ";" optional)
// and the character a browser reads it as. The values a browser reads as
// another character than their own (none, a surrogate, past the last
// character, the C1 controls it takes for Windows-1252) are unknown here:
// they agree with nothing.
TNumeric NumericReferenceAt(std::string_view Text, std::size_t At) {
  std::size_t end = At + 2;
  if (end > Text.size() || Text[At + 1] != '#') return {};
  const bool hex = end < Text.size() && (Text[end] == 'x' || Text[end] == 'X');
  if (hex) ++end;
  const std::size_t digitsFrom = end;
  char32_t value = 0;
  for (; end < Text.size(); ++end) {
    const char c = Text[end];
    const char lower = static_cast<char>(c | 0x20);
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && lower >= 'a' && lower <= 'f') digit = lower - 'a' + 10;
    if (digit < 0) break;
    value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
  }
  if (end == digitsFrom) return {};
  const bool known =
      value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF) && !(value >= 0x80 && value <= 0x9F);
  if (end < Text.size() && Text[end] == ';') ++end;
  return {end - At, known ? value : kUnknown};
}

// The character of UTF-8 Text at At. A line break written CR LF is one line
// feed to a browser, as the save writes it back. A CR alone is a line feed
// to a browser; where its element's line breaks spell it, the browser holds
// a CR, which the save writes back as a CR alone: in either it is a line
// break that agrees with the page's CR alone. Where the browser holds each
// CR (CarriageReturnsHeld), a CR is one, as a reference to one is.
TSegment CharacterAt(std::string_view Text, std::size_t At, std::size_t& Size, bool CarriageReturnsHeld) {
  if (Text[At] == '\r' && !CarriageReturnsHeld) {
    Size = At + 1 < Text.size() && Text[At + 1] == '\n' ? 2 : 1;
    return {U'\n', At, false};
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(Text.data()) + At;
  const rtl::TUtf8Char c = rtl::DecodeUtf8Char(bytes, bytes + (Text.size() - At));
  Size = std::max<std::size_t>(c.Length, 1);
  return {c.WellFormed ? c.Code : kUnknown, At, false};
}

// The page's text in segments, as a browser reads it.
std::vector<TSegment> WrittenSegments(std::string_view Text, bool NulReadsAsReplacement, bool NulsHeld,
                                      bool InAttribute, bool CarriageReturnsHeld, TReferenceReadings& Readings) {
  std::vector<std::string> names;
  for (std::size_t at = Text.find('&'); at != std::string_view::npos; at = Text.find('&', at + 1))
    if (const std::size_t size = NamedReferenceSize(Text, at); size > 0) names.emplace_back(Text.substr(at, size));
  Readings.Learn(names);
  std::vector<TSegment> segments;
  segments.reserve(Text.size());
  for (std::size_t at = 0; at < Text.size();) {
    std::size_t size = 0;
    // A browser drops a NUL in HTML's text: it goes with what it follows.
    // Where the browser held the page's NULs, each is a character.
    if (Text[at] == '\0' && !NulsHeld) {
      if (NulReadsAsReplacement) segments.push_back({U'\uFFFD', at, false});
      ++at;
      continue;
    }
    if (Text[at] == '&') {
      if (const TNumeric numeric = NumericReferenceAt(Text, at); numeric.Size > 0) {
        segments.push_back({numeric.Code, at, Text[at + numeric.Size - 1] != ';'});
        at += numeric.Size;
        continue;
      }
      if (const std::size_t named = NamedReferenceSize(Text, at); named > 0) {
        const std::string_view name = Text.substr(at, named);
        const std::u32string* reading = Readings.Reading(name);
        const bool readsAsItself = reading && std::equal(reading->begin(), reading->end(), name.begin(), name.end());
        if (!readsAsItself) {
          // A browser reads the longest name it knows without ";" and the
          // rest as letters ("&notin" as "&not" and "in").
          const std::size_t rest = reading && reading->size() > 1 ? reading->size() - 1 : 0;
          const bool readOnAsLetters = rest > 0 && rest + 2 <= named &&
                                       std::equal(reading->begin() + 1, reading->end(), name.end() - rest, name.end());
          // In an attribute's value a browser reads a name without ";"
          // before a letter, a digit or "=" as written.
          const bool asWritten = InAttribute && reading && !name.ends_with(';') &&
                                 (readOnAsLetters || Text.substr(at + named).starts_with('='));
          if (!asWritten) {
            const bool open = readOnAsLetters || !name.ends_with(';');
            const bool read = reading && !reading->empty();
            const std::size_t characters = read && !readOnAsLetters ? reading->size() : 1;
            for (std::size_t k = 0; k < characters; ++k)
              segments.push_back({read ? (*reading)[k] : kUnknown, at, open, k > 0});
            at += readOnAsLetters ? named - rest : named;
            continue;
          }
        }
      }
      // An "&" that begins no reference: what follows could make one.
      segments.push_back({U'&', at, true});
      ++at;
      continue;
    }
    segments.push_back(CharacterAt(Text, at, size, CarriageReturnsHeld));
    // A "<" before a letter would begin a tag.
    segments.back().Open = Text[at] == '<';
    at += size;
  }
  return segments;
}

// The text as the browser's markup writes it, in segments.
std::vector<TSegment> SavedSegments(std::string_view Text, bool CarriageReturnsHeld) {
  static constexpr std::pair<std::string_view, char32_t> kWritten[] = {
      {"&amp;", U'&'},  {"&lt;", U'<'},   {"&gt;", U'>'},  {"&nbsp;", U'\u00A0'},
      {"&#13;", U'\r'}, {"&quot;", U'"'}, {"&#39;", U'\''}};
  std::vector<TSegment> segments;
  segments.reserve(Text.size());
  for (std::size_t at = 0; at < Text.size();) {
    std::size_t size = 0;
    if (Text[at] == '&') {
      const auto* written = std::find_if(std::begin(kWritten), std::end(kWritten),
                                         [&](const auto& w) { return Text.substr(at).starts_with(w.first); });
      if (written != std::end(kWritten)) {
        segments.push_back({written->second, at, false});
        at += written->first.size();
        continue;
      }
    }
    segments.push_back(CharacterAt(Text, at, size, CarriageReturnsHeld));
    at += size;
  }
  return segments;
}

// Where segment I begins; the text's end past the last.
std::size_t ByteOf(const std::vector<TSegment>& Segments, std::size_t I, std::string_view Text) {
  return I < Segments.size() ? Segments[I].From : Text.size();
}

// The index of the first segment that ends after Offset.
std::size_t SegmentAt(const std::vector<TSegment>& Segments, std::size_t Offset) {
  return static_cast<std::size_t>(std::upper_bound(Segments.begin(), Segments.end(), Offset,
                                                   [](std::size_t o, const TSegment& s) { return o < s.From; }) -
                                  Segments.begin() - 1);
}

}  // namespace

void TReferenceReadings::Learn(const std::vector<std::string>& References) {
  if (!reader_) return;
  std::vector<std::string> unknown;
  std::unordered_set<std::string_view> asked;
  for (const std::string& reference : References)
    if (!known_.contains(reference) && asked.insert(reference).second) unknown.push_back(reference);
  if (unknown.empty()) return;
  const std::vector<std::u32string> readings = reader_(unknown);
  for (std::size_t i = 0; i < unknown.size() && i < readings.size(); ++i) known_.emplace(unknown[i], readings[i]);
}

const std::u32string* TReferenceReadings::Reading(std::string_view Reference) const {
  const auto found = known_.find(std::string(Reference));
  return found == known_.end() ? nullptr : &found->second;
}

std::string SpellAsWritten(std::string_view Written, std::string_view Saved, bool FollowedByText,
                           TReferenceReadings& Readings, std::size_t& Offset, bool NulReadsAsReplacement,
                           bool InAttribute, bool CarriageReturnsHeld) {
  // A saved text holds a NUL only where the browser kept the page's NULs as
  // they are (server markup it passes through): there a dropped NUL would be
  // written again beside the one the browser kept.
  const bool nulsHeld = Saved.find('\0') != std::string_view::npos;
  const std::vector<TSegment> written =
      WrittenSegments(Written, NulReadsAsReplacement, nulsHeld, InAttribute, CarriageReturnsHeld, Readings);
  const std::vector<TSegment> saved = SavedSegments(Saved, CarriageReturnsHeld);
  const std::size_t w = written.size();
  const std::size_t s = saved.size();
  const auto agree = [&](std::size_t i, std::size_t j) {
    return written[i].Code != kUnknown && written[i].Code == saved[j].Code;
  };
  std::size_t prefix = 0;
  while (prefix < std::min(w, s) && agree(prefix, prefix)) ++prefix;
  std::size_t suffix = 0;
  while (suffix < std::min(w, s) - prefix && agree(w - 1 - suffix, s - 1 - suffix)) ++suffix;
  // Text that follows in the output would lengthen a reference the page
  // ended the text with.
  const bool endsOpen = FollowedByText && w > 0 && written.back().Open;
  if (endsOpen) suffix = 0;
  // Where what follows the kept start is no longer what followed it in the
  // page, a reference left open there, or letters and digits after an "&",
  // could read on into it.
  if (prefix + suffix != w || prefix + suffix != s || endsOpen) {
    while (prefix > 0) {
      const TSegment& last = written[prefix - 1];
      const char c = Written[last.From];
      if (!last.Open && !(last.Code < 0x80 && (IsAsciiAlnum(c) || c == '#'))) break;
      --prefix;
    }
  }
  // Neither the kept start nor the kept end cuts a reference.
  while (prefix > 0 && prefix < w && written[prefix].Continues) --prefix;
  while (suffix > 0 && written[w - suffix].Continues) --suffix;
  const std::size_t writtenPrefixEnd = ByteOf(written, prefix, Written);
  const std::size_t writtenSuffixFrom = ByteOf(written, w - suffix, Written);
  const std::size_t savedPrefixEnd = ByteOf(saved, prefix, Saved);
  const std::size_t savedSuffixFrom = ByteOf(saved, s - suffix, Saved);
  std::string out;
  out.reserve(writtenPrefixEnd + (savedSuffixFrom - savedPrefixEnd) + (Written.size() - writtenSuffixFrom));
  out.append(Written.substr(0, writtenPrefixEnd));
  out.append(Saved.substr(savedPrefixEnd, savedSuffixFrom - savedPrefixEnd));
  out.append(Written.substr(writtenSuffixFrom));
  if (Offset == std::string::npos) return out;
  const std::size_t middle = savedSuffixFrom - savedPrefixEnd;
  if (Offset >= Saved.size()) {
    Offset = out.size();
  } else if (Offset < savedPrefixEnd) {
    Offset = ByteOf(written, SegmentAt(saved, Offset), Written);
  } else if (Offset >= savedSuffixFrom && suffix > 0) {
    const std::size_t in = w - (s - SegmentAt(saved, Offset));
    Offset = writtenPrefixEnd + middle + (ByteOf(written, in, Written) - writtenSuffixFrom);
  } else {
    Offset = Offset - savedPrefixEnd + writtenPrefixEnd;
  }
  return out;
}

std::size_t LeadingLineFeedSize(std::string_view Text, TReferenceReadings& Readings) {
  if (Text.starts_with('\n')) return 1;
  if (Text.starts_with("\r\n")) return 2;
  if (!Text.starts_with('&')) return 0;
  if (const TNumeric numeric = NumericReferenceAt(Text, 0); numeric.Size > 0)
    return numeric.Code == U'\n' ? numeric.Size : 0;
  const std::size_t named = NamedReferenceSize(Text, 0);
  if (named == 0) return 0;
  const std::string name(Text.substr(0, named));
  Readings.Learn({name});
  const std::u32string* reading = Readings.Reading(name);
  return reading && *reading == U"\n" ? named : 0;
}

}  // namespace markdesk
