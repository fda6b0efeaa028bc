// A translation file is no larger than its texts need: each text of an item
// is written once. A new file's units are written as they are made, and a
// reader of the items alone keeps no document beside them.
#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

// The file's size grows with each text of an item by the text's own size,
// whichever text it is; the markup around the texts stays the same.
TEST_F(UvonotesFileTest, EachTextOfAnItemIsWrittenOnce) {
  const String Long(4000, u'x');
  const struct {
    const char* what;
    std::function<void(const ComPtr<IUVONotesItem>&, const String&)> set;
  } cases[] = {
      {"identifier", [](const ComPtr<IUVONotesItem>& Item, const String& Text) { Item->SetID(Text); }},
      {"source equal to the translation",
       [](const ComPtr<IUVONotesItem>& Item, const String& Text) {
         Item->SetOrigText(Text);
         Item->SetXlatText(Text);
       }},
      {"translation", [](const ComPtr<IUVONotesItem>& Item, const String& Text) { Item->SetXlatText(Text); }},
      {"comment", [](const ComPtr<IUVONotesItem>& Item, const String& Text) { Item->SetComment(Text); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto SizeWith = [&](const String& Text) {
      const ComPtr<TTestNotesFile> File = NewFile();
      c.set(AddItem(File, u"Id", u"a", u"b"), Text);
      const String Path = dir_.File(u"size.tst");
      File->SaveAs(Path);
      return static_cast<Integer>(ReadBytes(Path).size());
    };
    EXPECT_LE(SizeWith(Long) - SizeWith(u"y"), static_cast<Integer>(Long.size()));
  }
  // An identifier written once reads back as the item's resource name too;
  // a resource name of its own is kept.
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, Long, u"a", u"b");
  AddItem(File, u"Own", u"c", u"d")->SetResName(u"OwnName");
  const String Path = dir_.File(u"names.tst");
  File->SaveAs(Path);
  const ComPtr<IUVONotesItems> Read = Reopen(Path)->GetItems();
  ASSERT_EQ(Read->GetCount(), 2);
  EXPECT_EQ(Read->GetI(0)->GetID(), Long);
  EXPECT_EQ(Read->GetI(0)->GetResName(), Long);
  EXPECT_EQ(Read->GetI(1)->GetResName(), u"OwnName");
}

// A new file is written a unit at a time; items that share an identifier
// still share one unit, at the first one's place with the last one's texts.
TEST_F(UvonotesFileTest, ItemsOfANewFileSharingAnIdentifierShareItsUnit) {
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"A", u"a", u"x");
  AddItem(File, u"B", u"b", u"y");
  AddItem(File, u"A", u"a2", u"z");
  const String Path = dir_.File(u"shared.tst");
  File->SaveAs(Path);
  EXPECT_EQ(Occurrences(ReadBytes(Path), "<trans-unit "), 2);
  const ComPtr<IUVONotesItems> Read = Reopen(Path)->GetItems();
  ASSERT_EQ(Read->GetCount(), 2);
  EXPECT_EQ(Read->GetI(0)->GetID(), u"A");
  EXPECT_EQ(Read->GetI(0)->GetOrigText(), u"a2");
  EXPECT_EQ(Read->GetI(1)->GetID(), u"B");
}

// The document read goes once the items are read from it; a save then
// writes the items as a new file, also when it is what reads them.
TEST_F(UvonotesFileTest, AFileReadForItsItemsOnlyIsSavedAsANewFileOfThem) {
  TXliff Source;
  Source.Header += "<skl><external-file href=\"x\"/></skl>";
  Source.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b");
  const String Path = dir_.File(u"items.tst");
  for (const bool ItemsFirst : {true, false}) {
    SCOPED_TRACE(ItemsFirst);
    WriteBytes(Path, Source.Text());
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    File->ReadItemsOnly();
    File->Open(Path);
    if (ItemsFirst) {
      ASSERT_EQ(File->GetItems()->GetCount(), 2);
    }
    TMemoryStream Content;
    File->SaveNewNotes(Content);
    Content.SaveToFile(Path);
    EXPECT_EQ(ReadBytes(Path).find("external-file"), std::string::npos);
    const ComPtr<IUVONotesItems> Read = Reopen(Path)->GetItems();
    ASSERT_EQ(Read->GetCount(), 2);
    EXPECT_EQ(Read->GetI(1)->GetID(), u"B");
    EXPECT_EQ(Read->GetI(1)->GetOrigText(), u"b");
  }
}

}  // namespace
}  // namespace uvobase
