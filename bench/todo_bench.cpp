// Collecting the to-do items of a project's sources: every module parsed,
// the items collated and sorted, as the parse thread does while the list's
// window shows. 50 KB sources with a to-do comment in every 2 KB among
// other comments and code; the time should grow linearly with the files.
#include <benchmark/benchmark.h>

#include "platform/hostkit/core/host.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodolist.h"

extern "C" void tasknotes_PackageLoad();
extern "C" void tasknotes_PackageUnload();

namespace {

class TPascalCreator : public hostkit::TToDoManagerCreator {
 public:
  bool CanHandleFile(const rtl::String& FileName) override {
    return rtl::SameText(rtl::ExtractFileExt(FileName), u".pas");
  }
  rtl::ComPtr<hostkit::IToDoManager> CreateManager(const rtl::String& Name, bool IsManaged) override {
    return hostkit::CreateSourceToDoManagerProc(Name, u"", IsManaged);
  }
};

std::string Source(int File) {
  std::string text;
  for (int block = 0; text.size() < 50 * 1024; ++block) {
    text += "procedure P" + std::to_string(block) + ";\n{ a plain comment }\nbegin\n  X := 'text { not a comment }';\n";
    text += "  // TODO " + std::to_string(block % 6) + " -oAnn -cFile" + std::to_string(File % 10) +
            ": look at this again\n";
    text += std::string(1900, ' ') + "\nend;\n";
  }
  return text;
}

void BM_CollectToDoItems(benchmark::State& State) {
  tasknotes_PackageLoad();
  {
    hostkit::THost host;
    tasknotes::RegisterToDoManagerCreator(new TPascalCreator);
    tasknotes::CreateToDoList();
    tasknotes::TToDoList& list = *tasknotes::ToDoList();
    auto* window = new pantil::TForm(nullptr);
    window->Show();
    list.SetDisplayForm(window);
    std::vector<rtl::ComPtr<hostkit::IToDoManager>> managers;
    for (int i = 0; i < State.range(0); ++i) {
      const rtl::String name = u"/p/Unit" + rtl::IntToStr(i) + u".pas";
      host.OpenDocument(name, Source(i));
      rtl::ComPtr<hostkit::IToDoManager> manager;
      list.CreateManager(name, false, manager);
      managers.push_back(manager);
    }
    for (auto _ : State) {
      for (const auto& manager : managers) manager->SetIsParsed(false);
      list.Parse();
      benchmark::DoNotOptimize(list.GetItemCount());
    }
    State.counters["items"] = list.FTotalCount;
    State.SetItemsProcessed(State.iterations() * list.FTotalCount);
    State.SetComplexityN(State.range(0));
    list.SetDisplayForm(nullptr);
    delete window;
    tasknotes::FreeToDoList();
    pantil::Application->ProcessMessages();
  }
  tasknotes_PackageUnload();
}
BENCHMARK(BM_CollectToDoItems)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
