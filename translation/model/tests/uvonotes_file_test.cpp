// Saving translation files: version, save time and statistics, the code
// pages of the base items, and a failed save that leaves the old file.
#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

TEST_F(UvonotesFileTest, SaveSettlesTheVersion) {
  // The major number alone does not decide: "10" is written as "9.0" while "11.2.1" stays as
  // given. "9.1" stays too, and "5.3", "5.0" and an empty version become "9.0".
  const struct {
    String given;
    String written;
  } cases[] = {{u"10", u"9.0"},  {u"9.1", u"9.1"}, {u"5.3", u"9.0"},
               {u"5.0", u"9.0"}, {u"", u"9.0"},    {u"11.2.1", u"11.2.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.given));
    const ComPtr<TTestNotesFile> File = NewFile();
    const String Path = dir_.File(u"v.tst");
    File->SaveAsNewVersion(Path, c.given);
    EXPECT_EQ(File->GetStats()->GetVersion(), c.written);
    EXPECT_EQ(Reopen(Path)->GetStats()->GetVersion(), c.written);
  }

  const ComPtr<TTestNotesFile> File = NewFile();
  const String Path = dir_.File(u"bad-version.tst");
  // The version is converted before anything is saved, so the error leaves neither a file nor a
  // new file name behind.
  EXPECT_THROW(File->SaveAsNewVersion(Path, u"x.1"), EConvertError);
  EXPECT_FALSE(FileExists(Path));
  EXPECT_EQ(File->GetFileName(), u"");
}

TEST_F(UvonotesFileTest, SaveTimeIsLocalTimeOfTheFileDate) {
  ::testing::PinnedSettings berlin({.TimeZone = "CET-1"});
  // In this notation the sign is reversed: "CET-1" is one hour ahead of UTC, so the expected
  // 13:00:02 is 12:00:02 UTC.
  const ComPtr<TTestNotesFile> File = NewFile();
  const String Path = dir_.File(u"t.tst");
  File->SaveAs(Path);
  const TDateTime Saved = File->GetStats()->GetSelfDateTime();
  EXPECT_DOUBLE_EQ(Saved, EncodeDateTime(2024, 3, 1, 13, 0, 2, 0));
  // Compared exactly, unlike the encoded time above, which may differ in the last bits: the
  // statistics hold the very value the file's date gives.
  EXPECT_EQ(DateOfFile(Path), Saved);
}

TEST_F(UvonotesFileTest, StatisticsCountLocalizedItemsByStatus) {
  const ComPtr<TTestNotesFile> File = NewFile();
  // One item for each status, added in the order of the ordinals, so that a status is also the
  // index of its item in the GetI calls below.
  for (Integer i = rsUnTranslated; i <= rsEgged; ++i)
    AddItem(File, IntToStr(i), u"o", u"x", static_cast<TResStatus>(i));
  File->ReCalcStats();
  EXPECT_EQ(File->GetStats()->GetTranslated(), 4);
  EXPECT_EQ(File->GetStats()->GetUnTranslated(), 2);

  // One item is taken from each of the two counts: translated falls from 4 to 3 and untranslated
  // from 2 to 1. The items stay in the list and are merely left out of the counting.
  File->GetItems()->GetI(rsHold).As<IUVONotesItemWithLocalize>()->SetLocalize(false);
  File->GetItems()->GetI(rsTranslated).As<IUVONotesItemWithLocalize>()->SetLocalize(false);
  File->ReCalcStats();
  EXPECT_EQ(File->GetStats()->GetTranslated(), 3);
  EXPECT_EQ(File->GetStats()->GetUnTranslated(), 1);

  // The derived class's own field goes through its property group.
  const String Path = dir_.File(u"s.tst");
  File->SaveAs(Path);
  const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
  EXPECT_FALSE(Items->GetI(rsHold).As<IUVONotesItemWithLocalize>()->GetLocalize());
  EXPECT_TRUE(Items->GetI(rsUnTranslated).As<IUVONotesItemWithLocalize>()->GetLocalize());
}

// The base class's items convert 8-bit text in the statistics' code pages.
class TBaseItemsFile : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".tst"; }
  String GetType() override { return u"base"; }
};

TEST_F(UvonotesFileTest, BaseItemsUseTheCodePagesOfTheStatisticsLocales) {
  const ComPtr<TBaseItemsFile> File = MakeInterfaced<TBaseItemsFile>();
  // The locales are set before the item is created. 0x0409 stands for code page 1252, where é is
  // the byte E9, and 0x0804 for 936, where 中 is D6 D0.
  File->GetStats()->SetOrigLCID(0x0409);
  File->GetStats()->SetXlatLCID(0x0804);
  const ComPtr<IUVONotesItem> Item = File->CreateNotesItem();
  Item->SetOrigText(u"é");
  Item->SetXlatText(u"中");
  EXPECT_EQ(Item->GetOrigTextCP(), "\xE9");
  EXPECT_EQ(Item->GetXlatTextCP(), "\xD6\xD0");
  EXPECT_FALSE(Item.Query<IUVONotesItemWithLocalize>());
}

TEST_F(UvonotesFileTest, FailedSaveLeavesTheOldFile) {
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"A", u"a", u"b");
  const String Path = dir_.File(u"keep.tst");
  File->SaveAs(Path);
  const std::string Before = ReadBytes(Path);

  for (Integer i = 0; i < 200; ++i) AddItem(File, u"More" + IntToStr(i), u"text", u"Text");
  {
    // The limit leaves room for the old content and 100 bytes more, which the 200 added items
    // exceed. It ends with this block, so the failures further down have causes of their own.
    const ScopedFileSizeLimit Full(Before.size() + 100);
    EXPECT_THROW(File->Save(), EFCreateError);
    EXPECT_THROW(File->SaveAs(dir_.File(u"other.tst")), EFCreateError);
  }
  EXPECT_EQ(ReadBytes(Path), Before);
  EXPECT_FALSE(FileExists(dir_.File(u"other.tst")));
  // The failed SaveAs did not take over the new name, so a later Save still goes to the first
  // file.
  EXPECT_EQ(File->GetFileName(), Path);

  // A text XML cannot hold is refused, not cut short.
  const ComPtr<IUVONotesItem> Nul = AddItem(File, u"Nul", String(u"a\0b", 3), u"x");
  EXPECT_THROW(File->Save(), xml::EXMLDOMError);
  // The source is mended first, so that the next refusal can come only from the comment, where a
  // high surrogate is followed by "y" instead of its other half.
  Nul->SetOrigText(u"a");
  Nul->SetComment(u"x\xD800y");
  EXPECT_THROW(File->Save(), xml::EXMLDOMError);
  EXPECT_EQ(ReadBytes(Path), Before);

  // No locale to write: refused before anything is written.
  File->GetStats()->SetXlatLCID(0);
  try {
    File->Save();
    ADD_FAILURE() << "saved";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, Format(sTargetLCIDMissing, {0u}));
  }
  // The target locale is still 0, so both are wrong now, and the source locale is the one
  // reported: it is checked first.
  File->GetStats()->SetOrigLCID(0x12345);
  try {
    File->Save();
    ADD_FAILURE() << "saved";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, Format(sSourceLCIDMissing, {0x12345u}));
  }
  EXPECT_EQ(ReadBytes(Path), Before);
  // Nothing half-written is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StringToUtf8(dir_.Path())),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace uvobase
