// Binary component stream to form text.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_floats.h"
#include "platform/pantil/classes_reader.h"

namespace pantil {

namespace {

// Checked only at line ends, so the buffer may pass 65536 bytes by the rest of a line before it is
// written out.
constexpr std::size_t kFlushAt = 1 << 16;
// Counted in UTF-16 units of the value, not in characters of the text: 130 units are written as
// pieces of 64, 64 and 2.
constexpr std::size_t kStringChunk = 64;
constexpr std::size_t kBinaryLineBytes = 32;

// Walks the stream once by recursive descent. The reading and the writing go in step: what is
// taken from reader_ is appended to text_ at once, so the methods must be called in the order in
// which the stream stores things.
class TTextWriter {
 public:
  TTextWriter(TStream& Input, TStream& Output) : reader_(Input, 4096), output_(Output) {}

  // Takes the signature and one root object. The last Flush is needed because NewLine writes only
  // when the buffer is full.
  void Convert() {
    reader_.ReadSignature();
    ConvertObject(0);
    Flush();
  }

 private:
  void Flush() {
    output_.WriteBuffer(text_.data(), static_cast<Integer>(text_.size()));
    text_.clear();
  }
  void Put(std::string_view s) { text_.append(s); }
  void Put(char c) { text_.push_back(c); }
  void Indent(int Level) { text_.append(static_cast<std::size_t>(Level) * 2, ' '); }
  void NewLine() {
    text_.append("\r\n");
    if (text_.size() >= kFlushAt) Flush();
  }
  // 24 characters hold the longest value, 19 digits and a sign, so the conversion cannot run out
  // of room.
  void PutInteger(Int64 Value) {
    char buf[24];
    Put(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, Value).ptr - buf)));
  }

  // A name goes into the text as it is, so it must read back as one name:
  // a word of name characters, dotted parts allowed, and no keyword where
  // the parser would take it as one.
  void PutName(const std::string& Name, Int64 At, bool Property = false) {
    // A dot counts only when the start of another name follows: "Font.Name" passes, while "Font.",
    // "Font..Name" and "Font.1" are refused.
    bool valid = !Name.empty() && IsNameStart(static_cast<unsigned char>(Name[0]));
    for (std::size_t i = 1; valid && i < Name.size(); ++i) {
      const auto c = static_cast<unsigned char>(Name[i]);
      valid =
          IsNameChar(c) || (c == '.' && i + 1 < Name.size() && IsNameStart(static_cast<unsigned char>(Name[i + 1])));
    }
    // A property name stands where the text may also have the end of the object or a child object.
    // The whole name is compared, so "END" is refused but "End.Left" passes.
    if (valid && Property) {
      for (const char* keyword : {"end", "object", "inherited", "inline"}) valid = valid && !SameName(Name, keyword);
    }
    if (!valid) reader_.Fail(Format(SInvalidName, {static_cast<Integer>(At)}));
    Put(Name);
  }
  // Setting bit 0x20 folds ASCII case: 'E' (0x45) becomes 'e' (0x65). Against a word made of
  // letters only, no other character can match by this.
  static bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
  }

  void ConvertObject(int Level) {
    if (Level > kMaxNesting) reader_.Fail(SNestedTooDeep);
    TFilerFlags flags = 0;
    Integer position = -1;
    reader_.ReadPrefix(flags, position);
    // Taken after the prefix, so a bad class name and a bad object name both report the offset
    // where the class name starts.
    const Int64 at = reader_.Position();
    const std::string className = reader_.ReadStr();
    const std::string objectName = reader_.ReadStr();
    Indent(Level);
    // The inherited flag wins when both flags are set.
    Put(flags & ffInherited ? "inherited " : flags & ffInline ? "inline " : "object ");
    if (!objectName.empty()) {
      PutName(objectName, at);
      Put(": ");
    }
    PutName(className, at);
    if (flags & ffChildPos) {
      Put(" [");
      PutInteger(position);
      Put(']');
    }
    NewLine();
    while (!reader_.EndOfList()) ConvertProperty(Level + 1);
    // Two lists follow the names, first the properties and then the child objects, and each has
    // its own end byte.
    reader_.ReadListEnd();
    while (!reader_.EndOfList()) ConvertObject(Level + 1);
    reader_.ReadListEnd();
    Indent(Level);
    Put("end");
    NewLine();
  }

  void ConvertProperty(int Level) {
    Indent(Level);
    const Int64 at = reader_.Position();
    PutName(reader_.ReadStr(), at, true);
    Put(" = ");
    ConvertValue(Level);
    NewLine();
  }

  // Refuses a value whose text does not give back the same bits, which also keeps -0.0 apart from
  // 0.0. Bytes is the stored size, not sizeof: a long double has padding after its ten bytes, and
  // comparing that could refuse a good value.
  template <class Float>
  void PutFloat(Float Value, std::size_t Bytes, const char* Suffix, Int64 At) {
    const std::string text = FloatToText(Value);
    Float back{};
    // Non-finite values and 80-bit encodings no number names have no text.
    if (!TextToFloat(text, back) || std::memcmp(&back, &Value, Bytes) != 0)
      reader_.Fail(Format(SInvalidFloat, {static_cast<Integer>(At)}));
    Put(FloatLiteralText(Value));
    Put(Suffix);
  }

  void PutCurrency(Int64 Value) {
    Put(CurrencyText(Value));
    Put('c');
  }

  // Printable ASCII goes inside quotes and everything else out as # and its number, so It's
  // becomes 'It'#39's'. A character stored as a surrogate pair gives two numbers.
  void PutString(const String& Value, int Level) {
    if (Value.empty()) return Put("''");
    for (std::size_t start = 0; start < Value.size(); start += kStringChunk) {
      if (start > 0) {
        Put(" +");
        NewLine();
        Indent(Level + 1);
      }
      // Tells whether a quote is open. It starts anew for each piece, because the quote is closed
      // before the " +" that joins the next one.
      bool quoted = false;
      for (std::size_t i = start; i < std::min(Value.size(), start + kStringChunk); ++i) {
        const Char c = Value[i];
        const bool plain = c >= 32 && c < 127 && c != u'\'';
        if (plain != quoted) {
          Put('\'');
          quoted = plain;
        }
        if (plain) {
          Put(static_cast<char>(c));
        } else {
          Put('#');
          PutInteger(c);
        }
      }
      if (quoted) Put('\'');
    }
  }

  // The data is taken from the stream a piece at a time: a picture of
  // megabytes needs no copy of its own on the way to the text.
  void PutBinary(int Level) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // A whole number of lines, so that counting from zero in each piece still breaks the text
    // after every 32 bytes of the value.
    Byte piece[kBinaryLineBytes * 128];
    Int64 left = reader_.ReadBinarySize();
    Put('{');
    while (left > 0) {
      const Int64 count = std::min<Int64>(left, sizeof piece);
      reader_.Read(piece, count);
      left -= count;
      for (Int64 i = 0; i < count; ++i) {
        // The break comes before the digits, so the closing brace stays on the last line and an
        // empty value is written as {}.
        if (i % kBinaryLineBytes == 0) {
          NewLine();
          Indent(Level + 1);
        }
        Put(kHex[piece[i] >> 4]);
        Put(kHex[piece[i] & 15]);
      }
    }
    Put('}');
  }

  // Level is both the indentation and the measure of nesting: a list's elements are one deeper,
  // the properties of a collection's item two.
  void ConvertValue(int Level, bool InList = false) {
    if (Level > kMaxNesting) reader_.Fail(SNestedTooDeep);
    const Int64 at = reader_.Position();
    const TValueType tag = reader_.ReadValue();
    switch (tag) {
      case vaList:
        return PutList(Level);
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        return PutInteger(reader_.ReadIntegerOf(tag));
      case vaExtended:
        return PutFloat(reader_.ReadExtendedData(), 10, "", at);
      case vaSingle:
        return PutFloat(reader_.ReadSingleData(), 4, "s", at);
      case vaDate:
        return PutFloat(reader_.ReadDoubleData(), 8, "d", at);
      case vaCurrency:
        return PutCurrency(reader_.ReadCurrencyData());
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String:
        return PutString(reader_.ReadStringOf(tag), Level);
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull: {
        // A zero byte has ended the list before this point, but an identifier spelled Null gets
        // here, and so does the byte 0x80, which the reader masks to vaNull.
        const std::string ident = reader_.ReadIdentOf(tag);
        // Null inside a list would read back as the list's end.
        if (InList && SameName(ident, "Null")) reader_.Fail(Format(SInvalidName, {static_cast<Integer>(at)}));
        return PutName(ident, at);
      }
      case vaBinary:
        return PutBinary(Level);
      case vaSet:
        return PutSet(at);
      case vaCollection:
        return PutCollection(Level);
    }
  }

  void PutList(int Level) {
    Put('(');
    while (!reader_.EndOfList()) {
      NewLine();
      Indent(Level + 1);
      ConvertValue(Level + 1, true);
    }
    reader_.ReadListEnd();
    Put(')');
  }

  // At: where the set's value starts, for the error a bad name reports.
  void PutSet(Int64 At) {
    Put('[');
    const auto names = reader_.ReadSetData();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) Put(", ");
      PutName(names[i], At);
    }
    Put(']');
  }

  // Items, each with its properties and its index when stored.
  void PutCollection(int Level) {
    Put('<');
    while (!reader_.EndOfList()) {
      NewLine();
      Indent(Level + 1);
      Put("item");
      // The index is optional and only peeked at, so that without one the list tag is still unread
      // for ReadListBegin.
      if (const TValueType next = reader_.NextValue(); next == vaInt8 || next == vaInt16 || next == vaInt32) {
        Put(" [");
        PutInteger(reader_.ReadInteger());
        Put(']');
      }
      reader_.ReadListBegin();
      NewLine();
      while (!reader_.EndOfList()) ConvertProperty(Level + 2);
      reader_.ReadListEnd();
      // No line break follows: the next item starts its own line, and the closing bracket stands
      // right after the last "end".
      Indent(Level + 1);
      Put("end");
    }
    reader_.ReadListEnd();
    Put('>');
  }

  TReader reader_;
  TStream& output_;
  std::string text_;
};

}  // namespace

void ObjectBinaryToText(TStream& Input, TStream& Output) {
  // When the temporary goes, its reader sets Input to the first byte after the root object,
  // although it may have buffered further.
  TTextWriter(Input, Output).Convert();
}

void ObjectResourceToText(TStream& Input, TStream& Output) {
  Input.ReadResHeader();
  ObjectBinaryToText(Input, Output);
}

}  // namespace pantil
