// Wrapping text into lines, with the line-break rules of Unicode (through
// ICU), so East Asian text wraps between characters and other text between
// words.
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/pantil/stdctrls.h"

namespace pantil {

namespace {

rtl::StringView TrimTrailingSpaces(rtl::StringView Text) {
  while (!Text.empty() && (Text.back() == u' ' || Text.back() == u'\t')) Text.remove_suffix(1);
  return Text;
}

void WrapParagraph(const TFontData& Font, rtl::StringView Text, Integer MaxWidth, std::vector<String>& Lines) {
  if (MaxWidth <= 0 || MeasureText(Font, Text).cx <= MaxWidth) {
    Lines.emplace_back(Text);
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) {
    Lines.emplace_back(Text);
    return;
  }
  const icu::UnicodeString text(false, Text.data(), static_cast<int32_t>(Text.size()));
  breaks->setText(text);
  size_t start = 0;
  size_t fit = 0;  // the end of the longest run from start that fits; 0: none yet
  for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE;) {
    const size_t end = static_cast<size_t>(at);
    const rtl::StringView run = TrimTrailingSpaces(Text.substr(start, end - start));
    if (MeasureText(Font, run).cx <= MaxWidth) {
      fit = end;
      at = breaks->next();
      continue;
    }
    // The run up to the previous opportunity fits; or a single word is
    // wider than the line and takes it alone.
    const size_t cut = fit > start ? fit : end;
    Lines.emplace_back(TrimTrailingSpaces(Text.substr(start, cut - start)));
    start = cut;
    fit = start;
    if (cut == end) at = breaks->next();
  }
  if (start < Text.size()) Lines.emplace_back(TrimTrailingSpaces(Text.substr(start)));
}

}  // namespace

std::vector<String> WrapText(const TFontData& Font, rtl::StringView Text, Integer MaxWidth) {
  std::vector<String> lines;
  size_t start = 0;
  for (;;) {
    const size_t stop = Text.find_first_of(u"\r\n", start);
    WrapParagraph(Font, Text.substr(start, stop == rtl::StringView::npos ? rtl::StringView::npos : stop - start),
                  MaxWidth, lines);
    if (stop == rtl::StringView::npos) break;
    start = stop + (Text[stop] == u'\r' && stop + 1 < Text.size() && Text[stop + 1] == u'\n' ? 2 : 1);
  }
  return lines;
}

TSize TextBlockExtent(const TFontData& Font, rtl::StringView Text, Integer MaxWidth) {
  const std::vector<String> lines = WrapText(Font, Text, MaxWidth);
  Integer width = 0;
  for (const String& line : lines) width = std::max(width, MeasureText(Font, line).cx);
  return {width, MeasureText(Font, u"").cy * static_cast<Integer>(lines.size())};
}

}  // namespace pantil
