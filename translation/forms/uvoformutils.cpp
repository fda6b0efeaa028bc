#include "translation/forms/uvoformutils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_floats.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {

using pantil::TReader;

namespace {

// Runs Convert under the locale, and puts the previous one back in any case.
template <class Convert>
void UnderLocale(LCID ALCID, Convert&& Run) {
  const Cardinal previous = uvobase::UVOSetThreadLocale(ALCID);
  const rtl::TScopeExit restore([previous] { uvobase::UVOSetThreadLocale(previous); });
  Run();
}

// At most Max bytes of Bytes, not cutting a character.
std::string Utf8Prefix(std::string Bytes, std::size_t Max) {
  if (Bytes.size() <= Max) return Bytes;
  std::size_t end = Max;
  while (end > 0 && (static_cast<unsigned char>(Bytes[end]) & 0xC0) == 0x80) --end;
  return Bytes.substr(0, end);
}

String Name(const std::string& Bytes) {
  return Utf8ToString(Bytes);
}

// The root object's class name, read past the stream's signature and the
// object's prefix; the object's name follows.
String ReadRootClassName(TReader& Reader) {
  Reader.ReadSignature();
  pantil::TFilerFlags flags = 0;
  Integer position = 0;
  Reader.ReadPrefix(flags, position);
  return Name(Reader.ReadStr());
}

// String values as item text: characters below 32 and the quote as #code,
// maximal runs of the others quoted (quotes never doubled).
String ExtractFormString(const String& S) {
  if (S.empty()) return u"''";
  String out;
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

// The walk over a component stream that GetData makes.
class TExtraction {
 public:
  TExtraction(TReader& AReader, TUVOFormValues& AList) : Reader(AReader), List(AList) {}

  void ReadObject(const String& ParentPath, Integer Index, int Depth) {
    if (Depth > pantil::kMaxNesting) Reader.Fail(pantil::SNestedTooDeep);
    pantil::TFilerFlags flags = 0;
    Integer position = -1;
    Reader.ReadPrefix(flags, position);
    CurClass = Name(Reader.ReadStr());
    if (flags & pantil::ffChildPos) CurClass += u" [" + IntToStr(position) + u"]";
    const String objectName = Name(Reader.ReadStr());
    const String letter = flags & pantil::ffInherited ? u"I" : flags & pantil::ffInline ? u"L" : u"O";
    const String segment = letter + u":" + (objectName.empty() ? u"[" + IntToStr(Index) + u"]" + CurClass : objectName);
    const String path = ParentPath.empty() ? segment : ParentPath + u"." + segment;
    if (Reader.EndOfList()) Add(path + u".", String());
    while (!Reader.EndOfList()) ReadProperty(path, Depth);
    Reader.ReadListEnd();
    for (Integer child = 0; !Reader.EndOfList(); ++child) ReadObject(path, child, Depth + 1);
    Reader.ReadListEnd();
  }

 private:
  void ReadProperty(const String& ObjectPath, int Depth) {
    const String path = ObjectPath + u"." + Name(Reader.ReadStr());
    const String text = ReadValue(path, Depth + 1);
    if (Record) Add(path, text);
  }

  void Add(const String& Path, const String& Text) {
    LastIndex = List.Add(Path, Text, Classes.Of(CurClass), CurOpen, CurClose);
    // The marks in front of a value belong to it alone.
    CurOpen.clear();
    CurClose.clear();
  }

  // Appended to the close mark of the value added last.
  void CloseLast(StringView Token) { List.SetClose(LastIndex, List.Close(LastIndex) + String(Token)); }

  String ReadValue(const String& Path, int Depth) {
    if (Depth > pantil::kMaxNesting) Reader.Fail(pantil::SNestedTooDeep);
    Record = true;
    const pantil::TValueType tag = Reader.ReadValue();
    switch (tag) {
      case pantil::vaInt8:
      case pantil::vaInt16:
      case pantil::vaInt32:
      case pantil::vaInt64:
        return IntToStr(Reader.ReadIntegerOf(tag));
      // As the class library's form text writes them, which its parser
      // reads back as the same kind and the same value, bit for bit.
      case pantil::vaExtended:
        return Utf8ToString(pantil::FloatLiteralText(Reader.ReadExtendedData()));
      case pantil::vaSingle:
        return Utf8ToString(pantil::FloatLiteralText(Reader.ReadSingleData()) + "s");
      case pantil::vaCurrency:
        return Utf8ToString(pantil::CurrencyText(Reader.ReadCurrencyData()) + "c");
      case pantil::vaDate:
        return Utf8ToString(pantil::FloatLiteralText(Reader.ReadDoubleData()) + "d");
      case pantil::vaIdent:
      case pantil::vaFalse:
      case pantil::vaTrue:
      case pantil::vaNil:
      case pantil::vaNull:
        return Name(Reader.ReadIdentOf(tag));
      case pantil::vaString:
      case pantil::vaLString:
      case pantil::vaWString:
      case pantil::vaUTF8String:
        return ExtractFormString(Reader.ReadStringOf(tag));
      case pantil::vaBinary: {
        CurOpen += u"{";
        CurClose = u"}";
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        String text;
        for (Byte b : Reader.ReadBinaryData()) text += {kHex[b >> 4], kHex[b & 15]};
        return text;
      }
      case pantil::vaSet: {
        String text = u"[";
        const auto names = Reader.ReadSetData();
        for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? u", " : u"") + Name(names[i]);
        return text + u"]";
      }
      case pantil::vaList:
        ReadList(Path, Depth);
        return String();
      case pantil::vaCollection:
        return ReadCollection(Path, Depth);
    }
    return String();
  }

  // The elements of a list, the first behind the "(" still open (several
  // when lists begin together), the last before its ")"; an empty list is
  // one value "()".
  void ReadList(const String& Path, int Depth) {
    const String openBefore = CurOpen;
    CurOpen += u"(";
    const Integer before = List.Count();
    for (Integer i = 0; !Reader.EndOfList(); ++i) {
      const String element = Path + u"[" + IntToStr(i) + u"]";
      const String text = ReadValue(element, Depth + 1);
      if (Record) Add(element, text);
    }
    Reader.ReadListEnd();
    if (List.Count() > before) {
      CloseLast(u")");
    } else {
      CurOpen = openBefore;
      Add(Path, u"()");
    }
    Record = false;
  }

  // The items of a collection: "<" and "item" in front of an item's first
  // value, "end" behind its last and ">" behind the collection's last. An
  // item's index value is a value of its own, at the item's index, and the
  // item's properties follow at the next; an item without either is an
  // empty value. Their class is marked as that of a collection item, also
  // behind a collection nested in an item.
  String ReadCollection(const String& Path, int Depth) {
    if (Reader.EndOfList()) {
      Reader.ReadListEnd();
      return u"<>";
    }
    const String classBefore = CurClass;
    if (!StartsWith(CurClass, u"C:")) CurClass = u"C:" + CurClass;
    CurOpen += u"<";
    for (Integer i = 0; !Reader.EndOfList(); ++i) {
      const Integer itemBefore = List.Count();
      CurOpen += u"item";
      if (const pantil::TValueType next = Reader.NextValue();
          next == pantil::vaInt8 || next == pantil::vaInt16 || next == pantil::vaInt32) {
        Add(Path + u"[" + IntToStr(i) + u"]", IntToStr(Reader.ReadInteger()));
        ++i;
      }
      Reader.ReadListBegin();
      const String itemPath = Path + u"[" + IntToStr(i) + u"]";
      while (!Reader.EndOfList()) ReadProperty(itemPath, Depth);
      Reader.ReadListEnd();
      if (List.Count() == itemBefore) Add(itemPath, String());
      CloseLast(u"end");
    }
    Reader.ReadListEnd();
    CloseLast(u">");
    CurClass = classBefore;
    Record = false;
    return String();
  }

  static bool StartsWith(const String& S, StringView Prefix) {
    return StringView(S).substr(0, Prefix.size()) == Prefix;
  }

  TReader& Reader;
  TUVOFormValues& List;
  String CurClass;
  // Each class held once for every value of it.
  TUVOClassNames Classes;
  String CurOpen;
  String CurClose;
  Integer LastIndex = -1;
  bool Record = false;
};

}  // namespace

