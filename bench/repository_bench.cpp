// The translation repository with 10k and 100k records in three languages
// (English, German, Chinese): reading and saving the TMX file, looking up
// translations, and filling in a language the repository has never seen.
// Beside them, the work no implementation can avoid: pugixml alone parsing
// and writing the same file, and ICU building the three sorted indexes of
// the same texts from collation sort keys. Items are records or lookups.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/benchfolder.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/localetable.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoxmlutils.h"

namespace {

using namespace uvobase;

const String kEn = u"en-US";
const String kDe = u"de-DE";
const String kZh = u"zh-CN";
const String kFr = u"fr-FR";
constexpr LCID kEnglish = 0x0409;
constexpr LCID kGerman = 0x0407;
constexpr LCID kChinese = 0x0804;
constexpr Integer kLookups = 10000;
constexpr Integer kNewTranslations = 10000;

// The units the repository needs, started once for the whole run, with a
// registry and a directory of their own, removed at the end.
class TBenchEnvironment {
 public:
  TBenchEnvironment() {
    folder_.UseOwnRegistry();
    units_.emplace("Uvonewrepositoryengine");
  }

  String File(const std::string& name) const { return Utf8ToString(folder_.Path(name)); }

 private:
  TBenchFolder folder_{"repository_bench"};
  std::optional<uvobase::TStartedEngineUnits> units_;
};

TBenchEnvironment& Environment() {
  static TBenchEnvironment environment;
  return environment;
}

// Texts of user-interface strings: a few words each, drawn from a small
// vocabulary per language, with a number so that most texts are distinct
// and some are shared.
struct TTexts {
  std::vector<String> En, De, Zh;
};

TTexts MakeTexts(Integer count) {
  static const std::vector<String> en = {u"Open",   u"the",    u"file",   u"Save",    u"project",  u"translation",
                                         u"cannot", u"find",   u"user's", u"co-op",   u"settings", u"Window",
                                         u"Delete", u"record", u"is",     u"missing", u"Language", u"Print"};
  static const std::vector<String> de = {u"Öffnen",  u"die",   u"Datei",  u"Speichern", u"Projekt", u"Übersetzung",
                                         u"kann",    u"nicht", u"finden", u"Größe",     u"Straße",  u"Fenster",
                                         u"Löschen", u"Satz",  u"fehlt",  u"Sprache",   u"Drucken", u"ändern"};
  static const std::vector<String> zh = {u"打开", u"文件", u"保存", u"项目",   u"翻译", u"无法",
                                         u"找到", u"设置", u"窗口", u"删除",   u"记录", u"缺少",
                                         u"语言", u"打印", u"资源", u"字符串", u"检查", u"更改"};
  std::mt19937 random(static_cast<unsigned>(count));
  const auto phrase = [&](const std::vector<String>& words, const String& gap, Integer n) {
    String text;
    const int length = 2 + static_cast<int>(random() % 5);
    for (int i = 0; i < length; ++i) text += (i ? gap : String()) + words[random() % words.size()];
    return text + gap + IntToStr(n % (count / 4 + 1));
  };
  TTexts texts;
  for (Integer i = 0; i < count; ++i) {
    texts.En.push_back(phrase(en, u" ", i));
    texts.De.push_back(phrase(de, u" ", i));
    texts.Zh.push_back(phrase(zh, u"", i));
  }
  return texts;
}

const TTexts& TextsOf(Integer count) {
  static std::map<Integer, TTexts> texts;
  auto it = texts.find(count);
  if (it == texts.end()) it = texts.emplace(count, MakeTexts(count)).first;
  return it->second;
}

String MakeFile(Integer count) {
  const String name = Environment().File("repository" + std::to_string(count) + ".tmx");
  const TTexts& texts = TextsOf(count);
  const ComPtr<TUVORepository> rep = MakeInterfaced<TUVORepository>();
  rep->BeginUpdate();
  for (Integer i = 0; i < count; ++i) {
    const ComPtr<IUVORepositoryRecord> rec = rep->AddRecord();
    rec->Put(kEn, texts.En[static_cast<std::size_t>(i)]);
    rec->Put(kDe, texts.De[static_cast<std::size_t>(i)]);
    rec->Put(kZh, texts.Zh[static_cast<std::size_t>(i)]);
    if (i % 10 == 0) rec->SetContext(u"Form" + IntToStr(i));
  }
  rep->EndUpdate();
  rep->SaveAs(name);
  return name;
}

const String& FileOf(Integer count) {
  static std::map<Integer, String> files;
  auto it = files.find(count);
  if (it == files.end()) it = files.emplace(count, MakeFile(count)).first;
  return it->second;
}

void Report(benchmark::State& state, std::int64_t items, std::size_t bytes) {
  state.SetItemsProcessed(state.iterations() * items);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Read the file into a repository of its own.
void BM_RepositoryLoad(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto rep = MakeInterfaced<TUVORepository>();
    state.ResumeTiming();
    rep->LoadFromFile(name);
    benchmark::DoNotOptimize(rep->GetRecCount());
    state.PauseTiming();
    rep.Reset();
    state.ResumeTiming();
  }
  Report(state, state.range(0), ReadFileBytes(name).size());
}

// Write the whole file again and put it in place of the old one.
void BM_RepositorySave(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  const auto rep = MakeInterfaced<TUVORepository>();
  rep->LoadFromFile(name);
  for (auto _ : state) rep->Save();
  Report(state, state.range(0), ReadFileBytes(name).size());
}

// Look up the German translations of 10k English texts of the repository.
void BM_RepositoryLookup(benchmark::State& state) {
  const auto count = static_cast<Integer>(state.range(0));
  const String& name = FileOf(count);
  UVORepositoryGetRepository()->LoadFromFile(name);
  const TTexts& texts = TextsOf(count);
  const auto list = MakeInterfaced<TUVOWideStringList>();
  for (auto _ : state) {
    for (Integer i = 0; i < kLookups; ++i)
      UVORepositoryGetString(texts.En[static_cast<std::size_t>(i * 7919 % count)], kEnglish, list, kGerman, u"");
    benchmark::DoNotOptimize(list->Count());
  }
  UVORepositoryGetRepository()->New();
  Report(state, kLookups, 0);
}

// Give 10k records of the repository a French translation: each text moves
// its record from the start of the new index to its place.
void BM_RepositoryNewLanguage(benchmark::State& state) {
  const auto count = static_cast<Integer>(state.range(0));
  const auto items = static_cast<Integer>(state.range(1));
  const String& name = FileOf(count);
  const TTexts& texts = TextsOf(count);
  for (auto _ : state) {
    state.PauseTiming();
    auto rep = MakeInterfaced<TUVORepository>();
    rep->LoadFromFile(name);
    state.ResumeTiming();
    for (Integer i = 0; i < items; ++i) {
      const Integer at = static_cast<Integer>(static_cast<std::int64_t>(i) * 7919 % count);
      rep->GetRecord(at)->Put(kFr, u"Le " + texts.De[static_cast<std::size_t>(at)]);
    }
    benchmark::DoNotOptimize(rep->GetIndex(3)->GetCount());
    state.PauseTiming();
    rep.Reset();
    state.ResumeTiming();
  }
  Report(state, items, 0);
}

constexpr unsigned kPugiParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype;

void BM_PugixmlParse(benchmark::State& state) {
  const std::string bytes = ReadFileBytes(FileOf(static_cast<Integer>(state.range(0))));
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size(), kPugiParseOptions, pugi::encoding_utf8));
  }
  Report(state, state.range(0), bytes.size());
}

