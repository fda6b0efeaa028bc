// Bringing translation files up to date with their sources: new strings are
// added, changed ones reset (and perhaps pre-translated from the
// repository), vanished ones marked unused; or, from one translated file,
// its strings taken back as translations. TUVOTranslatorUpdater holds the
// state of a run and the item rules; TUVOCustomUpdater adds the whole run for
// translators whose translated file starts as a copy of the source.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvotypes.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

enum TResAction : std::uint8_t { raNew, raUpdate, raUnchanged, raUnused };

// Message of a run over one translated file that the translator forbids.
inline const String sUpdateFromXlatNotAllowed =
    u"UpdateFromTrans: Updates of translation file not allowed in the DuzUDA translator:";

// Message of a file whose merge failed: the translation file, the file whose
// strings were merged, and the error.
inline const String sUpdateFileProblem = u"问题处理备注文件： %s\r\n%s: %s";

class TUVOTranslatorUpdater : public TInterfaced<IUVOTranslatorUpdater> {
 public:
  virtual String _ConvertFromRawString(const String& S) = 0;
  virtual String _ConvertToRawString(const String& S) = 0;
  // Appends Item to the items of the translation file being built. While a
  // merge of TUVOCustomUpdater runs, these are kept apart from the file and
  // replace its items once the merge ends: an override appends through this
  // one.
  virtual void AddString(const ComPtr<IUVONotesItem>& Item);
  virtual void AddUnusedString(const ComPtr<IUVONotesItem>& Item);
  // Reads the translatable strings of a file; false when it cannot be read.
  virtual bool LoadStrings(const String& AFileName) = 0;
  // The translation file of a translated file.
  virtual String GetNotesFileName(const String& AFileName) = 0;
  virtual void NewString(const ComPtr<IUVONotesItem>& Item);
  // Merges the current strings into the translation file being built;
  // false when the merge failed.
  virtual bool UpdateFile(TStats& AStats) = 0;
  String GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir,
                         TObject* AObject) override;
  void AfterSave(const String& AFileName) override;

  void UnusedString(const ComPtr<IUVONotesItem>& Item);
  // A changed string: from a source, the item starts untranslated again
  // (its translated version moving into the history); from a translated
  // file, the text becomes the translation.
  void UpdateString(const ComPtr<IUVONotesItem>& Item);
  // Whether the source (Orig) or translated file differs from the date the
  // translation file records (with no translation file, whether there is
  // one); LookAtData tells whether there is one too, from the same look.
  bool DataHasChanged(bool Orig) { return LookAtData(Orig).Changed; }
  struct TDataLook {
    bool Exists = false;
    bool Changed = false;
  };
  TDataLook LookAtData(bool Orig);
  // -1 reads the count; any other value replaces it first.
  Integer GetTranslatorCount(Integer Count) override;

 protected:
  // The repository translation of a new or changed source text, when the
  // options ask for one: true when Item took it.
  bool QueryRepository(const ComPtr<IUVONotesItem>& Item);

  String FCurrName;
  String FCurrNotesName;
  String FCurrXlatName;
  ComPtr<IUVONotesFile> FNewNotesFile;
  bool FNotesChanged = false;
  TStringList FFiles;
  String FNewText;
  Cardinal FOrigLCID = 0;
  Cardinal FXlatLCID = 0;
  bool FUpdateFromOrig = false;
  bool FInExecute = false;
  Integer FTranslatorCount = 0;
  // The items a merge builds, while it runs (FMerging): the translation
  // file keeps its old items, all of them in their places, until the merge
  // ends, so that whoever reads the file meanwhile (an open editor, while a
  // repository dialog waits) never sees a half-built list.
  std::vector<ComPtr<IUVONotesItem>> FMerged;
  bool FMerging = false;
};

class TUVOCustomUpdater : public TUVOTranslatorUpdater {
 public:
  explicit TUVOCustomUpdater(const TUVOTranslatorMgrClass& AMgrClass);

  String _ConvertFromRawString(const String& S) override;
  String _ConvertToRawString(const String& S) override;
  String GetNotesFileName(const String& AFileName) override;
  void NewString(const ComPtr<IUVONotesItem>& Item) override;
  // A merge that fails with one of the system's errors (rtl::Exception) is
  // reported through ShowError with sUpdateFileProblem and answers false;
  // any other exception propagates once the merge is ended.
  bool UpdateFile(TStats& AStats) override;
  void Execute(TStrings* AFiles, const String& SingleFileName, const String& AProjName, const String& ABaseDir,
               const String& AXlatPath, TStats& AStats, bool OverwriteMode, Cardinal AOrigLCID, Cardinal AXlatLCID,
               Pointer Data, const TCallBackFunc& ACallBackFunc) override;
  // What happens to the current string; the old item it matches becomes
  // FCurrItem and is taken out of the old items. The base leaves the old
  // items in their places in the translation file and keeps count of those
  // it took; an override that instead removes the one it takes from the
  // file's items and decreases FNotesCount (the old items at the front) works
  // as well, but the two are not mixed in one merge.
  virtual TResAction ActionForString();
  virtual bool CanUpdateFromXlat();
  virtual ComPtr<IUVOTranslatorCreator> GetXlatCreator() = 0;
  virtual bool GetProjectFiles(const String& AProjName) = 0;
  // The text of current string Index, counted from the one being merged.
  virtual String GetString(Integer Index);
  virtual bool IsSeparatedNotes(bool NotesExists, bool XlatExists);
  virtual bool MarkDeletedItemAsUnused();
  virtual bool GenerateXlat();
  virtual String GetDefaultNotesVersion();

