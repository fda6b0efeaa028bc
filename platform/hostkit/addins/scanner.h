// The host's code manager pieces that packages build on: the scanner base
// that tokenizers of module sources derive from, and the code updater that
// edits a module's source in sections and applies the edits when committed,
// with the registry of updater factories by file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/hostkit/core/modules.h"

namespace hostkit {

// Keeps a text, a cursor and the current token (start, end, type). Positions
// are 1-based byte positions in the text; the byte past the text reads as 0,
// where a scanner asks its source for more (ReadMore).
class TScanner : public rtl::TObject {
 public:
  // Starts on a copy of Text; ScannerStarted then reads the first token.
  void StartScannerString(std::string_view Text);
  void StopScanner();
  // Moves the cursor to Pos.
  void SkipToPos(Integer Pos) { cursor_ = Pos; }

  Integer Token() const { return token_; }
  Integer GetTokenPos() const { return tokenStart_; }
  Integer GetTokenLength() const { return tokenEnd_ - tokenStart_; }
  std::string_view GetTokenIdent() const;
  // The token equals Ident, ASCII letters compared without case.
  bool TokenIdentEq(std::string_view Ident) const;
  const std::string& Text() const { return text_; }

  virtual void NextToken() = 0;
  virtual rtl::Word GetHashCode(const String& Ident) = 0;
  // The text of the last comment read and the column of the current symbol;
  // scanners that track them answer more than these.
  virtual std::string GetCommentText() { return {}; }
  virtual Integer GetColumn() { return 0; }

 protected:
  virtual void ScannerStarted() {}
  // Asked at a 0 byte: appends more text and answers true, or answers false
  // at the true end. The host hands scanners whole texts.
  virtual bool ReadMore() { return false; }
  // The byte at Pos; 0 past the text.
  unsigned char ByteAt(Integer Pos) const {
    return Pos >= 1 && Pos <= static_cast<Integer>(text_.size()) ? static_cast<unsigned char>(text_[Pos - 1]) : 0;
  }
  void SetToken(Integer Type, Integer Start, Integer End) {
    token_ = Type;
    tokenStart_ = Start;
    tokenEnd_ = End;
  }

  Integer cursor_ = 1;

 private:
  std::string text_;
  Integer token_ = 0;
  Integer tokenStart_ = 1;
  Integer tokenEnd_ = 1;
};

// Edits one module's source (an open document's text, UTF-8) in sections.
// Positions are 0-based byte offsets into the text as it was at the last
// commit; -1 stands for the end of the text. Commit applies the pending
// edits in the order given and marks the document modified.
class TCodeUpdater : public rtl::TObject {
 public:
  explicit TCodeUpdater(TDocModule& Source) : source_(Source) {}

  // Anchor and Kind say where in its section the host places the text; the
  // stand-in inserts at Position.
  void AddBySection(Integer Section, Integer Position, const std::string& Text, const void* Anchor, Integer Kind);
  void DeleteBySection(Integer Section, Integer Start, Integer End);
  void Commit();

  TDocModule& Source() const { return source_; }

 private:
  struct TEdit {
    Integer Start = 0;
    Integer End = 0;
    std::string Text;
  };
  TDocModule& source_;
  std::vector<TEdit> pending_;
};

// Makes the module updater of the files it handles.
class TBaseCreateUpdaters : public rtl::TObject {
 public:
  virtual bool CanHandleFile(const String& FileName) = 0;
  virtual ComPtr<rtl::IInterface> CreateModuleUpdater(const ComPtr<IWQEModule>& Module) = 0;
};

void RegisterCreateUpdaters(TBaseCreateUpdaters* Updaters);
void UnregisterCreateUpdaters(TBaseCreateUpdaters* Updaters);
// The first registered factory that handles FileName; null when none.
TBaseCreateUpdaters* FindCreateUpdaters(const String& FileName);

}  // namespace hostkit
