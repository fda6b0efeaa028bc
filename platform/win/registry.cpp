/*
 * Provides an object with a root, a current key and its path over the handle-based registry
 * functions, and an ini-file view on top of it. A name with a leading '\' is taken from the root,
 * any other from the current key or, with none open, the root; value methods work on the current
 * key. OpenKey and CloseKey swap that key through ChangeKey, which closes the old one and saves
 * unless writing is lazy. The ini view opens one base key, treats its sub-keys as sections and
 * makes a section current just for the length of an action.
 */
#include "platform/win/registry.h"

#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/win/regapi.h"

namespace win {

using rtl::Integer;
using rtl::String;

namespace {

constexpr REGSAM kWow64Flags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

// Types outside these four, REG_MULTI_SZ for one, become rdUnknown, and the way back turns that
// into REG_NONE. A copy that must keep the type has to carry the raw number, as RenameValue does.
TRegDataType DataTypeToRegData(DWORD type) {
  switch (type) {
    case REG_SZ:
      return TRegDataType::rdString;
    case REG_EXPAND_SZ:
      return TRegDataType::rdExpandString;
    case REG_DWORD:
      return TRegDataType::rdInteger;
    case REG_BINARY:
      return TRegDataType::rdBinary;
    default:
      return TRegDataType::rdUnknown;
  }
}

DWORD RegDataToDataType(TRegDataType type) {
  switch (type) {
    case TRegDataType::rdString:
      return REG_SZ;
    case TRegDataType::rdExpandString:
      return REG_EXPAND_SZ;
    case TRegDataType::rdInteger:
      return REG_DWORD;
    case TRegDataType::rdBinary:
      return REG_BINARY;
    case TRegDataType::rdUnknown:
      break;
  }
  return REG_NONE;
}

// One key of a copied tree: its path below the copied key (empty for that
// key itself) and its values. A tree is read whole, parents before children
// in enumeration order, before any of it is written elsewhere, so that
// copying a key into itself ends; it is read and written without recursion,
// so that no depth of the tree exhausts the stack.
struct KeySnapshot {
  String path;
  std::vector<RegValue> values;
};

// Gives an empty list when the key cannot be queried. The handle needs both KEY_QUERY_VALUE, for
// the counts, and KEY_ENUMERATE_SUB_KEYS, for the names.
std::vector<String> SubKeyNames(HKEY key) {
  DWORD count = 0, maxLength = 0;
  std::vector<String> names;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS)
    return names;
  // The reported length leaves out the terminator: a longest name of 7 needs 8 characters.
  std::vector<WCHAR> buffer(maxLength + 1);
  for (DWORD i = 0; i < count; ++i) {
    DWORD length = static_cast<DWORD>(buffer.size());
    if (RegEnumKeyExW(key, i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      names.emplace_back(buffer.data(), length);
  }
  return names;
}

std::vector<RegValue> ValuesOf(HKEY key) {
  DWORD count = 0, maxName = 0, maxData = 0;
  std::vector<RegValue> values;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName, &maxData, nullptr,
                       nullptr) != ERROR_SUCCESS)
    return values;
  std::vector<WCHAR> name(maxName + 1);
  std::string data(maxData, '\0');
  for (DWORD i = 0; i < count; ++i) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD type = REG_NONE;
    // Each round offers the full buffer again. The substr below then cuts off what a longer value
    // left behind: after 10 bytes, a value of 4 keeps just its own 4.
    DWORD size = maxData;
    if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS)
      values.push_back(RegValue{String(name.data(), nameLength), type, data.substr(0, size)});
  }
  return values;
}

String SubPath(const String& path, const String& name) {
  return path.empty() ? name : path + u"\\" + name;
}

