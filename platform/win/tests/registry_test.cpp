/*
 * Drives TRegistry, TRegistryIniFile and two raw registry calls against the PrivateRegistry that
 * the fixture holds. A test opens or creates a key, writes through it, then checks the result by
 * reading back, by listing names or by looking for the file on disk. Opening a key sets the
 * current path, and later relative names resolve against it, so the order of the OpenKey and
 * CloseKey calls matters in each test. Closing a key that was written through is what saves the
 * registry, and ResetRegistry makes the next access load it again.
 */
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "platform/win/regapi.h"
#include "testing/privateregistry.h"

namespace win {
namespace {

using rtl::String;

// Copies the list into a vector so that one EXPECT_EQ checks count, order and letter case
// together.
std::vector<String> Lines(const rtl::TStrings& strings) {
  std::vector<String> lines;
  for (rtl::Integer i = 0; i < strings.Count(); ++i) lines.push_back(strings.Strings(i));
  return lines;
}

// GoogleTest constructs a new fixture for each test, and a TRegistry local to a test body is
// destroyed while registry_ still exists.
class RegistryTest : public ::testing::Test {
 protected:
  // Looks only at whether the file exists, not at what it holds, so a test that waits for a second
  // save has to remove the file first.
  bool Saved() const { return std::filesystem::exists(rtl::StringToUtf8(registry_.FilePath())); }

  ::testing::PrivateRegistry registry_;
};

TEST_F(RegistryTest, OpensRelativeToTheCurrentKeyOrFromTheRootWithALeadingBackslash) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_EQ(reg.Access(), KEY_ALL_ACCESS);
  // A failed open without the create flag leaves no current key, so the handle stays zero.
  EXPECT_FALSE(reg.OpenKey(u"\\Software\\Ondrelle", false));
  EXPECT_EQ(reg.CurrentKey(), HKEY{});

  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Ondrelle", true));
  EXPECT_EQ(reg.CurrentPath(), u"Software\\Ondrelle");
  // Without a leading backslash the path is appended to the open key: Software\Ondrelle plus
  // RQV\16.0.
  ASSERT_TRUE(reg.OpenKey(u"RQV\\16.0", true));
  EXPECT_EQ(reg.CurrentPath(), u"Software\\Ondrelle\\RQV\\16.0");
  // The leading backslash starts again from the root, although a key three levels further down is
  // open.
  ASSERT_TRUE(reg.OpenKey(u"\\Software", false));
  EXPECT_EQ(reg.CurrentPath(), u"Software");
  EXPECT_TRUE(reg.KeyExists(u"Ondrelle\\RQV"));
  EXPECT_TRUE(reg.KeyExists(u"\\software\\ondrelle\\rqv\\16.0"));
  // RQV lies under Ondrelle, not directly under the current key Software, and a relative lookup
  // does not search deeper levels.
  EXPECT_FALSE(reg.KeyExists(u"RQV"));
  EXPECT_TRUE(reg.HasSubKeys());

  reg.CloseKey();
  EXPECT_EQ(reg.CurrentKey(), HKEY{});
  EXPECT_EQ(reg.CurrentPath(), u"");
  // With no key open, a relative path resolves from the root key.
  EXPECT_TRUE(reg.KeyExists(u"Software\\Ondrelle"));

  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // Each root has its own tree: Software was created under HKEY_CURRENT_USER only.
  EXPECT_FALSE(reg.KeyExists(u"Software"));
}

TEST_F(RegistryTest, TypedValuesReadBackWithTheirTypesAndSizes) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Ondrelle\\RQV\\16.0", true));
  const unsigned char bytes[] = {1, 2, 3};
  reg.WriteString(u"RootDir", u"C:\\程序\\");
  reg.WriteExpandString(u"LibDir", u"%ROOT%\\lib");
  reg.WriteInteger(u"DefaultLCID", 0x0804);
  reg.WriteBool(u"ShowAsserts", true);
  reg.WriteFloat(u"Ratio", 0.25);
  reg.WriteDateTime(u"Stamp", 45000.5);
  reg.WriteBinaryData(u"Blob", bytes, sizeof bytes);

