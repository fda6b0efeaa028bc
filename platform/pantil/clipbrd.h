// The clipboard of the process: text placed on it by one part of the program
// is there for every other part until it is replaced or cleared.
#pragma once

#include <map>
#include <vector>

#include "platform/rtl/tobject.h"

namespace pantil {

using TClipboardFormat = rtl::Word;
inline constexpr TClipboardFormat CF_TEXT = 1;
inline constexpr TClipboardFormat CF_BITMAP = 2;
inline constexpr TClipboardFormat CF_UNICODETEXT = 13;
// Components in the binary component stream, as a designer copies them: each
// with its signature, the whole ended by a null value (classes_writer.h,
// classes_reader.h). A registered format, as the class library's own.
inline constexpr TClipboardFormat CF_COMPONENTS = 0xC0A0;

// The number of a format known by its name, the same for every part of the
// process that asks (names ignore case); registered numbers lie between
// 0xC000 and 0xFFFF, apart from CF_COMPONENTS. 0 for an empty name.
TClipboardFormat RegisterClipboardFormat(const rtl::String& Name);
// The name a format was registered with; "" for the others.
rtl::String GetClipboardFormatName(TClipboardFormat Format);

class TClipboard : public rtl::TObject {
 public:
  // Opening nests: the clipboard is open until the last Close. What is
  // placed on it while it is open belongs together, as one copy operation:
  // the first placement empties the clipboard, later ones add to it.
  void Open();
  // Closing a clipboard that is not open does nothing.
  void Close();
  bool IsOpen() const { return openCount_ > 0; }

  // Empties the clipboard of every format.
  void Clear();
  // Text is held as CF_UNICODETEXT; CF_TEXT is offered with it.
  bool HasFormat(TClipboardFormat Format) const;
  // "" when the clipboard holds no text.
  rtl::String AsText() const;
  // Places the text (see Open).
  void SetAsText(const rtl::String& Value);
  // The bytes of a format other than text (see Open); empty when the
  // clipboard does not hold it.
  std::vector<rtl::Byte> AsBuffer(TClipboardFormat Format) const;
  void SetAsBuffer(TClipboardFormat Format, std::vector<rtl::Byte> Value);

 private:
  // Empties the clipboard at the first placement of an open session.
  void Adding();

  rtl::Integer openCount_ = 0;
  bool emptied_ = false;
  std::map<TClipboardFormat, rtl::String> formats_;
  std::map<TClipboardFormat, std::vector<rtl::Byte>> buffers_;
};

// The process's clipboard.
TClipboard& Clipboard();

}  // namespace pantil
