/*
 * Converts component streams between the binary layout, the text layout and the resource wrapping,
 * and checks that nothing changes on the way. Small helpers build a binary form with a writer and
 * run one converter over a string, so a test can compare whole streams byte for byte. Later tests
 * feed hand-written text, resource headers and damaged input. Damaged binary has to raise a read
 * error and damaged text a parser error, and nesting is bounded in both directions.
 */
#include "platform/pantil/classes_convert.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"

namespace pantil {
namespace {

using Build = std::function<void(TWriter&)>;

// The size is passed along because the bytes may contain zeros, at which a plain C string would
// end.
std::string StreamBytes(TMemoryStream& Stream) {
  return {static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size())};
}

// A stream of one root object whose properties Body writes.
std::string Form(const Build& Body, const Build& Children = {}) {
  TMemoryStream stream;
  {
    // The writer lives in its own scope so that it is finished before the stream's memory is read.
    // Its buffer of 64 bytes is smaller than many of the values, so they cross its edge.
    TWriter writer(stream, 64);
    writer.WriteSignature();
    writer.WriteStr("TForm1");
    writer.WriteStr("Form1");
    Body(writer);
    // Order matters here: this end closes the properties, then the children follow, and the last
    // end closes the child list. A body must therefore leave its own lists closed.
    writer.WriteListEnd();
    if (Children) Children(writer);
    writer.WriteListEnd();
  }
  return StreamBytes(stream);
}

// The input stream starts at position 0 when built from a string, so it needs no rewind before
// converting.
std::string ToText(const std::string& Binary) {
  TStringStream in(Binary), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

std::string ToBinary(const std::string& Text) {
  TStringStream in(Text), out;
  ObjectTextToBinary(in, out);
  return out.DataString();
}

// Body writes just the value, since the test has already written the property name. A null Text
// means that only the round trip is checked, not the exact wording.
struct RoundTrip {
  const char* Name;
  Build Body;
  const char* Text;  // the value as the text shows it
};

TEST(ComponentStreamTest, EveryValueKindRoundTripsThroughTextByteForByte) {
  // The text must keep the kind as well as the value, or the bytes would differ on the way back.
  // Single, currency and date carry the suffixes s, c and d, and a whole extended keeps its point,
  // as in 2.0, so that it does not return as an integer. Currency counts ten-thousandths: -123456
  // reads as -12.3456c.
  const RoundTrip cases[] = {
      {"int8", [](TWriter& w) { w.WriteInteger(-5); }, "-5"},
      {"int16", [](TWriter& w) { w.WriteInteger(1000); }, "1000"},
      {"int32", [](TWriter& w) { w.WriteInteger(-100000); }, "-100000"},
      {"int64", [](TWriter& w) { w.WriteInteger(5000000000LL); }, "5000000000"},
      {"extended", [](TWriter& w) { w.WriteExtended(0.1L); }, "0.1"},
      {"extended whole", [](TWriter& w) { w.WriteExtended(2.0L); }, "2.0"},
      {"extended tiny", [](TWriter& w) { w.WriteExtended(3.6e-4951L); }, nullptr},
      {"single", [](TWriter& w) { w.WriteSingle(1.5F); }, "1.5s"},
      {"currency", [](TWriter& w) { w.WriteCurrency(-123456); }, "-12.3456c"},
      {"currency whole", [](TWriter& w) { w.WriteCurrency(50000); }, "5c"},
      {"smallest currency", [](TWriter& w) { w.WriteCurrency(INT64_MIN); }, "-922337203685477.5808c"},
      {"date", [](TWriter& w) { w.WriteDate(45000.25); }, "45000.25d"},
      {"string", [](TWriter& w) { w.WriteString(u"a'b\r\n"); }, "'a'#39'b'#13#10"},
      {"empty string", [](TWriter& w) { w.WriteString(u""); }, "''"},
      {"long string", [](TWriter& w) { w.WriteString(String(300, u'x')); }, nullptr},
      {"wide string", [](TWriter& w) { w.WriteString(u"Gr\u00f6\u00dfe \u8bd1"); }, "'Gr'#246#223'e '#35793"},
      {"ident", [](TWriter& w) { w.WriteIdent("alClient"); }, "alClient"},
      {"booleans and nil",
       [](TWriter& w) {
         // The first identifier is the value of the property already named. The names and values
         // after it form three more properties, so one case covers False, True, nil and Null.
         w.WriteIdent("False");
         w.WriteStr("B");
         w.WriteIdent("True");
         w.WriteStr("C");
         w.WriteIdent("nil");
         w.WriteStr("D");
         w.WriteIdent("Null");
       },
       nullptr},
      {"binary", [](TWriter& w) { w.WriteBinary(std::vector<Byte>(40, 0xAB)); }, nullptr},
      {"empty binary", [](TWriter& w) { w.WriteBinary({}); }, "{}"},
      {"set",
       [](TWriter& w) {
         // A set is its tag, the element names and an end mark. Without the end, the next name
         // would be taken as another element.
         w.WriteValue(vaSet);
         w.WriteSetElement("fsBold");
         w.WriteSetElement("fsItalic");
         w.WriteSetEnd();
       },
       "[fsBold, fsItalic]"},
      {"empty set",
       [](TWriter& w) {
         w.WriteValue(vaSet);
         w.WriteSetEnd();
       },
       "[]"},
      {"list",
       [](TWriter& w) {
         // A list inside a list needs its own end, so two ends follow one another here.
         w.WriteListBegin();
         w.WriteString(u"a");
         w.WriteListBegin();
         w.WriteInteger(1);
         w.WriteListEnd();
         w.WriteListEnd();
       },
       nullptr},
      {"empty list",
       [](TWriter& w) {
         w.WriteListBegin();
         w.WriteListEnd();
       },
       "()"},
      {"collection",
       [](TWriter& w) {
         // Each item of a collection is a property list of its own, with its own end, and a number
         // may stand before it, as 7 does before the empty second item. The last end closes the
         // collection.
         w.WriteValue(vaCollection);
         w.WriteListBegin();
         w.WriteStr("Width");
         w.WriteInteger(50);
         w.WriteListEnd();
         w.WriteInteger(7);
         w.WriteListBegin();
         w.WriteListEnd();
         w.WriteListEnd();
       },
       nullptr},
      {"empty collection",
       [](TWriter& w) {
         w.WriteValue(vaCollection);
         w.WriteListEnd();
       },
       "<>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string binary = Form([&](TWriter& w) {
      w.WriteStr("Font.Name");
      c.Body(w);
    });
    const std::string text = ToText(binary);
    if (c.Text) {
      EXPECT_EQ(text, "object Form1: TForm1\r\n  Font.Name = " + std::string(c.Text) + "\r\nend\r\n");
    }
    // Comparing bytes also catches a change of width: -5 must come back as one byte and 1000 as
    // two, although their text carries no mark of size.
    EXPECT_EQ(ToBinary(text), binary);
  }
}

TEST(ComponentStreamTest, LargeBinaryDataIsWrittenInLinesOf32Bytes) {
  // Long enough to be read from the stream in several pieces.
  std::vector<Byte> data(10000);
  // The i / 256 part makes blocks of 256 differ: byte 0 is 0, but byte 256 is 1. Without it the
  // pattern would repeat, and a block lost or swapped between two reads could go unnoticed.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i * 7 + i / 256);
  const std::string binary = Form([&](TWriter& w) {
    w.WriteStr("Data");
    w.WriteBinary(data);
  });
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string lines;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // A break comes before each group of 32, the first included. 10000 bytes make 312 full lines
    // and one of 16, and the closing brace follows the last digit directly.
    if (i % 32 == 0) lines += "\r\n    ";
    // The high half of the byte comes first, so the 7 at index 1 is written as 07.
    lines += {kHex[data[i] >> 4], kHex[data[i] & 15]};
  }
  const std::string text = ToText(binary);
  EXPECT_EQ(text, "object Form1: TForm1\r\n  Data = {" + lines + "}\r\nend\r\n");
  EXPECT_EQ(ToBinary(text), binary);
}

