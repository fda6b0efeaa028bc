/*
 * Gathers the to-do items of many managers into one filtered, sorted list and posts its size to
 * the window. Host events create, rename and drop the managers; the parse thread calls Parse,
 * which lets unparsed managers read their files, and Collate then rebuilds FItems from all of
 * them. FManagerLock guards the managers and the filter tables, FItemsLock the collated items.
 * Where locks nest, the order is GServiceLock, FManagerLock, FItemsLock, and new code must keep it
 * to avoid a deadlock. FManagerLock is taken again by methods called under it, so it has to be
 * recursive.
 */
#include "todo/idetodolist.h"

#include <algorithm>
#include <memory>

#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodomgr.h"
#include "todo/idetodotable.h"

namespace tasknotes {

namespace {

ComPtr<TToDoList> GToDoList;
// Held by the parse-thread client for a whole parse and by FreeToDoList while
// it takes the service away, so the service is never freed under a parse.
std::mutex GServiceLock;

// The outer pointer is empty until the first registration and again after FinalizeIDEToDoList, so
// users test it before looping. The local static is built on first use, whatever the order in
// which other units initialise.
std::unique_ptr<std::vector<std::unique_ptr<hostkit::TToDoManagerCreator>>>& Creators() {
  static std::unique_ptr<std::vector<std::unique_ptr<hostkit::TToDoManagerCreator>>> creators;
  return creators;
}

// The client through which the parse thread reaches the list. It looks the list up at each parse,
// so it can be registered before the list exists and stay after it is gone.
class TToDoListParseThread : public rtl::TInterfaced<hostkit::IParseThreadParser> {
 public:
  void Parse() override {
    const std::lock_guard guard(GServiceLock);
    if (GToDoList) GToDoList->Parse();
  }
};

ComPtr<hostkit::IParseThreadParser> GParseClient;

void ReadHidden(TToDoFilterList& List, const String& Ident) {
  rtl::TStringList names;
  names.SetDelimiter(u',');
  names.SetDelimitedText(hostkit::AppIniFile().ReadString(sSection, Ident, {}));
  // A count of -1 marks a hidden name throughout the filter tables.
  for (Integer i = 0; i < names.Count(); ++i) List.Set(names.Strings(i), -1);
}

void WriteHidden(TToDoFilterList& List, const String& Ident) {
  String value;
  for (const String& name : List.HiddenNames()) value += (value.empty() ? u"" : u",") + name;
  hostkit::AppIniFile().WriteString(sSection, Ident, value);
}

ComPtr<hostkit::TIDEServices> HostServices() {
  const ComPtr<rtl::IInterface> services = hostkit::QuorvanIDEServices;
  return ComPtr<hostkit::TIDEServices>(dynamic_cast<hostkit::TIDEServices*>(services.get()));
}

}  // namespace

// Tells this program's own source items from those of other managers: the latter lack the instance
// interface or yield another class, and give null.
TSourceToDoItem* OwnItem(const ComPtr<hostkit::IWJEToDoItem>& Item) {
  const auto instance = Item.Query<hostkit::IObjectInstance>();
  return instance ? dynamic_cast<TSourceToDoItem*>(instance->GetObjectInstance()) : nullptr;
}

// Makes one line of a text: "a\r\n\tb" becomes "a b". CopyTextToClipboard depends on the tabs
// going, since it separates its columns with them.
String TrimText(const String& S) {
  String text = rtl::Trim(rtl::StringReplace(S, u"\r\n", u" ", {rtl::TReplaceFlag::rfReplaceAll}));
  std::erase(text, u'\t');
  return rtl::Trim(text);
}

// Sorts a copy of the items and writes it back, holding the list's lock throughout; the scope
// guard releases the lock even when SortProc throws. The quicksort is not stable, so items that
// compare equal may change places.
void TSortableInterfaceList::Sort(const TSortProc& SortProc) {
  Lock();
  const rtl::TScopeExit unlock([this] { Unlock(); });
  std::vector<ComPtr<hostkit::IWJEToDoItem>> items;
  for (Integer i = 0; i < GetCount(); ++i) items.push_back(Get(i).As<hostkit::IWJEToDoItem>());
  const std::function<void(Integer, Integer)> quickSort = [&](Integer L, Integer R) {
    while (L < R) {
      Integer i = L, j = R;
      // A copy, not a reference: the swaps below may move another item into the middle slot. For L
      // = 0 and R = 3 the pivot is item 1.
      const auto pivot = items[static_cast<std::size_t>((L + R) / 2)];
      do {
        while (SortProc(items[static_cast<std::size_t>(i)], pivot) < 0) ++i;
        while (SortProc(items[static_cast<std::size_t>(j)], pivot) > 0) --j;
        if (i <= j) {
          std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (L < j) quickSort(L, j);
      // The right part is handled by the outer loop and only the left one by recursion.
      L = i;
    }
  };
  // An empty list gives R = -1, and the loop does not start.
  quickSort(0, static_cast<Integer>(items.size()) - 1);
  for (std::size_t i = 0; i < items.size(); ++i) Put(static_cast<Integer>(i), items[i]);
}

TToDoFilterListItem* TToDoFilterList::Find(const String& Name) {
  const auto it = items_.find(Name);
  return it == items_.end() ? nullptr : &it->second;
}

// Hidden names keep their -1; resetting it would show them again at the next collation.
void TToDoFilterList::ResetCounts() {
  for (auto& [name, item] : items_)
    if (item.RefCount != -1) item.RefCount = 0;
}

// Includes the hidden names, so that they can be offered for showing again. Left out are names
// whose count stayed 0 after a reset, as no shown item uses them.
std::vector<String> TToDoFilterList::ListValues() const {
  std::vector<String> names;
  for (const auto& [name, item] : items_)
    if (item.RefCount != 0) names.push_back(name);
  return names;
}

std::vector<String> TToDoFilterList::HiddenNames() const {
  std::vector<String> names;
  for (const auto& [name, item] : items_)
    if (item.RefCount == -1) names.push_back(name);
  return names;
}

TToDoList::TToDoList() : FItems(rtl::MakeInterfaced<TSortableInterfaceList>()) {
  ReadFilters();
  HookEvents(true);
  CreateHTMLTable();
  LoadTableOptions();
}

// The empty locked block waits until a thread that holds FManagerLock has let go, before anything
// is torn down. The filters are saved while their tables still exist.
TToDoList::~TToDoList() {
  { const std::lock_guard guard(FManagerLock); }
  FProjectManager = nullptr;
  for (auto& manager : FWQEManagerList) manager = nullptr;
  WriteFilters();
  HookEvents(false);
}

// One list of events serves both directions, so a handler added here is also removed. Removal
// passes a newly built event, which has to compare equal to the one added.
void TToDoList::HookEvents(bool Hook) {
  const auto hook = [Hook](auto& Event, auto Handler) {
    if (Hook)
      Event.Add(Handler);
    else
      Event.Remove(Handler);
  };
  hook(hostkit::EvActiveProjectChanged, rtl::TEvent<void(rtl::TObject*)>(this, &TToDoList::ActiveProjectChanged));
  hook(hostkit::EvModuleModified, rtl::TEvent<void(const String&)>(this, &TToDoList::ModuleModified));
  hook(hostkit::EvProjectModuleRemoved, rtl::TEvent<void(const String&)>(this, &TToDoList::ProjectModuleRemoved));
  hook(hostkit::EvProjectModuleAdded, rtl::TEvent<void(const String&)>(this, &TToDoList::ProjectModuleAdded));
  hook(hostkit::EvProjectModuleRenamed, rtl::TEvent<void(const String&, const String&, const String&, const String&)>(
                                            this, &TToDoList::ProjectModuleRenamed));
  hook(hostkit::EvProjectRenamed, rtl::TEvent<void(const String&)>(this, &TToDoList::ProjectRenamed));
  hook(hostkit::EvEditorViewNotification,
       rtl::TEvent<void(const String&, bool)>(this, &TToDoList::EditorViewNotification));
  hook(hostkit::EvModuleActivated, rtl::TEvent<void(const String&)>(this, &TToDoList::ModuleActivated));
}

// The returned index is the caller's handle for RemoveManager.
Integer TToDoList::AddManager(const ComPtr<hostkit::IWQEToDoManager>& Manager) {
  const std::lock_guard guard(FManagerLock);
  FWQEManagerList.push_back(Manager);
  return static_cast<Integer>(FWQEManagerList.size()) - 1;
}

void TToDoList::RemoveManager(Integer Index) {
  const std::lock_guard guard(FManagerLock);
  if (Index < 0 || Index >= static_cast<Integer>(FWQEManagerList.size())) return;
  if (!FWQEManagerList[static_cast<std::size_t>(Index)]) return;
  // The slot is emptied, not erased, so that the indexes given to other callers stay valid. Loops
  // over this list must therefore skip null entries.
  FWQEManagerList[static_cast<std::size_t>(Index)] = nullptr;
  Collate();
}

Integer TToDoList::AddNotifier(const ComPtr<hostkit::IWQENotifier>& Notifier) {
  notifiers_.push_back(Notifier);
  return static_cast<Integer>(notifiers_.size()) - 1;
}

void TToDoList::RemoveNotifier(Integer Index) {
  // Empties the slot for the same reason as RemoveManager; an index out of range is ignored.
  if (Index >= 0 && Index < static_cast<Integer>(notifiers_.size()))
    notifiers_[static_cast<std::size_t>(Index)] = nullptr;
}

void TToDoList::NotifyListChanged(const ComPtr<rtl::IInterface>& Notifier) {
  if (const auto notifier = Notifier.Query<hostkit::IWQENotifier>()) notifier->Modified();
}

void TToDoList::UpdateList() {
  const std::lock_guard guard(FManagerLock);
  Collate();
}

ComPtr<hostkit::IWJEToDoItem> TToDoList::GetItem(Integer Index) {
  const std::lock_guard guard(FItemsLock);
  // Indexes run from 0 to the count less one. The window checks its row first, because a wrong
  // index throws here.
  if (Index < 0 || Index > FItems->GetCount() - 1) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return FItems->Get(Index).As<hostkit::IWJEToDoItem>();
}

ComPtr<hostkit::IToDoManager> TToDoList::FindManager(const String& Name) {
  const std::lock_guard guard(FManagerLock);
  for (const auto& manager : FManagerList)
    if (manager->IsManager(Name)) return manager;
  return nullptr;
}

// Asks the creators in the order they registered, and the first that can handle the file makes the
// manager. Manager stays null if none can. It is cleared before OwningManager is read, so the two
// must not be the same variable.
void TToDoList::CreateManager(const String& FileName, bool Parse, ComPtr<hostkit::IToDoManager>& Manager,
                              const ComPtr<hostkit::IToDoManager>& OwningManager) {
  Manager = nullptr;
  if (Creators())
    for (const auto& creator : *Creators())
      if (creator->CanHandleFile(FileName)) {
        Manager = creator->CreateManager(FileName, static_cast<bool>(OwningManager));
        break;
      }
  if (Manager) {
    // The owner records its child, which lets DeleteManager take both out together.
    if (const auto owner = OwningManager.Query<hostkit::ISourceToDoManager>()) owner->AddManagedItem(Manager);
    const std::lock_guard guard(FManagerLock);
    FManagerList.push_back(Manager);
  }
  if (Parse)
    if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Modified();
}

// Also drops the managers that this one owns. A null manager removes nothing but still collates,
// as happens when ProjectModuleRemoved finds no manager for the file.
void TToDoList::DeleteManager(const ComPtr<hostkit::IToDoManager>& Manager) {
  const std::lock_guard guard(FManagerLock);
  if (Manager) {
    if (const auto source = Manager.Query<hostkit::ISourceToDoManager>())
      for (Integer i = 0; i < source->GetManagedItemCount(); ++i) std::erase(FManagerList, source->GetManagedItem(i));
    std::erase(FManagerList, Manager);
  }
  Collate();
}

bool TToDoList::GetDisplayFormVisible() const {
  return FDisplayForm && FDisplayHandle && FDisplayForm->Visible();
}

void TToDoList::Parse() {
  const std::lock_guard guard(FManagerLock);
  // Without a visible window the work is put off: the list is emptied, 0 is posted, and
  // FNeedsParsing makes the grid ask for a parse when it is next painted.
  if (!GetDisplayFormVisible()) {
    {
      const std::lock_guard items(FItemsLock);
      FItems->Clear();
    }
    UpdateDisplay(0);
    FNeedsParsing = true;
    return;
  }
  // Loops over a copy, so that a change to FManagerList during a manager's Parse cannot invalidate
  // the iteration. Managers that are still marked as parsed are not read again.
  for (const auto& manager : std::vector(FManagerList))
    if (!manager->GetIsParsed()) manager->Parse();
  Collate();
  FNeedsParsing = false;
}

// Rebuilds items and counts from scratch; callers hold FManagerLock. While the window is hidden it
// does nothing, and the old counts stay.
void TToDoList::Collate() {
  if (!GetDisplayFormVisible()) return;
  FNumPending = FTotalCount = FNumHidden = 0;
  {
    const std::lock_guard items(FItemsLock);
    try {
      FItems->Clear();
      // The places are cached for one collation only, since views open and close in between.
      places_.clear();
      FCategories.ResetCounts();
      FOwners.ResetCounts();
      for (const auto& manager : FManagerList)
        for (Integer i = 0; i < manager->GetItemCount(); ++i) InternalAdd(manager->GetItem(i));
      for (const auto& manager : FWQEManagerList)
        if (manager)
          for (Integer i = 0; i < manager->GetItemCount(); ++i) InternalAdd(manager->GetItem(i));
      Sort();
    } catch (...) {
      // Posts the count reached so far before passing the error on, so the window does not keep
      // showing the old number.
      UpdateDisplay(-1);
      throw;
    }
  }
  UpdateDisplay(-1);
}

// Counts one item and adds it to FItems if it passes the filters. Shown and hidden items together
// make FTotalCount, while FNumPending counts unticked items even when hidden. A ticked item with
// FShowChecked off raises the total and the hidden count but not the pending one.
void TToDoList::InternalAdd(const ComPtr<hostkit::IWJEToDoItem>& Item) {
  ++FTotalCount;
  const auto shown = [this](const String& Kind) {
    const TToDoFilterListItem* entry = FKinds.Find(Kind);
    // A kind that is not in the table counts as hidden.
    return entry && entry->RefCount != -1;
  };
  bool kindPasses;
  TSourceToDoItem* own = OwnItem(Item);
  if (!own) {
    // Items of other managers bring their own kind into the table and pass the kind filter.
    FKinds.Set(Item->GetKind(), 1);
    kindPasses = true;
  } else if (dynamic_cast<TProjectToDoItem*>(own))
    kindPasses = shown(sProjectToDoFile);
  else {
    // Asks the manager for its view and project state once per collation, not once for each of its
    // items. A file that is both open and in the project is shown if either kind is.
    auto [place, added] = places_.try_emplace(own->Manager());
    if (added) place->second = {own->Manager()->HasView(), own->InProject()};
    kindPasses =
        (shown(sOpenSourceFiles) && place->second.HasView) || (shown(sProjectSourceFiles) && place->second.InProject);
  }
  const String categoryName = Item->GetCategory();
  const String ownerName = Item->GetOwner();
  // A name already known is left alone, because setting it to 1 would undo a hidden mark of -1.
  if (!categoryName.empty() && !FCategories.Find(categoryName)) FCategories.Set(categoryName, 1);
  if (!ownerName.empty() && !FOwners.Find(ownerName)) FOwners.Set(ownerName, 1);
  TToDoFilterListItem* category = FCategories.Find(categoryName);
  TToDoFilterListItem* owner = FOwners.Find(ownerName);
  const bool checked = Item->GetChecked();
  if ((checked && !FShowChecked) || (category && category->RefCount == -1) || (owner && owner->RefCount == -1) ||
      !kindPasses)
    ++FNumHidden;
  else {
    FItems->Add(Item);
    if (category) ++category->RefCount;
    if (owner) ++owner->RefCount;
  }
  if (!checked) ++FNumPending;
}

Integer TToDoList::SortCompare(const ComPtr<hostkit::IWJEToDoItem>& A, const ComPtr<hostkit::IWJEToDoItem>& B) {
  // The pivot is the direction of the order, kept for each order separately, so returning to a
  // column finds its last direction.
  const Integer p = FSortPivots[FSortOrder];
  Integer result = 0;
  switch (FSortOrder) {
    case hostkit::tsoText:
      result = rtl::AnsiCompareStr(A->GetText(), B->GetText()) * p;
      break;
    case hostkit::tsoChecked:
      result = (Integer{A->GetChecked()} - Integer{B->GetChecked()}) * p;
      break;
    case hostkit::tsoKind:
      result = rtl::AnsiCompareStr(A->GetKind(), B->GetKind()) * p;
      break;
    case hostkit::tsoPriority: {
      // No priority sorts as 6, after 1 to 5. Comparing 0 with 2 gives 6 - 2 = 4, so the item
      // without priority comes later, or first when the pivot is -1.
      const auto key = [](Integer Priority) { return Priority == 0 ? 6 : Priority; };
      result = (key(A->GetPriority()) - key(B->GetPriority())) * p;
      break;
    }
    case hostkit::tsoModule:
      result = rtl::AnsiCompareStr(A->GetModuleName(), B->GetModuleName()) * p;
      if (result == 0 && A->GetKind() == sSourceKind && B->GetKind() == sSourceKind)
        result = A->GetData() - B->GetData();
      break;
    case hostkit::tsoOwner:
      result = rtl::AnsiCompareStr(A->GetOwner(), B->GetOwner()) * p;
      break;
    default:
      result = rtl::AnsiCompareStr(A->GetCategory(), B->GetCategory()) * p;
  }
  // Ties are settled by the text, in the direction last chosen for the text order.
  if (result == 0 && FSortOrder != hostkit::tsoText)
    result = rtl::AnsiCompareStr(A->GetText(), B->GetText()) * FSortPivots[hostkit::tsoText];
  return result;
}

void TToDoList::Sort() {
  FItems->Sort([this](const auto& A, const auto& B) { return SortCompare(A, B); });
}

// Choosing the current order again flips its direction; a new order only becomes current and keeps
// its own.
void TToDoList::SetSortOrder(Integer Order) {
  if (Order == FSortOrder)
    FSortPivots[Order] = static_cast<signed char>(-FSortPivots[Order]);
  else
    FSortOrder = Order;
  Sort();
  UpdateDisplay(-1);
}

// Needs a full collation, not just a sort, because ticked items that were filtered out are not in
// FItems.
void TToDoList::SetShowChecked(bool Value) {
  if (Value == FShowChecked) return;
  FShowChecked = Value;
  const std::lock_guard guard(FManagerLock);
  Collate();
}

void TToDoList::AddItem(const String& Text) {
  const std::lock_guard guard(FManagerLock);
  const auto project = hostkit::GetActiveProject();
  if (!FProjectManager && project) {
    ComPtr<hostkit::IToDoManager> manager;
    CreateManager(rtl::ChangeFileExt(project->GetFileName(), u".todo"), false, manager);
    // Keeps a manager that may have been set while CreateManager ran.
    if (!FProjectManager) FProjectManager = manager.Query<hostkit::ISourceToDoManager>();
  }
  if (FProjectManager) FProjectManager->AddItem(0, Text);
}

void TToDoList::SetDisplayForm(pantil::TCustomForm* Form) {
  // A parse running on the parse thread asks for the form under this lock.
  const std::lock_guard guard(FManagerLock);
  FDisplayForm = Form;
  FDisplayHandle = Form ? Form->Handle() : 0;
}

void TToDoList::UpdateDisplay(Integer Count) {
  // Posted rather than sent, since callers can hold FManagerLock: waiting for the window's thread
  // while it waits for that lock would stop both. A Count of -1 stands for the present number of
  // items; 0 is a real count.
  if (FDisplayHandle) pantil::PostMessage(FDisplayHandle, IDEM_UPDATE, 0, Count == -1 ? FItems->GetCount() : Count);
}

void TToDoList::UpdateDisplayCaption() {
  if (!FDisplayForm) return;
  const auto project = hostkit::GetActiveProject();
  FDisplayForm->SetCaption(project ? sToDoListCaption + u" - " +
                                         rtl::ChangeFileExt(rtl::ExtractFileName(project->GetFileName()), u"")
                                   : sToDoListCaption);
}

void TToDoList::ReadFilters() {
  // A collation on the parse thread counts into the same tables.
  const std::lock_guard guard(FManagerLock);
  FCategories.Clear();
  FOwners.Clear();
  FKinds.Clear();
  // The three built-in kinds are entered as shown before the saved hidden names are read; in the
  // reverse order this would show hidden kinds again.
  for (const String& kind : {sOpenSourceFiles, sProjectSourceFiles, sProjectToDoFile}) FKinds.Set(kind, 1);
  ReadHidden(FCategories, u"HiddenCategories");
  ReadHidden(FOwners, u"HiddenOwners");
  ReadHidden(FKinds, u"HiddenItems");
}

void TToDoList::WriteFilters() {
  const std::lock_guard guard(FManagerLock);
  WriteHidden(FCategories, u"HiddenCategories");
  WriteHidden(FOwners, u"HiddenOwners");
  WriteHidden(FKinds, u"HiddenItems");
}

void TToDoList::CopyTextToClipboard() {
  const String format = u"%s\t%s\t%s\t%s\t%s\t%s\t";
  String text;
  {
    // Held only while the text is built; the clipboard is opened after its release, so the parse
    // thread does not wait for it.
    const std::lock_guard guard(FItemsLock);
    text = rtl::Format(format, {sActionItem, sStatus, sPriority, sOwner, sCategory, sModule}) + u"\r\n";
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
      const auto item = FItems->Get(i).As<hostkit::IWJEToDoItem>();
      text += rtl::Format(format, {TrimText(item->GetText()), item->GetChecked() ? sDone : sPending,
                                   rtl::IntToStr(item->GetPriority()), item->GetOwner(), item->GetCategory(),
                                   item->GetModuleName()}) +
              u"\r\n";
    }
  }
  pantil::Clipboard().Clear();
  pantil::Clipboard().SetAsText(text);
}

void TToDoList::CopyTableToClipboard() {
  if (hostkit::GetActiveProject()) HTMLTable()->CopyToClipboard(*this);
}

void TToDoList::AddManagersOf(const String& FileName, const hostkit::TCustomFileEntry* Entry, bool Parse) {
  // The parse is asked for once every manager is in the list: a round that
  // starts before a file's manager is there would never read that file.
  ComPtr<hostkit::IToDoManager> manager;
  CreateManager(FileName, false, manager);
  const auto* unit = dynamic_cast<const hostkit::TUsesEntry*>(Entry);
  if (manager && unit)
    for (const String& file : unit->AssociatedFiles())
      if (!file.empty() && !FindManager(file)) {
        ComPtr<hostkit::IToDoManager> child;
        CreateManager(file, false, child, manager);
      }
  if (Parse)
    if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Modified();
}

void TToDoList::EnumProjectUnits(const ComPtr<hostkit::IWQEProject>& Project) {
  auto* project = dynamic_cast<hostkit::TCustomProject*>(Project.get());
  if (!project) return;
  // The entries are the list's to free.
  rtl::TStringList entries(true);
  project->GetProjectFileEntries(entries);
  // Held over the whole loop, so that a collation on the parse thread cannot see only half of the
  // project's managers.
  const std::lock_guard guard(FManagerLock);
  const bool wasEmpty = FManagerList.empty();
  for (Integer i = 0; i < entries.Count(); ++i) {
    const String& file = entries.Strings(i);
    if (!wasEmpty && FindManager(file)) continue;
    AddManagersOf(file, dynamic_cast<hostkit::TCustomFileEntry*>(entries.Objects(i)), false);
  }
}

void TToDoList::ActiveProjectChanged(rtl::TObject*) {
  // Saves before ReadFilters clears the tables. With no project open the present filters stay in
  // use.
  WriteFilters();
  const auto project = hostkit::GetActiveProject();
  if (project) ReadFilters();
  {
    const std::lock_guard guard(FManagerLock);
    // Runs backwards and checks the size again, because ProjectChanged may take managers out of
    // the list. If three of five go at i = 4, indexes 3 and 2 are passed over.
    for (auto i = static_cast<Integer>(FManagerList.size()) - 1; i >= 0; --i)
      if (i < static_cast<Integer>(FManagerList.size())) FManagerList[static_cast<std::size_t>(i)]->ProjectChanged();
    for (auto i = static_cast<Integer>(FWQEManagerList.size()) - 1; i >= 0; --i)
      if (const auto manager = FWQEManagerList[static_cast<std::size_t>(i)].Query<hostkit::IToDoManager>())
        manager->ProjectChanged();
  }
  EnumProjectUnits(project);
  UpdateDisplayCaption();
  HTMLTable()->SetCaption(project ? rtl::ExtractFileName(project->GetFileName()) : String());
  // Asked for last, when the new project's managers are all in the list.
  if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Modified();
}

void TToDoList::ModuleModified(const String& FileName) {
  // Only marks the manager; its file is read again by the next Parse.
  if (const auto manager = FindManager(FileName)) manager->SetIsParsed(false);
}

void TToDoList::ModuleActivated(const String&) {
  UpdateDisplay(-1);
}

void TToDoList::ProjectModuleAdded(const String& FileName) {
  if (FileName.empty() || rtl::SameText(rtl::ExtractFileExt(FileName), u".todo") || FindManager(FileName)) return;
  const ComPtr<hostkit::IWQEProject> active = hostkit::GetActiveProject();
  auto* project = dynamic_cast<hostkit::TCustomProject*>(active.get());
  AddManagersOf(FileName, project ? project->FindFileEntry(FileName) : nullptr, true);
}

void TToDoList::ProjectModuleRemoved(const String& FileName) {
  DeleteManager(FindManager(FileName));
}

void TToDoList::ProjectModuleRenamed(const String& OldName, const String&, const String&, const String& NewName) {
  const auto manager = FindManager(OldName);
  // The project's own manager is left out of module renames.
  if (!manager || manager == ComPtr<hostkit::IToDoManager>(FProjectManager)) return;
  if (const auto source = manager.Query<hostkit::ISourceToDoManager>())
    for (Integer i = 0; i < source->GetManagedItemCount(); ++i) source->GetManagedItem(i)->Rename(OldName, NewName);
  manager->Rename(OldName, NewName);
}

void TToDoList::ProjectRenamed(const String&) {
  UpdateDisplayCaption();
}

// An opened view gives its file a manager, if need be, and connects it to the module's updater. A
// closed one disconnects the updater and drops the manager unless the file belongs to the project.
void TToDoList::EditorViewNotification(const String& FileName, bool Inserted) {
  if (rtl::SameText(rtl::ExtractFileExt(FileName), u".todo")) return;
  auto manager = FindManager(FileName);
  if (Inserted) {
    if (!manager) AddManagersOf(FileName, nullptr, false);
    manager = FindManager(FileName);
    const auto source = manager.Query<hostkit::ISourceToDoManager>();
    const ComPtr<rtl::IInterface> module = hostkit::GetModuleIntf(FileName);
    if (source && module)
      if (const auto updater = module.Query<hostkit::IToDoUpdater>()) source->SetUpdater(updater);
  } else if (manager) {
    const auto source = manager.Query<hostkit::ISourceToDoManager>();
    if (source) source->SetUpdater(nullptr);
    if (source && !source->InProject()) DeleteManager(manager);
  }
}

TToDoList* ToDoList() {
  return GToDoList.get();
}

void CreateToDoList() {
  if (GToDoList) return;
  const auto list = rtl::MakeInterfaced<TToDoList>();
  if (const auto services = HostServices()) {
    services->SetService(hostkit::IWQEToDoServices::IID, ComPtr<hostkit::IWQEToDoServices>(list));
    // An index of 0 or more records that the service was registered; FreeToDoList removes the
    // service only then.
    list->FWQEExtensionIndex = 0;
  }
  const std::lock_guard guard(GServiceLock);
  GToDoList = list;
}

void FreeToDoList() {
  ComPtr<TToDoList> list;
  {
    const std::lock_guard guard(GServiceLock);
    // The list is moved out under the lock, so a running parse ends first and a later one finds
    // null. The reference is released on return, outside the lock.
    list = std::move(GToDoList);
  }
  if (!list) return;
  if (list->FWQEExtensionIndex >= 0)
    if (const auto services = HostServices()) services->RemoveService(hostkit::IWQEToDoServices::IID);
}

// The list takes ownership of Creator. Registering the same pointer twice returns its first index
// and does not store it again, which would free it twice.
Integer RegisterToDoManagerCreator(hostkit::TToDoManagerCreator* Creator) {
  if (!Creators()) Creators() = std::make_unique<std::vector<std::unique_ptr<hostkit::TToDoManagerCreator>>>();
  auto& list = *Creators();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == Creator) return static_cast<Integer>(i);
  list.emplace_back(Creator);
  return static_cast<Integer>(list.size()) - 1;
}

void UnRegisterToDoManagerCreator(hostkit::TToDoManagerCreator* Creator) {
  // Erasing the entry also deletes the creator, so the caller must not use it afterwards.
  if (Creators()) std::erase_if(*Creators(), [Creator](const auto& C) { return C.get() == Creator; });
}

void InitializeIDEToDoList() {
  GParseClient = rtl::MakeInterfaced<TToDoListParseThread>();
  if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Add(GParseClient);
  hostkit::RegisterToDoManagerCreatorProc = RegisterToDoManagerCreator;
  hostkit::UnRegisterToDoManagerCreatorProc = UnRegisterToDoManagerCreator;
}

// Stops new registrations and takes the client off the parse thread before the creators still
// registered are freed.
void FinalizeIDEToDoList() {
  hostkit::RegisterToDoManagerCreatorProc = nullptr;
  hostkit::UnRegisterToDoManagerCreatorProc = nullptr;
  if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Remove(GParseClient);
  GParseClient = nullptr;
  Creators().reset();
}

}  // namespace tasknotes