  EXPECT_EQ(reg.ReadString(u"rootdir"), u"C:\\程序\\");
  EXPECT_EQ(reg.ReadString(u"LibDir"), u"%ROOT%\\lib");
  EXPECT_EQ(reg.ReadInteger(u"DefaultLCID"), 0x0804);
  EXPECT_TRUE(reg.ReadBool(u"ShowAsserts"));
  EXPECT_EQ(reg.ReadFloat(u"Ratio"), 0.25);
  EXPECT_EQ(reg.ReadDateTime(u"Stamp"), 45000.5);
  unsigned char out[8] = {};
  // The result is the number of bytes stored, 3, not the 8 bytes of room in the buffer.
  EXPECT_EQ(reg.ReadBinaryData(u"Blob", out, sizeof out), 3);
  EXPECT_EQ(std::memcmp(out, bytes, 3), 0);
  // A missing value reads as zero bytes or as an empty string here, whereas ReadInteger raises for
  // one.
  EXPECT_EQ(reg.ReadBinaryData(u"Missing", out, sizeof out), 0);
  EXPECT_EQ(reg.ReadString(u"Missing"), u"");

  using enum TRegDataType;
  EXPECT_EQ(reg.GetDataType(u"RootDir"), rdString);
  EXPECT_EQ(reg.GetDataType(u"LibDir"), rdExpandString);
  EXPECT_EQ(reg.GetDataType(u"DefaultLCID"), rdInteger);
  // A bool has no type of its own and is stored as an integer; a float is stored as binary data.
  EXPECT_EQ(reg.GetDataType(u"ShowAsserts"), rdInteger);
  EXPECT_EQ(reg.GetDataType(u"Ratio"), rdBinary);
  EXPECT_EQ(reg.GetDataType(u"Missing"), rdUnknown);
  // The size counts bytes including the terminating zero: six UTF-16 units plus one, times two, is
  // 14.
  EXPECT_EQ(reg.GetDataSize(u"RootDir"), 14);
  // -1 tells a missing value apart from one that holds no data.
  EXPECT_EQ(reg.GetDataSize(u"Missing"), -1);
  EXPECT_TRUE(reg.ValueExists(u"SHOWASSERTS"));

  rtl::TStringList names;
  reg.GetValueNames(names);
  // Values are listed in the order they were first written, unlike sub keys, which are sorted by
  // name.
  EXPECT_EQ(Lines(names),
            (std::vector<String>{u"RootDir", u"LibDir", u"DefaultLCID", u"ShowAsserts", u"Ratio", u"Stamp", u"Blob"}));
  EXPECT_TRUE(reg.DeleteValue(u"Blob"));
  EXPECT_FALSE(reg.DeleteValue(u"Blob"));
  // A negative size is refused with an exception before it can serve as a length.
  EXPECT_THROW(reg.WriteBinaryData(u"Blob", bytes, -1), ERegistryException);
}

