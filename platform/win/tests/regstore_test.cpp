/*
 * Checks the registry store from the bottom up: comparing names, the RegKey tree in memory, the
 * .reg text it is written to and read from, and the process-wide registry on top. The process-wide
 * part loads its file on first access through RegistryRoot, keeps working on the tree in memory
 * and writes it back in FlushRegistry once MarkRegistryChanged was called. ResetRegistry forgets
 * that tree, so tests call it after pointing KVW_REGISTRY at another file. Expected data is built
 * byte by byte with the helpers below, because values hold raw little-endian bytes.
 */
#include "platform/win/regstore.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/privateregistry.h"
#include "testing/scopedenv.h"

namespace win {
namespace {

using rtl::String;

// Puts the low byte first whatever the byte order of the host: x becomes 78 00.
std::string Utf16Le(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// REG_SZ data: the text with its terminating zero.
std::string Sz(std::u16string_view s) {
  return Utf16Le(s) + std::string(2, '\0');
}

// Binary mode and the stream buffer iterator keep each byte as it is, including line ends and
// zeros.
std::string ReadBytes(const String& file) {
  std::ifstream in(rtl::StringToUtf8(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const String& file, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the caller goes on.
  std::ofstream(rtl::StringToUtf8(file), std::ios::binary) << bytes;
}

// For callers that don't care whether the key is new: an existing key of that name is returned as
// well. Beyond the depth limit AddSubKey gives nullptr, which this passes on.
std::shared_ptr<RegKey> Add(const std::shared_ptr<RegKey>& parent, rtl::StringView name) {
  bool created = false;
  return parent->AddSubKey(name, created);
}

TEST(RegistryNamesTest, CompareIgnoringCaseByUpperCaseUnits) {
  EXPECT_EQ(CompareRegistryNames(u"Software", u"SOFTWARE"), 0);
  EXPECT_EQ(CompareRegistryNames(u"ünicode", u"ÜNICODE"), 0);
  EXPECT_LT(CompareRegistryNames(u"alpha", u"Beta"), 0);
  // Upper-casing puts '_' after the letters, as the registry orders keys.
  EXPECT_LT(CompareRegistryNames(u"AB", u"a_b"), 0);
  // When one name is the start of the other, the shorter one comes first.
  EXPECT_LT(CompareRegistryNames(u"ab", u"abc"), 0);
  // Every two ASCII units and every ASCII unit against the rest of the first
  // plane order as ICU's capitals do.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (char16_t a = 0; a < 0x80; ++a) {
    // Steps through ASCII one by one and then takes every seventh unit. The counter is 32 bits
    // wide because a char16_t would wrap to zero before reaching 0x10000 and the loop would not
    // end.
    for (char32_t b = 0; b < 0x10000; b += b < 0x80 ? 1 : 7) {
      const char16_t unit = static_cast<char16_t>(b);
      const int expected = sign(static_cast<int>(u_toupper(a)) - static_cast<int>(u_toupper(unit)));
      ASSERT_EQ(sign(CompareRegistryNames(rtl::StringView(&a, 1), rtl::StringView(&unit, 1))), expected)
          << static_cast<int>(a) << " " << static_cast<int>(unit);
    }
  }
}

TEST(RegKeyTest, SubKeysEnumerateInCaseInsensitiveOrderAndKeepTheirCase) {
  RegKey key(u"root");
  bool created = false;
  for (const char16_t* name : {u"gamma", u"Beta", u"a_b", u"alpha", u"AB"}) key.AddSubKey(name, created);
  // Adding a name that differs only in case finds the existing key, which keeps its first
  // spelling, and sets created to false.
  const auto again = key.AddSubKey(u"BETA", created);
  EXPECT_FALSE(created);
  EXPECT_EQ(again->Name(), u"Beta");

  std::vector<String> names;
  for (const auto& k : key.SubKeys()) names.push_back(k->Name());
  // The second letters decide among the first three: B, then L, then the underscore, which is 0x5F
  // and so follows all capitals.
  EXPECT_EQ(names, (std::vector<String>{u"AB", u"alpha", u"a_b", u"Beta", u"gamma"}));
  EXPECT_EQ(key.FindSubKey(u"GAMMA"), key.SubKeys().back());
  EXPECT_EQ(key.FindSubKey(u"delta"), nullptr);
}

TEST(RegKeyTest, ValuesMatchIgnoringCaseAndKeepTheirPlaceWhenSetAgain) {
  RegKey key(u"k");
  key.SetValue(u"First", REG_SZ, Sz(u"1"));
  key.SetValue(u"Second", REG_DWORD, std::string(4, '\0'));
  // Setting an existing name replaces type and data in its old slot; neither the position nor the
  // spelling First changes.
  key.SetValue(u"FIRST", REG_BINARY, "\x07");
  ASSERT_EQ(key.Values().size(), 2u);
  EXPECT_EQ(key.Values()[0].Name, u"First");
  EXPECT_EQ(key.Values()[0].Type, REG_BINARY);
  // FindValue points into the list that Values() returns, hence the comparison of addresses.
  EXPECT_EQ(key.FindValue(u"second"), &key.Values()[1]);
  EXPECT_TRUE(key.DeleteValue(u"SECOND"));
  EXPECT_FALSE(key.DeleteValue(u"second"));
}

TEST(RegKeyTest, DeletingASubKeyMarksItsWholeTreeDeleted) {
  const auto key = std::make_shared<RegKey>(u"k");
  // These shared pointers keep both keys alive after they leave the tree, so a holder can still
  // ask whether its key was deleted.
  const auto a = Add(key, u"a");
  const auto b = Add(a, u"b");
  EXPECT_TRUE(key->DeleteSubKey(u"A"));
  EXPECT_TRUE(a->Deleted());
  EXPECT_TRUE(b->Deleted());
  EXPECT_FALSE(key->Deleted());
  EXPECT_TRUE(key->SubKeys().empty());
  EXPECT_FALSE(key->DeleteSubKey(u"a"));
}

// --- File form ---

RegistryTree SampleTree() {
  // Holds one value for each way of writing data, including data that does not fit its type;
  // kSampleText lists the same values in the same order.
  RegistryTree tree;
  const auto rqv = Add(Add(tree.CurrentUser, u"Software"), u"Ondrelle");
  // The value with the empty name is the default value of the key, written as @ in the file.
  rqv->SetValue(u"", REG_SZ, Sz(u"默认值"));
  rqv->SetValue(u"RootDir", REG_SZ, Sz(u"C:\\RQV\\\"16\""));
  rqv->SetValue(u"Empty", REG_SZ, Sz(u""));
  // The explicit length keeps the three zero bytes, which the plain string constructor would stop
  // at. Read low byte first, 1f 00 00 00 is 0000001f.
  rqv->SetValue(u"Count", REG_DWORD, std::string("\x1f\0\0\0", 4));
  rqv->SetValue(u"Blob", REG_BINARY, "\x01\xab\xff");
  rqv->SetValue(u"Nothing", REG_BINARY, "");
  rqv->SetValue(u"Path", REG_EXPAND_SZ, Sz(u"%A%"));
  // Five units: a, zero, b, zero and the closing zero, which give the ten bytes of the hex(7)
  // line.
  rqv->SetValue(u"List", REG_MULTI_SZ, Utf16Le(std::u16string(u"a\0b\0\0", 5)));
  rqv->SetValue(u"Big", REG_QWORD, std::string("\x01\0\0\0\0\0\0\0", 8));
  // A line break cannot stand inside a quoted line, so this text is written as hex(1) bytes.
  rqv->SetValue(u"Note", REG_SZ, Sz(u"a\r\nb"));
  // This text lacks its terminating zero. The quoted form implies one, so the writer falls back to
  // hex(1) to keep the data exact.
  rqv->SetValue(u"Bare", REG_SZ, Utf16Le(u"x"));
  // One byte is not a full DWORD, so it is written as hex(4) instead of dword:.
  rqv->SetValue(u"Short", REG_DWORD, "\x01");
  // Added in this order on purpose: the file must list Alpha before beta, as sub keys are sorted
  // and values are not.
  Add(rqv, u"beta");
  Add(rqv, u"Alpha");
  Add(tree.LocalMachine, u"Software");
  return tree;
}

// The number in hex(n) is the value type in hexadecimal, so REG_QWORD, which is 11, appears as b.
// Plain hex: stands for REG_BINARY. Each section ends with an empty line, even one without values.
constexpr char16_t kSampleText[] =
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software]\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Ondrelle]\r\n"
    u"@=\"默认值\"\r\n"
    u"\"RootDir\"=\"C:\\\\RQV\\\\\\\"16\\\"\"\r\n"
    u"\"Empty\"=\"\"\r\n"
    u"\"Count\"=dword:0000001f\r\n"
    u"\"Blob\"=hex:01,ab,ff\r\n"
    u"\"Nothing\"=hex:\r\n"
    u"\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    u"\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    u"\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
    u"\"Note\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
    u"\"Bare\"=hex(1):78,00\r\n"
    u"\"Short\"=hex(4):01\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Ondrelle\\Alpha]\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Ondrelle\\beta]\r\n"
    u"\r\n"
    u"[HKEY_LOCAL_MACHINE\\Software]\r\n"
    u"\r\n";

TEST(RegistryFileTest, WritesTheExportFormInUtf16WithByteOrderMark) {
  EXPECT_EQ(WriteRegistryFile(SampleTree()), "\xFF\xFE" + Utf16Le(kSampleText));
}

TEST(RegistryFileTest, ReadingWhatWasWrittenGivesTheSameTree) {
  const std::string bytes = WriteRegistryFile(SampleTree());
  const RegistryTree tree = ReadRegistryFile(bytes, u"sample.reg");
  // Writing the tree again and comparing bytes covers names, types, data and order at once.
  EXPECT_EQ(WriteRegistryFile(tree), bytes);
  const auto rqv = tree.CurrentUser->FindSubKey(u"software")->FindSubKey(u"ONDRELLE");
  ASSERT_NE(rqv, nullptr);
  EXPECT_EQ(rqv->FindValue(u"")->Data, Sz(u"默认值"));
  EXPECT_EQ(rqv->FindValue(u"rootdir")->Data, Sz(u"C:\\RQV\\\"16\""));
  // The hex(1) form brings the text back without a terminating zero, as it was set.
  EXPECT_EQ(rqv->FindValue(u"Bare")->Data, Utf16Le(u"x"));
}

TEST(RegistryFileTest, ReadsUtf8WithContinuedHexLinesAndComments) {
  // Differs from what the writer produces in several ways that must be accepted: plain LF line
  // ends, a root name in lower case, a comment, a hex list continued after a backslash, spaces
  // around @ and the equals sign, and a dword with two digits instead of eight.
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n"
      "; exported by hand\n"
      "[hkey_current_user\\Software\\Ondrelle\\RQV]\n"
      "\"Blob\"=hex:01,02,\\\n"
      "  03,04\n"
      "  @ = \"中文\"\n"
      "\"Count\"=dword:1F\n";
  // The same text must read alike with and without the UTF-8 byte order mark.
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text}) {
    const RegistryTree tree = ReadRegistryFile(bytes, u"utf8.reg");
    // Software and Ondrelle have no section of their own here; reading the RQV section creates
    // them.
    const auto key = tree.CurrentUser->FindSubKey(u"Software")->FindSubKey(u"Ondrelle")->FindSubKey(u"RQV");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->FindValue(u"Blob")->Data, std::string("\x01\x02\x03\x04"));
    EXPECT_EQ(key->FindValue(u"")->Data, Sz(u"中文"));
    EXPECT_EQ(key->FindValue(u"Count")->Data, std::string("\x1f\0\0\0", 4));
  }
}

