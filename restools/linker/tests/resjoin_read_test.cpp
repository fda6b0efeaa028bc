// Reading the inputs: compiled resource files, type libraries, 16-bit files,
// and everything that is refused with the file's name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "restools/linker/tests/lebytes.h"
#include "restools/linker/tests/linktest.h"

namespace resjoin::test {
namespace {

using ReadTest = TLinkTest;

// A 16-bit resource file holding one resource.
std::string Res16(const std::string& type, const std::string& name, const std::string& data) {
  // Type and name come in already encoded, either as 0xFF and a 16-bit ordinal or as text with its
  // closing zero. A flags word and the 32-bit data size follow, then the data with no padding.
  std::string file = type + name;
  Put16(file, 0x30);
  Put32(file, static_cast<std::uint32_t>(data.size()));
  return file + data;
}

// The length is given because the last byte is zero, and a plain literal would stop before it.
// 0xFF announces an ordinal, stored low byte first: 0A 00 is 10.
const std::string kOrdinal10 = std::string("\xFF\x0A\x00", 3);

TEST_F(ReadTest, TypeLibraryBecomesOneResource) {
  const std::string library = "MSFT" + std::string(40, '\x07');
  // The library is told by its content: it has no resource headers, and the whole file of 44
  // bytes, the leading MSFT included, becomes the data.
  const TSectionTree tree = Link({Write("lib.tlb", library)});
  EXPECT_EQ(tree.Entries, (std::vector<TSectionEntry>{{"TYPELIB", "#1", 0, library}}));
}

TEST_F(ReadTest, SixteenBitRawDataOnRequest) {
  const TSectionTree tree =
      Link({Write("old.res", Res16(kOrdinal10, std::string("CONFIG\0", 7), "payload"))}, RESJOIN_ACCEPT_16BIT);
  // The closing zero of the name is not part of it, and the payload comes through without the
  // 16-bit header. Such a header has no language, so the entry gets 0.
  EXPECT_EQ(tree.Entries, (std::vector<TSectionEntry>{{"#10", "CONFIG", 0, "payload"}}));
}

TEST_F(ReadTest, ResourcesAreTakenInFullWithTheirLanguages) {
  // The second resource has no data at all and must still appear, with its name and language.
  const TSectionTree tree = Link({Write("one.res", ResFile({{u"TYPE", 7, 0x407, "seven"}, {10, u"NAME", 0x409, ""}}))});
  EXPECT_EQ(tree.Entries, (std::vector<TSectionEntry>{{"TYPE", "#7", 0x407, "seven"}, {"#10", "NAME", 0x409, ""}}));
  EXPECT_TRUE(host.Problems().empty());
}

// A file to be refused, the flags of the link that reads it, and the message number expected. The
// kind and text of the message are derived from that number in the loop.
struct TRefusal {
  const char* Case;
  std::string Bytes;
  std::uint32_t Flags;
  std::uint32_t Number;
};

// A header whose HeaderSize field says Size.
std::string WithHeaderSize(std::uint32_t size) {
  std::string file = ResFile({{10, 1, 0, "data"}});
  // The file opens with an empty resource of 32 bytes. The header after it starts with DataSize at
  // 32, which puts HeaderSize at 36.
  Set32(file, 36, size);
  return file;
}

std::string UnterminatedType() {
  std::string file = ResFile({});
  // DataSize 0 and HeaderSize 32 leave 24 bytes, the last 16 of them for the fixed fields. Twelve
  // characters fill all 24 bytes, so no zero ends the type.
  Put32(file, 0);
  Put32(file, 32);
  for (int i = 0; i < 12; ++i) Put16(file, 'T');  // runs into the fixed fields
  return file;
}

std::string UnterminatedName() {
  std::string file = ResFile({});
  Put32(file, 0);
  // Of the 36 bytes, 8 hold the sizes, 4 the ordinal type and the last 16 the fixed fields, which
  // leaves bytes 12 to 20 for the name. Eight characters run on to byte 28, so the zeros appended
  // below come too late to end it.
  Put32(file, 36);
  Put16(file, 0xFFFF);
  Put16(file, 10);
  for (int i = 0; i < 8; ++i) Put16(file, 'N');
  return file + std::string(16, '\0');
}

TEST_F(ReadTest, DamagedFilesAreRefusedWithTheirNames) {
  // The oversized header is followed by 2000 more bytes, so it fits in the file and only the limit
  // of 1048 can refuse it. The cut to 66 bytes keeps the 32-byte empty resource, a 32-byte header
  // and 2 of the 4 data bytes.
  const std::vector<TRefusal> refusals = {
      {"header shorter than its fields", WithHeaderSize(16), 0, 7565},
      {"header past the end", WithHeaderSize(0x400), 0, 7565},
      {"header over 1048 bytes", WithHeaderSize(2000) + std::string(2000, '\0'), 0, 7565},
      {"data past the end", ResFile({{10, 1, 0, "data"}}).substr(0, 66), 0, 7565},
      {"unterminated type", UnterminatedType(), 0, 7565},
      {"unterminated name", UnterminatedName(), 0, 7565},
      {"stray bytes after the resources", ResFile({}) + "xyz", 0, 7565},
      {"no resource file", "just some text, long enough to be read", 0, 7565},
      {"16-bit file not asked for", Res16(kOrdinal10, std::string("A\0", 2), "x"), 0, 7565},
      {"16-bit file of another type", Res16(std::string("\xFF\x06\x00", 3), std::string("A\0", 2), "x"),
       RESJOIN_ACCEPT_16BIT, 7445},
      {"16-bit file with an ordinal name", Res16(kOrdinal10, std::string("\xFF\x01\x00", 3), "x"), RESJOIN_ACCEPT_16BIT,
       7445},
      {"16-bit data past the end", Res16(kOrdinal10, std::string("A\0", 2), "x").substr(0, 9) + std::string(1, '\x40'),
       RESJOIN_ACCEPT_16BIT, 7565},
  };
  const std::map<std::uint32_t, std::string> texts = {{7565, "不能验证文件中的资源格式"}, {7445, "文件不支持16位资源"}};
  for (const TRefusal& refusal : refusals) {
    SCOPED_TRACE(refusal.Case);
    host.Messages.clear();
    const std::string path = Write("bad.res", refusal.Bytes);
    // A good file goes first, so the message has to pick out the second one, and the refusal has
    // to close the input that was already accepted.
    EXPECT_EQ(Size({Fixture("a.res"), path}, refusal.Flags), 0);
    ASSERT_EQ(host.Problems().size(), 1u);
    const TMessage message = host.Problems()[0];
    EXPECT_EQ(message.Number, refusal.Number);
    // Message numbers from 7552 up are fatal: 7565 is, while 7445 is an ordinary error.
    EXPECT_EQ(message.Kind, refusal.Number >= 7552 ? RESJOIN_FATAL : RESJOIN_ERROR);
    EXPECT_EQ(message.Text, "Error: RESJOIN: " + texts.at(refusal.Number) + " \"" + path + "\"");
    EXPECT_EQ(host.OpenFiles(), 0u);
  }
}

TEST_F(ReadTest, MissingFileStopsTheLink) {
  const std::string missing = Path("missing.res");
  // The missing file is listed first and its message is the only one, so nothing more is reported
  // once an input cannot be opened.
  EXPECT_EQ(Size({missing, Fixture("a.res")}), 0);
  EXPECT_EQ(host.Numbers(), std::vector<std::uint32_t>{7554});
  EXPECT_EQ(host.Messages[0].Text, "Error: RESJOIN: 打开文件错误 \"" + missing + "\"");
}

TEST_F(ReadTest, LongFileNamesAreShortenedInMessages) {
  // These folders are never created. Opening fails, and the long path is then shown in the
  // message.
  const std::string folder = Path(std::string(200, 'f') + "/" + std::string(200, 'g') + "/");
  const std::string longStem(500, 's');
  // The folder gives way to \".../\" first. If the name alone is still too long, its end is cut as
  // well: 4 + 377 = 381 bytes remain, and the extension is lost.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder + "name.res", ".../name.res"},
      {folder + longStem + ".res", ".../" + longStem.substr(0, 377)},
  };
  for (const auto& [name, shown] : cases) {
    host.Messages.clear();
    EXPECT_EQ(Size({name}), 0);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text, "Error: RESJOIN: 打开文件错误 \"" + shown + "\"");
  }
}

