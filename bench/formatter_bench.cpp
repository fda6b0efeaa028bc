// Format Document against HTML Tidy indenting the same page, like with like:
// each runs as a program of its own on a file of 1, 4 and 16 MB (this
// program started again to read, build and format the page, as the command
// builds it), timed by the processor time the child used, user and system,
// with its peak memory beside it as a multiple of the page. Both should grow
// linearly; the ratio to Tidy is what to watch. The formatter alone on a
// document built once, in this process, shows its own share.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchfolder.h"
#include "html/designer/markup/htmlformatter.h"
#include "html/designer/markup/mldombuilder.h"

extern char** environ;

namespace {

// The argument that makes this program format the file after it instead of
// running the benchmarks.
constexpr const char* kFormatArgument = "--format-document";
// The argument that makes this program measure the program after it.
constexpr const char* kMeasureArgument = "--measure-program";

std::string FormatterPage(std::size_t size) {
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
      "<title>t</title>\n</head>\n<body>\n";
  for (int i = 0; page.size() < size; ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more\n  on a second line, long enough to wrap at the margin "
            "of the formatter's default settings once the line holds the rest of it</p>\n  <!-- note --><br>\n"
            "  <table><tr><td align=\"left\">cell</td></tr></table>\n</div>\n";
  }
  return page + "</body>\n</html>\n";
}

// The page's file as the command reads it: the code editor's text, UTF-8,
// read once (as Tidy reads its file once), no layout recorded, the formatter
// at a margin of 250 as Tidy is given.
int FormatFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  markup::TMLSymbolManager manager;
  manager.SetTagCase(markup::tcAsWritten);
  markdesk::TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.BuildDOM(std::move(text), u"page.html");
  markdesk::THTMLFormatter formatter(&builder.DOM());
  formatter.WrapCol = 250;
  const std::string& out = formatter.GetOutputText();
  std::FILE* devnull = std::fopen("/dev/null", "wb");
  std::fwrite(out.data(), 1, out.size(), devnull);
  std::fclose(devnull);
  builder.SetMLSymbolManager(nullptr);
  return 0;
}

// Starts Arguments as a program, its output dropped, and waits for it.
rusage Spawn(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  rusage usage{};
  int status = 0;
  if (failed == 0) wait4(child, &status, 0, &usage);
  return usage;
}

// The measurer: runs the program after the file's name and writes the
// processor time it used, user and system in microseconds, and its peak memory
// in kilobytes to the file. A program's peak as the system reports it
// counts the memory of the process it was started from too; started from
// this small process rather than the benchmark's, that is next to nothing.
int MeasureProgram(const char* result, char** command) {
  std::vector<std::string> arguments;
  for (; *command; ++command) arguments.emplace_back(*command);
  const rusage usage = Spawn(arguments);
  const auto microseconds = [](const timeval& time) {
    return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
  };
  std::ofstream(result) << microseconds(usage.ru_utime) + microseconds(usage.ru_stime) << ' ' << usage.ru_maxrss;
  return 0;
}

struct TChildUsage {
  double Seconds = 0;
  long PeakKb = 0;
};

// Runs Command as a program through the measurer and gives what it used.
TChildUsage RunChild(const TBenchFolder& folder, const std::vector<std::string>& command) {
  const std::string result = folder.Path("usage.txt");
  std::vector<std::string> arguments = {"/proc/self/exe", kMeasureArgument, result};
  arguments.insert(arguments.end(), command.begin(), command.end());
  Spawn(arguments);
  std::ifstream in(result);
  long long microseconds = 0;
  TChildUsage usage;
  in >> microseconds >> usage.PeakKb;
  usage.Seconds = static_cast<double>(microseconds) / 1e6;
  return usage;
}

// Times each run of a program on the page by the processor time it used,
// and reports its peak memory in megabytes and as a multiple of the page.
// The program's peak on a page of one paragraph, its libraries and what it
// reads before any page, is fixed_mb; page_x is what the page adds to it, as
// a multiple of the page.
void MeasureChild(benchmark::State& state, std::vector<std::string> (*command)(const std::string&)) {
  const TBenchFolder folder("formatter_bench");
  const std::string file = folder.Path("page.html");
  std::ofstream(file, std::ios::binary) << "<html><body><p>x</p></body></html>\n";
  const long fixedKb = RunChild(folder, command(file)).PeakKb;
  const std::string page = FormatterPage(static_cast<std::size_t>(state.range(0)) << 20);
  std::ofstream(file, std::ios::binary) << page;
  long peakKb = 0;
  for (auto _ : state) {
    const TChildUsage usage = RunChild(folder, command(file));
    state.SetIterationTime(usage.Seconds);
    peakKb = std::max(peakKb, usage.PeakKb);
  }
  state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["peak_per_page"] = static_cast<double>(peakKb) * 1024.0 / static_cast<double>(page.size());
  state.counters["fixed_mb"] = static_cast<double>(fixedKb) / 1024.0;
  state.counters["page_x"] = static_cast<double>(peakKb - fixedKb) * 1024.0 / static_cast<double>(page.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

std::vector<std::string> FormatterCommand(const std::string& file) {
  return {"/proc/self/exe", kFormatArgument, file};
}

std::vector<std::string> TidyCommand(const std::string& file) {
  return {"tidy", "-q", "-i", "-w", "250", "-o", "/dev/null", file};
}

void BM_FormatDocumentProcess(benchmark::State& state) {
  MeasureChild(state, FormatterCommand);
}
BENCHMARK(BM_FormatDocumentProcess)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TidyIndentProcess(benchmark::State& state) {
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) {
    state.SkipWithError("tidy is not installed");
    return;
  }
  MeasureChild(state, TidyCommand);
}
BENCHMARK(BM_TidyIndentProcess)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FormatOnly(benchmark::State& state) {
  const std::string page = FormatterPage(static_cast<std::size_t>(state.range(0)) << 20);
  markup::TMLSymbolManager manager;
  markdesk::TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.BuildDOM(std::string(page), u"page.html");
  for (auto _ : state) {
    markdesk::THTMLFormatter formatter(&builder.DOM());
    formatter.WrapCol = 250;
    benchmark::DoNotOptimize(formatter.GetOutputText());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  builder.SetMLSymbolManager(nullptr);
}
BENCHMARK(BM_FormatOnly)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kFormatArgument) == 0) return FormatFile(argv[2]);
  if (argc > 3 && std::strcmp(argv[1], kMeasureArgument) == 0) return MeasureProgram(argv[2], argv + 3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