TEST(RegistryFileTest, DamagedFilesNameTheFileAndTheLine) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software]\r\n";
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"", 1},
      {"REGEDIT4\r\n", 1},
      {"Windows Registry Editor Version 5.00\r\n\r\n\"a\"=\"b\"\r\n", 3},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_USERS\\x]\r\n", 2},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\x\r\n", 2},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\a\\\\b]\r\n", 2},
      {"Windows Registry Editor Version 5.00\r\n[-HKEY_CURRENT_USER\\x]\r\n", 2},
      {header + "\"a\"=dword:123456789\r\n", 3},
      {header + "\"a\"=dword:\r\n", 3},
      {header + "\"a\"=hex:01,zz\r\n", 3},
      {header + "\"a\"=hex:01,,02\r\n", 3},
      {header + "\"a\"=hex(x):01\r\n", 3},
      {header + "\"a\"=\"open\r\n", 3},
      {header + "\"a\"=\"bad \\n escape\"\r\n", 3},
      {header + "\"a\"=\"b\" tail\r\n", 3},
      {header + "\"a\"=-\r\n", 3},
      {header + "a=\"b\"\r\n", 3},
      {header + "\"a\"\"b\"\r\n", 3},
      {header + "\"a\"=word:1\r\n", 3},
      {header + "\"a\"=hex:01,\\\r\n  02,\\\r\n  zz\r\n", 5},
      {"\xFF\xFE" + Utf16Le(u"Windows Registry Editor Version 5.00\r\n") + "x", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadRegistryFile(c.text, u"/home/u/broken.reg");
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("/home/u/broken.reg"), std::string::npos) << message;
      EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
    }
  }
}

