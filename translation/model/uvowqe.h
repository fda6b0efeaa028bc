// A translator's file type as the rest of the environment sees it; the
// registry through which the environment finds the file types that
// translator packages register; and the plain types of searches. (The
// keyboard shortcuts translator editors register and the settings of a grid
// search belong to the user interface: translation/manager/uvoshortcuts.h,
// uvosearchsettings.h.)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pantil/graphics_colors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/intflist.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvotranslatorcommon.h"
#include "translation/model/uvotypes.h"

namespace pantil {
class TBitmap;
class TCheckListBox;
class TCustomImageList;
}  // namespace pantil

namespace uvobase {

class TSearchSettings;
class TUVOTranslatorForm;
struct TSearchInfo;

// The pages of the find dialog.
enum TSearchTab : std::uint8_t { stSearch, stSearchInFiles };
using TSearchTabs = Set<TSearchTab>;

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

 protected:
  ~IUVOFileType() = default;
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

// The registered file types, in the order of their descriptions.
class TUVOFileTypes : public TObject {
 public:
  // Empty, without image list, with three empty globe bitmaps.
  TUVOFileTypes();
  ~TUVOFileTypes() override;

  // Inserts the type before the first type whose description is greater
  // (locale-aware, ignoring case), so types of equal descriptions keep the
  // order they came in; adds its bitmaps to the image list when one is set;
  // makes it LatestAdded. Answers its index. Raises EInvalidOperation for a
  // null type.
  Integer Add(const ComPtr<IUVOFileType>& AUVOFileType);
  Integer Count() const;
  // Index outside the list: EListError "List index out of bounds (<Index>)".
  // Deleting LatestAdded clears it.
  void Delete(Integer Index);
  ComPtr<IUVOFileType> GetUVOFileType(Integer Index) const;
  // The first type whose name is AName (letter case counts); -1 when none.
  Integer IndexOf(const String& AName) const;
  // The position of that very object; -1 when it is not registered.
  Integer IndexOf(const ComPtr<IUVOFileType>& AUVOFileType) const;
  // The first type whose extensions hold Ext (with its full stop) in upper
  // case; -1 when none.
  Integer ExtIndexOf(const String& Ext) const;
  // The open-dialog filter of type Index: «Forms (*.mfm;*.yfm)|*.mfm;*.yfm».
  String GetFilter(Integer Index) const;

  // Keeps AImageList (not owned) and adds every type's bitmaps that are not
  // in it yet; the globe is image 0 of the list, its marked variants are
  // added to it.
  void SetImageList(pantil::TCustomImageList* AImageList);
  // Redraws the marked variants of every type's bitmaps and of the globe in
  // the selected colour scheme and replaces them in the image list.
  void UpdateBitmaps();

  // The type registered last; null after it was deleted.
  const ComPtr<IUVOFileType>& LatestAdded() const { return FLatestAdded; }
  // The generic globe image in variant Index (0 to 2), for nodes without a
  // file type; another Index raises EListError.
  PUVOBitmap GlobeBitmap(Integer Index);

 private:
  using TVariants = std::array<PUVOBitmap, 3>;
  // Adds the variants not yet in the image list, masked with the
  // bottom-left colour of variant 0.
  void AddBitmaps(const TVariants& Variants);
  void AddBitmaps(IUVOFileType& AUVOFileType);
  // Borders variants 1 and 2 in the scheme's marking colours and replaces
  // those in the image list.
  void RedrawBitmaps(const TVariants& Variants);
  TVariants Globe();

  ComPtr<IInterfaceList> FList;
  pantil::TCustomImageList* FImageList = nullptr;
  ComPtr<IUVOFileType> FLatestAdded;
  std::array<TUVOBitmap, 3> FGlobeBitmap;
  std::array<std::unique_ptr<pantil::TBitmap>, 3> FGlobeBitmaps;
};

// The one registry; exists while the unit is started.
extern std::unique_ptr<TUVOFileTypes> UVOFileTypes;

// UVOFileTypes->Add.
void RegisterUVOFileType(const ComPtr<IUVOFileType>& AUVOFileType);
// Deletes the type from UVOFileTypes; one that is not registered raises
// EListError "List index out of bounds (-1)".
void UnRegisterUVOFileType(const ComPtr<IUVOFileType>& AUVOFileType);

// Draws a one-pixel border of Color around the bitmap, leaving the four
// corners, which stay transparent.
void ColorBitmap(pantil::TBitmap& Bitmap, pantil::TColor Color);

namespace uvowqe {
// Unit start-up creates UVOFileTypes; shutdown frees it, releasing the
// types.
void Initialize();
void Finalize();
}  // namespace uvowqe

}  // namespace uvobase
