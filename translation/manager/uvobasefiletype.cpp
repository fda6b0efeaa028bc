// The file-type base: construction with its icons, the services it hands to
// the translator's form, and the batch operations and searches over files.
#include "translation/manager/uvobasefiletype.h"

#include "platform/pantil/checklst.h"
#include "platform/pantil/graphics_images.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

namespace {

// Variant 0 is the resource's bitmap, 1 and 2 copies bordered in the
// scheme's untranslated and auto-translated colours.
void LoadVariants(win::HMODULE Instance, const String& ResName, std::array<TUVOBitmap, 3>& Variants,
                  std::unique_ptr<pantil::TBitmap>* Bitmaps) {
  const TUVOColorScheme& scheme = *SelectedColorsScheme();
  const pantil::TColor marks[] = {scheme.GetColor(iclUntranslatedItemColor),
                                  scheme.GetColor(iclAuto_TranslatedItemColor)};
  // Every slot gets a bitmap before anything is loaded, so a missing resource leaves three empty
  // bitmaps and no null pointers. The variants hold plain pointers; Bitmaps keeps the ownership
  // and must have room for three.
  for (std::size_t v = 0; v < Variants.size(); ++v) {
    Bitmaps[v] = std::make_unique<pantil::TBitmap>();
    Variants[v] = {Bitmaps[v].get(), -1};
  }
  try {
    Bitmaps[0]->LoadFromResourceName(Instance, ResName);
  } catch (const pantil::EResNotFound&) {
    // Only a missing resource is accepted quietly; other exceptions leave the constructor.
    return;
  }
  for (std::size_t v = 1; v <= 2; ++v) {
    Bitmaps[v]->Assign(*Bitmaps[0]);
    // Variant 1 takes marks[0], the untranslated colour, and variant 2 takes marks[1]. The colours
    // are read once, at construction, so these bitmaps keep the scheme that was selected then.
    ColorBitmap(*Bitmaps[v], marks[v - 1]);
  }
}

}  // namespace

TUVOBaseFileType::TUVOBaseFileType(const String& AName, const String& AExt, const String& AText,
                                   TUVOTranslator* ATranslator, win::HMODULE Instance,
                                   const ComPtr<IUVOTranslatorUpdater>& AUpdater)
    : FName(AName), FDesc(AText), FTranslator(ATranslator) {
  ExtractStrings(u";", u"", AExt, &FExts);
  // Extensions are kept in upper case: "abc;Def" becomes ABC and DEF. Code that looks one up in
  // GetExts has to convert its own side too.
  for (Integer i = 0; i < FExts.Count(); ++i) FExts.Put(i, AnsiUpperCase(FExts.Strings(i)));
  // FBitmaps owns both sets: elements 0 to 2 back the file icons, elements 3 to 5 the kind icons.
  LoadVariants(Instance, u"FILEBITMAP", FFileBitmap, &FBitmaps[0]);
  LoadVariants(Instance, u"KINDBITMAP", FKindBitmap, &FBitmaps[3]);
  FSearchSettings = std::make_unique<TSearchSettings>();
  FUpdater = AUpdater;
}

TUVOBaseFileType::~TUVOBaseFileType() = default;

TUVOTranslatorForm* TUVOBaseFileType::GetForm() {
  return FTranslator->GetForm();
}

String TUVOBaseFileType::GetSubKey() {
  return FTranslator->TranslatorSubKey();
}

Integer TUVOBaseFileType::GetTranslatorCount() {
  // The updater has one method for reading and writing the count, and -1 asks for the value.
  // SetTranslatorCount passes its value to the same method, so setting -1 would only read.
  return FUpdater->GetTranslatorCount(-1);
}

void TUVOBaseFileType::SetTranslatorCount(Integer Value) {
  FUpdater->GetTranslatorCount(Value);
}

void TUVOBaseFileType::ChangeSize(TObject* Sender) {
  GetForm()->ChangeSize(Sender);
}

void TUVOBaseFileType::Edit(const String& AFileName) {
  TUVOTranslatorForm* form = GetForm();
  // The form gets its parent before the file is opened and is shown last, so an exception from
  // EditFile leaves before the form is made visible.
  form->SetParent(GlobalParentPanel());
  form->EditFile(AFileName);
  form->SetVisible(true);
}

String TUVOBaseFileType::FormatItem(const String& S, TObject*) {
  return Format(u"{%s}\r\n", {S});
}

void TUVOBaseFileType::Idle(TObject* Sender, bool& Done) {
  GetForm()->Idle(Sender, Done);
}

void TUVOBaseFileType::LoadFile(const String& AFileName, Integer ACol, Integer ARow) {
  GetForm()->LoadFromFile(AFileName, ACol, ARow);
}

// Prefers the manager that is already open, so that the operation works on the same object as the
// editor and not on a second one for the same file. Owned is filled only when a manager had to be
// made; the caller must keep it alive as long as it uses the returned pointer.
TUVOTranslatorMgr* TUVOBaseFileType::MgrFor(const TUVOTranslatorMgrClass& MgrClass, const String& AFileName,
                                            std::unique_ptr<TUVOTranslatorMgr>& Owned) {
  if (TUVOTranslatorMgr* open = FindMgr(AFileName)) return open;
  Owned = MgrClass.Create(AFileName, true);
  return Owned.get();
}

