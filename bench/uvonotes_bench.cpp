// Translation files of 1k, 10k and 50k items in XLIFF (and of one form's
// fifty, opened for the items only): opening and reading every item (into
// the document, or for the items only), writing the document, and saving
// the file; beside them pugixml alone parsing (from memory, and from the
// file), parsing and visiting what a load reads, and writing the same
// documents, the floor our DOM stands on.
// Items are translation items.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "bench/benchfolder.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvoxmlutils.h"

namespace {

using namespace uvobase;

class TBenchNotesFile : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".xlf"; }
  String GetType() override { return u"bench"; }
};

// The units the file class needs, started once for the whole run; and a
// directory of its own for the files, removed at the end.
class TBenchEnvironment {
 public:
  TBenchEnvironment() : units_("Uvoxmlutils") {}

  String File(const std::string& name) const { return Utf8ToString(folder_.Path(name)); }

 private:
  TBenchFolder folder_{"uvonotes_bench"};
  uvobase::TStartedEngineUnits units_;
};

TBenchEnvironment& Environment() {
  static TBenchEnvironment environment;
  return environment;
}

// A file as a form translator leaves it: every item translated, every
// fourth one with a comment and every third one with an earlier version.
String MakeFile(Integer count) {
  const String name = Environment().File("items" + std::to_string(count) + ".xlf");
  const ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
  file->GetStats()->SetOrigLCID(0x0409);
  file->GetStats()->SetXlatLCID(0x0804);
  file->GetStats()->SetOrigFileName(u"MainForm.dfm");
  file->GetStats()->SetVersion(u"9.0");
  for (Integer i = 0; i < count; ++i) {
    const ComPtr<IUVONotesItem> item = file->CreateNotesItem();
    const String n = IntToStr(i);
    item->SetID(u"MainForm.Panel" + IntToStr(i / 50) + u".Button" + n + u".Caption");
    item->SetOrigText(u"Open the translation project number " + n);
    item->SetXlatText(u"打开第 " + n + u" 号翻译项目，检查未翻译的字符串");
    item->SetStatus(rsTranslated);
    if (i % 4 == 0) item->SetComment(u"Reviewed for release " + n);
    if (i % 3 == 0) {
      item->SetPrevOrigText(0, u"Open project " + n);
      item->SetPrevXlatText(0, u"打开项目 " + n);
      item->MoveCurrentToHistory(u"release 1");
    }
    file->GetItems()->Add(item);
  }
  file->SaveAs(name);
  // Saved once more as read from disk, so the file has the layout every
  // later save writes.
  const ComPtr<TBenchNotesFile> reread = MakeInterfaced<TBenchNotesFile>();
  reread->Open(name);
  reread->Save();
  return name;
}

const String& FileOf(Integer count) {
  static std::map<Integer, String> files;
  auto it = files.find(count);
  if (it == files.end()) it = files.emplace(count, MakeFile(count)).first;
  return it->second;
}