// Walks the tree with a stack of paths, starting from the empty path for key itself. With sub-keys
// A (holding X) and B, B and A are pushed, then A comes off and pushes A\X, so the order is key,
// A, A\X, B.
std::vector<KeySnapshot> Snapshot(HKEY key) {
  std::vector<KeySnapshot> snapshot;
  std::vector<String> pending{String()};
  while (!pending.empty()) {
    const String path = std::move(pending.back());
    pending.pop_back();
    HKEY opened = key;
    // A key that cannot be opened is left out, along with everything below it.
    if (!path.empty() && RegOpenKeyExW(key, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) continue;
    snapshot.push_back({path, ValuesOf(opened)});
    const std::vector<String> names = SubKeyNames(opened);
    // Last first, so that the first comes off the stack first.
    for (auto it = names.rbegin(); it != names.rend(); ++it) pending.push_back(SubPath(path, *it));
    if (opened != key) RegCloseKey(opened);
  }
  return snapshot;
}

// Overwrites values of the same name in keys that already exist and deletes nothing. A key that
// cannot be created is passed over, and the rest goes on.
void Restore(HKEY key, const std::vector<KeySnapshot>& snapshot) {
  for (const KeySnapshot& entry : snapshot) {
    HKEY created = key;
    if (!entry.path.empty() && RegCreateKeyExW(key, entry.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                               KEY_ALL_ACCESS, nullptr, &created, nullptr) != ERROR_SUCCESS)
      continue;
    for (const RegValue& v : entry.values)
      RegSetValueExW(created, v.Name.c_str(), 0, v.Type, reinterpret_cast<const BYTE*>(v.Data.data()),
                     static_cast<DWORD>(v.Data.size()));
    if (created != key) RegCloseKey(created);
  }
}

}  // namespace

// --- TRegistry ---

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(rtl::Cardinal AAccess) : access_(AAccess) {}

TRegistry::~TRegistry() {
  try {
    CloseKey();
  } catch (const std::exception&) {
    // A destructor cannot report it; the registry keeps the changes pending
    // and the next flush raises again.
  }
}

// The current key was opened under the old root, so a real change closes it; setting the same root
// again keeps it open.
void TRegistry::SetRootKey(HKEY Value) {
  if (rootKey_ == Value) return;
  rootKey_ = Value;
  CloseKey();
}

// \Software\App gives Software\App with Relative false; Software\App comes back unchanged with
// Relative true. One leading separator is removed, no more.
String TRegistry::RelativePath(const String& Key, bool& Relative) {
  Relative = !Key.starts_with(u'\\');
  return Relative ? Key : Key.substr(1);
}

HKEY TRegistry::GetBaseKey(bool Relative) const {
  return currentKey_ == HKEY{} || !Relative ? rootKey_ : currentKey_;
}

// Answers HKEY{} when the key cannot be opened, as result is then left untouched. The caller
// closes what it gets; the current key does not change.
HKEY TRegistry::GetKey(const String& Key) {
  bool relative = false;
  const String path = RelativePath(Key, relative);
  HKEY result{};
  RegOpenKeyExW(GetBaseKey(relative), path.c_str(), 0, access_, &result);
  return result;
}

void TRegistry::ChangeKey(HKEY Value, const String& Path) {
  // The new key and path are in place before the old handle is closed, because closing or flushing
  // can raise and the object must not be left holding a closed handle.
  const HKEY previous = std::exchange(currentKey_, Value);
  currentPath_ = Path;
  if (previous == HKEY{}) return;
  RegCloseKey(previous);
  // RegCloseKey saves only if that handle wrote; this also saves changes made in other ways, such
  // as a DeleteKey from the root.
  if (!lazyWrite_) FlushRegistry();
}

