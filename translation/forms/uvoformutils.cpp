/*
 * Keeps a form in memory as a resource-layout stream and edits it by moving bytes inside that
 * stream. Loading ends in CheckFormat, which brings the content to this layout; the property
 * methods then skip the header, let a TReader find byte offsets and cut or insert there. They
 * share FStream and its position, so a load comes first, and a step that relies on the position
 * must directly follow the one that set it. Text conversion and the coding of root property values
 * run under the form's locale. The literal functions at the end work on text alone.
 */
#include "translation/forms/uvoformutils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "translation/forms/uvoformextraction.h"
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
  // Bytes[end] is the first byte to be cut off; while it is a continuation byte, the cut lies
  // inside a character and moves back. With Max 255 and a two-byte character at 254 and 255, end
  // drops to 254 and the whole character goes.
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

// Tells the forms apart by their first bytes: the filer signature means binary, FF 0A a resource,
// and anything else, even content shorter than two bytes, is parsed as text. Whichever it was,
// FStream ends up with a resource header in front, which SkipHeader relies on.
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
    // Memory is asked for after SetSize, since growing may move the block. The ranges overlap,
    // hence memmove: with a 20-byte header, a form of 100 bytes slides from 0..99 to 20..119
    // before the header fills 0..19.
    auto* bytes = static_cast<Byte*>(FStream->Memory());
    std::memmove(bytes + header.Size(), bytes, static_cast<std::size_t>(size));
    std::memcpy(bytes, header.Memory(), static_cast<std::size_t>(header.Size()));
  } else if (got >= 2 && head[0] == 0xFF && head[1] == 0x0A) {
    FOrigFormat = fsResource;
  } else {
    FOrigFormat = fsText;
    // The text is still being read from FStream while the result is written, so the result needs a
    // stream of its own and replaces FStream once the conversion has returned.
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

// fsSame writes nothing here; SaveToStream resolves it to the loaded form before calling.
void TUVOFormStream::ConvertFormat(TStream& Stream, TUVOFormStreamFormat AFormat) {
  switch (AFormat) {
    case fsBinary: {
      SkipHeader();
      const Int64 rest = FStream->Size() - FStream->Position();
      Stream.SetSize(rest);
      Stream.SetPosition(0);
      // To CopyFrom a count of 0 means the whole source from its start, as the resource case below
      // uses it, so an empty rest must not be passed on.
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

// A resource goes in at Stream's current position, whereas ConvertFormat starts at 0. Before the
// first load FOrigFormat is itself fsSame, and asking for fsSame then writes nothing.
void TUVOFormStream::SaveToStream(TStream& Stream, TUVOFormStreamFormat AFormat) {
  if (AFormat == fsSame) AFormat = FOrigFormat;
  if (AFormat == fsResource)
    Stream.CopyFrom(*FStream, 0);
  else
    ConvertFormat(Stream, AFormat);
}

void TUVOFormStream::SaveToFile(const String& FileName, TUVOFormStreamFormat AFormat) {
  // The output is built in memory first, so a conversion that raises leaves the file on disk as it
  // was.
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
  // A root without a name leaves this field empty, so the stream is read again on each call.
  if (FFormObjectName.empty()) GetClassAndObjectName();
  return FFormObjectName;
}

bool TUVOFormStream::FindRootProp(const String& APropName, Int64& NameStart) {
  SkipHeader();
  TReader reader(*FStream, 4096);
  ReadRootClassName(reader);
  reader.ReadStr();
  while (!reader.EndOfList()) {
    // Taken before the name is read, as a position in FStream with the resource header counted in,
    // so callers can use it as an index into Memory(). After a miss it holds the start of the last
    // property passed, if there was one.
    NameStart = reader.Position();
    // Returns with the value still unread. The reader buffers ahead, but gives the unread part
    // back when it is destroyed; GetRootProp and RemoveRootProp depend on that and open a new
    // reader at the value.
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
    // NextValue only peeks. For an identifier, ReadValue consumes the type byte and ReadStr then
    // takes the name behind it.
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
  // Closes the gap over the name and its value together. With nameStart 60, end 85 and size 1000,
  // bytes 85..999 move down to 60 and the size becomes 975.
  std::memmove(bytes + nameStart, bytes + end, static_cast<std::size_t>(size - end));
  FStream->SetSize(size - (end - nameStart));
}

// Stream must hold bare name and value pairs without an end-of-list mark, which would end the
// root's property list early and hide the properties behind it.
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
  // Opens a gap right behind the object's name. With at 60, added 25 and size 975, bytes 60..974
  // move up to 85 and the new entries fill 60..84.
  std::memmove(bytes + at + added, bytes + at, static_cast<std::size_t>(size - at));
  Stream.SetPosition(0);
  Stream.ReadBuffer(bytes + at, static_cast<Integer>(added));
}

void TUVOFormStream::SetRootProp(const String& APropName, const Variant& AValue) {
  // The old entry goes first, as the insertion below does not look for one of the same name and
  // the root would then list the property twice.
  RemoveRootProp(APropName);
  TMemoryStream entry;
  {
    // The writer is buffered and hands its last bytes to entry when it is destroyed, so its block
    // must close before entry is inserted.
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
      // Gives nil when the carried object is unset or is no TPersistent. The carrier itself is
      // cast unchecked, so this entry fits TUVOPersistent instances alone.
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
      // A copy, because the class entry is one static object shared by all calls and must keep the
      // name Obj.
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
    // Other exceptions pass on to the caller. The previous locale is already back, since
    // UnderLocale's guard ran during unwinding.
    return nullptr;
  }
  return root;
}

void TUVOFormStream::GetValues(TUVOFormValues& Values) {
  Values.Clear();
  SkipHeader();
  TUVOFormExtraction extraction(*FStream, Values);
  // The body is empty because Next itself stores what it finds in Values.
  while (extraction.Next()) {
  }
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
    // The unique_ptr still owns the object during this call, so it is freed if the list raises;
    // ownership is given up only after the entry is in.
    AList.AddObject(String(values.Path(i)), data.get());
    data.release();
  }
}

String UVOEncodeFormString(const String& S) {
  // The loop below would find nothing between the quotes, never open a run and return an empty
  // string.
  if (S == u"''") return S;
  String out;
  std::size_t i = 0;
  while (i < S.size()) {
    const std::size_t quote = S.find(u'\'', i);
    if (quote == String::npos) break;
    out.append(S, i, quote - i);
    // Tracks whether the output is inside a quoted run, which is opened only when a character
    // needs it. For 'aéb' the run closes before é and opens again after it, giving 'a'#233'b'.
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
    // An unterminated string leaves j at the end of S and gets no closing quote; i then passes the
    // end, which stops the loop and skips the tail copy.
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
    // One quote serves for opening and closing, written whenever the kind of character changes.
    // The text a b gives 'a b' with First 32, but 'a'#32'b' with First 33.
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
  // ReadLiteral must move i forward whenever it answers true, or this loop would not end.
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
      // Going through unsigned char keeps bytes above 127 from being sign-extended: E9 becomes
      // character 233, not FFE9.
      for (char byte : QuotedBytes(In, I)) text += static_cast<Char>(static_cast<unsigned char>(byte));
      continue;
    }
    const std::size_t at = I++;
    std::uint32_t code = 0;
    for (; IsDigit(In, I); ++I) {
      code = code * 10 + static_cast<std::uint32_t>(In[I] - '0');
      // Tested after each digit, so code stays below 655360 and cannot wrap however many digits
      // follow. The offset reported is that of the #.
      if (code > 0xFFFF) throw pantil::EParserError(Format(SInvalidCharCode, {static_cast<Integer>(at)}));
    }
    text += static_cast<Char>(code);
  }
  return text;
}

void UVOFormEncode(TStream& Input, TStream& Output, Cardinal) {
  Recode(Input, Output, [](const std::string& In, std::size_t& I, std::string& Out) {
    // Codes outside quotes are not taken as literals here and are copied as they stand, so
    // 'a'#13'b' comes out unchanged.
    if (In[I] != '\'') return false;
    Out += RecodeLiteral(win::AnsiToString(QuotedBytes(In, I)), 32);
    return true;
  });
}

void UVOFormDecode(TStream& Input, TStream& Output, Cardinal) {
  Recode(Input, Output, [](const std::string& In, std::size_t& I, std::string& Out) {
    if (!StartsFormLiteral(In, I)) return false;
    // Adjacent strings and codes are joined before re-coding, so 'a'#98 becomes 'ab'.
    Out += RecodeLiteral(ReadFormLiteral(In, I), 33);
    return true;
  });
}

}  // namespace mfm160
