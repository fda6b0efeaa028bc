// A translator's file type as the rest of the environment sees it, and the
// plain types of search and keyboard shortcuts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/interfaces.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvotranslatorcommon.h"
#include "translation/model/uvotypes.h"

namespace pantil {
class TBitmap;
class TCheckListBox;
class TForm;
}  // namespace pantil

namespace uvobase {

class TSearchSettings;
class TUVOTranslatorForm;
struct TSearchInfo;

// Stands for the class library's set of shift keys and mouse buttons until
// the class library provides it: one bit per key or button.
using TShiftState = Word;

// Which keyboard event a shortcut reacts to.
enum TUVOKeyEvent : std::uint8_t { keNone, keUp, kePress, keDown };

// One keyboard shortcut of a form.
struct TUVOShortcut {
  pantil::TForm* FForm = nullptr;
  TUVOKeyEvent FKeyEvent = keNone;
  // A virtual key, or a character code for key presses.
  Word FKey = 0;
  TShiftState FShift = 0;
  TNotifyEvent FEvent;
};
using TUVOShortcuts = std::vector<TUVOShortcut>;

// The pages of the find dialog.
enum TSearchTab : std::uint8_t { stSearch, stSearchInFiles };
using TSearchTabs = Set<TSearchTab>;

// Search the whole grid or the selected rows.
enum TGridSearchScope : std::uint8_t { gssGlobal, gssSelectedRows };

// A batch operation requested of a file type over a list of files.
enum TListEventType : std::uint8_t {
  leNone,
  lePurge,
  leEggBuild,
  leMakeDictionary,
  leAddToRepository,
  leGetFromRepository,
  leChangeStatus,
  leRecreateXlat
};

// A file-type bitmap and its index in the shared image list, -1 while it is
// not in the list.
struct TUVOBitmap {
  pantil::TBitmap* Bitmap = nullptr;
  Integer Index = -1;
};
using PUVOBitmap = TUVOBitmap*;

// One file type of a translator.
struct IUVOFileType : IInterface {
  static constexpr TGUID IID = GUID("{276B588B-04D4-4AD0-A0A2-120918F98F1E}");
  using Inherited = IInterface;

  // Unique among the registered types.
  virtual String GetName() = 0;
  // The source-file extensions the type translates, upper case with their
  // full stops; the list belongs to the type.
  virtual TStrings* GetExts() = 0;
  virtual String GetDesc() = 0;
  virtual TUVOTranslatorForm* GetForm() = 0;
  virtual String GetSubKey() = 0;
  // Variant Index 0 to 2; the record belongs to the type.
  virtual PUVOBitmap GetFileBitmap(Integer Index) = 0;
  virtual PUVOBitmap GetKindBitmap(Integer Index) = 0;
  virtual Integer GetColumnCount() = 0;
  virtual TColInfo GetColumnInfo(TUVOAllColId Column) = 0;
  // Owned by the type.
  virtual TSearchSettings* GetSearchSettings() = 0;
  virtual ComPtr<IUVOTranslatorUpdater> GetUpdater() = 0;
  virtual Integer GetTranslatorCount() = 0;
  virtual void SetTranslatorCount(Integer Value) = 0;
  virtual void ChangeSize(TObject* Sender) = 0;
  virtual void Edit(const String& AFileName) = 0;
  virtual String FormatItem(const String& S, TObject* AObject) = 0;
  virtual TFileStats GetStats(const String& AFileName, bool PerformCheck) = 0;
  virtual void Idle(TObject* Sender, bool& Done) = 0;
  virtual void List(TListEventType EventType, TStrings* FileList, PUVOListRequestData Data,
                    const TCallBackFunc& ACallBackFunc) = 0;
  virtual void LoadFile(const String& AFileName, Integer ACol, Integer ARow) = 0;
  virtual void Search(const TSearchInfo& ASearchInfo, const String& ASearchText, bool ACaseSens, bool AWholeWords,
                      bool AIgnorePickLetters, const TSearchFoundEvent& ASearchFoundEvent) = 0;
};

// What a find-in-files run searches and where it reports.
struct TSearchInfo {
  Cardinal PatternLCID = 0;
  String FileName;
  ComPtr<IUVOFileType> CurrFileType;
  std::vector<ComPtr<IUVOFileType>> FileTypes;
  pantil::TCheckListBox* ListBox = nullptr;
};

// One search hit as the results window shows it.
struct TSearchLineRec {
  Cardinal AOrigLCID = 0;
  Cardinal AXlatLCID = 0;
  String AFileName;
  ComPtr<IUVOFileType> AFileType;
  Integer AColAsEnum = 0;
  Integer AMgrLine = 0;
  Integer ADisplayLine = 0;
  Integer AFoundPos = 0;
  String APattern;
  String ATemplate;
  bool AIsFindInFiles = false;
  TColInfo AColInfo;
};

}  // namespace uvobase