// "[HKEY_CURRENT_USER\k\k...]" with Depth keys below the root.
std::string DeepSection(std::size_t depth) {
  std::string path = "[HKEY_CURRENT_USER";
  for (std::size_t i = 0; i < depth; ++i) path += "\\k";
  return path + "]\r\n";
}

TEST(RegistryFileTest, KeysLieAtMost512LevelsDeep) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n";
  // As deep as a key may lie: read, written and freed again.
  const RegistryTree deepest =
      ReadRegistryFile(header + DeepSection(MaxKeyDepth) + "\"v\"=dword:00000001\r\n", u"ok.reg");
  // There is one sub key per level, so following the first one each time ends at the deepest key.
  std::shared_ptr<RegKey> key = deepest.CurrentUser;
  while (!key->SubKeys().empty()) key = key->SubKeys().front();
  EXPECT_EQ(key->Depth(), MaxKeyDepth);
  ASSERT_NE(key->FindValue(u"v"), nullptr);
  // Starts as true so that the check below proves AddSubKey sets it to false when it refuses.
  bool created = true;
  EXPECT_EQ(key->AddSubKey(u"deeper", created), nullptr);
  EXPECT_FALSE(created);
  EXPECT_EQ(WriteRegistryFile(ReadRegistryFile(WriteRegistryFile(deepest), u"ok.reg")), WriteRegistryFile(deepest));

  // One level more, and a path of 30,000 levels, are damage.
  for (const std::size_t depth : {MaxKeyDepth + 1, std::size_t{30000}}) {
    try {
      ReadRegistryFile(header + "\r\n" + DeepSection(depth), u"/home/u/deep.reg");
      ADD_FAILURE() << "no exception at depth " << depth;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message,
                u"The registry file \"/home/u/deep.reg\" is damaged at line 3: the key path is deeper than "
                u"512 levels");
    }
  }
}

