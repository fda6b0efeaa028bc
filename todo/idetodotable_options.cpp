// The HTML table's layout as a component stream, kept in the host's settings
// file as the hexadecimal text of its bytes.
#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodotable.h"

namespace tasknotes {

namespace {

const String sOptions = u"HTMLTableOptions";
// Both tables are indexed by the enum's value: SaveToBytes looks up ColTypeNames[FColType], and
// loading casts the found index back. Their order must therefore follow TColType and TVAlignment.
// The words themselves are stored, so a renamed one is no longer recognised in settings written
// earlier.
const char* const ColTypeNames[] = {"ctActionItem", "ctStatus", "ctPriority", "ctOwner", "ctCategory", "ctModule"};
const char* const VAlignNames[] = {"vaTop", "vaMiddle", "vaBottom", "vaBaseline"};
constexpr Integer BufSize = 4096;

std::string StreamBytes(rtl::TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size()));
}

// A view that owns nothing. Callers pass temporaries such as the result of StreamBytes, which live
// just until the end of the full expression, so the view must be used up within the same call.
std::span<const rtl::Byte> AsBytes(const std::string& Bytes) {
  return {reinterpret_cast<const rtl::Byte*>(Bytes.data()), Bytes.size()};
}

// One object written as a component stream: its class, its name and what
// Write puts between them and the two end markers.
template <class F>
std::string WriteObject(std::string_view ClassName, std::string_view Name, F Write) {
  rtl::TMemoryStream stream;
  {
    // The inner scope destroys the writer before the stream's bytes are taken, so nothing can
    // still be waiting in its buffer when StreamBytes copies them.
    pantil::TWriter writer(stream, BufSize);
    writer.WriteSignature();
    writer.WriteStr(ClassName);
    writer.WriteStr(Name);
    Write(writer);
    // The first marker ends the property list, and that is where the loop in ReadObject stops. The
    // second closes the object and is not read back here.
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  return StreamBytes(stream);
}

// Reads an object written by WriteObject, handing each property's name to
// Read, which reads its value (or leaves it, to be skipped).
template <class F>
void ReadObject(const std::string& Bytes, std::string_view ClassName, F Read) {
  rtl::TMemoryStream stream;
  stream.Write(Bytes.data(), static_cast<Integer>(Bytes.size()));
  stream.SetPosition(0);
  pantil::TReader reader(stream, BufSize);
  reader.ReadSignature();
  if (reader.ReadStr() != ClassName) throw rtl::Exception(u"Invalid stream format");
  // The object's name is read just to move past it; columns are told apart by their position in
  // the table's stream.
  reader.ReadStr();
  while (!reader.EndOfList()) {
    const std::string name = reader.ReadStr();
    // Read must return false without having touched the value, because SkipValue then consumes it.
    // Unknown properties are thus passed over and the next name is read from the right place.
    if (!Read(reader, name)) reader.SkipValue();
  }
}

void WriteBool(pantil::TWriter& Writer, bool Value) {
  Writer.WriteIdent(Value ? "True" : "False");
}

// A boolean is stored as its marker alone, so nothing follows to be read. A marker other than
// vaTrue counts as false.
bool ReadBool(pantil::TReader& Reader) {
  return Reader.ReadValue() == pantil::vaTrue;
}

String ReadString(pantil::TReader& Reader) {
  return Reader.ReadStringOf(Reader.ReadValue());
}

std::string ReadBinary(pantil::TReader& Reader) {
  if (Reader.ReadValue() != pantil::vaBinary) throw rtl::Exception(u"Invalid property value");
  const std::vector<rtl::Byte> data = Reader.ReadBinaryData();
  return std::string(data.begin(), data.end());
}

// The index of Ident among Names; Default when it is none of them.
template <std::size_t N>
Integer IdentIndex(pantil::TReader& Reader, const char* const (&Names)[N], Integer Default) {
  // The identifier is consumed even when it matches no name, so the stream stands at the next
  // property either way. For example "ctOwner" gives 3 with ColTypeNames.
  const std::string ident = Reader.ReadIdentOf(Reader.ReadValue());
  for (std::size_t i = 0; i < N; ++i)
    if (ident == Names[i]) return static_cast<Integer>(i);
  return Default;
}

String ToHex(const std::string& Bytes) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  String hex;
  // The bytes are taken as unsigned because a negative char would index before the digits. The
  // high half comes first: byte 0x4A becomes "4A".
  for (const unsigned char b : Bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

std::string FromHex(const String& Hex) {
  auto digit = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    throw rtl::Exception(u"Invalid binary value");
  };
  // An odd length is refused before the loop, which reads Hex[i + 1] unchecked. "4A" gives 4 * 16
  // + 10 = 74. An empty text gives no bytes.
  if (Hex.size() % 2 != 0) throw rtl::Exception(u"Invalid binary value");
  std::string bytes;
  for (std::size_t i = 0; i < Hex.size(); i += 2) bytes += static_cast<char>(digit(Hex[i]) * 16 + digit(Hex[i + 1]));
  return bytes;
}

}  // namespace

