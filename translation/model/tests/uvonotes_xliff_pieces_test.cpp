// A translation file read for its items only is read in pieces, never as a
// whole document: the pieces hold exactly what the whole document holds,
// wherever blocks and batches end, and files it cannot split are read whole
// with the same result.
#include "translation/model/uvonotes_xliff_pieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

// Documents whose markup a splitter may take wrongly: a document type with
// an internal subset, comments, processing instructions and CDATA holding
// markup, attribute values holding ">", units in a group, a second body
// (neither read), two files, an empty body, text whose white space and line
// breaks count, history, and a byte order mark.
std::vector<std::pair<const char*, std::string>> PiecesCases() {
  const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  TXliff Tricky;
  Tricky.Body =
      "\r\n  <!-- </body> <trans-unit id=\"no\"> -->" + TXliff::Unit("A", "a<![CDATA[</trans-unit></body>]]>b") +
      "<?pi </body>?><trans-unit id=\"B&gt;\" resname='x/>y'><source xml:space=\"preserve\">  two\r\n"
      "lines  </source><target>T</target><note>n</note><alt-trans><source>old</source><target>alt</target>"
      "<prop-group name=\"UVOFieldProp\"><prop prop-type=\"TagName\">r1</prop></prop-group></alt-trans>"
      "<prop-group name=\"UVOFieldProp\"><prop prop-type=\"Created\">45000</prop><prop prop-type=\"Status\">2</prop>"
      "<prop prop-type=\"Localize\">0</prop></prop-group></trans-unit>"
      "<group>" +
      TXliff::Unit("G", "g") + "</group>" + TXliff::Unit("C", "\xE4\xB8\xAD &amp; &#x4E2D;");
  TXliff Second;
  Second.Body = TXliff::Unit("D", "d");
  return {
      {"tricky", Tricky.Text()},
      {"document type", Declaration + "<!DOCTYPE xliff [ <!ENTITY e \"<x>\"> <!-- ] > --> ]>\n<xliff version=\"1.0\">" +
                            Tricky.File() + "</xliff>"},
      {"two files and a second body",
       Declaration + "<xliff version=\"1.0\">" +
           Tricky.File().insert(Tricky.File().size() - 7, "<body>" + TXliff::Unit("Z", "z") + "</body>") +
           Second.File() + "</xliff>"},
      {"a body inside a unit", Declaration + "<xliff><file " + Second.FileAttrs + ">" + Second.Header +
                                   "<body><trans-unit id=\"N\"><source>s</source><note><body>n</body><bodyx/>"
                                   "</note></trans-unit>" +
                                   TXliff::Unit("E", "e") + "</body></file></xliff>"},
      {"empty body", Declaration + "<xliff><file " + Second.FileAttrs + ">" + Second.Header + "<body/></file></xliff>"},
      {"byte order mark", "\xEF\xBB\xBF" + Tricky.Text()},
  };
}

// Everything a reader learns of an item.
std::string DescribedItem(const ComPtr<IUVONotesItem>& Item) {
  std::string Text =
      StringToUtf8(Item->GetID() + u"|" + Item->GetResName() + u"|" + Item->GetOrigText() + u"|" + Item->GetXlatText() +
                   u"|" + Item->GetComment() + u"|" + FloatToStr(Item->GetCreated()) + u"|" +
                   IntToStr(static_cast<Integer>(Item->GetStatus())) + u"|" +
                   IntToStr(Integer{Item.As<IUVONotesItemWithLocalize>()->GetLocalize()}));
  for (Integer i = 0; i < Item->GetPrevCount(); ++i)
    Text += StringToUtf8(u"|" + Item->GetPrevOrigText(i) + u"/" + Item->GetPrevXlatText(i) + u"/" +
                         Item->GetPrevTagName(i));
  return Text;
}

