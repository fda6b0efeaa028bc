// UTF-8 to UTF-16 conversion of whole texts, short (a node's text) to long (a
// page): ASCII, Chinese text with ASCII punctuation, and Western text with a
// few accented letters; and the check of well-formed UTF-8 a document's load
// runs, over the same texts and a translation file's markup. The argument is
// the text's size in bytes; items are bytes.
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

// The scan an XML document's text goes through before it is parsed: control
// characters stop it, colons are reported.
void Scan(benchmark::State& state, std::string_view line) {
  static constexpr rtl::TUtf8Scan kScan(
      rtl::TAsciiSet::Where([](char32_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }), true, ':',
      10);
  const std::string text = MakeText(line, static_cast<std::size_t>(state.range(0)));
  std::size_t colons = 0;
  auto onColon = [&colons](std::string_view, std::size_t) { ++colons; };
  for (auto _ : state) benchmark::DoNotOptimize(kScan.End(text, 0, onColon));
  benchmark::DoNotOptimize(colons);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

constexpr std::string_view kTranslationUnit =
    "      <trans-unit id=\"MainForm.Panel0.Button12.Caption\">\n"
    "        <source>Open the translation project number 12</source>\n"
    "        <target>打开第 12 号翻译项目，检查未翻译的字符串</target>\n"
    "        <note xml:lang=\"en-US\">Reviewed for release 12</note>\n"
    "        <prop-group name=\"UVOFieldProp\">\n"
    "          <prop prop-type=\"Created\">46373.5352763426</prop>\n"
    "          <prop prop-type=\"Status\">1</prop>\n"
    "        </prop-group>\n"
    "      </trans-unit>\n";

void BM_Utf8ScanAscii(benchmark::State& state) {
  Scan(state, "<p class=\"note\">Open the translation project and check the strings.</p>\r\n");
}
void BM_Utf8ScanChinese(benchmark::State& state) {
  Scan(state, "打开翻译项目，检查未翻译的字符串并保存更改。第 12 行\r\n");
}
void BM_Utf8ScanTranslationFile(benchmark::State& state) {
  Scan(state, kTranslationUnit);
}

BENCHMARK(BM_Utf8ScanAscii)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ScanChinese)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ScanTranslationFile)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToStringAscii)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToStringChinese)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToStringWestern)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