void TUVOBaseFileType::List(TListEventType EventType, TStrings* FileList, PUVOListRequestData Data,
                            const TCallBackFunc& ACallBackFunc) {
  const TUVOTranslatorMgrClass mgrClass = FTranslator->GetMgrClass();
  for (Integer i = 0; i < FileList->Count(); ++i) {
    const String fileName = FileList->Strings(i);
    // Declared inside the loop, so a manager made for one file is freed before the next file
    // begins, also on continue and return.
    std::unique_ptr<TUVOTranslatorMgr> owned;
    TUVOTranslatorMgr* mgr = nullptr;
    // A file that cannot be read or written is reported (counted in a batch
    // run) and the operation goes on with the others.
    try {
      mgr = MgrFor(mgrClass, fileName, owned);
    } catch (const Exception& E) {
      ShowError(E.Message);
    }
    // The callback runs even for a file whose manager could not be made, so progress still counts
    // it. If the second of three files fails to open, its error is shown, the callback is told of
    // it, and the third file follows. By now the manager exists, but answering false ends the
    // batch before the event touches the file.
    if (ACallBackFunc && !ACallBackFunc(fileName, Data->Data)) return;
    if (mgr == nullptr) continue;
    try {
      RunListEvent(EventType, *mgr, Data);
    } catch (const Exception& E) {
      ShowError(E.Message);
    }
  }
}

// EventType alone decides what Data->UserData points to: a String for leMakeDictionary, a
// different structure for each of the repository and status events. The casts check nothing, so
// the caller must pair the two correctly. Events without a cast ignore the pointer.
void TUVOBaseFileType::RunListEvent(TListEventType EventType, TUVOTranslatorMgr& Mgr, PUVOListRequestData Data) {
  switch (EventType) {
    case leNone:
      break;
    case lePurge:
      Mgr.Purge();
      break;
    case leEggBuild:
      Mgr.EggBuild();
      break;
    case leMakeDictionary: {
      // The dictionary is written back even when the manager fails.
      const String dictionary = *static_cast<const String*>(Data->UserData);
      TStringList list;
      // Starting from the existing file lets a batch build up one dictionary: each source file
      // reads back what the one before it wrote.
      if (FileExists(dictionary)) list.SetText(StringToWideStringCP(0, ReadFileBytes(dictionary)));
      // Set up after the read, so a failed read does not overwrite the existing dictionary. It is
      // also declared after list, so it runs while list still exists.
      TScopeExit save([&] { WriteFileAtomically(dictionary, WideStringToStringCP(0, list.Text())); });
      Mgr.MakeDictionary(list);
      break;
    }
    case leAddToRepository:
      Mgr.AddToRepository(*static_cast<const TUVOAddToRepositoryData*>(Data->UserData));
      break;
    case leGetFromRepository:
      Mgr.GetFromRepository(*static_cast<const TUVOGetFromRepositoryData*>(Data->UserData));
      break;
    case leChangeStatus:
      Mgr.ChangeStatus(*static_cast<const TUVOChangeStatusData*>(Data->UserData));
      break;
    case leRecreateXlat:
      Mgr.RecreateXlat();
      break;
  }
}

void TUVOBaseFileType::Search(const TSearchInfo& ASearchInfo, const String& ASearchText, bool ACaseSens,
                              bool AWholeWords, bool AIgnorePickLetters, const TSearchFoundEvent& ASearchFoundEvent) {
  const TUVOTranslatorMgrClass mgrClass = FTranslator->GetMgrClass();
  // Leaves before a manager is made when the translation file does not exist.
  if (!FileExists(mgrClass.FileNameToNoteName(ASearchInfo.FileName))) return;
  std::unique_ptr<TUVOTranslatorMgr> owned;
  TUVOTranslatorMgr* mgr = MgrFor(mgrClass, ASearchInfo.FileName, owned);
  TUVOSearchSettings& settings = mgr->SearchSettings();
  // The settings belong to the manager, which may be an open one with the lines and columns of an
  // earlier search still in it.
  settings.Lines.Clear();
  settings.Columns = {};
  const pantil::TCheckListBox* list = ASearchInfo.ListBox;
  Integer j = 0;
  // Walks the column ids and the list rows together, moving to the next row only when the captions
  // match. With columns A, B, C, D and rows B and D, A and C are passed over while B and D use up
  // the rows. The rows must therefore follow the order of the ids: a row that is out of order or
  // matches no caption holds j in place, and every row after it is ignored. Without a list no
  // column is included.
  for (Integer id = idColIndex; list != nullptr && id <= idColInvalid && j < list->Items().Count(); ++id) {
    if (AnsiCompareText(GetColumnInfo(static_cast<TUVOAllColId>(id)).Caption, list->Items().Strings(j)) != 0) continue;
    if (list->Checked(j)) settings.Columns.Include(static_cast<TUVOAllColId>(id));
    ++j;
  }
  settings.Pattern = ASearchText;
  settings.CaseSensitive = ACaseSens;
  settings.WholeWordsOnly = AWholeWords;
  settings.IgnorePickLetters = AIgnorePickLetters;
  settings.PatternLCID = ASearchInfo.PatternLCID;
  // Called once the pattern and its locale are stored in the settings.
  mgr->InitSearchLocale();
  mgr->OnSearchFound = ASearchFoundEvent;
  if (frmUVOSearchResults != nullptr) frmUVOSearchResults->BeginUpdate();
  // Ends the update even when the search throws. The results form is looked up again because the
  // pointer may have become null in the meantime.
  TScopeExit end([] {
    if (frmUVOSearchResults != nullptr) frmUVOSearchResults->EndUpdate();
  });
  mgr->Search();
}

}  // namespace uvobase
