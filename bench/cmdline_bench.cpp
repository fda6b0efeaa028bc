// The stand-alone manager's unattended update ("-I") run as the user runs it:
// the launcher started as a program on a project of 50, 100 or 200 forms and
// 3 target languages. Each run starts from no translation files, so every
// form is read, its notes written and its translated form built; a second
// benchmark runs again over files that are up to date. Items are forms times
// languages: the rate must stay flat as the project grows.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchfolder.h"

extern char** environ;

namespace {

constexpr int kLanguages = 3;
const char* const kLangDirs[kLanguages] = {"DEU", "FRA", "ITA"};

// A form with a caption, a list and a dozen controls, and its unit.
void WriteForm(const std::string& Dir, int Index) {
  const std::string name = "Form" + std::to_string(Index);
  std::ofstream form(Dir + "/" + name + ".mfm", std::ios::binary);
  form << "object " << name << ": T" << name << "\r\n  Caption = 'Window " << Index << "'\r\n";
  for (int c = 0; c < 12; ++c)
    form << "  object Button" << c << ": TButton\r\n    Left = " << 8 * c << "\r\n    Top = 16\r\n    Caption = 'Do "
         << c << "'\r\n    Hint = 'Does thing " << c << "'\r\n  end\r\n";
  form << "  object List: TListBox\r\n    Items.Strings = (\r\n      'One'\r\n      'Two'\r\n      'Three')\r\n  end\r\n"
       << "end\r\n";
  std::ofstream(Dir + "/" + name + ".pas", std::ios::binary)
      << "unit " << name << ";\r\ntype\r\n  T" << name << " = class(TForm)\r\n  end;\r\nend.\r\n";
}

void WriteProject(const std::string& File, int Forms) {
  std::ofstream project(File, std::ios::binary);
  project << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuorvanProject xmlns=\"urn:ondrelle:kvw:project\">\r\n"
          << "<PersonalityInfo><Option><Option Name=\"Personality\">RQV.Personality</Option>"
          << "<Option Name=\"ProjectType\">Base</Option><Option Name=\"Version\">1.0</Option></Option>"
          << "</PersonalityInfo>\r\n<RQV.Personality><Options><Options Name=\"BaseLang\">1033</Options></Options>"
          << "<Languages><Languages Name=\"Item0\">$00000407*DEU*DEU</Languages>"
          << "<Languages Name=\"Item1\">$0000040c*FRA*FRA</Languages>"
          << "<Languages Name=\"Item2\">$00000410*ITA*ITA</Languages></Languages><FileList>\r\n";
  for (int f = 0; f < Forms; ++f) project << "<File FileName=\"forms/Form" << f << ".mfm\" FileType=\"\"/>\r\n";
  project << "</FileList></RQV.Personality>\r\n</QuorvanProject>\r\n";
}

// The launcher with its arguments; its exit code (-1 when it did not end
// normally).
int Run(const std::string& Project) {
  std::string program = UVOTM_FILE;
  std::string option = "-I";
  std::string project = Project;
  char* argv[] = {program.data(), option.data(), project.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class TProject {
 public:
  explicit TProject(int Forms) : folder_("cmdline_bench." + std::to_string(Forms)) {
    folder_.UseOwnRegistry();
    std::filesystem::create_directories(folder_.Path("forms"));
    for (int f = 0; f < Forms; ++f) WriteForm(folder_.Path("forms"), f);
    WriteProject(File(), Forms);
  }
  std::string File() const { return folder_.Path("Bench.kvwproj"); }
  void RemoveTranslations() const {
    for (const char* dir : kLangDirs) std::filesystem::remove_all(folder_.Path(dir));
    std::filesystem::remove(folder_.Path("log.txt"));
  }

 private:
  TBenchFolder folder_;
};

void Report(benchmark::State& State, int Forms) {
  State.SetItemsProcessed(State.iterations() * Forms * kLanguages);
  State.counters["forms/s"] =
      benchmark::Counter(static_cast<double>(Forms * kLanguages), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IntegrationFirstRun(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  const TProject project(forms);
  for (auto _ : State) {
    State.PauseTiming();
    project.RemoveTranslations();
    State.ResumeTiming();
    if (Run(project.File()) != 0) State.SkipWithError("the run reported errors");
  }
  Report(State, forms);
}
BENCHMARK(BM_IntegrationFirstRun)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IntegrationUpToDate(benchmark::State& State) {
  const int forms = static_cast<int>(State.range(0));
  const TProject project(forms);
  if (Run(project.File()) != 0) State.SkipWithError("the first run reported errors");
  for (auto _ : State) {
    if (Run(project.File()) != 0) State.SkipWithError("the run reported errors");
  }
  Report(State, forms);
}
BENCHMARK(BM_IntegrationUpToDate)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
