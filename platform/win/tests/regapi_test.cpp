/*
 * Drives the registry calls the way a Windows program would, on a private registry that each test
 * gets anew. Keys are created and opened under the current user, values written and read through
 * handles, and the Windows error codes checked for missing names, small buffers, lacking access
 * and deleted keys. Changes are held in memory and reach the file on a flush or when a handle that
 * wrote is closed. ResetRegistry drops the memory, which the tests use to read back from the file
 * or to start over.
 */
#include "platform/win/regapi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/regstore.h"
#include "testing/privateregistry.h"

namespace win {
namespace {

using rtl::String;

class RegApiTest : public ::testing::Test {
 protected:
  // Records a failure and still returns, with an empty handle in that case. The caller has to
  // close the key, which also matters for saving.
  HKEY Create(HKEY parent, const char16_t* path, DWORD* disposition = nullptr) {
    HKEY key{};
    EXPECT_EQ(
        RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, disposition),
        ERROR_SUCCESS);
    return key;
  }
  // Hands back the error code instead of checking it, because several tests expect the open to
  // fail.
  LONG Open(HKEY parent, const char16_t* path, HKEY& key, REGSAM access = KEY_ALL_ACCESS) {
    return RegOpenKeyExW(parent, path, 0, access, &key);
  }
  // The size is in bytes and includes the terminator: "four" is stored as (4 + 1) * 2 = 10 bytes.
  // The size checks below count on this.
  static LONG SetString(HKEY key, const char16_t* name, const String& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * 2));
  }
  static LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  // Tells whether the registry file is there, not whether it is up to date. To see a second save,
  // a test has to remove the file first.
  bool Saved() const { return std::filesystem::exists(rtl::StringToUtf8(registry_.FilePath())); }

  ::testing::PrivateRegistry registry_;
};

