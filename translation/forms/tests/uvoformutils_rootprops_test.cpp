/*
 * Tests reading and editing the root object's properties directly in the stored form, without
 * creating any component. Forms are loaded from text, changed through SetRootProp, RemoveRootProp
 * or InsertRootStream, and compared as form text or as variants. Where an edit must fail, the raw
 * bytes are compared instead, to show that nothing changed. The child objects in the samples make
 * sure that a lookup stays with the root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pantil/classes_writer.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/uvoformutils.h"

namespace mfm160 {
namespace {

// Holds one entry for each kind of value, with integers chosen to need ever more bytes. Style is a
// set, the one kind here that GetRootProp refuses.
const std::string kRootPropsForm =
    "object Form1: TForm1\r\n"
    "  Caption = 'Old'\r\n"
    "  Tag = 7\r\n"
    "  Height = 1000\r\n"
    "  Count = 100000\r\n"
    "  Big = 5000000000\r\n"
    "  BorderStyle = bsDialog\r\n"
    "  Visible = False\r\n"
    "  Ratio = 1.5\r\n"
    "  Scale = 0.25s\r\n"
    "  Money = 1.25c\r\n"
    "  When = 2.5d\r\n"
    "  Wide = 'Gr'#246#223'e'\r\n"
    "  Items = (\r\n"
    "    'a'\r\n"
    "    1)\r\n"
    "  Nothing = nil\r\n"
    "  Style = [fsBold]\r\n"
    "  object Button1: TButton\r\n"
    "    Caption = 'OK'\r\n"
    "  end\r\n"
    "end\r\n";

TUVOFormStream& Load(TUVOFormStream& Form, const std::string& Text) {
  TStringStream text(Text);
  Form.LoadFromStream(text);
  return Form;
}

std::string AsText(TUVOFormStream& Form) {
  TStringStream out;
  Form.SaveToStream(out, fsText);
  return out.DataString();
}

// Copies the stored bytes, so the result stays valid for comparison after later edits or loads.
std::string Bytes(TUVOFormStream& Form) {
  return std::string(static_cast<const char*>(Form.Stream().Memory()), static_cast<std::size_t>(Form.Stream().Size()));
}

TEST(FormRootPropsTest, ReadsEachKindOfValue) {
  TUVOFormStream form(0x0409);
  Load(form, kRootPropsForm);
  struct Case {
    String name;
    Variant value;
  };
  // The integer type follows the size of the number: 7 fits a ShortInt, 1000 a Smallint, 100000 an
  // Integer, and 5000000000 needs Int64. Currency counts ten-thousandths, so 1.25 is 12500. A nil
  // value reads as an empty variant but a missing name as Null, and "OK" is only the text of a
  // value, which must not match as a name.
  const Case cases[] = {
      {u"caption", u"Old"},
      {u"Tag", Variant::OfInteger(varShortInt, 7)},
      {u"Height", Variant::OfInteger(varSmallint, 1000)},
      {u"Count", Variant::OfInteger(varInteger, 100000)},
      {u"Big", Variant::OfInteger(varInt64, 5000000000)},
      {u"BorderStyle", u"bsDialog"},
      {u"Visible", false},
      {u"Ratio", Variant::OfFloat(varDouble, 1.5)},
      {u"Scale", Variant::OfFloat(varSingle, 0.25)},
      {u"Money", Variant::OfCurrency(12500)},
      {u"When", Variant::OfFloat(varDate, 2.5)},
      {u"Wide", u"Gr\u00f6\u00dfe"},
      {u"Items", std::vector<Variant>{u"a", Variant::OfInteger(varShortInt, 1)}},
      {u"Nothing", Variant()},
      {u"Missing", Variant::Null()},
      {u"OK", Variant::Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.name));
    EXPECT_EQ(form.GetRootProp(c.name), c.value);
  }
  EXPECT_THROW(form.GetRootProp(u"Style"), EReadError) << "a set is no variant";
}

TEST(FormRootPropsTest, SetMovesTheEntryToTheFrontAndRemoveTakesItOut) {
  TUVOFormStream form(0x0409);
  Load(form,
       "object Form1: TForm1\r\n"
       "  Caption = 'Old'\r\n"
       "  Tag = 7\r\n"
       "  object Button1: TButton\r\n"
       "    Tag = 1\r\n"
       "  end\r\n"
       "end\r\n");
  // Replaces the Tag entry, since names match whatever their case, and the new entry keeps the
  // spelling given here. Each set puts its entry first, so Caption, set last, leads the text
  // below.
  form.SetRootProp(u"tag", 300);
  form.SetRootProp(u"Hint", u"\u00e9t\u00e9");
  form.SetRootProp(u"Caption", u"New");
  // Removing a name that is not there does nothing.
  form.RemoveRootProp(u"Missing");
  EXPECT_EQ(AsText(form),
            "object Form1: TForm1\r\n"
            "  Caption = 'New'\r\n"
            "  Hint = #233't'#233\r\n"
            "  tag = 300\r\n"
            "  object Button1: TButton\r\n"
            "    Tag = 1\r\n"
            "  end\r\n"
            "end\r\n");
  EXPECT_EQ(form.GetRootProp(u"Hint"), Variant(u"\u00e9t\u00e9"));

  form.RemoveRootProp(u"HINT");
  form.RemoveRootProp(u"Caption");
  // Takes out the root's "tag = 300" and leaves the Tag of Button1 alone.
  form.RemoveRootProp(u"Tag");
  EXPECT_EQ(AsText(form),
            "object Form1: TForm1\r\n"
            "  object Button1: TButton\r\n"
            "    Tag = 1\r\n"
            "  end\r\n"
            "end\r\n");
  EXPECT_FALSE(form.RootPropExists(u"Tag")) << "the child's Tag is not the root's";
  EXPECT_EQ(form.GetRootProp(u"Tag"), Variant::Null());
}

TEST(FormRootPropsTest, EveryKindOfValueReadsBackAfterASet) {
  // Includes edge cases of storage: a text of 300 characters, more than a length byte can count,
  // an empty text, a list within a list, and the fraction 0.1, which has no exact binary form.
  const Variant values[] = {
      Variant::Null(),
      Variant(),
      true,
      Variant::OfInteger(varShortInt, -5),
      Variant::OfInteger(varSmallint, 1000),
      Variant::OfInteger(varInteger, -100000),
      Variant::OfInteger(varInt64, -5000000000),
      Variant::OfFloat(varDouble, 0.1),
      Variant::OfFloat(varSingle, 0.5),
      Variant::OfCurrency(-12345),
      Variant::OfFloat(varDate, 45000.75),
      u"",
      String(300, u'x'),
      u"\u4e2d\u6587",
      std::vector<Variant>{u"a", std::vector<Variant>{true}, Variant()},
  };
  for (const Variant& value : values) {
    SCOPED_TRACE(value.VarType());
    TUVOFormStream form(0x0409);
    // The Tag entry ends up behind the inserted value. It can be found again only if the reader
    // steps over exactly the bytes that were written.
    Load(form, "object A: TA\r\n  Tag = 1\r\nend\r\n");
    form.SetRootProp(u"Value", value);
    EXPECT_EQ(form.GetRootProp(u"Value"), value);
    EXPECT_EQ(form.GetRootProp(u"Tag"), Variant::OfInteger(varShortInt, 1));
    // Through form text and back, the value stays the same.
    TUVOFormStream again(0x0409);
    Load(again, AsText(form));
    EXPECT_EQ(again.GetRootProp(u"Value"), value);
  }
}

TEST(FormRootPropsTest, RemovingANameOfMoreBytesThanCharactersTakesOutTheWholeEntry) {
  TUVOFormStream form(0x0409);
  Load(form, "object A: TA\r\n  Tag = 1\r\nend\r\n");
  // Five characters but seven bytes in UTF-8, as two of the letters take two bytes each. A removal
  // that counted characters would leave two bytes behind and spoil the Tag entry.
  form.SetRootProp(u"Gr\u00f6\u00dfe", 2);
  EXPECT_EQ(form.GetRootProp(u"Gr\u00f6\u00dfe"), Variant::OfInteger(varShortInt, 2));
  form.RemoveRootProp(u"Gr\u00f6\u00dfe");
  EXPECT_EQ(AsText(form), "object A: TA\r\n  Tag = 1\r\nend\r\n");
}

TEST(FormRootPropsTest, EntriesOfARootWithoutPropertiesGoRightBehindItsName) {
  TUVOFormStream form(0x0409);
  // Without root properties there is no entry to insert before, so the place has to be found from
  // the end of the root's name, ahead of the child object.
  Load(form, "object A: TA\r\n  object B: TB\r\n  end\r\nend\r\n");
  EXPECT_FALSE(form.RootPropExists(u"Caption"));
  TMemoryStream entries;
  {
    // The writer collects its output in a buffer. The inner scope destroys it, which flushes the
    // rest into the stream before the entries are used.
    pantil::TWriter writer(entries, 256);
    writer.WriteUTF8Str(u"Left");
    writer.WriteInteger(1);
    writer.WriteUTF8Str(u"Top");
    writer.WriteInteger(2);
  }
  // Expects bare pairs of name and value with no end mark, and keeps their order.
  form.InsertRootStream(entries);
  EXPECT_EQ(AsText(form), "object A: TA\r\n  Left = 1\r\n  Top = 2\r\n  object B: TB\r\n  end\r\nend\r\n");
}

TEST(FormRootPropsTest, AnEditThatCannotBeMadeLeavesTheFormAsItWas) {
  TUVOFormStream form(0x0409);
  Load(form, "object A: TA\r\n  Caption = 'Hello'\r\n  Tag = 1\r\nend\r\n");
  const std::string before = Bytes(form);
  // The name has 7 + 250 = 257 characters, more than the 255 a length byte can hold. It has to be
  // refused before any byte of the form changes.
  EXPECT_THROW(form.SetRootProp(u"Caption" + String(250, u'x'), 1), EWriteError);
  EXPECT_EQ(Bytes(form), before);

  // Cut inside the caption's text: its name is there, its value runs past the end.
  const std::string cut = before.substr(0, before.find("Hello") + 2);
  TStringStream damaged(cut);
  form.LoadFromStream(damaged);
  EXPECT_TRUE(form.RootPropExists(u"Caption"));
  EXPECT_THROW(form.GetRootProp(u"Caption"), EReadError);
  EXPECT_THROW(form.RemoveRootProp(u"Caption"), EReadError);
  // Setting replaces the old entry, so it has to find where that entry ends and fails there,
  // before the new one is put in.
  EXPECT_THROW(form.SetRootProp(u"Caption", u"x"), EReadError);
  EXPECT_EQ(Bytes(form), cut);
}

}  // namespace
}  // namespace mfm160
