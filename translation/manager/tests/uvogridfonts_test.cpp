/*
 * Checks the table that gives each language its own grid font, with one default font for languages
 * without an entry and one separate font for comments. Fonts come from registry keys named by the
 * locale as eight hex digits, are changed in memory, and go back on Save, SaveAll or shutdown.
 * Start loads what is stored, so tests write their registry values before it. Several tests then
 * call Clear, so that Add has to fetch the stored font itself. Notification, copying and merging
 * are tested on separate tables.
 */
#include "translation/manager/uvogridfonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/win/registry.h"
#include "testing/languages.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/model/uvostrs.h"

namespace uvobase {
namespace {

using namespace pantil;

using ::testing::kChinese;
using ::testing::kEnglish;
using ::testing::kFrench;
using ::testing::kGerman;

// The package's units through the grid fonts, started on the test's own
// registry when the test has written what they read, shut down after the
// test.
class UvogridfontsTest : public ::testing::Test {
 protected:
  void Start() { units_.emplace("Uvogridfonts"); }
  // Runs the units' shutdown, which also stores the comment font.
  void Stop() { units_.reset(); }

  static String FontsKey() { return UVOBaseRegKey() + u"\\GridFonts"; }
  // Opens the key, creating it if needed, and lets the callback fill it. A failed ASSERT leaves
  // only this helper, not the calling test. The key is closed on return, before the units read it.
  static void Write(const String& subKey, const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(FontsKey() + u"\\" + subKey, true));
    write(registry);
  }
  static void WriteSimSun(const String& subKey) {
    Write(subKey, [](win::TRegistry& r) {
      r.WriteString(u"Name", u"SimSun");
      // The value is called Height but holds the font's Size: 12 here is expected back as Size 12.
      r.WriteInteger(u"Height", 12);
      r.WriteInteger(u"Pitch", 2);
      // 21 is 16 + 4 + 1. Only the low four bits count, which leaves 5, bold and underlined.
      r.WriteInteger(u"Style", 21);
      r.WriteInteger(u"Charset", 134);
      r.WriteInteger(u"Color", clMaroon);
    });
  }
  static bool KeyExists(const String& subKey) { return win::TRegistry().KeyExists(FontsKey() + u"\\" + subKey); }
  static Integer ReadInteger(const String& subKey, const String& name) {
    win::TRegistry registry;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(registry.OpenKeyReadOnly(FontsKey() + u"\\" + subKey));
    return registry.ReadInteger(name);
  }

  static void ExpectSimSun(const TFont& font) {
    EXPECT_EQ(font.Name(), u"SimSun");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Pitch(), fpFixed);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(font.Charset(), GB2312_CHARSET);
    EXPECT_EQ(font.Color(), clMaroon);
  }

  // Empty until Start, which gives a test time to write the registry first.
  std::optional<TStartedUnits> units_;
};

TEST_F(UvogridfontsTest, ALocaleWithoutAnEntryGetsTheDefaultFontItself) {
  Start();
  TFont* font = UVOGridFonts->GetFont(kEnglish);
  ASSERT_EQ(font, UVOGridDefaultFont.get());
  EXPECT_EQ(font->Data(), TFont().Data());
  // The returned pointer is the shared default, so this change reaches each language that has no
  // entry. Chinese reports 20 at once, and the new German entry begins as a copy with 20.
  font->SetSize(20);
  EXPECT_EQ(UVOGridFonts->GetFont(kChinese)->Size(), 20);
  EXPECT_EQ(UVOGridFonts->Add(kGerman)->Size(), 20);
}

TEST_F(UvogridfontsTest, AddGivesTheStoredFontOrACopyOfTheDefaultFont) {
  WriteSimSun(u"00000804");
  Start();
  // Start has already loaded the Chinese entry. Dropping it makes the Add below read the registry.
  UVOGridFonts->Clear();
  // Makes the default differ from the stored font, so a font taken from the wrong source would
  // show.
  UVOGridDefaultFont->SetName(u"Arial");

  TFont* chinese = UVOGridFonts->Add(kChinese);
  ExpectSimSun(*chinese);
  TFont* english = UVOGridFonts->Add(kEnglish);
  EXPECT_NE(english, UVOGridDefaultFont.get());
  EXPECT_EQ(english->Data(), UVOGridDefaultFont->Data());

  // A second Add for the same language returns the existing font, so pointers held by callers stay
  // good and edits are not lost.
  EXPECT_EQ(UVOGridFonts->Add(kChinese), chinese);
  EXPECT_EQ(UVOGridFonts->GetFont(kEnglish), english);
  ASSERT_EQ(UVOGridFonts->Count(), 2);
  // Entries made by Add keep the order of adding: Chinese at 0, English at 1. A language without
  // an entry has index -1.
  EXPECT_EQ(UVOGridFonts->GetLang(0), kChinese);
  EXPECT_EQ(UVOGridFonts->IndexOf(kEnglish), 1);
  EXPECT_EQ(UVOGridFonts->IndexOf(kGerman), -1);
}

