// Every translation file the system writes reads back the same through its
// own reader and through an independent XML parser; a text that XML cannot
// hold stops the save, naming its item, and the file on disk stays as it was.
#include "translation/model/tests/uvonotes_file_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace uvobase {
namespace {

// Each item's texts as xmllint reads them from the file at Path.
void ExpectXmllintReads(const ComPtr<TTestNotesFile>& Written, const String& Path) {
  ASSERT_EQ(xmllint::Run("--noout", Path).Status, 0) << xmllint::Run("--noout", Path).Output;
  const ComPtr<IUVONotesItems> Items = Written->GetItems();
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    const ComPtr<IUVONotesItem> Item = Items->GetI(i);
    const std::string Unit = "//trans-unit[@id=\"" + StringToUtf8(Item->GetID()) + "\"]";
    SCOPED_TRACE(Unit);
    EXPECT_EQ(xmllint::Text(Unit + "/source", Path), Item->GetOrigText());
    EXPECT_EQ(xmllint::Text(Unit + "/note", Path), Item->GetComment());
    if (Item->GetXlatText() != Item->GetOrigText()) {
      EXPECT_EQ(xmllint::Text(Unit + "/target", Path), Item->GetXlatText());
    }
  }
}

TEST_F(UvonotesFileTest, WrittenFilesReadAlikeThroughAnIndependentParser) {
  SKIP_WITHOUT_XMLLINT();
  for (const bool Formatted : {true, false}) {
    SCOPED_TRACE(Formatted);
    UVONotesFormattedXML = Formatted;
    const ComPtr<TTestNotesFile> File = NewFile();
    AddVariedItems(File);
    const String Path = dir_.File(u"varied.tst");
    File->SaveAs(Path);
    ExpectXmllintReads(File, Path);
    // Saved again from the document read, indented through a copy or not.
    const ComPtr<TTestNotesFile> Read = Reopen(Path);
    Read->Save();
    ExpectXmllintReads(File, Path);
    ExpectXmllintReads(Reopen(Path), Path);
  }
}

TEST_F(UvonotesFileTest, TextsXMLCannotHoldStopTheSaveNamingTheItem) {
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"Good", u"a", u"b");
  const String Path = dir_.File(u"keep.tst");
  File->SaveAs(Path);
  const std::string Before = ReadBytes(Path);
  const struct {
    String text;
    const char16_t* why;
  } cases[] = {
      {u"bell\x07", u"XML cannot hold the character U+0007 (at position 5 of the text)"},
      {u"\x1B[0m", u"XML cannot hold the character U+001B (at position 1 of the text)"},
      {u"x\uFFFE", u"XML cannot hold the character U+FFFE (at position 2 of the text)"},
      {u"\uFFFF", u"XML cannot hold the character U+FFFF (at position 1 of the text)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.why));
    const ComPtr<IUVONotesItem> Bad = AddItem(File, u"Bad", u"ok", c.text);
    try {
      File->Save();
      ADD_FAILURE() << "saved";
    } catch (const xml::EXMLDOMError& E) {
      EXPECT_EQ(E.Message, Format(sItemTextNotXML, {String(u"Bad"), String(c.why)}));
    }
    EXPECT_EQ(ReadBytes(Path), Before);
    File->GetItems()->Remove(Bad);
  }
  // Without the item the file saves again.
  EXPECT_NO_THROW(File->Save());
}

}  // namespace
}  // namespace uvobase
