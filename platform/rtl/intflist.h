// A thread-safe list of interface references behind an interface, so that
// packages can hand lists of interfaces to each other and share them by
// reference counting.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace rtl {

// Translator packages call these methods by position: keep their order.
struct IInterfaceList : IInterface {
  static constexpr TGUID IID = GUID("{285DEA8A-B865-11D1-AAA7-00C04FB17A72}");
  using Inherited = IInterface;

  virtual ComPtr<IInterface> Get(Integer Index) = 0;
  virtual Integer GetCapacity() = 0;
  virtual Integer GetCount() = 0;
  virtual void Put(Integer Index, const ComPtr<IInterface>& Item) = 0;
  virtual void SetCapacity(Integer NewCapacity) = 0;
  virtual void SetCount(Integer NewCount) = 0;
  virtual void Clear() = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void Exchange(Integer Index1, Integer Index2) = 0;
  virtual ComPtr<IInterface> First() = 0;
  virtual Integer IndexOf(const ComPtr<IInterface>& Item) = 0;
  virtual Integer Add(const ComPtr<IInterface>& Item) = 0;
  virtual void Insert(Integer Index, const ComPtr<IInterface>& Item) = 0;
  virtual ComPtr<IInterface> Last() = 0;
  virtual Integer Remove(const ComPtr<IInterface>& Item) = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

 protected:
  ~IInterfaceList() = default;
};

namespace detail {

// The storage and rules of an interface list, shared by every instantiation
// of TInterfaceListImpl. Every operation holds the list's recursive mutex, so
// a caller that wants several operations to be seen as one takes it with
// Lock/Unlock around them. A bad index raises EListError
// "List index out of bounds (<index>)".
class TInterfaceListStore {
 public:
  TInterfaceListStore() = default;
  TInterfaceListStore(const TInterfaceListStore&) = delete;
  TInterfaceListStore& operator=(const TInterfaceListStore&) = delete;
  ~TInterfaceListStore();

  ComPtr<IInterface> Get(Integer Index);
  Integer GetCapacity();
  Integer GetCount();
  void Put(Integer Index, const ComPtr<IInterface>& Item);
  // Below the count raises EListError "List capacity out of bounds (<capacity>)".
  void SetCapacity(Integer NewCapacity);
  // Growing adds null items, shrinking releases the items past the new end;
  // a negative count raises EListError "List count out of bounds (<count>)".
  void SetCount(Integer NewCount);
  void Clear();
  void Delete(Integer Index);
  void Exchange(Integer Index1, Integer Index2);
  ComPtr<IInterface> Last();
  // Finds the object, whichever of its interfaces Item and the entry are.
  Integer IndexOf(const ComPtr<IInterface>& Item);
  Integer Add(const ComPtr<IInterface>& Item);
  // Add, taking Item's reference over.
  Integer Add(ComPtr<IInterface>&& Item);
  void Insert(Integer Index, const ComPtr<IInterface>& Item);
  Integer Remove(const ComPtr<IInterface>& Item);
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  struct Entry {
    ComPtr<IInterface> Item;
    // The object's identity (see Identity in intflist.cpp), asked the first
    // time IndexOf needs it and kept, so that IndexOf does not query every
    // item each time and adding an item queries nothing.
    IInterface* Identity = nullptr;

    IInterface* KnownIdentity();
  };
  static Entry MakeEntry(const ComPtr<IInterface>& Item);
  void CheckIndex(Integer Index) const;

  std::recursive_mutex mutex_;
  std::vector<Entry> items_;
};

}  // namespace detail

// Implements IInterfaceList, or an interface derived from it: a list of
// translation items that adds typed GetI/PutI to the list is implemented by
// deriving from TInterfaceListImpl<IItems> and adding those two.
template <class I = IInterfaceList>
class TInterfaceListImpl : public TImplements<TInterfacedObject, I> {
  static_assert(std::is_base_of_v<IInterfaceList, I>, "I must derive from IInterfaceList");

 public:
  ComPtr<IInterface> Get(Integer Index) override { return store_.Get(Index); }
  Integer GetCapacity() override { return store_.GetCapacity(); }
  Integer GetCount() override { return store_.GetCount(); }
  void Put(Integer Index, const ComPtr<IInterface>& Item) override { store_.Put(Index, Item); }
  void SetCapacity(Integer NewCapacity) override { store_.SetCapacity(NewCapacity); }
  void SetCount(Integer NewCount) override { store_.SetCount(NewCount); }
  void Clear() override { store_.Clear(); }
  void Delete(Integer Index) override { store_.Delete(Index); }
  void Exchange(Integer Index1, Integer Index2) override { store_.Exchange(Index1, Index2); }
  ComPtr<IInterface> First() override { return store_.Get(0); }
  Integer IndexOf(const ComPtr<IInterface>& Item) override { return store_.IndexOf(Item); }
  Integer Add(const ComPtr<IInterface>& Item) override { return store_.Add(Item); }
  // Add, taking Item's reference over, for a caller that knows the list's
  // class: adding many items then counts no references.
  Integer Add(ComPtr<IInterface>&& Item) { return store_.Add(std::move(Item)); }
  void Insert(Integer Index, const ComPtr<IInterface>& Item) override { store_.Insert(Index, Item); }
  ComPtr<IInterface> Last() override { return store_.Last(); }
  Integer Remove(const ComPtr<IInterface>& Item) override { return store_.Remove(Item); }
  void Lock() override { store_.Lock(); }
  void Unlock() override { store_.Unlock(); }

 private:
  detail::TInterfaceListStore store_;
};

using TInterfaceList = TInterfaceListImpl<IInterfaceList>;

}  // namespace rtl
