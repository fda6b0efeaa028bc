#include "translation/forms/uvoformextraction.h"

#include <vector>

#include "platform/pantil/classes_floats.h"
#include "platform/pantil/classes_reader.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/uvoformclassnames.h"

namespace mfm160 {

namespace {

using pantil::TReader;

// String values as item text: characters below 32 and the quote as #code,
// maximal runs of the others quoted (quotes never doubled).
String ExtractFormString(const String& S) {
  if (S.empty()) return u"''";
  String out;
  out.reserve(S.size() + 2);
  bool quoted = false;
  for (Char c : S) {
    const bool plain = c >= 32 && c != u'\'';
    if (plain != quoted) {
      out += u'\'';
      quoted = plain;
    }
    if (plain)
      out += c;
    else
      out += u"#" + IntToStr(c);
  }
  if (quoted) out += u'\'';
  return out;
}

bool StartsWith(const String& S, StringView Prefix) {
  return StringView(S).substr(0, Prefix.size()) == Prefix;
}

// Where the walk puts the values: in a list with their texts, classes and
// marks, or only their paths handed on.
class TIntoValues {
 public:
  static constexpr bool kTexts = true;
  explicit TIntoValues(TUVOFormValues& AList) : List(AList) {}
  void Add(const String& Path, const String& Text, const String& ObjClass, const String& Open, const String& Close) {
    Last = List.Add(Path, Text, Classes.Of(ObjClass), Open, Close);
  }
  void CloseLast(StringView Token) { List.SetClose(Last, List.Close(Last) + String(Token)); }

 private:
  TUVOFormValues& List;
  // Each class held once for every value of it.
  TUVOClassNames Classes;
  Integer Last = -1;
};

class TPathsOnly {
 public:
  static constexpr bool kTexts = false;
  explicit TPathsOnly(const std::function<void(StringView)>& AEach) : Each(AEach) {}
  void Add(const String& Path, const String&, const String&, const String&, const String&) { Each(Path); }
  void CloseLast(StringView) {}

 private:
  const std::function<void(StringView)>& Each;
};

// The walk an object at a time. The objects it is inside are kept on a
// stack: the next object is the next child of the innermost one that has
// one left. The path of the value at hand is built in one buffer, each level
// appended on the way in and cut off on the way out.
template <class TSink>
class TWalkOf {
 public:
  TWalkOf(TStream& Stream, TSink ASink) : Reader(Stream, 4096), Sink(std::move(ASink)) {}

  bool Next() {
    if (!Started) {
      Started = true;
      Reader.ReadSignature();
      ReadObject(0, 0);
      return true;
    }
    while (!Open.empty()) {
      TOpenObject& parent = Open.back();
      if (!Reader.EndOfList()) {
        Path = parent.Path;
        ReadObject(parent.Children++, parent.Depth + 1);
        return true;
      }
      Reader.ReadListEnd();
      Open.pop_back();
    }
    return false;
  }

 private:
  struct TOpenObject {
    String Path;
    int Depth;
    Integer Children;
  };

  // The object's own values, under the path of its parent (in Path); its
  // children's list is left open.
  void ReadObject(Integer Index, int Depth) {
    if (Depth > pantil::kMaxNesting) Reader.Fail(pantil::SNestedTooDeep);
    pantil::TFilerFlags flags = 0;
    Integer position = -1;
    Reader.ReadPrefix(flags, position);
    CurClass = Utf8ToString(Reader.ReadStr());
    if (flags & pantil::ffChildPos) CurClass += u" [" + IntToStr(position) + u"]";
    const std::string objectName = Reader.ReadStr();
    if (!Path.empty()) Path += u'.';
    Path += flags & pantil::ffInherited ? u"I:" : flags & pantil::ffInline ? u"L:" : u"O:";
    if (objectName.empty())
      Path += u"[" + IntToStr(Index) + u"]" + CurClass;
    else
      AppendUtf8(Path, objectName);
    if (Reader.EndOfList()) {
      Path += u'.';
      Add(String());
      Path.pop_back();
    }
    while (!Reader.EndOfList()) ReadProperty(Depth);
    Reader.ReadListEnd();
    Open.push_back({Path, Depth, 0});
  }

  void ReadProperty(int Depth) {
    const std::size_t end = Path.size();
    Path += u'.';
    AppendUtf8(Path, Reader.ReadStr());
    const String text = ReadValue(Depth + 1);
    if (Record) Add(text);
    Path.resize(end);
  }

  // Path followed by "[Index]".
  void AppendIndex(Integer Index) {
    Path += u'[';
    Path += IntToStr(Index);
    Path += u']';
  }

  void Add(const String& Text) {
    Sink.Add(Path, Text, CurClass, CurOpen, CurClose);
    ++Added;
    // The marks in front of a value belong to it alone.
    CurOpen.clear();
    CurClose.clear();
  }

  // The text that Make makes of a value read, where texts are made.
  template <class TMake>
  static String TextOf(TMake&& Make) {
    if constexpr (TSink::kTexts)
      return Make();
    else
      return String();
  }

