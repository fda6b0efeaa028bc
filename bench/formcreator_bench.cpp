// The translated-form builder over forms of 5 000 to 20 000 properties with
// one binary property of 2.5 to 10 MB (half a megabyte per thousand
// properties): the notes in memory written as form text, converted by the
// class library and saved as formatted text. Items and bytes per second
// should not fall as the form grows.
#include <benchmark/benchmark.h>

#include "bench/benchfolder.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvomfmcreator.h"

namespace {

using namespace mfm160;
using namespace uvobase;

void AddItem(TUVOFormNotesFile& Notes, const String& ID, const String& Text, Integer Order, const String& ClassType,
             const String& Open = {}, const String& Close = {}) {
  const auto Item = Notes.CreateNotesItem().As<IUVOFormNotesItem>();
  Item->SetID(ID);
  Item->SetOrigText(Text);
  Item->SetXlatText(Text);
  Item->SetOrder(Order);
  Item->SetClassType(ClassType);
  Item->SetOpen(Open);
  Item->SetClose(Close);
  Item->SetLocalize(true);
  Item->SetStatus(rsTranslated);
  Notes.GetItems()->Add(Item);
}

// Properties values in objects of four each, after the root's picture.
ComPtr<TUVOFormNotesFile> MakeNotes(Integer Properties, std::size_t BinaryBytes) {
  const auto Notes = MakeInterfaced<TUVOFormNotesFile>();
  Integer Order = 0;
  AddItem(*Notes, u"O:Form1.Picture.Data", String(BinaryBytes * 2, u'A'), Order++, u"TForm1", u"{", u"}");
  for (Integer n = 0; Order <= Properties; ++n) {
    const String Object = u"O:Form1.O:Button" + IntToStr(n) + u".";
    AddItem(*Notes, Object + u"Caption", u"'Schaltfl\u00e4che " + IntToStr(n) + u"'", Order++, u"TButton");
    AddItem(*Notes, Object + u"Left", IntToStr(n % 700), Order++, u"TButton");
    AddItem(*Notes, Object + u"Top", IntToStr(n % 500), Order++, u"TButton");
    AddItem(*Notes, Object + u"Hint", u"'Hinweis'#13#10'zum Knopf'", Order++, u"TButton");
  }
  return Notes;
}

void BM_BuildTranslatedForm(benchmark::State& state) {
  const TBenchFolder folder("formcreator_bench");
  const auto Properties = static_cast<Integer>(state.range(0));
  const std::size_t BinaryBytes = static_cast<std::size_t>(state.range(0)) * 512;
  const auto Notes = MakeNotes(Properties, BinaryBytes);
  const auto Creator = MakeInterfaced<TUVOCreator>();
  const String Target = rtl::Utf8ToString(folder.Path("Unit1.mfm"));
  for (auto _ : state) {
    if (!Creator->Execute(ComPtr<IUVONotesFile>(Notes), Target, 0x0407, nullptr)) {
      state.SkipWithError("the build failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * Properties);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BinaryBytes));
}
BENCHMARK(BM_BuildTranslatedForm)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
