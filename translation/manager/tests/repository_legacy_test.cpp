/*
 * Checks how the repository reads its old binary format and how it moves such a file to TMX.
 * TLegacyFile builds the bytes of a file in memory, with counts that can be made to disagree with
 * its tables, and the fixture writes them to a temporary folder. The tests then load the file
 * through TUVORepository, while a ModalAnswerer supplies the replies to its message boxes and
 * records the questions. They cover decoding and order, the notice that can be turned off, limits,
 * damaged input, saving, and the escapes inside stored texts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "translation/manager/uvobase.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/tests/repository_fixture.h"
#include "translation/model/uvonewrepositoryengine_legacy.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {
namespace {

using pantil::mrCancel;
using pantil::mrOk;

constexpr LCID kEnUS = 0x0409;
constexpr LCID kRuRU = 0x0419;
constexpr LCID kZhCN = 0x0804;
const String kDontAsk = u"Dont Ask Repository Upgrade";
// The form in which the answerer reports a box: its title, the message in quotes and the buttons
// in parentheses.
const String kOldFormatQuestion = u"Information \"" + sUVORepositoryOldFormat + u"\" (OK)";

// Writes the low byte first on every platform: 0x05000001 becomes 01 00 00 05. The shift binds
// tighter than the mask, so each byte is shifted down before it is cut out.
void PutU32(std::string& Out, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i) Out += static_cast<char>(Value >> (8 * i) & 0xFF);
}

// A legacy repository as the earlier releases wrote it; the counts default to
// the table's sizes.
struct TLegacyFile {
  std::int32_t Version = UVORepositoryLastLegacyVersion;
  // Two different values, so a reader that swapped the dates would be noticed.
  double Created = 45000.25;
  double Modified = 45001.5;
  std::vector<LCID> Locales;
  // Per record, one 8-bit text per locale.
  std::vector<std::vector<std::string>> Texts;
  // Set only to make the header disagree with the tables that follow it.
  std::optional<std::int32_t> LangCount;
  std::optional<std::int32_t> RecCount;

  // Lays the file out as a signature, the version, two dates and two counts, 32 bytes in all, then
  // zeros up to the fixed header size, the locale table, and the texts record by record.
  std::string Bytes() const {
    std::string out = "FBMD";
    PutU32(out, static_cast<std::uint32_t>(Version));
    for (const double date : {Created, Modified}) {
      const auto bits = std::bit_cast<std::uint64_t>(date);
      // The low half goes first, which gives the eight bytes of a little-endian double.
      PutU32(out, static_cast<std::uint32_t>(bits));
      PutU32(out, static_cast<std::uint32_t>(bits >> 32));
    }
    PutU32(out, static_cast<std::uint32_t>(LangCount.value_or(static_cast<std::int32_t>(Locales.size()))));
    PutU32(out, static_cast<std::uint32_t>(RecCount.value_or(static_cast<std::int32_t>(Texts.size()))));
    out.resize(UVORepositoryLegacyHeaderSize, '\0');
    for (const LCID locale : Locales) PutU32(out, locale);
    for (const auto& record : Texts) {
      for (const std::string& text : record) {
        PutU32(out, static_cast<std::uint32_t>(text.size()));
        out += text;
        // Adds one to four zeros, so a text always ends in at least one and the next length starts
        // on a multiple of four. "Hello" gets three, while "Four" and the empty text get four.
        out.append(4 - text.size() % 4, '\0');
      }
    }
    return out;
  }
};

// The repository's questions come through the hooks the manager's message
// boxes install.
class RepositoryLegacyTest : public RepositoryTest {
 protected:
  RepositoryLegacyTest() : RepositoryTest(PackageUnits(), "Uvocommon") {}

  String Write(const String& Name, const std::string& Bytes) {
    const String path = dir_.File(Name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps line-feed bytes from being translated.
    std::ofstream(StringToUtf8(path), std::ios::binary) << Bytes;
    return path;
  }

  // Every record in record order with its texts in every language.
  static std::vector<String> Contents(const ComPtr<TUVORepository>& Rep) {
    std::vector<String> lines;
    const auto langs = Rep->GetLangList();
    for (Integer i = 0; i < Rep->GetRecCount(); ++i) {
      String line;
      for (Integer l = 0; l < langs->GetCount(); ++l)
        line += langs->GetLang(l) + u"=" + Rep->GetRecord(i)->Get(langs->GetLang(l)) + u";";
      lines.push_back(line);
    }
    return lines;
  }

  // Reads the registry directly and not through the repository, so it proves what was stored. A
  // missing key or value counts as false.
  static bool StoredDontAsk() {
    TUVORegistry registry;
    return registry.OpenKey(UVOBaseRegKey(), false) && registry.SafeReadInt(kDontAsk, 0) != 0;
  }

  testing::ApplicationScope app_;
};

TEST_F(RepositoryLegacyTest, ReadsEveryLanguageInItsOwnCodePage) {
  TLegacyFile legacy;
  legacy.Locales = {kEnUS, kRuRU, kZhCN};
  // The Russian bytes are in code page 1251 and the Chinese ones in 936. The other texts carry the
  // control characters 1 and 2 for a line break, or quoted literals with escapes. The last text is
  // split in two because the compiler would otherwise read the "b" as another hex digit of \x02.
  legacy.Texts = {
      {"Hello", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xC4\xE3\xBA\xC3"},
      {"Abc", "", ""},
      {"Line\x01\x02two", "\"a\\tb\\n\"", "'x'#65"},
      {"Four", "Zero",
       "a\x01\x02"
       "b"},
  };
  const String file = Write(u"old.rps", legacy.Bytes());

  const auto rep = MakeInterfaced<TUVORepository>();
  testing::ModalAnswerer answerer({mrOk});
  rep->LoadFromFile(file);
  // Exactly one question is expected, the notice about the old format.
  EXPECT_EQ(answerer.Questions(), std::vector<String>{kOldFormatQuestion});
  EXPECT_FALSE(StoredDontAsk()) << "the notice's setting is written";

  EXPECT_TRUE(rep->GetLoaded());
  EXPECT_FALSE(rep->GetModified());
  EXPECT_EQ(rep->GetFileName(), file);
  // Loading alone does not convert the version; that happens on saving.
  EXPECT_EQ(rep->GetVersion(), UVORepositoryLastLegacyVersion);
  EXPECT_EQ(rep->DateCreated(), legacy.Created);
  EXPECT_EQ(rep->DateModified(), legacy.Modified);
  // Records follow the first language's order; texts are decoded, their
  // line-break escapes and literals undone.
  EXPECT_EQ(Contents(rep), (std::vector<String>{
                               u"en-US=Abc;ru-RU=;zh-CN=;",
                               u"en-US=Four;ru-RU=Zero;zh-CN=a\r\nb;",
                               u"en-US=Hello;ru-RU=Привет;zh-CN=你好;",
                               u"en-US=Line\r\ntwo;ru-RU=a\tb\r\n;zh-CN=xA;",
                           }));
  // Index 1 is Russian, the second locale. Its order differs from the record order: the empty text
  // comes first and Cyrillic comes before Latin.
  EXPECT_EQ(TextsOf(rep->GetIndex(1), u"ru-RU"), (std::vector<String>{u"", u"Привет", u"a\tb\r\n", u"Zero"}))
      << "sorted in the language's own order";

  // One unit per record in the file's order; empty texts make no variant.
  std::vector<Integer> variants;
  // The document body keeps the order of the file although the records are sorted. "Abc" is the
  // second unit there and has one variant, since its other two texts are empty.
  for (xml::TXMLNode tu = rep->GetBody().FirstChild(); tu; tu = tu.NextSibling()) {
    Integer count = 0;
    for (xml::TXMLNode tuv = tu.FirstChild(); tuv; tuv = tuv.NextSibling()) ++count;
    variants.push_back(count);
  }
  EXPECT_EQ(variants, (std::vector<Integer>{3, 1, 3, 3}));
  EXPECT_TRUE(rep->GetHeader().HasAttribute(u"creationtool")) << "a document of the repository's own";
}

TEST_F(RepositoryLegacyTest, TheUpgradeNoticeCanBeTurnedOff) {
  TLegacyFile legacy;
  legacy.Locales = {kEnUS};
  legacy.Texts = {{"one"}};
  const String file = Write(u"old.rps", legacy.Bytes());
  const auto rep = MakeInterfaced<TUVORepository>();
  {
    // Ticks the box in the notice before confirming it, as a user would.
    testing::ModalAnswerer answerer([](pantil::TCustomForm& form) {
      dynamic_cast<pantil::TCheckBox*>(form.FindComponent(u"ViewOption"))->SetChecked(true);
      return mrOk;
    });
    rep->LoadFromFile(file);
    EXPECT_EQ(answerer.Questions(), std::vector<String>{kOldFormatQuestion});
  }
  EXPECT_TRUE(rep->DontAskUpgrade());
  EXPECT_TRUE(StoredDontAsk());
  // No answers are prepared, because the second load is expected to ask nothing.
  testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
  // The same object is emptied and loaded again, so the choice has to outlast New.
  rep->New();
  rep->LoadFromFile(file);
  EXPECT_EQ(rep->GetRecCount(), 1);
}

TEST_F(RepositoryLegacyTest, HeadersAtTheLimits) {
  struct Case {
    const char* What;
    TLegacyFile File;
    Integer Langs;
    Integer Records;
  };
  TLegacyFile empty;
  TLegacyFile negative;
  negative.Locales = {kEnUS, kRuRU};
  // A count below zero is read as no records, while both languages are still listed.
  negative.RecCount = -3;
  TLegacyFile older;
  // An older version loads too and is reported unchanged.
  older.Version = 0x04000000;
  older.Locales = {kEnUS};
  older.Texts = {{"x"}};
  // Texts under a locale without a tag, or under a tag an earlier locale
  // has, are read and left out.
  TLegacyFile odd;
  // 0x7777 has no language tag and 0x0409 repeats the first locale, so one language out of three
  // remains.
  odd.Locales = {kEnUS, 0x7777, 0x0409};
  odd.Texts = {{"kept", "unknown", "again"}};
  for (const Case& c :
       {Case{"no languages and no records", empty, 0, 0}, Case{"a negative record count", negative, 2, 0},
        Case{"an older version", older, 1, 1}, Case{"odd locales", odd, 1, 1}}) {
    SCOPED_TRACE(c.What);
    const auto rep = MakeInterfaced<TUVORepository>();
    // Turns the notice off, so these loads need no answerer.
    rep->SetDontAskUpgrade(true);
    rep->LoadFromFile(Write(u"limits.rps", c.File.Bytes()));
    EXPECT_EQ(rep->GetVersion(), c.File.Version);
    EXPECT_EQ(rep->GetLangCount(), c.Langs);
    EXPECT_EQ(rep->GetRecCount(), c.Records);
  }
  // Loads the odd file once more to look at its texts: only "kept" may remain, not the repeated
  // locale's "again".
  EXPECT_EQ(Contents([&] {
              const auto rep = MakeInterfaced<TUVORepository>();
              rep->SetDontAskUpgrade(true);
              rep->LoadFromFile(Write(u"odd.rps", odd.Bytes()));
              return rep;
            }()),
            std::vector<String>{u"en-US=kept;"});
}

// Damaged files fail with the reader's error, leave the repository as it was
// and never read outside the file nor allocate what the file cannot hold.
TEST_F(RepositoryLegacyTest, DamagedFilesAreRefused) {
  TLegacyFile good;
  good.Locales = {kEnUS, kRuRU};
  good.Texts = {{"a", "b"}, {"c", "d"}};
  const std::string goodBytes = good.Bytes();
  // Changes a copy and writes it out anew, so one case cannot affect the next.
  const auto with = [&](auto Change) {
    TLegacyFile file = good;
    Change(file);
    return file.Bytes();
  };
  // Overwrites four bytes of the finished file, which reaches fields that TLegacyFile always
  // writes correctly.
  const auto patched = [&](std::size_t Offset, std::uint32_t Value) {
    std::string bytes = goodBytes;
    std::string value;
    PutU32(value, Value);
    bytes.replace(Offset, 4, value);
    return bytes;
  };
  const String readError = u"Stream read error";
  struct Case {
    const char* What;
    std::string Bytes;
    String Message;
  };
  // Skips the header and two locales of four bytes each, which leads to the length of the first
  // text. After that length 28 bytes remain: four for "a" with its padding and eight for each of
  // the other three texts. A length of 40 therefore runs past the end.
  const std::size_t firstText = UVORepositoryLegacyHeaderSize + 8;
  for (const Case& c : {
           // The first three cases break a rule of the header and get a message of their own. The
           // others claim more data than the file holds and end in the stream's read error. The
           // cut at header plus 6, for instance, falls in the middle of the second locale.
           Case{"a version above the last", with([](TLegacyFile& f) { f.Version = 0x05000001; }),
                sUVORepositoryBadVersion},
           Case{"records without languages", with([](TLegacyFile& f) { f.LangCount = 0; }), sUVORepositoryBadFormat},
           Case{"a negative language count", with([](TLegacyFile& f) { f.LangCount = -1; }), sUVORepositoryBadFormat},
           Case{"a short header", goodBytes.substr(0, 100), readError},
           Case{"a short language table", goodBytes.substr(0, UVORepositoryLegacyHeaderSize + 6), readError},
           Case{"a missing padding", goodBytes.substr(0, goodBytes.size() - 1), readError},
           Case{"a missing record", with([](TLegacyFile& f) { f.RecCount = 3; }), readError},
           Case{"a huge language count", with([](TLegacyFile& f) { f.LangCount = 0x7FFFFFFF; }), readError},
           Case{"a huge record count", with([](TLegacyFile& f) { f.RecCount = 0x7FFFFFFF; }), readError},
           Case{"a huge text length", patched(firstText, 0xFFFFFFFF), readError},
           Case{"a text longer than the file", patched(firstText, 40), readError},
       }) {
    SCOPED_TRACE(c.What);
    // The reader's own error.
    const auto direct = MakeInterfaced<TUVORepository>();
    TMemoryStream stream;
    stream.WriteBuffer(c.Bytes.data(), static_cast<Integer>(c.Bytes.size()));
    // Writing leaves the position at the end, so it goes back for the reader to start at the first
    // byte.
    stream.SetPosition(0);
    try {
      direct->LoadLegacyRepository(stream);
      // Reached only if the damaged file was accepted.
      ADD_FAILURE() << "read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, c.Message);
    }

    // Through the repository: its load error, the previous records back.
    const auto rep = MakeInterfaced<TUVORepository>();
    rep->SetDontAskUpgrade(true);
    // Gives the repository a record beforehand, so the test can see whether a failed load puts it
    // back.
    AddTexts(rep, {{u"en-US", u"before"}});
    const auto before = Contents(rep);
    const String file = Write(u"bad.rps", c.Bytes);
    try {
      rep->LoadFromFile(file);
      ADD_FAILURE() << "read";
    } catch (const EUVORepositoryError& e) {
      // The caller gets a message that names the file; the reader's cause, checked above, is not
      // part of it.
      EXPECT_EQ(e.Message, u"无法加载资源库\"" + file + u"\"");
    }
    EXPECT_EQ(Contents(rep), before);
    // The repository was filled by hand and not from a file, so after the failure it is still not
    // loaded and has no name.
    EXPECT_FALSE(rep->GetLoaded());
    EXPECT_EQ(rep->GetFileName(), u"");
  }
}

TEST_F(RepositoryLegacyTest, SavingWritesTheTMXFormUnderANewName) {
  TLegacyFile legacy;
  legacy.Locales = {kEnUS, kRuRU};
  legacy.Texts = {{"Hello", "\xCF\xF0\xE8\xE2\xE5\xF2"}};
  const std::string bytes = legacy.Bytes();
  const String file = Write(u"old.rps", bytes);
  const String tmx = dir_.File(u"old.tmx");
  const String saveQuestion = u"Information \"将当前资源库保存为\"old.tmx\"。不会更改原始文件 (old.rps)。\" (OK)";
  const String overwriteQuestion = u"Confirm \"文件\"" + tmx + u"\"已经存在。覆盖吗？\" (OK, Cancel)";

  const auto rep = MakeInterfaced<TUVORepository>();
  {
    // One answer is for the notice on loading, the other for the message that announces the new
    // file name.
    testing::ModalAnswerer answerer({mrOk, mrOk});
    rep->LoadFromFile(file);
    rep->Save();
    EXPECT_EQ(answerer.Questions(), (std::vector<String>{kOldFormatQuestion, saveQuestion}));
  }
  EXPECT_EQ(rep->GetFileName(), tmx);
  EXPECT_EQ(rep->GetVersion(), UVORepositoryTMXVersion);
  EXPECT_EQ(ReadFileBytes(file), bytes) << "the legacy file stays as it was";
  // Reads the new file into a second repository, so the texts are compared after a full round
  // trip.
  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(tmx);
  EXPECT_EQ(Contents(read), Contents(rep));

  // An existing TMX file is replaced only when the user agrees.
  const std::string tmxBytes = ReadFileBytes(tmx);
  // Cancel has to come first: it leaves the TMX file as it was, so the second pass still starts
  // from the bytes kept above.
  for (const auto answer : {mrCancel, mrOk}) {
    const auto again = MakeInterfaced<TUVORepository>();
    testing::ModalAnswerer answerer({mrOk, mrOk, answer});
    again->LoadFromFile(file);
    // Without a changed text, an overwritten file could not be told from an untouched one.
    again->GetRecord(0)->Put(u"en-US", u"Changed");
    again->Save();
    EXPECT_EQ(answerer.Questions(), (std::vector<String>{kOldFormatQuestion, saveQuestion, overwriteQuestion}));
    EXPECT_EQ(again->GetVersion(), answer == mrOk ? UVORepositoryTMXVersion : UVORepositoryLastLegacyVersion);
    EXPECT_EQ(again->GetFileName(), answer == mrOk ? tmx : file);
    // The bytes may differ only after OK. After Cancel the repository also keeps the old file's
    // name and version.
    EXPECT_EQ(ReadFileBytes(tmx) == tmxBytes, answer != mrOk);
  }

  // A TMX file that cannot be written leaves the repository as it was read.
  std::filesystem::remove(StringToUtf8(tmx));
  // A folder under the target's name makes creating the file fail.
  std::filesystem::create_directory(StringToUtf8(tmx));
  const auto blocked = MakeInterfaced<TUVORepository>();
  testing::ModalAnswerer answerer({mrOk, mrOk, mrOk});
  blocked->LoadFromFile(file);
  // The error reaches the caller, and the name and version must not have moved to TMX before the
  // write succeeded.
  EXPECT_THROW(blocked->Save(), EFCreateError);
  EXPECT_EQ(blocked->GetFileName(), file);
  EXPECT_EQ(blocked->GetVersion(), UVORepositoryLastLegacyVersion);
}

TEST_F(RepositoryLegacyTest, StoredTextsLoseTheirEscapes) {
  struct Case {
    String Stored;
    String Raw;
  };
  // Adjacent quoted parts join, so "C\x41" and "B" give CAB. In single quotes a doubled quote
  // stands for one and #33 adds the character with that code, so 'it''s'#33 gives it's! at the
  // end. A quote that is never closed leaves the text as it is, and a text of blanks becomes
  // empty.
  for (const Case& c : {
           Case{u"plain", u"plain"},
           Case{u"a\x01\x02"
                u"b\x03",
                u"a\r\nb\x04"},
           Case{u"\"C\\x41\" \"B\"", u"CAB"},
           Case{u"'it''s'#33", u"it's!"},
           Case{u"\"open", u"\"open"},
           Case{u"  ", u""},
           Case{u"\"a\x01\x02\"", u"a\r\n"},
       }) {
    EXPECT_EQ(LegacyTextToRaw(c.Stored), c.Raw) << StringToUtf8(c.Stored);
  }
}

}  // namespace
}  // namespace uvobase