class UvonotesXliffPiecesTest : public UvonotesFileTest {
 protected:
  // The items of the file at Path, or the message of what failed.
  std::vector<std::string> ReadItemsOf(const String& Path, bool ItemsOnly) {
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    if (ItemsOnly) File->ReadItemsOnly();
    std::vector<std::string> Items;
    try {
      File->Open(Path);
      const ComPtr<IUVONotesItems> Read = File->GetItems();
      for (Integer i = 0; i < Read->GetCount(); ++i) Items.push_back(DescribedItem(Read->GetI(i)));
    } catch (const Exception& E) {
      Items.push_back("error: " + StringToUtf8(E.Message));
    }
    return Items;
  }
};

// The skeleton and the batches, whatever the sizes of blocks and batches,
// hold the whole document's nodes; the items read are those of the whole
// document.
TEST_F(UvonotesXliffPiecesTest, PiecesHoldWhatTheWholeDocumentHolds) {
  for (const auto& [Name, Text] : PiecesCases()) {
    SCOPED_TRACE(Name);
    // The whole document, its bodies' children taken out as they are read.
    const xml::TXMLDocument Whole = CreateNewDocument();
    TMemoryStream WholeText;
    WholeText.Write(Text.data(), static_cast<Integer>(Text.size()));
    WholeText.SetPosition(0);
    ASSERT_TRUE(LoadFromStream(Whole, WholeText));
    std::string BodyChildren;
    for (const xml::TXMLElement& File : Whole.DocumentElement().ChildElements(u"file"))
      if (const xml::TXMLElement Body = FindChildElement(File, u"body"))
        while (const xml::TXMLNode Child = Body.FirstChild()) {
          Child.AppendSavedTo(BodyChildren);
          Body.RemoveChild(Child);
        }
    for (const xliff::TPieceSizes Sizes :
         {xliff::TPieceSizes{}, xliff::TPieceSizes{7, 1}, xliff::TPieceSizes{64, 90}}) {
      SCOPED_TRACE(Sizes.Read);
      std::string Skeleton;
      std::string Batches;
      WholeText.SetPosition(0);
      ASSERT_TRUE(xliff::ReadInPieces(
          WholeText, &Skeleton,
          [&](const xml::TXMLElement& Batch) {
            for (xml::TXMLNode Child = Batch.FirstChild(); Child; Child = Child.NextSibling())
              Child.AppendSavedTo(Batches);
          },
          Sizes));
      EXPECT_EQ(Batches, BodyChildren);
      const xml::TXMLDocument Rest = CreateNewDocument();
      ASSERT_TRUE(LoadFromString(Rest, Utf8ToString(Skeleton)));
      EXPECT_EQ(Rest.XML(), Whole.XML());
      // Split only, as Open splits: the same skeleton.
      std::string SplitOnly;
      WholeText.SetPosition(0);
      ASSERT_TRUE(xliff::ReadInPieces(WholeText, &SplitOnly, {}, Sizes));
      EXPECT_EQ(SplitOnly, Skeleton);
    }
    const String Path = dir_.File(u"pieces.tst");
    WriteBytes(Path, Text);
    EXPECT_EQ(ReadItemsOf(Path, true), ReadItemsOf(Path, false));
  }
}

// A stream that has given fewer bytes than asked is at its end: the
// splitter does not ask it again, whether the file ends inside a block or
// exactly at one's end. It reads to that end also a stream that says less
// is left than it holds.
TEST_F(UvonotesXliffPiecesTest, TheStreamIsReadToItsEndAndNotAgain) {
  class TEndWatchingStream : public xliff::TViewStream {
   public:
    TEndWatchingStream(std::string_view Text, bool SaysNone)
        : TViewStream(Text), SaysNothingLeft(SaysNone) {}
    Integer Read(void* Buffer, Integer Count) override {
      if (Ended) ++ReadsAfterEnd;
      const Integer Got = TViewStream::Read(Buffer, Count);
      Ended = Ended || Got < Count;
      return Got;
    }
    Int64 Size() override { return SaysNothingLeft ? 0 : TViewStream::Size(); }
    const bool SaysNothingLeft;
    bool Ended = false;
    int ReadsAfterEnd = 0;
  };
  TXliff Source;
  Source.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b");
  const std::string Text = Source.Text();
  std::string Expected;
  {
    xliff::TViewStream Stream(Text);
    ASSERT_TRUE(xliff::ReadInPieces(Stream, &Expected, {}));
  }
  for (const std::size_t Block : {std::size_t{7}, Text.size(), Text.size() + 1, std::size_t{1} << 20}) {
    SCOPED_TRACE(Block);
    // Taking the body's units apart, and passing over them as Open does.
    for (const bool Batches : {true, false})
      for (const bool SaysNothingLeft : {false, true}) {
        SCOPED_TRACE(SaysNothingLeft);
        TEndWatchingStream Stream(Text, SaysNothingLeft);
        std::string Skeleton;
        std::function<void(const xml::TXMLElement&)> OnBatch;
        if (Batches) OnBatch = [](const xml::TXMLElement&) {};
        ASSERT_TRUE(xliff::ReadInPieces(Stream, &Skeleton, OnBatch, {Block, 90}));
        EXPECT_EQ(Skeleton, Expected);
        EXPECT_TRUE(Stream.Ended);
        EXPECT_EQ(Stream.ReadsAfterEnd, 0);
      }
  }
}

