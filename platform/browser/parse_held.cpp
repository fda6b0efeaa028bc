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
    const std::size_t end =
        at + 1 < utf8.size() && IsLetter(utf8[at + 1]) ? ReadTag(utf8, at, cuts, removed) : std::string::npos;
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
  // What is held lives through the parse, the load's peak: without the
  // room its growing left.
  cuts_.shrink_to_fit();
  removedAt_.reserve(cuts_.size() / kEvery + 1);
  std::size_t sum = 0;
  for (std::size_t c = 0; c < cuts_.size(); ++c) {
    if (c % kEvery == 0) removedAt_.push_back(static_cast<std::uint32_t>(sum));
    sum += SizeOf(cuts_[c]);
  }
  Source.Remove(cuts, *this);
}

std::size_t HeldAttributes::RemovedBefore(std::size_t Offset) const {
  // The parser's nodes are asked for in the order of the page, but for the
  // few it moves: a few cuts on from the last byte asked for, or else found
  // by a search and summed from the nearest kEvery-th.
  constexpr std::size_t kSteps = 8;
  const auto before = [&](std::size_t C) { return cuts_[C].offset <= Offset; };
  if (cutsBefore_ == 0 || before(cutsBefore_ - 1)) {
    for (std::size_t step = 0; cutsBefore_ < cuts_.size() && before(cutsBefore_); ++step) {
      if (step == kSteps) break;
      removedBefore_ += SizeOf(cuts_[cutsBefore_++]);
    }
    if (cutsBefore_ == cuts_.size() || !before(cutsBefore_)) return removedBefore_;
  }
  const auto it =
      std::upper_bound(cuts_.begin(), cuts_.end(), Offset, [](std::size_t At, const Cut& C) { return At < C.offset; });
  cutsBefore_ = static_cast<std::size_t>(it - cuts_.begin());
  const std::size_t every = std::min(cutsBefore_ / kEvery, removedAt_.size() - 1);
  const std::size_t from = every * kEvery;
  removedBefore_ = removedAt_[every];
  for (std::size_t c = from; c < cutsBefore_; ++c) removedBefore_ += SizeOf(cuts_[c]);
  return removedBefore_;
}

std::size_t HeldAttributes::ReadTag(const std::string& Utf8, std::size_t At, std::vector<ParseSource::Cut>& Cuts,
                                    std::size_t& Removed) {
  StartTag tag;
  if (!ReadStartTag(Utf8, At, tag)) return std::string::npos;
  const std::array<Written, kMostAttributes>& attributes = tag.attributes;
  const std::size_t count = tag.count;
  const std::size_t tagAt = At - Removed;
  const auto end = [&](std::size_t Place) {
    const Written& a = attributes[Place];
    return static_cast<std::size_t>(a.valueAt - Utf8.data()) + a.valueSize + 1;
  };
  const auto text = [&](std::size_t First, std::size_t Last) {
    return std::string_view(Utf8).substr(attributes[First].from, end(Last - 1) - attributes[First].from);
  };
  // The markers First to Last, side by side, taken out as groups_[Kept].
  const auto cut = [&](std::size_t First, std::size_t Last, std::uint32_t Kept) {
    const std::size_t from = attributes[First].from;
    const std::size_t offset = from - Removed;
    // A tag too long to name from its cut keeps its markers.
    if (offset - tagAt > UINT16_MAX) return;
    Cuts.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(end(Last - 1) - from)});
    cuts_.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint16_t>(offset - tagAt),
                     static_cast<std::uint8_t>(First), false, Kept});
    Removed += Cuts.back().Size;
  };
  // The markers First to Last as a group, kept when new: none when one of
  // them is no marker to hold (a name or value not a marker's, a name too many).
  const auto group = [&](std::size_t First, std::size_t Last) -> std::optional<std::uint32_t> {
    const std::string_view written = text(First, Last);
    std::uint32_t& slot = Slot(written);
    if (slot != 0) return slot - 1;
    const auto firstMarker = static_cast<std::uint32_t>(markers_.size());
    for (std::size_t place = First; place < Last; ++place) {
      const Written& a = attributes[place];
      const std::optional<std::uint16_t> name =
          IsMarkerName(a.name()) && IsHeldValue(a.value()) ? NameIndex(a.name()) : std::nullopt;
      if (!name) {
        markers_.resize(firstMarker);
        return std::nullopt;
      }
      markers_.push_back({static_cast<std::uint32_t>(a.valueAt - written.data()),
                          static_cast<std::uint32_t>(a.valueSize), *name, a.quote});
    }
    groups_.push_back({static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(written.size()),
                       firstMarker, static_cast<std::uint32_t>(Last - First)});
    texts_ += written;
    slot = static_cast<std::uint32_t>(groups_.size());
    return slot - 1;
  };
  for (std::size_t first = 0; first < count;) {
    // Markers side by side are taken out in one cut.
    const auto isMarker = [&](std::size_t Place) {
      return attributes[Place].quote != 0 && attributes[Place].name().starts_with(kMarkerPrefix);
    };
    if (!isMarker(first)) {
      ++first;
      continue;
    }
    std::size_t last = first + 1;
    while (last < count && isMarker(last) && attributes[last].from == end(last - 1)) ++last;
    if (const std::optional<std::uint32_t> whole = group(first, last)) {
      cut(first, last, *whole);
    } else {
      // Each marker on its own: those that may not be held stay in the tag.
      for (std::size_t place = first; place < last; ++place)
        if (const std::optional<std::uint32_t> one = group(place, place + 1)) cut(place, place + 1, *one);
    }
    first = last;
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

std::uint32_t& HeldAttributes::Slot(std::string_view Text) {
  if (2 * (groups_.size() + 1) > slots_.size()) {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, 2 * slots_.size()), 0);
    for (std::uint32_t i = 0; i < groups_.size(); ++i) {
      std::size_t slot = std::hash<std::string_view>()(TextOf(groups_[i])) & (slots.size() - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = i + 1;
    }
    slots_ = std::move(slots);
  }
  std::size_t slot = std::hash<std::string_view>()(Text) & (slots_.size() - 1);
  while (slots_[slot] != 0 && TextOf(groups_[slots_[slot] - 1]) != Text) slot = (slot + 1) & (slots_.size() - 1);
  return slots_[slot];
}