// --- The process-wide registry ---

class RegistryStoreTest : public ::testing::Test {
 protected:
  ::testing::PrivateRegistry registry_;
};

TEST_F(RegistryStoreTest, MissingFileIsAnEmptyRegistryAndStaysUnwrittenWithoutChanges) {
  EXPECT_TRUE(RegistryRoot(HKEY_CURRENT_USER)->SubKeys().empty());
  EXPECT_TRUE(RegistryRoot(HKEY_LOCAL_MACHINE)->SubKeys().empty());
  // A handle that is no known root gives nullptr instead of an exception.
  EXPECT_EQ(RegistryRoot(HKEY{42}), nullptr);
  // Nothing was marked as changed, so the flush must not create a file.
  FlushRegistry();
  EXPECT_FALSE(std::filesystem::exists(rtl::StringToUtf8(registry_.FilePath())));
}

TEST_F(RegistryStoreTest, ReadsTheFileOnFirstAccessOnlyUntilReset) {
  WriteBytes(registry_.FilePath(), "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\First]\r\n");
  EXPECT_NE(RegistryRoot(HKEY_CURRENT_USER)->FindSubKey(u"First"), nullptr);
  // The new contents go unnoticed until ResetRegistry, because the tree is already in memory.
  WriteBytes(registry_.FilePath(), "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Second]\r\n");
  EXPECT_NE(RegistryRoot(HKEY_CURRENT_USER)->FindSubKey(u"First"), nullptr);

  // Holding the old root beyond the reset shows that it is marked deleted, so a key kept from
  // before can be told from one in the new tree.
  const auto before = RegistryRoot(HKEY_CURRENT_USER);
  ResetRegistry();
  EXPECT_TRUE(before->Deleted());
  EXPECT_EQ(RegistryRoot(HKEY_CURRENT_USER)->FindSubKey(u"First"), nullptr);
  EXPECT_NE(RegistryRoot(HKEY_CURRENT_USER)->FindSubKey(u"Second"), nullptr);
}