void UVOObjectTextToResource(TStream& Input, TStream& Output, LCID ALCID) {
  UnderLocale(ALCID, [&] { pantil::ObjectTextToResource(Input, Output); });
}

void UVOObjectTextToBinary(TStream& Input, TStream& Output, LCID ALCID) {
  UnderLocale(ALCID, [&] { pantil::ObjectTextToBinary(Input, Output); });
}

void UVOObjectResourceToText(TStream& Input, TStream& Output, LCID ALCID) {
  UnderLocale(ALCID, [&] { pantil::ObjectResourceToText(Input, Output); });
}

TUVOFormStream::TUVOFormStream(LCID ALCID) : FStream(std::make_unique<TMemoryStream>()), FLCID(ALCID) {}

TUVOFormStream::~TUVOFormStream() = default;

void TUVOFormStream::LoadFromFile(const String& FileName) {
  FStream->LoadFromFile(FileName);
  CheckFormat();
}

void TUVOFormStream::LoadFromStream(TStream& Stream) {
  FStream->LoadFromStream(Stream);
  CheckFormat();
}

void TUVOFormStream::CheckFormat() {
  Byte head[4] = {};
  FStream->SetPosition(0);
  const Integer got = FStream->Read(head, 4);
  FStream->SetPosition(0);
  if (got == 4 && std::memcmp(head, pantil::kFilerSignature, 4) == 0) {
    FOrigFormat = fsBinary;
    String className;
    {
      TReader reader(*FStream, 128);
      className = ReadRootClassName(reader);
    }
    TMemoryStream header;
    Integer fixup = 0;
    header.WriteResourceHeader(className, fixup);
    const Int64 size = FStream->Size();
    FStream->SetSize(size + header.Size());
    auto* bytes = static_cast<Byte*>(FStream->Memory());
    std::memmove(bytes + header.Size(), bytes, static_cast<std::size_t>(size));
    std::memcpy(bytes, header.Memory(), static_cast<std::size_t>(header.Size()));
  } else if (got >= 2 && head[0] == 0xFF && head[1] == 0x0A) {
    FOrigFormat = fsResource;
  } else {
    FOrigFormat = fsText;
    auto converted = std::make_unique<TMemoryStream>();
    UVOObjectTextToResource(*FStream, *converted, FLCID);
    FStream = std::move(converted);
  }
  FStream->SetPosition(0);
}