void TRegistry::CloseKey() {
  ChangeKey(HKEY{}, String());
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
  bool relative = false;
  String path = RelativePath(Key, relative);
  HKEY key{};
  // An empty path names the base key itself, which already exists, so it is opened even when
  // CanCreate is set.
  const LONG rc = !CanCreate || path.empty()
                      ? RegOpenKeyExW(GetBaseKey(relative), path.c_str(), 0, access_, &key)
                      : RegCreateKeyExW(GetBaseKey(relative), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        access_, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return false;
  // Joined before ChangeKey replaces currentPath_: with Software\App current, Data gives
  // Software\App\Data, and an empty name keeps Software\App.
  if (currentKey_ != HKEY{} && relative && !currentPath_.empty())
    path = path.empty() ? currentPath_ : currentPath_ + u"\\" + path;
  ChangeKey(key, path);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
  // The change lasts: later OpenKey and GetKey calls on this object also ask for read access only.
  access_ = KEY_READ | (access_ & kWow64Flags);
  return OpenKey(Key, false);
}

// Succeeds on a key that already exists, and leaves the current key alone. Failure raises, so the
// answer is always true.
bool TRegistry::CreateKey(const String& Key) {
  bool relative = false;
  const String path = RelativePath(Key, relative);
  HKEY key{};
  if (RegCreateKeyExW(GetBaseKey(relative), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    throw ERegistryException(SRegCreateFailed, {Key});
  RegCloseKey(key);
  return true;
}

bool TRegistry::DeleteKey(const String& Key) {
  bool relative = false;
  const String path = RelativePath(Key, relative);
  // A path of separators only names the base key itself, which is not deleted.
  if (path.find_first_not_of(u'\\') == String::npos) return false;
  return RegDeleteTreeW(GetBaseKey(relative), path.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const String& Key) {
  const HKEY key = GetKey(Key);
  if (key == HKEY{}) return false;
  RegCloseKey(key);
  return true;
}

void TRegistry::MoveKey(const String& OldName, const String& NewName, bool Delete) {
  // Nothing happens, and nothing is reported, when the source is missing or the destination
  // exists.
  if (!KeyExists(OldName) || KeyExists(NewName)) return;
  const HKEY source = GetKey(OldName);
  if (source == HKEY{}) return;
  // Taken before the destination is created: copying A to A\B must not find the new B among A's
  // sub-keys.
  const std::vector<KeySnapshot> snapshot = Snapshot(source);
  RegCloseKey(source);
  CreateKey(NewName);
  const HKEY target = GetKey(NewName);
  if (target == HKEY{}) return;
  Restore(target, snapshot);
  RegCloseKey(target);
  if (Delete) DeleteKey(OldName);
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& Value) {
  Value = TRegKeyInfo();
  DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueLen = 0, maxDataLen = 0;
  if (RegQueryInfoKeyW(currentKey_, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr, &values, &maxValueLen,
                       &maxDataLen, nullptr, &Value.FileTime) != ERROR_SUCCESS)
    return false;
  Value.NumSubKeys = static_cast<Integer>(subKeys);
  Value.MaxSubKeyLen = static_cast<Integer>(maxSubKeyLen);
  Value.NumValues = static_cast<Integer>(values);
  Value.MaxValueLen = static_cast<Integer>(maxValueLen);
  Value.MaxDataLen = static_cast<Integer>(maxDataLen);
  return true;
}

bool TRegistry::HasSubKeys() {
  TRegKeyInfo info;
  return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(rtl::TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    for (const String& name : SubKeyNames(currentKey_)) Strings.Add(name);
  });
}

void TRegistry::GetValueNames(rtl::TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    for (const RegValue& v : ValuesOf(currentKey_)) Strings.Add(v.Name);
  });
}

bool TRegistry::ValueExists(const String& Name) {
  TRegDataInfo info;
  return GetDataInfo(Name, info);
}

bool TRegistry::DeleteValue(const String& Name) {
  return RegDeleteValueW(currentKey_, Name.c_str()) == ERROR_SUCCESS;
}

void TRegistry::RenameValue(const String& OldName, const String& NewName) {
  // Names ignore case, so renaming abc to ABC finds the new name taken and does nothing.
  if (!ValueExists(OldName) || ValueExists(NewName)) return;
  DWORD type = REG_NONE;
  std::string data(static_cast<std::size_t>(GetDataSize(OldName)), '\0');
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExW(currentKey_, OldName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS)
    throw ERegistryException(SRegGetDataFailed, {OldName});
  // The raw type goes along unchanged, and the old value is deleted only after the new one is
  // stored, so a failed write loses nothing.
  if (RegSetValueExW(currentKey_, NewName.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()), size) !=
      ERROR_SUCCESS)
    throw ERegistryException(SRegSetDataFailed, {NewName});
  DeleteValue(OldName);
}

bool TRegistry::GetDataInfo(const String& ValueName, TRegDataInfo& Value) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  // A null buffer asks for type and size without copying data. When the value is missing, type
  // stays REG_NONE and becomes rdUnknown.
  const bool found = RegQueryValueExW(currentKey_, ValueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  Value.RegData = DataTypeToRegData(type);
  Value.DataSize = found ? static_cast<Integer>(size) : 0;
  return found;
}

