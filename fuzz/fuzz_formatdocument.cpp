// Takes arbitrary bytes as a page through Format Document, in a setting the
// first byte picks: a browser must build the same tree of the formatted page
// as of the page written plainly from the same document (white space aside
// where a browser ignores it, and the letter case of names), and formatting
// the formatted page must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "html/designer/markup/tests/formatfixture.h"
#include "html/designer/markup/tests/layouttree.h"

namespace {

using markdesk::formattest::TFormatSettings;

// Narrow margins and tabs wrap and indent the most; the wide one the least.
const TFormatSettings kFormatFuzzSettings[] = {
    {2, markdesk::itSpace, 80, markdesk::ncLower, markdesk::ncLower},
    {1, markdesk::itSpace, 12, markdesk::ncUpper, markdesk::ncUpper},
    {4, markdesk::itTab, 40, markdesk::ncUpper, markdesk::ncLower},
    {2, markdesk::itSpace, 250, markdesk::ncLower, markdesk::ncUpper},
};

// The plain writer, with directives ending " %>" as Format Document spells
// them: the server reads them either way and a browser never sees them. It
// leaves out the generator stamp an earlier browser editor left in the page,
// as Format Document does.
class TPlainWriter : public markdesk::THTMLWriter {
 public:
  using THTMLWriter::THTMLWriter;

 protected:
  void WriteOpenTag(markdesk::IDOMNode* Node) override {
    if (!IsMSHTMLMetaTag(Node)) THTMLWriter::WriteOpenTag(Node);
  }
  void WriteDirectiveTag(markdesk::IDOMNode* Node) override {
    THTMLWriter::WriteDirectiveTag(Node);
    std::string& out = Out();
    if (out.size() > 2 && out[out.size() - 3] != ' ') out.insert(out.size() - 2, 1, ' ');
  }
};

// Shows what a failed check saw before stopping the run.
[[noreturn]] void FailFormat(const char* What, const std::string& Expected, const std::string& Found) {
  std::fprintf(stderr, "%s\n== expected\n%s\n== found\n%s\n", What, Expected.c_str(), Found.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TFormatSettings& settings = kFormatFuzzSettings[data[0] % std::size(kFormatFuzzSettings)];
  const std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
  // Names and values as the page spells them: a browser may read a tag into
  // a comment or as text, which keep its letter case and its quotes.
  const std::string plain = markdesk::formattest::WriteAsFormatDocument<TPlainWriter>(page, [](TPlainWriter& writer) {
    writer.TagCase = markdesk::ncKeep;
    writer.AttrCase = markdesk::ncKeep;
    writer.QuoteAttrValues = false;
  });
  const std::string formatted = markdesk::formattest::FormatDocument(page, settings);
  const std::string plainTree = markdesk::gumbotest::LayoutFreeTree(plain);
  const std::string formattedTree = markdesk::gumbotest::LayoutFreeTree(formatted);
  if (formattedTree != plainTree) FailFormat("a browser builds another tree of the formatted page", plain, formatted);
  // The formatted page is UTF-8: read as such, marked so, as a page that
  // starts with a zero-width no-break space would otherwise lose it to the
  // byte-order mark it looks like.
  const std::string again = markdesk::formattest::FormatDocument("\xEF\xBB\xBF" + formatted, settings);
  if (again != formatted) FailFormat("formatting the formatted page changed it", formatted, again);
  return 0;
}
