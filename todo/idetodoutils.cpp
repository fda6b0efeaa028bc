/*
 * Splits the text of one to-do comment into words, numbers, colons and dashes, and keeps the list
 * of classes that handle C and C++ files. Two tables built at compile time drive the scanner: one
 * gives the kind of token a byte starts, the other the value a byte adds to a word's hash. The
 * handler functions are reached by the host through three hooks, which are set at start-up and
 * cleared before the list is released.
 */
#include "todo/idetodoutils.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace tasknotes {

namespace {

enum TCharClass : rtl::Byte { ccEnd, ccSeparator, ccDigit, ccColon, ccDash, ccWordStart };

constexpr std::array<rtl::Byte, 256> MakeHashTable() {
  std::array<rtl::Byte, 256> table{};
  for (unsigned c = 0x21; c <= 0x7E; ++c) {
    // Left at zero, these three end a word or number, so "-oAnn:" gives a dash, the word "oAnn"
    // and a colon. Brackets, "*" and "/" have a value and stay inside a word once it has begun.
    if (c == '-' || c == ':' || c == '@') continue;
    table[c] = static_cast<rtl::Byte>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return table;
}

constexpr std::array<TCharClass, 256> MakeClassTable() {
  std::array<TCharClass, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    if (c == 0)
      table[c] = ccEnd;
    else if (c <= 0x20 || c == '(' || c == ')' || c == '*' || c == '/' || c == '{' || c == '}')
      table[c] = ccSeparator;
    else if (c >= '0' && c <= '9')
      table[c] = ccDigit;
    else if (c == ':')
      table[c] = ccColon;
    else if (c == '-')
      table[c] = ccDash;
    else
      table[c] = ccWordStart;
  }
  return table;
}

constexpr std::array<rtl::Byte, 256> HashTable = MakeHashTable();
constexpr std::array<TCharClass, 256> ClassTable = MakeClassTable();

constexpr rtl::Word RotateAndXor(rtl::Word Hash, rtl::Byte Value) {
  return static_cast<rtl::Word>(((Hash << 5) | (Hash >> 11)) ^ Value);
}

bool IsContinuation(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

// Null until the first class registers and again once the last one leaves, so callers test the
// pointer before using the list. The list does not own the classes.
std::unique_ptr<std::vector<const hostkit::TCFileHandlerClass*>>& Handlers() {
  static std::unique_ptr<std::vector<const hostkit::TCFileHandlerClass*>> handlers;
  return handlers;
}

}  // namespace

void TCommentScanner::NextToken() {
  const bool afterColon = Token() == tkColon;
  unsigned char c = ByteAt(cursor_);
  for (;;) {
    if (c == 0) {
      if (ReadMore()) {
        c = ByteAt(cursor_);
        continue;
      }
      const Integer end = static_cast<Integer>(Text().size()) + 1;
      SetToken(tkEnd, end, end);
      return;
    }
    if (ClassTable[c] != ccSeparator || afterColon) break;
    c = ByteAt(++cursor_);
  }
  const Integer start = cursor_;
  switch (ClassTable[c]) {
    case ccColon:
    case ccDash:
      ++cursor_;
      SetToken(ClassTable[c] == ccColon ? tkColon : tkDash, start, cursor_);
      return;
    case ccDigit:
      for (++cursor_; HashTable[ByteAt(cursor_)] != 0;) ++cursor_;
      SetToken(tkNumber, start, cursor_);
      return;
    default:
      hash_ = HashTable[c];
      for (++cursor_;; ++cursor_) {
        const unsigned char next = ByteAt(cursor_);
        // Tested first because these bytes are zero in HashTable and would otherwise end the word.
        if (IsContinuation(next))
          hash_ = static_cast<rtl::Word>(hash_ + 1);
        else if (HashTable[next] != 0)
          hash_ = RotateAndXor(hash_, HashTable[next]);
        else
          break;
      }
      SetToken(tkWord, start, cursor_);
  }
}

rtl::Word TCommentScanner::GetHashCode(const String& Ident) {
  rtl::Word hash = 0;
  // The table covers single bytes only; a wider character counts as the
  // scanner counts the continuation bytes of a UTF-8 sequence.
  for (const char16_t c : Ident) hash = c > 0xFF ? static_cast<rtl::Word>(hash + 1) : RotateAndXor(hash, HashTable[c]);
  return hash;
}

void RegisterCFileHandler(const hostkit::TCFileHandlerClass* Class) {
  if (!Handlers()) Handlers() = std::make_unique<std::vector<const hostkit::TCFileHandlerClass*>>();
  Handlers()->push_back(Class);
}

void UnregisterCFileHandler(const hostkit::TCFileHandlerClass* Class) {
  if (!Handlers()) return;
  // Removes every entry for Class, so one registered twice is gone after a single call.
  std::erase(*Handlers(), Class);
  if (Handlers()->empty()) Handlers().reset();
}

const hostkit::TCFileHandlerClass* GetCFileHandler(const String& FileName) {
  if (!Handlers()) return nullptr;
  for (const hostkit::TCFileHandlerClass* handler : *Handlers())
    if (handler->HandlesFile(FileName)) return handler;
  return nullptr;
}

void InitializeIDEToDoUtils() {
  hostkit::RegisterCFileHandlerProc = RegisterCFileHandler;
  hostkit::UnregisterCFileHandlerProc = UnregisterCFileHandler;
  hostkit::GetCFileHandlerProc = GetCFileHandler;
}

void FinalizeIDEToDoUtils() {
  hostkit::RegisterCFileHandlerProc = nullptr;
  hostkit::UnregisterCFileHandlerProc = nullptr;
  hostkit::GetCFileHandlerProc = nullptr;
  Handlers().reset();
}

}  // namespace tasknotes
