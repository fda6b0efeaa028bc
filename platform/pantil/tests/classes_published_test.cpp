/*
 * Tests how published class information drives reading and writing of components. Each property is
 * a record of a name, a kind and accessor functions, and a class is found by its C++ type or by
 * name. The fixture registers a class and a derived one before each test and removes them
 * afterwards, because the registry is shared by the whole process. Tests that publish a further
 * class therefore remove it themselves. Text is turned into binary first, so that the reader meets
 * the same bytes as a stored form would give.
 */
#include "platform/pantil/classes_published.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/pantil/typinfo.h"

namespace pantil {
namespace {

class TThing : public TComponent {
 public:
  using TComponent::TComponent;
  // Hides the Tag() of TComponent, so the accessors cast to TThing to reach this field.
  Int64 Tag = 0;
  // Points to the object itself by default, so a test that writes the object sets it to null
  // first.
  TPersistent* Self = this;
};

class TSubThing : public TThing {
 public:
  using TThing::TThing;
};

// Registers TThing (Tag, Self, OnClick) and TSubThing for one test.
class PublishedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TPropInfo tag;
    tag.Name = "Tag";
    tag.Kind = tkInteger;
    tag.Get = [](TPersistent& Obj) { return Variant::OfInteger(varInt64, static_cast<TThing&>(Obj).Tag); };
    tag.Set = [](TPersistent& Obj, const Variant& Value) { static_cast<TThing&>(Obj).Tag = Value.AsInt64(); };
    TPropInfo self;
    self.Name = "Self";
    self.Kind = tkClass;
    self.GetObject = [](TPersistent& Obj) { return static_cast<TThing&>(Obj).Self; };
    // The event is published by name and kind alone, without accessors. That is enough for the
    // reader to recognise it and ask for a method.
    TPropInfo onClick;
    onClick.Name = "OnClick";
    onClick.Kind = tkMethod;
    // The reference returned here becomes the base link of TSubThing, which publishes nothing
    // itself and finds Tag, Self and OnClick through that link.
    const TClassInfo& thing = RegisterClassInfo(
        typeid(TThing),
        {"TThing", nullptr, {tag, self, onClick}, [](TComponent* Owner) -> TComponent* { return new TThing(Owner); }});
    RegisterClassInfo(typeid(TSubThing), {"TSubThing", &thing, {}, nullptr});
  }
  void TearDown() override {
    UnregisterClassInfo(typeid(TThing));
    UnregisterClassInfo(typeid(TSubThing));
  }

  static std::string Binary(const std::string& Text) {
    TStringStream in(Text), out;
    ObjectTextToBinary(in, out);
    return out.DataString();
  }
};

TEST_F(PublishedTest, ClassesAndPropertiesAreFoundIgnoringCaseThroughTheirBases) {
  TSubThing sub(nullptr);
  const TClassInfo* info = GetClassInfo(sub);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info, FindClassInfo("tsubthing"));
  EXPECT_EQ(FindClassInfo("TNone"), nullptr);
  const TPropInfo* tag = GetPropInfo(*info, "TAG");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->Name, "Tag");
  EXPECT_EQ(GetPropInfo(*info, "Colour"), nullptr);
  UnregisterClassInfo(typeid(TSubThing));
  // A class no longer registered has no information at all: the lookup does not fall back to
  // TThing, which is still registered.
  EXPECT_EQ(GetClassInfo(sub), nullptr);
}

TEST_F(PublishedTest, WithoutAnErrorHandlerEveryReadingErrorRaises) {
  // In order: an unknown property, a value of the wrong kind, a method that nobody resolves, an
  // unknown child class and an unknown root class.
  const std::string cases[] = {
      "object A: TThing\r\n  Colour = 1\r\nend\r\n",
      "object A: TThing\r\n  Tag = 'x'\r\nend\r\n",
      "object A: TThing\r\n  OnClick = AClick\r\nend\r\n",
      "object A: TThing\r\n  object B: TNone\r\n  end\r\nend\r\n",
      "object A: TNone\r\nend\r\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TStringStream stream(Binary(text));
    TReader reader(stream, 64);
    EXPECT_THROW(reader.ReadRootComponent(nullptr), EReadError);
  }
  TStringStream stream(Binary("object A: TSubThing\r\nend\r\n"));
  TReader reader(stream, 64);
  // TSubThing is registered but has no function to create it, so the error differs from that for
  // an unknown class.
  EXPECT_THROW(reader.ReadRootComponent(nullptr), EAbstractError);
}

