// Units read straight from their bytes read exactly as the document reads
// them: over a seeded set of generated units and a few awkward ones, the
// items of a file read for the items only (by the scanner, the document
// taking the units it declines) equal those of the same file read whole,
// in UTF-8 and in UTF-16; a damaged unit fails with the message, line and
// column of the whole document's parse.
#include "translation/model/uvonotes_xliff_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/pinnedclock.h"
#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

// Units with what a reader meets in files written by other tools: every
// kind of text content, white space kept or not, elements read first or
// not at all, history, and now and then markup the scanner leaves to the
// document (a processing instruction), so that the two readers take turns
// in one file.
class TScanUnitMaker {
 public:
  explicit TScanUnitMaker(unsigned Seed) : FRandom(Seed) {}

  std::string Unit(int Number) {
    const std::string ID = Pick({"U", "U&amp;", "\xC3\xA9U", "U&#x4E2D;", "U&lt;&quot;"}) + std::to_string(Number);
    const char Quote = Pick(2) ? '"' : '\'';
    std::string Unit = "<trans-unit id" + std::string(Pick(4) ? "=" : " = ") + Quote + ID + Quote;
    switch (Pick(5)) {
      case 0:
        Unit += " resname=\"" + ID + "\"";
        break;
      case 1:
        Unit += " resname=\"R" + std::to_string(Number) + "&amp;\"";
        break;
      case 2:
        Unit += " resname=''";
        break;
    }
    if (!Pick(4)) Unit += Pick(2) ? " xml:space=\"preserve\"" : " xml:space='default'";
    if (!Pick(6)) Unit += " translate=\"no\"";
    Unit += ">";
    // White space between the children as writers indent them: none, line
    // breaks of either kind, blanks and tabs, short runs and long ones.
    const std::string Indent = Pick({"", "\r\n      ", "\n\t\t", "\r\n                    ", " \t \r ", "\n"});
    std::vector<std::string> Children;
    Children.push_back(Element("source", Text()));
    if (!Pick(8)) Children.push_back(Element("source", Text()));
    if (Pick(4)) Children.push_back(Pick(8) ? Element("target", Text()) : "<target/>");
    if (!Pick(3)) Children.push_back("<note xml:lang=\"en\">" + Text() + "</note>");
    if (Pick(5)) Children.push_back(FieldGroup({"Created", "Status"}, {"Localize"}));
    if (!Pick(6)) Children.push_back("<prop-group name=\"Other\"><prop prop-type=\"Status\">3</prop></prop-group>");
    for (int Alt = Pick(4); Alt > 0; --Alt) Children.push_back(AltTrans());
    if (!Pick(6)) Children.push_back("<context-group><context>" + Text() + "</context></context-group>");
    if (!Pick(8)) Children.push_back("<!-- a comment -->");
    if (!Pick(20)) Children.push_back("<?tool keep?>");
    std::shuffle(Children.begin() + 1, Children.end(), FRandom);
    for (const std::string& Child : Children) Unit += Indent + Child;
    return Unit + Indent + "</trans-unit>";
  }

 private:
  int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(FRandom); }
  std::string Pick(std::initializer_list<const char*> Choices) {
    return *(Choices.begin() + Pick(static_cast<int>(Choices.size())));
  }

  // A text of one to four pieces.
  std::string Text() {
    std::string Text;
    for (int Piece = Pick(4); Piece >= 0; --Piece)
      Text +=
          Pick({"plain", "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9", "a &amp; b &lt;c&gt; &quot;q&quot; &apos;",
                "&#65;&#x4E2D;&#x1F600;", "line\nbreak", "cr\r\nlf", "lone\rcr", "&#13;&#10;", "  ", " lead", "trail ",
                "\t", "<![CDATA[x<y]]>", "<!-- note -->", "<g id=\"1\">deep</g>", "<x/>", "a]b", "&#x20;", ""});
    return Text;
  }
  static std::string Element(const std::string& Name, const std::string& Text) {
    return "<" + Name + ">" + Text + "</" + Name + ">";
  }
  std::string Prop(const std::string& Type) {
    const std::string Value = Type == "Created" || Type == "Modified" ? Pick({"45000.5", "0", "45123.25"})
                              : Type == "Status"                      ? Pick({"0", "1", "2", "4"})
                              : Type == "Localize"                    ? Pick({"0", "1"})
                                                                      : Text();
    return "<prop prop-type=\"" + Type + "\">" + Value + "</prop>";
  }
  // A field group: its props in any order, some repeated, the optional
  // ones (a unit's field group without a status fails) sometimes missing.
  std::string FieldGroup(std::vector<std::string> Types, const std::vector<std::string>& Optional) {
    for (const std::string& Type : Optional)
      if (Pick(3)) Types.push_back(Type);
    std::vector<std::string> Props;
    for (const std::string& Type : Types)
      for (int Copies = Pick(6) == 0 ? 2 : 1; Copies > 0; --Copies) Props.push_back(Prop(Type));
    std::shuffle(Props.begin(), Props.end(), FRandom);
    std::string Group = "<prop-group name=\"UVOFieldProp\">";
    for (const std::string& Prop : Props) Group += (Pick(2) ? "" : "\r\n        ") + Prop;
    return Group + "</prop-group>";
  }
  std::string AltTrans() {
    std::string Alt = Pick(4) ? "<alt-trans>" : "<alt-trans xml:space=\"preserve\">";
    if (Pick(3)) Alt += Element("source", Text());
    if (Pick(5)) Alt += Element("target", Text());
    if (Pick(4)) Alt += FieldGroup({}, {"TagName", "Modified"});
    return Alt + "</alt-trans>";
  }

  std::mt19937 FRandom;
};

