// Wrapping a text run at its blanks, as Format Document lays text out.
#include "html/designer/markup/htmlformatter.h"
#include "html/designer/markup/htmlformatter_browserreading.h"

namespace markdesk {

namespace {

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

String WrapText(StringView Text, Integer Margin, Integer Column, StringView Indent, Integer IndentWidth) {
  if (Margin > 0 && IndentWidth >= Margin) {
    Indent = {};
    IndentWidth = 0;
  }
  String result;
  result.reserve(Text.size());
  Integer column = Column;
  std::size_t i = 0;
  while (i < Text.size()) {
    bool blank = false;
    while (i < Text.size() && browserreading::IsWhiteSpace(Text[i])) {
      blank = true;
      ++i;
    }
    const std::size_t word = i;
    Integer width = 0;
    for (; i < Text.size() && !browserreading::IsWhiteSpace(Text[i]); ++i) {
      if (!IsLowSurrogate(Text[i])) ++width;
    }
    if (blank) {
      // A line that holds nothing but its indentation gains nothing by a
      // break: a word wider than the margin stays whole on it.
      if (Margin > 0 && word < Text.size() && column + 1 + width > Margin && column > IndentWidth) {
        result += u"\r\n";
        result += Indent;
        column = IndentWidth;
      } else {
        result += u' ';
        ++column;
      }
    }
    result.append(Text.substr(word, i - word));
    column += width;
  }
  return result;
}

}  // namespace markdesk
