#include "platform/browser/parse_scan.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/browser/dom.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

bool IsBlank(char C) {
  return C == ' ' || C == '\t' || C == '\n' || C == '\f' || C == '\r';
}

bool IsAsciiLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

// Text is Lower (lower case) in any case.
bool SameName(std::string_view Text, std::string_view Lower) {
  if (Text.size() != Lower.size()) return false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i] >= 'A' && Text[i] <= 'Z' ? static_cast<char>(Text[i] - 'A' + 'a') : Text[i];
    if (c != Lower[i]) return false;
  }
  return true;
}

// The end of the tag name that starts at From.
std::size_t NameEnd(std::string_view Html, std::size_t From) {
  while (From < Html.size() && !IsBlank(Html[From]) && Html[From] != '/' && Html[From] != '>') ++From;
  return From;
}

// Offset of "</name" (any case) from From; npos when there is none.
std::size_t FindEndTag(std::string_view Html, std::string_view Name, std::size_t From) {
  for (std::size_t at = Html.find("</", From); at != std::string_view::npos; at = Html.find("</", at + 2)) {
    if (SameName(Html.substr(at + 2, Name.size()), Name)) return at;
  }
  return std::string_view::npos;
}

// The element's name (lower case) when its text is raw: read up to its end tag alone.
std::string_view RawTextName(std::string_view Name) {
  for (std::string_view raw : {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"}) {
    if (SameName(Name, raw)) return raw;
  }
  return {};
}

// The end ('>') of the start tag whose name ends at From, and whether it is
// written "/>"; npos when the page ends first.
std::size_t StartTagEnd(std::string_view Html, std::size_t From, bool& SelfClosing) {
  bool valueNext = false;
  bool unquoted = false;
  for (std::size_t i = From; i < Html.size(); ++i) {
    const char c = Html[i];
    if (unquoted) {
      if (c == '>') return i;
      unquoted = !IsBlank(c);
      continue;
    }
    if (valueNext) {
      if (IsBlank(c)) continue;
      valueNext = false;
      if (c == '"' || c == '\'') {
        i = Html.find(c, i + 1);
        if (i == std::string_view::npos) return i;
        continue;
      }
      if (c == '>') return i;
      unquoted = true;
      continue;
    }
    if (c == '=') {
      valueNext = true;
    } else if (c == '>') {
      return i;
    } else if (c == '/' && i + 1 < Html.size() && Html[i + 1] == '>') {
      SelfClosing = true;
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Walks the tags of Utf8 as a browser's tokenizer meets them, passing over
// comments, declarations and instructions, from From on. OnEnd(name) is told each end
// tag; OnStart(name, selfClosing, next) each start tag, with next just past
// its ">": it may move next on (past raw text), or set it to npos to stop.
template <class EndTag, class StartTag>
void WalkTags(std::string_view Utf8, std::size_t From, EndTag&& OnEnd, StartTag&& OnStart) {
  std::size_t at = Utf8.find('<', From);
  while (at != std::string_view::npos && at + 1 < Utf8.size()) {
    std::size_t next = at + 1;
    const char c = Utf8[next];
    if (c == '!' && at + 3 < Utf8.size() && Utf8[at + 2] == '-' && Utf8[at + 3] == '-') {
      next = Utf8.find("-->", at + 4);
      if (next != std::string_view::npos) next += 3;
    } else if (c == '!' || c == '?') {
      next = Utf8.find('>', at);
    } else if (c == '/' && at + 2 < Utf8.size() && IsAsciiLetter(Utf8[at + 2])) {
      OnEnd(Utf8.substr(at + 2, NameEnd(Utf8, at + 2) - at - 2));
      next = Utf8.find('>', at);
    } else if (IsAsciiLetter(c)) {
      const std::size_t nameEnd = NameEnd(Utf8, next);
      bool selfClosing = false;
      next = StartTagEnd(Utf8, nameEnd, selfClosing);
      if (next == std::string_view::npos) break;
      ++next;
      OnStart(Utf8.substr(at + 1, nameEnd - at - 1), selfClosing, next);
    }
    if (next == std::string_view::npos) break;
    at = Utf8.find('<', next);
  }
}

std::string ScannedLower(std::string_view Name) {
  std::string lower(Name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool ScannedOneOf(std::string_view Name, std::initializer_list<std::string_view> Names) {
  for (std::string_view n : Names) {
    if (Name == n) return true;
  }
  return false;
}

// The name a start or end tag is matched by: the headings close one another.
std::string_view ScannedKind(std::string_view Lower) {
  return ScannedOneOf(Lower, {"h1", "h2", "h3", "h4", "h5", "h6"}) ? std::string_view("h") : Lower;
}

// What the reading does with a tag of a name, worked out once per name the
// page uses: a page repeats a few names many times over.
struct ScannedName {
  std::size_t kind = 0;           // the number of the name it is matched by
  bool ends = false;              // its end tag ends the reading
  std::string_view raw;           // the end tag its raw text runs to
  bool closesItsKind = false;     // a start tag closes an open element of its kind
  bool closesParagraph = false;   // a start tag closes an open paragraph
  bool opens = false;             // a start tag not written "/>" opens an element
  bool unknown = false;           // no element of HTML
  bool foreignRoot = false;       // <svg> or <math>, inside which "/>" closes any element
};

// Names looked up as string views, without a string made for each tag.
struct ScannedNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view Name) const { return std::hash<std::string_view>{}(Name); }
};
using ScannedNumbers = std::unordered_map<std::string, std::size_t, ScannedNameHash, std::equal_to<>>;

class ScannedNames {
 public:
  // The tag name, in any case.
  const ScannedName& Of(std::string_view Name) {
    // Nearly every name is short: in lower case, with its length, it makes
    // a word that finds its entry in a small table, with no string made or
    // hashed.
    if (Name.size() < kShortName) {
      std::uint64_t key = Name.size();
      for (const char c : Name) key = key << 8 | static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kShortSlotBits));
      for (;; slot = (slot + 1) % short_.size()) {
        if (short_[slot].number == 0) break;
        if (short_[slot].key == key) return names_[short_[slot].number - 1];
      }
      const std::size_t number = NumberOf(ScannedLower(Name));
      // The table stays at most half full; the names past that go by the
      // spelling below.
      if (shortCount_ < short_.size() / 2) {
        short_[slot] = {key, number + 1};
        ++shortCount_;
      }
      return names_[number];
    }
    // A page spells a name the same way nearly every time: the spelling
    // seen before finds its entry without a lower-case copy.
    if (const auto it = written_.find(Name); it != written_.end()) return names_[it->second];
    const std::size_t number = NumberOf(ScannedLower(Name));
    written_.emplace(std::string(Name), number);
    return names_[number];
  }

 private:
  static constexpr std::size_t kShortName = 8;  // a name shorter than this packs into a word
  static constexpr int kShortSlotBits = 7;
  struct ShortName {
    std::uint64_t key = 0;
    std::size_t number = 0;  // the name's number + 1; 0: the slot is free
  };

  std::size_t NumberOf(std::string lower) {
    if (const auto it = numbers_.find(lower); it != numbers_.end()) return it->second;
    ScannedName name;
    name.ends = lower == "plaintext";
    name.raw = RawTextName(lower);
    const std::string_view kind = ScannedKind(lower);
    name.closesItsKind = ScannedOneOf(kind, {"p",     "li",    "dd",    "dt", "option", "optgroup", "tr",    "td",
                                             "th",    "a",     "nobr",  "h",  "form",   "button",   "table", "caption",
                                             "thead", "tbody", "tfoot", "rb", "rt",     "rp",       "rtc"});
    name.closesParagraph = ScannedOneOf(
        kind, {"address", "article", "aside",  "blockquote", "center", "details", "dialog", "dir",  "div",
               "dl",      "fieldset", "figcaption", "figure", "footer", "header",  "hgroup", "main", "menu",
               "nav",     "ol",       "section",    "summary", "ul",    "pre",     "listing", "form", "li",
               "dd",      "dt",       "table",      "hr",      "xmp",   "h"});
    name.opens = !IsVoidElement(rtl::Utf8ToString(lower));
    name.unknown = gumbo_tagn_enum(lower.data(), static_cast<unsigned>(lower.size())) == GUMBO_TAG_UNKNOWN;
    name.foreignRoot = lower == "svg" || lower == "math";
    // A heading is matched by the number of "h", which it may read first.
    name.kind = kind == lower ? names_.size() : names_[NumberOf(std::string(kind))].kind;
    numbers_.emplace(std::move(lower), names_.size());
    names_.push_back(name);
    return names_.size() - 1;
  }

  ScannedNumbers numbers_;  // by the name in lower case
  ScannedNumbers written_;  // the longer names, by their spelling in the page
  std::array<ShortName, std::size_t{1} << kShortSlotBits> short_{};
  std::size_t shortCount_ = 0;
  std::vector<ScannedName> names_;
};

// The elements open, by the number of the name they are matched by, with a
// count per name, so that closing one by name costs what it pops.
class ScannedElements {
 public:
  std::size_t Depth() const { return open_.size(); }
  void Push(std::size_t Kind) {
    if (Kind >= counts_.size()) counts_.resize(Kind + 1);
    ++counts_[Kind];
    open_.push_back(Kind);
  }
  // Closes the innermost element of that kind and those inside it.
  void CloseTo(std::size_t Kind) {
    if (Kind >= counts_.size() || counts_[Kind] == 0) return;
    for (;;) {
      const std::size_t kind = open_.back();
      open_.pop_back();
      --counts_[kind];
      if (kind == Kind) return;
    }
  }

 private:
  std::vector<std::size_t> open_;
  std::vector<std::size_t> counts_;
};

// How deep the tags nest the elements.
class DepthReading {
 public:
  explicit DepthReading(ScannedNames& Names) : paragraph_(Names.Of("p").kind) {}
  std::size_t Deepest() const { return deepest_; }
  void End(const ScannedName& Name) { open_.CloseTo(Name.kind); }
  void Start(std::string_view Utf8, const ScannedName& Name, bool SelfClosing, std::size_t& Next) {
    if (Name.ends) {
      Next = std::string_view::npos;
    } else if (!Name.raw.empty()) {
      Next = FindEndTag(Utf8, Name.raw, Next);
    } else {
      if (Name.closesItsKind) open_.CloseTo(Name.kind);
      if (Name.closesParagraph) open_.CloseTo(paragraph_);
      if (!SelfClosing && Name.opens) {
        open_.Push(Name.kind);
        deepest_ = std::max(deepest_, open_.Depth());
      }
    }
  }

 private:
  std::size_t paragraph_;
  ScannedElements open_;
  std::size_t deepest_ = 0;
};

// The end tags put behind unknown elements written "/>"; inside <svg> and
// <math> raw text is no raw text, and "/>" closes any element.
class EndTagsReading {
 public:
  explicit EndTagsReading(bool Foreign) : foreign_(Foreign ? 1 : 0) {}
  std::vector<ParseSource::Edit>& EndTags() { return endTags_; }
  void End(const ScannedName& Name) {
    if (foreign_ > 0 && Name.foreignRoot) --foreign_;
  }
  void Start(std::string_view Utf8, std::string_view Written, const ScannedName& Name, bool SelfClosing,
             std::size_t& Next) {
    if (foreign_ > 0) {
      if (!SelfClosing && Name.foreignRoot) ++foreign_;
    } else if (Name.ends) {
      Next = std::string_view::npos;
    } else if (!Name.raw.empty()) {
      Next = FindEndTag(Utf8, Name.raw, Next);
    } else if (!SelfClosing && Name.foreignRoot) {
      ++foreign_;
    } else if (SelfClosing && Name.unknown) {
      endTags_.push_back({Next, 0, "</" + std::string(Written) + ">"});
    }
  }

 private:
  std::size_t foreign_;  // open <svg> and <math> elements
  std::vector<ParseSource::Edit> endTags_;
};

}  // namespace

PageTags ReadPageTags(std::string_view Utf8, bool Foreign) {
  ScannedNames names;
  DepthReading depth(names);
  EndTagsReading endTags(Foreign);
  // Both readings take the same tags but for raw text inside <svg> or
  // <math>, which few pages write: from there the end tags' reading goes on
  // alone, once the depth's is done.
  std::size_t apart = std::string_view::npos;
  WalkTags(
      Utf8, 0,
      [&](std::string_view Name) {
        const ScannedName& name = names.Of(Name);
        depth.End(name);
        if (apart == std::string_view::npos) endTags.End(name);
      },
      [&](std::string_view Name, bool SelfClosing, std::size_t& Next) {
        const ScannedName& name = names.Of(Name);
        if (apart == std::string_view::npos) {
          std::size_t next = Next;
          endTags.Start(Utf8, Name, name, SelfClosing, next);
          depth.Start(Utf8, name, SelfClosing, Next);
          if (next != Next) apart = next;
        } else {
          depth.Start(Utf8, name, SelfClosing, Next);
        }
      });
  if (apart != std::string_view::npos) {
    WalkTags(
        Utf8, apart, [&](std::string_view Name) { endTags.End(names.Of(Name)); },
        [&](std::string_view Name, bool SelfClosing, std::size_t& Next) {
          endTags.Start(Utf8, Name, names.Of(Name), SelfClosing, Next);
        });
  }
  return {depth.Deepest(), std::move(endTags.EndTags())};
}

}  // namespace browser
