#include "platform/browser/parse_held.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/browser/parse_gumbo.h"

namespace browser {

namespace {

constexpr std::string_view kMarkerPrefix = "quor_";
// More attributes than this in one tag: none are held from it, which keeps
// the check for repeated names short.
constexpr std::size_t kMostAttributes = 64;
// The designer writes a handful of marker names; a page with more keeps
// those beyond this many in its tags, so that looking a name up stays short.
constexpr std::size_t kMostNames = 256;

// What each byte is to the reading of a tag, looked up rather than worked
// out: every byte of a designer's page is read here.
enum : unsigned char { kSpace = 1, kLetter = 2, kName = 4 };
constexpr std::array<unsigned char, 256> kKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (const char c : std::string_view(" \t\n\f\r")) kinds[static_cast<unsigned char>(c)] = kSpace;
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) kinds[c] = kLetter | kName;
    if ((c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.') kinds[c] = kName;
  }
  return kinds;
}();

bool IsSpace(char C) {
  return (kKinds[static_cast<unsigned char>(C)] & kSpace) != 0;
}

bool IsLetter(char C) {
  return (kKinds[static_cast<unsigned char>(C)] & kLetter) != 0;
}

// Characters of names every tokenizer reads alike.
bool IsNameCharacter(char C) {
  return (kKinds[static_cast<unsigned char>(C)] & kName) != 0;
}

// A plain value ends at a blank or ">"; these would be read as errors.
bool IsPlainValueCharacter(char C) {
  return static_cast<unsigned char>(C) > ' ' && C != '>' && C != '"' && C != '\'' && C != '<' && C != '=' && C != '`';
}

bool IsMarkerName(std::string_view Name) {
  return Name.starts_with(kMarkerPrefix) && std::all_of(Name.begin(), Name.end(), [](char C) {
           return (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
         });
}

// A value held is the text as written: printable ASCII without references.
bool IsHeldValue(std::string_view Value) {
  return std::all_of(Value.begin(), Value.end(), [](char C) { return C >= ' ' && C <= '~' && C != '&'; });
}

bool SameNoCase(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return (X >= 'A' && X <= 'Z' ? X - 'A' + 'a' : X) == (Y >= 'A' && Y <= 'Z' ? Y - 'A' + 'a' : Y);
         });
}

// Where the content after the start tag named Name ends, from From, for the
// elements whose content the tokenizer takes as text; npos for others. No
// tag in it is read: a marker there stays in the page.
std::size_t TextContentEnd(const std::string& Utf8, std::string_view Name, std::size_t From) {
  static constexpr std::string_view kText[] = {"script", "style",   "textarea", "title",    "xmp",
                                               "iframe", "noembed", "noframes", "noscript", "plaintext"};
  for (const std::string_view text : kText) {
    if (!SameNoCase(Name, text)) continue;
    const std::size_t end = FindNoCase(Utf8, "</" + std::string(text), From, Utf8.size());
    return end == std::string::npos ? Utf8.size() : end;
  }
  return std::string::npos;
}

// An attribute as a tag writes it: From is the blank before it. Plain data,
// so that a tag's room for the most attributes costs nothing to set up:
// every start tag of the page is read into it.
struct Written {
  std::size_t from;
  const char* nameAt;
  std::size_t nameSize;
  const char* valueAt;
  std::size_t valueSize;
  char quote;  // 0 for a plain value or none

  std::string_view name() const { return {nameAt, nameSize}; }
  std::string_view value() const { return {valueAt, valueSize}; }
  void SetName(std::string_view Name) {
    nameAt = Name.data();
    nameSize = Name.size();
  }
  void SetValue(std::string_view Value) {
    valueAt = Value.data();
    valueSize = Value.size();
  }
};

// Reads the attribute whose name starts at I into A, I past it; false when
// not every tokenizer would read it alike.
bool ReadAttribute(const std::string& Utf8, std::size_t& I, Written& A) {
  const std::size_t size = Utf8.size();
  const std::size_t nameFrom = I;
  while (I < size && IsNameCharacter(Utf8[I])) ++I;
  A.SetName(std::string_view(Utf8).substr(nameFrom, I - nameFrom));
  if (I < size && Utf8[I] == '=') {
    ++I;
    if (I < size && (Utf8[I] == '"' || Utf8[I] == '\'')) {
      A.quote = Utf8[I];
      const std::size_t close = Utf8.find(A.quote, I + 1);
      if (close == std::string::npos) return false;
      A.SetValue(std::string_view(Utf8).substr(I + 1, close - I - 1));
      I = close + 1;
      return true;
    }
    const std::size_t valueFrom = I;
    while (I < size && IsPlainValueCharacter(Utf8[I])) ++I;
    A.SetValue(std::string_view(Utf8).substr(valueFrom, I - valueFrom));
    return I > valueFrom && (I == size || Utf8[I] == '>' || IsSpace(Utf8[I]));
  }
  // "a = b" gives a its value after blanks.
  std::size_t next = I;
  while (next < size && IsSpace(Utf8[next])) ++next;
  if (next >= size || Utf8[next] == '=') return false;
  return IsSpace(Utf8[I]) || Utf8[I] == '>' || Utf8[I] == '/';
}

