// The XLIFF document a save writes: its layout, and how a save updates the
// document read from a file in place.
#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

// A save finds each item's unit whatever the order of items and units.
TEST_F(UvonotesFileTest, SavesMatchUnitsToItemsByIdentifier) {
  // The units stand in the order A, B, C, D, with texts a to d, so the strings expected below show
  // both which unit got which text and where it lies in the file.
  TXliff Source;
  Source.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b") + TXliff::Unit("C", "c") + TXliff::Unit("D", "d");
  const String Path = dir_.File(u"order.tst");
  // Writes the source file afresh on every call, so no change carries over to the next one. The
  // result is read through a new object, which shows what reached the disk and not what the saving
  // object still holds. Source is captured by reference, so a unit added to its body later is seen
  // too.
  const auto Saved = [&](const std::function<void(IUVONotesItems&)>& Change) {
    WriteBytes(Path, Source.Text());
    const ComPtr<TTestNotesFile> File = Reopen(Path);
    Change(*File->GetItems());
    File->Save();
    String Units;
    const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
    for (Integer i = 0; i < Items->GetCount(); ++i)
      Units += Items->GetI(i)->GetID() + u"=" + Items->GetI(i)->GetOrigText() + u" ";
    return Units;
  };
  EXPECT_EQ(Saved([](IUVONotesItems&) {}), u"A=a B=b C=c D=d ");
  // Units stay where they are; each gets its own item's texts.
  EXPECT_EQ(Saved([](IUVONotesItems& Items) {
              // After the swap the items run A, C, B, D, and index 1 is C. Matching by position
              // would put "c!" into unit B; matching by identifier gives it to C, and the units
              // still read A, B, C, D.
              Items.Exchange(1, 2);
              Items.GetI(1)->SetOrigText(u"c!");
            }),
            u"A=a B=b C=c! D=d ");
  // A unit whose item is gone is removed, also the last one.
  EXPECT_EQ(Saved([](IUVONotesItems& Items) { Items.Delete(3); }), u"A=a B=b C=c ");
  // Items sharing an identifier share the first unit, the later one
  // written last; the other unit goes.
  EXPECT_EQ(Saved([](IUVONotesItems& Items) { Items.GetI(2)->SetID(u"B"); }), u"A=a B=c D=d ");
  // Now the file itself holds A twice, with texts a and a2. Both are read as items, both are
  // written to the first A unit, and the later text a2 is what remains there.
  Source.Body += TXliff::Unit("A", "a2");
  EXPECT_EQ(Saved([](IUVONotesItems&) {}), u"A=a2 B=b C=c D=d ");
}

TEST_F(UvonotesFileTest, WritesTheXliffLayout) {
  const ComPtr<TTestNotesFile> File = NewFile();
  // Source and translation are equal here, which is the case that gets no target element.
  AddItem(File, u"Same", u"s", u"s");
  const ComPtr<IUVONotesItem> Item = AddItem(File, u"Hist", u"now", u"jetzt", rsHold);
  Item->SetComment(u"c");
  // Index 0 is set without an AddPrev before it. Together with the two AddPrev calls below it
  // makes the three earlier versions counted further down.
  Item->SetPrevOrigText(0, u"b");
  Item->SetPrevXlatText(0, u"B");
  Item->AddPrev(u"a", u"A1", u"t");
  Item->AddPrev(u"a", u"A0", u"");
  const String Path = dir_.File(u"layout.tst");
  File->SaveAs(Path);
  const std::string Text = ReadBytes(Path);

  // Searching backwards from position 0 can only match at the very start, so this tests how the
  // text begins.
  EXPECT_EQ(
      Text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\"", 0),
      0u)
      << Text;
  EXPECT_NE(Text.find("<xliff version=\"1.0\">"), std::string::npos);
  EXPECT_NE(Text.find("<file original=\"Unit1.dfm\" source-language=\"en-US\" target-language=\"de-DE\" "
                      "datatype=\"test\" tool=\"RQV v10.0\" ts=\"Unit1.dfm\">"),
            std::string::npos)
      << Text;
  // Entries ending at the bracket check only that the property is there; the others check its
  // value as well. One item is translated and one is not, hence the two counts of 1.
  for (const char* Prop :
       {"Version\">9.0<", "SelfDateTime\">", "OrigDateTime\">45000.25<", "XlatDateTime\">45000.75<", "Translated\">1<",
        "UnTranslated\">1<", "Created\">", "Status\">5<", "TagName\">t<", "Localize\">1<"})
    EXPECT_NE(Text.find(std::string("<prop prop-type=\"") + Prop), std::string::npos) << Prop;
  EXPECT_NE(Text.find("<prop-group name=\"UVOHeaderProp\">"), std::string::npos);
  EXPECT_NE(Text.find("<trans-unit id=\"Same\">"), std::string::npos);
  EXPECT_NE(Text.find("<note xml:lang=\"en-US\">c</note>"), std::string::npos);
  // The four are jetzt, B, A1 and A0, all from the item Hist. A fifth would come from the item
  // Same.
  EXPECT_EQ(Occurrences(Text, "<target>"), 4) << "equal translation written as a target";
  // Three earlier versions; the newest repeats the source after it.
  EXPECT_EQ(Occurrences(Text, "<alt-trans>"), 3);
  EXPECT_EQ(Occurrences(Text, "<source>a</source>"), 1);
  const auto First = Text.find("<alt-trans>");
  // A0 was added last and is written first. Its source equals that of A1, so it has none of its
  // own, and the only "a" comes after it, with A1.
  EXPECT_LT(Text.find("<target>A0</target>", First), Text.find("<source>a</source>", First));
  // Written indented, with CR LF.
  EXPECT_NE(Text.find("\r\n  <file "), std::string::npos);
  EXPECT_NE(Text.find("\r\n      <trans-unit "), std::string::npos);
  // Each CR LF also counts as one LF, so equal numbers mean that no LF stands without its CR.
  EXPECT_EQ(Occurrences(Text, "\n"), Occurrences(Text, "\r\n"));
}