// A file opened for its items only holds its skeleton in memory, not its
// units, which are read a batch at a time when the items are asked for.
TEST_F(UvonotesXliffPiecesTest, AFileOpenedForItsItemsOnlyHoldsNoUnits) {
  class TUnitsHeld : public TTestNotesFile {
   public:
    Integer Units() const {
      Integer Count = 0;
      for (const xml::TXMLElement& File : FXLIFF.ChildElements(u"file"))
        for (const xml::TXMLElement& Body : File.ChildElements(u"body"))
          Count += static_cast<Integer>(Body.ChildElements(u"trans-unit").size());
      return Count;
    }
  };
  TXliff Source;
  Source.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b") + TXliff::Unit("C", "c");
  const String Path = dir_.File(u"held.tst");
  WriteBytes(Path, Source.Text());
  for (const bool ItemsOnly : {false, true}) {
    SCOPED_TRACE(ItemsOnly);
    const ComPtr<TUnitsHeld> File = MakeInterfaced<TUnitsHeld>();
    if (ItemsOnly) File->ReadItemsOnly();
    File->Open(Path);
    EXPECT_EQ(File->Units(), ItemsOnly ? 0 : 3);
    EXPECT_EQ(File->GetItems()->GetCount(), 3);
  }
}

// Files it does not split are read whole: the same items, or the same error
// (at Open, or for a unit that is not well-formed when the items are read).
TEST_F(UvonotesXliffPiecesTest, FilesNotSplitReadAsWhole) {
  TXliff Source;
  Source.Body = TXliff::Unit("A", "\xC3\xA9") + TXliff::Unit("B", "b");
  const std::string Utf8 = Source.Text();
  std::string Utf16 = "\xFF\xFE";
  for (const char16_t Unit : Utf8ToString(Utf8.substr(Utf8.find("?>") + 2)))
    Utf16 += {static_cast<char>(Unit & 0xFF), static_cast<char>(Unit >> 8)};
  std::string Latin1 = Utf8;
  Latin1.replace(Latin1.find("UTF-8"), 5, "ISO-8859-1").replace(Latin1.find("\xC3\xA9"), 2, "\xE9");
  const std::vector<std::pair<const char*, std::string>> Cases = {
      {"UTF-16", Utf16},
      {"Latin-1", Latin1},
      {"cut short in the body", Utf8.substr(0, Utf8.find("<trans-unit id=\"B\"") + 5)},
      {"a unit not well-formed", std::string(Utf8).replace(Utf8.find("</source>"), 9, "</target>")},
      {"no file", "<xliff><body>" + TXliff::Unit("A", "a") + "</body></xliff>"},
  };
  const String Path = dir_.File(u"whole.tst");
  for (const auto& [Name, Text] : Cases) {
    SCOPED_TRACE(Name);
    WriteBytes(Path, Text);
    const std::vector<std::string> Whole = ReadItemsOf(Path, false);
    EXPECT_EQ(ReadItemsOf(Path, true), Whole);
    EXPECT_EQ(Whole.size(), Name == std::string("UTF-16") || Name == std::string("Latin-1") ? 2u : 1u);
  }
}

}  // namespace
}  // namespace uvobase