TEST(ComponentStreamTest, ObjectsNestWithPrefixesAndUtf8Names) {
  const std::string binary = Form([](TWriter&) {},
                                  [](TWriter& w) {
                                    // The position counts only when ffChildPos is set. Here it is
                                    // not, so the text shows no [0], while the frame below sets
                                    // the flag and shows [2].
                                    w.WritePrefix(ffInherited, 0);
                                    w.WriteStr("TButton");
                                    w.WriteStr("Kn\xC3\xB6pfchen");
                                    w.WriteStr("Caption");
                                    w.WriteString(u"OK");
                                    // The button closes its properties and then its own empty
                                    // child list. Leaving out the second end would make the frame
                                    // a child of the button.
                                    w.WriteListEnd();
                                    w.WriteListEnd();
                                    w.WritePrefix(ffInline | ffChildPos, 2);
                                    w.WriteStr("TFrame1");
                                    // An object without a name is written as its class alone, with
                                    // no colon, and the text reader has to turn that back into an
                                    // empty name.
                                    w.WriteStr("");
                                    w.WriteListEnd();
                                    w.WriteListEnd();
                                  });
  const std::string text = ToText(binary);
  EXPECT_EQ(text,
            "object Form1: TForm1\r\n"
            "  inherited Kn\xC3\xB6pfchen: TButton\r\n"
            "    Caption = 'OK'\r\n"
            "  end\r\n"
            "  inline TFrame1 [2]\r\n"
            "  end\r\n"
            "end\r\n");
  EXPECT_EQ(ToBinary(text), binary);
}

