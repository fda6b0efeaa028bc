#include "todo/idetodomgr.h"

#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodolist.h"
#include "todo/idetodoutils.h"

namespace tasknotes {

// Called by Edit with the item to change; while it is empty, Edit does nothing.
std::function<bool(const ComPtr<hostkit::IWJEToDoItem>&)> EditToDoItemProc;

namespace {

// An edit changes the text of a module that the parse thread may be reading
// at that moment: it holds the list's manager lock, which a parse holds
// throughout.
std::unique_lock<std::recursive_mutex> LockAgainstParsing() {
  TToDoList* list = ToDoList();
  // With no list service there is no lock to take, and the caller goes on with an empty lock
  // object. Callers must not hold the item lock here, since the manager lock comes before it.
  return list ? std::unique_lock(list->ManagerLock()) : std::unique_lock<std::recursive_mutex>();
}

// Closer length by comment kind; -1 for a text that is no comment.
Integer CloserLength(std::string_view Comment) {
  if (Comment.size() < 2) return -1;
  if (Comment[0] == '{') return 1;
  const std::string_view opener = Comment.substr(0, 2);
  if (opener == "//") return 0;
  if (opener == "(*" || opener == "/*") return 2;
  return -1;
}

// Empty for a line comment, which FitsComment takes to mean that the line's end closes it. Reads
// the first byte unchecked, so the comment must not be empty.
std::string_view Closer(std::string_view Comment) {
  if (Comment[0] == '{') return "}";
  if (Comment.substr(0, 2) == "(*") return "*)";
  if (Comment.substr(0, 2) == "/*") return "*/";
  return {};
}

std::string_view Opener(std::string_view Comment) {
  return Comment.substr(0, Comment[0] == '{' ? 1 : 2);
}

bool ProjectContains(const String& FileName) {
  const auto project = hostkit::GetActiveProject();
  if (!project) return false;
  for (Integer i = 0; i < project->GetModuleCount(); ++i)
    if (rtl::SameFileName(project->GetModule(i)->GetFileName(), FileName)) return true;
  return false;
}

void NotifyParseThread() {
  if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Modified();
}

class TProjectManagerCreator : public hostkit::TToDoManagerCreator {
 public:
  bool CanHandleFile(const String& FileName) override {
    return rtl::LowerCase(rtl::ExtractFileExt(FileName)) == u".todo";
  }
  // Goes through the hook, so the manager it makes is also recorded as the list's project manager.
  // Gives null once the hook has been cleared.
  ComPtr<hostkit::IToDoManager> CreateManager(const String& Name, bool) override {
    return hostkit::CreateProjectToDoManagerProc ? hostkit::CreateProjectToDoManagerProc(Name) : nullptr;
  }
};

TProjectManagerCreator* GProjectManagerCreator = nullptr;

}  // namespace

bool TSourceToDoItem::ReadComment(std::string_view Comment, Integer Position) {
  const Integer closer = CloserLength(Comment);
  if (closer < 0) return false;
  TCommentScanner scanner;
  scanner.StartScannerString(Comment);
  // The hash is a quick first test; different words can share one, so the spelling is compared as
  // well.
  if ((scanner.Token() != tkWord || (scanner.TokenHash() != TodoHash && scanner.TokenHash() != DoneHash)) ||
      !(scanner.TokenIdentEq("TODO") || scanner.TokenIdentEq("DONE")))
    return false;
  const TSpan keyword{scanner.GetTokenPos(), scanner.GetTokenPos() + scanner.GetTokenLength()};
  TSpan category, owner, priority;
  // The switch that following words belong to, or null before the first switch and after an
  // unknown one.
  TSpan* value = nullptr;
  for (scanner.NextToken(); scanner.Token() != tkColon; scanner.NextToken()) {
    const Integer end = scanner.GetTokenPos() + scanner.GetTokenLength();
    switch (scanner.Token()) {
      case tkEnd:
        return false;
      case tkNumber:
        // A number counts as the priority only while no switch is open. In "-oTeam 7" it falls
        // through and becomes part of the owner, so a priority has to stand before the switches.
        if (!value) {
          priority = {scanner.GetTokenPos(), end};
          break;
        }
        [[fallthrough]];
      case tkWord:
        // Each further word moves the end, so a value may hold several words: "-oAnn Lee" gives
        // the owner "Ann Lee", inner blank included.
        if (value) value->End = end;
        break;
      case tkDash: {
        const Integer dash = scanner.GetTokenPos();
        scanner.SkipToPos(dash + 1);
        // The dash position counts from 1, so used as an index from 0 it names the byte after the
        // dash. The size test covers a dash that is the comment's last byte.
        const char letter = Comment.size() > static_cast<std::size_t>(dash) ? Comment[dash] : '\0';
        value = letter == 'C' || letter == 'c' ? &category : letter == 'O' || letter == 'o' ? &owner : nullptr;
        if (value) *value = {dash, dash + 2};
        break;
      }
      default:
        break;
    }
  }
  scanner.NextToken();
  const Integer length = static_cast<Integer>(Comment.size());
  TSpan text{scanner.GetTokenPos(), scanner.GetTokenPos()};
  if (scanner.Token() == tkEnd)
    text = {length + 1 - closer, length + 1};
  else
    while (scanner.Token() != tkEnd) {
      scanner.NextToken();
      text.End = scanner.GetTokenPos() + scanner.GetTokenLength();
    }
  text.End -= closer;
  // Members are set only after the whole header has been read, so a failed read leaves the item as
  // it was. Replace depends on this and clears the spans itself.
  FToDo = keyword;
  FText = text;
  FCategory = category;
  FOwner = owner;
  FPriority = priority;
  FComment = {std::string(Comment), Position, Position + length};
  FData = Position;
  return true;
}

// Skip drops the dash and letter of a switch: the owner span {10, 15} with Skip 2 takes 3 bytes
// from index 11. An absent span, or one no longer than Skip, gives an empty string.
std::string TSourceToDoItem::Bytes(const TSpan& Span, Integer Skip) const {
  if (!Span.Present() || Span.End <= Span.Start + Skip) return {};
  return FComment.Text.substr(static_cast<std::size_t>(Span.Start - 1 + Skip),
                              static_cast<std::size_t>(Span.End - Span.Start - Skip));
}

String TSourceToDoItem::GetText() {
  return rtl::Utf8ToString(Bytes(FText));
}

String TSourceToDoItem::GetCategory() {
  return rtl::Utf8ToString(Bytes(FCategory, 2));
}

String TSourceToDoItem::GetOwner() {
  return rtl::Utf8ToString(Bytes(FOwner, 2));
}

Integer TSourceToDoItem::GetPriority() {
  Integer value = 0;
  // A missing priority, an unreadable one or one outside 0 to 5 reads as 0.
  if (!rtl::TryStrToInt(rtl::Utf8ToString(Bytes(FPriority)), value) || value < 0 || value > 5) return 0;
  return value;
}

bool TSourceToDoItem::GetChecked() {
  return rtl::SameText(rtl::Utf8ToString(Bytes(FToDo)), u"DONE");
}

// After an edit the positions of the manager's other items may be out of date, so its items stay
// invalid, and cannot be shown or edited, until the next parse.
bool TSourceToDoItem::IsValid() {
  return FManager->GetIsParsed();
}

bool TSourceToDoItem::InProject() {
  return FManager->InProject();
}

String TSourceToDoItem::GetKind() {
  return sSourceKind;
}

String TSourceToDoItem::GetModuleName() {
  return FManager->GetSourceFileName();
}

bool TSourceToDoItem::CanShow() {
  return IsValid();
}

bool TSourceToDoItem::CanEdit() {
  return IsValid() && FManager->GetUpdater() && FManager->HasView();
}

bool TSourceToDoItem::CanDelete() {
  return CanEdit();
}

// Refuses a value that would end the comment early: a line break in a line comment, or the
// comment's own closer in the other kinds. A "}" is therefore allowed inside "(* *)".
bool TSourceToDoItem::FitsComment(const String& Value) const {
  const std::string bytes = rtl::StringToUtf8(Value);
  const std::string_view closer = Closer(FComment.Text);
  if (closer.empty()) return bytes.find_first_of("\r\n") == std::string::npos;
  return bytes.find(closer) == std::string::npos;
}

// Needs both tests: the first keeps a value from closing the comment, the second catches values
// that the header syntax would read differently.
bool TSourceToDoItem::CanWriteSwitches(const String& Owner, const String& Category) const {
  return FitsComment(Owner) && FitsComment(Category) &&
         SwitchesReadBack(Opener(FComment.Text), Closer(FComment.Text), Owner, Category);
}

bool SwitchesReadBack(std::string_view Opener, std::string_view Closer, const String& Owner, const String& Category) {
  // Writes a sample header, reads it with a throwaway item and compares. An owner "a:b" fails,
  // because the colon ends the header and "a" comes back. The null manager does no harm, since
  // ReadComment and these two getters never use it.
  const auto probe = rtl::MakeInterfaced<TSourceToDoItem>(nullptr);
  const std::string comment = std::string(Opener) +
                              rtl::StringToUtf8(hostkit::FormatItem(u"x", Owner, Category, 0, false)) +
                              std::string(Closer);
  return probe->ReadComment(comment, 0) && probe->GetOwner() == Owner && probe->GetCategory() == Category;
}

bool TSourceToDoItem::IsLineComment() const {
  return FComment.Text.starts_with("//");
}

TSpan TSourceToDoItem::WritableText() const {
  TSpan span = FText;
  if (!IsLineComment() || !span.Present()) return span;
  const std::string_view text = FComment.Text;
  const auto byteBefore = [&](Integer End) {
    // End is exclusive and counts from 1, so the last byte of the span is at index End - 2.
    return End > span.Start ? text[static_cast<std::size_t>(End - 2)] : '\0';
  };
  if (byteBefore(span.End) == '\n') --span.End;
  if (byteBefore(span.End) == '\r') --span.End;
  return span;
}

// GetText can return the line break along with the text, so a value based on it may end in one. It
// is dropped here, as FitsComment would refuse the value otherwise.
String TSourceToDoItem::WithoutLineBreak(const String& Value) const {
  if (!IsLineComment()) return Value;
  String value = Value;
  if (!value.empty() && value.back() == u'\n') value.pop_back();
  if (!value.empty() && value.back() == u'\r') value.pop_back();
  return value;
}

bool TSourceToDoItem::CanWriteText(const String& Value) const {
  return FitsComment(WithoutLineBreak(Value));
}

// Start and End are positions in the comment, and equal ones mean an insertion. Does nothing
// without an updater or when the value does not fit the comment.
void TSourceToDoItem::Replace(Integer Start, Integer End, const String& Value) {
  if (!FManager->GetUpdater() || !FitsComment(Value)) return;
  const auto lock = LockAgainstParsing();
  // One update for a replacement: the module sees one change (one undo
  // step), never a comment with a part missing.
  if (End == Start) {
    if (!Value.empty()) FManager->Add(M(Start) + 1, Value, 1);
  } else if (Value.empty())
    FManager->Delete(M(Start) + 1, M(End) + 1, 1);
  else
    FManager->Update(M(Start) + 1, M(End) + 1, Value, 1);
  // The item's own copy gets the same change and is read again, so its spans are right for the
  // next setter at once. Several setters can thus run in a row without waiting for a parse.
  std::string comment = FComment.Text;
  comment.replace(static_cast<std::size_t>(Start - 1), static_cast<std::size_t>(End - Start), rtl::StringToUtf8(Value));
  // A value that changes how the comment reads (a colon in a switch) leaves
  // no spans to write at: later changes of this item then write nothing.
  if (!ReadComment(comment, FComment.Position)) FToDo = FText = FCategory = FOwner = FPriority = {};
}

void TSourceToDoItem::SetChecked(bool Value) {
  if (!FToDo.Present() || Value == GetChecked()) return;
  Replace(FToDo.Start, FToDo.End, Value ? u"DONE" : u"TODO");
}

void TSourceToDoItem::SetText(const String& Value) {
  const TSpan span = WritableText();
  const String value = WithoutLineBreak(Value);
  if (!span.Present() || value == rtl::Utf8ToString(Bytes(span))) return;
  Replace(span.Start, span.End, value);
}

// An empty Value removes the whole switch, letter included. An absent switch reads as empty, so
// the comparison with Current has already returned when there is nothing to add or remove.
void TSourceToDoItem::SetSwitch(const TSpan& Span, char16_t Letter, const String& Current, const String& Value) {
  if (!FToDo.Present() || Value == Current) return;
  const String newSwitch = Value.empty() ? String() : String(u"-") + Letter + Value;
  if (Span.Present())
    Replace(Span.Start, Span.End, newSwitch);
  else {
    const Integer at = FPriority.Present() ? FPriority.End : FToDo.End;
    Replace(at, at, u" " + newSwitch);
  }
}

void TSourceToDoItem::SetCategory(const String& Value) {
  SetSwitch(FCategory, u'c', GetCategory(), Value);
}

void TSourceToDoItem::SetOwner(const String& Value) {
  SetSwitch(FOwner, u'o', GetOwner(), Value);
}

void TSourceToDoItem::SetPriority(Integer Value) {
  if (!FToDo.Present() || Value == GetPriority()) return;
  if (FPriority.Present())
    Replace(FPriority.Start, FPriority.End, Value != 0 ? rtl::IntToStr(Value) : String());
  else
    Replace(FToDo.End, FToDo.End, u" " + rtl::IntToStr(Value));
}

void TSourceToDoItem::Delete() {
  if (!FManager->GetUpdater()) return;
  const auto lock = LockAgainstParsing();
  FManager->SetIsParsed(false);
  // The manager takes positions one higher than the updater's. A comment of 20 bytes at 100 is
  // passed as 101 and 121 and reaches the updater as 100 and 120.
  FManager->Delete(FComment.Position + 1, FComment.ModuleEnd + 1, 1);
}

Integer TSourceToDoItem::ImageIndex() {
  if (!IsValid()) return -1;
  return InProject() ? 91 : 92;
}

void TSourceToDoItem::DrawImage(pantil::TCanvas* Canvas, const pantil::TRect& Rect) {
  const Integer index = ImageIndex();
  const ComPtr<rtl::IInterface> services = hostkit::QuorvanIDEServices;
  auto* native = dynamic_cast<hostkit::TNativeServices*>(services.Query<hostkit::IWJEServices>().get());
  // ImageIndex gives -1 for an item whose manager is unparsed, and nothing is drawn then.
  if (index < 0 || !native || !Canvas) return;
  native->Images().Draw(*Canvas, Rect.Left, Rect.Top, index, true);
}

void TSourceToDoItem::DoubleClicked() {
  if (CanShow()) Show();
}

void TSourceToDoItem::Edit() {
  if (EditToDoItemProc) EditToDoItemProc(ComPtr<hostkit::IWJEToDoItem>(this));
}

void TSourceToDoItem::Show() {
  const String module = GetModuleName();
  if (!hostkit::FindEditBuffer(module) && rtl::FileExists(module)) hostkit::CallDefaultOpenProc(module);
  // The buffer is looked up again because the file may have been missing or may not have opened.
  if (hostkit::FindEditBuffer(module)) hostkit::ShowTextAt(module, M(FToDo.Start));
}

// Calls the updater directly, so the positions go without the extra 1 that the manager's methods
// take off.
void TProjectToDoItem::Delete() {
  const ComPtr<hostkit::IToDoUpdater> updater = FManager->GetUpdater();
  if (!updater) return;
  const auto lock = LockAgainstParsing();
  updater->DeleteText(FComment.Position, FComment.ModuleEnd, 1);
  FManager->SetIsParsed(false);
}

void TProjectToDoItem::DoubleClicked() {
  if (CanEdit()) Edit();
}

String TProjectToDoItem::GetKind() {
  return sProjectToDoFile;
}

TSourceToDoManager::TSourceToDoManager(const String& Name, const String& SourceFileName, bool IsManaged)
    : FItems(rtl::MakeInterfaced<rtl::TInterfaceList>()),
      FName(Name),
      FSourceFileName(SourceFileName),
      FManagedItems(rtl::MakeInterfaced<rtl::TInterfaceList>()),
      FIsManaged(IsManaged) {}

TSourceToDoManager::~TSourceToDoManager() {
  FManagedItems->Clear();
}

ComPtr<TSourceToDoItem> TSourceToDoManager::CreateItem() {
  return rtl::MakeInterfaced<TSourceToDoItem>(this);
}

// Like Add and Update below, takes 1 off each position for the updater and marks the manager
// unparsed. Without an updater nothing changes, the mark included.
void TSourceToDoManager::Delete(Integer Start, Integer End, Integer Section) {
  const ComPtr<hostkit::IToDoUpdater> updater = GetUpdater();
  if (!updater) return;
  updater->DeleteText(Start - 1, End - 1, Section);
  SetIsParsed(false);
}

void TSourceToDoManager::Add(Integer Position, const String& Text, Integer Section) {
  const ComPtr<hostkit::IToDoUpdater> updater = GetUpdater();
  if (!updater) return;
  updater->AddText(Position - 1, Text, Section);
  SetIsParsed(false);
}

void TSourceToDoManager::Update(Integer Start, Integer End, const String& Text, Integer Section) {
  const ComPtr<hostkit::IToDoUpdater> updater = GetUpdater();
  if (!updater) return;
  updater->UpdateText(Start - 1, End - 1, Text, Section);
  SetIsParsed(false);
}

bool TSourceToDoManager::InProject() {
  if (!hostkit::GetActiveProject()) return FIsManaged;
  return FIsManaged || ProjectContains(FName);
}

// Drops the old items first, so a manager without an updater ends up with none.
void TSourceToDoManager::Parse() {
  FItems->Clear();
  const ComPtr<hostkit::IToDoUpdater> updater = GetUpdater();
  if (!updater) return;
  // Parsed from the text read now: an edit made while the parse runs marks
  // the manager unparsed again, and that mark must survive the parse.
  FIsParsed = true;
  updater->ParseItems([this](std::string_view Comment, Integer Position) { ParseComment(Comment, Position); });
}

void TSourceToDoManager::ParseComment(std::string_view Comment, Integer Position) {
  const ComPtr<TSourceToDoItem> item = CreateItem();
  if (item->ReadComment(Comment, Position)) FItems->Add(ComPtr<hostkit::IWJEToDoItem>(item));
}

void TSourceToDoManager::ProjectChanged() {
  // A managed file counts as in the project even when no project is active, so the active project
  // is tested separately; otherwise such managers would outlive their project.
  if (HasView() || (InProject() && hostkit::GetActiveProject())) return;
  // The pointer made for the call holds a reference, so this object lasts until the list has
  // finished removing it.
  if (TToDoList* list = ToDoList()) list->DeleteManager(ComPtr<hostkit::IToDoManager>(this));
}

void TSourceToDoManager::SetIsParsed(bool Value) {
  FIsParsed = Value;
  if (!Value) NotifyParseThread();
}

void TSourceToDoManager::AddItem(Integer, const String&) {}

// Finds the updater on first use and keeps it. An open module comes first; the file handler is
// tried only when there is no module. A null result is not kept, so the next call looks again.
ComPtr<hostkit::IToDoUpdater> TSourceToDoManager::GetUpdater() {
  const std::lock_guard guard(updaterLock_);
  if (FUpdater) return FUpdater;
  if (const ComPtr<rtl::IInterface> module = hostkit::GetModuleIntf(GetSourceFileName()))
    FUpdater = module.Query<hostkit::IToDoUpdater>();
  else if (const hostkit::TCFileHandlerClass* handler = GetCFileHandler(FName))
    FUpdater = handler->Create(FName);
  return FUpdater;
}

void TSourceToDoManager::SetUpdater(const ComPtr<hostkit::IToDoUpdater>& Updater) {
  const std::lock_guard guard(updaterLock_);
  FUpdater = Updater;
}

ComPtr<hostkit::IWJEToDoItem> TSourceToDoManager::GetItem(Integer Index) {
  return FItems->Get(Index).As<hostkit::IWJEToDoItem>();
}

ComPtr<hostkit::IToDoManager> TSourceToDoManager::GetManagedItem(Integer Index) {
  return FManagedItems->Get(Index).As<hostkit::IToDoManager>();
}

bool TSourceToDoManager::IsManager(const String& Name) {
  // The source file name may be empty; without the test an empty Name would match it.
  return rtl::SameText(Name, FName) || (!FSourceFileName.empty() && rtl::SameText(Name, FSourceFileName));
}

// Applies the new name to whichever of the two names equals the old one, and notifies the parse
// thread only if something changed.
void TSourceToDoManager::Rename(const String& OldName, const String& NewName) {
  const auto follow = [this](const String& Old, const String& New) {
    bool changed = false;
    for (String* name : {&FName, &FSourceFileName})
      if (!name->empty() && *name == Old && *name != New) {
        *name = New;
        changed = true;
      }
    return changed;
  };
  bool changed = follow(OldName, NewName);
  const String ext = rtl::ExtractFileExt(FName);
  // A file that belongs to the renamed one follows it under its own extension. When Unit1.pas
  // becomes Main.pas, a manager known only as Unit1.dfm matches nothing at first, then goes to
  // Main.dfm.
  if (!changed && !rtl::SameText(ext, rtl::ExtractFileExt(NewName)))
    changed = follow(rtl::ChangeFileExt(OldName, ext), rtl::ChangeFileExt(NewName, ext));
  if (changed) NotifyParseThread();
}

bool TSourceToDoManager::HasView() {
  return hostkit::FindEditBuffer(FName) && hostkit::HasEditorView(FName);
}

TProjectToDoManager::TProjectToDoManager(const String& Name) : TSourceToDoManager(Name, {}, false) {
  CreateUpdater();
}

ComPtr<TSourceToDoItem> TProjectToDoManager::CreateItem() {
  return rtl::MakeInterfaced<TProjectToDoItem>(this);
}

// Leaves the list on every project change, with no test of views or membership. The local pointer
// keeps the object alive while the list gives up its references.
void TProjectToDoManager::ProjectChanged() {
  if (TToDoList* list = ToDoList()) {
    const ComPtr<hostkit::IToDoManager> self(this);
    list->ForgetProjectManager();
    list->DeleteManager(self);
  }
}

void InitializeIDEToDoMgr() {
  GProjectManagerCreator = new TProjectManagerCreator;
  RegisterToDoManagerCreator(GProjectManagerCreator);
  hostkit::CreateSourceToDoManagerProc = [](const String& Name, const String& SourceFileName, bool IsManaged) {
    return ComPtr<hostkit::IToDoManager>(rtl::MakeInterfaced<TSourceToDoManager>(Name, SourceFileName, IsManaged));
  };
  hostkit::CreateProjectToDoManagerProc = [](const String& Name) {
    const auto manager = rtl::MakeInterfaced<TProjectToDoManager>(Name);
    // Recorded here as the project manager; ProjectChanged undoes it through ForgetProjectManager.
    if (TToDoList* list = ToDoList()) list->SetProjectManager(ComPtr<hostkit::ISourceToDoManager>(manager));
    return ComPtr<hostkit::IToDoManager>(manager);
  };
}

void FinalizeIDEToDoMgr() {
  hostkit::CreateSourceToDoManagerProc = nullptr;
  hostkit::CreateProjectToDoManagerProc = nullptr;
  GProjectManagerCreator = nullptr;
}

}  // namespace tasknotes