TEST_F(UvonotesFileTest, UnindentedOutputWhenFormattingIsOff) {
  // Has to be set before the saves below, which choose their layout by it.
  UVONotesFormattedXML = false;
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"A", u"a", u"b");
  const String Path = dir_.File(u"flat.tst");
  File->SaveAs(Path);
  EXPECT_EQ(ReadBytes(Path).find("\n  <"), std::string::npos);

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  // A new item needs a new unit in a document that was read without indentation; adding it must
  // not bring line breaks and indents in.
  AddItem(Read, u"B", u"c", u"d");
  Read->Save();
  EXPECT_EQ(ReadBytes(Path).find("\n  <"), std::string::npos);
  EXPECT_EQ(Reopen(Path)->GetItems()->GetCount(), 2);
}

TEST_F(UvonotesFileTest, PurgedItemsAreGoneFromTheSavedFile) {
  const ComPtr<TTestNotesFile> File = NewFile();
  for (const char16_t* ID : {u"Keep1", u"Purged", u"Keep2"}) AddItem(File, ID, u"o", u"x");
  const String Path = dir_.File(u"purge.tst");
  File->SaveAs(Path);

  // In the same object, whose document was built indented: the layout stays
  // that of a file that never had the item.
  File->GetItems()->Delete(1);
  File->Save();
  const std::string Purged = ReadBytes(Path);
  const ComPtr<TTestNotesFile> Fresh = NewFile();
  // Takes over the two items left in File instead of making new ones, because each carries a
  // creation time that is written out and the files are compared byte for byte.
  for (Integer i = 0; i < 2; ++i) Fresh->GetItems()->Add(File->GetItems()->GetI(i));
  const String FreshPath = dir_.File(u"fresh.tst");
  Fresh->SaveAs(FreshPath);
  // Full equality also catches white space left behind where the removed unit stood.
  EXPECT_EQ(Purged, ReadBytes(FreshPath));

  // And through a file read from disk.
  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  Read->GetItems()->Delete(0);
  Read->Save();
  const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
  ASSERT_EQ(Items->GetCount(), 1);
  EXPECT_EQ(Items->GetI(0)->GetID(), u"Keep2");
  EXPECT_EQ(ReadBytes(Path).find("Keep1"), std::string::npos);
}

