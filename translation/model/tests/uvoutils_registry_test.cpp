/*
 * Registry values of chosen type and byte size are stored through the raw API and read back
 * through TUVORegistry and the wide string functions, which shows what each reader accepts,
 * replaces by a default or refuses with an exception. The fixture's raw writers use the key that
 * reg_ has open, so both sides see the same values. The later tests need no registry: they query
 * the IDispatch stub through its interfaces and free a window procedure instance twice.
 */
#include "translation/model/uvoutils_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/win/objinstance.h"
#include "platform/win/regapi.h"

namespace uvobase {
namespace {

using win::DWORD;
using win::ERegistryException;

// A registry object on a fresh key, and raw values of any type and size.
class UVORegistryTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can count on an open
  // key.
  void SetUp() override { ASSERT_TRUE(reg_.OpenKey(u"\\Software\\Ondrelle\\Test", true)); }

  // The size is in bytes and is passed on unchecked against the type, which lets tests store
  // values too long or cut short. A failed assertion here leaves only this helper; the calling
  // test goes on.
  void SetRaw(const String& name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(win::RegSetValueExW(reg_.CurrentKey(), name.c_str(), 0, type, static_cast<const win::BYTE*>(data), size),
              win::ERROR_SUCCESS);
  }
  // Text with its terminating NUL, as REG_SZ and REG_EXPAND_SZ hold it.
  void SetText(const String& name, DWORD type, const String& text) {
    // The extra unit is the NUL that c_str() supplies: "12" is stored as (2 + 1) * 2 = 6 bytes.
    SetRaw(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }

  TUVORegistry reg_;
};

TEST_F(UVORegistryTest, SafeReadIntTakesDwordsAndIntegerStringsElseTheDefault) {
  reg_.WriteInteger(u"Dword", -7);
  SetText(u"Decimal", win::REG_SZ, u"12");
  SetText(u"Hex", win::REG_SZ, u"$1F");
  SetText(u"Trailing", win::REG_SZ, u"12a");
  SetText(u"Empty", win::REG_SZ, u"");
  SetText(u"Expand", win::REG_EXPAND_SZ, u"12");
  const char blob[] = {1, 2};
  SetRaw(u"Binary", win::REG_BINARY, blob, sizeof blob);
  // Eight bytes labelled REG_DWORD, twice what the type holds: the right type with the wrong size
  // must still give the default.
  const std::int64_t wide = 5;
  SetRaw(u"LongDword", win::REG_DWORD, &wide, sizeof wide);

  struct Case {
    const char16_t* name;
    Integer expected;
  };
  // The default 99 differs from every stored number, so it cannot be mistaken for a value read.
  // "$1F" is Pascal hexadecimal, 16 + 15 = 31. "12a" does not yield its leading 12, and
  // REG_EXPAND_SZ is refused even though its text is a number.
  const Case cases[] = {
      {u"Dword", -7},  {u"Decimal", 12}, {u"Hex", 31},       {u"Trailing", 99}, {u"Empty", 99},
      {u"Expand", 99}, {u"Binary", 99},  {u"LongDword", 99}, {u"Missing", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.name));
    EXPECT_EQ(reg_.SafeReadInt(c.name, 99), c.expected);
  }
}

TEST_F(UVORegistryTest, SafeReadStrTakesOnlyPlainStrings) {
  SetText(u"Plain", win::REG_SZ, u"text");
  SetText(u"Expand", win::REG_EXPAND_SZ, u"%TEMP%");
  reg_.WriteInteger(u"Dword", 1);
  // The first element spells out its pair type, from which the braces of the others take theirs.
  // For the expandable value neither the stored text nor its expansion is returned.
  for (const auto& [name, expected] : {std::pair<String, String>{u"Plain", u"text"},
                                       {u"Expand", u"default"},
                                       {u"Dword", u"default"},
                                       {u"Missing", u"default"}}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    EXPECT_EQ(reg_.SafeReadStr(name, u"default"), expected);
  }
}

TEST_F(UVORegistryTest, WideStringsRoundTripWithTheirTerminator) {
  UVORegWriteWideString(reg_, u"CommentString", u"abc");
  EXPECT_EQ(reg_.GetDataType(u"CommentString"), win::TRegDataType::rdString);
  // Three characters and the terminator, at two bytes each, make 8.
  EXPECT_EQ(reg_.GetDataSize(u"CommentString"), 8);
  EXPECT_EQ(UVORegReadWideString(reg_, u"CommentString"), u"abc");

  UVORegWriteWideString(reg_, u"Chinese", u"注释");
  EXPECT_EQ(UVORegReadWideString(reg_, u"Chinese"), u"注释");
  // A missing value reads as an empty string, whereas a value of the wrong type raises, as
  // WideStringErrorsNameTheValue shows.
  EXPECT_EQ(UVORegReadWideString(reg_, u"Missing"), u"");
}

TEST_F(UVORegistryTest, ReadWideStringStopsAtTheFirstNulAndCopesWithOddSizes) {
  SetRaw(u"Empty", win::REG_SZ, u"", 0);
  // Twelve bytes are six units: a, b, NUL, c, d and the closing NUL. A reader going by the size
  // alone would return the part after the inner NUL as well.
  SetRaw(u"Inner", win::REG_SZ, u"ab\0cd", 12);
  // Three characters and one byte of a fourth, without terminator.
  SetRaw(u"Odd", win::REG_SZ, u"abcd", 7);
  EXPECT_EQ(UVORegReadWideString(reg_, u"Empty"), u"");
  EXPECT_EQ(UVORegReadWideString(reg_, u"Inner"), u"ab");
  EXPECT_EQ(UVORegReadWideString(reg_, u"Odd"), u"abc");
}

TEST_F(UVORegistryTest, WideStringErrorsNameTheValue) {
  reg_.WriteInteger(u"Count", 3);
  // The message matters as well as the type, so the exception is caught by hand; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    UVORegReadWideString(reg_, u"Count");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, u"Invalid data type for 'Count'");
  }

