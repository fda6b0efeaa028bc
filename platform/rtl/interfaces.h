// Reference-counted interfaces identified by GUIDs.
//
// An interface is a struct of pure virtual methods deriving from IInterface
// (directly or through one parent interface) that names its GUID and its
// parent:
//
//   struct IFoo : rtl::IInterface {
//     static constexpr rtl::TGUID IID = rtl::GUID("{...}");
//     using Inherited = rtl::IInterface;
//     virtual rtl::String GetName() = 0;
//   };
//
// Methods follow QueryInterface, AddRef and Release in declaration order.
// Interfaces have no virtual destructor, so their slot order is exactly the
// declared one; objects are destroyed through TObject's.
//
// A class implements interfaces with TImplements<Base, I...>, where Base is
// TInterfacedObject (own reference count), TAggregatedObject (count and
// queries delegated to a controller), TContainedObject (count delegated,
// queries answered itself) or another implementing class.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/tobject.h"

namespace rtl {

struct TGUID {
  Cardinal D1 = 0;
  Word D2 = 0;
  Word D3 = 0;
  Byte D4[8] = {};

  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }
};

namespace detail {
consteval unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  throw "GUID: invalid hexadecimal digit";
}
consteval unsigned long long HexField(const char* s, int from, int count) {
  unsigned long long v = 0;
  for (int i = 0; i < count; ++i) v = v * 16 + HexDigit(s[from + i]);
  return v;
}
}  // namespace detail

