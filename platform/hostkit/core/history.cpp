/*
 * Keeps named lists of recent entries and carries them to and from the registry, one sub-key for
 * each list. A list comes into being when it is first looked up, and loading and saving walk the
 * lists that exist by then, so a list must be looked up before LoadHistory can fill it. The
 * maximum length is applied when an entry is added, not when lists are loaded.
 */
#include "platform/hostkit/core/history.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"

namespace hostkit {

using win::TRegDataType;

TCustomHistoryManager::TCustomHistoryManager(TComponent* AOwner) : TComponent(AOwner) {}

TCustomHistoryManager::~TCustomHistoryManager() = default;

rtl::TStrings& TCustomHistoryManager::GetHistoryList(const String& Name) {
  for (const TNamedList& list : lists_) {
    if (rtl::SameText(list.Name, Name)) return *list.List;
  }
  // The vector may move its entries as it grows, but each list sits behind its own pointer, so
  // references returned earlier stay valid.
  lists_.push_back({Name, std::make_unique<rtl::TStringList>()});
  return *lists_.back().List;
}

void TCustomHistoryManager::UpdateHistoryList(const String& Name, const String& Text) {
  if (Text.empty()) return;
  rtl::TStrings& list = GetHistoryList(Name);
  // With a maximum of 3 and the list A, B, C, using C gives C, A, B; using D next gives D, C, A.
  list.WithUpdate([&] {
    Integer found = -1;
    for (Integer i = 0; i < list.Count() && found < 0; ++i) {
      if (list.Strings(i) == Text) found = i;
    }
    if (found >= 0) {
      list.Move(found, 0);
    } else {
      list.Insert(0, Text);
    }
    while (list.Count() > maxHistory_) list.Delete(list.Count() - 1);
  });
}

const String& TCustomHistoryManager::HistoryListNames(Integer Index) const {
  if (Index < 0 || Index >= HistoryListCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return lists_[static_cast<size_t>(Index)].Name;
}

THistoryManager::THistoryManager(TComponent* AOwner)
    : TCustomHistoryManager(AOwner), rootKey_(win::HKEY_CURRENT_USER) {}

void THistoryManager::LoadHistory() {
  for (Integer l = 0; l < HistoryListCount(); ++l) {
    rtl::TStrings& list = GetHistoryList(HistoryListNames(l));
    list.WithUpdate([&] {
      list.Clear();
      win::TRegistry registry;
      registry.SetRootKey(rootKey_);
      if (!registry.OpenKeyReadOnly(ListKey(HistoryListNames(l))) || !registry.ValueExists(u"Count") ||
          registry.GetDataType(u"Count") != TRegDataType::rdInteger)
        return;
      // A key holds no more items than values, whatever its count says.
      win::TRegKeyInfo info;
      registry.GetKeyInfo(info);
      // A stored count of 1000 in a key with 4 values tries Item0 to Item3 only; a negative count
      // reads nothing.
      const Integer count = std::min(registry.ReadInteger(u"Count"), info.NumValues);
      for (Integer i = 0; i < count; ++i) {
        const String item = u"Item" + rtl::IntToStr(i);
        if (registry.ValueExists(item) && registry.GetDataType(item) == TRegDataType::rdString)
          list.Add(registry.ReadString(item));
      }
    });
  }
}

void THistoryManager::SaveHistory() {
  for (Integer l = 0; l < HistoryListCount(); ++l) {
    const String& name = HistoryListNames(l);
    const rtl::TStrings& list = GetHistoryList(name);
    win::TRegistry registry;
    registry.SetRootKey(rootKey_);
    if (!registry.OpenKey(ListKey(name), true)) throw win::ERegistryException(win::SRegCreateFailed, {ListKey(name)});
    registry.WriteInteger(u"Count", list.Count());
    for (Integer i = 0; i < list.Count(); ++i) registry.WriteString(u"Item" + rtl::IntToStr(i), list.Strings(i));
  }
}

}  // namespace hostkit