struct StartTag {
  std::array<Written, kMostAttributes> attributes;
  std::size_t count = 0;
  std::size_t end = std::string::npos;  // past its ">"
};

// Reads the start tag at At (At + 1 a letter) into Tag; false when not every
// tokenizer would read it alike, or it names an attribute twice.
bool ReadStartTag(const std::string& Utf8, std::size_t At, StartTag& Tag) {
  const std::size_t size = Utf8.size();
  std::size_t i = At + 1;
  while (i < size && IsNameCharacter(Utf8[i])) ++i;
  for (;;) {
    const std::size_t from = i;
    while (i < size && IsSpace(Utf8[i])) ++i;
    if (i >= size) return false;
    if (Utf8[i] == '>' || (Utf8[i] == '/' && i + 1 < size && Utf8[i + 1] == '>')) {
      Tag.end = Utf8.find('>', i) + 1;
      return true;
    }
    // An attribute starts after a blank, and its name is plain.
    if (i == from || !IsNameCharacter(Utf8[i]) || Tag.count == kMostAttributes) return false;
    Written a{from, nullptr, 0, nullptr, 0, 0};
    if (!ReadAttribute(Utf8, i, a)) return false;
    for (std::size_t other = 0; other < Tag.count; ++other)
      if (SameNoCase(Tag.attributes[other].name(), a.name())) return false;
    Tag.attributes[Tag.count++] = a;
  }
}

}  // namespace

HeldAttributes::HeldAttributes(ParseSource& Source) {
  const std::string& utf8 = Source.Utf8();
  // Only a designer's page holds markers.
  if (utf8.find(kMarkerPrefix) == std::string::npos) return;
  std::vector<ParseSource::Cut> cuts;
  std::size_t removed = 0;
  for (std::size_t at = utf8.find('<'); at != std::string::npos; at = utf8.find('<', at)) {
    if (utf8.compare(at, 4, "<!--") == 0) {
      const std::size_t end = utf8.find("-->", at + 4);
      if (end == std::string::npos) break;
      at = end + 3;
      continue;
    }
    const std::size_t end = at + 1 < utf8.size() && IsLetter(utf8[at + 1])
                                ? ReadTag(utf8, at, Source.PageOffset(at), cuts, removed)
                                : std::string::npos;
    if (end == std::string::npos) {
      ++at;
      continue;
    }
    std::size_t nameEnd = at + 1;
    while (IsNameCharacter(utf8[nameEnd])) ++nameEnd;
    const std::size_t text = TextContentEnd(utf8, std::string_view(utf8).substr(at + 1, nameEnd - at - 1), end);
    at = text == std::string::npos ? end : text;
  }
  if (cuts.empty()) return;
  Source.Remove(cuts);
  // What is held lives through the parse, the load's peak: without the
  // room its growing left.
  tags_.shrink_to_fit();
  held_.shrink_to_fit();
  cuts_.shrink_to_fit();
  spellings_.shrink_to_fit();
  texts_.shrink_to_fit();
}

std::size_t HeldAttributes::ReadTag(const std::string& Utf8, std::size_t At, std::size_t PageAt,
                                    std::vector<ParseSource::Cut>& Cuts, std::size_t& Removed) {
  StartTag tag;
  if (!ReadStartTag(Utf8, At, tag)) return std::string::npos;
  const std::array<Written, kMostAttributes>& attributes = tag.attributes;
  const std::size_t count = tag.count;
  const std::size_t firstHeld = held_.size();
  for (std::size_t place = 0; place < count; ++place) {
    const Written& a = attributes[place];
    if (a.quote == 0 || !a.name().starts_with(kMarkerPrefix)) continue;
    const std::size_t valueAt = static_cast<std::size_t>(a.valueAt - Utf8.data());
    const std::size_t to = valueAt + a.valueSize + 1;
    const std::optional<std::uint32_t> spelling =
        SpellingIndex(std::string_view(Utf8).substr(a.from, to - a.from), a.name(), a.value(), a.quote);
    if (!spelling) continue;
    // Markers side by side are taken out in one cut.
    const bool joins = held_.size() > firstHeld && !Cuts.empty() && Cuts.back().Offset + Cuts.back().Size == a.from;
    if (joins) {
      Cuts.back().Size = static_cast<std::uint32_t>(to - Cuts.back().Offset);
    } else {
      Cuts.push_back({static_cast<std::uint32_t>(a.from), static_cast<std::uint32_t>(to - a.from)});
      cuts_.push_back({static_cast<std::uint32_t>(a.from - Removed), static_cast<std::uint32_t>(held_.size())});
    }
    held_.push_back({*spelling, static_cast<std::uint16_t>(place)});
    Removed += to - a.from;
  }
  if (held_.size() > firstHeld) {
    tags_.push_back({static_cast<std::uint32_t>(PageAt), static_cast<std::uint32_t>(firstHeld), false});
  }
  return tag.end;
}