// Hand-made units the generator does not make.
const char* const kAwkwardUnits[] = {
    // No source, after units that were read: the items read stay.
    "<trans-unit id=\"nosource\"><target>t</target></trans-unit>",
    // A status that is no status.
    "<trans-unit id=\"badstatus\"><source>s</source><prop-group name=\"UVOFieldProp\">"
    "<prop prop-type=\"Status\">99</prop></prop-group></trans-unit>",
    // Only white space, kept and not; an empty unit.
    "<trans-unit id=\"blank\" xml:space=\"preserve\"><source> \r\n\t</source><target>  </target></trans-unit>",
    "<trans-unit id=\"blank2\"><source> \r\n\t</source><target>  </target></trans-unit>",
    "<trans-unit id=\"empty\"/>",
    // What XML does not allow and the document takes all the same.
    "<trans-unit id=\"a<b\"><source>s</source></trans-unit>",
    // A file class that fails on its own prop: the units after it are not
    // read, though the scanner read them before the class saw the prop.
    "<trans-unit id=\"custom\"><source>s</source><prop-group name=\"UVOFieldProp\">"
    "<prop prop-type=\"Created\">45000</prop><prop prop-type=\"Status\">1</prop>"
    "<prop prop-type=\"Localize\">fail</prop></prop-group></trans-unit>",
    // Attributes repeated: the first counts.
    "<trans-unit id=\"first\" id=\"second\"><source>s</source></trans-unit>",
};

// Everything a reader learns of an item, history times included.
std::string ScannedItemText(const ComPtr<IUVONotesItem>& Item) {
  String Text = Item->GetID() + u"|" + Item->GetResName() + u"|" + Item->GetOrigText() + u"|" + Item->GetXlatText() +
                u"|" + Item->GetComment() + u"|" + FloatToStr(Item->GetCreated()) + u"|" +
                IntToStr(static_cast<Integer>(Item->GetStatus())) + u"|" +
                IntToStr(Integer{Item.As<IUVONotesItemWithLocalize>()->GetLocalize()});
  for (Integer i = 0; i < Item->GetPrevCount(); ++i)
    Text += u"|" + Item->GetPrevOrigText(i) + u"/" + Item->GetPrevXlatText(i) + u"/" + Item->GetPrevTagName(i) + u"/" +
            FloatToStr(Item->GetPrevModified(i));
  return StringToUtf8(Text);
}

// A file class that refuses a unit whose own prop says "fail".
class TScanTestFile : public TTestNotesFile {
 public:
  void ReadCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item) override {
    if (ReadProp(Group, u"Localize", u"") == u"fail") throw Exception(u"refused by the file class");
    TTestNotesFile::ReadCustomProp(Group, Item);
  }
};

class UvonotesXliffScanTest : public UvonotesFileTest {
 protected:
  // The items read from Path, those read before a failure too, and the
  // failure's message.
  std::vector<std::string> ItemsRead(const String& Path, bool ItemsOnly, bool Foreign) {
    const ComPtr<TScanTestFile> File = MakeInterfaced<TScanTestFile>();
    File->ForeignItems = Foreign;
    if (ItemsOnly) File->ReadItemsOnly();
    std::vector<std::string> Items;
    try {
      File->Open(Path);
      File->GetItems();
    } catch (const Exception& E) {
      Items.push_back("error: " + StringToUtf8(E.Message));
    }
    const ComPtr<IUVONotesItems> Read = File->GetItems();
    for (Integer i = 0; i < Read->GetCount(); ++i) Items.push_back(ScannedItemText(Read->GetI(i)));
    return Items;
  }

  ::testing::PinnedClock clock_{EncodeDateTime(2024, 3, 1, 12, 0, 0, 0)};
};

// Text as UTF-16 with its byte-order mark and its declaration saying so.
std::string AsUtf16(const std::string& Utf8) {
  std::string Utf16 = "\xFF\xFE";
  for (const char16_t Unit : Utf8ToString(Utf8))
    Utf16 += {static_cast<char>(Unit & 0xFF), static_cast<char>(Unit >> 8)};
  return Utf16;
}