// A GUID from its registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// checked at compile time.
consteval TGUID GUID(const char (&s)[39]) {
  if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
    throw "GUID: expected {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  TGUID g;
  g.D1 = static_cast<Cardinal>(detail::HexField(s, 1, 8));
  g.D2 = static_cast<Word>(detail::HexField(s, 10, 4));
  g.D3 = static_cast<Word>(detail::HexField(s, 15, 4));
  g.D4[0] = static_cast<Byte>(detail::HexField(s, 20, 2));
  g.D4[1] = static_cast<Byte>(detail::HexField(s, 22, 2));
  for (int i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<Byte>(detail::HexField(s, 25 + 2 * i, 2));
  return g;
}

// "{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A}": braces, upper case.
String GUIDToString(const TGUID& guid);
// Parses the registry form; raises EConvertError on anything else.
TGUID StringToGUID(StringView s);
// A new random (version 4) GUID; answers S_OK.
HResult CreateGUID(TGUID& guid);

constexpr HResult S_OK = 0;
constexpr HResult S_FALSE = 1;
constexpr HResult E_NOTIMPL = static_cast<HResult>(0x80004001u);
constexpr HResult E_NOINTERFACE = static_cast<HResult>(0x80004002u);
constexpr HResult E_FAIL = static_cast<HResult>(0x80004005u);

struct IInterface {
  static constexpr TGUID IID = GUID("{00000000-0000-0000-C000-000000000046}");
  using Inherited = void;

  virtual HResult QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual Integer AddRef() = 0;
  virtual Integer Release() = 0;

 protected:
  ~IInterface() = default;
};

// Owning reference to an interface (or to an implementing class): adds a
// reference when it takes a pointer and releases it when it lets go.
template <typename I>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(I* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <typename J>
  requires std::is_convertible_v<J*, I*> ComPtr(const ComPtr<J>& other) : ComPtr(static_cast<I*>(other.get())) {}
  template <typename J>
  requires std::is_convertible_v<J*, I*> ComPtr(ComPtr<J>&& other)
  noexcept : p_(static_cast<I*>(other.Detach())) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Takes over a reference the caller already holds.
  static ComPtr Attach(I* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  I* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (I* p = std::exchange(p_, nullptr)) p->Release();
  }

  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // The interface J of the same object, or null when it has none.
  template <typename J>
  ComPtr<J> Query() const {
    void* obj = nullptr;
    if (p_ && p_->QueryInterface(J::IID, &obj) == S_OK) return ComPtr<J>::Attach(static_cast<J*>(obj));
    return nullptr;
  }
  // The interface J of the same object; raises EIntfCastError when it has none.
  template <typename J>
  ComPtr<J> As() const {
    ComPtr<J> r = Query<J>();
    if (!r && p_) throw EIntfCastError(u"Interface not supported");
    return r;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I* p_ = nullptr;
};

// Whether the object behind p offers J; the interface is stored in *out.
template <typename J, typename I>
bool Supports(const ComPtr<I>& p, ComPtr<J>* out = nullptr) {
  ComPtr<J> r = p.template Query<J>();
  const bool ok = static_cast<bool>(r);
  if (out) *out = std::move(r);
  return ok;
}
template <typename J, typename I>
bool Supports(I* p, ComPtr<J>* out = nullptr) {
  return Supports<J>(ComPtr<I>(p), out);
}

namespace detail {
// Finds iid along the parent chain of interface I, casting from the class
// through I so that a class with several interfaces has one path to each.
template <typename I, typename Leaf>
bool MatchInterface(Leaf* self, const TGUID& iid, void** obj) {
  if constexpr (std::is_void_v<I>) {
    return false;
  } else {
    if (iid == I::IID) {
      *obj = static_cast<I*>(self);
      return true;
    }
    return MatchInterface<typename I::Inherited>(static_cast<I*>(self), iid, obj);
  }
}
}  // namespace detail

// Base of reference-counted objects. The count starts at zero; the object
// frees itself when the last reference is released.
class TInterfacedObject : public TObject {
 public:
  Integer RefCount() const { return refCount_.load(); }

 protected:
  // The interface iid of this object without touching its count.
  virtual bool GetInterface(const TGUID& iid, void** obj);
  virtual HResult DoQueryInterface(const TGUID& iid, void** obj);
  // Not virtual: counting is the same for every object, and references are
  // taken and dropped at nearly every step through the interfaces.
  Integer DoAddRef() { return ++refCount_; }
  Integer DoRelease() {
    const Integer count = --refCount_;
    if (count == 0) delete this;
    return count;
  }

 private:
  std::atomic<Integer> refCount_{0};
};

// Lives inside a controller object and shares its lifetime: references and
// queries go to the controller.
class TAggregatedObject : public TObject {
 public:
  explicit TAggregatedObject(IInterface* controller) : controller_(controller) {}
  IInterface* Controller() const { return controller_; }

 protected:
  virtual bool GetInterface(const TGUID& iid, void** obj);
  virtual HResult DoQueryInterface(const TGUID& iid, void** obj);
  Integer DoAddRef() { return controller_->AddRef(); }
  Integer DoRelease() { return controller_->Release(); }

 private:
  IInterface* controller_;
};

// An aggregated object that answers queries for its own interfaces.
class TContainedObject : public TAggregatedObject {
 public:
  using TAggregatedObject::TAggregatedObject;

 protected:
  HResult DoQueryInterface(const TGUID& iid, void** obj) override;
};

// Implements the interfaces Is on top of Base (one of the three bases above
// or a class derived from one).
template <typename Base, typename... Is>
class TImplements : public Base, public Is... {
 public:
  using Base::Base;

  HResult QueryInterface(const TGUID& iid, void** obj) override { return this->DoQueryInterface(iid, obj); }
  Integer AddRef() override { return this->DoAddRef(); }
  Integer Release() override { return this->DoRelease(); }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if ((detail::MatchInterface<Is>(this, iid, obj) || ...)) {
      AddRef();
      return true;
    }
    return Base::GetInterface(iid, obj);
  }
};

template <typename... Is>
using TInterfaced = TImplements<TInterfacedObject, Is...>;

// A new reference-counted object held from its first moment.
template <typename T, typename... Args>
ComPtr<T> MakeInterfaced(Args&&... args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace rtl
