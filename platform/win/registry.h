// The class library's registry classes: TRegistry, one open key at a time
// under a root, with typed reads and writes that raise ERegistryException,
// and TRegistryIniFile, the ini-file interface over a registry key whose
// sub-keys are the sections.
#pragma once

#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/regstore.h"
#include "platform/win/windows.h"

namespace win {

inline const rtl::String SRegCreateFailed = u"Failed to create key %s";
inline const rtl::String SRegGetDataFailed = u"Failed to get data for '%s'";
inline const rtl::String SRegSetDataFailed = u"Failed to set data for '%s'";
inline const rtl::String SInvalidRegType = u"Invalid data type for '%s'";

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = TRegDataType::rdUnknown;
  rtl::Integer DataSize = 0;
};

struct TRegKeyInfo {
  rtl::Integer NumSubKeys = 0;
  rtl::Integer MaxSubKeyLen = 0;
  rtl::Integer NumValues = 0;
  rtl::Integer MaxValueLen = 0;
  rtl::Integer MaxDataLen = 0;
  FILETIME FileTime;
};

class TRegistryIniFile;

// Key paths starting with '\' are taken from the root key, others from the
// current key when one is open (else from the root key). Value reads and
// writes work on the current key.
class TRegistry : public rtl::TObject {
 public:
  TRegistry();
  explicit TRegistry(rtl::Cardinal AAccess);
  // Closes the current key; failures to save are not raised from here.
  ~TRegistry() override;

  HKEY RootKey() const { return rootKey_; }
  // Closes the current key when the root changes.
  void SetRootKey(HKEY Value);
  // Zero when no key is open.
  HKEY CurrentKey() const { return currentKey_; }
  // The open key's path below the root, without a leading '\'.
  const rtl::String& CurrentPath() const { return currentPath_; }
  // Without LazyWrite, CloseKey saves the registry even when nothing was
  // written through the key.
  bool LazyWrite() const { return lazyWrite_; }
  void SetLazyWrite(bool Value) { lazyWrite_ = Value; }
  // The access keys are opened with.
  rtl::Cardinal Access() const { return access_; }
  void SetAccess(rtl::Cardinal Value) { access_ = Value; }

  // Makes Key the current key, creating it when CanCreate; false when it
  // does not exist (or cannot be created). Closes the previous key.
  bool OpenKey(const rtl::String& Key, bool CanCreate);
  // Opens for reading only; from now on keys are opened with KEY_READ.
  bool OpenKeyReadOnly(const rtl::String& Key);
  // Creates Key (and missing parents) without opening it; raises
  // ERegistryException "Failed to create key %s" when that fails.
  bool CreateKey(const rtl::String& Key);
  // Closes the current key; a key written through is saved.
  void CloseKey();
  // Deletes Key with all its sub-keys; false when it does not exist.
  bool DeleteKey(const rtl::String& Key);
  bool KeyExists(const rtl::String& Key);
  // Copies Key to NewName, values and sub-keys, then deletes Key when
  // Delete; nothing when Key is missing or NewName exists.
  void MoveKey(const rtl::String& OldName, const rtl::String& NewName, bool Delete);

  bool GetKeyInfo(TRegKeyInfo& Value);
  bool HasSubKeys();
  // Replace the content of Strings with the current key's sub-key names (in
  // enumeration order) or value names.
  void GetKeyNames(rtl::TStrings& Strings);
  void GetValueNames(rtl::TStrings& Strings);

  bool ValueExists(const rtl::String& Name);
  bool DeleteValue(const rtl::String& Name);
  // Renames a value, keeping type and data; nothing when OldName is missing
  // or NewName exists.
  void RenameValue(const rtl::String& OldName, const rtl::String& NewName);
  bool GetDataInfo(const rtl::String& ValueName, TRegDataInfo& Value);
  TRegDataType GetDataType(const rtl::String& ValueName);
  // -1 when the value does not exist.
  rtl::Integer GetDataSize(const rtl::String& ValueName);

