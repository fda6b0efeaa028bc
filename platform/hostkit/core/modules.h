// The host's module services: the modules (files) open in the host, found by
// file name, saved or closed all at once. A module has editors; a source
// editor hands out the bytes of its text through a reader. An open document
// of the in-memory host is a TDocModule; a project module tells its
// personality, its options and the modules it lists (projects.h).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hostkit/core/editinterfaces.h"
#include "platform/hostkit/core/moduleregions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/webutils.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

struct IWQEEditor : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6A1E0B3C-52D7-4F09-8C3E-91B0A7D4E215}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;

 protected:
  ~IWQEEditor() = default;
};

struct IWQEEditReader : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0E4C7D92-3B1A-4A8F-B6D5-27C9E0F1A348}");
  using Inherited = rtl::IInterface;

  // Copies up to Count bytes of the text from Position into Buffer; the
  // number of bytes copied (fewer only at the end of the text).
  virtual Integer GetText(Integer Position, char* Buffer, Integer Count) = 0;

 protected:
  ~IWQEEditReader() = default;
};

struct IWQESourceEditor : IWQEEditor {
  static constexpr rtl::TGUID IID = rtl::GUID("{5D965803-8147-4D32-B8C5-712F6DDCF98E}");
  using Inherited = IWQEEditor;

  virtual ComPtr<IWQEEditReader> CreateReader() = 0;
  // An editor without a buffer of its own (a file read from disk) has no
  // writer and no views.
  virtual ComPtr<IWQEEditWriter> CreateUndoableWriter() { return nullptr; }
  virtual Integer GetEditViewCount() { return 0; }
  virtual ComPtr<IWQEEditView> GetEditView(Integer) { return nullptr; }

 protected:
  ~IWQESourceEditor() = default;
};

struct IWQEModule : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{C0D4CBA8-54A3-48EA-BE63-98CE3D9F0F43}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;
  virtual Integer GetModuleFileCount() = 0;
  virtual ComPtr<IWQEEditor> GetModuleFileEditor(Integer Index) = 0;
  // Closes the module; ForceClosed closes it without asking to save.
  virtual bool CloseModule(bool ForceClosed) = 0;
  // The open projects that list the module's file, in the order they were
  // opened.
  virtual Integer GetOwnerModuleCount() = 0;                     // 10
  virtual ComPtr<IWQEModule> GetOwnerModule(Integer Index) = 0;  // 11
  // Brings the module's editor into view.
  virtual void Show() = 0;  // 22

 protected:
  ~IWQEModule() = default;
};

struct IWQEProjectOptions;
struct IWQEModuleInfo;
class TModuleServices;

struct IWQEProject : IWQEModule {
  static constexpr rtl::TGUID IID = rtl::GUID("{F5EA2A72-485D-49E8-B60A-B0E7C7B80A27}");
  using Inherited = IWQEModule;

  // The personality identifier, such as "Tarnwick.Personality".
  virtual String GetPersonality() = 0;
  virtual ComPtr<IWQEProjectOptions> GetProjectOptions() = 0;
  virtual rtl::Integer GetModuleCount() = 0;
  virtual ComPtr<IWQEModuleInfo> GetModule(rtl::Integer Index) = 0;

 protected:
  ~IWQEProject() = default;
};

struct IWQEModuleServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{55A5E848-27FB-4880-8E7C-7F05A9802482}");
  using Inherited = rtl::IInterface;

  // The open module of FileName (compared as file names); none when it is
  // not open.
  virtual ComPtr<IWQEModule> FindModule(const String& FileName) = 0;
  virtual Integer GetModuleCount() = 0;
  virtual ComPtr<IWQEModule> GetModule(Integer Index) = 0;
  // Saves every modified document; false when one of them could not be
  // saved (the others are saved all the same).
  virtual bool SaveAll() = 0;
  // Closes every module; false when one of them stayed open.
  virtual bool CloseAll() = 0;
  // The module last opened or made current; none when nothing is open.
  virtual ComPtr<IWQEModule> CurrentModule() = 0;

 protected:
  ~IWQEModuleServices() = default;
};

