// The to-do list service: the managers of the project's modules and of the
// files open in the editor, the managers of other packages, the collated,
// filtered and sorted items the window shows, the filters and their
// settings, the sort order and the clipboard text. Parsing runs on the
// host's parse thread under the manager lock; collation takes the item lock
// inside it. No code takes the manager lock while holding the item lock.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/hostkit/addins/todointf.h"
#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/modules.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/intflist.h"

namespace tasknotes {

using hostkit::ComPtr;
using rtl::Integer;
using rtl::String;

inline constexpr pantil::UINT IDEM_UPDATE = 1298;

// CR LF pairs become blanks, tabs go, and the ends are trimmed.
String TrimText(const String& S);

class TSortableInterfaceList : public rtl::TInterfaceList {
 public:
  using TSortProc =
      std::function<Integer(const ComPtr<hostkit::IWJEToDoItem>& A, const ComPtr<hostkit::IWJEToDoItem>& B)>;
  // Sorts in place, holding the list's lock (quicksort, not stable).
  void Sort(const TSortProc& SortProc);
};

struct TToDoFilterListItem {
  Integer RefCount = 0;
};

// Names (categories, owners or kinds) with their counts: -1 hidden, else the
// number of items shown with that name at the last collation.
class TToDoFilterList {
 public:
  TToDoFilterListItem* Find(const String& Name);
  void Set(const String& Name, Integer RefCount) { items_[Name].RefCount = RefCount; }
  void Clear() { items_.clear(); }
  // Counts not hidden become 0.
  void ResetCounts();
  // The names that are hidden or have shown items.
  std::vector<String> ListValues() const;
  std::vector<String> HiddenNames() const;

 private:
  std::map<String, TToDoFilterListItem> items_;
};

class TSourceToDoManager;
class TSourceToDoItem;

// The item behind an interface when it is one of the package's own; null
// for the items of other packages.
TSourceToDoItem* OwnItem(const ComPtr<hostkit::IWJEToDoItem>& Item);

class TToDoList : public rtl::TInterfaced<hostkit::IWQEToDoServices> {
 public:
  TToDoList();
  ~TToDoList() override;

  Integer AddManager(const ComPtr<hostkit::IWQEToDoManager>& Manager) override;
  void RemoveManager(Integer Index) override;
  Integer AddNotifier(const ComPtr<hostkit::IWQENotifier>& Notifier) override;
  void RemoveNotifier(Integer Index) override;
  void UpdateList() override;
  Integer GetItemCount() override { return FItems->GetCount(); }
  ComPtr<hostkit::IWJEToDoItem> GetItem(Integer Index) override;

  ComPtr<hostkit::IToDoManager> FindManager(const String& Name);
  void CreateManager(const String& FileName, bool Parse, ComPtr<hostkit::IToDoManager>& Manager,
                     const ComPtr<hostkit::IToDoManager>& OwningManager = nullptr);
  void DeleteManager(const ComPtr<hostkit::IToDoManager>& Manager);
  void Parse();
  void Collate();
  void SetSortOrder(Integer Order);
  bool SortAscending() const { return FSortPivots[FSortOrder] > 0; }
  void SetShowChecked(bool Value);
  void AddItem(const String& Text);
  void SetDisplayForm(pantil::TCustomForm* Form);
  void UpdateDisplay(Integer Count);
  void UpdateDisplayCaption();
  bool GetDisplayFormVisible() const;
  // Both take the manager lock: collation writes the same tables.
  void ReadFilters();
  void WriteFilters();
  void CopyTextToClipboard();
  void CopyTableToClipboard();
  void NotifyListChanged(const ComPtr<rtl::IInterface>& Notifier);

  void SetProjectManager(const ComPtr<hostkit::ISourceToDoManager>& Manager) { FProjectManager = Manager; }
  void ForgetProjectManager() { FProjectManager = nullptr; }
  std::recursive_mutex& ManagerLock() { return FManagerLock; }

  ComPtr<TSortableInterfaceList> FItems;
  std::recursive_mutex FItemsLock;
  TToDoFilterList FKinds;
  pantil::TCustomForm* FDisplayForm = nullptr;
  pantil::HWND FDisplayHandle = 0;
  bool FShowChecked = false;
  std::vector<ComPtr<hostkit::IToDoManager>> FManagerList;
  std::vector<ComPtr<hostkit::IWQEToDoManager>> FWQEManagerList;
  std::recursive_mutex FManagerLock;
  Integer FSortOrder = hostkit::tsoModule;
  signed char FSortPivots[7] = {1, 1, 1, 1, 1, 1, 1};
  ComPtr<hostkit::ISourceToDoManager> FProjectManager;
  Integer FWQEExtensionIndex = -1;
  Integer FNumPending = 0;
  Integer FTotalCount = 0;
  Integer FNumHidden = 0;
  // The three filter tables are read and written under the manager lock.
  TToDoFilterList FOwners;
  TToDoFilterList FCategories;
  bool FNeedsParsing = false;

 private:
  void InternalAdd(const ComPtr<hostkit::IWJEToDoItem>& Item);
  Integer SortCompare(const ComPtr<hostkit::IWJEToDoItem>& A, const ComPtr<hostkit::IWJEToDoItem>& B);
  void Sort();
  // A manager of the entry's file and, for a unit entry, a child manager of
  // each of its associated files that has none.
  void AddManagersOf(const String& FileName, const hostkit::TCustomFileEntry* Entry, bool Parse);
  void EnumProjectUnits(const ComPtr<hostkit::IWQEProject>& Project);
  void ActiveProjectChanged(rtl::TObject* Sender);
  void ModuleModified(const String& FileName);
  void ModuleActivated(const String& FileName);
  void ProjectModuleAdded(const String& FileName);
  void ProjectModuleRemoved(const String& FileName);
  void ProjectModuleRenamed(const String& OldName, const String&, const String&, const String& NewName);
  void ProjectRenamed(const String& FileName);
  void EditorViewNotification(const String& FileName, bool Inserted);
  void HookEvents(bool Hook);

  std::vector<ComPtr<hostkit::IWQENotifier>> notifiers_;
  // Whether a manager's module has an editor view and is in the project,
  // asked once per manager in a collation: the host finds both by searching.
  struct TManagerPlace {
    bool HasView = false;
    bool InProject = false;
  };
  std::map<TSourceToDoManager*, TManagerPlace> places_;
};

// The service; null while there is none.
TToDoList* ToDoList();
// Makes the service (once) and frees it. Freeing first takes the service
// away from the parse thread, waiting for a parse in progress.
void CreateToDoList();
void FreeToDoList();

Integer RegisterToDoManagerCreator(hostkit::TToDoManagerCreator* Creator);
void UnRegisterToDoManagerCreator(hostkit::TToDoManagerCreator* Creator);

void InitializeIDEToDoList();
void FinalizeIDEToDoList();

}  // namespace tasknotes
