#include "platform/browser/parse_scan.h"

#include <gumbo.h>

#include <string>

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

bool IsForeignRoot(std::string_view Name) {
  return SameName(Name, "svg") || SameName(Name, "math");
}

bool IsUnknown(std::string_view Name) {
  std::string lower(Name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return gumbo_tagn_enum(lower.data(), static_cast<unsigned>(lower.size())) == GUMBO_TAG_UNKNOWN;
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

}  // namespace

std::vector<ParseSource::Edit> EndTagsForEmptyUnknownElements(std::string_view Utf8, bool Foreign) {
  std::vector<ParseSource::Edit> edits;
  // Open <svg> and <math> elements; inside them "/>" closes any element.
  std::size_t foreign = Foreign ? 1 : 0;
  std::size_t at = Utf8.find('<');
  while (at != std::string_view::npos && at + 1 < Utf8.size()) {
    std::size_t next = at + 1;
    const char c = Utf8[next];
    if (Utf8.substr(at, 4) == "<!--") {
      next = Utf8.find("-->", at + 4);
      if (next != std::string_view::npos) next += 3;
    } else if (c == '!' || c == '?') {
      next = Utf8.find('>', at);
    } else if (c == '/' && at + 2 < Utf8.size() && IsAsciiLetter(Utf8[at + 2])) {
      if (foreign > 0 && IsForeignRoot(Utf8.substr(at + 2, NameEnd(Utf8, at + 2) - at - 2))) --foreign;
      next = Utf8.find('>', at);
    } else if (IsAsciiLetter(c)) {
      const std::size_t nameEnd = NameEnd(Utf8, next);
      const std::string_view name = Utf8.substr(next, nameEnd - next);
      bool selfClosing = false;
      next = StartTagEnd(Utf8, nameEnd, selfClosing);
      if (next == std::string_view::npos) break;
      ++next;
      if (foreign > 0) {
        if (!selfClosing && IsForeignRoot(name)) ++foreign;
      } else if (SameName(name, "plaintext")) {
        break;
      } else if (const std::string_view raw = RawTextName(name); !raw.empty()) {
        next = FindEndTag(Utf8, raw, next);
      } else if (!selfClosing && IsForeignRoot(name)) {
        ++foreign;
      } else if (selfClosing && IsUnknown(name)) {
        edits.push_back({next, 0, "</" + std::string(name) + ">"});
      }
    }
    if (next == std::string_view::npos) break;
    at = Utf8.find('<', next);
  }
  return edits;
}

}  // namespace browser
