// To-do items read from comments, and the per-module managers that read a
// module's comments through its updater and write item changes back.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/hostkit/addins/todointf.h"
#include "platform/rtl/intflist.h"

namespace tasknotes {

using hostkit::ComPtr;
using rtl::Integer;
using rtl::String;

class TSourceToDoManager;

// A span of 1-based comment positions, End just after the last byte; a
// Start of 0 means absent.
struct TSpan {
  Integer Start = 0;
  Integer End = 0;
  bool Present() const { return Start != 0; }
};

struct TCommentRec {
  std::string Text;
  Integer Position = 0;
  Integer ModuleEnd = 0;
};

class TSourceToDoItem : public rtl::TInterfaced<hostkit::IWJEToDoItem, hostkit::IObjectInstance> {
 public:
  explicit TSourceToDoItem(TSourceToDoManager* AManager) : FManager(AManager) {}

  // Reads the comment's switches, priority and text; false when it does not
  // follow the to-do grammar.
  bool ReadComment(std::string_view Comment, Integer Position);

  virtual void SetCategory(const String& Value);
  void SetChecked(bool Value) override;
  virtual void SetOwner(const String& Value);
  virtual void SetPriority(Integer Value);
  virtual void SetText(const String& Value);
  bool CanDelete() override;
  bool CanEdit() override;
  bool CanShow() override;
  void Delete() override;
  void DrawImage(pantil::TCanvas* Canvas, const pantil::TRect& Rect) override;
  void DoubleClicked() override;
  String GetKind() override;
  String GetModuleName() override;
  void Show() override;

  void Edit() override;
  String GetText() override;
  Integer GetPriority() override;
  String GetCategory() override;
  bool GetChecked() override;
  Integer GetData() override { return FData; }
  String GetOwner() override;
  bool IsValid() override;
  bool InProject();
  // Whether SetText can write Value: a line comment holds one line, and no
  // comment may hold its own closer.
  bool CanWriteText(const String& Value) const;
  // Whether SetOwner and SetCategory can write these values so that the
  // comment reads them back as typed (no colon, no closer of the comment).
  bool CanWriteSwitches(const String& Owner, const String& Category) const;

  rtl::TObject* GetObjectInstance() override { return this; }
  TSourceToDoManager* Manager() const { return FManager; }
  const TCommentRec& Comment() const { return FComment; }

 protected:
  // The image of the item in the host's shared images; -1 for none.
  virtual Integer ImageIndex();

  TSpan FToDo;
  TSpan FText;
  TSpan FCategory;
  TSpan FOwner;
  TSpan FPriority;
  TCommentRec FComment;
  TSourceToDoManager* FManager;
  Integer FData = 0;

 private:
  // Comment position P as a module position.
  Integer M(Integer P) const { return FComment.Position + P - 1; }
  std::string Bytes(const TSpan& Span, Integer Skip = 0) const;
  // Replaces comment bytes Start..End by Value in the module, and keeps the
  // item's copy of its comment in step, so that the next change of this item
  // lands where this one left the text.
  void Replace(Integer Start, Integer End, const String& Value);
  // Whether Value can stand in the comment without ending it early.
  bool FitsComment(const String& Value) const;
  // A line comment of a to-do file runs through its line break, which
  // belongs to the file's layout and not to the text: the text span and a
  // new text without it.
  bool IsLineComment() const;
  TSpan WritableText() const;
  String WithoutLineBreak(const String& Value) const;
  void SetSwitch(const TSpan& Span, char16_t Letter, const String& Current, const String& Value);
};

// Whether an item written with these switches into a comment between
// Opener and Closer reads them back as typed.
bool SwitchesReadBack(std::string_view Opener, std::string_view Closer, const String& Owner, const String& Category);

class TProjectToDoItem : public TSourceToDoItem {
 public:
  using TSourceToDoItem::TSourceToDoItem;

  bool CanDelete() override { return true; }
  bool CanEdit() override { return true; }
  bool CanShow() override { return false; }
  void Delete() override;
  void DoubleClicked() override;
  String GetKind() override;
  String GetModuleName() override { return {}; }

 protected:
  Integer ImageIndex() override { return 90; }
};

class TSourceToDoManager : public rtl::TInterfaced<hostkit::ISourceToDoManager> {
 public:
  TSourceToDoManager(const String& Name, const String& SourceFileName, bool IsManaged);
  ~TSourceToDoManager() override;

  virtual ComPtr<TSourceToDoItem> CreateItem();
  // Module edits at the item's positions + 1; nothing without an updater.
  virtual void Delete(Integer Start, Integer End, Integer Section);
  virtual void Add(Integer Position, const String& Text, Integer Section);
  // Replaces Start..End by Text in one update of the module.
  virtual void Update(Integer Start, Integer End, const String& Text, Integer Section);
  bool InProject() override;
  void Parse() override;
  void ProjectChanged() override;
  void SetIsParsed(bool Value) override;
  void AddItem(Integer Position, const String& Text) override;
  ComPtr<hostkit::IToDoUpdater> GetUpdater() override;
  virtual void ParseComment(std::string_view Comment, Integer Position);

  Integer GetItemCount() override { return FItems->GetCount(); }
  ComPtr<hostkit::IWJEToDoItem> GetItem(Integer Index) override;
  bool GetIsParsed() override { return FIsParsed; }
  bool IsManager(const String& Name) override;
  void Rename(const String& OldName, const String& NewName) override;
  String GetSourceFileName() override { return FSourceFileName.empty() ? FName : FSourceFileName; }
  bool HasView() override;
  void SetUpdater(const ComPtr<hostkit::IToDoUpdater>& Updater) override;
  void AddManagedItem(const ComPtr<hostkit::IToDoManager>& Manager) override { FManagedItems->Add(Manager); }
  Integer GetManagedItemCount() override { return FManagedItems->GetCount(); }
  ComPtr<hostkit::IToDoManager> GetManagedItem(Integer Index) override;

  const String& Name() const { return FName; }

 protected:
  ComPtr<rtl::TInterfaceList> FItems;
  std::atomic<bool> FIsParsed{false};
  String FName;
  String FSourceFileName;
  ComPtr<hostkit::IToDoUpdater> FUpdater;
  ComPtr<rtl::TInterfaceList> FManagedItems;
  bool FIsManaged;

 private:
  // The parse thread reads the updater while the user-interface thread sets it.
  std::mutex updaterLock_;
};

class TProjectToDoManager : public TSourceToDoManager {
 public:
  explicit TProjectToDoManager(const String& Name);

  ComPtr<TSourceToDoItem> CreateItem() override;
  bool InProject() override { return true; }
  void ProjectChanged() override;
  void AddItem(Integer Position, const String& Text) override;
  // Finds or makes the module of the project's to-do file and takes its
  // updater; only while a project is active.
  void CreateUpdater();
};

// The edit dialog's entry, installed by the dialog's unit; items do nothing
// on Edit while none is installed.
extern std::function<bool(const ComPtr<hostkit::IWJEToDoItem>& Item)> EditToDoItemProc;

// Unit start-up: registers the project manager's creator and binds the two
// manager hooks.
void InitializeIDEToDoMgr();
void FinalizeIDEToDoMgr();

}  // namespace tasknotes
