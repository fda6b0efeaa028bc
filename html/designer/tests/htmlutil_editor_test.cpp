/*
 * Checks how text is pulled out of the editor through its reader, and how long the package's
 * shared symbol manager and formatting builder live. A reader over a plain string counts the calls
 * made to it, so the tests can hold both the text and the number of reads.
 */
#include "html/designer/htmlutil_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/markdesk.h"
#include "testing/startedunits.h"

namespace markdesk {
namespace {

class TCountingReader : public rtl::TInterfaced<hostkit::IWQEEditReader> {
 public:
  explicit TCountingReader(std::string Text) : text_(std::move(Text)) {}
  Integer GetText(Integer Position, char* Buffer, Integer Count) override {
    ++reads;
    // Both steps clamp: a position past the end gives a count of 0, which is what ends the
    // caller's loop.
    const auto from = std::min(text_.size(), static_cast<std::size_t>(Position));
    const auto count = std::min(text_.size() - from, static_cast<std::size_t>(Count));
    std::memcpy(Buffer, text_.data() + from, count);
    return static_cast<Integer>(count);
  }
  int reads = 0;

 private:
  std::string text_;
};

TEST(ReadFromEditReader, ReadsInChunksUntilAReadGivesNothing) {
  struct TCase {
    std::size_t size;
    Integer position;
    int reads;
  };
  // The last read is the one that gives nothing. With chunks of 2048, 5000 bytes come as 2048,
  // 2048, 904 and 0, four reads; from 3000 on, 2000 and 0 make two.
  for (const TCase& c : {TCase{0, 0, 1}, TCase{2048, 0, 2}, TCase{5000, 0, 4}, TCase{5000, 3000, 2}}) {
    SCOPED_TRACE(c.size);
    std::string text(c.size, 'a');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    const auto reader = rtl::MakeInterfaced<TCountingReader>(text);
    EXPECT_EQ(ReadFromEditReader(reader.get(), c.position), text.substr(static_cast<std::size_t>(c.position)));
    EXPECT_EQ(reader->reads, c.reads);
  }
}

TEST(LocalMLSymbolManager, IsOneObjectUntilFreed) {
  markup::TMLSymbolManager* first = &LocalMLSymbolManager();
  EXPECT_EQ(&LocalMLSymbolManager(), first);
  FreeLocalMLSymbolManager();
  EXPECT_NE(&LocalMLSymbolManager(), nullptr);
}

// The package's units take the symbol manager and the builder that formats
// saved pages back as it unloads: loaded again, it starts with new ones.
TEST(LocalMLSymbolManager, ThePackageLoadedAgainMakesItAndTheFormattingBuilderAnew) {
  testing::TStartedUnits units(PackageUnits(), "HTMLUtil");
  // Both settings are turned on first, so an object that outlived the restart would still answer
  // true.
  LocalMLSymbolManager().SetIsASPEnabled(true);
  FormatMarkupBuilder().PreserveFormatting = true;
  units.Restart();
  EXPECT_FALSE(LocalMLSymbolManager().GetIsASPEnabled());
  EXPECT_FALSE(FormatMarkupBuilder().PreserveFormatting);
}

}  // namespace
}  // namespace markdesk