std::optional<std::uint16_t> HeldAttributes::NameIndex(std::string_view Name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i].size() == Name.size() && std::equal(Name.begin(), Name.end(), names_[i].begin())) {
      return static_cast<std::uint16_t>(i);
    }
  if (names_.size() == kMostNames) return std::nullopt;
  names_.emplace_back(Name.begin(), Name.end());
  return static_cast<std::uint16_t>(names_.size() - 1);
}

std::optional<std::uint32_t> HeldAttributes::SpellingIndex(std::string_view Text, std::string_view Name,
                                                           std::string_view Value, char Quote) {
  if (2 * (spellings_.size() + 1) > slots_.size()) {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, 2 * slots_.size()), 0);
    for (std::uint32_t i = 0; i < spellings_.size(); ++i) {
      std::size_t slot = std::hash<std::string_view>()(TextOf(spellings_[i])) & (slots.size() - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = i + 1;
    }
    slots_ = std::move(slots);
  }
  std::size_t slot = std::hash<std::string_view>()(Text) & (slots_.size() - 1);
  for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1))
    if (TextOf(spellings_[slots_[slot] - 1]) == Text) return slots_[slot] - 1;
  // Only a spelling not met before needs its name and value looked at.
  if (!IsMarkerName(Name) || !IsHeldValue(Value)) return std::nullopt;
  const std::optional<std::uint16_t> name = NameIndex(Name);
  if (!name) return std::nullopt;
  spellings_.push_back({static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(Text.size()),
                        static_cast<std::uint32_t>(Value.data() - Text.data()), *name, Quote});
  texts_ += Text;
  slots_[slot] = static_cast<std::uint32_t>(spellings_.size());
  return slots_[slot] - 1;
}

const HeldAttributes::Tag* HeldAttributes::Find(std::size_t PageOffset) const {
  auto it = next_ < tags_.size() && tags_[next_].page == PageOffset
                ? tags_.begin() + static_cast<std::ptrdiff_t>(next_)
                : std::lower_bound(tags_.begin(), tags_.end(), PageOffset,
                                   [](const Tag& T, std::size_t Page) { return T.page < Page; });
  if (it == tags_.end() || it->page != PageOffset) return nullptr;
  next_ = static_cast<std::size_t>(it - tags_.begin()) + 1;
  return &*it;
}

void HeldAttributes::Claim(std::size_t PageOffset) {
  if (const Tag* tag = Find(PageOffset)) const_cast<Tag*>(tag)->claimed = true;
}

bool HeldAttributes::AllClaimed() const {
  return std::all_of(tags_.begin(), tags_.end(), [](const Tag& T) { return T.claimed; });
}

HeldAttributes::Range HeldAttributes::Of(std::size_t PageOffset) const {
  const Tag* tag = Find(PageOffset);
  if (tag == nullptr) return {this, 0, 0};
  const std::size_t last = tag + 1 == tags_.data() + tags_.size() ? held_.size() : (tag + 1)->first;
  return {this, tag->first, last};
}

HeldAttributes::Attribute HeldAttributes::At(std::size_t Index) const {
  const Spelling& s = spellings_[held_[Index].spelling];
  const std::string_view value = TextOf(s).substr(s.valueAt, s.size - s.valueAt - 1);
  return {held_[Index].place, &names_[s.name], s.name, value, static_cast<char16_t>(s.quote)};
}

void HeldAttributes::PutBack(ParseSource& Source) {
  std::vector<ParseSource::Edit> edits;
  edits.reserve(cuts_.size());
  for (std::size_t c = 0; c < cuts_.size(); ++c) {
    const std::size_t last = c + 1 < cuts_.size() ? cuts_[c + 1].first : held_.size();
    std::string text;
    for (std::size_t i = cuts_[c].first; i < last; ++i) text += TextOf(spellings_[held_[i].spelling]);
    edits.push_back({cuts_[c].offset, 0, std::move(text)});
  }
  Source.Apply(std::move(edits));
  tags_.clear();
  next_ = 0;
  held_.clear();
  cuts_.clear();
  spellings_.clear();
  slots_.clear();
  texts_.clear();
}

}  // namespace browser
