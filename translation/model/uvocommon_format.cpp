/*
 * Finds the format specifiers in a string and either lists them or expands them into a string list
 * whose pieces carry fonts. GetCh and UnGetCh move through the text with one step of undo, and the
 * Parse methods use them to gather one specifier in FmtSpec, without its percent sign and with an
 * argument index put in front when the text gives none. Start must run before each new text, since
 * position and argument numbering live in the object.
 */
#include "translation/model/uvocommon_format.h"

#include <limits>

#include "platform/pantil/graphics.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvouihooks.h"

namespace uvobase {

using rtl::Char;
using rtl::Integer;
using rtl::String;

namespace {

bool IsDigit(Char C) {
  return C >= u'0' && C <= u'9';
}

bool IsConversionType(Char C) {
  const Char Lower = (C >= u'A' && C <= u'Z') ? static_cast<Char>(C - u'A' + u'a') : C;
  return C != 0 && String(u"duefgnmpsxy").find(Lower) != String::npos;
}

}  // namespace

void TFormatParser::Start(const String& AString) {
  FromString = AString;
  ChIndex = 0;
  UndoIndex = 0;
  Ch = 0;
  ArgIndexCount = 0;
}

bool TFormatParser::GetCh() {
  // ChIndex counts from 1; 0 means nothing read yet, and length + 1 is the end, where Ch is 0.
  // Only one position is remembered, so a second UnGetCh in a row goes no further back.
  UndoIndex = ChIndex;
  const auto Length = static_cast<Integer>(FromString.size());
  if (ChIndex <= Length) ++ChIndex;
  Ch = ChIndex <= Length ? FromString[ChIndex - 1] : Char(0);
  return ChIndex <= Length;
}

void TFormatParser::UnGetCh() {
  ChIndex = UndoIndex;
  Ch = ChIndex >= 1 && ChIndex <= static_cast<Integer>(FromString.size()) ? FromString[ChIndex - 1] : Char(0);
}

bool TFormatParser::ParseArgumentIndexSpecifier() {
  ArgIndexFound = false;
  return ExtractArgIndexSpec();
}

bool TFormatParser::ExtractArgIndexSpec() {
  bool Valid = true;
  // The digits wait because only the next character tells what they are: an index in "1:", a width
  // in "8.2" or "5d".
  String Digits;
  while (GetCh() && IsDigit(Ch)) Digits += Ch;
  if (Digits.empty()) {
    UnGetCh();
  } else {
    FmtSpec += Digits;
    if (Ch == u':') {
      // An index too large for an integer names no argument: the specifier
      // is invalid, as one with any other fault.
      Integer Index = 0;
      Valid = rtl::TryStrToInt(Digits, Index);
      if (Valid) {
        // An explicit index also moves the numbering: after "%1:s" a plain "%s" takes argument 2.
        ArgIndexCount = Index;
        ArgIndexFound = true;
      }
      FmtSpec += Ch;
    } else if (Ch == u'.') {
      FmtSpec += Ch;
      Valid = ParsePrecisionSpecifier();
    } else {
      // The digits were a width and this character is the conversion type.
      UnGetCh();
      Valid = ParseConversionTypeCharacter();
    }
  }
  if (!ArgIndexFound) {
    // After the largest index the numbering has none left to give (-1).
    if (ArgIndexCount < 0) Valid = false;
    // For a leading "%8.2f" this turns "8.2" into "0:8.2"; the type is added later, giving
    // "0:8.2f".
    FmtSpec = rtl::IntToStr(ArgIndexCount) + u":" + FmtSpec;
  }
  if (ArgIndexCount >= 0) ArgIndexCount = ArgIndexCount < std::numeric_limits<Integer>::max() ? ArgIndexCount + 1 : -1;
  return Valid;
}

bool TFormatParser::ParseLeftJustificationIndicator() {
  // In "%5d-" the type has been read by now; without this return the dash would be taken into the
  // specifier.
  if (ParsedCTC) return true;
  if (GetCh() && Ch == u'-') {
    FmtSpec += Ch;
  } else {
    UnGetCh();
  }
  return true;
}

bool TFormatParser::ParseWidthSpecifier() {
  if (ParsedCTC) return true;
  while (GetCh() && (IsDigit(Ch) || Ch == u'*')) FmtSpec += Ch;
  if (Ch == u'.') {
    FmtSpec += Ch;
    return ParsePrecisionSpecifier();
  }
  UnGetCh();
  return true;
}

bool TFormatParser::ParsePrecisionSpecifier() {
  // A dot needs a digit or asterisk after it, so "%.f" is refused.
  bool Any = false;
  while (GetCh() && (IsDigit(Ch) || Ch == u'*')) {
    FmtSpec += Ch;
    Any = true;
  }
  UnGetCh();
  return Any;
}

bool TFormatParser::ParseConversionTypeCharacter() {
  if (ParsedCTC) return true;
  ParsedCTC = true;
  if (GetCh() && IsConversionType(Ch)) {
    FmtSpec += Ch;
    return true;
  }
  UnGetCh();
  return false;
}

bool TFormatParser::ParseDOSVariable() {
  // Environment-variable references ("%NAME%") are meant here; a valid
  // specifier carries at least its index, a colon and its type, so there is
  // never one to take apart and the specifier stays as it is.
  return FmtSpec.size() != 2;
}

bool TFormatParser::ParseSpecifier(bool ExtractDOSVar) {
  FmtSpec.clear();
  ParsedCTC = false;
  const bool Valid = ParseArgumentIndexSpecifier() && ParseLeftJustificationIndicator() && ParseWidthSpecifier() &&
                     ParseConversionTypeCharacter();
  return Valid && (!ExtractDOSVar || ParseDOSVariable());
}

String TFormatParser::ExtractFormatSpecifier(const String& AString, pantil::TFont* AFont, bool ExtractDOSVar) {
  Font = AFont;
  Start(AString);
  String Result;
  while (GetCh()) {
    if (Ch != u'%') continue;
    if (GetCh() && Ch == u'%') continue;
    UnGetCh();
    // "%s of %d" gives "[%0:s][%1:d]"; a refused specifier adds nothing.
    if (ParseSpecifier(ExtractDOSVar)) Result += u"[%" + FmtSpec + u"]";
  }
  return Result;
}

void TFormatParser::BuildStringFont(rtl::TStrings* SL, const String& AString, const std::vector<rtl::TVarRec>& Args,
                                    const std::vector<pantil::TFont*>& Fonts) {
  if (SL == nullptr) return;
  SL->Clear();
  Start(AString);
  String Pending;
  // Literal text is gathered into one entry and must be flushed before an argument is added, to
  // keep the order. Without DefaultFontFunc its font is null.
  const auto FlushPending = [&] {
    if (Pending.empty()) return;
    SL->AddObject(Pending, DefaultFontFunc ? DefaultFontFunc() : nullptr);
    Pending.clear();
  };
  while (GetCh()) {
    if (Ch != u'%') {
      Pending += Ch;
      continue;
    }
    const Integer PercentAt = ChIndex;
    if (GetCh() && Ch == u'%') {
      Pending += u"%%";
      continue;
    }
    UnGetCh();
    if (!ParseSpecifier(false)) {
      // Keeps the part already read as text: for "%5q" that is "%5", and the loop reads the "q"
      // next.
      Pending += FromString.substr(PercentAt - 1, ChIndex - PercentAt + 1);
      continue;
    }
    FlushPending();
    // A valid specifier has a colon, as ExtractArgIndexSpec either copies one or adds it.
    const auto Colon = FmtSpec.find(u':');
    const Integer Index = rtl::StrToInt(FmtSpec.substr(0, Colon));
    if (Index < 0 || static_cast<size_t>(Index) >= Args.size() || static_cast<size_t>(Index) >= Fonts.size())
      throw rtl::Exception(u"No argument or font for format argument %d", {Index});
    // Format receives this argument alone, so the index is cut off: "1:5d" is formatted as "%5d".
    SL->AddObject(rtl::Format(u"%" + FmtSpec.substr(Colon + 1), {Args[Index]}), Fonts[Index]);
  }
  FlushPending();
}

namespace {

TFormatParser& SharedParser() {
  // One parser serves both functions below, so their calls must not overlap.
  static TFormatParser Parser;
  return Parser;
}

}  // namespace

String ExtractFormatSpecifier(const String& AString, pantil::TFont* AFont, bool ExtractDOSVar) {
  return SharedParser().ExtractFormatSpecifier(AString, AFont, ExtractDOSVar);
}

void BuildStringFont(rtl::TStrings* SL, const String& AString, const std::vector<rtl::TVarRec>& Args,
                     const std::vector<pantil::TFont*>& Fonts) {
  SharedParser().BuildStringFont(SL, AString, Args, Fonts);
}

}  // namespace uvobase
