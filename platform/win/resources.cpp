/*
 * Keeps the resources of all modules in one process-wide store, filed by module, type and name and
 * indexed by handle, both ways leading to the same shared objects. Registering files the bytes
 * under a new handle; finding turns a name into that handle, and loading, sizing and locking go
 * through the handle index alone. String tables are a layer on top: texts are packed into blocks
 * of 16 that are stored as ordinary resources and decoded again on each lookup. One mutex guards
 * the store, held only inside its own methods.
 */
#include "platform/win/resources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/rtl/sysutils.h"

namespace win {

namespace {

// Numbers sort before names, as the resource directory orders its entries.
struct IdLess {
  bool operator()(const ResourceId& A, const ResourceId& B) const {
    // Names can be compared directly because ResourceId has already upper-cased them.
    if (A.IsNumber() != B.IsNumber()) return A.IsNumber();
    return A.IsNumber() ? A.Number() < B.Number() : A.Name() < B.Name();
  }
};

struct Resource {
  HRSRC handle = 0;
  std::vector<BYTE> bytes;
};

using NameTable = std::map<ResourceId, std::shared_ptr<Resource>, IdLess>;
using TypeTable = std::map<ResourceId, NameTable, IdLess>;

class ResourceStore {
 public:
  void Register(HMODULE module, const ResourceId& type, const ResourceId& name, std::vector<BYTE> bytes) {
    std::lock_guard lock(mutex_);
    auto& slot = modules_[module][type][name];
    // Retires the old handle while the slot still tells its number; a handle to replaced bytes
    // then finds nothing instead of the new ones.
    if (slot) byHandle_.erase(slot->handle);
    // Handles count up from 1 across all modules, which leaves 0 free to mean none.
    slot = std::make_shared<Resource>(Resource{++lastHandle_, std::move(bytes)});
    byHandle_[slot->handle] = slot;
  }

  void Unregister(HMODULE module) {
    std::lock_guard lock(mutex_);
    auto found = modules_.find(module);
    if (found == modules_.end()) return;
    for (auto& [type, names] : found->second)
      for (auto& [name, resource] : names) byHandle_.erase(resource->handle);
    modules_.erase(found);
  }

  // The shared pointer keeps the bytes alive for the caller after the lock is released, even if
  // the resource is then replaced or withdrawn.
  std::shared_ptr<Resource> Find(HMODULE module, const ResourceId& type, const ResourceId& name) const {
    std::lock_guard lock(mutex_);
    const NameTable* names = Names(module, type);
    if (names == nullptr) return nullptr;
    auto found = names->find(name);
    return found == names->end() ? nullptr : found->second;
  }

  std::shared_ptr<Resource> ByHandle(HRSRC handle) const {
    std::lock_guard lock(mutex_);
    auto found = byHandle_.find(handle);
    return found == byHandle_.end() ? nullptr : found->second;
  }

  // A snapshot, so that the callback may register or look up resources.
  std::vector<ResourceId> NamesOf(HMODULE module, const ResourceId& type) const {
    std::lock_guard lock(mutex_);
    std::vector<ResourceId> result;
    if (const NameTable* names = Names(module, type))
      for (const auto& entry : *names) result.push_back(entry.first);
    return result;
  }

 private:
  // Takes no lock itself: callers already hold the mutex, which is not recursive, and may use the
  // returned pointer only while they hold it.
  const NameTable* Names(HMODULE module, const ResourceId& type) const {
    auto m = modules_.find(module);
    if (m == modules_.end()) return nullptr;
    auto t = m->second.find(type);
    return t == m->second.end() ? nullptr : &t->second;
  }

  mutable std::mutex mutex_;
  std::map<HMODULE, TypeTable> modules_;
  std::map<HRSRC, std::shared_ptr<Resource>> byHandle_;
  HRSRC lastHandle_ = 0;
};

ResourceStore& Resources() {
  static ResourceStore store;
  return store;
}

constexpr UINT kStringsPerBlock = 16;

// The 16 strings of a string-table block; a block shorter than its counts
// say yields the strings it holds whole.
std::vector<rtl::String> DecodeBlock(const std::vector<BYTE>& bytes) {
  // Starts with 16 empty strings, so callers may index the result with Id % 16 however short the
  // block is.
  std::vector<rtl::String> strings(kStringsPerBlock);
  std::size_t pos = 0;
  auto word = [&](std::size_t at) { return static_cast<rtl::Char>(bytes[at] | (bytes[at + 1] << 8)); };
  for (auto& s : strings) {
    if (pos + 2 > bytes.size()) break;
    const std::size_t length = word(pos);
    pos += 2;
    // The bytes 02 00 41 00 promise two characters but hold one, so this string and those after it
    // stay empty.
    if (pos + 2 * length > bytes.size()) break;
    for (std::size_t i = 0; i < length; ++i) s.push_back(word(pos + 2 * i));
    pos += 2 * length;
  }
  return strings;
}

// Low byte first: "Hi" becomes 02 00 48 00 69 00, and an empty string still takes its two length
// bytes, which keeps later entries in position.
std::vector<BYTE> EncodeBlock(const std::vector<rtl::String>& strings) {
  std::vector<BYTE> bytes;
  auto put = [&bytes](rtl::Char c) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  };
  for (const auto& s : strings) {
    put(static_cast<rtl::Char>(s.size()));
    for (rtl::Char c : s) put(c);
  }
  return bytes;
}

// Id 35 gives 35 / 16 + 1 = block 3, where it is entry 35 % 16 = 3.
WORD BlockOf(UINT id) {
  return static_cast<WORD>(id / kStringsPerBlock + 1);
}

}  // namespace