TEST_F(UvonotesFileTest, SaveUpdatesTheDocumentInPlace) {
  TXliff Source;
  // The added text starts with a blank because it is appended straight after the last attribute.
  Source.FileAttrs += R"( tool="other tool" product-name="kept")";
  Source.Header = "<!-- header comment -->" + Source.Header + "<skl><external-file href=\"x\"/></skl>";
  // The unit mixes what the model reads with what it has no field for: the extra attribute, the
  // context group and the property Own. A save that rebuilt the unit from its item would lose
  // these.
  Source.Body = R"(<trans-unit id="A" resname="RA" extra="kept"><source>a</source><target>b</target>)"
                R"(<note>old</note><context-group name="ctx"/>)"
                R"(<prop-group name="UVOFieldProp"><prop prop-type="Created">45000</prop>)"
                R"(<prop prop-type="Status">1</prop><prop prop-type="Own">kept</prop></prop-group></trans-unit>)";
  const String Path = dir_.File(u"inplace.tst");
  WriteBytes(Path, Source.Text());

  const ComPtr<TTestNotesFile> File = Reopen(Path);
  const ComPtr<IUVONotesItem> Item = File->GetItems()->GetI(0);
  EXPECT_EQ(Item->GetXlatText(), u"b");
  // The translation now equals the source, so the target element has to go; the emptied comment
  // below removes the note in the same way.
  Item->SetXlatText(u"a");
  Item->SetComment(u"");
  const ComPtr<IUVONotesStats> Stats = File->GetStats();
  Stats->SetOrigLCID(0x0804);
  Stats->SetXlatLCID(0x0411);
  Stats->SetOrigFileName(u"Renamed.dfm");
  File->Save();

  const std::string Text = ReadBytes(Path);
  for (const char* Kept :
       {"product-name=\"kept\"", "tool=\"other tool\"", "<!-- header comment -->", "<external-file href=\"x\"/>",
        "extra=\"kept\"", "<context-group name=\"ctx\"/>", "<prop prop-type=\"Own\">kept</prop>"})
    EXPECT_NE(Text.find(Kept), std::string::npos) << Kept;
  EXPECT_NE(Text.find(R"(original="Renamed.dfm" source-language="zh-CN" target-language="ja-JP")"), std::string::npos)
      << Text;
  EXPECT_NE(Text.find(R"( ts="Renamed.dfm")"), std::string::npos) << Text;
  // The old name must be gone from every attribute. The new name does not contain the text
  // searched for, so it cannot cause a match.
  EXPECT_EQ(Text.find("a.dfm"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("<target>"), std::string::npos);
  // Left without its closing bracket, so a note with a language attribute would be found as well.
  EXPECT_EQ(Text.find("<note"), std::string::npos);

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  EXPECT_EQ(Read->GetStats()->GetOrigLCID(), 0x0804u);
  EXPECT_EQ(Read->GetStats()->GetXlatLCID(), 0x0411u);
  EXPECT_EQ(Read->GetStats()->GetOrigFileName(), u"Renamed.dfm");
  EXPECT_EQ(Read->GetItems()->GetI(0)->GetResName(), u"RA");
}

TEST_F(UvonotesFileTest, SeveralFileElementsKeepEachIdentifierOnce) {
  TXliff First;
  First.Body = TXliff::Unit("A", "a1") + TXliff::Unit("B", "b");
  TXliff Second;
  Second.FileAttrs = R"(original="second.dfm" source-language="en-US" target-language="de-DE")";
  Second.Body = TXliff::Unit("C", "c") + TXliff::Unit("A", "a2") + TXliff::Unit("D", "d");
  const String Path = dir_.File(u"multi.tst");
  WriteBytes(Path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\">" + First.File() +
                       Second.File() + "</xliff>\n");

  const ComPtr<TTestNotesFile> File = Reopen(Path);
  // The last file's header counts.
  EXPECT_EQ(File->GetStats()->GetOrigFileName(), u"second.dfm");
  const ComPtr<IUVONotesItems> Items = File->GetItems();
  // Every unit gives an item, the repeated identifier too: A, B, C, A, D. Index 2 is therefore C
  // and index 4 is D.
  ASSERT_EQ(Items->GetCount(), 5);
  Items->GetI(2)->SetXlatText(u"C!");
  Items->Delete(4);
  AddItem(File, u"E", u"e", u"E!");
  File->Save();

  const std::string Text = ReadBytes(Path);
  for (const char* ID : {"id=\"A\"", "id=\"B\"", "id=\"C\"", "id=\"E\""}) EXPECT_EQ(Occurrences(Text, ID), 1) << ID;
  EXPECT_EQ(Occurrences(Text, "id=\"D\""), 0);
  EXPECT_EQ(Occurrences(Text, "<file "), 2);
  // C stays in the second file, E goes to the first.
  EXPECT_GT(Text.find("id=\"C\""), Text.rfind("<file "));
  EXPECT_LT(Text.find("id=\"E\""), Text.rfind("<file "));

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  // Both files carry the one header of the translation file.
  EXPECT_EQ(Occurrences(Text, "original=\"second.dfm\""), 2);
  const ComPtr<IUVONotesItems> ReadItems = Read->GetItems();
  ASSERT_EQ(ReadItems->GetCount(), 4);
  EXPECT_EQ(ReadItems->GetI(0)->GetID(), u"A");
  // Two items named A were saved into one unit, the first; the item with a2 came later and
  // overwrote a1.
  EXPECT_EQ(ReadItems->GetI(0)->GetOrigText(), u"a2");
  // E was appended to the first file, after A and B, so it is read before C of the second file.
  EXPECT_EQ(ReadItems->GetI(2)->GetID(), u"E");
  EXPECT_EQ(ReadItems->GetI(3)->GetXlatText(), u"C!");
}

}  // namespace
}  // namespace uvobase
