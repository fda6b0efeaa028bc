// Binding resources into executable images and removing them, checked by the
// tests' own reader and by the independent readers where installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "restools/linker/tests/imagetest.h"
#include "restools/linker/tests/lebytes.h"
#include "restools/linker/tests/tools.h"

namespace resjoin::test {
namespace {

using ImageTest = TImageTest;

// The names keep the order of the section table, so comparing them also checks where a section was
// put.
std::vector<std::string> Names(const TPEView& view) {
  std::vector<std::string> names;
  for (const TPESection& section : view.Sections()) names.push_back(section.Name);
  return names;
}

// One fixture and the section names expected after the rewrite, in table order. The removal test
// has no new section to look at and leaves Characteristics at 0.
struct TImageCase {
  const char* Image;
  std::vector<std::string> Sections;
  std::uint32_t Characteristics;  // of the new ".rsrc"
};

TEST_F(ImageTest, BindingPutsTheNewSectionLast) {
  const std::vector<TImageCase> cases = {
      // ".rsrc" before ".reloc": its header is kept, ".reloc" moves down.
      {"app.exe", {".text", ".data", ".rdata", ".buildid", ".idata", ".reloc", ".rsrc"}, 0xC0000040},
      // ".rsrc" in the middle: imports, exports, debug directory and relocations move.
      {"mid.dll", {".text", ".data", ".rdata", ".edata", ".idata", ".buildid", ".reloc", ".rsrc"}, 0xC0000040},
      // No ".rsrc", ".debug" last: the new section goes before it.
      {"dbg.dll", {".text", ".data", ".rdata", ".edata", ".idata", ".reloc", ".rsrc", ".debug"}, 0xD0000040},
      // Section alignment 0x2000, ".bss" last and larger in memory than in the
      // file: the new section follows its size in memory.
      {"sparse.exe", {".text", ".data", ".rdata", ".buildid", ".idata", ".reloc", ".bss", ".rsrc"}, 0xC0000040},
  };
  for (const TImageCase& test : cases) {
    SCOPED_TRACE(test.Image);
    // The host serves all cases of the loop; without this, an error from one image would be
    // reported again for the next.
    host.Messages.clear();
    const std::string image = CopyFixture(test.Image);
    // The view holds its own copy of the bytes, so it still describes the old image after the file
    // is rewritten.
    const TPEView before(Read(image));
    EXPECT_EQ(Bind(image), 0);
    EXPECT_TRUE(Errors().empty());
    const TPEView after(Read(image));
    EXPECT_EQ(Names(after), test.Sections);
    ExpectSameProgram(before, after);

    const TPESection& resources = *after.Find(".rsrc");
    EXPECT_EQ(resources.Characteristics, test.Characteristics);
    const std::uint32_t alignment = after.SectionAlignment();
    // The size in memory is the raw size rounded up to whole section alignments: 0x1600 bytes at
    // an alignment of 0x1000 give 0x2000. The directory checked next carries the raw size instead.
    EXPECT_EQ(resources.VirtualSize, (resources.SizeOfRawData + alignment - 1) / alignment * alignment);
    EXPECT_EQ(after.Directory(2), std::make_pair(resources.VirtualAddress, resources.SizeOfRawData));
    EXPECT_EQ(params.SectionAddress, resources.VirtualAddress);
    EXPECT_EQ(params.SectionFileOffset, resources.PointerToRawData);
    // The section is the one WriteResObj writes for the same resources.
    ASSERT_EQ(Size({Fixture("a.res"), Fixture("b.res")}), 1);
    // The section has to be written for the address it was bound at, because its data entries hold
    // image addresses; the same resources written for another address would differ in those bytes.
    EXPECT_EQ(after.SectionData(".rsrc"), WriteSection(resources.VirtualAddress));
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(ImageTest, RemovingMovesTheFollowingSectionsDown) {
  const std::vector<TImageCase> cases = {
      {"app.exe", {".text", ".data", ".rdata", ".buildid", ".idata", ".reloc"}, 0},
      {"mid.dll", {".text", ".data", ".rdata", ".edata", ".idata", ".buildid", ".reloc"}, 0},
      {"sparse.exe", {".text", ".data", ".rdata", ".buildid", ".idata", ".reloc", ".bss"}, 0},
  };
  for (const TImageCase& test : cases) {
    SCOPED_TRACE(test.Image);
    const std::string image = CopyFixture(test.Image);
    const TPEView before(Read(image));
    EXPECT_EQ(Remove(image), 0);
    // The messages are not cleared between these cases, so a removal has to stay silent for every
    // image, without even a warning.
    EXPECT_TRUE(host.Messages.empty());
    const TPEView after(Read(image));
    EXPECT_EQ(Names(after), test.Sections);
    ExpectSameProgram(before, after);
    EXPECT_EQ(after.Directory(2), std::make_pair(0u, 0u));
    // Every ".rsrc" is smaller than one section alignment.
    const std::uint32_t removed = before.Find(".rsrc")->VirtualAddress;
    for (const TPESection& section : before.Sections()) {
      // Sections are picked by address, not by their place in the table. In an image aligned to
      // 0x2000, one that was at 0xC000 must be at 0xA000 afterwards; those below the removed
      // section are left to ExpectSameProgram.
      if (section.VirtualAddress > removed) {
        EXPECT_EQ(after.Find(section.Name)->VirtualAddress, section.VirtualAddress - before.SectionAlignment())
            << section.Name;
      }
    }
  }
}

// Having nothing to remove counts as success, and the whole file is compared, so even a rewrite
// that changed just a header field would fail here.
TEST_F(ImageTest, RemovingFromAnImageWithoutResourcesChangesNothing) {
  const std::string image = CopyFixture("dbg.dll");
  EXPECT_EQ(Remove(image), 0);
  EXPECT_EQ(Read(image), Read(Fixture("dbg.dll")));
}

TEST_F(ImageTest, BindingAfterRemovingAddsANewLastSection) {
  const std::string image = CopyFixture("mid.dll");
  const TPEView original(Read(image));
  EXPECT_EQ(Remove(image), 0);
  EXPECT_EQ(Bind(image), 0);
  const TPEView after(Read(image));
  EXPECT_EQ(Names(after).back(), ".rsrc");
  // Binding into mid.dll directly keeps the old section header and its 0xC0000040. Here the
  // removal took that header away, so the section gets the value of a newly added one, as in
  // dbg.dll.
  EXPECT_EQ(after.Find(".rsrc")->Characteristics, 0xD0000040);
  ExpectSameProgram(original, after);
}

// Adds 307 bytes behind the last section. The removal runs on the bound file, so the overlay has
// to survive being moved twice, and any padding slipped in before it would show as extra bytes.
TEST_F(ImageTest, OverlayIsKept) {
  const std::string overlay = "OVERLAY" + std::string(300, '\x5A');
  const std::string image = Write("app.exe", Read(Fixture("app.exe")) + overlay);
  EXPECT_EQ(Bind(image), 0);
  EXPECT_EQ(TPEView(Read(image)).Overlay(), overlay);
  EXPECT_EQ(Remove(image), 0);
  EXPECT_EQ(TPEView(Read(image)).Overlay(), overlay);
}

// dbg.dll with its headers moved so that fewer than 40 bytes are left between
// the section table and the first section's data.
std::string CrowdedHeaders() {
  std::string bytes = TLinkTest::Read(TLinkTest::Fixture("dbg.dll"));
  const std::uint32_t pe = Get32(bytes, 60);
  // The signature and file header take 24 bytes, each section header 40. With an optional header
  // of 224 bytes and seven sections this is 24 + 224 + 280 = 528, or 0x210, so the headers move to
  // 0x400 - 0x210 - 8 = 0x1E8 and end 8 bytes before the data.
  const std::size_t length = 24 + Get16(bytes, pe + 20) + 40 * Get16(bytes, pe + 6);
  const std::uint32_t moved = 0x400 - static_cast<std::uint32_t>(length) - 8;
  // The copy is taken before the old place is cleared, since the old and new ranges can overlap.
  const std::string headers = bytes.substr(pe, length);
  std::fill_n(bytes.begin() + pe, length, '\0');
  bytes.replace(moved, length, headers);
  // The field at 60 says where the PE headers start and has to follow them, or the image would no
  // longer be readable.
  Set32(bytes, 60, moved);
  return bytes;
}

TEST_F(ImageTest, CrowdedHeadersGrowByOneFileAlignment) {
  const std::string image = Write("dbg.dll", CrowdedHeaders());
  const TPEView before(Read(image));
  EXPECT_EQ(Bind(image), 0);
  const TPEView after(Read(image));
  // The new section needs a header of 40 bytes and 8 are free, so the headers grow from 0x400 by
  // one file alignment of 0x200, and the data of the first section starts that much later.
  EXPECT_EQ(after.SizeOfHeaders(), 0x600u);
  EXPECT_EQ(after.Sections().front().PointerToRawData, 0x600u);
  ExpectSameProgram(before, after);
}

TEST_F(ImageTest, SeparateOutputLeavesTheImage) {
  const std::string image = CopyFixture("app.exe");
  const std::string output = Path("bound.exe");
  EXPECT_EQ(Bind(image, output), 0);
  EXPECT_EQ(Read(image), Read(Fixture("app.exe")));
  ExpectSameProgram(TPEView(Read(image)), TPEView(Read(output)));

  // An output named as the image is no separate output.
  EXPECT_EQ(Remove(image, image), 0);
  // The section is gone from the image itself, which shows that the removal was done in place.
  EXPECT_EQ(TPEView(Read(image)).Find(".rsrc"), nullptr);
  EXPECT_TRUE(Leftovers().empty());
}

// Uses a mode that a new file would not get by itself: under the common umask of 022 it would be
// 0644 or 0755, so 0751 must have been carried over from the old image.
TEST_F(ImageTest, ReplacedImageKeepsItsPermissions) {
  const std::string image = CopyFixture("app.exe");
  ::chmod(image.c_str(), 0751);
  EXPECT_EQ(Bind(image), 0);
  struct stat status {};
  ASSERT_EQ(::stat(image.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0751u);
}

TEST_F(ImageTest, BindingThroughASymbolicLinkReplacesTheFileItPointsTo) {
  const std::string image = CopyFixture("app.exe");
  // The link gets a folder of its own, so that anything left beside it can be told from files
  // beside the real image. The count of one at the end is the link itself.
  std::filesystem::create_directory(Path("links"));
  const std::string link = Path("links/app.exe");
  std::filesystem::create_symlink(image, link);
  EXPECT_EQ(Bind(link), 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Read by its real path: had the link been replaced by a file, the image here would still be
  // without the new resources.
  const TPEView after(Read(image));
  EXPECT_NE(after.Find(".rsrc"), nullptr);
  EXPECT_NE(Read(image), Read(Fixture("app.exe")));
  ExpectSameProgram(TPEView(Read(Fixture("app.exe"))), after);
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("links")), {}), 1);
}

// app.exe as a program without base relocations whose ".rsrc" is followed
// only by debug information: its ".reloc" becomes a discardable ".stab" that
// no directory points into.
std::string DebugInformationLast() {
  std::string bytes = TLinkTest::Read(TLinkTest::Fixture("app.exe"));
  const TPEView view(bytes);
  const std::size_t optional = view.OptionalHeader();
  // The flag for stripped relocations goes together with the emptied directory 5 below, so the
  // headers agree that the program has none.
  Set16(bytes, view.PEOffset() + 22, static_cast<std::uint16_t>(Get16(bytes, view.PEOffset() + 22) | 0x0001));
  Set32(bytes, optional + 96 + 8 * 5, 0);
  Set32(bytes, optional + 96 + 8 * 5 + 4, 0);
  const std::size_t table = optional + Get16(bytes, view.PEOffset() + 20);
  const std::size_t last = table + 40 * (view.Sections().size() - 1);
  // All eight bytes are replaced, with the length given because the literal contains zeros.
  // Writing just the five letters over ".reloc" would leave ".stabc".
  bytes.replace(last, 8, std::string(".stab\0\0\0", 8));
  Set32(bytes, last + 36, 0x42000040);  // discardable, readable, initialised data
  return bytes;
}

TEST_F(ImageTest, DebugInformationBehindTheResourcesFollowsTheNewSection) {
  const std::string image = Write("app.exe", DebugInformationLast());
  const TPEView before(Read(image));
  ASSERT_EQ(Names(before),
            (std::vector<std::string>{".text", ".data", ".rdata", ".buildid", ".idata", ".rsrc", ".stab"}));
  EXPECT_EQ(Bind(image), 0);
  EXPECT_TRUE(Errors().empty());
  const TPEView bound(Read(image));
  // Unlike ".reloc" in the plain app.exe, which moves in front of the resources, ".stab" keeps its
  // place behind them.
  EXPECT_EQ(Names(bound), Names(before));
  EXPECT_EQ(bound.Find(".rsrc")->VirtualAddress, before.Find(".rsrc")->VirtualAddress);
  // The size in memory is a multiple of the section alignment, so the sum is itself an aligned
  // address and no gap is left between the two sections.
  EXPECT_EQ(bound.Find(".stab")->VirtualAddress,
            bound.Find(".rsrc")->VirtualAddress + bound.Find(".rsrc")->VirtualSize);
  EXPECT_EQ(bound.SectionData(".stab"), before.SectionData(".stab"));
  ExpectSameProgram(before, bound);

  EXPECT_EQ(Remove(image), 0);
  EXPECT_TRUE(Errors().empty());
  const TPEView removed(Read(image));
  EXPECT_EQ(Names(removed), (std::vector<std::string>{".text", ".data", ".rdata", ".buildid", ".idata", ".stab"}));
  EXPECT_EQ(removed.SectionData(".stab"), before.SectionData(".stab"));
  ExpectSameProgram(before, removed);

  // The skip stands after the checks made with the tests' own reader, so those run on machines
  // without the tool too.
  if (!HaveTool(kReadobj)) GTEST_SKIP() << kReadobj << " is not installed (Debian package llvm)";
  // The image has just lost its ".rsrc", so this bind has to add a section next to ".stab" instead
  // of replacing one.
  EXPECT_EQ(Bind(image), 0);
  const TToolRun sections = RunTool(kReadobj, "--sections --coff-resources", image);
  EXPECT_EQ(sections.Status, 0) << sections.Output;
  EXPECT_EQ(sections.Output.find("warning"), std::string::npos) << sections.Output;
  EXPECT_NE(sections.Output.find("Total Number of Resources: 14"), std::string::npos) << sections.Output;
}

// Shares the loop over the fixtures between the two outside readers. Each check gets the original
// first and keeps its facts as the measure for the bound and the removed image that follow.
class ImageReaderTest : public TImageTest {
 protected:
  // Binds into and removes from every fixture, and has Check look at the
  // original and at each result.
  template <class Check>
  void ForEachRewrite(Check check) {
    for (const char* name : {"app.exe", "mid.dll", "dbg.dll", "sparse.exe"}) {
      SCOPED_TRACE(name);
      const std::string original = Read(Fixture(name));
      // Both copies start from the original, so the removal is tried on the fixture's own
      // resources and not on those just bound.
      const std::string bound = Write(std::string("bound-") + name, original);
      const std::string removed = Write(std::string("removed-") + name, original);
      // This call has to come first: the checks store what they find in the original and compare
      // the later results with it.
      check(original, "original");
      EXPECT_EQ(Bind(bound), 0);
      check(Read(bound), "bound");
      EXPECT_EQ(Remove(removed), 0);
      check(Read(removed), "removed");
    }
  }

  // What a reader says about the image's meaning, addresses left out.
  static std::vector<std::string> Facts(const std::string& output, const std::regex& fact) {
    std::vector<std::string> facts;
    // The matches are kept in the order of the output, duplicates included, so a lost, repeated or
    // reordered entry makes the lists differ.
    for (auto match = std::sregex_iterator(output.begin(), output.end(), fact); match != std::sregex_iterator();
         ++match)
      facts.push_back(match->str());
    return facts;
  }
};

TEST_F(ImageReaderTest, ObjdumpReadsEveryRewrittenImage) {
  if (!HaveTool(kObjdump)) GTEST_SKIP() << kObjdump << " is not installed (Debian package binutils-mingw-w64-i686)";
  // Picks out library names, exported and imported functions and the debug signature, which must
  // stay the same although their sections move to other addresses.
  const std::regex fact(R"(DLL Name: \S+|\] (Tick|Twice)|\d+ +GetTick\S+|format RSDS signature \S+)");
  std::vector<std::string> originalFacts;
  ForEachRewrite([&](const std::string& bytes, const std::string& kind) {
    const std::string file = Write("check.bin", bytes);
    const TToolRun run = RunTool(kObjdump, "-p", file);
    EXPECT_EQ(run.Status, 0) << run.Output;
    // Without its first letter the word is found at the start of a sentence as well as inside one.
    EXPECT_EQ(run.Output.find("orrupt"), std::string::npos) << run.Output;
    const std::vector<std::string> facts = Facts(run.Output, fact);
    if (kind == "original") originalFacts = facts;
    EXPECT_EQ(facts, originalFacts) << kind;
    const std::size_t leaves = Facts(run.Output, std::regex("Leaf: Addr")).size();
    // A bound image must show 14 resource leaves and a stripped one none. For the original the
    // count is compared with itself, which sets no condition, as the fixtures bring their own
    // resources.
    EXPECT_EQ(leaves, kind == "bound" ? 14u : kind == "removed" ? 0u : leaves) << kind;
  });
}

TEST_F(ImageReaderTest, ReadobjReadsEveryRewrittenImage) {
  if (!HaveTool(kReadobj)) GTEST_SKIP() << kReadobj << " is not installed (Debian package llvm)";
  // Each relocation adds one "Type: HIGHLOW" to the list, so the comparison also covers their
  // number without depending on their addresses.
  const std::regex fact(R"(Name: \S+|Symbol: \S+|PDBGUID: \([^)]*\)|Type: HIGHLOW)");
  std::vector<std::string> originalFacts;
  ForEachRewrite([&](const std::string& bytes, const std::string& kind) {
    const std::string file = Write("check.bin", bytes);
    const TToolRun program =
        RunTool(kReadobj, "--coff-imports --coff-exports --coff-basereloc --coff-debug-directory", file);
    EXPECT_EQ(program.Status, 0) << program.Output;
    // The text is searched as well as the status, because a reader can warn about a damaged table
    // and still end successfully.
    EXPECT_EQ(program.Output.find("warning"), std::string::npos) << program.Output;
    const std::vector<std::string> facts = Facts(program.Output, fact);
    if (kind == "original") originalFacts = facts;
    EXPECT_EQ(facts, originalFacts) << kind;
    const TToolRun resources = RunTool(kReadobj, "--coff-resources", file);
    EXPECT_EQ(resources.Status, 0) << resources.Output;
    if (kind != "original") {
      // One comparison covers both results: the count of 14 must appear for the bound image and
      // must not for the stripped one.
      EXPECT_EQ(resources.Output.find("Total Number of Resources: 14") != std::string::npos, kind == "bound") << kind;
    }
  });
}

}  // namespace
}  // namespace resjoin::test