namespace ide {
struct IWQENotifier;
}

// What every open document of the in-memory host holds: a file with its
// text, shown in one source editor. Tests fill the text, mark it modified,
// refuse its saving or closing, and see how often it was saved and reloaded.
// TDocModuleOf puts it behind the module interfaces a document answers.
class TDocModule {
 public:
  explicit TDocModule(const String& FileName, std::string Text = {});
  virtual ~TDocModule() = default;
  TDocModule(const TDocModule&) = delete;
  TDocModule& operator=(const TDocModule&) = delete;

  const String& FileName() const { return fileName_; }
  // The document now stands for the file NewFileName (a rename in place:
  // whoever holds the document keeps it).
  void Rename(const String& NewFileName) { fileName_ = NewFileName; }
  // The text, for the user interface's thread, the only one that changes it.
  const std::string& Text() const { return text_; }
  // A copy of the text taken under the document's lock: what another thread
  // (the to-do list's parse) reads while an edit may be replacing the text.
  std::string TextSnapshot() const;
  void SetText(std::string Value);
  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }
  // The edit buffer refuses writers while it is read-only.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  // Replaces the text as one undoable edit (what a writer does when it is
  // released): marks the document modified and tells its handlers and
  // module notifiers (Modified) and EvModuleModified.
  void ApplyEdit(std::string NewText);
  // Takes back the last edit; false when there is none.
  bool Undo();
  Integer UndoCount() const { return static_cast<Integer>(undo_.size()); }
  // Makes again the edit taken back last; a new edit forgets those taken
  // back. False when there is none.
  bool Redo();
  Integer RedoCount() const { return static_cast<Integer>(redo_.size()); }
  // Forgets the edits made so far: none can be taken back or made again.
  void ClearUndo() {
    undo_.clear();
    redo_.clear();
  }
  // The cursor and the selected block of the document's edit view. Moving
  // the cursor to another column or line fires the caret events
  // (moduleevents.h).
  TWQEEditPos CursorPos() const { return cursor_; }
  void SetCursorPos(const TWQEEditPos& Value);
  Integer MoveViewToCursorCount() const { return moveViewCount_; }
  void MoveViewToCursor() { ++moveViewCount_; }
  TWQECharPos BlockStart() const { return blockStart_; }
  TWQECharPos BlockAfter() const { return blockAfter_; }
  void SetBlock(const TWQECharPos& Start, const TWQECharPos& After);
  // The errors the code editor marks in the text (errorinsite.h).
  const TWQEErrors& ErrorMarks() const { return errorMarks_; }
  void SetErrorMarks(TWQEErrors Value) { errorMarks_ = std::move(Value); }
  // A document read from its file writes its text back there when saved, in
  // the encoding the file had (its byte-order mark kept); the text in
  // between is UTF-8.
  void SetFileEncoding(const String& Path, rtl::TStreamEncoding Encoding, bool Bom);
  rtl::TStreamEncoding FileEncoding() const { return saveEncoding_; }
  // A refused save leaves the document modified and makes SaveAll answer false.
  void SetRefuseSave(bool Value) { refuseSave_ = Value; }
  void SetRefuseClose(bool Value) { refuseClose_ = Value; }
  // The file on disk changed since the document was read (CheckFileDate).
  void SetChangedOnDisk(bool Value) { changedOnDisk_ = Value; }

  // Saves a modified document; false when the save was refused. The
  // document's handlers and module notifiers hear BeforeSave first and
  // AfterSave once the text is written. An exception from BeforeSave stops
  // the save: it is handed to the application's exception handling (an
  // EAbort is dropped silently), the answer is false and the document stays
  // modified.
  virtual bool Save();
  // Whether the file on disk is newer than the document.
  virtual bool CheckFileDate() { return changedOnDisk_; }
  virtual void ReloadFile();
  // Brings the document's editor to the front.
  void Show() { ++showCount_; }

  Integer SaveCount() const { return saveCount_; }
  Integer ReloadCount() const { return reloadCount_; }
  // The code manager's handler a package attached to the document (through
  // the module handler gauntlet): it answers for the document's module
  // interface (GetModuleIntf). The module services let go of it when the
  // document leaves them, so a handler may hold its document. The parse
  // thread asks for it while the user-interface thread attaches it.
  ComPtr<rtl::IInterface> CodeManagerHandler() const;
  void SetCodeManagerHandler(const ComPtr<rtl::IInterface>& Handler);
  // The open projects that list the document's file.
  std::vector<ComPtr<IWQEModule>> Owners() const;
  ComPtr<IWQEModule> Owner(Integer Index) const;
  // How often the document was brought into view.
  Integer ShowCount() const { return showCount_; }
  // The view it was last shown in (ShowEditorDefaultView); empty: the code
  // editor, or never shown so.
  const String& ShownView() const { return shownView_; }
  void SetShownView(const String& Value) { shownView_ = Value; }
  // The buffer's file filter (filefilters.h); none: the host's default.
  const ComPtr<rtl::IInterface>& FileFilter() const { return fileFilter_; }
  void SetFileFilter(const ComPtr<rtl::IInterface>& Value) { fileFilter_ = Value; }
  // Attaches a module notifier (idenotifiers.h); answers the index that
  // removes it again. Removed ones leave their index unused.
  Integer AddModuleNotifier(const ComPtr<rtl::IInterface>& Notifier) {
    notifiers_.push_back(Notifier);
    return static_cast<Integer>(notifiers_.size()) - 1;
  }
  // An index never given out raises EListError.
  void RemoveModuleNotifier(Integer Index);
  // The module notifiers still attached, in the order attached; tests fire
  // them as the host would.
  std::vector<ComPtr<rtl::IInterface>> ModuleNotifiers() const;
  // The handlers packages attached to the module (as notifiers): the module
  // owns them until it closes. They hear what module notifiers hear.
  void AddModuleHandler(const ComPtr<rtl::IInterface>& Handler) { handlers_.push_back(Handler); }
  // Takes the handler added as Handler off the module (a package that
  // unloads takes its handlers with it).
  void RemoveModuleHandler(const rtl::IInterface* Handler) {
    std::erase_if(handlers_, [&](const ComPtr<rtl::IInterface>& H) { return H.get() == Handler; });
  }
  const std::vector<ComPtr<rtl::IInterface>>& ModuleHandlers() const { return handlers_; }

 protected:
  // The source editor of the document; Self keeps the document alive.
  ComPtr<IWQEEditor> Editor(Integer Index, const ComPtr<IWQEModule>& Self);
  // Leaves the module services unless refused and not ForceClosed.
  bool Close(bool ForceClosed);

 private:
  friend class TModuleServices;

  // Calls Notify with the handlers and the module notifiers still attached
  // that answer the host's notifier interface.
  void NotifyAll(const std::function<void(ide::IWQENotifier&)>& Notify);
  // An edit was taken back or made again: as any edit, it is told.
  void ChangedByUndo();
  void WriteFile();
  // The module closed: its handlers and notifiers hear Destroyed, and the
  // module lets its handlers go.
  void Closed(bool Tell);

  String fileName_;
  std::string text_;
  // Held while the text changes and while a snapshot of it is taken.
  mutable std::mutex textLock_;
  // The module services the document is open in; none once it is closed.
  TModuleServices* services_ = nullptr;
  bool modified_ = false;
  bool refuseSave_ = false;
  bool refuseClose_ = false;
  bool changedOnDisk_ = false;
  Integer saveCount_ = 0;
  Integer reloadCount_ = 0;
  Integer showCount_ = 0;
  String shownView_;
  ComPtr<rtl::IInterface> fileFilter_;
  std::vector<ComPtr<rtl::IInterface>> notifiers_;
  std::vector<ComPtr<rtl::IInterface>> handlers_;
  bool readOnly_ = false;
  // One edit as what it changed: at Pos, Inserted stands where Removed was.
  // An edit of one key in a large text keeps one key's worth.
  struct TUndoStep {
    std::size_t Pos = 0;
    std::string Removed;
    std::string Inserted;
  };
  std::vector<TUndoStep> undo_;
  std::vector<TUndoStep> redo_;
  TWQEEditPos cursor_;
  TWQECharPos blockStart_;
  TWQECharPos blockAfter_;
  Integer moveViewCount_ = 0;
  TWQEErrors errorMarks_;
  String savePath_;
  rtl::TStreamEncoding saveEncoding_ = rtl::TStreamEncoding::UTF8;
  bool saveBom_ = false;
  mutable std::mutex handlerLock_;
  ComPtr<rtl::IInterface> codeManagerHandler_;
};

