// The source tokenizer over Object Pascal and C++ units of 1 and 4 MB:
// stepping through a whole unit token by token, finding every occurrence of
// a word (as callers do, stepping past each hit), and the comment-skipping
// stepper. Items are tokens or hits; time per unit should grow with its
// size alone.
#include <benchmark/benchmark.h>

#include <string>

#include "translation/model/uvointlpars.h"

namespace {

using namespace uvobase;

// A unit of about Bytes characters made of routines with string literals,
// comments of every kind and, in C++, preprocessor directives.
AnsiString MakeUnit(bool Pascal, std::size_t Bytes) {
  AnsiString text;
  text.reserve(Bytes + 512);
  for (int n = 0; text.size() < Bytes; ++n) {
    const std::string id = std::to_string(n);
    if (Pascal) {
      text += "{ Routine " + id + " } procedure TForm1.Button" + id + "Click(Sender: TObject);\r\n";
      text += "var\r\n  S: string; // the caption\r\nbegin\r\n";
      text += "  S := Format('Item %d of ''" + id + "''', [Count]); (* shown *)\r\n";
      text += "  if S <> '' then Caption := S else Caption := 'none';\r\nend;\r\n\r\n";
    } else {
      text += "#define BUTTON_" + id + " " + id + " /* id */\r\n";
      text += "void __fastcall TForm1::Button" + id + "Click(TObject *Sender)\r\n{\r\n";
      text += "  String s = Format(\"Item %d of \\\"" + id + "\\\"\", ARRAYOFCONST((Count))); // shown\r\n";
      text += "  Caption = s.IsEmpty() ? String('-') : s;\r\n}\r\n\r\n";
    }
  }
  return text;
}

const AnsiString& Unit(bool Pascal, std::size_t Bytes) {
  static const AnsiString pascal1 = MakeUnit(true, 1 << 20);
  static const AnsiString pascal4 = MakeUnit(true, 4 << 20);
  static const AnsiString cpp1 = MakeUnit(false, 1 << 20);
  static const AnsiString cpp4 = MakeUnit(false, 4 << 20);
  if (Pascal) return Bytes == (1u << 20) ? pascal1 : pascal4;
  return Bytes == (1u << 20) ? cpp1 : cpp4;
}

const String& FileName(bool Pascal) {
  static const String pascal = u"Unit1.pas";
  static const String cpp = u"Unit1.cpp";
  return Pascal ? pascal : cpp;
}

void Report(benchmark::State& state, const AnsiString& text, std::int64_t items) {
  state.SetItemsProcessed(items);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["per_unit"] = static_cast<double>(items) / static_cast<double>(state.iterations());
}

void BM_NextToken(benchmark::State& state) {
  const bool pascal = state.range(0) != 0;
  const AnsiString& text = Unit(pascal, static_cast<std::size_t>(state.range(1)) << 20);
  TIntlParser parser;
  std::int64_t tokens = 0;
  for (auto _ : state) {
    parser.InitParser(FileName(pascal), false, text.c_str());
    while (parser.NextToken(1, false, false, false)) ++tokens;
  }
  Report(state, text, tokens);
}

void BM_FindEveryOccurrence(benchmark::State& state) {
  const bool pascal = state.range(0) != 0;
  const AnsiString& text = Unit(pascal, static_cast<std::size_t>(state.range(1)) << 20);
  TIntlParser parser;
  std::int64_t hits = 0;
  for (auto _ : state) {
    parser.InitParser(FileName(pascal), true, text.c_str());
    while (parser.FindSingleToken("Caption", nullptr, false, false, false)) {
      ++hits;
      parser.SkipCurrToken();
    }
  }
  Report(state, text, hits);
}

void BM_SkippingComments(benchmark::State& state) {
  const bool pascal = state.range(0) != 0;
  const AnsiString& text = Unit(pascal, static_cast<std::size_t>(state.range(1)) << 20);
  TIntlParser parser;
  std::int64_t tokens = 0;
  for (auto _ : state) {
    parser.InitParser(FileName(pascal), false, text.c_str());
    for (;;) {
      if (pascal)
        parser.NextToken_SkippingPASComments(1);
      else
        parser.NextToken_SkippingComments(1);
      if (parser.CurrToken().empty()) break;
      ++tokens;
    }
  }
  Report(state, text, tokens);
}

// {Object Pascal, C++} x {1, 4} MB.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"pascal", "MB"})->ArgsProduct({{1, 0}, {1, 4}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NextToken)->Apply(Sizes);
BENCHMARK(BM_FindEveryOccurrence)->Apply(Sizes);
BENCHMARK(BM_SkippingComments)->Apply(Sizes);

}  // namespace
