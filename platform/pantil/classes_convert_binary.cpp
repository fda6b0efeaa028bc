// Form text to binary component stream, and the layouts around both.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_floats.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace pantil {

namespace {

// clang-format off
const String SParseError = u"%s on line %d";
// clang-format on

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
// Returns the digit's value, 'b' giving 11, or -1, which callers use to stop or to refuse the
// text.
int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
// Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65). This is exact as long as one side is all
// letters, as the keywords passed here are. The sizes are compared first because std::equal reads
// b to the length of a.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// toChar stands for any single character that starts none of the other tokens.
enum TToken { toEOF, toSymbol, toString, toInteger, toFloat, toChar };

// The form text's tokens, one ahead.
class TTextParser {
 public:
  explicit TTextParser(std::string_view Text) : text_(Text) {
    // The byte-order mark decides how AppendRun decodes quoted text, so it is looked for before
    // the first token is read.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
      utf8_ = true;
      pos_ = 3;
    }
    // The first token is ready once the parser is constructed, so a text that starts with a
    // malformed token already raises here.
    Next();
  }

  TToken Token() const { return token_; }
  char Char() const { return char_; }
  const std::string& Symbol() const { return symbol_; }
  const String& Str() const { return string_; }
  Int64 IntValue() const { return integer_; }
  // Shares symbol_ with identifiers: the number's characters without the suffix, good until the
  // next token is read.
  const std::string& FloatText() const { return symbol_; }
  char Suffix() const { return suffix_; }
  bool IsChar(char c) const { return token_ == toChar && char_ == c; }
  bool IsSymbol(std::string_view Word) const { return token_ == toSymbol && SameWord(symbol_, Word); }

  // No token spans a line break, so line_ is still the line of the current token when the error is
  // raised.
  [[noreturn]] void Error(const String& What) const { throw EParserError(Format(SParseError, {What, line_})); }
  void Expect(char c) {
    if (!IsChar(c)) Error(Format(u"'%s' expected", {String(1, static_cast<char16_t>(c))}));
    Next();
  }
  std::string ExpectSymbol() {
    if (token_ != toSymbol) Error(u"Identifier expected");
    if (symbol_.size() > 255) Error(u"Identifier longer than 255 bytes");
    // Taken out before Next, which may overwrite symbol_.
    std::string s = std::move(symbol_);
    Next();
    return s;
  }
  Int64 ExpectInteger() {
    if (token_ != toInteger || suffix_ != 0) Error(u"Integer expected");
    const Int64 value = integer_;
    Next();
    return value;
  }

