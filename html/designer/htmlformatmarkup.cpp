// The browser's markup built into the markup document and written in the
// user's layout, through one builder and writer made on first use.
#include "html/designer/htmlformatmarkup.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "html/designer/htmlreferences.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/markup/htmlwriterex.h"
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/options/htmlformatteroptions.h"
#include "platform/browser/dom.h"
#include "platform/hostkit/core/modules.h"
#include "platform/rtl/heap.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

struct TFormatMarkupUnit {
  std::unique_ptr<TMLDOMBuilder> builder;
  std::unique_ptr<THTMLWriterEx> writer;
};

TFormatMarkupUnit& FormatUnitHeld() {
  static TFormatMarkupUnit unit;
  return unit;
}

TFormatMarkupUnit& FormatUnit() {
  TFormatMarkupUnit& unit = FormatUnitHeld();
  if (!unit.builder) {
    unit.builder = std::make_unique<TMLDOMBuilder>();
    unit.builder->PreserveFormatting = false;
    unit.writer = std::make_unique<THTMLWriterEx>(&unit.builder->DOM());
    unit.writer->DecodeWhitespace = true;
    unit.writer->SetReferenceReader(ReferencesReadByTheBrowser);
  }
  return unit;
}

// Markup from this size on is a page's: see FormatMarkup.
constexpr std::size_t kLargeMarkup = std::size_t(1) << 20;

// The heap's free room back to the system, after a page's large blocks went;
// a tag's are too small to be worth the walk over the heap this takes.
void ReturnFreedRoom(bool Large) {
  if (Large) rtl::ReturnFreeHeap();
}

// The room to reserve for the output of MarkupSize bytes of markup from the
// page FileName: the page is written back in its author's layout, about as
// long as the editor holds it, never longer than the markup, which holds the
// designer's markers besides. A little more for a few characters typed.
std::size_t OutputRoom(const String& FileName, std::size_t MarkupSize) {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(FileName);
  if (!doc) return 0;
  const std::size_t page = doc->Text().size();
  return std::min(page + page / 64 + 4096, MarkupSize);
}

}  // namespace

String EscapeMarkupText(StringView Text) {
  String out;
  out.reserve(Text.size());
  for (const char16_t c : Text) {
    if (c == u'&')
      out += u"&amp;";
    else if (c == u'<')
      out += u"&lt;";
    else
      out += c;
  }
  return out;
}

namespace {

// The browser's textareas give their text to the document's, in order.
void RestoreTextAreas(TMLDOMBuilder& Builder, browser::Element* Body) {
  const std::vector<browser::Element*> areas =
      Body ? Body->getElementsByTagName(u"textarea") : std::vector<browser::Element*>();
  if (areas.empty()) return;
  TMLDOMSearch search(&Builder.DOM());
  const std::vector<ComPtr<IDOMNode>> nodes = search.GetNodesByElementName(u"textarea", TagTypes({ttOpenTag}));
  for (std::size_t i = 0; i < std::min(areas.size(), nodes.size()); ++i) {
    const String text = EscapeMarkupText(areas[i]->innerText());
    IDOMNode* node = nodes[i].get();
    TNodeList* children = node->Get_Children();
    if (children && !children->Empty() && (*children)[0]->Get_TagType() == ttText)
      (*children)[0]->Set_Name(text);
    else
      Builder.DOM().AppendChild(node, text, false, -1, -1, ttText);
  }
}

}  // namespace

TFormatterLayout CurrentFormatterLayout() {
  TFormatterLayout layout;
  if (const THTMLFormatterAddInOptions* options = HTMLFormatterAddInOptions) {
    layout.IndentSize = options->FormatterOptionsIndentSize->Value();
    layout.WrapMargin = options->FormatterOptionsWrapMargin->Value();
    layout.TagCase = options->TagCase();
    layout.AttrCase = options->AttrCase();
  }
  return layout;
}

TMLDOMBuilder& FormatMarkupBuilder() {
  return *FormatUnit().builder;
}

void FreeFormatMarkup() {
  TFormatMarkupUnit& unit = FormatUnitHeld();
  unit.writer.reset();
  unit.builder.reset();
}

std::string GetUTF8StringFromStream(rtl::TStream& Stream) {
  std::string bytes(static_cast<std::size_t>(Stream.Size()), '\0');
  Stream.SetPosition(0);
  Stream.Read(bytes.data(), static_cast<Integer>(bytes.size()));
  return bytes;
}

std::string FormatMarkup(const String& FileName, String Markup, bool Fragment, Integer& CaretOffset,
                         browser::Element* Body) {
  // The markup, with the designer's markers several times the page, goes
  // as soon as it is held as UTF-8: the build that follows is the save's
  // peak.
  std::string markup = rtl::StringToUtf8(Markup);
  String().swap(Markup);
  return FormatMarkup(FileName, std::move(markup), Fragment, CaretOffset, Body);
}

std::string FormatMarkup(const String& FileName, std::string Markup, bool, Integer& CaretOffset,
                         browser::Element* Body) {
  TFormatMarkupUnit& unit = FormatUnit();
  const TFormatterLayout layout = CurrentFormatterLayout();
  unit.writer->SetIndentSize(layout.IndentSize);
  unit.writer->WrapCol = layout.WrapMargin;
  unit.writer->TagCase = layout.TagCase;
  unit.writer->AttrCase = layout.AttrCase;
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  manager.SetIsASPEnabled(true);
  manager.SetTagCase(markup::tcAsWritten);
  // A page's markup, not a tag's: see below.
  const std::size_t markupSize = Markup.size();
  const bool large = markupSize >= kLargeMarkup;
  std::string text;
  {
    // The symbol manager is the designer's, attached for the build only.
    unit.builder->SetMLSymbolManager(&manager);
    const rtl::TScopeExit detach([&] { unit.builder->SetMLSymbolManager(nullptr); });
    // The document serves this save alone: it goes once written rather
    // than staying until the next save, at many times the page's size, and
    // before the references are spelled, which takes room of its own.
    const rtl::TScopeExit release([&] { unit.builder->Reset(); });
    unit.builder->DOMEncoding = deDecode;
    // The builder takes the markup over and lets it go once built.
    unit.builder->BuildDOM(std::move(Markup), FileName);
    // The markup, several times the page, is gone: its room goes back to
    // the system before the writing takes room of its own, rather than
    // staying in the heap where the writing uses it only in part.
    ReturnFreedRoom(large);
    RestoreTextAreas(*unit.builder, Body);
    unit.writer->ReserveOutput(OutputRoom(FileName, markupSize));
    text = unit.writer->GetOutputText();
    CaretOffset = unit.writer->CaretPos();
  }
  // A large document's room goes back to the system, not only to the heap:
  // the spelling takes large blocks, which the document's small pages left
  // free in the heap could not serve.
  ReturnFreedRoom(large);
  return SpellCharacterReferences(FileName, std::move(text), CaretOffset);
}

}  // namespace markdesk
