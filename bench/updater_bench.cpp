// The updater's merge of a source's strings into its translation file, for
// files of 10 000 and 50 000 strings of which a tenth changed and a twentieth
// vanished, the source keeping the order of the old items or reversing it
// (then every old item is passed over before its string comes). The merge
// must stay linear: items per second should not fall with the size. Items
// are the old translation items.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchfolder.h"
#include "platform/rtl/fileutils.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvotranslatorupdater.h"
#include "translation/model/uvoxmlutils.h"

namespace {

using namespace uvobase;

class TBenchNotes : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".bnf"; }
  String GetType() override { return u"bench"; }
};

class TBenchMgr : public TUVOTranslatorMgr {
 public:
  TBenchMgr(const String&, bool) : TUVOTranslatorMgr(TranslatorMgrClass<TBenchMgr>()) {}
  static TUVOBaseNotesFileClass GetNotesClass() { return NotesFileClass<TBenchNotes>(); }
};

// An updater whose current strings and old items are set up in memory, so
// that only the merge is measured.
class TBenchUpdater : public TUVOCustomUpdater {
 public:
  TBenchUpdater() : TUVOCustomUpdater(TranslatorMgrClass<TBenchMgr>()) {}

  bool LoadStrings(const String&) override { return false; }
  ComPtr<IUVOTranslatorCreator> GetXlatCreator() override { return nullptr; }
  bool GetProjectFiles(const String&) override { return false; }

  // Count old items, all translated; the source keeps every item but each
  // twentieth, and changes each tenth, in their order or Reversed.
  void Prepare(Integer Count, bool Reversed) {
    FUpdateFromOrig = true;
    FNewNotesFile = TBenchMgr::GetNotesClass().Create();
    FCurrStrings.Clear();
    std::vector<std::pair<String, String>> strings;
    const auto items = FNewNotesFile->GetItems();
    for (Integer i = 0; i < Count; ++i) {
      const String id = u"Form" + IntToStr(i / 50) + u".Label" + IntToStr(i);
      const String text = u"Caption of label " + IntToStr(i);
      const auto item = FNewNotesFile->CreateNotesItem();
      item->SetID(id);
      item->SetOrigText(text);
      item->SetXlatText(u"Beschriftung " + IntToStr(i));
      item->SetStatus(rsTranslated);
      items->Add(item);
      if (i % 20 == 7) continue;
      strings.emplace_back(id, i % 10 == 3 ? text + u" (new)" : text);
    }
    if (Reversed) std::reverse(strings.begin(), strings.end());
    for (const auto& [id, text] : strings) FCurrStrings.AddPair(id, String(), text);
  }
  bool Merge() {
    TStats stats;
    return UpdateFile(stats);
  }
};

// The units the merge needs, with a registry and a directory of their own.
class TBenchEnvironment {
 public:
  TBenchEnvironment() {
    folder_.UseOwnRegistry();
    units_.emplace("Uvointoptionprop");
    UVOINTOptionProps->AutomaticallyQueryRepository->SetValue(false);
  }

 private:
  TBenchFolder folder_{"updater_bench"};
  std::optional<uvobase::TStartedEngineUnits> units_;
};

void BM_UpdaterMerge(benchmark::State& state) {
  static const TBenchEnvironment environment;
  const auto count = static_cast<Integer>(state.range(0));
  const auto updater = MakeInterfaced<TBenchUpdater>();
  for (auto _ : state) {
    state.PauseTiming();
    updater->Prepare(count, state.range(1) != 0);
    state.ResumeTiming();
    if (!updater->Merge()) state.SkipWithError("the merge failed");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_UpdaterMerge)
    ->ArgsProduct({{10000, 50000}, {0, 1}})
    ->ArgNames({"strings", "reversed"})
    ->Unit(benchmark::kMillisecond);
