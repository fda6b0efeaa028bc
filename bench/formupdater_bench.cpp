// The form updater's merge of a form's values into the form's notes, for
// forms of 10 000 and 50 000 properties, ten to a component: the form as the
// notes knew it, its components in reverse order, and every other component
// renamed (its items unused, new ones for the new name). Each case must stay
// within three times the unchanged one, and items per second should not fall
// as the form grows. Items are the form's properties.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchfolder.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/model/uvointoptionprop.h"

namespace {

using namespace mfm160;
using namespace uvobase;

enum TChange { chNone, chReordered, chHalfRenamed };

std::string Component(Integer Index, bool Renamed) {
  const std::string n = std::to_string(Index);
  return "  object Button" + n + (Renamed ? "x" : "") + ": TButton\r\n    Caption = 'Caption " + n +
         "'\r\n    Hint = 'Hint " + n + "'\r\n    Left = " + std::to_string(Index % 700) +
         "\r\n    Top = " + std::to_string(Index % 500) +
         "\r\n    Width = 75\r\n    Height = 25\r\n    TabOrder = " + n + "\r\n    Tag = " + n +
         "\r\n    HelpKeyword = 'key" + n + "'\r\n    Text = 'Text " + n + "'\r\n  end\r\n";
}

std::string FormText(Integer Components, TChange Change) {
  std::string text = "object Form1: TForm1\r\n";
  for (Integer i = 0; i < Components; ++i) {
    const Integer index = Change == chReordered ? Components - 1 - i : i;
    text += Component(index, Change == chHalfRenamed && index % 2 == 1);
  }
  return text + "end\r\n";
}

// Sets up the merge of one form against notes in memory, so that only the
// merge is measured.
class TBenchUpdater : public TMFMUpdater {
 public:
  bool Prepare(const String& Form, const ComPtr<IUVONotesFile>& Previous) {
    FUpdateFromOrig = true;
    FOrigLCID = 0x0409;
    FXlatLCID = 0x0407;
    FCurrName = Form;
    FNewNotesFile = Previous;
    return ReadSourceFile(Form);
  }
  ComPtr<IUVONotesFile> Notes() const { return FNewNotesFile; }
};

class TBenchEnvironment {
 public:
  TBenchEnvironment() {
    folder_.UseOwnRegistry();
    package_ = LoadPackage(Utf8ToString(MFM160_FILE));
    UVOINTOptionProps->AutomaticallyQueryRepository->SetValue(false);
  }
  ~TBenchEnvironment() { UnloadPackage(package_); }
  String Path(const std::string& Name) const { return Utf8ToString(folder_.Path(Name)); }

 private:
  TBenchFolder folder_{"formupdater_bench"};
  TPackageHandle package_ = 0;
};

void BM_UpdateForm(benchmark::State& state) {
  static const TBenchEnvironment environment;
  const auto properties = static_cast<Integer>(state.range(0));
  const auto change = static_cast<TChange>(state.range(1));
  const String original = environment.Path("Original.mfm");
  const String changed = environment.Path("Changed.mfm");
  WriteFileAtomically(original, FormText(properties / 10, chNone));
  WriteFileAtomically(changed, FormText(properties / 10, change));
  const auto updater = MakeInterfaced<TBenchUpdater>();
  TStats stats;
  if (!updater->Prepare(original, nullptr) || !updater->UpdateFile(stats)) {
    state.SkipWithError("the first update failed");
    return;
  }
  const ComPtr<IUVONotesFile> previous = updater->Notes();
  // Once untimed, so that the first timed update does not pay for the
  // memory the process takes from the system.
  if (!updater->Prepare(changed, previous) || !updater->UpdateFile(stats)) {
    state.SkipWithError("the update failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool read = updater->Prepare(changed, previous);
    state.ResumeTiming();
    if (!read || !updater->UpdateFile(stats)) {
      state.SkipWithError("the update failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * properties);
}

}  // namespace

BENCHMARK(BM_UpdateForm)
    ->ArgsProduct({{10000, 50000}, {chNone, chReordered, chHalfRenamed}})
    ->ArgNames({"properties", "change"})
    ->Unit(benchmark::kMillisecond);
