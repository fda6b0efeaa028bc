// Form translation items keep where their value stands in the form, through
// both stored forms of the translation file and through copying.
#include "translation/forms/uvoformnotes.h"

#include <fstream>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "testing/pinnedclock.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace mfm160 {
namespace {

using namespace uvobase;

// One item of every kind of form property the extraction records.
const TFormItemSpec kEveryKind[] = {
    {u"O:Form1.", u"", u"", 0, u"TForm1"},
    {u"O:Form1.Caption", u"'Main'", u"'Haupt'", 1, u"TForm1"},
    {u"O:Form1.Left", u"8", u"8", 2, u"TForm1", u"", u"", false},
    {u"O:Form1.Font.Name", u"'Tahoma'", u"'Arial'", 3, u"TForm1"},
    {u"O:Form1.Anchors", u"[akLeft, akTop]", u"[akLeft, akTop]", 4, u"TForm1", u"", u"", false},
    {u"O:Form1.O:Memo1.Lines.Strings[0]", u"'a'", u"'A'", 5, u"TMemo", u"("},
    {u"O:Form1.O:Memo1.Lines.Strings[1]", u"'b'#13#10", u"'B'#13#10", 6, u"TMemo", u"", u")"},
    {u"O:Form1.O:Grid1.Columns[0].Title.Caption", u"'Name'", u"'Name'", 7, u"C:TGrid", u"<item", u"end"},
    {u"O:Form1.O:Grid1.Columns[1].Width", u"64", u"64", 8, u"C:TGrid", u"item", u"end>"},
    {u"O:Form1.O:Image1.Picture.Data", u"0A0B0C", u"0A0B0C", 9, u"TImage", u"{", u"}"},
    {u"O:Form1.O:[2]TLabel.Caption", u"'Größe'", u"'Taille'", 10, u"TLabel [2]"},
    {u"O:Form1.I:Old1.Tag", u"1.5s", u"1.5s", -1, u"TPanel", u"", u"", false, rsUnused},
};

// Compares the base fields as well as the five form fields. The trace names the item by its ID, as
// callers run this in a loop where a bare mismatch would not tell which item failed.
void ExpectSameFormFields(const ComPtr<IUVOFormNotesItem>& Item, const TFormItemSpec& Spec) {
  SCOPED_TRACE(StringToUtf8(Spec.ID));
  EXPECT_EQ(Item->GetID(), Spec.ID);
  EXPECT_EQ(Item->GetOrigText(), Spec.Orig);
  EXPECT_EQ(Item->GetXlatText(), Spec.Xlat);
  EXPECT_EQ(Item->GetStatus(), Spec.Status);
  EXPECT_EQ(Item->GetOrder(), Spec.Order);
  EXPECT_EQ(Item->GetClassType(), Spec.ClassType);
  EXPECT_EQ(Item->GetLocalize(), Spec.Localize);
  EXPECT_EQ(Item->GetOpen(), Spec.Open);
  EXPECT_EQ(Item->GetClose(), Spec.Close);
}

// A new item starts with order 0, no class and Localize off, so code that makes items must switch
// Localize on itself, as the fixture's Add does from its spec.
TEST_F(FormNotesTest, FileNamesItsExtensionsTypeAndMakesFormItems) {
  EXPECT_EQ(TUVOFormNotesFile::GetExts(), u".mqn;.yfn");
  const auto Notes = NewNotes();
  EXPECT_EQ(Notes->GetType(), u"maroskform");
  const auto Item = Notes->CreateNotesItem().Query<IUVOFormNotesItem>();
  ASSERT_TRUE(Item);
  EXPECT_EQ(Item->GetOrder(), 0);
  EXPECT_FALSE(Item->GetLocalize());
  EXPECT_EQ(Item->GetClassType(), u"");
  EXPECT_TRUE(Item.Query<IUVONotesItemWithLocalize>());
}

TEST_F(FormNotesTest, OldTextRecordCarriesTheFiveFormFields) {
  const auto Notes = NewNotes();
  const auto Item = Add(Notes, {u"O:Form1.O:Button1.Caption", u"'OK'", u"'Gut'", 7, u"TButton"});
  const String Text = Item->GetText(0, 0, true);
  EXPECT_TRUE(Text.starts_with(u"ID:O:Form1.O:Button1.Caption\x04"));
  const String Sep = u"\x04";
  // The record ends with the form fields as name:value pairs, each closed by the separator, and an
  // empty value still keeps its name. Tail also starts with the separator that closes the last
  // base field; Base below adds 1 to the length it keeps so that this separator stays and another
  // field can follow directly.
  const String Tail =
      Sep + u"Order:7" + Sep + u"Type:TButton" + Sep + u"Localize:1" + Sep + u"Open:" + Sep + u"Close:" + Sep;
  ASSERT_TRUE(Text.ends_with(Tail)) << StringToUtf8(Text);

  const auto Read = MakeInterfaced<TUVOFormNotesItem>();
  Read->SetText(0, 0, Text);
  EXPECT_EQ(Read->GetOrder(), 7);
  EXPECT_EQ(Read->GetClassType(), u"TButton");
  EXPECT_TRUE(Read->GetLocalize());
  EXPECT_EQ(Read->GetXlatText(), u"'Gut'");

  // The base record with other form fields.
  const String Base = Text.substr(0, Text.size() - Tail.size() + 1);
  // The flag keeps the low eight bits of the number it is stored as.
  Read->SetText(0, 0, Base + u"Order:-1" + Sep + u"Localize:256" + Sep + u"Open:(" + Sep);
  // The same item is read into again, so the fields must be replaced and not merged: Type is
  // absent from this record, and the TButton of the first reading is gone. Localize:256 reads as
  // false because 256 has no bit set in its low eight.
  EXPECT_EQ(Read->GetOrder(), -1);
  EXPECT_FALSE(Read->GetLocalize());
  EXPECT_EQ(Read->GetOpen(), u"(");
  EXPECT_EQ(Read->GetClassType(), u"");
  // Order and Localize cannot be left out the way Type can: the first record has no Order, the
  // second has a Localize that is not a number, and each fails to convert.
  EXPECT_THROW(Read->SetText(0, 0, Base + u"Localize:1" + Sep), EConvertError);
  EXPECT_THROW(Read->SetText(0, 0, Base + u"Order:7" + Sep + u"Localize:yes" + Sep), EConvertError);
}

TEST_F(FormNotesTest, EveryPropertyKindSurvivesBothStoredForms) {
  const auto Notes = NewNotes();
  for (const auto& Spec : kEveryKind) Add(Notes, Spec);
  const String Xliff = dir_.File(u"Unit1.mqn");
  Notes->SaveAs(Xliff);

  // The old text form, as older releases wrote it.
  Notes->GetStats()->SetVersion(u"5.0");
  const String Old = dir_.File(u"Unit1old.mqn");
  {
    // The old form is written to a stream and saved from there, so the notes themselves are not
    // saved a second time. The version was lowered only after SaveAs, so the first file still
    // carries 9.0.
    TMemoryStream Stream;
    Notes->SaveOldNotes(Stream);
    Stream.SaveToFile(Old);
  }
  for (const String& Path : {Xliff, Old}) {
    SCOPED_TRACE(StringToUtf8(Path));
    const auto Read = Reopen(Path);
    ASSERT_EQ(Read->GetItems()->GetCount(), static_cast<Integer>(std::size(kEveryKind)));
    // Items are matched by position, so this also checks that both forms keep the sequence in
    // which the items were added, including the last one, whose Order is -1.
    for (Integer i = 0; i < Read->GetItems()->GetCount(); ++i) ExpectSameFormFields(FormItem(Read, i), kEveryKind[i]);
  }
}

TEST_F(FormNotesTest, XliffFormFieldsReadAlikeThroughAnIndependentParser) {
  SKIP_WITHOUT_XMLLINT();
  const auto Notes = NewNotes();
  for (const auto& Spec : kEveryKind) Add(Notes, Spec);
  const String Path = dir_.File(u"Unit1.mqn");
  Notes->SaveAs(Path);
  // A status of 0 means the parser found the file well formed; without that the queries below
  // would fail for a reason that has nothing to do with the fields.
  ASSERT_EQ(xmllint::Run("--noout", Path).Status, 0);
  EXPECT_EQ(xmllint::Text("/xliff/file/@datatype", Path), u"maroskform");
  for (const auto& Spec : kEveryKind) {
    // The path is left open after the equals sign, and each query below closes it with a quoted
    // property name and a bracket. The ID goes into double quotes unescaped, which works because
    // the IDs in kEveryKind contain none.
    const std::string Group = "//trans-unit[@id=\"" + StringToUtf8(Spec.ID) + "\"]/prop-group/prop[@prop-type=";
    SCOPED_TRACE(Group);
    EXPECT_EQ(xmllint::Text(Group + "\"Order\"]", Path), IntToStr(Spec.Order));
    EXPECT_EQ(xmllint::Text(Group + "\"Type\"]", Path), Spec.ClassType);
    // The flag is stored as a digit, not as a word.
    EXPECT_EQ(xmllint::Text(Group + "\"Localize\"]", Path), Spec.Localize ? u"1" : u"0");
    EXPECT_EQ(xmllint::Text(Group + "\"Open\"]", Path), Spec.Open);
    EXPECT_EQ(xmllint::Text(Group + "\"Close\"]", Path), Spec.Close);
  }
}

// Each element on its own line: a new file, the same file read and saved
// again, and a file saved from its items only are the same bytes.
TEST_F(FormNotesTest, ANewFileAndTheSameFileSavedAgainAreWrittenAlike) {
  // Each save stamps the file with the time it is made.
  const ::testing::PinnedClock clock(rtl::EncodeDateTime(2024, 3, 1, 12, 0, 0, 0));
  const auto Notes = NewNotes();
  for (const auto& Spec : kEveryKind) Add(Notes, Spec);
  // A history of three entries, two of them with the same source, and a
  // comment.
  const auto Item = FormItem(Notes, 1);
  for (const char16_t* Xlat : {u"'Erst'", u"'Zweit'", u"'Dritt'"}) {
    // The current translation has to go into the history before the new one is set, or it would be
    // overwritten. Starting from 'Haupt', three rounds leave 'Dritt' as the current text.
    Item->MoveCurrentToHistory(u"");
    Item->SetXlatText(Xlat);
  }
  Item->SetOrigText(u"'Main window'");
  Item->SetComment(u"Title bar");
  // Texts whose white space is kept.
  Add(Notes, {u"O:Form1.O:Label1.Caption", u"'  two  '", u"' zwei '", 11, u"TLabel"});
  // Source and translations here are nothing but blanks, one, two and then three of them, so a
  // reader or writer that trims or drops blank text would change the bytes compared below.
  const auto Spaced = Add(Notes, {u"O:Form1.O:Label2.Caption", u" ", u"  ", 12, u"TLabel"});
  Spaced->MoveCurrentToHistory(u" tag ");
  Spaced->SetXlatText(u"   ");
  const auto History = Add(Notes, {u"O:Form1.O:Label3.Caption", u"'x'", u" old ", 13, u"TLabel"});
  History->MoveCurrentToHistory(u"");
  History->SetXlatText(u"'y'");
  const String New = dir_.File(u"New.mqn");
  Notes->SaveAs(New);
  const std::string Bytes = ReadFileBytes(New);
  // Pins the layout itself, line ends and indentation included. Comparing the saved files with
  // each other would not notice a change that affects them all alike.
  EXPECT_NE(Bytes.find("<prop-group name=\"UVOFieldProp\">\r\n          <prop prop-type=\"Created\">"),
            std::string::npos)
      << Bytes;
  EXPECT_NE(Bytes.find("<alt-trans>\r\n          <target>"), std::string::npos) << Bytes;

  const String Again = dir_.File(u"Again.mqn");
  Reopen(New)->SaveAs(Again);
  EXPECT_EQ(ReadFileBytes(Again), Bytes);
  const String ItemsOnly = dir_.File(u"ItemsOnly.mqn");
  const auto Read = MakeInterfaced<TUVOFormNotesFile>();
  // The mode is chosen before Open, since it governs how the file is read. Saving must still write
  // everything, the history and the comment included, for the bytes to match.
  Read->ReadItemsOnly();
  Read->Open(New);
  Read->SaveAs(ItemsOnly);
  EXPECT_EQ(ReadFileBytes(ItemsOnly), Bytes);
}

TEST_F(FormNotesTest, AMarkOrClassThatBecomesEmptyIsGoneAfterTheNextSave) {
  const auto Notes = NewNotes();
  const auto Item = Add(Notes, {u"O:Form1.O:Memo1.Lines.Strings[1]", u"'b'", u"'B'", 6, u"TMemo", u"(", u")"});
  const String Path = dir_.File(u"Unit1.mqn");
  Notes->SaveAs(Path);
  const auto Read = Reopen(Path);
  // The three fields are emptied on an item that was read from a file that has them, so the save
  // must take the old properties out and not just skip writing empty ones.
  const auto Again = FormItem(Read, 0);
  Again->SetOpen(u"");
  Again->SetClose(u"");
  Again->SetClassType(u"");
  Read->Save();
  // Opened afresh, so that the values come from the file and not from the item changed in memory.
  const auto Last = FormItem(Reopen(Path), 0);
  EXPECT_EQ(Last->GetOpen(), u"");
  EXPECT_EQ(Last->GetClose(), u"");
  EXPECT_EQ(Last->GetClassType(), u"");
}

TEST_F(FormNotesTest, AFileWithoutOrderOrLocalizeFailsToLoad) {
  for (const char* Missing : {"Order", "Localize"}) {
    SCOPED_TRACE(Missing);
    const auto Notes = NewNotes();
    Add(Notes, {u"O:Form1.Caption", u"'a'", u"'b'", 1, u"TForm1"});
    const String Path = dir_.File(u"Unit1.mqn");
    Notes->SaveAs(Path);
    std::string Bytes = ReadFileBytes(Path);
    const std::string Prop = std::string("<prop prop-type=\"") + Missing + "\">";
    const auto At = Bytes.find(Prop);
    ASSERT_NE(At, std::string::npos);
    // Overwrites the first character of the property's value. Both values are the single digit 1,
    // so the property stays in place but holds x, which is not a number.
    Bytes.replace(At + Prop.size(), 1, "x");
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before it is opened again.
    std::ofstream(StringToUtf8(Path), std::ios::binary) << Bytes;
    // Opening and asking for the items stand in one expression, so the test holds whether the
    // items are read at once or on first use.
    EXPECT_THROW(Reopen(Path)->GetItems(), EConvertError);
  }
}

TEST_F(FormNotesTest, AssignCopiesFormFieldsOnlyFromAFormItem) {
  const auto Notes = NewNotes();
  const auto Source = Add(Notes, {u"O:Form1.Hint", u"'h'", u"'H'", 4, u"C:TList", u"<item", u"end>", false});
  const auto Copy = MakeInterfaced<TUVOFormNotesItem>();
  Copy->Assign(Source);
  ExpectSameFormFields(Copy, {u"O:Form1.Hint", u"'h'", u"'H'", 4, u"C:TList", u"<item", u"end>", false});

  const ComPtr<IUVONotesItem> Plain = MakeInterfaced<TUVONotesItem>(0, 0);
  Plain->SetID(u"plain");
  Plain->SetOrigText(u"p");
  // A plain item has no form fields to give. The base fields are taken over, while order, class
  // and marks keep what the first Assign put there: Order stays 4, not 0.
  Copy->Assign(Plain);
  EXPECT_EQ(Copy->GetID(), u"plain");
  EXPECT_EQ(Copy->GetOrigText(), u"p");
  EXPECT_EQ(Copy->GetOrder(), 4);
  EXPECT_EQ(Copy->GetClassType(), u"C:TList");
  EXPECT_EQ(Copy->GetClose(), u"end>");
}

}  // namespace
}  // namespace mfm160