void TUVOFormStream::SkipHeader() {
  FStream->SetPosition(0);
  FStream->ReadResHeader();
}

void TUVOFormStream::ConvertFormat(TStream& Stream, TUVOFormStreamFormat AFormat) {
  switch (AFormat) {
    case fsBinary: {
      SkipHeader();
      const Int64 rest = FStream->Size() - FStream->Position();
      Stream.SetSize(rest);
      Stream.SetPosition(0);
      if (rest > 0) Stream.CopyFrom(*FStream, rest);
      return;
    }
    case fsResource:
      Stream.SetSize(FStream->Size());
      Stream.SetPosition(0);
      Stream.CopyFrom(*FStream, 0);
      return;
    case fsText:
      FStream->SetPosition(0);
      Stream.SetPosition(0);
      UVOObjectResourceToText(*FStream, Stream, FLCID);
      return;
    case fsSame:
      return;
  }
}

void TUVOFormStream::SaveToStream(TStream& Stream, TUVOFormStreamFormat AFormat) {
  if (AFormat == fsSame) AFormat = FOrigFormat;
  if (AFormat == fsResource)
    Stream.CopyFrom(*FStream, 0);
  else
    ConvertFormat(Stream, AFormat);
}

void TUVOFormStream::SaveToFile(const String& FileName, TUVOFormStreamFormat AFormat) {
  TMemoryStream file;
  SaveToStream(file, AFormat);
  file.SaveToFile(FileName);
}

void TUVOFormStream::GetClassAndObjectName() {
  SkipHeader();
  TReader reader(*FStream, 4096);
  FFormClassName = ReadRootClassName(reader);
  FFormObjectName = Name(reader.ReadStr());
}

String TUVOFormStream::GetFormClassName() {
  if (FFormClassName.empty()) GetClassAndObjectName();
  return FFormClassName;
}

String TUVOFormStream::GetFormObjectName() {
  if (FFormObjectName.empty()) GetClassAndObjectName();
  return FFormObjectName;
}

bool TUVOFormStream::FindRootProp(const String& APropName, Int64& NameStart) {
  SkipHeader();
  TReader reader(*FStream, 4096);
  ReadRootClassName(reader);
  reader.ReadStr();
  while (!reader.EndOfList()) {
    NameStart = reader.Position();
    if (SameText(Name(reader.ReadStr()), APropName)) return true;
    reader.SkipValue();
  }
  return false;
}

bool TUVOFormStream::RootPropExists(const String& APropName) {
  Int64 nameStart = 0;
  return FindRootProp(APropName, nameStart);
}

Variant TUVOFormStream::GetRootProp(const String& APropName) {
  if (!RootPropExists(APropName)) return Variant::Null();
  Variant value;
  UnderLocale(FLCID, [&] {
    TReader reader(*FStream, 4096);
    if (reader.NextValue() == pantil::vaIdent) {
      reader.ReadValue();
      value = Name(reader.ReadStr());
    } else {
      value = reader.ReadVariant();
    }
  });
  return value;
}

