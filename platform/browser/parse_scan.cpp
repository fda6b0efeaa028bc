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

std::string Lower(std::string_view Text) {
  std::string out(Text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The end of the tag name that starts at From.
std::size_t NameEnd(std::string_view Html, std::size_t From) {
  while (From < Html.size() && !IsBlank(Html[From]) && Html[From] != '/' && Html[From] != '>') ++From;
  return From;
}

// Offset of "</name" (any case) from From; npos when there is none.
std::size_t FindEndTag(std::string_view Html, std::string_view Name, std::size_t From) {
  for (std::size_t at = Html.find("</", From); at != std::string_view::npos; at = Html.find("</", at + 2)) {
    if (Lower(Html.substr(at + 2, Name.size())) == Name) return at;
  }
  return std::string_view::npos;
}

bool IsRawText(std::string_view Name) {
  for (std::string_view raw : {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"}) {
    if (Name == raw) return true;
  }
  return false;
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
      const std::string name = Lower(Utf8.substr(at + 2, NameEnd(Utf8, at + 2) - at - 2));
      if (foreign > 0 && (name == "svg" || name == "math")) --foreign;
      next = Utf8.find('>', at);
    } else if (IsAsciiLetter(c)) {
      const std::size_t nameEnd = NameEnd(Utf8, next);
      const std::string_view written = Utf8.substr(next, nameEnd - next);
      const std::string name = Lower(written);
      bool selfClosing = false;
      next = StartTagEnd(Utf8, nameEnd, selfClosing);
      if (next == std::string_view::npos) break;
      ++next;
      if (foreign > 0) {
        if (!selfClosing && (name == "svg" || name == "math")) ++foreign;
      } else if (name == "plaintext") {
        break;
      } else if (IsRawText(name)) {
        next = FindEndTag(Utf8, name, next);
      } else if (!selfClosing && (name == "svg" || name == "math")) {
        ++foreign;
      } else if (selfClosing && gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size())) == GUMBO_TAG_UNKNOWN) {
        edits.push_back({next, 0, "</" + std::string(written) + ">"});
      }
    }
    if (next == std::string_view::npos) break;
    at = Utf8.find('<', next);
  }
  return edits;
}

}  // namespace browser
