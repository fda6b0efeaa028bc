// Code-page conversion of whole files: a megabyte of translation text in the
// Simplified Chinese code page (mostly double-byte characters with ASCII
// markup) and in the Western one, each way. Items are characters.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win/codepages.h"

namespace {

constexpr std::size_t kFileSize = 1 << 20;

// Lines of the given text repeated until the file holds about kFileSize bytes
// in the code page.
std::u16string MakeText(std::u16string_view line, win::UINT codePage) {
  const std::size_t lineBytes = win::StringToAnsi(line, codePage).size();
  std::u16string text;
  text.reserve(line.size() * (kFileSize / lineBytes + 1));
  while (text.size() / line.size() * lineBytes < kFileSize) text += line;
  return text;
}

const std::u16string& ChineseText() {
  static const std::u16string text =
      MakeText(u"  Caption = '打开翻译项目，检查未翻译的字符串并保存更改。' // 第 12 行\r\n", 936);
  return text;
}

const std::u16string& WesternText() {
  static const std::u16string text =
      MakeText(u"  Caption = 'Übersetzung öffnen, Menüs prüfen – Größe 12 €' // line 12\r\n", 1252);
  return text;
}

void Report(benchmark::State& state, std::size_t characters, std::size_t bytes) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * characters));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void ToAnsi(benchmark::State& state, const std::u16string& text, win::UINT codePage) {
  const std::size_t bytes = win::StringToAnsi(text, codePage).size();
  for (auto _ : state) benchmark::DoNotOptimize(win::StringToAnsi(text, codePage));
  Report(state, text.size(), bytes);
}

void FromAnsi(benchmark::State& state, const std::u16string& text, win::UINT codePage) {
  const std::string bytes = win::StringToAnsi(text, codePage);
  for (auto _ : state) benchmark::DoNotOptimize(win::AnsiToString(bytes, codePage));
  Report(state, text.size(), bytes.size());
}

void BM_ChineseToAnsi936(benchmark::State& state) {
  ToAnsi(state, ChineseText(), 936);
}
void BM_ChineseFromAnsi936(benchmark::State& state) {
  FromAnsi(state, ChineseText(), 936);
}
void BM_WesternToAnsi1252(benchmark::State& state) {
  ToAnsi(state, WesternText(), 1252);
}
void BM_WesternFromAnsi1252(benchmark::State& state) {
  FromAnsi(state, WesternText(), 1252);
}

BENCHMARK(BM_ChineseToAnsi936);
BENCHMARK(BM_ChineseFromAnsi936);
BENCHMARK(BM_WesternToAnsi1252);
BENCHMARK(BM_WesternFromAnsi1252);

}  // namespace