ComPtr<TBenchNotesFile> Loaded(Integer count) {
  const ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
  file->Open(FileOf(count));
  file->GetItems();
  return file;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The processor time of every thread of the process, per iteration, from
// its making to Report: beside the time on the wall, what reading a large
// file's units on several threads costs in all.
class TProcessTime {
 public:
  void Report(benchmark::State& state) const {
    const double ms = static_cast<double>(std::clock() - start_) * 1000.0 / CLOCKS_PER_SEC;
    state.counters["cpu_all_threads_ms"] = ms / static_cast<double>(state.iterations());
  }

 private:
  const std::clock_t start_ = std::clock();
};

// Open and read every item.
void BM_UvonotesLoad(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  const TProcessTime time;
  for (auto _ : state) {
    const ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
    file->Open(name);
    benchmark::DoNotOptimize(file->GetItems()->GetCount());
  }
  time.Report(state);
  Report(state, ReadFileBytes(name).size());
}

// Open and read every item as the updater reads earlier notes, for their
// items only: split at Open, then each unit read straight from its bytes
// (the units the scanner declines parsed a batch at a time), the field
// groups parsed in batches of their own for the file class's own props.
void BM_UvonotesLoadItemsOnly(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  const TProcessTime time;
  for (auto _ : state) {
    const ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
    file->ReadItemsOnly();
    file->Open(name);
    benchmark::DoNotOptimize(file->GetItems()->GetCount());
  }
  time.Report(state);
  Report(state, ReadFileBytes(name).size());
}

// Open only: the file read and parsed and its header read, which isolates
// the document's cost within a load.
void BM_UvonotesOpen(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  for (auto _ : state) {
    const ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
    file->Open(name);
  }
  Report(state, ReadFileBytes(name).size());
}

// Open for the items only, as an update run opens the notes of a form: what
// a run over forms that did not change costs per file, the units not read.
void BM_UvonotesOpenItemsOnly(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  for (auto _ : state) {
    const ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
    file->ReadItemsOnly();
    file->Open(name);
  }
  Report(state, ReadFileBytes(name).size());
}

// Bring the document up to date with the items and write it, indented.
void BM_UvonotesWrite(benchmark::State& state) {
  const ComPtr<TBenchNotesFile> file = Loaded(static_cast<Integer>(state.range(0)));
  TMemoryStream content;
  for (auto _ : state) file->SaveNewNotes(content);
  Report(state, static_cast<std::size_t>(content.Size()));
}

// The whole save: statistics, the document, and the file replaced at once.
void BM_UvonotesSave(benchmark::State& state) {
  const ComPtr<TBenchNotesFile> file = Loaded(static_cast<Integer>(state.range(0)));
  for (auto _ : state) file->Save();
  Report(state, ReadFileBytes(file->GetFileName()).size());
}

struct TStringWriter : pugi::xml_writer {
  std::string result;
  void write(const void* data, size_t size) override { result.append(static_cast<const char*>(data), size); }
};

constexpr unsigned kPugiParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype;

void BM_PugixmlParse(benchmark::State& state) {
  const std::string bytes = ReadFileBytes(FileOf(static_cast<Integer>(state.range(0))));
  const TProcessTime time;
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size(), kPugiParseOptions, pugi::encoding_utf8));
  }
  time.Report(state);
  Report(state, bytes.size());
}

// What pugixml alone does to reach every value a load reads: each unit's
// attributes, its children by name, the texts of those that hold one, and
// its properties by type, alt-trans included; nothing converted or kept.
// The floor of a load that reads every item from the tree.
std::size_t VisitUnitPart(pugi::xml_node part) {
  std::size_t seen = 0;
  for (pugi::xml_node child = part.first_child(); child; child = child.next_sibling()) {
    const std::string_view name = child.name();
    if (name == "source" || name == "target" || name == "note") seen += std::string_view(child.child_value()).size();
    if (name == "alt-trans") seen += VisitUnitPart(child);
    if (name == "prop-group" && std::string_view(child.attribute("name").value()) == "UVOFieldProp")
      for (pugi::xml_node prop = child.child("prop"); prop; prop = prop.next_sibling("prop"))
        seen +=
            std::string_view(prop.attribute("prop-type").value()).size() + std::string_view(prop.child_value()).size();
  }
  return seen;
}

void BM_PugixmlParseAndVisit(benchmark::State& state) {
  const std::string bytes = ReadFileBytes(FileOf(static_cast<Integer>(state.range(0))));
  for (auto _ : state) {
    pugi::xml_document doc;
    doc.load_buffer(bytes.data(), bytes.size(), kPugiParseOptions, pugi::encoding_utf8);
    std::size_t seen = 0;
    for (pugi::xml_node unit = doc.child("xliff").child("file").child("body").child("trans-unit"); unit;
         unit = unit.next_sibling("trans-unit"))
      seen += std::string_view(unit.attribute("id").value()).size() +
              std::string_view(unit.attribute("resname").value()).size() + VisitUnitPart(unit);
    benchmark::DoNotOptimize(seen);
  }
  Report(state, bytes.size());
}

// The same with the file read by pugixml itself, as our load reads it.
void BM_PugixmlLoadFile(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  const std::string path = StringToUtf8(name);
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(path.c_str(), kPugiParseOptions, pugi::encoding_utf8));
  }
  Report(state, ReadFileBytes(name).size());
}