TEST_F(UvogridfontsTest, MissingOrUnreadableValuesTakeTheDefaultFonts) {
  // Each value has the wrong type or range. The texts "14" and "$FF" still convert, giving size 14
  // and 255, which is clRed. The numeric name, pitch 9 and the style "bold" are rejected, and the
  // charset is absent, so those four come from the default font.
  Write(u"00000407", [](win::TRegistry& r) {
    r.WriteInteger(u"Name", 5);
    r.WriteString(u"Height", u"14");
    r.WriteInteger(u"Pitch", 9);
    r.WriteString(u"Style", u"bold");
    r.WriteString(u"Color", u"$FF");
  });
  Start();
  UVOGridDefaultFont->SetName(u"Arial");
  // Values a new font does not have, so falling back to the grid default can be told from falling
  // back to a plain TFont.
  UVOGridDefaultFont->SetStyle({fsItalic});
  UVOGridDefaultFont->SetPitch(fpVariable);
  UVOGridFonts->Clear();
  const TFont& german = *UVOGridFonts->Add(kGerman);
  EXPECT_EQ(german.Name(), u"Arial");
  EXPECT_EQ(german.Size(), 14);
  EXPECT_EQ(german.Pitch(), fpVariable);
  EXPECT_EQ(german.Style(), TFontStyles{fsItalic});
  EXPECT_EQ(german.Charset(), UVOGridDefaultFont->Charset());
  EXPECT_EQ(german.Color(), clRed);
}

TEST_F(UvogridfontsTest, StylesAreTheLowFourBits) {
  struct Case {
    Integer value;
    TFontStyles styles;
  };
  const Case cases[] = {
      {0, {}},
      {1, {fsBold}},
      {5, {fsBold, fsUnderline}},
      {10, {fsItalic, fsStrikeOut}},
      {15, {fsBold, fsItalic, fsUnderline, fsStrikeOut}},
      {21, {fsBold, fsUnderline}},
      {-1, {fsBold, fsItalic, fsUnderline, fsStrikeOut}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerToTFontStyles(c.value), c.styles) << c.value;
    // The way back gives only the low four bits: 21 becomes 5 and -1 becomes 15, so higher bits
    // are lost on a round trip.
    EXPECT_EQ(TFontStylesToInteger(c.styles), c.value & 15) << c.value;
  }
}

// In the order of the language list; a key named in lower case is the
// language's as well, since key names ignore case.
TEST_F(UvogridfontsTest, StartUpLoadsTheStoredLanguagesAndTheCommentFont) {
  WriteSimSun(u"00000804");
  WriteSimSun(u"Comment");
  // Only the size is stored, so the rest of the German font has to come from the default.
  Write(u"00000407", [](win::TRegistry& r) { r.WriteInteger(u"Height", 16); });
  Write(u"0000040c", [](win::TRegistry& r) { r.WriteInteger(u"Height", 18); });
  // No language in the list has this number, so the key must be passed over and the lookup at the
  // end must give the default font.
  Write(u"0000FFFF", [](win::TRegistry& r) { r.WriteInteger(u"Height", 30); });
  Start();
  // Five keys were written, but the comment font is held apart and 0000FFFF is skipped, which
  // leaves three entries.
  ASSERT_EQ(UVOGridFonts->Count(), 3);
  EXPECT_EQ(UVOGridFonts->GetLang(0), kGerman);
  EXPECT_EQ(UVOGridFonts->GetLang(1), kFrench);
  EXPECT_EQ(UVOGridFonts->GetLang(2), kChinese);
  EXPECT_EQ(UVOGridFonts->GetFont(kGerman)->Size(), 16);
  EXPECT_EQ(UVOGridFonts->GetFont(kFrench)->Size(), 18);
  EXPECT_EQ(UVOGridFonts->GetFont(kGerman)->Name(), UVOGridDefaultFont->Name());
  ExpectSimSun(*UVOGridFonts->GetFont(kChinese));
  ExpectSimSun(*UVOGridCommentFont);
  EXPECT_EQ(UVOGridFonts->GetFont(0xFFFF), UVOGridDefaultFont.get());
}

