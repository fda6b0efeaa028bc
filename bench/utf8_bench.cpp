// UTF-8 to UTF-16 conversion of whole texts, short (a node's text) to long (a
// page): ASCII, Chinese text with ASCII punctuation, and Western text with a
// few accented letters. The argument is the text's size in bytes; items are
// bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/rtl/utf8.h"

namespace {

// Line repeated, cut at a character's start, to Size bytes or a little less.
std::string MakeText(std::string_view line, std::size_t size) {
  std::string text;
  while (text.size() < size) text += line;
  std::size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

void Convert(benchmark::State& state, std::string_view line) {
  const std::string text = MakeText(line, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rtl::Utf8ToString(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Utf8ToStringAscii(benchmark::State& state) {
  Convert(state, "<p class=\"note\">Open the translation project and check the strings.</p>\r\n");
}
void BM_Utf8ToStringChinese(benchmark::State& state) {
  Convert(state, "打开翻译项目，检查未翻译的字符串并保存更改。第 12 行\r\n");
}
void BM_Utf8ToStringWestern(benchmark::State& state) {
  Convert(state, "Übersetzung öffnen, Menüs prüfen und die Größe ändern (line 12)\r\n");
}

BENCHMARK(BM_Utf8ToStringAscii)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToStringChinese)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToStringWestern)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
