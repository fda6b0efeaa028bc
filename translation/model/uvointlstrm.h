// An editable in-memory 8-bit text: the buffer of the source tokenizer and of
// translators that rewrite texts in place.
#pragma once

#include "platform/rtl/streams.h"

namespace uvobase {

using namespace rtl;

// The text is the stream's memory from 0 to its size, in some ANSI code page,
// and holds no NUL of its own. After every operation below the capacity
// exceeds the size and the byte at the size is a NUL that is not part of the
// text, so Memory() can be read as a NUL-terminated string; the editing
// operations also leave the stream position at 0.
//
// Offsets are 0-based from the start of the memory. An offset or length that
// does not lie within the text raises EStreamError and changes nothing.
class TAnsiIntlStream : public TMemoryStream {
 public:
  // Makes room for the NUL after the text (when the capacity equals the size
  // it grows by 100) and writes it there.
  void SetNullTerminator();
  // Inserts St before offset Start (0 to the size).
  void Insert(Integer Start, const AnsiString& St);
  // Removes Len characters at offset Start.
  void Delete(Integer Start, Integer Len);
  // Replaces Len characters at offset Start by St.
  void Replace(Integer Start, Integer Len, const AnsiString& St);
  // Replaces the first occurrence of OldSt by NewSt, or with All every one.
  // Occurrences are found byte by byte; with All the search resumes after
  // each replacement, so text that NewSt brings in is never replaced again.
  // An empty OldSt replaces nothing.
  void Replace(const AnsiString& OldSt, const AnsiString& NewSt, bool All);
};

}  // namespace uvobase