TEST_F(UvonotesXliffScanTest, UnitsReadFromTheirBytesAsTheDocumentReadsThem) {
  for (const unsigned Seed : {1u, 2u, 3u, 4u}) {
    TScanUnitMaker Maker(Seed);
    TXliff Source;
    Source.Body.clear();
    for (int i = 0; i < 60; ++i) Source.Body += "\r\n    " + Maker.Unit(i);
    // Every awkward unit once, in its own file: each stops the reading.
    std::vector<std::string> Bodies = {Source.Body};
    for (const char* Awkward : kAwkwardUnits) Bodies.push_back(Source.Body + Awkward + Maker.Unit(99));
    for (std::size_t b = 0; b < Bodies.size(); ++b) {
      SCOPED_TRACE("seed " + std::to_string(Seed) + ", body " + std::to_string(b));
      TXliff File = Source;
      File.Body = Bodies[b];
      const std::string Text = File.Text();
      const String Utf8Path = dir_.File(u"scan8.tst");
      const String Utf16Path = dir_.File(u"scan16.tst");
      WriteBytes(Utf8Path, Text);
      WriteBytes(Utf16Path, AsUtf16(Text.substr(Text.find("?>") + 2)));
      for (const bool Foreign : {false, true}) {
        const std::vector<std::string> Expected = ItemsRead(Utf16Path, false, Foreign);
        ASSERT_GE(Expected.size(), 60u);
        EXPECT_EQ(ItemsRead(Utf8Path, false, Foreign), Expected);
        EXPECT_EQ(ItemsRead(Utf8Path, true, Foreign), Expected);
      }
    }
  }
}

// A unit the scan reads, cut short anywhere, asks for more of its bytes: a
// unit declined for being cut short by the end of a block would be parsed
// as a document instead.
TEST(UvonotesXliffScanCutTest, AUnitCutShortAsksForMoreOfIt) {
  TScanUnitMaker Maker(5);
  xliff::TUnitScanner Scanner;
  xliff::TScannedUnit Unit;
  int Read = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string Bytes = Maker.Unit(i);
    std::size_t Length = 0;
    if (Scanner.Scan(Bytes, Unit, Length) != xliff::TUnitScanner::TResult::Read) continue;
    ++Read;
    ASSERT_EQ(Length, Bytes.size());
    for (std::size_t Cut = 1; Cut < Bytes.size(); ++Cut)
      ASSERT_EQ(Scanner.Scan(std::string_view(Bytes).substr(0, Cut), Unit, Length),
                xliff::TUnitScanner::TResult::NeedMore)
          << Bytes.substr(0, Cut);
  }
  EXPECT_GT(Read, 20);
}

// A damaged unit among units the scanner reads fails as the whole document
// fails to parse: its message, line and column, for a whole load at Open
// and for the items only when they are read.
TEST_F(UvonotesXliffScanTest, DamagedUnitsFailAsTheWholeDocument) {
  const char* const Damaged[] = {
      "<trans-unit id=\"a\"><source>s</target></trans-unit>",
      "<trans-unit id=\"a\"><source>&#1;</source></trans-unit>",
      "<trans-unit id=a><source>s</source></trans-unit>",
      "<trans-unit id=\"a\"><source>\xC3(</source></trans-unit>",
      "<trans-unit id=\"a\"><source>s</source><!x></trans-unit>",
      "<trans-unit id=\"a\"><source>s<![CDATA[x</source></trans-unit>",
      "<trans-unit id=\"a\"><1source>s</1source></trans-unit>",
  };
  TScanUnitMaker Maker(11);
  for (const char* Unit : Damaged) {
    SCOPED_TRACE(Unit);
    TXliff File;
    File.Body = Maker.Unit(1) + "\n" + Unit + Maker.Unit(2);
    const std::string Text = File.Text();
    const String Path = dir_.File(u"damaged.tst");
    WriteBytes(Path, Text);
    const xml::TXMLDocument Whole = CreateNewDocument();
    TMemoryStream Stream;
    Stream.Write(Text.data(), static_cast<Integer>(Text.size()));
    Stream.SetPosition(0);
    ASSERT_FALSE(LoadFromStream(Whole, Stream));
    const xml::TXMLParseError& Error = Whole.ParseError();
    const std::string Expected =
        "error: " + StringToUtf8(Format(sNotesXMLError, {Path, Error.Line, Error.LinePos, Error.Reason}));
    for (const bool ItemsOnly : {false, true}) {
      const std::vector<std::string> Items = ItemsRead(Path, ItemsOnly, false);
      ASSERT_FALSE(Items.empty());
      EXPECT_EQ(Items[0], Expected);
    }
  }
}

}  // namespace
}  // namespace uvobase