TEST_F(UvogridfontsTest, SavingWritesTheEntriesAndNeverDeletes) {
  Start();
  // English has no entry yet and only borrows the default, so saving it must not create a key.
  UVOGridFonts->Save(kEnglish);
  EXPECT_FALSE(KeyExists(u"00000409"));

  TFont* english = UVOGridFonts->Add(kEnglish);
  english->SetName(u"Consolas");
  english->SetSize(11);
  english->SetStyle({fsItalic, fsStrikeOut});
  english->SetPitch(fpFixed);
  english->SetCharset(ANSI_CHARSET);
  english->SetColor(clBtnText);
  UVOGridFonts->Save(kEnglish);
  // A copy of the data, because the font object itself is gone after Stop.
  const TFontData saved = english->Data();
  EXPECT_EQ(ReadInteger(u"00000409", u"Height"), 11);
  // Italic is 2 and strike-out is 8, together 10.
  EXPECT_EQ(ReadInteger(u"00000409", u"Style"), 10);
  EXPECT_EQ(ReadInteger(u"00000409", u"Pitch"), 2);
  EXPECT_EQ(ReadInteger(u"00000409", u"Charset"), 0);
  // The system colour is stored as its own constant, not resolved to the RGB value it has at the
  // moment.
  EXPECT_EQ(ReadInteger(u"00000409", u"Color"), clBtnText);

  UVOGridFonts->Add(0x0001040A)->SetSize(9);
  // Removes the entry from memory only. SaveAll then writes what is left and must leave the
  // English key alone, since the restart below relies on it.
  UVOGridFonts->Delete(UVOGridFonts->IndexOf(kEnglish));
  UVOGridFonts->SaveAll();
  EXPECT_TRUE(KeyExists(u"00000409"));
  EXPECT_EQ(ReadInteger(u"0001040A", u"Height"), 9);
  // SaveAll stores the comment font as well as the language entries.
  EXPECT_TRUE(KeyExists(u"Comment"));

  Stop();
  Start();
  // Drops the entries loaded at the start, so Add has to restore the deleted English font from its
  // key.
  UVOGridFonts->Clear();
  EXPECT_EQ(UVOGridFonts->Add(kEnglish)->Data(), saved);
}

TEST_F(UvogridfontsTest, ShutdownStoresTheCommentFont) {
  Start();
  EXPECT_FALSE(KeyExists(u"Comment"));
  Stop();
  ASSERT_TRUE(KeyExists(u"Comment"));
  // The comment font was never touched, so shutdown writes the values of a plain font.
  EXPECT_EQ(ReadInteger(u"Comment", u"Height"), TFont().Size());
  Start();
  EXPECT_EQ(UVOGridCommentFont->Data(), TFont().Data());
}

TEST_F(UvogridfontsTest, ListenersAreToldInOrderAndLeaveOneRegistrationAtATime) {
  struct Listener {
    char name;
    std::vector<char>* calls;
    const TObject* sender = nullptr;
    void Changed(TObject* Sender) {
      calls->push_back(name);
      sender = Sender;
    }
  };
  std::vector<char> calls;
  Listener a{'a', &calls}, b{'b', &calls}, c{'c', &calls};
  TUVOGridFonts fonts;
  // The same listener is registered twice on purpose. Registrations are not merged, so one change
  // calls it twice, in the order of registering.
  fonts.AddFontChangeEvent(TNotifyEvent(&a, &Listener::Changed));
  fonts.AddFontChangeEvent(TNotifyEvent(&b, &Listener::Changed));
  fonts.AddFontChangeEvent(TNotifyEvent(&a, &Listener::Changed));
  fonts.FontChanged();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'a'}));
  EXPECT_EQ(a.sender, &fonts);

  calls.clear();
  // Takes away only the first match: a, b, a becomes b, a. Removing c, which was never added,
  // changes nothing and raises no error.
  fonts.RemoveFontChangeEvent(TNotifyEvent(&a, &Listener::Changed));
  fonts.RemoveFontChangeEvent(TNotifyEvent(&c, &Listener::Changed));
  fonts.FontChanged();
  EXPECT_EQ(calls, (std::vector<char>{'b', 'a'}));
}

TEST_F(UvogridfontsTest, CopiesAndMergesAddWithoutRemoving) {
  Start();
  UVOGridFonts->Add(kChinese)->SetName(u"SimSun");
  UVOGridFonts->Add(kEnglish)->SetSize(14);
  TUVOGridFonts copy;
  copy.Add(kGerman)->SetSize(9);
  // The target already holds German. Copying adds Chinese and English and keeps German, which
  // makes three.
  UVOGridFonts->CopyTo(copy);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.GetFont(kGerman)->Size(), 9);
  // The copy has font objects of its own with equal data, so a later change on one side does not
  // reach the other.
  EXPECT_NE(copy.GetFont(kChinese), UVOGridFonts->GetFont(kChinese));
  EXPECT_EQ(copy.GetFont(kChinese)->Data(), UVOGridFonts->GetFont(kChinese)->Data());

  copy.GetFont(kEnglish)->SetSize(18);
  // For a language both sides have, the merged table wins: English goes from 14 to 18. German is
  // new here and is added with size 9.
  UVOGridFonts->Merge(copy);
  ASSERT_EQ(UVOGridFonts->Count(), 3);
  EXPECT_EQ(UVOGridFonts->GetFont(kEnglish)->Size(), 18);
  EXPECT_EQ(UVOGridFonts->GetFont(kGerman)->Size(), 9);
}

TEST_F(UvogridfontsTest, BadIndexesRaiseListErrors) {
  Start();
  UVOGridFonts->Add(kEnglish);
  // With one entry only index 0 is valid.
  EXPECT_THROW(UVOGridFonts->GetLang(1), EListError);
  // -1 is what IndexOf returns for an unknown language, so passing that result on unchecked raises
  // an error.
  EXPECT_THROW(UVOGridFonts->Delete(-1), EListError);
  UVOGridFonts->Clear();
  EXPECT_EQ(UVOGridFonts->Count(), 0);
}

}  // namespace
}  // namespace uvobase
