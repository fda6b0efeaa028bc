// The registry's store: a tree of keys and typed values under the two roots,
// its file form (the registry editor's export form) and the one process-wide
// registry that persists to that file.
//
// The process-wide registry is read from its file on first access; a missing
// file is an empty registry. It is saved whole (written atomically) when
// something changed, at the flush points of the registry functions and on
// FlushRegistry; changes that leave the keys and values as they were read
// or last saved write nothing, even where a value deleted and written again
// now comes last in its key. A file that cannot be read raises
// ERegistryException naming the file and line on that first access; the
// registry then works on in memory from empty, but is never saved over the
// unreadable file: every later attempt to save changes raises
// ERegistryException again.
//
// The store is not guarded for concurrent use; the system reaches it from one
// thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/windows.h"

namespace win {

class ERegistryException : public rtl::Exception {
 public:
  using Exception::Exception;
};

// Key and value names compare as the registry compares them: ordinal after
// upper-casing each UTF-16 code unit. Answers < 0, 0 or > 0.
int CompareRegistryNames(rtl::StringView a, rtl::StringView b);

// How deep keys may lie below their root. A file holding a deeper key path
// is damaged, and no deeper key is created.
inline constexpr std::size_t MaxKeyDepth = 512;

struct RegValue {
  // Empty for the key's default value.
  rtl::String Name;
  DWORD Type = REG_NONE;
  // The bytes exactly as set (REG_SZ: UTF-16LE with its terminating zero).
  std::string Data;
};

// Keys are walked without recursion (saving, deleting, freeing), so no depth
// of the tree can exhaust the stack.
class RegKey {
 public:
  explicit RegKey(rtl::String name, std::size_t depth = 0);
  ~RegKey();
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  // The name as the key was created, letter case kept.
  const rtl::String& Name() const { return name_; }
  // True once the key or one of its parents was deleted, or the registry
  // reset: handles on it then fail instead of reaching a detached tree.
  bool Deleted() const { return deleted_; }
  // The number of keys from the root to this one: 0 for a root.
  std::size_t Depth() const { return depth_; }
  // Sub-keys in the registry's enumeration order (names compared as above).
  const std::vector<std::shared_ptr<RegKey>>& SubKeys() const { return subKeys_; }
  // Values in the order they were first set.
  const std::vector<RegValue>& Values() const { return values_; }

  std::shared_ptr<RegKey> FindSubKey(rtl::StringView name) const;
  const RegValue* FindValue(rtl::StringView name) const;

  // The existing sub-key of that name, else a new one; Created tells which.
  // Null, with Created false, when a new key would lie deeper than
  // MaxKeyDepth.
  std::shared_ptr<RegKey> AddSubKey(rtl::StringView name, bool& created);
  // An existing value keeps its place and the letter case of its name.
  // False when the value already held that type and data.
  bool SetValue(rtl::StringView name, DWORD type, std::string data);
  bool DeleteValue(rtl::StringView name);
  // Removes the sub-key with everything below it and marks all of it deleted.
  bool DeleteSubKey(rtl::StringView name);
  // Marks the key and everything below it deleted.
  void MarkDeleted();

 private:
  std::vector<std::shared_ptr<RegKey>>::const_iterator LowerBound(rtl::StringView name) const;

  rtl::String name_;
  std::size_t depth_;
  bool deleted_ = false;
  std::vector<std::shared_ptr<RegKey>> subKeys_;
  std::vector<RegValue> values_;
};

// A whole registry: the keys under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
struct RegistryTree {
  RegistryTree();
  std::shared_ptr<RegKey> CurrentUser;
  std::shared_ptr<RegKey> LocalMachine;
};

// The export form: "Windows Registry Editor Version 5.00", then one
// "[HKEY_…\path]" section per key, parents before children in enumeration
// order, with its values as "name"="text", @= for the default value,
// dword:0000001f, hex:… for binary data and hex(N):… for every other type
// (and for strings that a quoted text cannot carry: without their terminating
// zero, with inner zeros or with line breaks). Written in UTF-16LE with a
// byte-order mark and CR LF line ends.
std::string WriteRegistryFile(const RegistryTree& tree);
// Reads the export form in UTF-16LE with a byte-order mark or in UTF-8 with
// or without one; hex data may be continued on the next line after a
// trailing backslash, and lines starting with ';' are comments. Anything else
// raises ERegistryException naming FileName and the line.
RegistryTree ReadRegistryFile(std::string_view bytes, rtl::StringView fileName);

// The process-wide registry.

// The file the registry persists to: $KVW_REGISTRY when set, else
// $XDG_CONFIG_HOME/kvw/registry.reg, else $HOME/.config/kvw/registry.reg.
rtl::String RegistryFileName();
// The root key for HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, reading the file
// on first access; null for any other handle.
std::shared_ptr<RegKey> RegistryRoot(HKEY root);
// Records that the tree differs from the file.
void MarkRegistryChanged();
// Saves the registry when it changed. Raises ERegistryException when its file
// could not be read, and the file error when it cannot be written (the
// changes then stay pending).
void FlushRegistry();
// Drops the in-memory registry without saving and forgets its file, so the
// next access reads the file named by the environment then. Keys of the
// dropped registry count as deleted.
void ResetRegistry();

}  // namespace win
