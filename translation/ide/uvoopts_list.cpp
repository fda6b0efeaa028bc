// The package's list of project settings, keyed by project file name, and
// its handlers of the host's option events.
#include <algorithm>

#include "platform/rtl/fileutils.h"
#include "translation/ide/uvoopts.h"
#include "translation/manager/uvocommon.h"

namespace uvohost {

// Empty until something assigns it, so code that uses the list tests the pointer first, as the
// project container and the remove command do.
std::unique_ptr<TUVOOptionsList> UVOOptionsList;

// The host keeps handlers bound to this object, so the destructor has to remove the same two
// pairs. The list must not be copied or moved to another address while they are registered.
TUVOOptionsList::TUVOOptionsList() {
  hostkit::EvProjectOptionLoad.Add({this, &TUVOOptionsList::OnProjectOptionLoad});
  hostkit::EvProjectOptionSave.Add({this, &TUVOOptionsList::OnProjectOptionSave});
}

// The handlers go first, so that no option event can reach a list that is being emptied. The
// entries are then destroyed one by one from the front.
TUVOOptionsList::~TUVOOptionsList() {
  hostkit::EvProjectOptionLoad.Remove({this, &TUVOOptionsList::OnProjectOptionLoad});
  hostkit::EvProjectOptionSave.Remove({this, &TUVOOptionsList::OnProjectOptionSave});
  while (!FItems.empty()) FItems.erase(FItems.begin());
}

// Value must not be null. It is taken over only on success: for a name already listed it stays
// with the caller, and Index tells where the existing entry is. With three entries and a new name,
// Index becomes 3.
bool TUVOOptionsList::Add(std::unique_ptr<TUVOOptions>& Value, Integer& Index) {
  Index = IndexOf(Value->GetProjName());
  if (Index >= 0) return false;
  FItems.push_back(std::move(Value));
  Index = Count() - 1;
  return true;
}

// Matches by address, not by name. The entry is destroyed with its removal, so Value must not be
// used afterwards; a pointer that is not in the list changes nothing.
void TUVOOptionsList::Delete(const TUVOOptions* Value) {
  const Integer index = IndexOf(Value);
  if (index >= 0) FItems.erase(FItems.begin() + index);
}

void TUVOOptionsList::Delete(const String& AProjName) {
  const Integer index = IndexOf(AProjName);
  if (index >= 0 && SameFileName(FItems[static_cast<std::size_t>(index)]->GetProjName(), AProjName))
    FItems.erase(FItems.begin() + index);
}

Integer TUVOOptionsList::IndexOf(const TUVOOptions* Value) const {
  const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& Item) { return Item.get() == Value; });
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

Integer TUVOOptionsList::IndexOf(const String& AProjName) const {
  // The hash is a cheap filter that spares most name comparisons. It works only while names that
  // UVOCompareFileName holds equal also have equal hashes; a name whose hash differs is skipped
  // without being compared.
  const Cardinal hash = TUVOOptions::KeyHash(AProjName);
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ProjNameHash() == hash && uvobase::UVOCompareFileName(FItems[i]->GetProjName(), AProjName) == 0)
      return static_cast<Integer>(i);
  return -1;
}

TUVOOptions* TUVOOptionsList::GetUVOOptions(const String& FileName) const {
  return GetUVOOptionsFromIndex(IndexOf(FileName));
}

// An unlisted name gives -1, which the call below ignores: nothing is added, and Value is
// destroyed on return. New entries come in through Add.
void TUVOOptionsList::SetUVOOptions(const String& FileName, std::unique_ptr<TUVOOptions> Value) {
  SetUVOOptionsFromIndex(IndexOf(FileName), std::move(Value));
}

TUVOOptions* TUVOOptionsList::GetUVOOptionsFromIndex(Integer Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<std::size_t>(Index)].get() : nullptr;
}

// The entry that was at Index is destroyed, so pointers handed out for it become invalid. Value
// must not be null, since the search by name dereferences each entry.
void TUVOOptionsList::SetUVOOptionsFromIndex(Integer Index, std::unique_ptr<TUVOOptions> Value) {
  if (Index >= 0 && Index < Count()) FItems[static_cast<std::size_t>(Index)] = std::move(Value);
}

void TUVOOptionsList::ModuleRenamed(const String& OldName, const String& NewName) {
  if (TUVOOptions* options = GetUVOOptions(OldName)) options->SetProjName(NewName);
}

void TUVOOptionsList::OnProjectOptionLoad(TObject*, TCustomIniFile* IniFile,
                                          const ComPtr<hostkit::ICustomProject>& Project) {
  ComPtr<hostkit::ICustomProjectGroupProject> groupProject;
  if (!Supports(Project, &groupProject)) return;
  const String name = groupProject->GetProjectFileName();
  // Loading creates the entry of a project met for the first time. Add then sets index to the new
  // position, so the load below serves new and known projects alike.
  Integer index = IndexOf(name);
  if (index < 0) {
    auto options = std::make_unique<TUVOOptions>(name);
    if (!Add(options, index)) return;
  }
  GetUVOOptionsFromIndex(index)->LoadFromIni(IniFile);
}

void TUVOOptionsList::OnProjectOptionSave(TObject*, TCustomIniFile* IniFile,
                                          const ComPtr<hostkit::ICustomProject>& Project) {
  ComPtr<hostkit::ICustomProjectGroupProject> groupProject;
  if (!Supports(Project, &groupProject)) return;
  // Saving only looks up: a project without an entry writes nothing and gets none.
  if (TUVOOptions* options = GetUVOOptions(groupProject->GetProjectFileName())) options->SaveToIni(IniFile);
}

}  // namespace uvohost