TRegDataType TRegistry::GetDataType(const String& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.RegData : TRegDataType::rdUnknown;
}

Integer TRegistry::GetDataSize(const String& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

Integer TRegistry::GetData(const String& Name, void* Buffer, Integer BufSize, TRegDataType& RegData) {
  DWORD type = REG_NONE;
  // The room on entry, the data's size on return. A value larger than BufSize raises instead of
  // being cut.
  DWORD size = static_cast<DWORD>(BufSize);
  if (RegQueryValueExW(currentKey_, Name.c_str(), nullptr, &type, static_cast<BYTE*>(Buffer), &size) != ERROR_SUCCESS)
    throw ERegistryException(SRegGetDataFailed, {Name});
  RegData = DataTypeToRegData(type);
  return static_cast<Integer>(size);
}

void TRegistry::PutData(const String& Name, const void* Buffer, Integer BufSize, TRegDataType RegData) {
  // Tested before the cast, which would turn -1 into 4294967295 bytes.
  if (BufSize < 0 || RegSetValueExW(currentKey_, Name.c_str(), 0, RegDataToDataType(RegData),
                                    static_cast<const BYTE*>(Buffer), static_cast<DWORD>(BufSize)) != ERROR_SUCCESS)
    throw ERegistryException(SRegSetDataFailed, {Name});
}

String TRegistry::ReadString(const String& Name) {
  const Integer size = GetDataSize(Name);
  // Covers a missing value (-1) and data too short for one character; both give an empty string
  // without a type check.
  if (size <= 1) return String();
  // Rounds an odd size up to whole characters: 7 bytes get 4 characters, room for 8.
  String text(static_cast<std::size_t>(size + 1) / 2, u'\0');
  TRegDataType regData = TRegDataType::rdUnknown;
  GetData(Name, text.data(), size, regData);
  if (regData != TRegDataType::rdString && regData != TRegDataType::rdExpandString)
    throw ERegistryException(SInvalidRegType, {Name});
  return text.substr(0, text.find(u'\0'));
}

Integer TRegistry::ReadInteger(const String& Name) {
  Integer value = 0;
  TRegDataType regData = TRegDataType::rdUnknown;
  // A missing value, or one larger than an Integer, raises here, before the type is looked at.
  GetData(Name, &value, sizeof value, regData);
  if (regData != TRegDataType::rdInteger) throw ERegistryException(SInvalidRegType, {Name});
  return value;
}

bool TRegistry::ReadBool(const String& Name) {
  return ReadInteger(Name) != 0;
}

double TRegistry::ReadFloat(const String& Name) {
  double value = 0;
  TRegDataType regData = TRegDataType::rdUnknown;
  const Integer size = GetData(Name, &value, sizeof value, regData);
  // The size is checked too, because a shorter binary value would fill only part of the double.
  if (regData != TRegDataType::rdBinary || size != sizeof value) throw ERegistryException(SInvalidRegType, {Name});
  return value;
}

rtl::TDateTime TRegistry::ReadDateTime(const String& Name) {
  return ReadFloat(Name);
}

Integer TRegistry::ReadBinaryData(const String& Name, void* Buffer, Integer BufSize) {
  TRegDataInfo info;
  if (!GetDataInfo(Name, info)) return 0;
  // Types without a name of their own are accepted as raw bytes; strings and integers are not.
  // Data too big for the buffer raises the same error.
  if ((info.RegData != TRegDataType::rdBinary && info.RegData != TRegDataType::rdUnknown) || info.DataSize > BufSize)
    throw ERegistryException(SInvalidRegType, {Name});
  TRegDataType regData = TRegDataType::rdUnknown;
  return GetData(Name, Buffer, info.DataSize, regData);
}

void TRegistry::WriteString(const String& Name, const String& Value) {
  // The size counts the terminator: "abc" is stored as 8 bytes.
  PutData(Name, Value.c_str(), static_cast<Integer>((Value.size() + 1) * sizeof(rtl::Char)), TRegDataType::rdString);
}

void TRegistry::WriteExpandString(const String& Name, const String& Value) {
  PutData(Name, Value.c_str(), static_cast<Integer>((Value.size() + 1) * sizeof(rtl::Char)),
          TRegDataType::rdExpandString);
}

void TRegistry::WriteInteger(const String& Name, Integer Value) {
  PutData(Name, &Value, sizeof Value, TRegDataType::rdInteger);
}

void TRegistry::WriteBool(const String& Name, bool Value) {
  WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteFloat(const String& Name, double Value) {
  PutData(Name, &Value, sizeof Value, TRegDataType::rdBinary);
}

void TRegistry::WriteDateTime(const String& Name, rtl::TDateTime Value) {
  WriteFloat(Name, Value);
}

void TRegistry::WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize) {
  PutData(Name, Buffer, BufSize, TRegDataType::rdBinary);
}

// --- TRegistryIniFile ---

TRegistryIniFile::TRegistryIniFile(const String& FileName, rtl::Cardinal AAccess)
    : TCustomIniFile(FileName), regIniFile_(AAccess) {
  regIniFile_.OpenKey(FileName, true);
}

// Opens the section on a handle of its own and makes it current, so the TRegistry value methods
// act on it. A section that cannot be opened gives false and action is not run.
template <typename Action>
bool TRegistryIniFile::InSection(const String& Section, Action action) {
  const HKEY key = regIniFile_.GetKey(Section);
  if (key == HKEY{}) return false;
  const HKEY previous = regIniFile_.CurrentKey();
  regIniFile_.SetCurrentKey(key);
  std::exception_ptr failure;
  try {
    action();
  } catch (...) {
    // Held back until the previous key is current again and the section's handle is closed; both
    // have to happen whether or not action raised.
    failure = std::current_exception();
  }
  regIniFile_.SetCurrentKey(previous);
  RegCloseKey(key);
  if (failure) std::rethrow_exception(failure);
  return true;
}

template <typename Action>
void TRegistryIniFile::InNewSection(const String& Section, Action action) {
  regIniFile_.CreateKey(Section);
  InSection(Section, action);
}

String TRegistryIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  String result = Default;
  InSection(Section, [&] {
    if (regIniFile_.ValueExists(Ident)) result = regIniFile_.ReadString(Ident);
  });
  return result;
}

void TRegistryIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  InNewSection(Section, [&] { regIniFile_.WriteString(Ident, Value); });
}

Integer TRegistryIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  Integer result = Default;
  InSection(Section, [&] {
    TRegDataInfo info;
    if (!regIniFile_.GetDataInfo(Ident, info)) return;
    // Text is converted, "12" to 12 and "x" to Default; any other type goes to TRegistry's
    // ReadInteger, which raises unless it is an integer.
    result = info.RegData == TRegDataType::rdString ? rtl::StrToIntDef(regIniFile_.ReadString(Ident), Default)
                                                    : regIniFile_.ReadInteger(Ident);
  });
  return result;
}

void TRegistryIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  InNewSection(Section, [&] { regIniFile_.WriteInteger(Ident, Value); });
}

void TRegistryIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  InNewSection(Section, [&] { regIniFile_.WriteBool(Ident, Value); });
}

void TRegistryIniFile::ReadSection(const String& Section, rtl::TStrings& Strings) {
  // Cleared here as well, since GetValueNames is not run for a missing section.
  Strings.Clear();
  InSection(Section, [&] { regIniFile_.GetValueNames(Strings); });
}

void TRegistryIniFile::ReadSections(rtl::TStrings& Strings) {
  regIniFile_.GetKeyNames(Strings);
}

void TRegistryIniFile::ReadSectionValues(const String& Section, rtl::TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    InSection(Section, [&] {
      for (const RegValue& v : ValuesOf(regIniFile_.CurrentKey()))
        Strings.Add(v.Name + u"=" + regIniFile_.ReadString(v.Name));
    });
  });
}

// The section's sub-keys go with it; an empty name deletes nothing.
void TRegistryIniFile::EraseSection(const String& Section) {
  regIniFile_.DeleteKey(Section);
}

void TRegistryIniFile::DeleteKey(const String& Section, const String& Ident) {
  InSection(Section, [&] { regIniFile_.DeleteValue(Ident); });
}

void TRegistryIniFile::UpdateFile() {
  FlushRegistry();
}

}  // namespace win
