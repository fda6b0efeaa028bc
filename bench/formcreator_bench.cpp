// The translated-form builder from the notes in memory to the form saved as
// formatted text: 10 000 properties with one binary property of 5 MB, half
// and twice that form, and 10 000 properties with no binary data. Time per
// property and per megabyte should stay flat as the form grows.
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

// The root's picture of BinaryBytes bytes (none for 0), then Properties
// values in objects of four each.
ComPtr<TUVOFormNotesFile> MakeNotes(Integer Properties, std::size_t BinaryBytes) {
  const auto Notes = MakeInterfaced<TUVOFormNotesFile>();
  Integer Order = 0;
  if (BinaryBytes > 0) {
    String Digits(BinaryBytes * 2, u'0');
    for (std::size_t i = 0; i < Digits.size(); ++i) Digits[i] = u"0123456789ABCDEF"[(i * 7919) % 16];
    AddItem(*Notes, u"O:Form1.Picture.Data", Digits, Order++, u"TForm1", u"{", u"}");
  }
  const Integer End = Order + Properties;
  for (Integer n = 0; Order < End; ++n) {
    const String Object = u"O:Form1.O:Button" + IntToStr(n) + u".";
    const String Values[] = {u"'Schaltfl\u00e4che " + IntToStr(n) + u"'", IntToStr(n % 700), IntToStr(n % 500),
                             u"'Hinweis'#13#10'zum Knopf'"};
    const char16_t* Names[] = {u"Caption", u"Left", u"Top", u"Hint"};
    for (int i = 0; i < 4 && Order < End; ++i) AddItem(*Notes, Object + Names[i], Values[i], Order++, u"TButton");
  }
  return Notes;
}

// Arguments: the number of plain properties and the binary property's size.
void BM_BuildTranslatedForm(benchmark::State& state) {
  const TBenchFolder folder("formcreator_bench");
  const auto Properties = static_cast<Integer>(state.range(0));
  const auto BinaryBytes = static_cast<std::size_t>(state.range(1));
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
constexpr int64_t MB = 1 << 20;
BENCHMARK(BM_BuildTranslatedForm)
    ->ArgNames({"properties", "binary"})
    ->Args({10000, 0})
    ->Args({5000, 5 * MB / 2})
    ->Args({10000, 5 * MB})
    ->Args({20000, 10 * MB})
    ->Unit(benchmark::kMillisecond);

}  // namespace
