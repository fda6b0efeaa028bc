// The stand-alone manager's unattended update ("-I") run as the user runs it:
// the launcher started as a program on a project of 100, 1,000 or 4,000
// forms and 2 target languages, against what the run cannot do with less:
// copying the same files into each language's folder (flushed to disk as
// every save of the run is, and not), and reading every file of the updated
// project once. The first run starts from no translation files, so every
// form is read, its notes written and its translated form built; the second
// runs again over files that are up to date and must write nothing. Items
// are forms times languages: the rate must stay flat as the project grows.
// The second run over a project of one form is what a run costs whatever
// the project's size: the program's start and end, its packages, the
// project and the log. A run over an unchanged project takes a few
// milliseconds, which the machine's state moves by a fifth, and a run that
// follows an idle moment by more: such runs, and the reading they are
// measured against, are made five times back to back for a measurement, and
// reported by the median of five measurements.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchfolder.h"
#include "bench/benchupdaterun.h"

namespace {

constexpr int kLanguages = 2;
const char* const kLangDirs[kLanguages] = {"DEU", "FRA"};

// A form with a caption, a list and a dozen controls, and its unit.
void WriteForm(const std::string& Dir, int Index) {
  const std::string name = "Form" + std::to_string(Index);
  std::ofstream form(Dir + "/" + name + ".mfm", std::ios::binary);
  form << "object " << name << ": T" << name << "\r\n  Caption = 'Window " << Index << "'\r\n";
  for (int c = 0; c < 12; ++c)
    form << "  object Button" << c << ": TButton\r\n    Left = " << 8 * c << "\r\n    Top = 16\r\n    Caption = 'Do "
         << c << "'\r\n    Hint = 'Does thing " << c << "'\r\n  end\r\n";
  form
      << "  object List: TListBox\r\n    Items.Strings = (\r\n      'One'\r\n      'Two'\r\n      'Three')\r\n  end\r\n"
      << "end\r\n";
  std::ofstream(Dir + "/" + name + ".pas", std::ios::binary)
      << "unit " << name << ";\r\ntype\r\n  T" << name << " = class(TForm)\r\n  end;\r\nend.\r\n";
}

void WriteProject(const std::string& File, int Forms) {
  std::vector<std::string> forms;
  for (int f = 0; f < Forms; ++f) forms.push_back("forms/Form" + std::to_string(f) + ".mfm");
  WriteBenchProject(File, forms, {"$00000407*DEU*DEU", "$0000040c*FRA*FRA"});
}

// Every regular file below Dir with its size and last-write time: what a
// run that writes nothing leaves as it was.
std::map<std::string, std::pair<std::int64_t, std::int64_t>> Stamps(const std::string& Dir) {
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> stamps;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir)) {
    struct stat info {};
    if (!entry.is_regular_file() || ::stat(entry.path().c_str(), &info) != 0) continue;
    stamps[entry.path().string()] = {info.st_size, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
  }
  return stamps;
}

