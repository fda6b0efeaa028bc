// Sorting a string list of 10^5 random words, as a translation list sorts its
// entries: every comparison is a locale-aware AnsiCompareText (or
// AnsiCompareStr for a case-sensitive list). Items are words sorted.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int kWords = 100000;

// Lower-case words of 3 to 12 letters with a capital, an accented letter or
// a hyphen now and then, from a fixed seed so every run sorts the same list.
const std::vector<rtl::String>& Words() {
  static const std::vector<rtl::String> words = [] {
    const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz";
    const std::u16string rare = u"ABCDEÄÖÜäöüéèß-'";
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<std::size_t> rareLetter(0, rare.size() - 1);
    std::bernoulli_distribution isRare(0.05);
    std::vector<rtl::String> out(kWords);
    for (rtl::String& word : out) {
      for (int n = length(random); n > 0; --n)
        word += isRare(random) ? rare[rareLetter(random)] : letters[letter(random)];
    }
    return out;
  }();
  return words;
}

void SortList(benchmark::State& state, bool caseSensitive) {
  rtl::SetCollationLocale("en");
  rtl::TStringList list;
  list.SetCaseSensitive(caseSensitive);
  for (auto _ : state) {
    state.PauseTiming();
    list.Clear();
    for (const rtl::String& word : Words()) list.Add(word);
    state.ResumeTiming();
    list.Sort();
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}

void BM_StringListSortIgnoringCase(benchmark::State& state) {
  SortList(state, false);
}
void BM_StringListSortCaseSensitive(benchmark::State& state) {
  SortList(state, true);
}

BENCHMARK(BM_StringListSortIgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringListSortCaseSensitive)->Unit(benchmark::kMillisecond);

}  // namespace