// The property names are the stored format and must match the ones compared in LoadFromBytes.
// Their order is free, since reading goes by name.
std::string THTMLColumn::SaveToBytes(std::string_view Name) const {
  return WriteObject("THTMLColumn", Name, [this](pantil::TWriter& W) {
    W.WriteStr("Align");
    W.WriteInteger(FAlign);
    W.WriteStr("ColType");
    W.WriteIdent(ColTypeNames[FColType]);
    W.WriteStr("Height");
    W.WriteInteger(FHeight);
    W.WriteStr("RefString");
    W.WriteString(FRefString);
    W.WriteStr("Title");
    W.WriteString(FTitle);
    W.WriteStr("VAlign");
    W.WriteIdent(VAlignNames[FVAlign]);
    W.WriteStr("Visible");
    WriteBool(W, FVisible);
    W.WriteStr("Width");
    W.WriteInteger(FWidth);
    W.WriteStr("Wrap");
    WriteBool(W, FWrap);
    W.WriteStr("Font");
    // The font is one binary property holding a stream of its own. Its five values carry no names,
    // so LoadFromBytes must read them in exactly this order.
    rtl::TMemoryStream font;
    {
      pantil::TWriter writer(font, BufSize);
      writer.WriteInteger(FFont.Size);
      writer.WriteString(FFont.Face);
      WriteBool(writer, FFont.Bold);
      WriteBool(writer, FFont.Italic);
      writer.WriteInteger(FFont.Color);
    }
    W.WriteBinary(AsBytes(StreamBytes(font)));
  });
}

// Fields are set as their properties arrive, so a property absent from Bytes keeps its present
// value. An exception midway leaves the earlier fields already changed.
void THTMLColumn::LoadFromBytes(const std::string& Bytes) {
  ReadObject(Bytes, "THTMLColumn", [this](pantil::TReader& R, const std::string& Name) {
    if (Name == "Align")
      FAlign = R.ReadInteger();
    else if (Name == "ColType")
      FColType = static_cast<TColType>(IdentIndex(R, ColTypeNames, FColType));
    else if (Name == "Height")
      FHeight = R.ReadInteger();
    else if (Name == "RefString")
      FRefString = ReadString(R);
    else if (Name == "Title")
      FTitle = ReadString(R);
    else if (Name == "VAlign")
      FVAlign = static_cast<TVAlignment>(IdentIndex(R, VAlignNames, FVAlign));
    else if (Name == "Visible")
      FVisible = ReadBool(R);
    else if (Name == "Width")
      FWidth = R.ReadInteger();
    else if (Name == "Wrap")
      FWrap = ReadBool(R);
    else if (Name == "Font") {
      rtl::TMemoryStream font;
      const std::string bytes = ReadBinary(R);
      font.Write(bytes.data(), static_cast<Integer>(bytes.size()));
      font.SetPosition(0);
      pantil::TReader reader(font, BufSize);
      FFont.Size = reader.ReadInteger();
      FFont.Face = ReadString(reader);
      FFont.Bold = ReadBool(reader);
      FFont.Italic = ReadBool(reader);
      FFont.Color = reader.ReadInteger();
    } else
      return false;
    return true;
  });
  // The fields above were set directly and not through the setters, so the tags are rebuilt once,
  // when the new values are complete.
  BuildTags();
}