  TFileStats GetStats(const String& AFileName, bool PerformCheck);

 protected:
  // Entry i: the identifier as its string, the resource name and the text.
  TUVOStringPairList FCurrStrings;
  ComPtr<IUVONotesItem> FCurrItem;
  // How many old items are not matched yet.
  Integer FNotesCount = 0;
  TUVOTranslatorMgrClass FMgrClass;

 private:
  // The current string being merged.
  Integer FCurrIndex = 0;
  // The old items stay in the translation file's items while the merge
  // builds the new list apart (FMerged); a matched one is marked taken.
  // They are examined in their order as the source's strings ask for them;
  // those passed over wait by identifier for a later string, first first.
  // The merge stays linear in the strings, and where the source keeps the
  // order of its strings each old item is touched once, while it is at
  // hand, rather than once more in a pass of its own: in large files every
  // such pass is a trip to main memory per item.
  Integer FOldCount = 0;
  // The first old item not examined yet.
  Integer FNextOld = 0;
  struct TPassedOver {
    Integer First;
    Integer Last;
  };
  std::unordered_map<String, TPassedOver> FPassedOver;
  // For an old item passed over, the next one with its identifier.
  std::vector<Integer> FNextSameID;
  // Per old item: matched (or, for a vanished one, handed to its rule).
  std::vector<bool> FTaken;
  // The old item whose rule runs, or -1, and how many items were merged
  // before its rule began: should the rule fail before it added the item,
  // the item goes back among the old ones rather than being lost.
  Integer FPending = -1;
  std::size_t FPendingFrom = 0;

  // The first old item not matched yet whose identifier is ID becomes
  // FCurrItem and is marked taken; false when there is none.
  bool TakeOldItem(const String& ID);
  // Keeps the old item at Index, examined and not matched, for a later
  // string with its identifier ID.
  void PassOver(Integer Index, String ID);
  void Merge(TStats& AStats);
  bool IsTaken(Integer Index) const;
  // Marks old item Index taken while its rule runs.
  void BeginRule(Integer Index);
  // Ends the merge: the file's items become those not taken (none once the
  // merge is through), in order, followed by the merged ones.
  void EndMerge();
  void UpdateStatsHeader();
  void UpdateFromOrig(TStrings* AFiles, const String& AProjName, const String& ABaseDir, const String& AXlatPath,
                      TStats& AStats, bool OverwriteMode, Pointer Data, const TCallBackFunc& ACallBackFunc);
  void UpdateSource(const String& FileName, TStrings* AFiles, const String& AProjName, const String& ABaseDir,
                    const String& AXlatPath, TStats& AStats, bool OverwriteMode, Pointer Data,
                    const TCallBackFunc& ACallBackFunc, const ComPtr<IUVOTranslatorCreator>& Creator);
  void UpdateFromXlat(TStats& AStats);
  // A source that did not change: its translated file made when the
  // translator makes them and it is missing, and its date recorded.
  void MakeMissingXlat(const ComPtr<IUVOTranslatorCreator>& Creator, bool Separated);
  // Writes the translation file when it changed; one kept inside the
  // translated file (not Separated) is written beside a backup of the old.
  void SaveNotes(bool Separated);
  // The translation file object: the open manager's, else a new one, read
  // from FCurrNotesName when it exists. Answers the manager or nullptr.
  TUVOTranslatorMgr* TakeNotesFile();
  // Makes the translated file anew: a copy of the source that the creator,
  // when there is one, builds on from Notes (else from the translation file
  // by name). Copy and build happen under a name of their own beside the
  // translated file, which they replace whole once built, never deleted
  // first; with a Date (not 0) the new file bears it from that moment.
  void MakeXlat(const ComPtr<IUVOTranslatorCreator>& Creator, const ComPtr<IUVONotesFile>& Notes, TDateTime Date);
  // Takes a translated file the user changed back into the translation file
  // before the source is merged.
  void RunNested(const String& AProjName, const String& ABaseDir, const String& AXlatPath);

  // The source file itself, also when FCurrName is its converted copy.
  String FRealName;
  // False in a run whose languages came from the translation file.
  bool FCountFiles = true;
};

// The ".MQC" map of a project of the C++ edition, written as UTF-8, copied
// in the ANSI code page to a new temporary file, whose name is the result.
String ConvertMapFile(const String& FileName);

}  // namespace uvobase
