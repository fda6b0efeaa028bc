// Parses arbitrary bytes as an HTML page, edits it as the tag dialogs do
// (pointers moved by characters, text and elements inserted, ranges and
// elements removed, attributes set) in undo units, and writes it back. Undoing
// every unit must give back the page as it was first written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/browser/elements.h"
#include "platform/browser/markup.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"

namespace {

// Reads the edit script from the end of the input, a byte at a time.
class Script {
 public:
  Script(const std::uint8_t* Data, std::size_t Size) : data_(Data), size_(Size) {}
  bool More() const { return size_ > 0; }
  std::uint8_t Next() { return size_ > 0 ? data_[--size_] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

void Edit(browser::Document& Doc, browser::MarkupServices& Services, Script& Ops) {
  using namespace browser;
  auto a = Services.CreateMarkupPointer();
  auto b = Services.CreateMarkupPointer();
  a->MoveAdjacentToElement(*Doc.Body(), Adjacency::AfterBegin);
  b->MoveToPointer(*a);
  for (int step = 0; step < 32 && Ops.More(); ++step) {
    const std::uint8_t op = Ops.Next();
    const int count = Ops.Next() % 16;
    MarkupPointer& p = (op & 0x80) != 0 ? *b : *a;
    p.SetGravity((op & 0x40) != 0 ? Gravity::Right : Gravity::Left);
    try {
      switch (op % 8) {
        case 0:
          for (int i = 0; i < count; ++i) p.MoveUnit(MoveUnitAction::NextChar);
          break;
        case 1:
          for (int i = 0; i < count; ++i) p.MoveUnit(MoveUnitAction::PrevChar);
          break;
        case 2:
          Services.InsertText(std::u16string(static_cast<std::size_t>(count), u'"'), p);
          break;
        case 3:
          Services.Remove(*a, *b);
          break;
        case 4:
          Services.InsertElement(*Services.CreateElement(Services.GetTagIDForName(u"span"), u"title='a\"<&'"), *a, *b);
          break;
        case 5:
          if (Element* e = p.CurrentScope(); e != nullptr && e != Doc.Body() && e->IsWithin(Doc.Body())) {
            Services.RemoveElement(*e);
          }
          break;
        case 6:
          if (Element* e = p.CurrentScope()) e->setAttribute(u"data-x", std::u16string(1, char16_t(0x20 + count)));
          break;
        case 7:
          if (auto table = HTMLTable::From(p.CurrentScope())) table->insertRow(-1);
          break;
      }
    } catch (const rtl::Exception&) {
      // Edits the document refuses leave it as it was.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t scriptSize = size < 64 ? size / 2 : 32;
  const std::string page(reinterpret_cast<const char*>(data), size - scriptSize);
  browser::Document doc;
  doc.Load(rtl::Utf8ToString(page));
  const std::u16string written = browser::DocumentHTML(doc);
  browser::MarkupServices services(doc);
  Script ops(data + size - scriptSize, scriptSize);
  while (ops.More()) {
    services.BeginUndoUnit(u"fuzz");
    Edit(doc, services, ops);
    services.EndUndoUnit();
  }
  browser::Document reread;
  reread.Load(browser::DocumentHTML(doc));
  while (doc.Undo()) {
  }
  if (browser::DocumentHTML(doc) != written) std::abort();
  return 0;
}