  // The bytes of a binary value up to the closing brace, which is consumed.
  std::vector<Byte> BinaryData() {
    // To be called while '{' is the current token: pos_ then stands right behind it, and the
    // digits are read straight from the text instead of as tokens.
    std::vector<Byte> data;
    // Megabytes of data are not to be moved again and again as they grow:
    // the brace ends the digits, two a byte, blanks between them.
    if (const std::size_t end = text_.find('}', pos_); end != std::string_view::npos) data.reserve((end - pos_) / 2);
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size()) Error(u"Unterminated binary value");
      if (text_[pos_] == '}') break;
      const int high = HexDigit(static_cast<unsigned char>(text_[pos_]));
      // The two digits of a byte must touch: "4A 4B" gives two bytes, while "4 A" is refused, as
      // is a single digit before the brace.
      const int low = pos_ + 1 < text_.size() ? HexDigit(static_cast<unsigned char>(text_[pos_ + 1])) : -1;
      if (high < 0 || low < 0) Error(u"Invalid binary value");
      data.push_back(static_cast<Byte>(high * 16 + low));
      pos_ += 2;
    }
    // Steps over the brace and loads the token after it, so the caller must not call Next again.
    ++pos_;
    Next();
    return data;
  }

  void Next() {
    SkipBlanks();
    suffix_ = 0;
    if (pos_ >= text_.size()) {
      token_ = toEOF;
      return;
    }
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (IsNameStart(c)) return ReadSymbol();
    if (c == '\'' || c == '#') return ReadString();
    // A minus starts a number only when a digit follows; otherwise it becomes a toChar token.
    if (IsDigit(c) || c == '$' ||
        (c == '-' && pos_ + 1 < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_ + 1]))))
      return ReadNumber();
    token_ = toChar;
    char_ = static_cast<char>(c);
    ++pos_;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // Only the line feed counts, so a CR LF pair is one line.
      if (c == '\n') ++line_;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++pos_;
    }
  }

  void ReadSymbol() {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (IsNameChar(c)) {
        ++pos_;
      } else if (c == '.' && pos_ + 1 < text_.size() && IsNameStart(static_cast<unsigned char>(text_[pos_ + 1]))) {
        // A dot belongs to the symbol only when a name follows, so "Font.Name" is one symbol.
        ++pos_;
      } else {
        break;
      }
    }
    token_ = toSymbol;
    symbol_.assign(text_.substr(start, pos_ - start));
  }

  void AppendRun(std::string_view Run) {
    // Plain ASCII is widened byte by byte. Anything else is decoded as a whole run, since one
    // character may take several bytes: as UTF-8 after a byte-order mark, otherwise through the
    // ANSI code page.
    if (std::all_of(Run.begin(), Run.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      string_.append(Run.begin(), Run.end());
    else
      string_ += utf8_ ? Utf8ToString(Run) : win::AnsiToString(Run);
  }

  void ReadString() {
    string_.clear();
    // Quoted pieces and character codes that touch make one string: 'It'#39's' is read as It's.
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '#') {
        ++pos_;
        std::uint32_t code = 0;
        // Codes may be decimal or hexadecimal: #65 and #$41 both give A.
        const bool hex = pos_ < text_.size() && text_[pos_] == '$';
        if (hex) ++pos_;
        const std::size_t start = pos_;
        for (; pos_ < text_.size(); ++pos_) {
          const int digit = hex ? HexDigit(static_cast<unsigned char>(text_[pos_]))
                                : (IsDigit(static_cast<unsigned char>(text_[pos_])) ? text_[pos_] - '0' : -1);
          if (digit < 0) break;
          code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
          // Checked at each digit, so code cannot overflow however many digits follow. A code is
          // one UTF-16 unit; a character above U+FFFF takes two of them, such as #55357#56832.
          if (code > 0xFFFF) Error(u"Character code out of range");
        }
        if (pos_ == start) Error(u"Character code expected");
        string_.push_back(static_cast<char16_t>(code));
        continue;
      }
      ++pos_;
      for (;;) {
        // Looks for a line end as well as the quote, so a string left open is reported on its own
        // line instead of running into the next.
        const std::size_t end = text_.find_first_of("'\r\n", pos_);
        if (end == std::string_view::npos || text_[end] != '\'') Error(u"Unterminated string");
        AppendRun(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        // A doubled quote stands for one quote and the string goes on: 'a''b' gives a'b, and ''
        // alone is the empty string.
        if (pos_ < text_.size() && text_[pos_] == '\'') {
          string_.push_back(u'\'');
          ++pos_;
          continue;
        }
        break;
      }
    }
    token_ = toString;
  }

  void ReadNumber() {
    const std::size_t start = pos_;
    bool isFloat = false;
    if (text_[pos_] == '$') {
      ++pos_;
      std::uint64_t value = 0;
      const std::size_t digits = pos_;
      for (int d; pos_ < text_.size() && (d = HexDigit(static_cast<unsigned char>(text_[pos_]))) >= 0; ++pos_) {
        // Sixteen digits fill 64 bits; a seventeenth is refused even when the leading ones are
        // zeros.
        if (pos_ - digits >= 16) Error(u"Number out of range");
        value = value * 16 + static_cast<std::uint64_t>(d);
      }
      if (pos_ == digits) Error(u"Hexadecimal digits expected");
      token_ = toInteger;
      // The bits are taken as they are, so $FFFFFFFFFFFFFFFF becomes -1.
      integer_ = static_cast<Int64>(value);
      return;
    }
    if (text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      isFloat = true;
      ++pos_;
      while (pos_ < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      // Looks ahead with p and moves pos_ only when a digit follows, so in "1e" the number is 1
      // and the e is left for the next token.
      std::size_t p = pos_ + 1;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      if (p < text_.size() && IsDigit(static_cast<unsigned char>(text_[p]))) {
        isFloat = true;
        pos_ = p;
        while (pos_ < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      }
    }
    // Copied before the suffix is consumed, so the conversions see digits, sign, point and
    // exponent only.
    symbol_.assign(text_.substr(start, pos_ - start));
    if (pos_ < text_.size()) {
      const char s = static_cast<char>(text_[pos_] | 0x20);
      if (s == 's' || s == 'c' || s == 'd') {
        suffix_ = s;
        ++pos_;
        // A suffix makes even whole digits a float: "5c" is an amount of currency, not an integer.
        isFloat = true;
      }
    }
    if (isFloat) {
      token_ = toFloat;
      return;
    }
    token_ = toInteger;
    // Accepts the leading minus and reports a value beyond 64 bits through ec.
    const auto result = std::from_chars(symbol_.data(), symbol_.data() + symbol_.size(), integer_);
    if (result.ec != std::errc()) Error(u"Number out of range");
  }

  // A view only: the text must outlive the parser.
  std::string_view text_;
  // The first byte after the current token.
  std::size_t pos_ = 0;
  rtl::Integer line_ = 1;
  bool utf8_ = false;
  TToken token_ = toEOF;
  char char_ = 0;
  char suffix_ = 0;
  std::string symbol_;
  String string_;
  Int64 integer_ = 0;
};

// Writes the stream a form text describes.
class TBinaryWriter {
 public:
  TBinaryWriter(std::string_view Text, TStream& Output) : parser_(Text), writer_(Output, 1 << 16) {}

  void Convert() {
    // The signature goes out before the root object, and the flush at the end passes on what the
    // writer still holds in its buffer.
    writer_.WriteSignature();
    ConvertObject(0);
    writer_.FlushBuffer();
  }

 private:
  void CheckDepth(int Level) const {
    // Objects, lists and collections recurse and share one level count, so the limit bounds the
    // depth of the recursion however they are mixed.
    if (Level > kMaxNesting) parser_.Error(u"Nesting deeper than 1000 levels");
  }

  bool AtObject() const {
    return parser_.IsSymbol("object") || parser_.IsSymbol("inherited") || parser_.IsSymbol("inline");
  }

  void ConvertObject(int Level) {
    CheckDepth(Level);
    if (!AtObject()) parser_.Error(u"'object' expected");
    TFilerFlags flags = parser_.IsSymbol("inherited") ? ffInherited : parser_.IsSymbol("inline") ? ffInline : 0;
    parser_.Next();
    std::string objectName;
    // The first symbol is taken for the class until a colon shows it was the name: "object
    // Button1: TButton" moves Button1 to objectName and reads TButton as the class, while "object
    // TButton" leaves the name empty.
    std::string className = parser_.ExpectSymbol();
    if (parser_.IsChar(':')) {
      parser_.Next();
      objectName = std::move(className);
      className = parser_.ExpectSymbol();
    }
    Int64 position = -1;
    if (parser_.IsChar('[')) {
      parser_.Next();
      position = parser_.ExpectInteger();
      // Checked here because the value is narrowed to Integer for the prefix.
      if (position < std::numeric_limits<rtl::Integer>::min() || position > std::numeric_limits<rtl::Integer>::max())
        parser_.Error(u"Number out of range");
      parser_.Expect(']');
      flags |= ffChildPos;
    }
    // Without a prefix a name length of 0xF0 or more would read as one.
    if (className.size() >= 0xF0) parser_.Error(u"Class name longer than 239 bytes");
    writer_.WritePrefix(flags, static_cast<rtl::Integer>(position));
    // The stream has the class before the name, the reverse of the text.
    writer_.WriteStr(className);
    writer_.WriteStr(objectName);
    while (!parser_.IsSymbol("end") && !AtObject()) ConvertProperty(Level);
    // Ends the properties; the marker after the loop below ends the children. Both are written
    // even when there are none. Once a child has been read, a further property is refused, because
    // only objects or "end" may follow.
    writer_.WriteListEnd();
    while (!parser_.IsSymbol("end")) ConvertObject(Level + 1);
    writer_.WriteListEnd();
    parser_.Next();
  }

  void ConvertProperty(int Level) {
    // A dotted name such as Font.Name is written as one string.
    writer_.WriteStr(parser_.ExpectSymbol());
    parser_.Expect('=');
    ConvertValue(Level);
  }

  // Converts the text straight to the type that is stored, so a single is not first rounded as a
  // wider type.
  template <class Float>
  Float ParseFloat() const {
    Float value{};
    if (!TextToFloat(parser_.FloatText(), value)) parser_.Error(u"Invalid floating-point value");
    return value;
  }

  // The amount as stored, times 10000: exact for up to four decimals.
  Int64 ParseCurrency() const {
    const std::string& text = parser_.FloatText();
    // The sign is kept apart because the whole part of -0.5 is 0 and could not carry it.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t point = text.find('.');
    // The exact path works in integers. For -12.5, whole is 12 and the fraction 5 is padded to
    // 5000; -120000 and -5000 add up to -125000.
    if (text.find_first_of("eE") == std::string::npos && (point == std::string::npos || text.size() - point - 1 <= 4)) {
      Int64 whole = 0;
      const std::size_t wholeEnd = point == std::string::npos ? text.size() : point;
      const auto result = std::from_chars(text.data() + (negative ? 1 : 0), text.data() + wholeEnd, whole);
      Int64 fraction = 0;
      std::size_t digits = 0;
      if (point != std::string::npos) {
        for (std::size_t i = point + 1; i < text.size(); ++i, ++digits) fraction = fraction * 10 + (text[i] - '0');
      }
      for (; digits < 4; ++digits) fraction *= 10;
      Int64 scaled = 0;
      // Negative amounts are built negative, so the smallest one fits.
      if (negative) fraction = -fraction;
      if (result.ec != std::errc() || __builtin_mul_overflow(negative ? -whole : whole, 10000, &scaled) ||
          __builtin_add_overflow(scaled, fraction, &scaled))
        parser_.Error(u"Number out of range");
      return scaled;
    }
    // An exponent or more than four decimals is scaled and rounded instead: 12.34567 becomes
    // 123456.7 and is stored as 123457.
    const long double value = ParseFloat<long double>() * 10000;
    // The limits lie just inside the Int64 range, and the negated test refuses NaN as well.
    if (!(value > -9.2e18L && value < 9.2e18L)) parser_.Error(u"Number out of range");
    return static_cast<Int64>(std::llroundl(value));
  }

  void ConvertValue(int Level, bool InList = false) {
    CheckDepth(Level);
    // Every branch that returns leaves the parser on the token after the value, which the loops
    // over properties and list elements rely on.
    switch (parser_.Token()) {
      case toInteger:
        writer_.WriteInteger(parser_.IntValue());
        parser_.Next();
        return;
      case toFloat:
        return ConvertFloat();
      case toString:
        return ConvertString();
      case toSymbol:
        // Null is the end marker of a list: it stands only for a whole value.
        if (InList && parser_.IsSymbol("Null")) parser_.Error(u"Null inside a list");
        writer_.WriteIdent(parser_.ExpectSymbol());
        return;
      case toChar:
        return ConvertDelimited(Level);
      case toEOF:
        parser_.Error(u"Unexpected end of text");
    }
  }

  // A number with a point or an exponent, stored as its suffix says.
  void ConvertFloat() {
    switch (parser_.Suffix()) {
      case 's':
        writer_.WriteSingle(ParseFloat<float>());
        break;
      case 'd':
        writer_.WriteDate(ParseFloat<double>());
        break;
      case 'c':
        writer_.WriteCurrency(ParseCurrency());
        break;
      default:
        writer_.WriteExtended(ParseFloat<long double>());
    }
    // Only now, since the conversions above read the number's text from the current token.
    parser_.Next();
  }

  // A string, or strings joined by '+'.
  void ConvertString() {
    // Copied, because the next token may overwrite the parser's string. The parts are gathered
    // into one value: 'a' + 'b' is written as ab.
    String value = parser_.Str();
    parser_.Next();
    while (parser_.IsChar('+')) {
      parser_.Next();
      if (parser_.Token() != toString) parser_.Error(u"String expected");
      value += parser_.Str();
      parser_.Next();
    }
    writer_.WriteString(value);
  }

  // A value its opening character tells: a set, a list, binary data or a
  // collection.
  void ConvertDelimited(int Level) {
    switch (parser_.Char()) {
      case '[':
        return ConvertSet();
      case '(':
        // Elements follow one another without commas. When the closing parenthesis is missing,
        // ConvertValue meets the end of the text and raises, which ends the loop.
        writer_.WriteListBegin();
        parser_.Next();
        while (!parser_.IsChar(')')) ConvertValue(Level + 1, true);
        parser_.Next();
        writer_.WriteListEnd();
        return;
      case '{':
        // No Next here: BinaryData has already moved past the closing brace.
        writer_.WriteBinary(parser_.BinaryData());
        return;
      case '<':
        return ConvertCollection(Level);
      default:
        parser_.Error(u"Invalid property value");
    }
  }

  void ConvertSet() {
    writer_.WriteValue(vaSet);
    parser_.Next();
    while (!parser_.IsChar(']')) {
      writer_.WriteSetElement(parser_.ExpectSymbol());
      // Requires a comma between elements, yet a comma before the closing bracket passes, as the
      // loop then ends. An empty set writes just its value type and its end.
      if (!parser_.IsChar(']')) parser_.Expect(',');
    }
    parser_.Next();
    writer_.WriteSetEnd();
  }

  // Items, each with its properties and an optional "[index]".
  void ConvertCollection(int Level) {
    writer_.WriteValue(vaCollection);
    parser_.Next();
    while (!parser_.IsChar('>')) {
      if (!parser_.IsSymbol("item")) parser_.Error(u"'item' expected");
      parser_.Next();
      if (parser_.IsChar('[')) {
        parser_.Next();
        const Int64 index = parser_.ExpectInteger();
        if (index < std::numeric_limits<rtl::Integer>::min() || index > std::numeric_limits<rtl::Integer>::max())
          parser_.Error(u"Number out of range");
        // The optional index goes before the list marker that opens the item's properties.
        writer_.WriteInteger(index);
        parser_.Expect(']');
      }
      writer_.WriteListBegin();
      while (!parser_.IsSymbol("end")) ConvertProperty(Level + 1);
      parser_.Next();
      // Closes one item; the marker after the loop closes the collection.
      writer_.WriteListEnd();
    }
    parser_.Next();
    writer_.WriteListEnd();
  }

  TTextParser parser_;
  TWriter writer_;
};

}  // namespace

void ObjectTextToBinary(TStream& Input, TStream& Output) {
  const Int64 start = Input.Position();
  // A position beyond the end counts as an empty text.
  const auto size = static_cast<std::size_t>(std::max<Int64>(Input.Size() - start, 0));
  // A text in memory is parsed where it lies; any other is read whole first.
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&Input)) {
    // The start is added only when there are bytes to read, so no pointer beyond the block is
    // formed. The view needs the memory to stay put while it is parsed, so Output must not be the
    // same stream.
    const std::string_view text(static_cast<const char*>(memory->Memory()) + (size > 0 ? start : 0), size);
    TBinaryWriter(text, Output).Convert();
  } else {
    std::string text(size, '\0');
    Input.ReadBuffer(text.data(), static_cast<rtl::Integer>(size));
    TBinaryWriter(text, Output).Convert();
  }
  // Parsing in memory does not move the stream. Setting the position leaves both paths at the end
  // of the input, even when text follows the root object.
  Input.SetPosition(start + static_cast<Int64>(size));
}