  String ReadValue(int Depth) {
    if (Depth > pantil::kMaxNesting) Reader.Fail(pantil::SNestedTooDeep);
    Record = true;
    const pantil::TValueType tag = Reader.ReadValue();
    switch (tag) {
      case pantil::vaInt8:
      case pantil::vaInt16:
      case pantil::vaInt32:
      case pantil::vaInt64:
      case pantil::vaExtended:
      case pantil::vaSingle:
      case pantil::vaCurrency:
      case pantil::vaDate:
        return ReadNumber(tag);
      case pantil::vaIdent:
      case pantil::vaFalse:
      case pantil::vaTrue:
      case pantil::vaNil:
      case pantil::vaNull:
        return Utf8ToString(Reader.ReadIdentOf(tag));
      case pantil::vaString:
      case pantil::vaLString:
      case pantil::vaWString:
      case pantil::vaUTF8String: {
        const String value = Reader.ReadStringOf(tag);
        return TextOf([&] { return ExtractFormString(value); });
      }
      case pantil::vaBinary:
        return ReadBinary();
      case pantil::vaSet:
        return ReadSet();
      case pantil::vaList:
        ReadList(Depth);
        return String();
      case pantil::vaCollection:
        return ReadCollection(Depth);
    }
    return String();
  }

  // A number of the kind tag names. Floats are written as the class
  // library's form text writes them, which its parser reads back as the same
  // kind and the same value, bit for bit.
  String ReadNumber(pantil::TValueType tag) {
    switch (tag) {
      case pantil::vaExtended: {
        const long double value = Reader.ReadExtendedData();
        return TextOf([&] { return Utf8ToString(pantil::FloatLiteralText(value)); });
      }
      case pantil::vaSingle: {
        const float value = Reader.ReadSingleData();
        return TextOf([&] { return Utf8ToString(pantil::FloatLiteralText(value) + "s"); });
      }
      case pantil::vaCurrency: {
        const Int64 value = Reader.ReadCurrencyData();
        return TextOf([&] { return Utf8ToString(pantil::CurrencyText(value) + "c"); });
      }
      case pantil::vaDate: {
        const double value = Reader.ReadDoubleData();
        return TextOf([&] { return Utf8ToString(pantil::FloatLiteralText(value) + "d"); });
      }
      default: {
        const Int64 value = Reader.ReadIntegerOf(tag);
        return TextOf([&] { return IntToStr(value); });
      }
    }
  }

  // Binary data in hexadecimal, inside the braces it opens.
  String ReadBinary() {
    CurOpen += u"{";
    CurClose = u"}";
    const std::vector<Byte> data = Reader.ReadBinaryData();
    return TextOf([&] {
      static constexpr char16_t kHex[] = u"0123456789ABCDEF";
      String text;
      for (Byte b : data) text += {kHex[b >> 4], kHex[b & 15]};
      return text;
    });
  }

  String ReadSet() {
    String text = u"[";
    const auto names = Reader.ReadSetData();
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? u", " : u"") + Utf8ToString(names[i]);
    return text + u"]";
  }

  // The elements of a list, the first behind the "(" still open (several
  // when lists begin together), the last before its ")"; an empty list is
  // one value "()".
  void ReadList(int Depth) {
    const String openBefore = CurOpen;
    CurOpen += u"(";
    const Integer before = Added;
    const std::size_t end = Path.size();
    for (Integer i = 0; !Reader.EndOfList(); ++i) {
      AppendIndex(i);
      const String text = ReadValue(Depth + 1);
      if (Record) Add(text);
      Path.resize(end);
    }
    Reader.ReadListEnd();
    if (Added > before) {
      Sink.CloseLast(u")");
    } else {
      CurOpen = openBefore;
      Add(u"()");
    }
    Record = false;
  }

  // The items of a collection: "<" and "item" in front of an item's first
  // value, "end" behind its last and ">" behind the collection's last. An
  // item's index value is a value of its own, at the item's index, and the
  // item's properties follow at the next; an item without either is an
  // empty value. Their class is marked as that of a collection item, also
  // behind a collection nested in an item.
  String ReadCollection(int Depth) {
    if (Reader.EndOfList()) {
      Reader.ReadListEnd();
      return u"<>";
    }
    const String classBefore = CurClass;
    if (!StartsWith(CurClass, u"C:")) CurClass = u"C:" + CurClass;
    CurOpen += u"<";
    const std::size_t end = Path.size();
    for (Integer i = 0; !Reader.EndOfList(); ++i) {
      const Integer itemBefore = Added;
      CurOpen += u"item";
      if (const pantil::TValueType next = Reader.NextValue();
          next == pantil::vaInt8 || next == pantil::vaInt16 || next == pantil::vaInt32) {
        AppendIndex(i);
        Add(IntToStr(Reader.ReadInteger()));
        Path.resize(end);
        ++i;
      }
      Reader.ReadListBegin();
      AppendIndex(i);
      while (!Reader.EndOfList()) ReadProperty(Depth);
      Reader.ReadListEnd();
      if (Added == itemBefore) Add(String());
      Path.resize(end);
      Sink.CloseLast(u"end");
    }
    Reader.ReadListEnd();
    Sink.CloseLast(u">");
    CurClass = classBefore;
    Record = false;
    return String();
  }

  TReader Reader;
  TSink Sink;
  bool Started = false;
  std::vector<TOpenObject> Open;
  // The path of the value at hand, as far as it is read.
  String Path;
  Integer Added = 0;
  String CurClass;
  String CurOpen;
  String CurClose;
  bool Record = false;
};

}  // namespace

struct TUVOFormExtraction::TWalk : TWalkOf<TIntoValues> {
  using TWalkOf::TWalkOf;
};

TUVOFormExtraction::TUVOFormExtraction(TStream& Stream, TUVOFormValues& Values)
    : FWalk(std::make_unique<TWalk>(Stream, TIntoValues(Values))) {}

TUVOFormExtraction::~TUVOFormExtraction() = default;

bool TUVOFormExtraction::Next() {
  return FWalk->Next();
}

void UVOFormValuePaths(TStream& Stream, const std::function<void(StringView Path)>& Each) {
  TWalkOf<TPathsOnly> walk(Stream, TPathsOnly(Each));
  while (walk.Next()) {
  }
}

}  // namespace mfm160
