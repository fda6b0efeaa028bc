// The form updater's merge of a form's values into the form's notes, for
// forms of 10 000 and 50 000 properties, ten to a component: the form as the
// notes knew it, its components in reverse order, and every other component
// renamed (its items unused, new ones for the new name). Each case must stay
// within three times the unchanged one, and items per second should not fall
// as the form grows. Items are the form's properties.
//
// BM_FormRunMemory runs the stand-alone manager's "-I" as a program over a
// project of one such form of 50,000 components (12.5 MB) and one language,
// three times: the first run (no notes yet), the run after every other
// component was renamed, and the run with nothing changed. It reports each
// run's peak memory (the child's max RSS) in MB and as a multiple of the
// form's size, which must stay small.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/benchfolder.h"
#include "bench/benchupdaterun.h"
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

// The form's text, handed to Put a component at a time.
void PutForm(Integer Components, TChange Change, const std::function<void(const std::string&)>& Put) {
  Put("object Form1: TForm1\r\n");
  for (Integer i = 0; i < Components; ++i) {
    const Integer index = Change == chReordered ? Components - 1 - i : i;
    Put(Component(index, Change == chHalfRenamed && index % 2 == 1));
  }
  Put("end\r\n");
}

std::string FormText(Integer Components, TChange Change) {
  std::string text;
  PutForm(Components, Change, [&](const std::string& Part) { text += Part; });
  return text;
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

// The manager's "-I" run over Project as a child process: its peak memory
// in bytes, or -1 when it did not start or did not end with exit code 0.
double RunUpdate(const std::string& Project) {
  rusage usage{};
  if (RunUpdateProcess(UVOTM_FILE, Project, &usage) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

// The form of 50,000 components is written a component at a time, with a
// modification time Age seconds in the past, so that a later form is seen
// as changed whatever the file system's time steps. A child's peak memory
// starts from this process's (the child begins as a copy of it): this
// process never holds a whole form.
void WriteForm(const std::string& File, TChange Change, int Age) {
  {
    std::ofstream out(File, std::ios::binary);
    PutForm(50000, Change, [&](const std::string& Part) { out << Part; });
  }
  std::filesystem::last_write_time(File, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(Age));
}

void BM_FormRunMemory(benchmark::State& state) {
  const TBenchFolder folder("formrun_bench");
  folder.UseOwnRegistry();
  WriteBenchProject(folder.Path("Bench.kvwproj"), {"Form1.mfm"}, {"$00000407*DEU*DEU"});
  const std::string form = folder.Path("Form1.mfm");
  double size = 0;
  double peaks[3] = {};
  for (auto _ : state) {
    std::filesystem::remove_all(folder.Path("DEU"));
    WriteForm(form, chNone, 120);
    size = static_cast<double>(std::filesystem::file_size(form));
    peaks[0] = RunUpdate(folder.Path("Bench.kvwproj"));
    WriteForm(form, chHalfRenamed, 60);
    peaks[1] = RunUpdate(folder.Path("Bench.kvwproj"));
    peaks[2] = RunUpdate(folder.Path("Bench.kvwproj"));
    if (peaks[0] < 0 || peaks[1] < 0 || peaks[2] < 0) state.SkipWithError("a run failed or reported errors");
  }
  const char* const runs[3] = {"first", "changed", "unchanged"};
  for (int r = 0; r < 3; ++r) {
    state.counters[std::string(runs[r]) + "_MB"] = peaks[r] / 1e6;
    state.counters[std::string(runs[r]) + "_x"] = peaks[r] / size;
  }
  state.counters["form_MB"] = size / 1e6;
}

}  // namespace

BENCHMARK(BM_FormRunMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_UpdateForm)
    ->ArgsProduct({{10000, 50000}, {chNone, chReordered, chHalfRenamed}})
    ->ArgNames({"properties", "change"})
    ->Unit(benchmark::kMillisecond);