TEST_F(ReadTest, AtMost3625Resources) {
  // Identical resources will do, since a single input keeps its duplicates. 3625 of them are still
  // accepted.
  const std::vector<TResource> resources(3625, TResource{10, 1, 0, ""});
  EXPECT_EQ(Size({Write("full.res", ResFile(resources))}), 1);
  // The one resource too many comes from a second file, which shows that the limit counts the
  // inputs together.
  EXPECT_EQ(Size({Write("over.res", ResFile(resources)), Write("one.res", ResFile({{10, 2, 0, ""}}))}), 0);
  EXPECT_EQ(host.Numbers().back(), 7568u);
  EXPECT_EQ(host.Messages.back().Text, "Error: RESJOIN: 需要处理的资源太多.");  // about the link, not a file
}

TEST_F(ReadTest, EmptyInputListIsAWarning) {
  // With no inputs there is nothing to size, so the call returns 0 like a failed one, but the
  // message is a warning and not an error.
  EXPECT_EQ(Size({}), 0);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text, "Warning: RESJOIN: 没有资源.");
  EXPECT_EQ(host.Messages[0].Kind, RESJOIN_WARNING);
  EXPECT_EQ(host.Messages[0].Number, 7361u);
}

TEST_F(ReadTest, AlignmentsAreNeededUnlessOnlyChecking) {
  // A link that is to be written needs the file alignment to round the section size, so 0 is
  // refused.
  params.FileAlignment = 0;
  EXPECT_EQ(Size({Fixture("a.res")}), 0);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text, "Error: RESJOIN: 内部软件错误!");
  EXPECT_EQ(host.Messages[0].Kind, RESJOIN_ERROR);

  // The value 77 is a marker. It must survive the call below, which shows that a check alone
  // succeeds with the alignment still 0, reports no size and leaves no input open.
  params.SectionSize = 77;
  EXPECT_EQ(Size({Fixture("a.res"), Fixture("b.res")}, RESJOIN_CHECK_ONLY), 1);
  EXPECT_EQ(params.SectionSize, 77u);
  EXPECT_EQ(host.OpenFiles(), 0u);
}

