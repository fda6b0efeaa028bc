// The project's to-do file: a text next to the project file, read like
// Object Pascal source, whose to-do comments are the project's own items;
// its tokenizer, the updater that reads and edits it, the module that holds
// it and the factory that gives the host that updater.
#pragma once

#include <functional>
#include <memory>

#include "platform/hostkit/addins/scanner.h"
#include "platform/hostkit/addins/todointf.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/ide/creators.h"

namespace tasknotes {

using hostkit::ComPtr;
using rtl::Integer;
using rtl::String;

inline constexpr Integer tkFileIdent = 2;
inline constexpr Integer tkFileNumber = 3;
inline constexpr Integer tkFileComment = 18;
inline constexpr Integer tkFileString = 19;
inline constexpr Integer tkFileDotDot = 134;
inline constexpr Integer tkFileChar = 1;

class TToDoFileScanner : public hostkit::TScanner {
 public:
  void NextToken() override;
  // Reads one token with comments returned as tokens of type 18.
  void NextTokenComment();
  rtl::Word GetHashCode(const String& Ident) override;
  std::string GetCommentText() override;
  Integer GetColumn() override;
  // The closer the text lacks when it ends inside a brace or parenthesis
  // comment; empty otherwise.
  std::string_view OpenCloser() const { return FOpenCloser; }

  std::function<void(TToDoFileScanner& Scanner)> FOnComment;

 protected:
  void ScannerStarted() override { NextTokenComment(); }

 private:
  // Reads a comment whose opener (OpenerLength bytes) starts at the cursor;
  // false when it is still open at the end of the text.
  bool ReadComment(Integer OpenerLength, std::string_view Closer);
  // Past the byte at the cursor and the identifier's bytes after it.
  void SkipIdent();
  // Past a quoted string, two quotes standing for one; it ends at the line's
  // end when its close is missing.
  void SkipQuoted();

  Integer FSymbolPos = 0;
  Integer FCommentToken = 0;
  bool FCommentFound = false;
  bool FSingleLineComment = false;
  Integer FCommentStart = 0;
  Integer FCommentStartText = 0;
  Integer FCommentEndText = 0;
  Integer FCommentEnd = 0;
  std::string_view FOpenCloser;
};

class TToDoModule;

class TToDoFileUpdater : public rtl::TInterfaced<hostkit::IToDoUpdater> {
 public:
  explicit TToDoFileUpdater(const ComPtr<hostkit::IWQEModule>& Module);

  void ParseItems(const hostkit::TToDoCommentProc& Callback) override;
  // Text added at the end (Position -1) starts on a line of its own, after
  // a comment or string the file leaves open, so it is read as written.
  void AddText(Integer Position, const String& Text, Integer Section) override;
  void DeleteText(Integer Start, Integer End, Integer Section) override;
  void UpdateText(Integer Start, Integer End, const String& Text, Integer Section) override;
  // Wraps Text in the first comment form its body cannot end early: braces,
  // else "(*" "*)"; a body holding both closers gets a blank inside each "*)".
  void MakeComment(String& Text) override;

 private:
  void Committed();

  ComPtr<hostkit::IWQEModule> FModule;
  std::unique_ptr<hostkit::TCodeUpdater> updater_;
};

class TToDoCreateUpdaters : public hostkit::TBaseCreateUpdaters {
 public:
  bool CanHandleFile(const String& FileName) override;
  ComPtr<rtl::IInterface> CreateModuleUpdater(const ComPtr<hostkit::IWQEModule>& Module) override;
};

// The document module of a to-do file: never shown in an editor; each change
// marks its owner (the project) modified so that saving the project saves it.
class TToDoModule final : public hostkit::TDocModuleOf<hostkit::IWQEModule> {
 public:
  TToDoModule(const String& FileName, std::string Text, hostkit::TDocModule* Owner)
      : TDocModuleOf(FileName, std::move(Text)), owner_(Owner) {}
  void Modified();
  // The file is the project's: it is never added closed, and it is saved
  // under its own name without asking for one.
  bool CanAddClosedFile() const { return false; }
  bool MustPromptForSaveName() const { return false; }
  // Saves without a change of name, whether modified or not.
  bool Save(bool ChangeName, bool ForceSave);
  using TDocModule::Save;

 private:
  hostkit::TDocModule* owner_;
};

// What the to-do file of a project is made from when the project has none
// open: an empty text that joins the project and is not shown in an editor.
class TToDoFileCreator {
 public:
  explicit TToDoFileCreator(const String& FileName) : FFileName(FileName) {}
  const String& FileName() const { return FFileName; }
  bool GetIncludeInProject() const { return true; }
  bool GetShowSource() const { return false; }
  ComPtr<hostkit::IWQEFile> GetSource() const { return hostkit::MakeHostFile(FFileName); }

 private:
  String FFileName;
};

// Opens the to-do file of Creator in the host with Owner as its owner
// module: read from disk when the file exists (its items are never lost to
// an empty new file), else the creator's text; it joins Project when the
// creator asks and Project lacks it. Null without a host.
ComPtr<TToDoModule> OpenToDoModule(const TToDoFileCreator& Creator, hostkit::TDocModule* Owner,
                                   hostkit::TCustomProject* Project = nullptr);

void InitializeIDEToDoUpdaters();
void FinalizeIDEToDoUpdaters();

}  // namespace tasknotes
