/*
 * Builds and takes apart the "HTML Format" block. MakeHTMLFormat computes byte offsets before it
 * joins header, page and fragment; HTMLFormatFragment looks the offsets up again and falls back
 * step by step when they are missing or do not fit the block.
 */
#include "platform/pantil/clipbrd_html.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace pantil {

namespace {

constexpr std::string_view kPageStart = "<html><body>\r\n<!--StartFragment-->";
constexpr std::string_view kPageEnd = "<!--EndFragment-->\r\n</body></html>";
std::string Digits(std::size_t Value) {
  std::string text = std::to_string(Value);
  // Pads on the left: 105 becomes "0000000105". The min keeps the subtraction from wrapping for a
  // longer number, which is then written whole.
  return std::string(10 - std::min<std::size_t>(10, text.size()), '0') + text;
}

// Offsets are written in ten digits, so that the header's length does not
// depend on them.
std::string Header(std::size_t StartHTML, std::size_t EndHTML, std::size_t StartFragment, std::size_t EndFragment) {
  return "Version:0.9\r\nStartHTML:" + Digits(StartHTML) + "\r\nEndHTML:" + Digits(EndHTML) +
         "\r\nStartFragment:" + Digits(StartFragment) + "\r\nEndFragment:" + Digits(EndFragment) + "\r\n";
}

// The value of a header line "Name:digits".
std::optional<std::size_t> HeaderOffset(std::string_view Header, std::string_view Name) {
  std::size_t at = 0;
  while (at < Header.size()) {
    std::size_t end = Header.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = Header.size();
    const std::string_view line = Header.substr(at, end - at);
    // Requiring the colon right behind the name makes the whole name match, not just its
    // beginning.
    if (line.size() > Name.size() && line.starts_with(Name) && line[Name.size()] == ':') {
      const std::string_view digits = line.substr(Name.size() + 1);
      std::size_t value = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // The digits must fill the rest of the line; otherwise the offset counts as absent, and
      // later lines are not tried.
      if (ec == std::errc() && ptr == digits.data() + digits.size()) return value;
      return std::nullopt;
    }
    // For "\r\n" this lands on the "\n" and yields one empty line, which matches no name.
    at = end + 1;
  }
  return std::nullopt;
}

// The part of the block the header names by two offsets, when both lie in it
// in order.
std::optional<std::string_view> HeaderPart(std::string_view Block, std::string_view Header, std::string_view From,
                                           std::string_view To) {
  const auto from = HeaderOffset(Header, From);
  const auto to = HeaderOffset(Header, To);
  if (!from || !to || *from > *to || *to > Block.size()) return std::nullopt;
  return Block.substr(*from, *to - *from);
}

}  // namespace

std::string MakeHTMLFormat(std::string_view Fragment) {
  // A header with zero offsets is as long as the real one, 105 bytes. The opening markup takes 34,
  // so the fragment starts at 139; an 8-byte fragment ends at 147, and the page at 181.
  const std::size_t header = Header(0, 0, 0, 0).size();
  const std::size_t startFragment = header + kPageStart.size();
  const std::size_t endFragment = startFragment + Fragment.size();
  const std::size_t endHTML = endFragment + kPageEnd.size();
  std::string block = Header(header, endHTML, startFragment, endFragment);
  block.reserve(endHTML);
  block += kPageStart;
  block += Fragment;
  block += kPageEnd;
  return block;
}

std::string_view HTMLFormatFragment(std::string_view Block) {
  Block = Block.substr(0, Block.find('\0'));
  if (!Block.starts_with("Version:")) return Block;
  // The header ends at the first "<", so text inside the markup that looks like a header line is
  // not read as one.
  const std::string_view header = Block.substr(0, Block.find('<'));
  if (auto fragment = HeaderPart(Block, header, "StartFragment", "EndFragment")) return *fragment;
  if (auto html = HeaderPart(Block, header, "StartHTML", "EndHTML")) return *html;
  return Block.substr(header.size());
}

}  // namespace pantil
