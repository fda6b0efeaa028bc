#include "platform/browser/parse_held.h"

#include <algorithm>
#include <string_view>

#include "platform/browser/parse_gumbo.h"

namespace browser {

namespace {

constexpr std::string_view kMarkerPrefix = "quor_";
// More attributes than this in one tag: none are held from it, which keeps
// the check for repeated names short.
constexpr std::size_t kMostAttributes = 64;

bool IsSpace(char C) {
  return C == ' ' || C == '\t' || C == '\n' || C == '\f' || C == '\r';
}

bool IsLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

// Characters of names every tokenizer reads alike.
bool IsNameCharacter(char C) {
  return IsLetter(C) || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == ':' || C == '.';
}

// A plain value ends at a blank or ">"; these would be read as errors.
bool IsPlainValueCharacter(char C) {
  return static_cast<unsigned char>(C) > ' ' && C != '>' && C != '"' && C != '\'' && C != '<' && C != '=' &&
         C != '`';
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
  static constexpr std::string_view kText[] = {"script",  "style",    "textarea", "title",    "xmp",
                                               "iframe",  "noembed",  "noframes", "noscript", "plaintext"};
  for (const std::string_view text : kText) {
    if (!SameNoCase(Name, text)) continue;
    const std::size_t end = FindNoCase(Utf8, "</" + std::string(text), From, Utf8.size());
    return end == std::string::npos ? Utf8.size() : end;
  }
  return std::string::npos;
}

// An attribute as a tag writes it: From is the blank before it.
struct Written {
  std::size_t from;
  std::string_view name;
  std::string_view value;
  char quote;  // 0 for a plain value or none
};

}  // namespace

HeldAttributes::HeldAttributes(ParseSource& Source) {
  const std::string& utf8 = Source.Utf8();
  std::vector<ParseSource::Edit> edits;
  std::size_t removed = 0;
  for (std::size_t at = utf8.find('<'); at != std::string::npos; at = utf8.find('<', at)) {
    if (utf8.compare(at, 4, "<!--") == 0) {
      const std::size_t end = utf8.find("-->", at + 4);
      if (end == std::string::npos) break;
      at = end + 3;
      continue;
    }
    const std::size_t end = at + 1 < utf8.size() && IsLetter(utf8[at + 1])
                                ? ReadTag(utf8, at, Source.PageOffset(at), edits, removed)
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
  if (!edits.empty()) Source.Apply(std::move(edits));
}

std::size_t HeldAttributes::ReadTag(const std::string& Utf8, std::size_t At, std::size_t PageAt,
                                    std::vector<ParseSource::Edit>& Edits, std::size_t& Removed) {
  const std::size_t size = Utf8.size();
  std::size_t i = At + 1;
  while (i < size && IsNameCharacter(Utf8[i])) ++i;
  std::vector<Written> attributes;
  std::size_t end = std::string::npos;
  while (end == std::string::npos) {
    const std::size_t from = i;
    while (i < size && IsSpace(Utf8[i])) ++i;
    if (i >= size) return std::string::npos;
    if (Utf8[i] == '>' || (Utf8[i] == '/' && i + 1 < size && Utf8[i + 1] == '>')) {
      end = Utf8.find('>', i) + 1;
      break;
    }
    // An attribute starts after a blank, and its name is plain.
    if (i == from || !IsNameCharacter(Utf8[i]) || attributes.size() == kMostAttributes) return std::string::npos;
    Written a{from, {}, {}, 0};
    const std::size_t nameFrom = i;
    while (i < size && IsNameCharacter(Utf8[i])) ++i;
    a.name = std::string_view(Utf8).substr(nameFrom, i - nameFrom);
    if (i < size && Utf8[i] == '=') {
      ++i;
      if (i < size && (Utf8[i] == '"' || Utf8[i] == '\'')) {
        a.quote = Utf8[i];
        const std::size_t close = Utf8.find(a.quote, i + 1);
        if (close == std::string::npos) return std::string::npos;
        a.value = std::string_view(Utf8).substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        const std::size_t valueFrom = i;
        while (i < size && IsPlainValueCharacter(Utf8[i])) ++i;
        if (i == valueFrom || (i < size && Utf8[i] != '>' && !IsSpace(Utf8[i]))) return std::string::npos;
        a.value = std::string_view(Utf8).substr(valueFrom, i - valueFrom);
      }
    } else {
      // "a = b" gives a its value after blanks.
      std::size_t next = i;
      while (next < size && IsSpace(Utf8[next])) ++next;
      if (next >= size || Utf8[next] == '=') return std::string::npos;
      if (i < size && !IsSpace(Utf8[i]) && Utf8[i] != '>' && Utf8[i] != '/') return std::string::npos;
    }
    for (const Written& other : attributes)
      if (SameNoCase(other.name, a.name)) return std::string::npos;
    attributes.push_back(a);
  }
  const std::size_t firstHeld = held_.size();
  for (std::size_t place = 0; place < attributes.size(); ++place) {
    const Written& a = attributes[place];
    if (a.quote == 0 || !IsMarkerName(a.name) || !IsHeldValue(a.value)) continue;
    const std::size_t to = static_cast<std::size_t>(a.value.data() - Utf8.data()) + a.value.size() + 1;
    // Markers side by side are taken out in one cut.
    const bool joins = held_.size() > firstHeld && !Edits.empty() && Edits.back().Offset + Edits.back().Removed == a.from;
    if (joins) {
      Edits.back().Removed = to - Edits.back().Offset;
      cuts_.back().size = static_cast<std::uint32_t>(to - Edits.back().Offset);
    } else {
      Edits.push_back({a.from, to - a.from, {}});
      cuts_.push_back({static_cast<std::uint32_t>(a.from - Removed), static_cast<std::uint32_t>(taken_.size()), 0});
      cuts_.back().size = static_cast<std::uint32_t>(to - a.from);
    }
    held_.push_back({static_cast<std::uint32_t>(taken_.size() + (a.value.data() - Utf8.data()) - a.from),
                     static_cast<std::uint32_t>(a.value.size()), static_cast<std::uint16_t>(place), NameIndex(a.name),
                     a.quote});
    taken_.append(Utf8, a.from, to - a.from);
    Removed += to - a.from;
  }
  if (held_.size() > firstHeld) {
    tags_.push_back({static_cast<std::uint32_t>(PageAt), static_cast<std::uint32_t>(firstHeld), false});
  }
  return end;
}

std::uint16_t HeldAttributes::NameIndex(std::string_view Name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i].size() == Name.size() && std::equal(Name.begin(), Name.end(), names_[i].begin())) {
      return static_cast<std::uint16_t>(i);
    }
  names_.emplace_back(Name.begin(), Name.end());
  return static_cast<std::uint16_t>(names_.size() - 1);
}

