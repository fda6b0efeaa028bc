// The stand-alone manager building its workspace tree: 2 projects of 10
// languages and 200 or 400 source files each, so 4,000 or 8,000 translation
// files whose counts are read (and none written). Items are translation
// files; the build must grow linearly with them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/benchpaint.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvobasefiletype.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvoutils_files.h"

namespace {

using namespace uvobase;

constexpr Integer kLanguages = 10;
constexpr Integer kProjects = 2;
constexpr Integer kItems = 20;

class TBenchTranslator : public TUVOTranslator {
 public:
  TUVOTranslatorMgrClass GetMgrClass() override { return TestTranslatorMgrClass; }
  TUVOTranslatorForm* GetForm() override { return nullptr; }
};

// Counts come from the translation files through the test updater.
class TBenchFileType : public TUVOBaseFileType {
 public:
  TBenchFileType(TUVOTranslator* ATranslator, TTestTranslatorUpdater* AUpdater)
      : TUVOBaseFileType(u"Bench", u".src", u"Bench files", ATranslator, 0, ComPtr<IUVOTranslatorUpdater>(AUpdater)),
        FUpdater(AUpdater) {}
  Integer GetColumnCount() override { return idColComment + 1; }
  TColInfo GetColumnInfo(TUVOAllColId) override { return {}; }
  TFileStats GetStats(const String& AFileName, bool PerformCheck) override {
    return FUpdater->GetStats(AFileName, PerformCheck);
  }

 private:
  TTestTranslatorUpdater* FUpdater;
};

// The package's units through the window's, started once on a registry of
// the run's own and shut down when the run ends; the window showing a project
// of the page and a second one beside it, and the translation files of both.
class TBenchEnvironment {
 public:
  TBenchEnvironment() {
    translator_.SetUVOFileType(ComPtr<IUVOFileType>(new TBenchFileType(&translator_, new TTestTranslatorUpdater())));
    RegisterUVOFileType(translator_.UVOFileType());
    main_ = pantil::CreateForm<TUVOfrmMain>(nullptr);
    Fill();
  }

  TUVOfrmMain& Main() { return *main_; }

  // Both projects list the first Files source files; those not written yet
  // are written with their translation files.
  void UseFiles(Integer Files) {
    if (Files == files_) return;
    main_->lvFiles->Items().Clear();
    second_->SourceFiles().Clear();
    for (Integer f = 0; f < Files; ++f) {
      const String name = u"f" + IntToStr(f) + u".src";
      if (f >= written_) {
        WriteFileAtomically(File(StringToUtf8(name)), "source");
        for (Integer l = 0; l < kLanguages; ++l) WriteTranslation(u"l" + IntToStr(l) + u"/" + name);
      }
      main_->AddItemToListView(File(StringToUtf8(name)), false);
      second_->SourceFiles().AddPair(name, name, u"Bench");
    }
    files_ = Files;
    written_ = std::max(written_, Files);
  }

 private:
  String File(const std::string& name) const { return Utf8ToString(paint_.Folder().Path(name)); }

  void Fill() {
    TUVOfrmMain& main = *main_;
    main.ebRootPath->SetText(ExcludeTrailingPathDelimiter(File("")));
    main.cbBaseLang->SetItemIndex(main.FindLangIndexFromCB(LCIDToStr(0x0409)));
    second_ = &main.BaseProjectFileList().Add(File("second.kvwproj"));
    main.lvProject->Items().Add()->SetCaption(u"second.kvwproj");
    for (Integer l = 0; l < kLanguages; ++l) {
      const String path = u"l" + IntToStr(l) + u"/";
      pantil::TListItem* row = main.lvEnv->Items().Item(l);
      row->SetChecked(true);
      row->SubItems().Put(2, path);
      second_->AddLang(StrToLCID(row->SubItems().Strings(0))).SetXlatPath(path);
    }
    main.pcExternalTM->SetActivePage(main.tsWorkspace);
  }

  void WriteTranslation(const String& Name) {
    const String name = File(StringToUtf8(Name));
    ForceDirectories(ExtractFilePath(name));
    TTestTranslatorMgr mgr(name, false);
    mgr.GetStats()->SetOrigLCID(0x0409);
    mgr.GetStats()->SetXlatLCID(0x0407);
    for (Integer i = 0; i < kItems; ++i)
      mgr.Add(u"id" + IntToStr(i), u"Text " + IntToStr(i), i % 3 == 0 ? String() : u"Text",
              i % 3 == 0 ? rsUnTranslated : rsTranslated);
    mgr.CheckStats();
    mgr.Save(false, 0, 0, true);
  }

  TPaintBenchEnvironment paint_{"mainform_bench", "Uvomainform"};
  TBenchTranslator translator_;
  TUVOfrmMain* main_ = nullptr;
  TUVOBaseProjectFile* second_ = nullptr;
  Integer files_ = 0;
  Integer written_ = 0;
};

TBenchEnvironment& Environment() {
  static TBenchEnvironment environment;
  return environment;
}

// The argument is the number of source files of each project.
void BM_WorkspaceTree(benchmark::State& state) {
  const auto files = static_cast<Integer>(state.range(0));
  Environment().UseFiles(files);
  TUVOfrmMain& main = Environment().Main();
  for (auto _ : state) main.RefreshDisplay();
  if (main.tvWorkspace->Items().Count() != kProjects * (1 + kLanguages * (2 + files)))
    state.SkipWithError("the tree is incomplete");
  state.SetItemsProcessed(state.iterations() * kProjects * kLanguages * files);
}

BENCHMARK(BM_WorkspaceTree)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