  // "" for a missing value (or one of at most one byte); a value of another
  // type raises "Invalid data type for '%s'".
  rtl::String ReadString(const rtl::String& Name);
  // A missing value raises "Failed to get data for '%s'", one of another
  // type "Invalid data type for '%s'".
  rtl::Integer ReadInteger(const rtl::String& Name);
  bool ReadBool(const rtl::String& Name);
  // Binary data of 8 bytes.
  double ReadFloat(const rtl::String& Name);
  rtl::TDateTime ReadDateTime(const rtl::String& Name);
  // Copies binary (or untyped) data into Buffer and answers its size; 0 for
  // a missing value; other types or data larger than BufSize raise
  // "Invalid data type for '%s'".
  rtl::Integer ReadBinaryData(const rtl::String& Name, void* Buffer, rtl::Integer BufSize);

  // Writes raise "Failed to set data for '%s'".
  void WriteString(const rtl::String& Name, const rtl::String& Value);
  void WriteExpandString(const rtl::String& Name, const rtl::String& Value);
  void WriteInteger(const rtl::String& Name, rtl::Integer Value);
  // A DWORD 1 or 0.
  void WriteBool(const rtl::String& Name, bool Value);
  void WriteFloat(const rtl::String& Name, double Value);
  void WriteDateTime(const rtl::String& Name, rtl::TDateTime Value);
  void WriteBinaryData(const rtl::String& Name, const void* Buffer, rtl::Integer BufSize);

 protected:
  // Key's path without a leading '\', and whether it is relative.
  static rtl::String RelativePath(const rtl::String& Key, bool& Relative);
  HKEY GetBaseKey(bool Relative) const;
  // A new handle on Key with the current access; zero when it does not exist.
  HKEY GetKey(const rtl::String& Key);
  // Makes Value the current key without closing the previous one.
  void SetCurrentKey(HKEY Value) { currentKey_ = Value; }
  void ChangeKey(HKEY Value, const rtl::String& Path);
  rtl::Integer GetData(const rtl::String& Name, void* Buffer, rtl::Integer BufSize, TRegDataType& RegData);
  void PutData(const rtl::String& Name, const void* Buffer, rtl::Integer BufSize, TRegDataType RegData);

 private:
  friend class TRegistryIniFile;

  HKEY rootKey_ = HKEY_CURRENT_USER;
  HKEY currentKey_{};
  rtl::String currentPath_;
  bool lazyWrite_ = true;
  rtl::Cardinal access_;
};

// The registry as an ini file: FileName is a key path below
// HKEY_CURRENT_USER, opened (created when missing) by the constructor; each
// section is a sub-key of it and each entry a value.
class TRegistryIniFile : public rtl::TCustomIniFile {
 public:
  explicit TRegistryIniFile(const rtl::String& FileName, rtl::Cardinal AAccess = KEY_ALL_ACCESS);

  TRegistry& RegIniFile() { return regIniFile_; }

  // Default when the section or the value is missing; a non-string value
  // raises as TRegistry::ReadString.
  rtl::String ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) override;
  void WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) override;
  // A DWORD, or a string value holding an integer (else Default); Default
  // when missing; other types raise as TRegistry::ReadInteger.
  rtl::Integer ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default) override;
  void WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value) override;
  // A DWORD 1 or 0.
  void WriteBool(const rtl::String& Section, const rtl::String& Ident, bool Value) override;
  // The section's value names.
  void ReadSection(const rtl::String& Section, rtl::TStrings& Strings) override;
  // The sub-key names.
  void ReadSections(rtl::TStrings& Strings) override;
  // "name=value" for each value of the section, read as ReadString.
  void ReadSectionValues(const rtl::String& Section, rtl::TStrings& Strings) override;
  // Deletes the section's key with everything below it.
  void EraseSection(const rtl::String& Section) override;
  void DeleteKey(const rtl::String& Section, const rtl::String& Ident) override;
  // Saves the registry.
  void UpdateFile() override;

 private:
  // Runs Action with the section's key as the current key; false (and
  // Action not run) when the section does not exist.
  template <typename Action>
  bool InSection(const rtl::String& Section, Action action);
  // Runs Action with the section's key, created when missing, as the
  // current key.
  template <typename Action>
  void InNewSection(const rtl::String& Section, Action action);

  TRegistry regIniFile_;
};

}  // namespace win
