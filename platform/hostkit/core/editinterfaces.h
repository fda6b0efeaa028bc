// What the code editor offers for changing and showing a buffer: an undoable
// writer that walks the text once from its start, and an edit view that
// converts between byte offsets into the buffer's UTF-8 text, character
// positions (line and character index) and edit positions (line and
// column), and holds the cursor and the selected block.
#pragma once

#include <string_view>

#include "platform/rtl/interfaces.h"

namespace hostkit {

using rtl::Integer;

// A character of the buffer: its line (from 1) and its index in that line
// (from 0, in UTF-16 code units; 32 bits, so that lines of more than 65,535
// characters keep their places).
struct TWQECharPos {
  Integer CharIndex = 0;
  Integer Line = 1;
  bool operator==(const TWQECharPos&) const = default;
};

// A place the cursor can stand: line and column, both from 1 (the column
// in 32 bits too, so that a cursor past column 32,767 stays in its place).
struct TWQEEditPos {
  Integer Col = 1;
  Integer Line = 1;
  bool operator==(const TWQEEditPos&) const = default;
};

// Writes a new text over the buffer's: the writer stands at an offset of
// the old text (0 at first); CopyTo keeps the old text up to Pos, DeleteTo
// leaves it out, Insert adds text where the writer stands. The whole change
// reaches the buffer when the writer is released, as one step of the
// buffer's undo.
struct IWQEEditWriter : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{9E2B44C1-7A0D-4C52-8F3B-6D1E05A9C7B2}");
  using Inherited = rtl::IInterface;

  virtual void CopyTo(Integer Pos) = 0;
  // A Pos past the end (2147483647) stands for the end of the text.
  virtual void DeleteTo(Integer Pos) = 0;
  // Text is UTF-8.
  virtual void Insert(std::string_view Text) = 0;
  // The offset of the old text the writer stands at.
  virtual Integer CurrentPos() = 0;

 protected:
  ~IWQEEditWriter() = default;
};

struct IWQEEditView : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3C81F0A7-25E4-4B9D-A6C0-E4D27B9310F5}");
  using Inherited = rtl::IInterface;

  // The character at byte offset Pos of the text (an offset inside a
  // character's bytes names that character; one past the end names the
  // place after the last character).
  virtual TWQECharPos PosToCharPos(Integer Pos) = 0;
  virtual Integer CharPosToPos(const TWQECharPos& CharPos) = 0;
  // Converts one way or the other, as EdPosToCharPos says.
  virtual void ConvertPos(bool EdPosToCharPos, TWQEEditPos& EditPos, TWQECharPos& CharPos) = 0;
  virtual TWQEEditPos GetCursorPos() = 0;
  virtual void SetCursorPos(const TWQEEditPos& Value) = 0;
  // Scrolls the view so that the cursor shows.
  virtual void MoveViewToCursor() = 0;
  // The column after the last character of the cursor's line: the right
  // bound of a cursor that stands in text.
  virtual Integer GetLastColumn(Integer Line) = 0;
  // The selected block: from its start to the character after it.
  virtual TWQECharPos GetBlockStart() = 0;
  virtual TWQECharPos GetBlockAfter() = 0;
  virtual bool GetBlockVisible() = 0;
  virtual void SetBlock(const TWQECharPos& Start, const TWQECharPos& After) = 0;

 protected:
  ~IWQEEditView() = default;
};

}  // namespace hostkit