  // SetUp has already opened this key, so it is there to be opened read-only. Opening succeeds,
  // and the failure comes only when the value is written.
  win::TRegistry readOnly;
  ASSERT_TRUE(readOnly.OpenKeyReadOnly(u"\\Software\\Ondrelle\\Test"));
  try {
    UVORegWriteWideString(readOnly, u"CommentString", u"abc");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, u"Failed to set data for 'CommentString'");
  }
}

// An interface of the kind translator packages hand to designers.
struct ITestDispatch : win::IDispatch {
  static constexpr TGUID IID = GUID("{6A1B6E50-2C0F-4E7D-9E51-0D7E2B1C4A11}");
  using Inherited = win::IDispatch;
  virtual Integer Answer() = 0;

 protected:
  ~ITestDispatch() = default;
};

// Only Answer is written here; the four IDispatch methods come from the stub template.
class TTestDispatch : public TUVOStubIDispatch<ITestDispatch> {
 public:
  Integer Answer() override { return 42; }
};

TEST(UVOStubIDispatchTest, EveryAutomationMethodAnswersNotImplementedAndWritesNothing) {
  const ComPtr<win::IDispatch> dispatch = MakeInterfaced<TUVOStubIDispatch<>>().As<win::IDispatch>();
  // Each output variable starts with a recognizable value, and info with the address of count, so
  // the checks at the end would reveal a write by any of the stubs.
  win::UINT count = 5;
  void* info = &count;
  win::WCHAR name[] = u"Name";
  win::WCHAR* names[] = {name};
  std::int32_t dispId = 3;
  win::UINT argErr = 4;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(dispatch->GetIDsOfNames(IInterface::IID, names, 1, 0, &dispId), E_NOTIMPL);
  EXPECT_EQ(dispatch->Invoke(1, IInterface::IID, 0, 1, nullptr, nullptr, nullptr, &argErr), E_NOTIMPL);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(info, &count);
  EXPECT_EQ(dispId, 3);
  EXPECT_EQ(argErr, 4u);
}

TEST(UVOStubIDispatchTest, ObjectsOfDerivedInterfacesAnswerBothInterfaces) {
  const ComPtr<ITestDispatch> test = MakeInterfaced<TTestDispatch>().As<ITestDispatch>();
  EXPECT_EQ(test->Answer(), 42);
  const ComPtr<win::IDispatch> dispatch = test.As<win::IDispatch>();
  // A null output pointer is fine here because the stub answers without writing through it.
  EXPECT_EQ(dispatch->GetTypeInfoCount(nullptr), E_NOTIMPL);
  // Querying back from IDispatch must lead to the same interface pointer the test began with.
  EXPECT_EQ(dispatch.As<ITestDispatch>(), test);
}

TEST(FreeAndNilObjectInstanceTest, ReleasesASetInstanceAndLeavesNull) {
  void* instance =
      win::MakeObjectInstance([](rtl::Cardinal, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
  ASSERT_NE(instance, nullptr);
  // The pointer is passed by reference so that the call can clear the caller's variable; the
  // second call then meets null and must leave it so.
  FreeAndNilObjectInstance(instance);
  EXPECT_EQ(instance, nullptr);
  FreeAndNilObjectInstance(instance);
  EXPECT_EQ(instance, nullptr);
}

}  // namespace
}  // namespace uvobase