TEST_F(RegistryTest, ReadsOfTheWrongKindRaiseWithTheClassLibrarysMessages) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Types", true));
  reg.WriteInteger(u"Count", 3);
  reg.WriteString(u"Long", u"long text");
  reg.WriteString(u"A", u"a");
  reg.WriteBinaryData(u"Blob", "\x01\x02", 2);
  // The six bytes are three UTF-16 units: the letter, the zero that ends it and the zero that ends
  // the list.
  RegSetValueExW(reg.CurrentKey(), u"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(u"a\0\0"), 6);

  // The two integer reads of strings fail in different ways because of their size. "long text"
  // takes 20 bytes with its zero, more than a four-byte integer holds, so getting the data fails.
  // "a" takes exactly four bytes, so the data arrives and the type check refuses it.
  const struct {
    const char* what;
    std::function<void()> read;
    const char16_t* message;
  } cases[] = {
      {"string of an integer", [&] { reg.ReadString(u"Count"); }, u"Invalid data type for 'Count'"},
      {"string of a list", [&] { reg.ReadString(u"Multi"); }, u"Invalid data type for 'Multi'"},
      {"missing integer", [&] { reg.ReadInteger(u"Missing"); }, u"Failed to get data for 'Missing'"},
      {"integer of a long string", [&] { reg.ReadInteger(u"Long"); }, u"Failed to get data for 'Long'"},
      {"integer of a short string", [&] { reg.ReadInteger(u"A"); }, u"Invalid data type for 'A'"},
      {"bool of a binary", [&] { reg.ReadBool(u"Blob"); }, u"Invalid data type for 'Blob'"},
      {"float of an integer", [&] { reg.ReadFloat(u"Count"); }, u"Invalid data type for 'Count'"},
      {"float of two bytes", [&] { reg.ReadFloat(u"Blob"); }, u"Invalid data type for 'Blob'"},
      {"binary of a string",
       [&] {
         // The buffer has ample room for the 20 stored bytes, so only the type can make this read
         // fail.
         char buffer[64];
         reg.ReadBinaryData(u"Long", buffer, sizeof buffer);
       },
       u"Invalid data type for 'Long'"},
      {"binary into a small buffer",
       [&] {
         // One byte cannot take the two stored ones; the read raises instead of cutting the data
         // short.
         char buffer[1];
         reg.ReadBinaryData(u"Blob", buffer, sizeof buffer);
       },
       u"Invalid data type for 'Blob'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.read();
      // Without this line a read that returns normally would pass, since the catch block would
      // never run.
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

TEST_F(RegistryTest, AReadOnlyKeyRefusesWritesAndNewSubKeys) {
  // The temporary TRegistry is gone at the end of this statement, so the key already exists when
  // it is opened read-only below.
  TRegistry(KEY_ALL_ACCESS).CreateKey(u"\\Software\\Locked");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Locked"));
  // OpenKeyReadOnly changes the access of the object itself, which started as KEY_ALL_ACCESS, and
  // this is why CreateKey fails further down.
  EXPECT_EQ(reg.Access(), KEY_READ);
  EXPECT_FALSE(reg.OpenKeyReadOnly(u"\\Software\\Missing"));
  // The failed open left the earlier key current, so the writes below still aim at Locked.
  EXPECT_EQ(reg.CurrentPath(), u"Software\\Locked");
  try {
    reg.WriteInteger(u"Count", 1);
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, u"Failed to set data for 'Count'");
  }
  try {
    reg.CreateKey(u"Sub");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, u"Failed to create key Sub");
  }
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree) {
  TRegistry reg;
  // CreateKey makes the missing parents Colors and Dark on the way to Red.
  reg.CreateKey(u"\\Software\\Colors\\Dark\\Red");
  reg.CreateKey(u"\\Software\\Colors\\light");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Colors", false));
  rtl::TStringList names;
  // This entry must be gone afterwards: GetKeyNames replaces the contents of the list instead of
  // adding to them.
  names.Add(u"stale");
  reg.GetKeyNames(names);
  EXPECT_EQ(Lines(names), (std::vector<String>{u"Dark", u"light"}));

  EXPECT_TRUE(reg.DeleteKey(u"Dark"));
  EXPECT_FALSE(reg.DeleteKey(u"Dark"));
  // A lone backslash names the root key itself, which cannot be deleted.
  EXPECT_FALSE(reg.DeleteKey(u"\\"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Colors\\Dark\\Red"));
  // This deletes the key that reg still has open; its parent Software must survive.
  EXPECT_TRUE(reg.DeleteKey(u"\\Software\\Colors"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Colors"));
  EXPECT_TRUE(reg.KeyExists(u"\\Software"));
}

TEST_F(RegistryTest, MoveKeyCopiesValuesAndSubKeysEvenIntoItself) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Old\\Child", true));
  reg.WriteString(u"Name", u"value");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Old", false));
  reg.WriteInteger(u"Count", 2);
  reg.CloseKey();

  // The target lies inside the source, and false keeps the source. The copy must not take itself
  // in, or it would go on without end; the missing Copy\Copy below shows that it does not.
  reg.MoveKey(u"\\Software\\Old", u"\\Software\\Old\\Copy", false);
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Old\\Copy\\Child", false));
  EXPECT_EQ(reg.ReadString(u"Name"), u"value");
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Old\\Copy\\Copy"));

  // With true the source is removed after copying, and the Copy made above moves along as an
  // ordinary sub key.
  reg.MoveKey(u"\\Software\\Old", u"\\Software\\New", true);
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Old"));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\New", false));
  EXPECT_EQ(reg.ReadInteger(u"Count"), 2);
  EXPECT_TRUE(reg.KeyExists(u"Copy\\Child"));

  reg.RenameValue(u"Count", u"Total");
  EXPECT_FALSE(reg.ValueExists(u"Count"));
  EXPECT_EQ(reg.ReadInteger(u"Total"), 2);
}

// "\\Software\\k\\k...": Depth keys below the root.
String DeepPath(int depth) {
  String path = u"\\Software";
  // Software is already level 1, so counting starts at 2: a depth of 3 gives \Software\k\k.
  for (int level = 2; level <= depth; ++level) path += u"\\k";
  return path;
}

TEST_F(RegistryTest, KeysLieAtMost512LevelsDeepAndDeepTreesMoveAndGo) {
  const String deepest = DeepPath(512);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(deepest, true));
  // The current key is at level 512, so this relative name would be level 513; OpenKey reports
  // that by returning false, not by raising.
  EXPECT_FALSE(reg.OpenKey(u"deeper", true));
  HKEY key{};
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (deepest + u"\\deeper").c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(reg.KeyExists(deepest + u"\\deeper"));
  reg.CloseKey();
  // Deletes levels 2 to 512 in one call, 511 nested keys.
  EXPECT_TRUE(reg.DeleteKey(u"\\Software\\k"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\k"));

  // Moved one level up, a deep tree comes along whole (each key copied is
  // saved, so this one is less deep).
  const String path = DeepPath(40);
  ASSERT_TRUE(reg.OpenKey(path, true));
  reg.WriteInteger(u"Deepest", 40);
  reg.CloseKey();
  reg.MoveKey(u"\\Software\\k", u"\\Moved", true);
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\k"));
  // Cutting \Software\k off the path leaves 38 of its 39 k levels, which now hang below \Moved.
  ASSERT_TRUE(reg.OpenKey(u"\\Moved" + path.substr(String(u"\\Software\\k").size()), false));
  EXPECT_EQ(reg.ReadInteger(u"Deepest"), 40);
}

TEST_F(RegistryTest, ClosingAKeyWrittenThroughSavesTheRegistry) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Ondrelle", true));
    reg.WriteString(u"DefaultNotesVersion", u"2");
    // A write alone changes only the tree in memory; the file appears when the key is closed.
    EXPECT_FALSE(Saved());
    reg.CloseKey();
    EXPECT_TRUE(Saved());
    // Removing the file makes the next save visible, as Saved() could not tell a new file from the
    // old one.
    std::filesystem::remove(rtl::StringToUtf8(registry_.FilePath()));
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Ondrelle", false));
    // No CloseKey follows: the destructor of reg at the end of this block has to save.
    reg.WriteInteger(u"DefaultLCID", 0x0804);
  }
  EXPECT_TRUE(Saved());
  // Drops the tree in memory, so the values below must come from the file. The first one is there
  // because a save writes the whole registry, not just the last change.
  ResetRegistry();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Ondrelle"));
  EXPECT_EQ(reg.ReadString(u"DefaultNotesVersion"), u"2");
  EXPECT_EQ(reg.ReadInteger(u"DefaultLCID"), 0x0804);
}

// --- TRegistryIniFile ---

TEST_F(RegistryTest, IniFileSectionsAreSubKeysOfItsKey) {
  {
    TRegistryIniFile ini(u"\\Software\\Ondrelle\\RQV\\16.0");
    rtl::TCustomIniFile& file = ini;
    file.WriteString(u"EggFormat", u"Translated.MFM", u"[%s]");
    file.WriteInteger(u"EggFormat", u"Width", 40);
    file.WriteBool(u"EggFormat", u"UseEggedStatus", true);
    file.WriteString(u"Search", u"Hex", u"$1F");
    file.WriteString(u"Search", u"Word", u"abc");
    // Writing to sections leaves the underlying object at its own key, so the section names keep
    // resolving from there.
    EXPECT_EQ(ini.RegIniFile().CurrentPath(), u"Software\\Ondrelle\\RQV\\16.0");
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Ondrelle\\RQV\\16.0\\EggFormat", false));
  EXPECT_EQ(reg.GetDataType(u"UseEggedStatus"), TRegDataType::rdInteger);
  EXPECT_EQ(reg.GetDataType(u"Width"), TRegDataType::rdInteger);
  reg.CloseKey();

  TRegistryIniFile ini(u"\\Software\\Ondrelle\\RQV\\16.0");
  rtl::TCustomIniFile& file = ini;
  EXPECT_EQ(file.ReadString(u"EggFormat", u"translated.mfm", u"none"), u"[%s]");
  EXPECT_EQ(file.ReadString(u"EggFormat", u"Hold.MFM", u"none"), u"none");
  EXPECT_EQ(file.ReadString(u"Missing", u"Hold.MFM", u"none"), u"none");
  EXPECT_EQ(file.ReadInteger(u"EggFormat", u"Width", 0), 40);
  // An integer read accepts text too: $1F is hexadecimal, 1 * 16 + 15 = 31. Text that is no
  // number, such as abc, gives the default.
  EXPECT_EQ(file.ReadInteger(u"Search", u"Hex", 0), 31);
  EXPECT_EQ(file.ReadInteger(u"Search", u"Word", 7), 7);
  EXPECT_EQ(file.ReadInteger(u"Search", u"Missing", 7), 7);
  EXPECT_TRUE(file.ReadBool(u"EggFormat", u"UseEggedStatus", false));
  EXPECT_TRUE(file.ReadBool(u"EggFormat", u"Missing", true));
  // The default covers missing values only; a value of the wrong type still raises.
  EXPECT_THROW(file.ReadString(u"EggFormat", u"Width", u""), ERegistryException);
  EXPECT_TRUE(file.SectionExists(u"Search"));
  EXPECT_TRUE(file.ValueExists(u"Search", u"word"));

  rtl::TStringList lines;
  file.ReadSections(lines);
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"EggFormat", u"Search"}));
  // The same list is used for each read, which works because each one replaces the former
  // contents; a missing section leaves it empty.
  file.ReadSection(u"EggFormat", lines);
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"Translated.MFM", u"Width", u"UseEggedStatus"}));
  file.ReadSectionValues(u"Search", lines);
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"Hex=$1F", u"Word=abc"}));
  file.ReadSection(u"Missing", lines);
  EXPECT_EQ(lines.Count(), 0);

  file.DeleteKey(u"Search", u"Hex");
  file.ReadSection(u"Search", lines);
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"Word"}));
  file.EraseSection(u"Search");
  EXPECT_FALSE(file.SectionExists(u"Search"));
  file.UpdateFile();
  EXPECT_TRUE(Saved());
}

}  // namespace
}  // namespace win