TEST_F(PublishedTest, AHandlerFoundForAMethodIsNoError) {
  TStringStream stream(Binary("object A: TThing\r\n  OnClick = AClick\r\n  Tag = 3\r\nend\r\n"));
  TReader reader(stream, 64);
  String asked;
  int dummy = 0;
  reader.OnFindMethod = [&](TReader&, const String& Name, void*& Address, bool&) {
    asked = Name;
    // Any address that is not null counts as found. It is never called here, so that of a local
    // variable will do.
    Address = &dummy;
  };
  const std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
  EXPECT_EQ(asked, u"AClick");
  // Tag comes after OnClick in the text, so its value shows that reading went on past the event.
  EXPECT_EQ(static_cast<TThing&>(*root).Tag, 3);
}

// An object whose only property holds itself: writing it would never end.
class TLoop : public TPersistent {};

TEST_F(PublishedTest, AnObjectThatHoldsItselfIsRefusedWhenWritten) {
  TPropInfo next;
  next.Name = "Next";
  next.Kind = tkClass;
  // Following Next leads back to the same object without end, so the writer has to raise an error
  // before the recursion exhausts the stack.
  next.GetObject = [](TPersistent& Obj) { return &Obj; };
  RegisterClassInfo(typeid(TLoop), {"TLoop", nullptr, {next}, nullptr});
  TLoop loop;
  TStringStream stream;
  TWriter writer(stream, 64);
  EXPECT_THROW(writer.WriteProperties(loop), EWriteError);
  UnregisterClassInfo(typeid(TLoop));
  TThing thing(nullptr);
  thing.Self = nullptr;
  thing.Tag = 7;
  writer.WriteProperties(thing);
  // The writer is still alive, so its buffer must be flushed before the stream's contents are
  // compared.
  writer.FlushBuffer();
  // The failed attempt left nothing behind, and neither the null Self nor OnClick is written. What
  // remains is the length 3, the name, a one-byte integer tag and the 7.
  EXPECT_EQ(stream.DataString(), std::string("\x03Tag\x02\x07", 6));
}

// A character and a wide string: both travel in a form as text.
class TLettered : public TComponent {
 public:
  using TComponent::TComponent;
  char16_t Mark = u'-';
  String Caption;
};

TEST_F(PublishedTest, CharacterAndWideStringPropertiesTravelAsText) {
  TPropInfo mark;
  mark.Name = "Mark";
  mark.Kind = tkChar;
  // The character crosses the Variant as its integer code, and the setter turns the code back. In
  // the form itself it is a string of one character.
  mark.Get = [](TPersistent& Obj) { return Variant(static_cast<Integer>(static_cast<TLettered&>(Obj).Mark)); };
  mark.Set = [](TPersistent& Obj, const Variant& Value) {
    static_cast<TLettered&>(Obj).Mark = static_cast<char16_t>(Value.AsInt64());
  };
  TPropInfo caption;
  caption.Name = "Caption";
  caption.Kind = tkWString;
  caption.Get = [](TPersistent& Obj) { return Variant(static_cast<TLettered&>(Obj).Caption); };
  caption.Set = [](TPersistent& Obj, const Variant& Value) { static_cast<TLettered&>(Obj).Caption = Value.AsString(); };
  RegisterClassInfo(typeid(TLettered), {"TLettered", nullptr, {mark, caption}, [](TComponent* Owner) -> TComponent* {
                                          return new TLettered(Owner);
                                        }});

  TStringStream stream(Binary("object A: TLettered\r\n  Mark = 'x'\r\n  Caption = 'Hello'\r\nend\r\n"));
  TReader reader(stream, 64);
  const std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
  auto& read = static_cast<TLettered&>(*root);
  EXPECT_EQ(read.Mark, u'x');
  EXPECT_EQ(read.Caption, u"Hello");
  TStringStream two(Binary("object A: TLettered\r\n  Mark = 'xy'\r\nend\r\n"));
  TReader twoReader(two, 64);
  // Two characters do not fit a character property. The reader reports this as a read error, while
  // SetPropValue below raises a conversion error for the same mistake.
  EXPECT_THROW(twoReader.ReadRootComponent(nullptr), EReadError);

  // SetPropValue takes text as well and stores the code of its single character.
  SetPropValue(read, mark, u"y");
  SetPropValue(read, caption, u"Grüße");
  EXPECT_EQ(read.Mark, u'y');
  EXPECT_EQ(read.Caption, u"Grüße");
  EXPECT_THROW(SetPropValue(read, mark, u"yz"), EPropertyConvertError);

  TStringStream written;
  TWriter writer(written, 64);
  read.Caption.clear();
  writer.WriteProperties(read);
  writer.FlushBuffer();
  // The cleared caption is still written, as a string of length 0. The length of 18 is given
  // because the last byte is zero, and the literal is split so that the C of Caption does not join
  // the escape before it.
  EXPECT_EQ(written.DataString(), std::string("\x04"
                                              "Mark\x06\x01y\x07"
                                              "Caption\x06\x00",
                                              18));
  // TearDown removes just the fixture's two classes, so this one has to be removed here.
  UnregisterClassInfo(typeid(TLettered));
}

}  // namespace
}  // namespace pantil