void TUVOFormStream::RemoveRootProp(const String& APropName) {
  Int64 nameStart = 0;
  if (!FindRootProp(APropName, nameStart)) return;
  Int64 end = 0;
  {
    TReader reader(*FStream, 4096);
    reader.SkipValue();
    end = reader.Position();
  }
  const Int64 size = FStream->Size();
  auto* bytes = static_cast<Byte*>(FStream->Memory());
  std::memmove(bytes + nameStart, bytes + end, static_cast<std::size_t>(size - end));
  FStream->SetSize(size - (end - nameStart));
}

void TUVOFormStream::InsertRootStream(TStream& Stream) {
  SkipHeader();
  Int64 at = 0;
  {
    TReader reader(*FStream, 256);
    ReadRootClassName(reader);
    reader.ReadStr();
    at = reader.Position();
  }
  const Int64 size = FStream->Size();
  const Int64 added = Stream.Size();
  FStream->SetSize(size + added);
  auto* bytes = static_cast<Byte*>(FStream->Memory());
  std::memmove(bytes + at + added, bytes + at, static_cast<std::size_t>(size - at));
  Stream.SetPosition(0);
  Stream.ReadBuffer(bytes + at, static_cast<Integer>(added));
}

void TUVOFormStream::SetRootProp(const String& APropName, const Variant& AValue) {
  RemoveRootProp(APropName);
  TMemoryStream entry;
  {
    pantil::TWriter writer(entry, 256);
    writer.WriteUTF8Str(APropName);
    UnderLocale(FLCID, [&] { writer.WriteVariant(AValue); });
  }
  InsertRootStream(entry);
}

const pantil::TClassInfo& UVOPersistentClass() {
  static const pantil::TClassInfo info = [] {
    pantil::TPropInfo obj;
    obj.Name = "Obj";
    obj.Kind = pantil::tkClass;
    obj.GetObject = [](TPersistent& Carrier) {
      return dynamic_cast<TPersistent*>(static_cast<TUVOPersistent&>(Carrier).Obj());
    };
    pantil::TClassInfo carrier;
    carrier.ClassName = "TUVOPersistent";
    carrier.Props.push_back(std::move(obj));
    return carrier;
  }();
  return info;
}

void TUVOFormStream::InsertRootProp(TPersistent& Instance, const String& APropPath) {
  TMemoryStream entries;
  {
    pantil::TWriter writer(entries, 4096);
    UnderLocale(FLCID, [&] {
      if (APropPath.empty()) return writer.WriteProperties(Instance);
      TUVOPersistent carrier;
      carrier.SetObj(&Instance);
      pantil::TPropInfo prop = UVOPersistentClass().Props.front();
      prop.Name = Utf8Prefix(StringToUtf8(APropPath), 255);
      writer.WriteProperty(carrier, prop);
    });
  }
  InsertRootStream(entries);
}

void TUVOFormStream::Error(pantil::TReader&, const String&, bool& Handled) {
  Handled = true;
}

void TUVOFormStream::FindMethod(pantil::TReader&, const String&, void*& Address, bool& Error) {
  Address = nullptr;
  Error = false;
}

TComponent* TUVOFormStream::ReadComponent(TComponent* Instance) {
  SkipHeader();
  TComponent* root = nullptr;
  try {
    UnderLocale(FLCID, [&] {
      pantil::TReader reader(*FStream, 4096);
      reader.OnFindComponentClass = OnFindComponentClass;
      reader.OnFindMethod = {this, &TUVOFormStream::FindMethod};
      reader.OnError = {this, &TUVOFormStream::Error};
      root = reader.ReadRootComponent(Instance);
    });
  } catch (const EAbstractError&) {
    return nullptr;
  }
  return root;
}

void TUVOFormStream::GetValues(TUVOFormValues& Values) {
  Values.Clear();
  SkipHeader();
  TReader reader(*FStream, 4096);
  reader.ReadSignature();
  TExtraction(reader, Values).ReadObject(String(), 0, 0);
}

void TUVOFormStream::GetData(uvobase::TUVOStringObjectList& AList) {
  AList.Clear();
  TUVOFormValues values;
  GetValues(values);
  for (Integer i = 0; i < values.Count(); ++i) {
    auto data = std::make_unique<TUVOFormDataString>();
    data->SetOrigText(String(values.Text(i)));
    data->SetObjClass(values.ObjClass(i));
    data->SetOpen(values.Open(i));
    data->SetClose(values.Close(i));
    AList.AddObject(String(values.Path(i)), data.get());
    data.release();
  }
}