template <typename... Is>
class TDocModuleOf : public rtl::TInterfaced<Is...>, public TDocModule {
 public:
  explicit TDocModuleOf(const String& FileName, std::string Text = {}) : TDocModule(FileName, std::move(Text)) {}

  String GetFileName() override { return FileName(); }
  Integer GetModuleFileCount() override { return 1; }
  ComPtr<IWQEEditor> GetModuleFileEditor(Integer Index) override { return Editor(Index, ComPtr<IWQEModule>(this)); }
  bool CloseModule(bool ForceClosed) override {
    const ComPtr<IWQEModule> self(this);
    return Close(ForceClosed);
  }
  Integer GetOwnerModuleCount() override { return static_cast<Integer>(Owners().size()); }
  ComPtr<IWQEModule> GetOwnerModule(Integer Index) override { return Owner(Index); }
  void Show() override { TDocModule::Show(); }
};

// A document that is no project.
class TDocument final : public TDocModuleOf<IWQEModule> {
 public:
  using TDocModuleOf::TDocModuleOf;
};

// The in-memory host's module services; the host answers them through
// QuorvanIDEServices. The host's parse thread finds modules while the
// user-interface thread opens and closes them: the list is used under a lock.
class TModuleServices : public rtl::TInterfaced<IWQEModuleServices> {
 public:
  // The documents still open let go of their code manager handlers.
  ~TModuleServices() override;