// The resource header comes first but needs the root's class name, so the binary form is built in
// memory and the name read back from it.
void ObjectTextToResource(TStream& Input, TStream& Output) {
  TMemoryStream binary;
  ObjectTextToBinary(Input, binary);
  binary.SetPosition(0);
  std::string className;
  {
    TReader reader(binary, 256);
    // Signature, prefix and class name are read in the order TBinaryWriter wrote them.
    reader.ReadSignature();
    TFilerFlags flags = 0;
    rtl::Integer position = 0;
    reader.ReadPrefix(flags, position);
    className = reader.ReadStr();
  }
  // Carries what WriteResourceHeader noted to FixupResourceHeader, which can fill in the size only
  // after the data is written.
  rtl::Integer fixup = 0;
  Output.WriteResourceHeader(Utf8ToString(className), fixup);
  // In one piece: an output in memory grows once, not at every block.
  binary.SaveToStream(Output);
  Output.FixupResourceHeader(fixup);
}

TStreamOriginalFormat TestStreamFormat(TStream& Stream) {
  const Int64 start = Stream.Position();
  Byte head[4] = {};
  const rtl::Integer got = Stream.Read(head, 4);
  // Put back so that the converter chosen next starts at the first byte.
  Stream.SetPosition(start);
  // Each test checks the number of bytes read first, so a short stream falls through to a later
  // test and an empty one counts as text.
  if (got == 4 && std::memcmp(head, kFilerSignature, 4) == 0) return sofBinary;
  if (got >= 2 && head[0] == 0xFF && head[1] == 0x0A) return sofResource;
  if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return sofUTF8Text;
  return sofText;
}

void ObjectToText(TStream& Input, TStream& Output, TStreamOriginalFormat& OriginalFormat) {
  const TStreamOriginalFormat found = TestStreamFormat(Input);
  // A layout the caller already set is kept, while the conversion below follows what was found in
  // the stream.
  if (OriginalFormat == sofUnknown) OriginalFormat = found;
  switch (found) {
    case sofBinary:
      return ObjectBinaryToText(Input, Output);
    case sofResource:
      return ObjectResourceToText(Input, Output);
    default:
      Output.CopyFrom(Input, std::max<Int64>(Input.Size() - Input.Position(), 0));
      return;
  }
}

void TextToObject(TStream& Input, TStream& Output, TStreamOriginalFormat OriginalFormat) {
  // Here the caller's format decides and the input is not examined; sofUnknown is copied like
  // text.
  switch (OriginalFormat) {
    case sofBinary:
      return ObjectTextToBinary(Input, Output);
    case sofResource:
      return ObjectTextToResource(Input, Output);
    default:
      Output.CopyFrom(Input, std::max<Int64>(Input.Size() - Input.Position(), 0));
      return;
  }
}

}  // namespace pantil