TEST_F(RegistryStoreTest, SavesTheWholeTreeWhenChangedCreatingMissingFolders) {
  ::testing::ScopedTempDir dir;
  ::testing::ScopedEnv env;
  // Neither deep nor er exists yet; the save has to create both.
  const String file = dir.File(u"deep/er/registry.reg");
  env.Set("KVW_REGISTRY", rtl::StringToUtf8(file).c_str());
  ResetRegistry();

  Add(RegistryRoot(HKEY_CURRENT_USER), u"Software")->SetValue(u"v", REG_SZ, Sz(u"值"));
  // The tree was edited directly, so the change is reported here; FlushRegistry writes nothing for
  // an unchanged registry.
  MarkRegistryChanged();
  FlushRegistry();
  RegistryTree expected;
  Add(expected.CurrentUser, u"Software")->SetValue(u"v", REG_SZ, Sz(u"值"));
  EXPECT_EQ(ReadBytes(file), WriteRegistryFile(expected));
  // Written whole through a sibling that was renamed: nothing else is left.
  const auto folder = std::filesystem::path(rtl::StringToUtf8(file)).parent_path();
  // Exactly one entry may be left in the folder, the registry file itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // Drops this tree while the changed environment and the folder still exist, so that no later
  // test starts with it.
  ResetRegistry();
}

TEST_F(RegistryStoreTest, DamagedFileRaisesOnceAndIsNeverOverwritten) {
  const std::string damaged = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Ok]\r\nnonsense\r\n";
  WriteBytes(registry_.FilePath(), damaged);
  try {
    // The first access loads the file and raises; the next call below returns an empty root
    // instead of raising again.
    RegistryRoot(HKEY_CURRENT_USER);
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_NE(std::string(e.what()).find(rtl::StringToUtf8(registry_.FilePath()) + "\" is damaged at line 3"),
              std::string::npos)
        << e.what();
  }
  // Work goes on in memory, from empty...
  const auto root = RegistryRoot(HKEY_CURRENT_USER);
  EXPECT_TRUE(root->SubKeys().empty());
  Add(root, u"New");
  MarkRegistryChanged();
  // ...but saving it would lose what the file holds.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The second attempt shows that the refusal lasts: a failed flush does not clear the way for
    // the next one to overwrite the file.
    try {
      FlushRegistry();
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ReadBytes(registry_.FilePath()), damaged);
}

TEST_F(RegistryStoreTest, FailedSaveRaisesAndKeepsTheChangesPending) {
  ::testing::ScopedEnv env;
  // The "folder" of the file is a regular file: nothing can be written there.
  WriteBytes(registry_.FilePath(), "Windows Registry Editor Version 5.00\r\n");
  // Uses the existing file as if it were a folder, so creating registry.reg below it must fail.
  env.Set("KVW_REGISTRY", (rtl::StringToUtf8(registry_.FilePath()) + "/registry.reg").c_str());
  ResetRegistry();
  Add(RegistryRoot(HKEY_CURRENT_USER), u"Software");
  MarkRegistryChanged();
  EXPECT_THROW(FlushRegistry(), rtl::Exception);
  // Raising again proves that the change is still pending; had the first failure cleared it, this
  // flush would have nothing to do and would return quietly.
  EXPECT_THROW(FlushRegistry(), rtl::Exception);
  // Discards the pending change, which could otherwise be flushed later to another file.
  ResetRegistry();
}

TEST(RegistryFileNameTest, ComesFromTheEnvironment) {
  ::testing::ScopedEnv env;
  env.Set("HOME", "/home/u");
  env.Set("XDG_CONFIG_HOME", "/cfg");
  // All three variables are set, so the result shows that KVW_REGISTRY comes first and is used as
  // the full file name, with nothing appended.
  env.Set("KVW_REGISTRY", "/tmp/r.reg");
  EXPECT_EQ(RegistryFileName(), u"/tmp/r.reg");
  env.Set("KVW_REGISTRY", nullptr);
  EXPECT_EQ(RegistryFileName(), u"/cfg/kvw/registry.reg");
  // An empty XDG_CONFIG_HOME counts as not set, so the name falls back to .config below HOME
  // instead of starting at /kvw.
  env.Set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(RegistryFileName(), u"/home/u/.config/kvw/registry.reg");
}

}  // namespace
}  // namespace win
