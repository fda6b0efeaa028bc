#include "platform/browser/parse_source.h"

#include <algorithm>
#include <bitset>

#include "platform/rtl/utf8.h"

namespace browser {

namespace {

constexpr char16_t kFirstPrivate = 0xE000;
constexpr char16_t kLastPrivate = 0xF8FF;

// Characters the parser would replace, though a page may hold them.
bool IsControl(char16_t C) {
  return (C >= 0x01 && C <= 0x08) || C == 0x0B || (C >= 0x0E && C <= 0x1F) || (C >= 0x7F && C <= 0x9F);
}

}  // namespace

// A server comment "<%-- --%>" ends only at its own close.
std::size_t ServerBlockEnd(rtl::StringView Html, std::size_t From) {
  const bool comment = Html.substr(From, 4) == u"<%--";
  const std::size_t close = Html.find(comment ? u"--%>" : u"%>", From + (comment ? 4 : 2));
  if (close == rtl::StringView::npos) return close;
  return close + (comment ? 4 : 2);
}

ParseSource::ParseSource(rtl::StringView Html) {
  // A marker no character of the page can be taken for.
  std::bitset<kLastPrivate - kFirstPrivate + 1> used;
  for (char16_t c : Html) {
    if (c >= kFirstPrivate && c <= kLastPrivate) used.set(c - kFirstPrivate);
  }
  for (char16_t c = kFirstPrivate; c <= kLastPrivate && marker_ == 0; ++c) {
    if (!used.test(c - kFirstPrivate)) marker_ = c;
  }
  if (marker_ != 0) {
    char buf[4];
    markerUtf8_.assign(buf, rtl::EncodeUtf8Char(buf, marker_));
  }

  utf8_.reserve(Html.size() + Html.size() / 4);
  pageOffsets_.reserve(utf8_.capacity() + 1);
  char buf[4];
  bool blockUnclosed = false;
  bool commentUnclosed = false;
  for (std::size_t i = 0; i < Html.size();) {
    const char16_t c = Html[i];
    if (marker_ != 0 && c == u'<' && i + 1 < Html.size() && Html[i + 1] == u'%') {
      // Once a close is missing, no later block can find it either.
      bool& unclosed = Html.substr(i, 4) == u"<%--" ? commentUnclosed : blockUnclosed;
      const std::size_t end = unclosed ? rtl::StringView::npos : ServerBlockEnd(Html, i);
      if (end != rtl::StringView::npos) {
        AppendOpaque(Html.substr(i, end - i), i);
        i = end;
        continue;
      }
      unclosed = true;
    }
    if (marker_ != 0 && IsControl(c)) {
      AppendOpaque(Html.substr(i, 1), i);
      ++i;
      continue;
    }
    char32_t code = c;
    std::size_t units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Html.size() && Html[i + 1] >= 0xDC00 && Html[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (Html[i + 1] - 0xDC00);
      units = 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      code = 0xFFFD;
    }
    const std::size_t n = static_cast<std::size_t>(rtl::EncodeUtf8Char(buf, code) - buf);
    utf8_.append(buf, n);
    for (std::size_t k = 0; k < n; ++k) pageOffsets_.push_back(static_cast<std::uint32_t>(i));
    i += units;
  }
  pageOffsets_.push_back(static_cast<std::uint32_t>(Html.size()));
}

void ParseSource::AppendOpaque(rtl::StringView Original, std::size_t PageOffset) {
  // The same text gets the same marker, so that a start tag and its end tag
  // holding it still match.
  const auto [it, added] = indexes_.try_emplace(rtl::String(Original), opaque_.size());
  if (added) opaque_.emplace_back(Original);
  const std::string text = markerUtf8_ + std::to_string(it->second) + markerUtf8_;
  utf8_ += text;
  pageOffsets_.insert(pageOffsets_.end(), text.size(), static_cast<std::uint32_t>(PageOffset));
}

std::size_t ParseSource::PageOffset(std::size_t Utf8Offset) const {
  return pageOffsets_[std::min(Utf8Offset, pageOffsets_.size() - 1)];
}

void ParseSource::Apply(std::vector<Edit> Edits) {
  std::sort(Edits.begin(), Edits.end());
  std::string utf8;
  std::vector<std::uint32_t> offsets;
  utf8.reserve(utf8_.size() + Edits.size() * 8);
  offsets.reserve(utf8.capacity() + 1);
  std::size_t from = 0;
  for (const Edit& e : Edits) {
    if (e.Offset < from) continue;  // overlapping: the first edit holds
    utf8.append(utf8_, from, e.Offset - from);
    offsets.insert(offsets.end(), pageOffsets_.begin() + static_cast<std::ptrdiff_t>(from),
                   pageOffsets_.begin() + static_cast<std::ptrdiff_t>(e.Offset));
    utf8 += e.Text;
    offsets.insert(offsets.end(), e.Text.size(), pageOffsets_[e.Offset]);
    from = e.Offset + e.Removed;
  }
  utf8.append(utf8_, from);
  offsets.insert(offsets.end(), pageOffsets_.begin() + static_cast<std::ptrdiff_t>(from), pageOffsets_.end());
  utf8_ = std::move(utf8);
  pageOffsets_ = std::move(offsets);
}

rtl::String ParseSource::Restore(std::string_view Utf8) const {
  if (opaque_.empty() || Utf8.find(markerUtf8_) == std::string_view::npos) return rtl::Utf8ToString(Utf8);
  rtl::String out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = Utf8.find(markerUtf8_, from);
    if (open == std::string_view::npos) break;
    const std::size_t digits = open + markerUtf8_.size();
    const std::size_t close = Utf8.find(markerUtf8_, digits);
    if (close == std::string_view::npos) break;
    std::size_t index = 0;
    bool number = close > digits;
    for (std::size_t i = digits; i < close && number; ++i) {
      number = Utf8[i] >= '0' && Utf8[i] <= '9';
      index = index * 10 + static_cast<std::size_t>(Utf8[i] - '0');
    }
    if (!number || index >= opaque_.size()) {
      // A marker whose number the parser cut off: the text around it stays.
      rtl::AppendUtf8(out, Utf8.substr(from, digits - from));
      from = digits;
      continue;
    }
    rtl::AppendUtf8(out, Utf8.substr(from, open - from));
    out += opaque_[index];
    from = close + markerUtf8_.size();
  }
  rtl::AppendUtf8(out, Utf8.substr(from));
  return out;
}

}  // namespace browser