ResourceId::ResourceId(const rtl::String& Name) {
  rtl::Integer number = 0;
  // A lone "#", a sign or any other non-digit after it, or a number above 65535 such as "#70000"
  // leaves the string a name.
  if (Name.size() > 1 && Name[0] == u'#' &&
      std::all_of(Name.begin() + 1, Name.end(), [](rtl::Char c) { return c >= u'0' && c <= u'9'; }) &&
      rtl::TryStrToInt(rtl::StringView(Name).substr(1), number) && number <= 0xFFFF) {
    number_ = static_cast<WORD>(number);
    isNumber_ = true;
  } else {
    name_ = rtl::AnsiUpperCase(Name);
  }
}

rtl::String ResourceId::ToString() const {
  return isNumber_ ? u"#" + rtl::IntToStr(static_cast<rtl::Integer>(number_)) : name_;
}

void RegisterModuleResource(HMODULE Module, const ResourceId& Type, const ResourceId& Name, std::vector<BYTE> Bytes) {
  Resources().Register(Module, Type, Name, std::move(Bytes));
}

void UnregisterModuleResources(HMODULE Module) {
  Resources().Unregister(Module);
}

HRSRC FindResourceW(HMODULE Module, const ResourceId& Name, const ResourceId& Type) {
  // The store takes the type first, this function the name; both are ResourceId, so the compiler
  // would not notice a swap.
  auto resource = Resources().Find(Module, Type, Name);
  return resource ? resource->handle : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC ResInfo) {
  // The bytes are already in memory, so the resource handle doubles as the data handle.
  return Resources().ByHandle(ResInfo) ? ResInfo : 0;
}

DWORD SizeofResource(HMODULE, HRSRC ResInfo) {
  auto resource = Resources().ByHandle(ResInfo);
  return resource ? static_cast<DWORD>(resource->bytes.size()) : 0;
}

const void* LockResource(HGLOBAL ResData) {
  auto resource = Resources().ByHandle(ResData);
  // The pointer leads into the store's own bytes, so replacing the resource ends its life just as
  // withdrawing the module does.
  return resource ? resource->bytes.data() : nullptr;
}

bool EnumResourceNamesW(HMODULE Module, const ResourceId& Type, const std::function<bool(const ResourceId&)>& Proc) {
  const auto names = Resources().NamesOf(Module, Type);
  for (const auto& name : names)
    if (!Proc(name)) break;
  // Stopping early still answers true; only an empty list gives false.
  return !names.empty();
}

void RegisterStringTable(HMODULE Module, const std::vector<StringTableEntry>& Entries) {
  std::map<WORD, std::vector<rtl::String>> blocks;
  for (const auto& entry : Entries) {
    const WORD block = BlockOf(entry.Id);
    auto [slot, fresh] = blocks.try_emplace(block);
    // A block is read from the store once, at its first entry; later entries change the same
    // working copy, so the last of two equal Ids wins.
    if (fresh) {
      auto existing = Resources().Find(Module, RT_STRING, block);
      slot->second = existing ? DecodeBlock(existing->bytes) : std::vector<rtl::String>(kStringsPerBlock);
    }
    slot->second[entry.Id % kStringsPerBlock] = entry.Text;
  }
  // Each touched block is stored anew as a whole, so handles to its former version become invalid
  // even if one string changed.
  for (const auto& [block, strings] : blocks) RegisterModuleResource(Module, RT_STRING, block, EncodeBlock(strings));
}

rtl::String LoadModuleString(HMODULE Module, UINT Id) {
  auto block = Resources().Find(Module, RT_STRING, BlockOf(Id));
  return block ? DecodeBlock(block->bytes)[Id % kStringsPerBlock] : rtl::String();
}

int LoadStringW(HMODULE Module, UINT Id, LPWSTR Buffer, int BufferMax) {
  if (Buffer == nullptr || BufferMax <= 0) return 0;
  const rtl::String text = LoadModuleString(Module, Id);
  // Leaves room for the NUL: with BufferMax 5, "Hello" is cut to "Hell" and 4 is answered.
  const int count = std::min(static_cast<int>(text.size()), BufferMax - 1);
  std::copy_n(text.begin(), count, Buffer);
  Buffer[count] = 0;
  return count;
}

}  // namespace win