class TProject {
 public:
  explicit TProject(int Forms) : folder_("cmdline_bench." + std::to_string(Forms)) {
    std::filesystem::create_directories(folder_.Path("forms"));
    for (int f = 0; f < Forms; ++f) WriteForm(folder_.Path("forms"), f);
    WriteProject(File(), Forms);
  }
  std::string File() const { return folder_.Path("Bench.kvwproj"); }
  // The launcher's run over the project, with the project's own settings
  // (each project's runs see only their own recently used files): its exit
  // code.
  int Run() const {
    folder_.UseOwnRegistry();
    return RunUpdateProcess(UVOTM_FILE, File());
  }
  std::string Path(const std::string& Name) const { return folder_.Path(Name); }
  void RemoveTranslations() const {
    for (const char* dir : kLangDirs) std::filesystem::remove_all(folder_.Path(dir));
    std::filesystem::remove(folder_.Path("log.txt"));
  }
  // Every file of the project and the run's settings but the log, which
  // each run adds to.
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> StampsButTheLog() const {
    auto stamps = Stamps(folder_.Path(""));
    stamps.erase(folder_.Path("log.txt"));
    return stamps;
  }
  // Updates the project once when no run (or a copy since) left it up to
  // date; false when that run reported errors.
  bool EnsureUpdated() {
    if (!updated_) updated_ = Run() == 0;
    return updated_;
  }
  void SetUpdated(bool Updated) { updated_ = Updated; }
  static std::string Read(const std::string& Name) {
    std::ifstream in(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  TBenchFolder folder_;
  bool updated_ = false;
};

// One project of each size for every benchmark: each first run is long.
TProject& ProjectOf(int Forms) {
  static std::map<int, std::unique_ptr<TProject>> projects;
  auto& project = projects[Forms];
  if (!project) project = std::make_unique<TProject>(Forms);
  return *project;
}

void Report(benchmark::State& State, int Forms) {
  State.SetItemsProcessed(State.iterations() * Forms * kLanguages);
  State.counters["forms/s"] =
      benchmark::Counter(static_cast<double>(Forms * kLanguages), benchmark::Counter::kIsIterationInvariantRate);
}

// The project of the benchmark's size, updated once by a first run.
TProject& UpdatedProject(benchmark::State& State) {
  TProject& project = ProjectOf(static_cast<int>(State.range(0)));
  if (!project.EnsureUpdated()) State.SkipWithError("the first run reported errors");
  return project;
}

// Untimed: the project as before its first run, written out to disk.
void RemoveTranslations(benchmark::State& State, TProject& Project) {
  State.PauseTiming();
  Project.RemoveTranslations();
  ::sync();
  State.ResumeTiming();
}

// The sizes: the largest run takes tens of seconds, once is enough.
void Sizes(benchmark::internal::Benchmark* Bench) {
  Bench->Arg(100)->Arg(1000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// What a run over an unchanged project is measured by: short, so repeated.
void Repeated(benchmark::internal::Benchmark* Bench) {
  Bench->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}
void RepeatedSizes(benchmark::internal::Benchmark* Bench) {
  Repeated(Bench->Arg(100)->Arg(1000)->Arg(4000));
}

void BM_IntegrationFirstRun(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  TProject& project = ProjectOf(forms);
  for (auto _ : State) {
    RemoveTranslations(State, project);
    const bool done = project.Run() == 0;
    project.SetUpdated(done);
    if (!done) State.SkipWithError("the run reported errors");
  }
  Report(State, forms);
}
BENCHMARK(BM_IntegrationFirstRun)->Apply(Sizes);

void BM_IntegrationUpToDate(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  TProject& project = UpdatedProject(State);
  const auto before = project.StampsButTheLog();
  for (auto _ : State) {
    if (project.Run() != 0) {
      State.SkipWithError("the run reported errors");
      break;
    }
  }
  if (!State.error_occurred() && project.StampsButTheLog() != before) State.SkipWithError("the runs wrote files");
  Report(State, forms);
}
BENCHMARK(BM_IntegrationUpToDate)->Apply(RepeatedSizes);
BENCHMARK(BM_IntegrationUpToDate)->Arg(1)->Apply(Repeated);

// Every file of the updated project read once: the sources, and each
// language's notes and translated forms.
void BM_ReadEveryFile(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  TProject& project = UpdatedProject(State);
  std::size_t bytes = 0;
  for (auto _ : State) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project.Path("")))
      if (entry.is_regular_file()) bytes += TProject::Read(entry.path().string()).size();
  }
  benchmark::DoNotOptimize(bytes);
  Report(State, forms);
}
BENCHMARK(BM_ReadEveryFile)->Apply(RepeatedSizes);

// Each form copied into each language's folder, Flush: flushed to disk (the
// file, then its folder) as each save of the run is.
void CopyForms(const TProject& Project, int Forms, bool Flush) {
  for (const char* lang : kLangDirs) {
    const std::string dir = Project.Path(std::string(lang) + "/forms");
    std::filesystem::create_directories(dir);
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int f = 0; f < Forms; ++f) {
      const std::string name = "/Form" + std::to_string(f) + ".mfm";
      const std::string bytes = TProject::Read(Project.Path("forms") + name);
      const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
      if (Flush) {
        ::fsync(fd);
        ::fsync(folder);
      }
      ::close(fd);
    }
    ::close(folder);
  }
}

void BM_CopyFlushed(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  TProject& project = ProjectOf(forms);
  project.SetUpdated(false);
  for (auto _ : State) {
    RemoveTranslations(State, project);
    CopyForms(project, forms, true);
  }
  Report(State, forms);
}
BENCHMARK(BM_CopyFlushed)->Apply(Sizes);

void BM_CopyUnflushed(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  TProject& project = ProjectOf(forms);
  project.SetUpdated(false);
  for (auto _ : State) {
    RemoveTranslations(State, project);
    CopyForms(project, forms, false);
  }
  Report(State, forms);
}
BENCHMARK(BM_CopyUnflushed)->Apply(Sizes);

}  // namespace
