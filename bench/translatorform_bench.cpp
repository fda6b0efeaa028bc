// The translation editor on files of 10k and 50k items, as a translator
// works: open the file, edit the translation of 1,000 rows, save and close;
// and the open alone, to set beside the translation file's own load
// (uvonotes_bench's BM_UvonotesLoad); and a command on every row. Items are
// translation items. All must grow linearly with the file.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/benchpaint.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvobasefiletype.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/tests/uvotestranslator.h"

namespace {

using namespace uvobase;

constexpr Integer kEditedRows = 1000;

class TBenchForm : public TUVOTranslatorForm {
 public:
  TBenchForm(TComponent* AOwner, TUVOTranslator* ATranslator) : TUVOTranslatorForm(AOwner), FTranslator(ATranslator) {
    SetColIds({idColIndex, idColId, idColOrig, idColStatus, idColCurr, idColCreated, idColModified, idColPrevOrig,
               idColPrevCurr, idColComment});
  }
  TUVOTranslator* GetTranslator() override { return FTranslator; }
  bool ValidateText(TUVOGrid*, Integer, Integer ARow) override {
    ProcessStatus(ARow);
    return true;
  }

 private:
  TUVOTranslator* FTranslator;
};

class TBenchTranslator : public TUVOTranslator {
 public:
  ~TBenchTranslator() override { delete FForm; }
  TUVOTranslatorMgrClass GetMgrClass() override { return TestTranslatorMgrClass; }
  TUVOTranslatorForm* GetForm() override {
    if (FForm == nullptr) FForm = pantil::CreateForm<TBenchForm>(nullptr, this);
    return FForm;
  }

 private:
  TUVOTranslatorForm* FForm = nullptr;
};

class TBenchFileType : public TUVOBaseFileType {
 public:
  explicit TBenchFileType(TUVOTranslator* ATranslator)
      : TUVOBaseFileType(u"Bench", u".src", u"Bench files", ATranslator, 0, nullptr) {}
  Integer GetColumnCount() override { return idColComment + 1; }
  TColInfo GetColumnInfo(TUVOAllColId Column) override {
    return Column > idColComment ? TColInfo{} : TColInfo{true, u"Column" + IntToStr(Column), u"", SyncNull, 0, false};
  }
  TFileStats GetStats(const String&, bool) override { return {}; }
};

// The class library and the package's units through the editor's, started
// once for the whole run on a registry of the run's own and shut down when
// it ends; the translator with its registered file type and its form.
class TBenchEnvironment {
 public:
  TBenchEnvironment() {
    translator_.SetUVOFileType(ComPtr<IUVOFileType>(new TBenchFileType(&translator_)));
    RegisterUVOFileType(translator_.UVOFileType());
  }

  TUVOTranslatorForm& Form() { return *translator_.GetForm(); }
  String File(const std::string& name) const { return Utf8ToString(paint_.Folder().Path(name)); }

 private:
  TPaintBenchEnvironment paint_{"translatorform_bench", "Uvotranslatorform"};
  TBenchTranslator translator_;
};

TBenchEnvironment& Environment() {
  static TBenchEnvironment environment;
  return environment;
}

// A source file and its translation file of count items, as uvonotes_bench
// makes them: every item translated, every fourth with a comment.
const String& FileOf(Integer count) {
  static std::map<Integer, String> files;
  if (auto it = files.find(count); it != files.end()) return it->second;
  const String source = Environment().File("items" + std::to_string(count) + ".src");
  WriteFileAtomically(source, "source");
  TTestTranslatorMgr mgr(source, false);
  mgr.GetStats()->SetOrigLCID(0x0409);
  mgr.GetStats()->SetXlatLCID(0x0804);
  for (Integer i = 0; i < count; ++i) {
    const String n = IntToStr(i);
    mgr.Add(u"MainForm.Panel" + IntToStr(i / 50) + u".Button" + n + u".Caption",
            u"Open the translation project number " + n, u"打开第 " + n + u" 号翻译项目，检查未翻译的字符串",
            rsTranslated, i % 4 == 0 ? u"Reviewed for release " + n : String());
  }
  mgr.CheckStats();
  mgr.Save(false, 0, 0, true);
  return files.emplace(count, source).first->second;
}

// Open and close.
void BM_EditorLoad(benchmark::State& state) {
  TUVOTranslatorForm& form = Environment().Form();
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  for (auto _ : state) {
    form.LoadFromFile(name, -1, -1);
    form.FormHide(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Open, edit 1,000 translations, save, close.
void BM_EditorOpenEditSaveClose(benchmark::State& state) {
  TUVOTranslatorForm& form = Environment().Form();
  const String& name = FileOf(static_cast<Integer>(state.range(0)));
  Integer round = 0;
  for (auto _ : state) {
    form.LoadFromFile(name, -1, -1);
    TUVOGrid& grid = *form.UVOGrid;
    const Integer col = form.EnumToCol(idColCurr);
    const Integer step = (grid.RowCount() - 1) / kEditedRows;
    const String text = u"第 " + IntToStr(++round) + u" 轮";
    for (Integer row = 1; row < grid.RowCount(); row += step) {
      grid.SetCells(col, row, text);
      form.UpdateDirty(row);
    }
    if (!form.SaveToFile()) state.SkipWithError("save refused");
    bool canClose = false;
    form.FormCloseQuery(&form, canClose);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Open, run one command on every row (select all, copy each source text
// into the translation), close without saving: the command compares each
// row once and recounts the file once, so it stays linear.
void BM_EditorCommandOnEveryRow(benchmark::State& state) {
  TUVOTranslatorForm& form = Environment().Form();
  const auto count = static_cast<Integer>(state.range(0));
  const String& name = FileOf(count);
  for (auto _ : state) {
    form.LoadFromFile(name, -1, -1);
    form.Show();
    for (pantil::TAction* action : {form.SelectAll, form.CopyOrig}) {
      action->Update();
      action->OnExecute(action);
    }
    if (static_cast<Integer>(form.DirtyList().size()) != count) state.SkipWithError("rows left unchanged");
    form.FormHide(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EditorLoad)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenEditSaveClose)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCommandOnEveryRow)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
