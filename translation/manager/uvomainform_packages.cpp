// Translator packages: the ones loaded at start-up (those the settings name,
// else the default ones found in the program's folder), adding and removing
// one, and at shutdown unloading them all and writing the package and
// recent-file lists back to the settings.
#include <algorithm>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/packages.h"
#include "platform/win/registry.h"
#include "translation/manager/uvomainform.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sTranslatorCount = u"TranslatorCount";
const String sTranslatorPrefix = u"Translator";
const String sTranslatorValue = sTranslatorPrefix + u"%d";
const String sFileHistoryCount = u"FileHistoryCount";
const String sFileHistoryPrefix = u"FileHistory";
const String sFileHistoryValue = sFileHistoryPrefix + u"%d";
// The release number the default package names carry.
const String sRelease = u"160";

TPackageHandle HandleOf(TObject* Entry) {
  return reinterpret_cast<TPackageHandle>(Entry);
}

}  // namespace

void TUVOfrmMain::LoadTranslatorPackages() {
  TUVORegistry registry;
  if (!registry.OpenKey(UVOBaseRegKey(), true)) return;
  if (registry.SafeReadInt(sTranslatorCount, 0) != 0) {
    for (const String& entry : registry.ReadNumberedList(sTranslatorCount, sTranslatorPrefix)) {
      const String name = UVOExpandRootMacro(entry);
      if (FileExists(name)) ProcessLoadTranslator(name);
    }
  } else {
    const String directory = ExcludeTrailingPathDelimiter(UVOBinDir());
    for (const String& pattern : fnDefaultTranslators) {
      const String name = Format(pattern, {directory, sRelease});
      if (FileExists(name)) ProcessLoadTranslator(name);
    }
  }
  if (registry.ValueExists(sFileHistoryCount)) {
    // A missing entry below the last one there reads empty; a damaged count
    // of millions reads no further than that.
    const Integer history =
        std::min(registry.ReadInteger(sFileHistoryCount), registry.NumberedListEnd(sFileHistoryPrefix));
    for (Integer i = 0; i < history; ++i) FFileHistoryList->Add(registry.ReadString(Format(sFileHistoryValue, {i})));
  }
  registry.CloseKey();
}

void TUVOfrmMain::ProcessLoadTranslator(const String& FileName) {
  try {
    if (FTranslatorList->IndexOf(FileName) >= 0) {
      ShowRQVMessage(Format(sRQVLibraryLoaded, {FileName}));
      return;
    }
    const TPackageHandle handle = LoadPackage(FileName);
    if (handle == 0) {
      ShowRQVError(Format(sRQVLoadPackageFailed, {FileName}));
      return;
    }
    FTranslatorList->AddObject(FileName, reinterpret_cast<TObject*>(handle));
    const ComPtr<IUVOFileType>& latest = UVOFileTypes->LatestAdded();
    auto* item = new TMenuItem(this);
    item->SetCaption(latest ? latest->GetDesc() : FileName);
    item->SetHint(FileName);
    item->SetTag(static_cast<std::intptr_t>(handle));
    item->OnClick = TNotifyEvent(this, &TUVOfrmMain::RemoveFileTypeClick);
    TranslatorsRemoveMenu->Add(item);
  } catch (const Exception& E) {
    ShowRQVError(Format(sRQVTranslatorFailed, {FileName, E.Message}));
  }
}

void TUVOfrmMain::SaveTranslatorSettings() {
  for (Integer i = FTranslatorList->Count() - 1; i >= 0; --i) {
    // One package that fails to shut down must not keep the others loaded
    // nor the settings unwritten.
    try {
      UnloadPackage(HandleOf(FTranslatorList->Objects(i)));
    } catch (const Exception& E) {
      ShowRQVError(E.Message);
    }
    FTranslatorList->PutObject(i, nullptr);
  }
  TUVORegistry registry;
  if (!registry.OpenKey(UVOBaseRegKey(), true)) return;
  registry.DeleteNumberedList(sTranslatorPrefix);
  registry.WriteInteger(sTranslatorCount, FTranslatorList->Count());
  for (Integer i = 0; i < FTranslatorList->Count(); ++i)
    registry.WriteString(Format(sTranslatorValue, {i}), UVOCollapseRootMacro(FTranslatorList->Strings(i)));
  registry.WriteInteger(sFileHistoryCount, FFileHistoryList->Count());
  for (Integer i = 0; i < FFileHistoryList->Count(); ++i)
    registry.WriteString(Format(sFileHistoryValue, {i}), FFileHistoryList->Strings(i));
  registry.CloseKey();
}

void TUVOfrmMain::FileTypeAddExecute(TObject*) {
  TranslatorOpenDialog->SetTitle(sRQVOpenTitle);
  if (TranslatorOpenDialog->Execute()) {
    for (const String& name : TranslatorOpenDialog->Files())
      if (FileExists(name)) ProcessLoadTranslator(name);
  }
  RefreshDisplay();
}

void TUVOfrmMain::FileTypeAddUpdate(TObject*) {
  TranslatorsRemoveMenu->SetEnabled(TranslatorsRemoveMenu->Count() > 0);
}

void TUVOfrmMain::RemoveFileTypeClick(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  Integer index = -1;
  for (Integer i = 0; i < FTranslatorList->Count() && index < 0; ++i)
    if (reinterpret_cast<std::intptr_t>(FTranslatorList->Objects(i)) == item->Tag()) index = i;
  if (index < 0) return;
  // The tree's nodes, the search results and the form shown may all point
  // into the package: let go of them before its code is unloaded.
  tvWorkspace->SetSelected(nullptr);
  // The editor shown asked about its unsaved changes: Cancel keeps the
  // package and the edits.
  if (tvWorkspace->Selected() != nullptr) return;
  ClearWorkspace();
  ClearSearchResults();
  FCurrForm = nullptr;
  UnloadPackage(HandleOf(FTranslatorList->Objects(index)));
  delete item;
  FTranslatorList->Delete(index);
  RefreshDisplay();
}

}  // namespace uvobase