void BM_PugixmlWrite(benchmark::State& state) {
  const std::string bytes = ReadFileBytes(FileOf(static_cast<Integer>(state.range(0))));
  pugi::xml_document doc;
  doc.load_buffer(bytes.data(), bytes.size(), kPugiParseOptions, pugi::encoding_utf8);
  for (auto _ : state) {
    TStringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    benchmark::DoNotOptimize(writer.result);
  }
  Report(state, bytes.size());
}

// The processor time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Ours and Anchor in turn on this thread's processor clock, each run once
// per iteration: "times_pugixml" is the least time of ours over the least
// of the anchor's, which a busy machine disturbs less than two benchmarks
// run one after the other.
template <class TOurs, class TAnchor>
void AgainstAnchor(benchmark::State& state, TOurs ours, TAnchor anchor) {
  double oursLeast = 1e9;
  double anchorLeast = 1e9;
  for (auto _ : state) {
    double start = ThreadSeconds();
    ours();
    oursLeast = std::min(oursLeast, ThreadSeconds() - start);
    start = ThreadSeconds();
    anchor();
    anchorLeast = std::min(anchorLeast, ThreadSeconds() - start);
  }
  state.counters["ours_ms"] = oursLeast * 1e3;
  state.counters["pugixml_ms"] = anchorLeast * 1e3;
  state.counters["times_pugixml"] = oursLeast / anchorLeast;
}

// The least time of each step of a load on the same clock, which tells
// where a load goes: the file opened (read, checked and parsed), its items
// read, and all of it freed.
class TLoadSteps {
 public:
  void Take(double start, double opened, double read, double freed) {
    opening_ = std::min(opening_, opened - start);
    reading_ = std::min(reading_, read - opened);
    freeing_ = std::min(freeing_, freed - read);
  }
  // Each step times the anchor's least time.
  void Report(benchmark::State& state) const {
    const double anchor = state.counters["pugixml_ms"] / 1e3;
    state.counters["open_x"] = opening_ / anchor;
    state.counters["items_x"] = reading_ / anchor;
    state.counters["free_x"] = freeing_ / anchor;
  }

 private:
  double opening_ = 1e9;
  double reading_ = 1e9;
  double freeing_ = 1e9;
};

// A load (open, every item read) against pugixml's load_file of the same
// file, on the loading thread's clock: the units a large file's load reads
// on helper threads are not counted (cpu_all_threads_ms of BM_UvonotesLoad
// counts them).
void BM_UvonotesLoadAgainstPugixml(benchmark::State& state) {
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  const std::string path = StringToUtf8(name);
  TLoadSteps steps;
  AgainstAnchor(
      state,
      [&] {
        const double start = ThreadSeconds();
        ComPtr<TBenchNotesFile> file = MakeInterfaced<TBenchNotesFile>();
        file->Open(name);
        const double opened = ThreadSeconds();
        benchmark::DoNotOptimize(file->GetItems()->GetCount());
        const double read = ThreadSeconds();
        file = nullptr;
        steps.Take(start, opened, read, ThreadSeconds());
      },
      [&] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.c_str(), kPugiParseOptions, pugi::encoding_utf8));
      });
  steps.Report(state);
}

// A write of the document brought up to date with the items against
// pugixml's indented write of the same document.
void BM_UvonotesWriteAgainstPugixml(benchmark::State& state) {
  const ComPtr<TBenchNotesFile> file = Loaded(static_cast<Integer>(state.range(0)));
  const std::string bytes = ReadFileBytes(file->GetFileName());
  pugi::xml_document doc;
  doc.load_buffer(bytes.data(), bytes.size(), kPugiParseOptions, pugi::encoding_utf8);
  TMemoryStream content;
  AgainstAnchor(
      state, [&] { file->SaveNewNotes(content); },
      [&] {
        TStringWriter writer;
        doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.result);
      });
}

// A large file's units are read on several threads: the loads, and the
// parse they are held against, are timed by the clock on the wall.
BENCHMARK(BM_UvonotesLoad)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UvonotesLoadItemsOnly)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UvonotesOpen)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvonotesOpenItemsOnly)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
// The notes of one form of some fifty properties, as an update run meets them
// by the hundred.
BENCHMARK(BM_UvonotesOpenItemsOnly)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PugixmlParse)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PugixmlLoadFile)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseAndVisit)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvonotesWrite)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlWrite)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvonotesSave)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvonotesLoadAgainstPugixml)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvonotesWriteAgainstPugixml)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