  ComPtr<IWQEModule> FindModule(const String& FileName) override;
  Integer GetModuleCount() override;
  ComPtr<IWQEModule> GetModule(Integer Index) override;
  bool SaveAll() override;
  bool CloseAll() override;
  ComPtr<IWQEModule> CurrentModule() override;

  // Opens a project module (a module already open under FileName is
  // replaced).
  ComPtr<IWQEProject> OpenProject(const String& FileName, const String& Personality);
  // Opens Module (a module already open under its file name is replaced);
  // it becomes the current module.
  void OpenModule(const ComPtr<IWQEModule>& Module);
  void CloseModule(const String& FileName);

 private:
  // A copy of the list, so that no module is asked anything under the lock.
  std::vector<ComPtr<IWQEModule>> Snapshot() const;

  mutable std::mutex lock_;
  std::vector<ComPtr<IWQEModule>> modules_;
};

// The undoable writer and the edit view of Doc's buffer; Self keeps the
// document alive. A read-only buffer gives no writer: EWQEReadOnlyBuffer.
ComPtr<IWQEEditWriter> DocumentWriter(TDocModule& Doc, const ComPtr<IWQEModule>& Self);
ComPtr<IWQEEditView> DocumentEditView(TDocModule& Doc, const ComPtr<IWQEModule>& Self);
using rtl::Exception;
RTL_DECLARE_EXCEPTION(EWQEReadOnlyBuffer, Exception);
// The host's texts for a read-only buffer that is to be written.
inline const String sBufferReadOnlyConfirm = u"文件 %s 是只读的。要使其可写并继续吗?";
inline const String sNoFileWriter = u"无法获得文件 %s 的写入器";

// An editor of a file that is not open as a document of its own (a
// project's main source): its reader reads the file from disk when made,
// empty when the file is missing. Module is the module it belongs to.
ComPtr<IWQEEditor> FileEditor(const String& FileName, const ComPtr<IWQEModule>& Module);

// The host's open document of FileName; none when the file is not open or
// is open as a module of another kind. Looks in the module services that
// QuorvanIDEServices answers; the document lives while it is open.
TDocModule* FindDocModule(const String& FileName);

}  // namespace hostkit