TEST(ComponentStreamTest, TextReadsWhatPeopleWriteByHand) {
  // Keywords are read in any case, and plain line feeds will do. The caption is joined from 'a'
  // and 'b', the code $41, which is A, and a doubled quote, giving abA'.
  const std::string binary = ToBinary(
      "OBJECT Form1: TForm1\n Caption = 'a' +\n  'b'#$41''''\n Tag = $10\n Ratio = 1E3\n Items = (\n 1 2)\nEND");
  const std::string expected = Form([](TWriter& w) {
    w.WriteStr("Caption");
    w.WriteString(u"abA'");
    w.WriteStr("Tag");
    w.WriteInteger(16);
    w.WriteStr("Ratio");
    // The exponent makes 1E3 a floating value although it is whole, so it is stored as extended
    // and not as an integer.
    w.WriteExtended(1000);
    w.WriteStr("Items");
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteInteger(2);
    w.WriteListEnd();
  });
  EXPECT_EQ(binary, expected);
}

TEST(ComponentStreamTest, ResourceHeadersInBothLayouts) {
  struct Case {
    const char* Name;
    String ClassName;
    std::string Header;
  };
  const Case cases[] = {
      {"ascii", u"TForm1", std::string("\xFF\x0A\x00TFORM1\x00\x30\x10", 12) + std::string(4, '\0')},
      {"long name cut to 64", String(70, u'a'),
       std::string("\xFF\x0A\x00", 3) + std::string(64, 'A') + std::string("\x00\x30\x10\x00\x00\x00\x00", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream stream;
    Integer fixup = 0;
    stream.WriteResourceHeader(c.ClassName, fixup);
    EXPECT_EQ(StreamBytes(stream), c.Header);
    // The fixup is the offset of the size field, the last four bytes in this layout. For TForm1
    // the header has 16 bytes and the fixup is 12.
    EXPECT_EQ(fixup, static_cast<Integer>(c.Header.size()) - 4);
    stream.WriteBuffer("xyz", 3);
    // The size is unknown while the header is written, so it starts as zero and is patched once
    // the data is there. Three bytes of data give 03 00 00 00, low byte first.
    stream.FixupResourceHeader(fixup);
    EXPECT_EQ(StreamBytes(stream).substr(fixup, 4), std::string("\x03\x00\x00\x00", 4));
    stream.SetPosition(0);
    stream.ReadResHeader();
    // Reading the header leaves the position on the first byte of data, where a converter can go
    // on.
    EXPECT_EQ(stream.Position(), static_cast<Int64>(c.Header.size()));
  }

  TMemoryStream wide;
  Integer fixup = 0;
  // A letter outside ASCII selects the wide layout, where the name is stored in upper case as
  // 16-bit characters, so ö becomes D6 00.
  wide.WriteResourceHeader(u"TFörm", fixup);
  const std::string header = StreamBytes(wide);
  EXPECT_EQ(header.substr(0, 8), std::string("\0\0\0\0\x20\0\0\0", 8));
  EXPECT_EQ(fixup, 32);
  // The wide header is padded to a multiple of four bytes.
  EXPECT_EQ(header.size() % 4, 0U);
  EXPECT_NE(header.find(std::string("T\0F\0\xD6\0R\0M\0\0\0", 12)), std::string::npos);
  EXPECT_NE(header.find(std::string("\x30\x10\x09\x04", 4)), std::string::npos);
  wide.SetPosition(0);
  wide.ReadResHeader();
  EXPECT_EQ(wide.Position(), wide.Size());

  // These fail at different points: no leading FF, a wrong byte after FF, and forty zeros, which
  // begin like the wide layout but lack its 0x20.
  for (const std::string& bad : {std::string("TPF0"), std::string("\xFF\x0B\x00X", 4), std::string(40, '\0')}) {
    TStringStream stream(bad);
    EXPECT_THROW(stream.ReadResHeader(), EInvalidImage);
  }
}

TEST(ComponentStreamTest, ResourceConvertersWrapAndUnwrap) {
  const std::string binary = Form([](TWriter& w) {
    w.WriteStr("Tag");
    w.WriteInteger(1);
  });
  TStringStream text(ToText(binary)), resource;
  ObjectTextToResource(text, resource);
  const std::string wrapped = resource.DataString();
  EXPECT_EQ(wrapped.substr(0, 10), std::string("\xFF\x0A\x00TFORM1\x00", 10));
  EXPECT_EQ(wrapped.substr(16), binary);
  // Byte 12 is the low byte of the size. The form has just 25 bytes, so that byte holds the whole
  // value.
  EXPECT_EQ(static_cast<Byte>(wrapped[12]), binary.size());
  resource.SetPosition(0);
  TStringStream back;
  ObjectResourceToText(resource, back);
  EXPECT_EQ(back.DataString(), ToText(binary));
}

TEST(ComponentStreamTest, StoredLayoutIsToldByItsFirstBytes) {
  struct Case {
    std::string Bytes;
    TStreamOriginalFormat Format;
  };
  const Case cases[] = {
      {"TPF0", sofBinary},
      {std::string("\xFF\x0A\x00", 3), sofResource},
      {std::string("\xFF\x00TPF0", 6), sofText},  // FF alone is no resource
      {"\xEF\xBB\xBFobject", sofUTF8Text},
      {"object A: TA end", sofText},
      {"", sofText},
  };
  for (const auto& c : cases) {
    TStringStream stream(c.Bytes);
    EXPECT_EQ(TestStreamFormat(stream), c.Format) << c.Bytes;
    // Telling the format must not use up any input, because the caller converts from the same
    // position afterwards.
    EXPECT_EQ(stream.Position(), 0);
  }
}

TEST(ComponentStreamTest, StoredFormsGoToTextAndBackInTheirOwnLayout) {
  const std::string binary = Form([](TWriter& w) {
    w.WriteStr("Tag");
    w.WriteInteger(3);
  });
  for (TStreamOriginalFormat format : {sofBinary, sofResource, sofText}) {
    TStringStream stored(binary);
    if (format != sofBinary) {
      TStringStream converted;
      // The converter takes its input by reference, so a temporary stream is made and
      // dereferenced. It lives until the end of this statement, which is long enough.
      TextToObject(*std::make_unique<TStringStream>(ToText(binary)), converted, format);
      stored.Clear();
      stored.WriteString(converted.DataString());
      stored.SetPosition(0);
    }
    const std::string original = stored.DataString();
    TStringStream text;
    // Starting from unknown shows that the converter really reports the layout it found.
    TStreamOriginalFormat found = sofUnknown;
    ObjectToText(stored, text, found);
    EXPECT_EQ(found, format);
    EXPECT_EQ(text.DataString(), ToText(binary));
    text.SetPosition(0);
    TStringStream back;
    // The layout found on the way to text is handed back in, which is what restores the stored
    // bytes exactly.
    TextToObject(text, back, found);
    EXPECT_EQ(back.DataString(), original);
  }
}

// Opens Depth objects inside one another and then closes them. A depth of 1000 is accepted and
// 1002 is refused.
std::string Nested(int Depth) {
  std::string text;
  for (int i = 0; i < Depth; ++i) text += "object A: TA\n";
  for (int i = 0; i < Depth; ++i) text += "end\n";
  return text;
}

TEST(ComponentStreamTest, DamagedStreamsAreRefusedWithAReason) {
  const std::string good = Form([](TWriter& w) {
    w.WriteStr("Caption");
    w.WriteString(u"Hello");
  });
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  std::string longString = good;
  // Swaps the short string for a long one that claims 0x7FFFFFFF bytes where two remain. The
  // reader has to refuse it with a read error and not trust the length.
  longString.replace(longString.find("\x06\x05Hello"), 7, std::string("\x0C\xFF\xFF\xFF\x7F", 5));
  // 1100 list starts with no end. The literal is split after \x05 because the F of Form1 is a hex
  // digit and would otherwise join the escape.
  std::string deepList =
      "TPF0\x06TForm1\x05"
      "Form1\x01X" +
      std::string(1100, '\x01');
  std::string deepObjects = "TPF0";
  // Each round adds a class TA, an empty name and the end of its empty properties. The child list
  // stays open, so the next object lands inside the previous one.
  for (int i = 0; i < 1100; ++i) deepObjects += std::string("\x02TA\x00\x00", 5);
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 4)},
      {"unknown tag", std::string("TPF0\x06TForm1\x05"
                                  "Form1\x01X\x7E",
                                  16)},
      {"length past the end", longString},
      {"wide length past the end",
       "TPF0\x06TForm1\x05"
       "Form1\x01X\x12\xFF\xFF\xFF\x0F"},
      {"list nested too deep", deepList},
      {"objects nested too deep", deepObjects},
      {"no signature", "TPF1"},
      {"class name no text can hold",
       "TPF0\x06TForm;\x05"
       "Form1\x00\x00"},
      {"property named like a keyword",
       "TPF0\x02TA\x00\x03"
       "end\x08\x00\x00"},
      {"Null inside a list",
       "TPF0\x02TA\x00\x01X\x01\x07\x04"
       "Null\x00\x00\x00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringStream in(c.Bytes), out;
    EXPECT_THROW(ObjectBinaryToText(in, out), EReadError);
  }
}

TEST(ComponentStreamTest, DamagedTextIsRefusedNamingTheLine) {
  const std::pair<const char*, std::string> cases[] = {
      {"unterminated string", "object A: TA\n  Caption = 'abc\nend"},
      {"unterminated object", "object A: TA\n  Tag = 1\n"},
      {"unterminated list", "object A: TA\n  Items = (1 2"},
      {"odd binary", "object A: TA\n  Data = {ABC}\nend"},
      {"no value", "object A: TA\n  Tag = \nend"},
      {"nested too deep", Nested(1002)},
      {"code out of range", "object A: TA\n  Caption = #70000\nend"},
      {"integer out of range", "object A: TA\n  Tag = 99999999999999999999\nend"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(ToBinary(text), EParserError);
  }
  // Runs the first case again for its message. Lines count from 1, and the line named is the one
  // where the string begins.
  try {
    ToBinary("object A: TA\n  Caption = 'abc\nend");
  } catch (const EParserError& E) {
    EXPECT_EQ(E.Message, u"Unterminated string on line 2");
  }
  EXPECT_NO_THROW(ToBinary(Nested(1000)));
}

}  // namespace
}  // namespace pantil