TEST_F(RegApiTest, OpenFailsForMissingKeysAndCreateReportsItsDisposition) {
  HKEY key{};
  EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Ondrelle", key), ERROR_FILE_NOT_FOUND);
  // A failed open leaves no handle that would have to be closed.
  EXPECT_EQ(key, HKEY{});

  DWORD disposition = 0;
  // The leading backslash is accepted, and the keys missing on the way are created too.
  const HKEY created = Create(HKEY_CURRENT_USER, u"\\Software\\Ondrelle\\RQV\\16.0", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Finds the key that came into being as a parent in the call before, in other letter case and
  // without the leading backslash.
  const HKEY again = Create(HKEY_CURRENT_USER, u"software\\ONDRELLE", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  HKEY opened{};
  // The path counts from the given handle, so this leads to the key that created stands for. A
  // value written through one handle must show through the other.
  ASSERT_EQ(Open(again, u"rqv\\16.0", opened), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(created, u"DefaultLCID", 0x0804), ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value, type = REG_NONE;
  EXPECT_EQ(RegQueryValueExW(opened, u"defaultlcid", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 0x0804u);
  for (HKEY k : {created, again, opened}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // A handle can be closed once. The value is then unknown, just like a number that was never a
  // handle.
  EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExW(HKEY{12345}, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(RegApiTest, QueryAnswersTheSizeFirstAndMoreDataForSmallBuffers) {
  const String text = u"中文 text";
  ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"CommentString", text), ERROR_SUCCESS);
  // 7 characters and the terminator, two bytes each, make 16 bytes.
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * 2);

  DWORD type = REG_NONE, size = 0;
  // Without a buffer the call succeeds and tells just the type and the size.
  ASSERT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"CommentString", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, needed);

  std::vector<char16_t> buffer(size / 2);
  // One character too few: 14 bytes where 16 are needed. The call fails but puts the size needed
  // into small, so a caller can grow its buffer and ask again.
  DWORD small = size - 2;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"CommentString", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer.data()), &small),
            ERROR_MORE_DATA);
  EXPECT_EQ(small, needed);
  // A buffer without a size is refused, as the call could not know how much fits.
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"CommentString", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer.data()), nullptr),
            ERROR_INVALID_PARAMETER);
  ASSERT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"CommentString", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer.data()), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(String(buffer.data()), text);
  EXPECT_EQ(buffer.back(), u'\0');

  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // Null data with a size of 4 would have nothing to read from.
  EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(RegApiTest, NullAndEmptyNamesAreTheDefaultValue) {
  ASSERT_EQ(SetString(HKEY_CURRENT_USER, nullptr, u"default"), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // "default" has 7 characters, 8 with the terminator, which are 16 bytes.
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(RegDeleteValueW(HKEY_CURRENT_USER, u""), ERROR_SUCCESS);
  // The value was just deleted under the empty name, so not finding it by null shows that both
  // mean the same one.
  EXPECT_EQ(RegDeleteValueW(HKEY_CURRENT_USER, nullptr), ERROR_FILE_NOT_FOUND);
}

// The keys are created as red, Blue, green but come back sorted. The values keep their order: Zeta
// was written first and stays before alpha.
TEST_F(RegApiTest, EnumeratesKeysInNameOrderAndValuesInCreationOrder) {
  const HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Colors");
  for (const char16_t* name : {u"red", u"Blue", u"green"}) RegCloseKey(Create(key, name));
  SetDword(key, u"Zeta", 1);
  SetString(key, u"alpha", u"four");

  std::vector<String> keys;
  char16_t name[16];
  for (DWORD i = 0;; ++i) {
    // Goes in as the room in the buffer and comes out as the length of the name, so it has to be
    // set again on each round.
    DWORD length = 16;
    const LONG rc = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    // Any other error ends the test here; the loop has no other end than running out of items.
    ASSERT_EQ(rc, ERROR_SUCCESS);
    keys.emplace_back(name, length);
  }
  EXPECT_EQ(keys, (std::vector<String>{u"Blue", u"green", u"red"}));
  DWORD tooShort = 5;  // "green" needs room for its terminator too
  EXPECT_EQ(RegEnumKeyExW(key, 1, name, &tooShort, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD length = 16, type = REG_NONE, size = 0;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(String(name, length), u"Zeta");
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  // Room for 4 bytes, while "four" takes 10. The call reports that it needs more and sets size to
  // 10.
  char16_t data[2];
  length = 16;
  size = sizeof data;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 10u);
  length = 16;
  EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  // The longest names are counted in characters without the terminator, 5 for "green" and for
  // "alpha". The longest data is counted in bytes with it, 10 for "four".
  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName, &maxData,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(maxSubKey, 5u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 5u);
  EXPECT_EQ(maxData, 10u);
  RegCloseKey(key);
}

TEST_F(RegApiTest, DeletingKeysAndTheHandlesLeftOnThem) {
  const HKEY parent = Create(HKEY_CURRENT_USER, u"Software\\Parent");
  const HKEY child = Create(parent, u"Child\\Grandchild");
  // A key that still has subkeys cannot be deleted this way. The path form below takes away the
  // lowest key, and Child remains.
  EXPECT_EQ(RegDeleteKeyW(parent, u"Child"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(parent, u"Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(parent, u"child\\grandchild"), ERROR_SUCCESS);
  // The handle outlives its key: using it reports the deletion, but it must still be closed, and
  // closing succeeds.
  EXPECT_EQ(SetDword(child, u"v", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);

  const HKEY deep = Create(parent, u"Child\\A\\B");
  SetDword(parent, u"kept", 1);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Parent\\Child"), ERROR_SUCCESS);
  // Asks for nothing at all, which makes it a plain test of whether the handle's key still exists.
  // Deleting a tree must also reach the handles open deep inside it.
  EXPECT_EQ(RegQueryInfoKeyW(deep, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteTreeW(parent, u"Child"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(deep);

  RegCloseKey(Create(parent, u"Other"));
  // Without a path the key is emptied, not removed: subkeys and values go, and the handle still
  // answers.
  EXPECT_EQ(RegDeleteTreeW(parent, nullptr), ERROR_SUCCESS);
  // Start at 9 so that the zeros below must come from the call.
  DWORD subKeys = 9, values = 9;
  RegQueryInfoKeyW(parent, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 0u);
  RegCloseKey(parent);
}

TEST_F(RegApiTest, HandlesGrantOnlyTheAccessAskedFor) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software"));
  HKEY reader{};
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software", reader, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(reader, u"v", 1), ERROR_ACCESS_DENIED);
  // There is no value v, yet the answer is denied access and not a missing value, so the rights
  // are checked first.
  EXPECT_EQ(RegDeleteValueW(reader, u"v"), ERROR_ACCESS_DENIED);
  HKEY sub{};
  EXPECT_EQ(RegCreateKeyExW(reader, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(reader, nullptr), ERROR_ACCESS_DENIED);
  HKEY writer{};
  // Write access does not include reading, so even asking for a size is refused.
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software", writer, KEY_WRITE), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(writer, u"v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(reader);
  RegCloseKey(writer);
}

// The rule holds for the names of keys and of values alike.
TEST_F(RegApiTest, NamesWithLineBreaksAreRefused) {
  HKEY key{};
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\nb", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetDword(HKEY_CURRENT_USER, u"a\r\nb", 1), ERROR_INVALID_PARAMETER);
}

TEST_F(RegApiTest, SavesOnFlushAndWhenAHandleThatWroteIsClosed) {
  const HKEY created = Create(HKEY_CURRENT_USER, u"Software");
  HKEY reader{};
  // Opened with full access, but nothing is written through it. Closing it must not save, although
  // the new key still waits to be saved.
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software", reader), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(reader), ERROR_SUCCESS);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(RegCloseKey(created), ERROR_SUCCESS);
  EXPECT_TRUE(Saved());

  // With the file gone, its return shows the next save.
  std::filesystem::remove(rtl::StringToUtf8(registry_.FilePath()));
  // The predefined key is not opened or closed by the test, so no close triggers a save here; the
  // flush has to do it.
  SetDword(HKEY_CURRENT_USER, u"v", 1);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_TRUE(Saved());
  // Drops what is in memory, so the value read next must come from the file.
  ResetRegistry();
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
}

// An update run rewrites its settings with the values they already hold: the
// registry file must then stay as it is, not be saved again.
TEST_F(RegApiTest, WritingWhatIsStoredSavesNothingAndAChangeSaves) {
  const auto file = std::filesystem::path(rtl::StringToUtf8(registry_.FilePath()));
  // A day back, so that a save is sure to change the time, however coarse the file system's clock
  // is.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  // Builds the same small registry each time, saves it and sets the file's time back. It then runs
  // the given write on a new handle, closes and flushes, and returns true if the file's time or
  // its bytes have changed.
  const auto saved = [&](const std::function<void(HKEY)>& write) {
    const HKEY key = Create(HKEY_CURRENT_USER, u"Software");
    EXPECT_EQ(SetString(key, u"name", u"值"), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, u"count", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(Create(key, u"Empty")), ERROR_SUCCESS);
    // This close writes the file. It has to come before the file's time is set, which needs the
    // file to exist.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    std::filesystem::last_write_time(file, old);
    std::ifstream in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};

    HKEY again{};
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Software", again), ERROR_SUCCESS);
    write(again);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    // Gives a change that the close did not save a last chance to reach the file.
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    std::ifstream after(file, std::ios::binary);
    const bool same = std::filesystem::last_write_time(file) == old &&
                      std::string(std::istreambuf_iterator<char>(after), {}) == before;
    // Memory is dropped and the file removed so that the next call starts from nothing and not
    // from what this one wrote.
    ResetRegistry();
    std::filesystem::remove(file);
    return !same;
  };
  // The name differs in case alone, so it means the stored value, and its spelling in the file
  // must stay.
  EXPECT_FALSE(saved([&](HKEY key) { EXPECT_EQ(SetString(key, u"NAME", u"值"), ERROR_SUCCESS); }));
  EXPECT_FALSE(saved([&](HKEY key) { EXPECT_EQ(SetDword(key, u"count", 1), ERROR_SUCCESS); }));
  EXPECT_FALSE(saved([&](HKEY key) { EXPECT_EQ(RegDeleteValueW(key, u"absent"), ERROR_FILE_NOT_FOUND); }));
  EXPECT_FALSE(saved([&](HKEY key) {
    HKEY empty{};
    EXPECT_EQ(Open(key, u"Empty", empty), ERROR_SUCCESS);
    // The key has neither subkeys nor values, so emptying it changes nothing.
    EXPECT_EQ(RegDeleteTreeW(empty, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(empty), ERROR_SUCCESS);
  }));
  // A setting list rewritten whole at each shutdown: deleted, then written again as it was.
  EXPECT_FALSE(saved([&](HKEY key) {
    // After the delete the registry differs from the file, and after the write it matches again.
    // What counts is the state when the handle is closed, not that something was written. As the
    // second of two values, count returns to its old place.
    EXPECT_EQ(RegDeleteValueW(key, u"count"), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, u"count", 1), ERROR_SUCCESS);
  }));
  // The same for a value that then comes last in its key, not first.
  EXPECT_FALSE(saved([&](HKEY key) {
    // As the first value, name comes back behind count. The order alone is no reason to save.
    EXPECT_EQ(RegDeleteValueW(key, u"name"), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, u"name", u"值"), ERROR_SUCCESS);
  }));
  EXPECT_TRUE(saved([&](HKEY key) { EXPECT_EQ(SetString(key, u"name", u"值2"), ERROR_SUCCESS); }));
  EXPECT_TRUE(saved([&](HKEY key) { EXPECT_EQ(SetDword(key, u"count", 2), ERROR_SUCCESS); }));
  EXPECT_TRUE(saved([&](HKEY key) {
    const DWORD one = 1;
    // The same four bytes under another type are a change, because the type is stored with the
    // value.
    EXPECT_EQ(RegSetValueExW(key, u"count", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_SUCCESS);
  }));
  EXPECT_TRUE(saved([&](HKEY key) { EXPECT_EQ(SetDword(key, u"new", 1), ERROR_SUCCESS); }));
  EXPECT_TRUE(saved([&](HKEY key) { EXPECT_EQ(RegDeleteValueW(key, u"count"), ERROR_SUCCESS); }));
}

TEST_F(RegApiTest, ResetLeavesOpenHandlesOnTheDroppedRegistry) {
  const HKEY key = Create(HKEY_CURRENT_USER, u"Software");
  ResetRegistry();
  // The handle belongs to the dropped registry, so writing through it fails as on a deleted key
  // and cannot reach the new one. Closing it still works.
  EXPECT_EQ(SetDword(key, u"v", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

}  // namespace
}  // namespace win
