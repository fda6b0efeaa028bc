// History lists: named lists of recently used entries (file names, search
// texts), newest first, kept in the registry by a history manager.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/windows.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;
using rtl::TComponent;

// The lists in memory.
class TCustomHistoryManager : public TComponent {
 public:
  explicit TCustomHistoryManager(TComponent* AOwner);
  ~TCustomHistoryManager() override;

  // The list named Name (letter case ignored), created empty on first use.
  rtl::TStrings& GetHistoryList(const String& Name);
  // Makes Text the newest entry of the list: an equal entry (compared
  // exactly) moves to the top, any other text is inserted there; then the
  // list is cut to MaxHistory entries. Empty text changes nothing.
  void UpdateHistoryList(const String& Name, const String& Text);

  // The lists in the order they were first used.
  Integer HistoryListCount() const { return static_cast<Integer>(lists_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside the lists.
  const String& HistoryListNames(Integer Index) const;

  // 20 unless set.
  Integer MaxHistory() const { return maxHistory_; }
  void SetMaxHistory(Integer Value) { maxHistory_ = Value; }

 private:
  struct TNamedList {
    String Name;
    std::unique_ptr<rtl::TStringList> List;
  };
  std::vector<TNamedList> lists_;
  Integer maxHistory_ = 20;
};

// Each list lives in the sub-key of KeyPath named after it (under RootKey,
// the current user's hive unless set): "Count" (a DWORD) and "Item0",
// "Item1"... (strings, newest first).
class THistoryManager : public TCustomHistoryManager {
 public:
  explicit THistoryManager(TComponent* AOwner);

  win::HKEY RootKey() const { return rootKey_; }
  void SetRootKey(win::HKEY Value) { rootKey_ = Value; }
  const String& KeyPath() const { return keyPath_; }
  void SetKeyPath(const String& Value) { keyPath_ = Value; }

  // Reads every list the manager knows: a list without a stored key or
  // count becomes empty; missing items and items that are no strings are
  // skipped. Registry errors propagate.
  void LoadHistory();
  // Writes every list the manager knows, creating the keys. Items beyond the
  // new count stay stored but are not read. Registry errors propagate.
  void SaveHistory();

 private:
  String ListKey(const String& Name) const { return keyPath_ + u"\\" + Name; }

  win::HKEY rootKey_;
  String keyPath_;
};

}  // namespace hostkit
