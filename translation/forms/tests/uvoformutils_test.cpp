/*
 * Puts small forms through TUVOFormStream and checks the bytes saved in each storage format, the
 * lookup of root properties, and the values GetData extracts with their paths, classes and marks.
 * kText is the form that several tests share, and Binary supplies its expected binary bytes.
 * ExpectExtracted loads a text, extracts it and compares the result row by row.
 * UVOEncodeFormString is checked by itself, without a form.
 */
#include "translation/forms/uvoformutils.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "testing/tempdir.h"

namespace mfm160 {
namespace {

// The layout must match byte for byte what saving as fsText writes, because the load test expects
// this text back from the binary form. A property added or changed here also changes the rows
// expected from the extraction test.
const std::string kText =
    "object Form1: TForm1\r\n"
    "  Caption = 'It'#39's'#13#10\r\n"
    "  Empty = ''\r\n"
    "  Quote = #39\r\n"
    "  Tag = 7\r\n"
    "  Items.Strings = (\r\n"
    "    'a'\r\n"
    "    'b')\r\n"
    "  None = ()\r\n"
    "  Cols = <\r\n"
    "    item\r\n"
    "      Title = 'x'\r\n"
    "      Width = 5\r\n"
    "    end\r\n"
    "    item [4]\r\n"
    "      Title = 'y'\r\n"
    "    end\r\n"
    "    item\r\n"
    "    end>\r\n"
    "  NoCols = <>\r\n"
    "  Data = {\r\n"
    "    0AFF}\r\n"
    "  Style = [fsBold, fsItalic]\r\n"
    "  Ratio = 1.5s\r\n"
    "  inherited Button1: TButton\r\n"
    "    Caption = 'OK'\r\n"
    "  end\r\n"
    "  inline Frame: TFrame1\r\n"
    "  end\r\n"
    "  object TLabel [3]\r\n"
    "  end\r\n"
    "end\r\n";

// Calls the converter directly, so the expected bytes are made without the class under test.
std::string Binary(const std::string& Text) {
  TStringStream in(Text), out;
  pantil::ObjectTextToBinary(in, out);
  return out.DataString();
}

std::string Saved(TUVOFormStream& Form, TUVOFormStreamFormat Format) {
  TStringStream out;
  Form.SaveToStream(out, Format);
  return out.DataString();
}

TEST(FormStreamTest, LoadsEachStorageFormAndWritesAnyOfThem) {
  const std::string binary = Binary(kText);
  TUVOFormStream form(0x0409);
  TStringStream bare(binary);
  form.LoadFromStream(bare);
  EXPECT_EQ(form.OrigFormat(), fsBinary);
  EXPECT_EQ(Saved(form, fsSame), binary);
  const std::string resource = Saved(form, fsResource);
  // The length is given because the header holds zero bytes, at which a plain literal would end: 3
  // bytes in front of the name, 6 letters, the closing zero and 6 more bytes make 16. The name is
  // upper case here, while FormClassName returns TForm1 as the form spells it.
  EXPECT_EQ(resource, std::string("\xFF\x0A\x00TFORM1\x00\x30\x10\x00\x00\x00\x00", 16) + binary);
  EXPECT_EQ(Saved(form, fsText), kText);
  EXPECT_EQ(form.FormClassName(), u"TForm1");
  EXPECT_EQ(form.FormObjectName(), u"Form1");

  // Loaded from the resource, the form must repeat the header under fsSame and drop it under
  // fsBinary.
  TUVOFormStream wrapped(0x0409);
  TStringStream stored(resource);
  wrapped.LoadFromStream(stored);
  EXPECT_EQ(wrapped.OrigFormat(), fsResource);
  EXPECT_EQ(Saved(wrapped, fsSame), resource);
  EXPECT_EQ(Saved(wrapped, fsBinary), binary);

  ::testing::ScopedTempDir dir;
  const String file = dir.File(u"Unit1.mfm");
  TStringStream(kText).SaveToFile(file);
  TUVOFormStream fromText(0x0409);
  fromText.LoadFromFile(file);
  EXPECT_EQ(fromText.OrigFormat(), fsText);
  EXPECT_EQ(Saved(fromText, fsBinary), binary);
  // Saves over the file the form was loaded from, then reads the raw bytes back, so a changed line
  // break or an added byte order mark would show.
  fromText.SaveToFile(file, fsSame);
  TMemoryStream back;
  back.LoadFromFile(file);
  EXPECT_EQ(std::string(static_cast<const char*>(back.Memory()), static_cast<std::size_t>(back.Size())), kText);
}

TEST(FormStreamTest, AFirstByteOfFFAloneDoesNotMakeAResource) {
  TUVOFormStream form(0x0409);
  // Without the 0A behind the FF the bytes are not taken for a resource, and the load itself fails
  // in the parser.
  TStringStream odd(std::string("\xFF\x00TPF0", 6));
  EXPECT_THROW(form.LoadFromStream(odd), pantil::EParserError);
  // The count of 10 takes in the literal's own closing zero, so the class name is terminated but
  // the header stops there. The load accepts this, and the error comes when the class name is
  // asked for.
  TStringStream damaged(std::string("\xFF\x0A\x00TFORM1", 10));
  form.LoadFromStream(damaged);
  EXPECT_EQ(form.OrigFormat(), fsResource);
  EXPECT_THROW(form.GetFormClassName(), EInvalidImage);
}

TEST(FormStreamTest, RootPropertiesAreFoundIgnoringCase) {
  TUVOFormStream form(0x0409);
  TStringStream text(kText);
  form.LoadFromStream(text);
  EXPECT_TRUE(form.RootPropExists(u"caption"));
  EXPECT_TRUE(form.RootPropExists(u"RATIO"));
  // OK is the text of a child's Caption and not a property name.
  EXPECT_FALSE(form.RootPropExists(u"OK"));
  // Loaded into the same object, whose previous root did have a Caption: the answer must come from
  // the new form, and B's Caption must not count as the root's.
  TStringStream bare("object A: TA\r\n  object B: TB\r\n    Caption = 'x'\r\n  end\r\nend\r\n");
  form.LoadFromStream(bare);
  EXPECT_FALSE(form.RootPropExists(u"Caption"));
}

using ExtractedRow = std::tuple<String, String, String, String, String>;  // path, text, class, open, close

void ExpectExtracted(const std::string& Text, const std::vector<ExtractedRow>& Expected) {
  TUVOFormStream form(0x0409);
  TStringStream text(Text);
  form.LoadFromStream(text);
  uvobase::TUVOStringObjectList list;
  // GetData has to empty the list it is given, or this entry would make the count one too high.
  list.Add(u"stale");
  form.GetData(list);
  // Must stop the helper on a mismatch, since the loop indexes Expected by the list's count.
  ASSERT_EQ(list.Count(), static_cast<Integer>(Expected.size()));
  for (Integer i = 0; i < list.Count(); ++i) {
    const auto& data = static_cast<TUVOFormDataString&>(*list.Objects(i));
    EXPECT_EQ(ExtractedRow(list.Strings(i), data.OrigText(), data.ObjClass(), data.Open(), data.Close()), Expected[i])
        << i;
    // Extraction leaves the order at -1; the position in the list is what tells the sequence.
    EXPECT_EQ(data.Order(), -1);
  }
}

// An item's index value takes an entry of its own: item [4] gives Cols[1] with the text 4, so its
// Title falls under Cols[2] and the following item under Cols[3]. An object without properties
// still gives one row, with an empty text and a path ending in a dot. The nameless TLabel is the
// third child, hence [2] in its path.
TEST(FormStreamTest, ExtractsEveryValueUnderItsItemPathWithItsMarks) {
  ExpectExtracted(kText, {
                             {u"O:Form1.Caption", u"'It'#39's'#13#10", u"TForm1", u"", u""},
                             {u"O:Form1.Empty", u"''", u"TForm1", u"", u""},
                             {u"O:Form1.Quote", u"#39", u"TForm1", u"", u""},
                             {u"O:Form1.Tag", u"7", u"TForm1", u"", u""},
                             {u"O:Form1.Items.Strings[0]", u"'a'", u"TForm1", u"(", u""},
                             {u"O:Form1.Items.Strings[1]", u"'b'", u"TForm1", u"", u")"},
                             {u"O:Form1.None", u"()", u"TForm1", u"", u""},
                             {u"O:Form1.Cols[0].Title", u"'x'", u"C:TForm1", u"<item", u""},
                             {u"O:Form1.Cols[0].Width", u"5", u"C:TForm1", u"", u"end"},
                             {u"O:Form1.Cols[1]", u"4", u"C:TForm1", u"item", u""},
                             {u"O:Form1.Cols[2].Title", u"'y'", u"C:TForm1", u"", u"end"},
                             {u"O:Form1.Cols[3]", u"", u"C:TForm1", u"item", u"end>"},
                             {u"O:Form1.NoCols", u"<>", u"TForm1", u"", u""},
                             {u"O:Form1.Data", u"0AFF", u"TForm1", u"{", u"}"},
                             {u"O:Form1.Style", u"[fsBold, fsItalic]", u"TForm1", u"", u""},
                             {u"O:Form1.Ratio", u"1.5s", u"TForm1", u"", u""},
                             {u"O:Form1.I:Button1.Caption", u"'OK'", u"TButton", u"", u""},
                             {u"O:Form1.L:Frame.", u"", u"TFrame1", u"", u""},
                             {u"O:Form1.O:[2]TLabel [3].", u"", u"TLabel [3]", u"", u""},
                         });
}

// Lists and collections inside one another: a value carries every token
// that opens in front of it and every one that closes behind it, and the
// properties behind a nested collection are still those of a collection item.
TEST(FormStreamTest, NestedListsAndCollectionsMarkEveryLevelTheyOpenOrClose) {
  // The 1 lies behind two opening brackets and so carries both, while the empty list after it is a
  // value itself and carries the bracket that closes their common list. Item [7] uses Bands[0] for
  // its index value and Bands[1] for its properties, which makes the next item Bands[2]. The empty
  // item inside that one has a single row, which carries both ends.
  ExpectExtracted(
      "object Form1: TForm1\r\n"
      "  L = (\r\n    (\r\n      1\r\n      ())\r\n    'a'\r\n    (\r\n      {\r\n        0A})\r\n    (\r\n      "
      "2))\r\n"
      "  Bands = <\r\n    item [7]\r\n      Sub = <\r\n        item\r\n          Lines = (\r\n            'x')\r\n"
      "        end>\r\n      B = 2\r\n    end\r\n    item\r\n      Empty = <>\r\n      Sub = <\r\n        item\r\n"
      "        end>\r\n    end>\r\n"
      "  Tag = 1\r\n"
      "end\r\n",
      {
          {u"O:Form1.L[0][0]", u"1", u"TForm1", u"((", u""},
          {u"O:Form1.L[0][1]", u"()", u"TForm1", u"", u")"},
          {u"O:Form1.L[1]", u"'a'", u"TForm1", u"", u""},
          {u"O:Form1.L[2][0]", u"0A", u"TForm1", u"({", u"})"},
          {u"O:Form1.L[3][0]", u"2", u"TForm1", u"(", u"))"},
          {u"O:Form1.Bands[0]", u"7", u"C:TForm1", u"<item", u""},
          {u"O:Form1.Bands[1].Sub[0].Lines[0]", u"'x'", u"C:TForm1", u"<item(", u")end>"},
          {u"O:Form1.Bands[1].B", u"2", u"C:TForm1", u"", u"end"},
          {u"O:Form1.Bands[2].Empty", u"<>", u"C:TForm1", u"item", u""},
          {u"O:Form1.Bands[2].Sub[0]", u"", u"C:TForm1", u"<item", u"end>end>"},
          {u"O:Form1.Tag", u"1", u"TForm1", u"", u""},
      });
}

TEST(FormStreamTest, EncodesItemTextAsFormText) {
  // Characters above ASCII leave the quotes as decimal codes: U+00F6 becomes #246 and U+00DF #223,
  // and the quotes open again for the e. An empty pair of quotes vanishes between other text but
  // stays when it is the whole text. An unclosed quote is kept in front of plain letters.
  const std::pair<String, String> cases[] = {
      {u"''", u"''"},
      {u"a '' b", u"a  b"},
      {u"'x'#13#10'y'", u"'x'#13#10'y'"},
      {u"'Gr\u00f6\u00dfe'", u"'Gr'#246#223'e'"},
      {u"'It''s'", u"'It''s'"},
      {u"'abc", u"'abc"},
      {u"'\u00e9", u"#233"},
      {u"plain", u"plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UVOEncodeFormString(in), out) << in.size();
}

}  // namespace
}  // namespace mfm160