void BM_PugixmlWrite(benchmark::State& state) {
  const std::string bytes = ReadFileBytes(FileOf(static_cast<Integer>(state.range(0))));
  const std::string copy = StringToUtf8(Environment().File("pugixml.tmx"));
  pugi::xml_document doc;
  doc.load_buffer(bytes.data(), bytes.size(), kPugiParseOptions, pugi::encoding_utf8);
  for (auto _ : state) benchmark::DoNotOptimize(doc.save_file(copy.c_str(), "", pugi::format_raw));
  Report(state, state.range(0), bytes.size());
}

// The three indexes from ICU sort keys: one key per text, then a sort of
// the records by key, per language.
void BM_IcuIndexBuild(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const TTexts& texts = TextsOf(static_cast<Integer>(count));
  struct TLanguage {
    LCID Locale;
    const std::vector<String>* Texts;
  };
  const TLanguage languages[] = {{kEnglish, &texts.En}, {kGerman, &texts.De}, {kChinese, &texts.Zh}};
  std::vector<std::unique_ptr<UCollator, decltype(&ucol_close)>> collators;
  for (const TLanguage& language : languages) {
    UErrorCode status = U_ZERO_ERROR;
    collators.emplace_back(ucol_open(win::IcuLocaleName(language.Locale).c_str(), &status), &ucol_close);
    ucol_setAttribute(collators.back().get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  }
  for (auto _ : state) {
    for (std::size_t l = 0; l < 3; ++l) {
      std::vector<std::string> keys(count);
      for (std::size_t i = 0; i < count; ++i) {
        const String& text = (*languages[l].Texts)[i];
        const auto length = static_cast<int32_t>(text.size());
        keys[i].resize(4 * text.size() + 16);
        const int32_t needed =
            ucol_getSortKey(collators[l].get(), text.data(), length, reinterpret_cast<uint8_t*>(keys[i].data()),
                            static_cast<int32_t>(keys[i].size()));
        keys[i].resize(static_cast<std::size_t>(needed));
      }
      std::vector<std::size_t> order(count);
      std::iota(order.begin(), order.end(), std::size_t{0});
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
      benchmark::DoNotOptimize(order.data());
    }
  }
  Report(state, state.range(0), 0);
}

BENCHMARK(BM_RepositoryLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcuIndexBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepositorySave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepositoryLookup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepositoryNewLanguage)
    ->Args({10000, kNewTranslations})
    ->Args({100000, kNewTranslations})
    ->Args({100000, 100000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