std::string THTMLTable::SaveToBytes() const {
  return WriteObject("THTMLTable", "", [this](pantil::TWriter& W) {
    W.WriteStr("Align");
    W.WriteInteger(FAlign);
    W.WriteStr("BackgroundColor");
    W.WriteInteger(FBColor);
    W.WriteStr("BorderWidth");
    W.WriteInteger(FBorder);
    W.WriteStr("Caption");
    W.WriteString(FCaption);
    W.WriteStr("CellPadding");
    W.WriteInteger(FCellPadding);
    W.WriteStr("CellSpacing");
    W.WriteInteger(FCellSpacing);
    W.WriteStr("Width");
    W.WriteInteger(FWidth);
    W.WriteStr("Columns");
    rtl::TMemoryStream columns;
    {
      pantil::TWriter writer(columns, BufSize);
      // Each column is a complete object wrapped as one binary value, named by its index: column 0
      // is "a" and column 5 is "f". The reader relies on the order of the blocks and ignores these
      // letters.
      for (std::size_t i = 0; i < FColumns.size(); ++i)
        writer.WriteBinary(AsBytes(FColumns[i]->SaveToBytes(std::string(1, static_cast<char>('a' + i)))));
    }
    W.WriteBinary(AsBytes(StreamBytes(columns)));
  });
}

// Changes the table in place, so a damaged stream can leave it half read. LoadTableOptions
// therefore reads into a table of its own first.
void THTMLTable::LoadFromBytes(const std::string& Bytes) {
  ReadObject(Bytes, "THTMLTable", [this](pantil::TReader& R, const std::string& Name) {
    if (Name == "Align")
      FAlign = R.ReadInteger();
    else if (Name == "BackgroundColor")
      FBColor = R.ReadInteger();
    else if (Name == "BorderWidth")
      FBorder = R.ReadInteger();
    else if (Name == "Caption")
      FCaption = ReadString(R);
    else if (Name == "CellPadding")
      FCellPadding = R.ReadInteger();
    else if (Name == "CellSpacing")
      FCellSpacing = R.ReadInteger();
    else if (Name == "Width")
      FWidth = R.ReadInteger();
    else if (Name == "Columns") {
      // The six columns one after another, each read back into its own.
      rtl::TMemoryStream columns;
      const std::string bytes = ReadBinary(R);
      columns.Write(bytes.data(), static_cast<Integer>(bytes.size()));
      columns.SetPosition(0);
      pantil::TReader reader(columns, BufSize);
      for (const auto& column : FColumns) column->LoadFromBytes(ReadBinary(reader));
    } else
      return false;
    return true;
  });
}

// Without a table nothing is written and the stored value stays as it was.
void SaveTableOptions() {
  if (!HTMLTable()) return;
  hostkit::AppIniFile().WriteString(sSection, sOptions, ToHex(HTMLTable()->SaveToBytes()));
}

void LoadTableOptions() {
  const String hex = hostkit::AppIniFile().ReadString(sSection, sOptions, {});
  if (!HTMLTable() || hex.empty()) return;
  // A damaged value leaves the table as it is.
  THTMLTable read;
  // Both a malformed hexadecimal text and a bad stream raise rtl::Exception, so one handler covers
  // the decoding and the reading.
  try {
    read.LoadFromBytes(FromHex(hex));
  } catch (const rtl::Exception&) {
    return;
  }
  // Reached only after the whole value has been read. Because the table read into starts from the
  // defaults, a property absent from the stored value takes its default here, not the current
  // table's setting.
  HTMLTable()->Assign(read);
}

}  // namespace tasknotes