String UVOEncodeFormString(const String& S) {
  if (S == u"''") return S;
  String out;
  std::size_t i = 0;
  while (i < S.size()) {
    const std::size_t quote = S.find(u'\'', i);
    if (quote == String::npos) break;
    out.append(S, i, quote - i);
    bool open = false;
    std::size_t j = quote + 1;
    for (; j < S.size(); ++j) {
      const Char c = S[j];
      if (c == u'\'') {
        if (j + 1 < S.size() && S[j + 1] == u'\'') {
          if (!open) out += u'\'';
          open = true;
          out += u"''";
          ++j;
          continue;
        }
        break;
      }
      if (c >= 32 && c <= 127) {
        if (!open) out += u'\'';
        open = true;
        out += c;
      } else {
        if (open) out += u'\'';
        open = false;
        out += u"#" + IntToStr(c);
      }
    }
    if (j < S.size() && open) out += u'\'';
    i = j + 1;
  }
  if (i < S.size()) out.append(S, i, String::npos);
  return out;
}

namespace {

// Text as a form-text literal: "''" when empty, else quoted runs of the
// characters from First to 127 (a quote doubled) and every other character
// as #code.
std::string RecodeLiteral(const String& Text, Char First) {
  if (Text.empty()) return "''";
  std::string out;
  bool open = false;
  for (Char c : Text) {
    const bool quoted = c >= First && c <= 127;
    if (quoted != open) out += '\'';
    open = quoted;
    if (quoted)
      out.append(c == u'\'' ? 2 : 1, static_cast<char>(c));
    else
      out += "#" + std::to_string(c);
  }
  if (open) out += '\'';
  return out;
}

// The quoted string that starts at In[I] (its opening quote), doubled quotes
// standing for one; I ends behind its closing quote, or at the end of an
// unterminated one.
std::string QuotedBytes(const std::string& In, std::size_t& I) {
  std::string bytes;
  for (++I; I < In.size(); ++I) {
    if (In[I] != '\'') {
      bytes += In[I];
    } else if (I + 1 < In.size() && In[I + 1] == '\'') {
      bytes += In[++I];
    } else {
      ++I;
      break;
    }
  }
  return bytes;
}

bool IsDigit(const std::string& In, std::size_t I) {
  return I < In.size() && In[I] >= '0' && In[I] <= '9';
}

bool StartsCode(const std::string& In, std::size_t I) {
  return In[I] == '#' && IsDigit(In, I + 1);
}

// Copies Input to Output from their positions, with every literal re-coded:
// ReadLiteral is called at each character and answers whether a literal
// starts there, having appended its re-coded form and stepped past it.
template <class Literal>
void Recode(TStream& Input, TStream& Output, Literal&& ReadLiteral) {
  std::string in(static_cast<std::size_t>(std::max<Int64>(Input.Size() - Input.Position(), 0)), '\0');
  if (!in.empty()) Input.ReadBuffer(in.data(), static_cast<Integer>(in.size()));
  std::string out;
  for (std::size_t i = 0; i < in.size();)
    if (!ReadLiteral(in, i, out)) out += in[i++];
  if (!out.empty()) Output.WriteBuffer(out.data(), static_cast<Integer>(out.size()));
}

}  // namespace

bool StartsFormLiteral(const std::string& In, std::size_t I) {
  return I < In.size() && (In[I] == '\'' || StartsCode(In, I));
}

String ReadFormLiteral(const std::string& In, std::size_t& I) {
  String text;
  while (StartsFormLiteral(In, I)) {
    if (In[I] == '\'') {
      for (char byte : QuotedBytes(In, I)) text += static_cast<Char>(static_cast<unsigned char>(byte));
      continue;
    }
    const std::size_t at = I++;
    std::uint32_t code = 0;
    for (; IsDigit(In, I); ++I) {
      code = code * 10 + static_cast<std::uint32_t>(In[I] - '0');
      if (code > 0xFFFF) throw pantil::EParserError(Format(SInvalidCharCode, {static_cast<Integer>(at)}));
    }
    text += static_cast<Char>(code);
  }
  return text;
}

void UVOFormEncode(TStream& Input, TStream& Output, Cardinal) {
  Recode(Input, Output, [](const std::string& In, std::size_t& I, std::string& Out) {
    if (In[I] != '\'') return false;
    Out += RecodeLiteral(win::AnsiToString(QuotedBytes(In, I)), 32);
    return true;
  });
}

void UVOFormDecode(TStream& Input, TStream& Output, Cardinal) {
  Recode(Input, Output, [](const std::string& In, std::size_t& I, std::string& Out) {
    if (!StartsFormLiteral(In, I)) return false;
    Out += RecodeLiteral(ReadFormLiteral(In, I), 33);
    return true;
  });
}

}  // namespace mfm160
