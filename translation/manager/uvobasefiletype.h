// The base of every translator package's file type: the face through which
// the rest of the environment reaches the package (its extensions, icons,
// editor form, updater), and the batch operations and searches over files
// that it runs on the package's manager class.
#pragma once

#include <array>
#include <memory>

#include "platform/pantil/graphics.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/windows.h"
#include "translation/manager/uvosearchsettings.h"
#include "translation/manager/uvotranslator.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

class TUVOBaseFileType : public TImplements<TInterfacedObject, IUVOFileType> {
 public:
  // AExt: the extensions separated by ";"; Instance: the module holding the
  // bitmap resources "FILEBITMAP" and "KINDBITMAP" (a missing one gives
  // empty bitmaps).
  TUVOBaseFileType(const String& AName, const String& AExt, const String& AText, TUVOTranslator* ATranslator,
                   win::HMODULE Instance, const ComPtr<IUVOTranslatorUpdater>& AUpdater);
  ~TUVOBaseFileType() override;

  String GetName() override { return FName; }
  TStrings* GetExts() override { return &FExts; }
  String GetDesc() override { return FDesc; }
  TUVOTranslatorForm* GetForm() override;
  String GetSubKey() override;
  // No range check: Index is 0, 1 or 2.
  PUVOBitmap GetFileBitmap(Integer Index) override { return &FFileBitmap[static_cast<std::size_t>(Index)]; }
  PUVOBitmap GetKindBitmap(Integer Index) override { return &FKindBitmap[static_cast<std::size_t>(Index)]; }
  TSearchSettings* GetSearchSettings() override { return FSearchSettings.get(); }
  ComPtr<IUVOTranslatorUpdater> GetUpdater() override { return FUpdater; }
  Integer GetTranslatorCount() override;
  void SetTranslatorCount(Integer Value) override;
  void ChangeSize(TObject* Sender) override;
  // Shows the translator's form in GlobalParentPanel on AFileName.
  void Edit(const String& AFileName) override;
  // A comment line naming S.
  String FormatItem(const String& S, TObject* AObject) override;
  // Done is left as it is.
  void Idle(TObject* Sender, bool& Done) override;
  // Runs EventType over every file, each through its open manager or one
  // made (and freed) for the file; ACallBackFunc is asked before each file
  // and stops the batch by answering false.
  void List(TListEventType EventType, TStrings* FileList, PUVOListRequestData Data,
            const TCallBackFunc& ACallBackFunc) override;
  void LoadFile(const String& AFileName, Integer ACol, Integer ARow) override;
  // Searches one file in the columns checked in ASearchInfo.ListBox; a file
  // without translation file is skipped.
  void Search(const TSearchInfo& ASearchInfo, const String& ASearchText, bool ACaseSens, bool AWholeWords,
              bool AIgnorePickLetters, const TSearchFoundEvent& ASearchFoundEvent) override;

  TUVOTranslator* Translator() const { return FTranslator; }

 protected:
  String FName;
  TStringList FExts;
  String FDesc;
  // Not owned.
  TUVOTranslator* FTranslator;
  std::array<TUVOBitmap, 3> FFileBitmap;
  std::array<TUVOBitmap, 3> FKindBitmap;
  std::unique_ptr<TSearchSettings> FSearchSettings;
  ComPtr<IUVOTranslatorUpdater> FUpdater;

 private:
  // The open manager of AFileName, else a new one kept in Owned.
  static TUVOTranslatorMgr* MgrFor(const TUVOTranslatorMgrClass& MgrClass, const String& AFileName,
                                   std::unique_ptr<TUVOTranslatorMgr>& Owned);
  void RunListEvent(TListEventType EventType, TUVOTranslatorMgr& Mgr, PUVOListRequestData Data);
  std::array<std::unique_ptr<pantil::TBitmap>, 6> FBitmaps;
};

}  // namespace uvobase
