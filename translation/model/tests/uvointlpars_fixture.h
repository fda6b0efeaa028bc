// A tokenizer on a text of the test's own, under pinned system settings
// (Western code pages, en-US) unless a test pins others.
#pragma once

#include <gtest/gtest.h>

#include "testing/pinnedsettings.h"
#include "translation/model/uvointlpars.h"

namespace uvobase {

class IntlParserTest : public ::testing::Test {
 protected:
  // Loads Text from memory as if it came from a file named Name, whose
  // extension picks the language.
  PAnsiChar Load(const String& Name, const AnsiString& Text, bool WholeWords = true) {
    text_ = Text;
    return parser_.InitParser(Name, WholeWords, text_.c_str());
  }
  // The 0-based offset of P in the text; -1 for null.
  Integer Offset(const AnsiChar* P) const { return P ? static_cast<Integer>(P - parser_.MemStart()) : -1; }
  AnsiString Text() const { return AnsiString(parser_.MemStart(), static_cast<std::size_t>(parser_.MemSize())); }
  // From the start of the text, outside literals and comments (after a
  // search that found nothing, only once a state is restored).
  Integer Find(const AnsiString& Token) {
    return Offset(parser_.FindSingleToken(Token, parser_.MemStart(), false, false, false));
  }

  ::testing::PinnedSettings pinned_;
  TIntlParser parser_;

 private:
  AnsiString text_;
};

}  // namespace uvobase