const HeldAttributes::Tag* HeldAttributes::Find(std::size_t PageOffset) const {
  const auto it = std::lower_bound(tags_.begin(), tags_.end(), PageOffset,
                                   [](const Tag& T, std::size_t Page) { return T.page < Page; });
  return it != tags_.end() && it->page == PageOffset ? &*it : nullptr;
}

void HeldAttributes::Claim(std::size_t PageOffset) {
  if (const Tag* tag = Find(PageOffset)) const_cast<Tag*>(tag)->claimed = true;
}

bool HeldAttributes::AllClaimed() const {
  return std::all_of(tags_.begin(), tags_.end(), [](const Tag& T) { return T.claimed; });
}

std::vector<HeldAttributes::Attribute> HeldAttributes::Of(std::size_t PageOffset) const {
  std::vector<Attribute> attributes;
  const Tag* tag = Find(PageOffset);
  if (tag == nullptr) return attributes;
  const std::size_t last = tag + 1 == tags_.data() + tags_.size() ? held_.size() : (tag + 1)->first;
  for (std::size_t i = tag->first; i < last; ++i) {
    const Held& h = held_[i];
    const std::string_view value = std::string_view(taken_).substr(h.valueAt, h.valueSize);
    attributes.push_back({h.place, &names_[h.name], value, static_cast<char16_t>(h.quote)});
  }
  return attributes;
}

void HeldAttributes::PutBack(ParseSource& Source) {
  std::vector<ParseSource::Edit> edits;
  edits.reserve(cuts_.size());
  for (const Cut& c : cuts_) edits.push_back({c.offset, 0, taken_.substr(c.textAt, c.size)});
  Source.Apply(std::move(edits));
  tags_.clear();
  held_.clear();
  cuts_.clear();
  taken_.clear();
}

}  // namespace browser
