// The comment tokenizer of to-do comments and the registry of the classes
// that read C and C++ sources for the list.
#pragma once

#include "platform/hostkit/addins/scanner.h"
#include "platform/hostkit/addins/todointf.h"

namespace tasknotes {

using rtl::Integer;
using rtl::String;

// Token types of TCommentScanner.
inline constexpr Integer tkEnd = 0;
inline constexpr Integer tkWord = 2;
inline constexpr Integer tkNumber = 3;
inline constexpr Integer tkColon = 4;
inline constexpr Integer tkDash = 5;

// The hashes of the two keywords, in any letter case.
inline constexpr rtl::Word TodoHash = 13540;
inline constexpr rtl::Word DoneHash = 13734;

// Reads the words, numbers, colons and dashes of one comment. After a colon
// a separator starts a word, so the text after a colon begins right after it.
class TCommentScanner : public hostkit::TScanner {
 public:
  void NextToken() override;
  rtl::Word GetHashCode(const String& Ident) override;
  // The hash of the last word or number read.
  rtl::Word TokenHash() const { return hash_; }

 protected:
  void ScannerStarted() override { NextToken(); }

 private:
  rtl::Word hash_ = 0;
};

void RegisterCFileHandler(const hostkit::TCFileHandlerClass* Class);
void UnregisterCFileHandler(const hostkit::TCFileHandlerClass* Class);
// The first registered class that handles FileName; null when none.
const hostkit::TCFileHandlerClass* GetCFileHandler(const String& FileName);

// Unit start-up: binds and clears the host's three handler hooks.
void InitializeIDEToDoUtils();
void FinalizeIDEToDoUtils();

}  // namespace tasknotes
