// Format specifiers of texts that are later passed to Format: their
// normalised form, so the specifiers of a source text and of its translation
// can be compared, and the runs of a format string with a font for each run.
#pragma once

#include <vector>

#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/system.h"

namespace pantil {
class TFont;
}  // namespace pantil

namespace uvobase {

// Reads "%" [index ":"] ["-"] [width] ["." precision] type, where width and
// precision are digits or "*" and type is one of "duefgnmpsxy" in either
// case. Every step answers whether the specifier is still valid.
class TFormatParser {
 public:
  // The specifiers of AString in order, each as "[%" index ":" rest "]";
  // specifiers without an explicit index get the next one, as Format
  // numbers them. Invalid specifiers and "%%" add nothing.
  rtl::String ExtractFormatSpecifier(const rtl::String& AString, pantil::TFont* AFont, bool ExtractDOSVar);
  // Clears SL and fills it with the runs of AString: plain text with
  // UVOGridDefaultFont as object, each specifier formatted with
  // Args[index] and Fonts[index] as object. Nothing for a null SL. Args and
  // Fonts need an entry for every index the text uses.
  void BuildStringFont(rtl::TStrings* SL, const rtl::String& AString, const std::vector<rtl::TVarRec>& Args,
                       const std::vector<pantil::TFont*>& Fonts);

  bool GetCh();
  void UnGetCh();
  bool ParseArgumentIndexSpecifier();
  bool ExtractArgIndexSpec();
  bool ParseLeftJustificationIndicator();
  bool ParseWidthSpecifier();
  bool ParsePrecisionSpecifier();
  bool ParseConversionTypeCharacter();
  bool ParseDOSVariable();

  // 1-based position of Ch in FromString; 0 before the first.
  rtl::Integer ChIndex = 0;
  rtl::Integer UndoIndex = 0;
  // #0 past the end.
  rtl::Char Ch = 0;
  // Kept from ExtractFormatSpecifier, not used.
  pantil::TFont* Font = nullptr;
  rtl::String FmtSpec;
  bool ParsedCTC = false;
  // The index the next specifier without one takes; -1 once the numbering
  // has passed the largest integer.
  rtl::Integer ArgIndexCount = 0;
  bool ArgIndexFound = false;
  rtl::String FromString;

 private:
  void Start(const rtl::String& AString);
  // After a "%" that is not doubled: reads one specifier into FmtSpec.
  bool ParseSpecifier(bool ExtractDOSVar);
};

// Forward to one shared parser, created on first use.
rtl::String ExtractFormatSpecifier(const rtl::String& AString, pantil::TFont* AFont, bool ExtractDOSVar);
void BuildStringFont(rtl::TStrings* SL, const rtl::String& AString, const std::vector<rtl::TVarRec>& Args,
                     const std::vector<pantil::TFont*>& Fonts);

}  // namespace uvobase