std::size_t HeldAttributes::Find(std::size_t Offset) const {
  const auto from = [&](std::size_t C) { return C < cuts_.size() && TagOf(cuts_[C]) == Offset; };
  if (from(next_)) return next_;
  const auto it = std::upper_bound(cuts_.begin(), cuts_.end(), Offset,
                                   [](std::size_t At, const Cut& C) { return At < C.offset; });
  const auto first = static_cast<std::size_t>(it - cuts_.begin());
  return from(first) ? first : cuts_.size();
}

std::size_t HeldAttributes::CutsEnd(std::size_t First) const {
  std::size_t last = First;
  while (last < cuts_.size() && TagOf(cuts_[last]) == TagOf(cuts_[First])) ++last;
  return last;
}

void HeldAttributes::Claim(std::size_t Offset) {
  const std::size_t first = Find(Offset);
  const std::size_t last = CutsEnd(first);
  for (std::size_t c = first; c < last; ++c) cuts_[c].claimed = true;
  next_ = last;
}

bool HeldAttributes::AllClaimed() const {
  return std::all_of(cuts_.begin(), cuts_.end(), [](const Cut& C) { return C.claimed; });
}

HeldAttributes::Range HeldAttributes::Of(std::size_t Offset) const {
  const std::size_t first = Find(Offset);
  const std::size_t last = CutsEnd(first);
  next_ = last;
  std::size_t size = 0;
  for (std::size_t c = first; c < last; ++c) size += groups_[cuts_[c].group].markers;
  return {this, first, last, size};
}

std::optional<std::uint64_t> HeldAttributes::Range::Layout() const {
  // Each run in 30 bits, its group and its place, behind the count of runs.
  constexpr std::size_t kMostRuns = 2;
  constexpr std::uint32_t kMostGroups = 1u << 24;
  if (first_ == last_ || last_ - first_ > kMostRuns) return std::nullopt;
  std::uint64_t layout = last_ - first_;
  for (std::size_t c = first_; c < last_; ++c) {
    const Cut& cut = held_->cuts_[c];
    if (cut.group >= kMostGroups) return std::nullopt;
    layout = layout << 30 | std::uint64_t{cut.group} << 6 | cut.place;
  }
  return layout;
}

HeldAttributes::Range::Iterator& HeldAttributes::Range::Iterator::operator++() {
  if (++marker_ == held_->groups_[held_->cuts_[cut_].group].markers) {
    ++cut_;
    marker_ = 0;
  }
  return *this;
}

HeldAttributes::Attribute HeldAttributes::At(std::size_t InCut, std::size_t Index) const {
  const Group& g = groups_[cuts_[InCut].group];
  const Marker& m = markers_[g.firstMarker + Index];
  return {cuts_[InCut].place + Index, &names_[m.name], m.name, TextOf(g).substr(m.valueAt, m.valueSize),
          static_cast<char16_t>(m.quote)};
}

void HeldAttributes::Move(const std::vector<ParseSource::Edit>& Edits) {
  auto edit = Edits.begin();
  std::ptrdiff_t shift = 0;
  for (Cut& c : cuts_) {
    for (; edit != Edits.end() && edit->Offset + edit->Removed <= c.offset; ++edit)
      shift += static_cast<std::ptrdiff_t>(edit->Text.size()) - static_cast<std::ptrdiff_t>(edit->Removed);
    c.offset = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(c.offset) + shift);
  }
}

void HeldAttributes::PutBack(ParseSource& Source) {
  std::vector<ParseSource::Edit> edits;
  edits.reserve(cuts_.size());
  for (const Cut& c : cuts_) edits.push_back({c.offset, 0, std::string(TextOf(groups_[c.group]))});
  Source.Uncut(std::move(edits));
  cuts_.clear();
  next_ = 0;
  removedAt_.clear();
  cutsBefore_ = removedBefore_ = 0;
  groups_.clear();
  markers_.clear();
  slots_.clear();
  texts_.clear();
}

}  // namespace browser
