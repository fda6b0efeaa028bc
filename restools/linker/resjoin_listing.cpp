/*
 * Turns resource types and names into readable text and prints the merged resources as a table of
 * fixed-width columns. ListResources writes the titles and the item rows through the same Columns
 * helper, which keeps them aligned. Nothing in the link is changed, and without the verbose
 * setting nothing is printed.
 */
#include "restools/linker/resjoin_listing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace resjoin {

namespace {

// Pairs of type ordinal and message number. The ordinals have gaps, so the table is searched by
// its first member, not indexed; 11, for one, is not found and reads as user defined.
constexpr std::array<std::pair<rtl::Word, int>, 19> kStandardTypes = {{
    {0, 7216},    {1, 7217},    {2, 7218},    {3, 7219},    {4, 7220},     {5, 7221},  {6, 7222},
    {7, 7223},    {8, 7224},    {9, 7225},    {10, 7226},   {12, 7227},    {14, 7228}, {16, 7229},
    {8192, 7230}, {8194, 7231}, {8196, 7232}, {8197, 7233}, {32767, 7234},
}};

// The listing's columns: type, name, file, size, discardable mark, language,
// data version.
constexpr std::array<std::size_t, 7> kColumnWidths = {19, 22, 4, 6, 3, 9, 16};

constexpr rtl::Word kDiscardable = 0x10;
// The largest number that fits the six-character size column; a longer one would lose its last
// digits in Columns.
constexpr std::uint32_t kMaxListedSize = 999999;

// A C format of one unsigned number, as 8-bit text widened.
template <std::size_t N>
rtl::String Printed(const char (&format)[N], unsigned value) {
  // The longest text the formats used here give is ten characters, as in 0x00000001, well within
  // the buffer.
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return rtl::String(text.data(), text.data() + std::char_traits<char>::length(text.data()));
}

// The columns cut or padded with blanks to their widths, the last one too.
rtl::String Columns(const std::array<rtl::String, kColumnWidths.size()>& columns) {
  rtl::String line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    rtl::String column = columns[i].substr(0, kColumnWidths[i]);
    column.resize(kColumnWidths[i], u' ');
    line += column;
  }
  return line;
}

}  // namespace

rtl::String TypeName(const TResId& type) {
  if (type.Named) return type.Name;
  const auto found = std::ranges::find(kStandardTypes, type.Ordinal, &std::pair<rtl::Word, int>::first);
  if (found != kStandardTypes.end()) return rtl::String(MessageText(found->second));
  return rtl::Format(MessageText(mUserType), {type.Ordinal});
}

rtl::String IdName(const TResId& name) {
  return name.Named ? name.Name : rtl::Format(u"%d", {name.Ordinal});
}

void ListResources(const TMessages& messages, const TLink& link) {
  if (!messages.Verbose()) return;
  messages.Line(u"");
  for (const int number : {int{mListTitle}, int{mListKey}, mListKey + 1}) messages.Line(MessageText(number));
  std::array<rtl::String, kColumnWidths.size()> titles;
  // The titles are consecutive messages from mListColumns on, in column order, one for each width.
  for (std::size_t i = 0; i < titles.size(); ++i) titles[i] = rtl::String(MessageText(mListColumns + int(i)));
  messages.Line(Columns(titles));
  for (const TResItem& item : link.Items) {
    // Files are numbered from 1 here, though File counts from 0. A merged item belongs to no
    // single file and leaves that column blank, as do a zero language and data version. Language
    // 0x409 prints as 0x0409.
    messages.Line(Columns({
        TypeName(item.Type),
        IdName(item.Name),
        item.Merged ? rtl::String() : rtl::Format(u"%d", {static_cast<int>(item.File + 1)}),
        rtl::Format(u"%6d", {std::min(item.DataSize, kMaxListedSize)}),
        (item.MemoryFlags & kDiscardable) != 0 ? rtl::String(u" *") : rtl::String(),
        item.Language != 0 ? Printed("%#06x ", item.Language) : rtl::String(),
        item.DataVersion != 0 ? Printed("%#010x", item.DataVersion) : rtl::String(),
    }));
    // One nonzero value is enough for the extra line, which then shows both; C's # flag adds no 0x
    // to zero, so that one reads as ten zeros.
    if (item.Version != 0 || item.Characteristics != 0) {
      messages.Line(rtl::Format(MessageText(mVersionLine),
                                {Printed("%#010x", item.Version), Printed("%#010x", item.Characteristics)}));
    }
  }
}

}  // namespace resjoin
