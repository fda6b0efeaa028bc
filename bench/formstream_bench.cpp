// The component stream's converters over forms of 2 and 20 MB: many
// components with captions, numbers, sets, string lists and long binary
// properties (glyphs, pictures). Bytes per second are those of the input;
// they should not fall as the form grows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_writer.h"
#include "platform/rtl/sysutils.h"

namespace {

using namespace pantil;

// A binary form of about Bytes bytes.
std::string MakeForm(std::size_t Bytes) {
  TMemoryStream stream;
  {
    TWriter w(stream, 4096);
    w.WriteSignature();
    w.WriteStr("TMainForm");
    w.WriteStr("MainForm");
    w.WriteStr("Caption");
    w.WriteString(u"Main window");
    w.WriteListEnd();
    const std::vector<Byte> glyph(2048, 0x5A);
    for (int n = 0; stream.Size() < static_cast<Int64>(Bytes); ++n) {
      w.WriteStr("TSpeedButton");
      w.WriteStr("Button" + std::to_string(n));
      for (const char* name : {"Left", "Top", "Width", "Height"}) {
        w.WriteStr(name);
        w.WriteInteger(n % 700 + 20);
      }
      w.WriteStr("Caption");
      w.WriteString(u"Button caption " + rtl::IntToStr(n) + u" with more text");
      w.WriteStr("Font.Style");
      w.WriteValue(vaSet);
      w.WriteSetElement("fsBold");
      w.WriteSetEnd();
      w.WriteStr("Hint.Strings");
      w.WriteListBegin();
      w.WriteString(u"First line of the hint");
      w.WriteString(u"Zweite Zeile \u00fcber den Knopf");
      w.WriteListEnd();
      w.WriteStr("Glyph.Data");
      w.WriteBinary(glyph);
      w.WriteListEnd();
      w.WriteListEnd();
      w.FlushBuffer();
    }
    w.WriteListEnd();
  }
  return {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

std::string ToText(const std::string& Binary) {
  TStringStream in(Binary), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

void BM_BinaryToText(benchmark::State& state) {
  const std::string binary = MakeForm(static_cast<std::size_t>(state.range(0)) << 20);
  // The streams are made once: what is timed is the conversion, not the
  // system's first touch of fresh memory.
  TStringStream in(binary), out;
  out.SetSize(static_cast<Int64>(ToText(binary).size()));
  for (auto _ : state) {
    in.SetPosition(0);
    out.SetPosition(0);
    ObjectBinaryToText(in, out);
    benchmark::DoNotOptimize(out.Memory());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(binary.size()));
}
BENCHMARK(BM_BinaryToText)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_TextToBinary(benchmark::State& state) {
  const std::string text = ToText(MakeForm(static_cast<std::size_t>(state.range(0)) << 20));
  TStringStream in(text), out;
  out.SetSize(static_cast<Int64>(text.size()));
  for (auto _ : state) {
    in.SetPosition(0);
    out.SetPosition(0);
    ObjectTextToBinary(in, out);
    benchmark::DoNotOptimize(out.Memory());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextToBinary)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