// A copy of the library of the test's own, so that closing it unloads it,
// and its size export.
struct TLibraryCopy {
  // Both members start as null, so a test can tell a library that did not load from one that lacks
  // the export.
  void* Library = nullptr;
  decltype(&GetResObjSize) Size = nullptr;
};

TLibraryCopy LoadLibraryCopy(const std::string& copy) {
  // The loader counts references per file. A copy under another path gets its own globals and is
  // unloaded by a single dlclose, whereas the original could stay loaded for the test program.
  std::filesystem::copy_file(RESJOIN_LIBRARY, copy);
  TLibraryCopy loaded;
  loaded.Library = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  // On Linux a null handle makes dlsym search the default scope, which could find the export of a
  // library already loaded instead of the copy's.
  if (loaded.Library != nullptr)
    loaded.Size = reinterpret_cast<decltype(&GetResObjSize)>(::dlsym(loaded.Library, "GetResObjSize"));
  return loaded;
}

TEST_F(ReadTest, UnloadingClosesTheInputsOfAnUnwrittenLink) {
  const TLibraryCopy loaded = LoadLibraryCopy(Path("library.so"));
  ASSERT_NE(loaded.Library, nullptr) << ::dlerror();
  ASSERT_NE(loaded.Size, nullptr);
  void* library = loaded.Library;
  const auto size = loaded.Size;
  // The input node keeps just the pointer from c_str(), so this string has to live as long as the
  // node is used.
  const std::string file = Fixture("a.res");
  TResjoinInputNode input{file.c_str(), nullptr};
  params.Inputs = &input;
  // The call goes through the copy's export, so the open input belongs to the state of the copy
  // that is about to be unloaded.
  ASSERT_EQ(size(host.Table(), &params), 1);
  // A successful sizing keeps its input open for the write that normally follows. No write comes
  // here, so closing falls to the unload.
  EXPECT_EQ(host.OpenFiles(), 1u);
  ::dlclose(library);
  EXPECT_EQ(host.OpenFiles(), 0u);
}

TEST_F(ReadTest, UnloadingNeedsNoTableOfTheHost) {
  const TLibraryCopy loaded = LoadLibraryCopy(Path("library.so"));
  ASSERT_NE(loaded.Library, nullptr) << ::dlerror();
  ASSERT_NE(loaded.Size, nullptr);
  void* library = loaded.Library;
  const auto size = loaded.Size;
  const std::string file = Fixture("a.res");
  TResjoinInputNode input{file.c_str(), nullptr};
  params.Inputs = &input;
  // The host's table lives only for the call, as one built on its stack would.
  auto table = std::make_unique<TResjoinHostTable>(*host.Table());
  // Sizing has to succeed while the table is still valid; this leaves one input open for the
  // unload to close.
  ASSERT_EQ(size(table.get(), &params), 1);
  *table = TResjoinHostTable{};
  // The table is blanked before it is freed, so an unload that still reached for it would find
  // null functions and not old ones that happen to work.
  table.reset();
  EXPECT_EQ(host.OpenFiles(), 1u);
  ::dlclose(library);
  EXPECT_EQ(host.OpenFiles(), 0u);
}

}  // namespace
}  // namespace resjoin::test
