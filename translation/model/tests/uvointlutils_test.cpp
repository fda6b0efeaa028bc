/*
 * Checks the conversions between locale identifiers, language tags, locale names, display names
 * and code pages, along with text helpers for comparison, escaping and line breaks. Start-up fills
 * a global language table that the lookups read, so each test runs on a freshly started unit with
 * pinned settings. Several tests then change the settings or the table and check which answers
 * follow the change and which keep the state of start-up.
 */
#include "translation/model/uvointlutils.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/win/collation.h"
#include "platform/win/localetable.h"
#include "platform/win/syssettings.h"
#include "testing/pinnedsettings.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvoconst.h"

namespace uvobase {
namespace {

// The unit started for an English user and shut down after each test.
class UvointlutilsTest : public ::testing::Test {
 protected:
  ::testing::PinnedSettings pinned_;
  // Declared after the pinned settings because members are built in order and destroyed in
  // reverse: the unit starts and shuts down while the English settings hold.
  TStartedEngineUnits units_{"Uvointlutils"};
};

TEST_F(UvointlutilsTest, StartUpFillsTheTableInIdentifierOrder) {
  ASSERT_EQ(UVOLanguages->Count(), static_cast<Integer>(win::LocaleTable().size()));
  for (Integer i = 1; i < UVOLanguages->Count(); ++i) ASSERT_LT(UVOLanguages->GetLCID(i - 1), UVOLanguages->GetLCID(i));
  const Integer index = UVOLanguages->IndexOf(0x0804);
  ASSERT_GE(index, 0);
  EXPECT_EQ(UVOLanguages->GetLCID(index), 0x0804u);
  EXPECT_EQ(UVOLanguages->GetCodePage(index), 936u);
  EXPECT_EQ(UVOLanguages->GetName(index), u"Chinese (China)");
  EXPECT_EQ(UVOLanguages->IndexOf(0x0FFF), -1);
  EXPECT_EQ(NETLanguages, nullptr);
  // Translation items keep their code pages, which come from this table, in
  // 16 bits.
  for (Integer i = 0; i < UVOLanguages->Count(); ++i)
    EXPECT_LE(UVOLanguages->GetCodePage(i), 0xFFFFu) << UVOLanguages->GetLCID(i);
}

// The names are made when first read: still in the language the user had
// when the table was filled, whatever the user's language is by then.
TEST_F(UvointlutilsTest, NamesReadLaterAreInTheUsersLanguageOfStartUp) {
  {
    const ::testing::PinnedSettings german({.UserLCID = 0x0407});
    EXPECT_EQ(LCIDToLangName(0x0804), u"Chinese (China)");
    EXPECT_EQ(UVOLanguages->GetName(UVOLanguages->IndexOf(0x0407)), u"German (Germany)");
    // Refilling the table inside this scope makes German its language. The names below are first
    // read after the scope has restored the English user, yet they come out in German.
    uvointlutils::Finalize();
    uvointlutils::Initialize();
  }
  EXPECT_EQ(LCIDToLangName(0x0407), u"Deutsch (Deutschland)");
  EXPECT_EQ(LCIDToLangName(0x0804), u"Chinesisch (China)");
}

// Hindi has no ANSI code page, hence the 0 in its row. A locale name differs from a tag in its
// separator: sr_Latn_RS against sr-Latn-RS.
TEST_F(UvointlutilsTest, IdentifiersTagsNamesAndCodePagesConvertBothWays) {
  const struct {
    LCID id;
    const char16_t* tag;
    const char16_t* name;
    Cardinal codePage;
  } cases[] = {
      {0x0409, u"en-US", u"English (United States)", 1252},
      {0x0009, u"en", u"English", 1252},
      {0x0804, u"zh-CN", u"Chinese (China)", 936},
      {0x0411, u"ja-JP", u"Japanese (Japan)", 932},
      {0x0419, u"ru-RU", u"Russian (Russia)", 1251},
      {0x241A, u"sr-Latn-RS", u"Serbian (Latin, Serbia)", 1250},
      {0x281A, u"sr-Cyrl-RS", u"Serbian (Cyrillic, Serbia)", 1251},
      {0x0843, u"uz-Cyrl-UZ", u"Uzbek (Cyrillic, Uzbekistan)", 1251},
      {0x042C, u"az-Latn-AZ", u"Azerbaijani (Latin, Azerbaijan)", 1254},
      {0x201A, u"bs-Cyrl-BA", u"Bosnian (Cyrillic, Bosnia & Herzegovina)", 1251},
      {0x0439, u"hi-IN", u"Hindi (India)", 0},
  };
  for (const auto& c : cases) {
    const String tag = c.tag;
    SCOPED_TRACE(StringToUtf8(tag));
    EXPECT_EQ(LCIDToLangTag(c.id), tag);
    EXPECT_EQ(LangTagToLCID(tag), c.id);
    EXPECT_EQ(LCIDToLangName(c.id), c.name);
    EXPECT_EQ(LCIDToCodePage(c.id), c.codePage);
    String name;
    EXPECT_TRUE(TryLCIDToLocaleName(c.id, name));
    EXPECT_EQ(name, LCIDToLocaleName(c.id));
    EXPECT_EQ(LocaleNameToLCID(name), c.id);
    EXPECT_TRUE(IsValidLCID(c.id));
    EXPECT_TRUE(IsValidLangTag(tag));
    EXPECT_TRUE(IsValidLocaleName(name));
  }
  EXPECT_EQ(LCIDToLocaleName(0x241A), u"sr_Latn_RS");
}

TEST_F(UvointlutilsTest, DisplayNamesAreInTheLanguageOfTheUserAtStartUp) {
  ::testing::PinnedSettings chinese({.AnsiCodePage = 936, .OEMCodePage = 936, .UserLCID = 0x0804});
  // A second Initialize without a Finalize refills the table, now for the Chinese user. Pinning
  // the settings alone would leave the names in English.
  uvointlutils::Initialize();
  EXPECT_EQ(LCIDToLangName(0x0407), u"德语（德国）");
  EXPECT_EQ(LCIDToLangName(0x0804), u"中文（中国）");
}

// An exact tag in any letter case wins. Otherwise the script is left out on both sides and the
// first entry in identifier order wins: sr-RS fits both sr-Latn-RS (0x241A) and sr-Cyrl-RS
// (0x281A) and gives 0x241A, while zh-Hans-CN loses Hans and finds zh-CN.
TEST_F(UvointlutilsTest, TagLookupsIgnoreCaseThenTheScript) {
  const struct {
    const char16_t* tag;
    LCID id;
  } cases[] = {
      {u"EN-us", 0x0409}, {u"en-US", 0x0409},      {u"sr-latn-rs", 0x241A}, {u"sr-RS", 0x241A},
      {u"uz-UZ", 0x0443}, {u"zh-Hans-CN", 0x0804}, {u"es-ES", 0x040A},
  };
  for (const auto& c : cases) {
    LCID id = 0;
    EXPECT_TRUE(TryLangTagToLCID(c.tag, id)) << StringToUtf8(c.tag);
    EXPECT_EQ(id, c.id) << StringToUtf8(c.tag);
  }
  ::testing::PinnedSettings german({.UserLCID = 0x0407});
  // A marker that must survive a failed Try call. The forms without Try answer the current user's
  // locale instead, here German, although the table was filled for an English user.
  LCID id = 0x1234;
  EXPECT_FALSE(TryLangTagToLCID(u"xx-YY", id));
  EXPECT_EQ(id, 0x1234u);
  EXPECT_EQ(LangTagToLCID(u"xx-YY"), 0x0407u);
  EXPECT_EQ(LocaleNameToLCID(u"xx_YY"), 0x0407u);
  EXPECT_FALSE(IsValidLangTag(u"xx-YY"));
  EXPECT_FALSE(TryLocaleNameToLCID(u"xx_YY", id));
  EXPECT_TRUE(TryLocaleNameToLCID(u"zh_TW", id));
  EXPECT_EQ(id, 0x0404u);
}

// The table's tags are looked up through an index: every tag, in any letter
// case, finds the first entry that has it, and read without its script the
// first entry whose tag matches so, as a walk of the table in order finds.
TEST_F(UvointlutilsTest, EveryTagOfTheTableFindsTheFirstEntryThatHasIt) {
  const auto entry = [](Integer i) { return static_cast<const TUVOLanguage*>(W32Languages->Items(i)); };
  // The reference answer, found by walking the table in order. 0 stands for no match, which works
  // because 0 is not an identifier in the table.
  const auto firstWhere = [&](const auto& matches) -> LCID {
    for (Integer i = 0; i < W32Languages->Count(); ++i)
      if (matches(entry(i)->LangTag)) return entry(i)->LocaleID;
    return 0;
  };
  for (Integer i = 0; i < W32Languages->Count(); ++i) {
    const String& tag = entry(i)->LangTag;
    const String withoutScript = win::LangTagWithoutScript(StringView(tag));
    const LCID first = firstWhere([&](const String& other) { return SameText(other, tag); });
    const LCID firstWithoutScript = firstWhere(
        [&](const String& other) { return SameText(win::LangTagWithoutScript(StringView(other)), withoutScript); });
    for (const String& asked : {UpperCase(tag), LowerCase(tag)}) {
      LCID id = 0;
      ASSERT_TRUE(TryLangTagToLCID(asked, id)) << StringToUtf8(asked);
      EXPECT_EQ(id, first) << StringToUtf8(asked);
    }
    // Skipped when an entry has the scriptless tag exactly, since that entry then wins over one
    // matched without its script. For sr-Latn-RS the check runs, as no entry is tagged sr-RS.
    if (withoutScript != tag && firstWhere([&](const String& other) { return SameText(other, withoutScript); }) == 0) {
      EXPECT_EQ(LangTagToLCID(UpperCase(withoutScript)), firstWithoutScript) << StringToUtf8(tag);
    }
  }
  // Near misses: cut-off tags, extra parts and a longer region must not match by prefix, and
  // xx-Latn-YY stays unknown even without its script.
  for (const char16_t* unknown : {u"", u"-", u"en-", u"e", u"en-US-x", u"xx-Latn-YY", u"en-USA"}) {
    LCID id = 0;
    EXPECT_FALSE(TryLangTagToLCID(unknown, id)) << StringToUtf8(unknown);
  }
}

// The index follows the table as entries enter and leave it, after lookups
// made it.
TEST_F(UvointlutilsTest, TagLookupsFollowTheTableAsItChanges) {
  const auto found = [](const String& tag) {
    LCID id = 0;
    return TryLangTagToLCID(tag, id) ? id : 0;
  };
  ASSERT_EQ(found(u"en-US"), 0x0409u);
  EXPECT_EQ(found(u"x-new"), 0u);
  EXPECT_TRUE(AddLanguage(0xA001, 1252, u"New", u"X-New"));
  EXPECT_EQ(found(u"x-new"), 0xA001u);
  // An entry with a smaller identifier and the same tag comes first.
  EXPECT_TRUE(AddLanguage(0xA000, 1252, u"Before", u"x-NEW"));
  EXPECT_EQ(found(u"X-NEW"), 0xA000u);
  // A four-letter part at the end is not taken for a script, so this finds nothing. Once
  // x-Latn-new is added, x-new still gives 0xA000 by its exact tag, and x-Cyrl-new, read as x-new,
  // gives the first of the three entries.
  EXPECT_EQ(found(u"x-new-Latn"), 0u);
  EXPECT_TRUE(AddLanguage(0xA002, 1252, u"Script", u"x-Latn-new"));
  EXPECT_EQ(found(u"x-new"), 0xA000u);
  EXPECT_EQ(found(u"x-Cyrl-new"), 0xA000u);

  const Integer index = UVOLanguages->IndexOf(0xA000);
  W32Languages->Delete(index);
  EXPECT_EQ(found(u"x-new"), 0xA001u);
  // Replaces the entry in place. The identifier stays 0xA001, so the table's order holds, while
  // the old tag has to leave the index and the new one enter it.
  W32Languages->Put(UVOLanguages->IndexOf(0xA001), new TUVOLanguage(0xA001, 1252, u"Put", u"y-put"));
  EXPECT_EQ(found(u"y-put"), 0xA001u);
  // Without the tag, the one read without its script is found.
  EXPECT_EQ(found(u"x-new"), 0xA002u);
  // Extract hands the entry over without destroying it, so the test has to own it.
  const std::unique_ptr<TObject> extracted(W32Languages->Extract(W32Languages->Items(UVOLanguages->IndexOf(0xA002))));
  EXPECT_EQ(found(u"x-new"), 0u);

  ClearLanguages();
  EXPECT_EQ(found(u"en-US"), 0u);
  EXPECT_TRUE(AddLanguage(0x0409, 1252, u"English", u"en-US"));
  EXPECT_EQ(found(u"EN-us"), 0x0409u);
}

TEST_F(UvointlutilsTest, UnknownIdentifiersGiveEmptyAnswers) {
  for (LCID id : {0x0000u, 0x0FFFu}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(LCIDToLangTag(id), u"");
    EXPECT_EQ(LCIDToCodePage(id), 0u);
    EXPECT_EQ(LCIDToLangName(id), sUnknown);
    EXPECT_FALSE(IsValidLCID(id));
    String tag = u"kept";
    EXPECT_FALSE(TryLCIDToLangTag(id, tag));
    // The two Try functions differ on failure: the one for tags leaves its output alone, the one
    // for locale names empties it.
    EXPECT_EQ(tag, u"kept");
    EXPECT_FALSE(TryLCIDToLocaleName(id, tag));
    EXPECT_EQ(tag, u"");
  }
}

TEST_F(UvointlutilsTest, AddedListsKeepTheirOrderAndTheSecondListIsReadAfterTheFirst) {
  // The identifier alone decides: it is already taken, so the new name and tag are refused and the
  // old entry stays.
  EXPECT_FALSE(AddLanguage(0x0409, 1, u"again", u"en-XX"));
  EXPECT_EQ(LCIDToLangTag(0x0409), u"en-US");

  NETLanguages = std::make_unique<TObjectList>();
  EXPECT_TRUE(AddLanguage(0x9002, 1252, u"Second", u"x-second", *NETLanguages));
  EXPECT_TRUE(AddLanguage(0x9001, 1252, u"First", u"sr-RS", *NETLanguages));
  EXPECT_FALSE(AddLanguage(0x9001, 1252, u"Again", u"x-again", *NETLanguages));
  ASSERT_EQ(NETLanguages->Count(), 2);
  // Added second but placed first, because this list too is ordered by identifier.
  EXPECT_EQ(static_cast<TUVOLanguage*>(NETLanguages->Items(0))->LocaleID, 0x9001u);
  EXPECT_EQ(LCIDToLangName(0x9002), u"Second");
  EXPECT_EQ(LangTagToLCID(u"x-second"), 0x9002u);
  // An exact tag in either list comes before a tag matched without its script.
  EXPECT_EQ(LangTagToLCID(u"sr-RS"), 0x9001u);

  // Empties the first list only, so 0x9002 is still answered from the second.
  ClearLanguages();
  EXPECT_EQ(UVOLanguages->Count(), 0);
  EXPECT_EQ(LCIDToLangTag(0x0409), u"");
  EXPECT_EQ(LCIDToLangTag(0x9002), u"x-second");
}

TEST_F(UvointlutilsTest, LcidTextIsDollarAndEightHexDigits) {
  EXPECT_EQ(LCIDToStr(1033), u"$00000409");
  EXPECT_EQ(LCIDToStr(0x0001040A), u"$0001040A");
  // A leading dollar sign means hexadecimal, otherwise the digits are decimal: $00000409 and 1033
  // are the same identifier. Empty text gives 0, whereas a single space is refused below.
  EXPECT_EQ(StrToLCID(u"$00000409"), 1033u);
  EXPECT_EQ(StrToLCID(u"$0000040a"), 0x040Au);
  EXPECT_EQ(StrToLCID(u"1033"), 1033u);
  EXPECT_EQ(StrToLCID(u""), 0u);
  for (const String text : {u"abc", u"$", u"12x", u" "}) {
    try {
      StrToLCID(text);
      ADD_FAILURE() << "no exception for '" << StringToUtf8(text) << "'";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, u"'" + text + u"'不是有效的 LCID 值");
    }
  }
}

TEST_F(UvointlutilsTest, OldLocaleNamesSplitAtTheFirstSpace) {
  EXPECT_EQ(OldLocaleNameToLocaleName(u"zh CN"), u"zh_CN");
  EXPECT_EQ(OldLocaleNameToLangTag(u"zh CN"), u"zh-CN");
  // Only the first space becomes a separator. Text without a space cannot be split and falls back
  // to US English, whatever it says.
  EXPECT_EQ(OldLocaleNameToLangTag(u"a b c"), u"a-b c");
  EXPECT_EQ(OldLocaleNameToLocaleName(u"English"), u"en_US");
  EXPECT_EQ(OldLocaleNameToLangTag(u""), u"en-US");
}

TEST_F(UvointlutilsTest, SetThreadLocaleOnlyAnswersTheCodePage) {
  EXPECT_EQ(UVOSetThreadLocale(0x0804), 936u);
  EXPECT_EQ(UVOSetThreadLocale(0x0FFF), 0u);
  EXPECT_EQ(win::GetThreadLocale(), 0x0409u);
}

TEST_F(UvointlutilsTest, CodePageConversions) {
  EXPECT_EQ(StringToWideStringCP(1251, "\xC0\xE1"), u"Аб");
  EXPECT_EQ(StringToWideStringCP(936, "\xD6\xD0\xCE\xC4"), u"中文");
  EXPECT_EQ(WideStringToStringCP(936, u"中文"), "\xD6\xD0\xCE\xC4");
  // In code page 1252 é and € are the bytes E9 and 80. The Chinese character has no byte there and
  // becomes a question mark.
  EXPECT_EQ(WideStringToStringCP(1252, u"é€中"), "\xE9\x80?");
  // Code page 0 is the ANSI code page of the settings.
  EXPECT_EQ(WideStringToStringCP(0, u"é"), "\xE9");
  EXPECT_EQ(StringToWideStringCP(1252, ""), u"");
  EXPECT_EQ(WideStringToStringCP(1252, u""), "");
}

TEST_F(UvointlutilsTest, ComparisonsFollowTheLocale) {
  // This is linguistic order, not code order: a sorts before B although its code, 0x61, is above
  // 0x42.
  EXPECT_EQ(UVOWideCompareStr(0x0409, u"a", u"B"), -1);
  EXPECT_EQ(UVOWideCompareStr(0x0409, u"b", u"A"), 1);
  EXPECT_EQ(UVOWideCompareStr(0x0409, u"abc", u"abc"), 0);
  EXPECT_EQ(UVOWideCompareStr(0x0FFF, u"a", u"b"), -2);
  EXPECT_TRUE(UVOWideSameText(0x0409, u"abc", u"abc"));
  EXPECT_FALSE(UVOWideSameText(0x0409, u"abc", u"ABC"));
  const String a = u"abc", b = u"ABC";
  // The raw call answers 1, 2 or 3 for less, equal or greater, as the Windows function does. The
  // wrapper above answers -1, 0 or 1, and -2 for an unknown locale.
  EXPECT_EQ(UVOCompareStringW(0x0409, win::NORM_IGNORECASE, a.data(), 3, b.data(), 3), 2);
  EXPECT_EQ(UVOCompareStringW(0x0409, 0, a.data(), 2, b.data(), 3), 1);
}

TEST_F(UvointlutilsTest, EscapedTextCodec) {
  // The L before an opening quote is dropped on decoding and put back on encoding. An escaped
  // character takes four hexadecimal digits, read in either case and written in capitals.
  EXPECT_EQ(EscapedTextToWideString(u"L\"a\\x00e9\""), u"\"aé\"");
  EXPECT_EQ(WideStringToEscapedText(u"\"aé\""), u"L\"a\\x00E9\"");
  const struct {
    const char16_t* escaped;
    const char16_t* text;
  } decoded[] = {
      {u"L\"say \"\"hi\"\"\"", u"\"say \\\"hi\\\"\""},  // "" inside quotes is an escaped quote
      {u"\"\"", u"\"\""},                               // outside, the second quote closes
      {u"\"L\"", u"\"L\""},                             // L inside quotes stays
      {u"\\x12G4", u"?"},                               // not hexadecimal
      {u"\\X4E2D!", u"中!"},
      {u"\\x12", u"\\x12"},  // too short to be a character
  };
  for (const auto& c : decoded) EXPECT_EQ(EscapedTextToWideString(c.escaped), c.text) << StringToUtf8(c.escaped);
  EXPECT_EQ(WideStringToEscapedText(u"\"say \\\"hi\\\"\""), u"L\"say \"\"hi\"\"\"");
  EXPECT_EQ(WideStringToEscapedText(u"x\"y\"z"), u"xL\"y\"z");
}

TEST_F(UvointlutilsTest, LineBreaksStopAtTheFirstNul) {
  // A carriage return and line feed pair gives one line feed, and so does a lone carriage return.
  // The way back leaves a lone carriage return alone and does not double an existing pair.
  EXPECT_EQ(CRLFtoLF(u"a\r\nb\rc\nd\r"), u"a\nb\nc\nd\n");
  EXPECT_EQ(LFtoCRLF(u"\na\nb\r\nc\rd"), u"\r\na\r\nb\r\nc\rd");
  // The length is given because the literal would otherwise end at the zero. The eight characters
  // include the c and its line break, which the conversions must drop.
  const String withNul(u"a\r\nb\0c\r\n", 8);
  EXPECT_EQ(CRLFtoLF(withNul), u"a\nb");
  EXPECT_EQ(LFtoCRLF(withNul), u"a\r\nb");
  EXPECT_TRUE(HasCR(withNul));
  EXPECT_FALSE(HasCR(String(u"ab\0\r", 4)));
  EXPECT_FALSE(HasLF(String(u"ab\0\n", 4)));
  EXPECT_TRUE(HasLF(u"a\nb"));
}

}  // namespace
}  // namespace uvobase
