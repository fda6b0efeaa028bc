// Notes read a run of units at a time: one pass tells where each unit lies,
// whoever reads it (the scanner, or a document for a unit the scanner
// declines), and the units read back from there are the items a whole read
// gives; a unit without a source fails the pass as it fails the read.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

// What an item holds that a reader fills in.
std::string UnitItemText(const ComPtr<IUVONotesItem>& Item) {
  String Text = Item->GetID() + u"|" + Item->GetOrigText() + u"|" + Item->GetXlatText() + u"|" +
                IntToStr(static_cast<Integer>(Item->GetStatus())) + u"|" + FloatToStr(Item->GetCreated());
  for (Integer i = 0; i < Item->GetPrevCount(); ++i) Text += u"|" + Item->GetPrevOrigText(i);
  return StringToUtf8(Text);
}

class UvonotesXliffUnitsTest : public UvonotesFileTest {
 protected:
  ComPtr<TTestNotesFile> OpenForUnits(const String& Path) {
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    File->ReadItemsOnly();
    File->Open(Path);
    return File;
  }
};

TEST_F(UvonotesXliffUnitsTest, EachUnitIsFoundWhereItLiesAndReadBackAsAWholeReadReadsIt) {
  TXliff Source;
  // Units the scanner reads and units it leaves to a document (a processing
  // instruction inside), with an element that is no unit, a comment and
  // white space between them.
  Source.Body = "\r\n  " + TXliff::Unit("A", "a") + "<other k=\"v\"><x/></other>" +
                "<trans-unit id=\"B\"><source>b<?tool keep?></source><alt-trans><source>old b</source></alt-trans>"
                "</trans-unit>\r\n  <!-- between -->" +
                TXliff::Unit("C&amp;", "c &lt;") + "<trans-unit id='D'><?pi?><source>d</source></trans-unit>" +
                TXliff::Unit("E", "e", "0") + "\r\n";
  const std::string Text = Source.Text();
  const String Path = dir_.File(u"units.tst");
  WriteBytes(Path, Text);

  std::vector<std::string> Whole;
  {
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    File->Open(Path);
    const auto Items = File->GetItems();
    for (Integer i = 0; i < Items->GetCount(); ++i) Whole.push_back(UnitItemText(Items->GetI(i)));
  }
  ASSERT_EQ(Whole.size(), 5u);

  const ComPtr<TTestNotesFile> File = OpenForUnits(Path);
  std::vector<std::tuple<String, Int64, Int64>> Units;
  ASSERT_TRUE(File->IndexUnits([&](const String& ID, Int64 Start, Int64 End) { Units.emplace_back(ID, Start, End); }));
  ASSERT_EQ(Units.size(), Whole.size());
  for (std::size_t i = 0; i < Units.size(); ++i) {
    const auto& [ID, Start, End] = Units[i];
    SCOPED_TRACE(Whole[i]);
    const std::string Bytes = Text.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start));
    EXPECT_TRUE(Bytes.starts_with("<trans-unit") && Bytes.ends_with("</trans-unit>")) << Bytes;
    const auto Items = File->ReadUnitsAt(Start, End);
    ASSERT_EQ(Items->GetCount(), 1);
    EXPECT_EQ(UnitItemText(Items->GetI(0)), Whole[i]);
    EXPECT_EQ(ID, Items->GetI(0)->GetID());
  }
  // A run of units, with what lies between them.
  const auto Run = File->ReadUnitsAt(std::get<1>(Units[1]), std::get<2>(Units[3]));
  ASSERT_EQ(Run->GetCount(), 3);
  for (Integer i = 0; i < 3; ++i) EXPECT_EQ(UnitItemText(Run->GetI(i)), Whole[static_cast<std::size_t>(i) + 1]);
  // The file's own items are left to be read whole.
  EXPECT_EQ(File->GetItems()->GetCount(), 5);
}

TEST_F(UvonotesXliffUnitsTest, AUnitWithoutASourceFailsThePassAsItFailsTheRead) {
  for (const char* Unit : {"<trans-unit id=\"n\"><target>t</target></trans-unit>",
                           "<trans-unit id=\"n\"><?pi?><target>t</target></trans-unit>"}) {
    SCOPED_TRACE(Unit);
    TXliff Source;
    Source.Body = TXliff::Unit("A", "a") + Unit + TXliff::Unit("B", "b");
    const String Path = dir_.File(u"nosource.tst");
    WriteBytes(Path, Source.Text());
    String Read, Pass;
    try {
      OpenForUnits(Path)->GetItems();
    } catch (const Exception& E) {
      Read = E.Message;
    }
    try {
      OpenForUnits(Path)->IndexUnits([](const String&, Int64, Int64) {});
    } catch (const Exception& E) {
      Pass = E.Message;
    }
    EXPECT_FALSE(Read.empty());
    EXPECT_EQ(Pass, Read);
  }
}

TEST_F(UvonotesXliffUnitsTest, NotesReadWholeOrWithSeveralFilesAreNotReadByUnits) {
  TXliff Source;
  const String Path = dir_.File(u"whole.tst");
  WriteBytes(Path, Source.Text());
  const ComPtr<TTestNotesFile> Whole = MakeInterfaced<TTestNotesFile>();
  Whole->Open(Path);
  EXPECT_FALSE(Whole->IndexUnits([](const String&, Int64, Int64) {}));

  const std::string Text = Source.Text();
  const std::string File = Source.File();
  WriteBytes(Path, Text.substr(0, Text.find("</xliff>")) + File + "</xliff>\n");
  EXPECT_FALSE(OpenForUnits(Path)->IndexUnits([](const String&, Int64, Int64) {}));
}

}  // namespace
}  // namespace uvobase
