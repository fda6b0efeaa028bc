// Images the binder refuses, and failures on the way: the image is left as it
// was and no temporary file stays behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "restools/linker/tests/imagetest.h"
#include "restools/linker/tests/lebytes.h"

namespace resjoin::test {
namespace {

using RefusalTest = TImageTest;

// Any value other than 0 and 1 will do, so that an export passing on the host's answer cannot be
// mistaken for one reporting plain failure or success.
constexpr std::int32_t kAnswer = 42;

std::size_t OptionalHeader(const std::string& bytes) {
  // The word at offset 60 of a DOS header gives the place of the PE signature. The signature takes
  // 4 bytes and the file header 20, hence 24.
  return Get32(bytes, 60) + 24;
}

void SetSectionName(std::string& bytes, const std::string& from, const std::string& to) {
  const TPEView view(bytes);
  // The section table follows the optional header, whose size is the 16-bit field 20 bytes past
  // the signature, so its length must not be assumed.
  const std::size_t table = OptionalHeader(bytes) + Get16(bytes, view.PEOffset() + 20);
  for (std::size_t i = 0; i < view.Sections().size(); ++i) {
    // Section headers are 40 bytes apart and begin with an 8-byte name. The new name is padded
    // with zeros or cut to exactly 8, so replacing it moves nothing behind it.
    if (view.Sections()[i].Name == from) bytes.replace(table + 40 * i, 8, (to + std::string(8, '\0')).substr(0, 8));
  }
}

// The file offset of the first block of base relocations.
std::size_t Relocations(const std::string& bytes) {
  // Directory 5 is the base relocation table. Its address is turned into a section and an offset
  // within it, and that section's raw pointer gives the place in the file. The lookup is used
  // without a test, so the image must have relocations.
  const TPEView view(bytes);
  const auto place = view.PlaceOf(view.Directory(5).first);
  return view.Find(place->first)->PointerToRawData + place->second;
}

void SetRelocationType(std::string& bytes, int type) {
  // A relocation block starts with its page address and its size, 4 bytes each, so the first entry
  // is 8 bytes in.
  const std::size_t entry = Relocations(bytes) + 8;
  // The upper 4 bits hold the type and the lower 12 the offset in the page. With type 4, an entry
  // 0x3123 becomes 0x4123 and still points to the same spot.
  Set16(bytes, entry, static_cast<std::uint16_t>(type << 12 | (Get16(bytes, entry) & 0xFFF)));
}

// One fixture, the change that spoils it and the result expected. Patch works on bytes in memory,
// so the fixture file itself stays as it is.
struct TImageRefusal {
  const char* Case;
  const char* Image;
  std::function<void(std::string&)> Patch;
  std::uint32_t Number;
  bool Answered;  // the export answers what the host answered to the message
};

TEST_F(RefusalTest, DamagedOrUnsuitableImagesAreLeftAlone) {
  // The field is an offset in the optional header, and wide chooses between 32 and 16 bits. The
  // inner function captures by value because it is called after these parameters are gone.
  const auto optional = [](std::size_t field, std::uint32_t value, bool wide = true) {
    return [=](std::string& bytes) {
      wide ? Set32(bytes, OptionalHeader(bytes) + field, value)
           : Set16(bytes, OptionalHeader(bytes) + field, static_cast<std::uint16_t>(value));
    };
  };
  // Here the field counts from the PE signature, not from the file header: 6 is the number of
  // sections, 20 the size of the optional header and 22 the characteristics.
  const auto fileHeader = [](std::size_t field, std::uint16_t value) {
    return [=](std::string& bytes) { Set16(bytes, Get32(bytes, 60) + field, value); };
  };
  // Images that cannot be read or are signed, 7563 and 7564, return the host's answer. Those whose
  // sections cannot be moved, 7569, return 0. Characteristics of 0x230F include bit 0, which marks
  // the relocations as stripped.
  const std::vector<TImageRefusal> refusals = {
      {"PE32+", "app.exe", optional(0, 0x20B, false), 7563, true},
      {"no PE signature", "app.exe", [](std::string& bytes) { bytes[Get32(bytes, 60)] = 'X'; }, 7563, true},
      {"too many sections", "app.exe", fileHeader(6, 200), 7563, true},
      {"section table over the data", "app.exe", fileHeader(6, 40), 7563, true},
      {"optional header past its directories", "app.exe", fileHeader(20, 200), 7563, true},
      {"section data past the end", "app.exe", [](std::string& bytes) { bytes.resize(0x1000); }, 7563, true},
      {"file alignment not a power of 2", "app.exe", optional(36, 0x300), 7563, true},
      {"more directories than room", "app.exe", optional(92, 40), 7563, true},
      {"signed", "app.exe",
       [&](std::string& bytes) {
         // Directories start at 96 and take 8 bytes each, so entry 4, the certificate table, has
         // its address at 128 and its size at 132. Both are set to make the image look signed.
         optional(96 + 8 * 4, 0x1600)(bytes);
         optional(100 + 8 * 4, 0x100)(bytes);
       },
       7564, true},
      {".debug not last", "dbg.dll", [](std::string& bytes) { SetSectionName(bytes, ".edata", ".debug"); }, 7569,
       false},
      {"relocations stripped", "mid.dll", fileHeader(22, 0x230F), 7569, false},
      {"high-adjust relocation", "mid.dll", [](std::string& bytes) { SetRelocationType(bytes, 4); }, 7569, false},
      {"high-half relocation", "mid.dll", [](std::string& bytes) { SetRelocationType(bytes, 1); }, 7569, false},
      {"low-half relocation", "mid.dll", [](std::string& bytes) { SetRelocationType(bytes, 2); }, 7569, false},
      {"empty relocation block", "mid.dll", [](std::string& bytes) { Set32(bytes, Relocations(bytes) + 4, 0); }, 7569,
       false},
  };
  host.Answer = kAnswer;
  for (const TImageRefusal& refusal : refusals) {
    // Removing resources moves sections just as binding does, so both have to refuse the same
    // images. The image is read and patched afresh for each.
    for (const bool bind : {true, false}) {
      SCOPED_TRACE(std::string(refusal.Case) + (bind ? ", binding" : ", removing"));
      host.Messages.clear();
      std::string bytes = Read(Fixture(refusal.Image));
      refusal.Patch(bytes);
      const std::string image = Write(refusal.Image, bytes);
      EXPECT_EQ(bind ? Bind(image) : Remove(image), refusal.Answered ? kAnswer : 0);
      EXPECT_EQ(Errors(), std::vector<std::uint32_t>{refusal.Number});
      // The comparison is with the patched bytes, as these are what the call was given.
      EXPECT_EQ(Read(image), bytes);
      EXPECT_TRUE(Leftovers().empty());
    }
  }
  // The messages are cleared in each round, so what is left belongs to the last refusal, which
  // uses mid.dll.
  const std::vector<TMessage> errors = host.Problems();
  EXPECT_EQ(errors.back().Text, "Error: RESJOIN: 不能移动可执行文件中的节 \"" + Path("mid.dll") + "\"");
}

TEST_F(RefusalTest, HostFailuresLeaveTheImage) {
  // A count of 0 makes the very first write fail, after the temporary file exists. The other
  // failure comes earlier, when that file is to be created.
  const std::vector<std::tuple<const char*, std::function<void(TTestHost&)>, std::uint32_t>> failures = {
      {"write", [](TTestHost& failing) { failing.WritesBeforeFailure = 0; }, 7561},
      {"temporary file", [](TTestHost& failing) { failing.FailCreateTemporary = true; }, 7554},
  };
  for (const auto& [name, fail, number] : failures) {
    SCOPED_TRACE(name);
    host.Messages.clear();
    const std::string image = CopyFixture("app.exe");
    fail(host);
    EXPECT_EQ(Remove(image), 0);
    EXPECT_EQ(Errors(), std::vector<std::uint32_t>{number});
    EXPECT_EQ(Read(image), Read(Fixture("app.exe")));
    EXPECT_TRUE(Leftovers().empty());
    // Both switches are put back so that the next case fails for its own reason alone.
    host.WritesBeforeFailure.reset();
    host.FailCreateTemporary = false;
  }
}

TEST_F(RefusalTest, FailedReplaceKeepsTheImageAndDropsTheTemporary) {
  // A separate output named as a folder that holds a file cannot be replaced.
  const std::string taken = Path("taken");
  // A folder that is not empty cannot be replaced by renaming a file over it, so the failure comes
  // at the last step, when the temporary file is already written.
  std::filesystem::create_directory(taken);
  Write("taken/file", "x");
  const std::string image = CopyFixture("app.exe");
  EXPECT_EQ(Remove(image, taken), 0);
  EXPECT_EQ(Errors(), std::vector<std::uint32_t>{7558});
  // The message names the output that could not be replaced, not the image that was read.
  EXPECT_NE(host.Problems().back().Text.find(" \"" + taken + "\""), std::string::npos);
  EXPECT_EQ(Read(image), Read(Fixture("app.exe")));
  EXPECT_EQ(Read(Path("taken/file")), "x");
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(RefusalTest, ImagesThatCannotBeOpenedOrNamed) {
  host.Answer = kAnswer;
  const std::string missing = Path("missing.exe");
  EXPECT_EQ(Remove(missing), kAnswer);
  EXPECT_EQ(host.Messages.back().Text, "Error: RESJOIN: 打开文件错误 \"" + missing + "\"");

  // The file name alone is longer than the buffer for names, whatever the length of the test
  // folder. The message shows its first 377 characters.
  const std::string longName = Path(std::string(RESJOIN_NAME_BUFFER, 'n') + ".exe");
  EXPECT_EQ(Remove(longName), kAnswer);
  EXPECT_EQ(host.Messages.back().Number, 7567u);
  EXPECT_EQ(host.Messages.back().Text, "Error: RESJOIN: 文件名太长 \".../" + std::string(377, 'n') + "\"");
  // The output name has the same limit as the image name, and the image is still unchanged after
  // the refusal.
  EXPECT_EQ(Remove(CopyFixture("app.exe"), longName), kAnswer);
  EXPECT_EQ(host.Messages.back().Number, 7567u);
  EXPECT_EQ(Read(Path("app.exe")), Read(Fixture("app.exe")));
}

TEST_F(RefusalTest, BindingNeedsASizedLink) {
  const std::string image = CopyFixture("app.exe");
  params.ImageName = image.c_str();
  // No link has been sized at this point, so there is no section to bind.
  EXPECT_EQ(BindToExe(host.Table(), &params), 0);
  // A check succeeds but keeps nothing to write, so the second attempt is refused just like the
  // first. That accounts for the two equal errors below.
  ASSERT_EQ(Size({Fixture("a.res")}, RESJOIN_CHECK_ONLY), 1);
  EXPECT_EQ(BindToExe(host.Table(), &params), 0);
  EXPECT_EQ(Errors(), (std::vector<std::uint32_t>{7441, 7441}));
  EXPECT_EQ(Read(image), Read(Fixture("app.exe")));
}

}  // namespace
}  // namespace resjoin::test
