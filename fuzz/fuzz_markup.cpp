// Tokenizes arbitrary bytes as a page with the markup parser: the first byte
// chooses server markup, the tag case and where the parse ends. Every
// callback asks the parser all it answers during a callback, and every
// reported range must lie inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/markup/mlparser.h"

namespace {

// Holds the parser by reference, so it must not outlive the manager that owns that parser. A
// broken check aborts, which the fuzzer records as a crash.
class Asker : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  Asker(markup::TMLParser& Parser, std::size_t Size) : parser_(Parser), size_(Size) {}

  void OnElement(rtl::TObject*, rtl::IInterface* Element, markup::TTagType Kind, rtl::Integer Start, rtl::Integer End,
                 bool&) override {
    // The sign and order tests come first, so End is known not to be negative when it is cast to
    // the unsigned size.
    if (Start < 0 || End < Start || static_cast<std::size_t>(End) > size_) std::abort();
    if (parser_.GetCurrentLine() < 1 || parser_.GetCurrentCol() < 1) std::abort();
    const rtl::String name = parser_.GetCurrentTagName();
    const rtl::String attribute = parser_.GetCurrentAttrName();
    // The answers are dropped here: the calls are made only to run the lookups with the name the
    // parser itself just gave.
    parser_.GetCurrentTagAttrStrType(attribute);
    parser_.GetCurrentTagAttrValueByName(attribute);
    for (rtl::Integer i = 0; i < parser_.GetCurrentTagAttrCount(); ++i) {
      const markup::TMLAttributeInfo info = parser_.GetCurrentTagAttr(i);
      if (info.OffsetStart < 0 || info.OffsetEnd < info.OffsetStart || static_cast<std::size_t>(info.OffsetEnd) > size_)
        std::abort();
    }
    rtl::ComPtr<rtl::IInterface> element(Element);
    // An element that is not a tag gives a null pointer here and skips the block.
    if (auto tag = element.Query<markup::IWQEMLTag>()) {
      tag->GetName();
      for (rtl::Integer i = 0; i < tag->GetAttributeCount(); ++i) tag->GetAttribute(i)->GetValueCount();
    }
    if (auto text = element.Query<markup::IWQEMLTextRun>()) text->GetText();
    if (Kind > markup::ttOther) std::abort();
  }
  void InvalidateElements() override {}

 private:
  markup::TMLParser& parser_;
  std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // Without a first byte there are no options to read, and Size - 1 would wrap around.
  if (Size == 0) return 0;
  const std::uint8_t options = Data[0];
  const std::string bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
  rtl::TStringStream stream{std::string_view(bytes)};
  const markup::TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"fuzz.htm");
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(options & 1);
  manager.SetTagCase(static_cast<markup::TTagCase>((options >> 1) % 3));
  // The bound is the length without the option byte, since the parser sees only bytes.
  auto asker = rtl::MakeInterfaced<Asker>(manager.Parser(), bytes.size());
  manager.Parser().AddCallback(asker.get());
  // Bit 3 chooses an early end. For example, options 0x5B turns server markup on, gives tag case
  // 45 % 3 = 0 and ends the parse at {5, 2}.
  const markup::TEditPos end =
      options & 8 ? markup::TEditPos{static_cast<std::int16_t>(options >> 4), 1 + (options >> 6)} : markup::kParseToEnd;
  const rtl::Word status = manager.Parser().Parse(end, producer);
  // The flag is demanded for an early end as well as for a full parse.
  if (!(status & markup::msParsed)) std::abort();
  // Declared after manager, asker is destroyed first, so it is taken off the parser's callbacks
  // before that.
  manager.Parser().RemoveCallback(asker.get());
  return 0;
}
