// New notes written a unit at a time, as a merge hands its items on, make
// the file a save of the whole list makes.
#include "translation/model/tests/uvonotes_file_fixture.h"
#include "translation/model/uvoxliff_spool.h"

namespace uvobase {

TEST_F(UvonotesFileTest, UnitsWrittenOneAtATimeMakeTheFileTheWholeListsSaveMakes) {
  for (const bool Formatted : {true, false}) {
    SCOPED_TRACE(Formatted ? "indented" : "not indented");
    UVONotesFormattedXML = Formatted;
    const ComPtr<TTestNotesFile> Whole = NewFile();
    AddVariedItems(Whole);
    Whole->GetItems()->GetI(1).As<IUVONotesItemWithLocalize>()->SetLocalize(false);
    // A text XML cannot hold fails its unit alone: nothing of it is written
    // and the units after it are whole.
    const ComPtr<TTestNotesFile> Source = NewFile();
    for (Integer i = 0; i < Whole->GetItems()->GetCount(); ++i) {
      Source->GetItems()->Add(Whole->GetItems()->GetI(i));
      if (i == 3) AddItem(Source, u"Bad", u"a\x01z", u"b");
    }
    const String WholePath = dir_.File(u"whole.tst");
    Whole->SaveAs(WholePath);

    const ComPtr<TTestNotesFile> Pieces = NewFile();
    Pieces->BeginUnits(0x0409, 0x0407);
    // Units spooled, in two runs the caller puts together in its order.
    TUnitSpool Spool;
    std::vector<Int64> Ends;
    std::string Unit;
    for (Integer i = Source->GetItems()->GetCount() - 1; i >= 0; --i) {
      Unit.clear();
      const ComPtr<IUVONotesItem> Item = Source->GetItems()->GetI(i);
      if (Item->GetID() == u"Bad") {
        EXPECT_THROW(Pieces->WriteUnit(Item, Unit), xml::EXMLDOMError);
        EXPECT_TRUE(Unit.empty());
        continue;
      }
      Pieces->WriteUnit(Item, Unit);
      Spool.Append(Unit);
      Ends.push_back(Spool.Size());
    }
    EXPECT_FALSE(Pieces->UnitsMayShareIdentifiers());
    const String PiecesPath = dir_.File(u"pieces.tst");
    Pieces->SaveUnits(PiecesPath, [&](TStream& Content) {
      for (std::size_t i = Ends.size(); i-- > 0;) Spool.CopyTo(Content, i > 0 ? Ends[i - 1] : 0, Ends[i]);
    });
    EXPECT_EQ(ReadBytes(PiecesPath), ReadBytes(WholePath));
    EXPECT_EQ(Pieces->GetStats()->GetTranslated(), Whole->GetStats()->GetTranslated());

    const ComPtr<TTestNotesFile> Twice = NewFile();
    Twice->BeginUnits(0x0409, 0x0407);
    for (Integer i = 0; i < 2; ++i) Twice->WriteUnit(Whole->GetItems()->GetI(0), Unit);
    EXPECT_TRUE(Twice->UnitsMayShareIdentifiers());
  }
}

TEST_F(UvonotesFileTest, ASpoolGivesBackEveryRangeOfWhatWasAppendedInMemoryAndOnDisk) {
  // Small enough to stay in memory, and several blocks on disk.
  for (const std::size_t Total : {std::size_t{5000}, std::size_t{3} << 20}) {
    SCOPED_TRACE(Total);
    TUnitSpool Spool;
    std::string Appended;
    // On disk, a piece larger than a block comes after the first few.
    for (std::size_t Piece = 1; Appended.size() < Total;
         Piece = Appended.size() > 300000 && Appended.size() < 400000 ? (3 << 19) : Piece * 7 % 100003 + 1) {
      std::string Bytes(std::min(Piece, Total - Appended.size()), '\0');
      for (std::size_t i = 0; i < Bytes.size(); ++i) Bytes[i] = static_cast<char>('a' + (Appended.size() + i) % 26);
      Spool.Append(Bytes);
      Appended += Bytes;
    }
    ASSERT_EQ(Spool.Size(), static_cast<Int64>(Total));
    const std::pair<std::size_t, std::size_t> Ranges[] = {
        {0, Total}, {0, 0}, {Total / 3, Total / 3 + 1}, {Total / 2 - 1000, Total - 7}, {1, Total / 2}};
    for (const auto& [From, To] : Ranges) {
      TMemoryStream Out;
      Spool.CopyTo(Out, static_cast<Int64>(From), static_cast<Int64>(To));
      EXPECT_EQ(std::string(static_cast<const char*>(Out.Memory()), static_cast<std::size_t>(Out.Size())),
                Appended.substr(From, To - From));
      std::string Read = "left over";
      Spool.Read(static_cast<Int64>(From), static_cast<Int64>(To), Read);
      EXPECT_EQ(Read, Appended.substr(From, To - From));
    }
  }
}

}  // namespace uvobase
