// The form updater: keeps the translation files (notes) of a project's forms
// in step with the forms for one language, item by item, and rebuilds the
// translated forms; run on one translated form, it takes the edits made in
// it back into its notes (merge back).
#pragma once

#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "translation/forms/uvoformclassnames.h"
#include "translation/forms/uvoforminfocache.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvoformtype.h"
#include "translation/forms/uvoformvaluesource.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/model/uvonotes_items.h"
#include "translation/model/uvotranslatorupdater.h"
#include "translation/model/uvoutils_lists.h"

namespace mfm160 {

using uvobase::IUVONotesItem;
using uvobase::TStats;

// clang-format off
// Message 65505 of the form translator.
inline const String SNotesFileProblem = u"问题处理备注文件： %s";
// A form a project run could not update: "form %s was not updated: %s".
inline const String SFormNotUpdated = u"窗体 %s 未更新： %s";
// clang-format on

// One row of the table of library forms a compiled program may carry: the
// form's object name without its leading T, the base name of its form file,
// and its ancestor.
struct TLibraryForm {
  const char16_t* ObjectName;
  const char16_t* BaseName;
  const char16_t* Ancestor;
};

// The class library's forms and those of the component packs delivered with
// the host (39 rows).
extern const std::vector<TLibraryForm> LibraryForms;

class TMFMUpdater : public uvobase::TUVOTranslatorUpdater {
 public:
  TMFMUpdater();
  ~TMFMUpdater() override;

  String _ConvertFromRawString(const String& S) override;
  String _ConvertToRawString(const String& S) override;
  // While a merge runs, the items it adds are gathered apart and become the
  // new notes' items when it ends.
  void AddString(const ComPtr<IUVONotesItem>& Item) override;
  // Order -1, in front of the new notes.
  void AddUnusedString(const ComPtr<IUVONotesItem>& Item) override;
  bool LoadStrings(const String& AFileName) override { return ReadSourceFile(AFileName); }
  String GetNotesFileName(const String& FileName) override;
  bool UpdateFile(TStats& AStats) override;
  // The language folder mirrors the form's folder below the project folder;
  // a library form outside it goes to the folder "pantil".
  String GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir,
                         TObject* AObject) override;
  // A saved translated form is merged back into its notes.
  void AfterSave(const String& AFileName) override;
  // A project run (SingleFileName empty) or a merge back. On return AFiles,
  // when given, lists the translated forms written with their TFormInfo
  // records; a string list is made to own them, the records handed to any
  // other kind of list stay with the updater as long as it lives. A call
  // made while a run is active (a manager that the run opens may merge its
  // file back) runs on an updater of its own and leaves this run's state
  // alone.
  void Execute(TStrings* AFiles, const String& SingleFileName, const String& AProjName, const String& ABaseDir,
               const String& AXlatPath, TStats& AStats, bool OverwriteMode, Cardinal AOrigLCID, Cardinal AXlatLCID,
               Pointer Data, const uvobase::TCallBackFunc& ACallBackFunc) override;

  // Reads a form for its values to be extracted as the merge takes them,
  // and counts them by object; a file that is not a form, or whose values
  // cannot be extracted, is reported and answers false.
  bool ReadSourceFile(const String& FileName);
  // The root class and object name of a form and the ancestor of its class
  // in the source beside it; what cannot be read stays empty.
  void ReadFormInfo(const String& FileName, TFormInfo& Info);

 private:
  // One object of the previous notes: its items FXlatStrings[First..Last],
  // its path upper case, and whether it is an object of an inherited form
  // part.
  struct TTag {
    String Key;
    Integer First;
    Integer Last;
    bool Inherited;
    bool Removed = false;
    // Read from the file: the bytes of its units, from Start to End, hold
    // the items from ReadFirst to Last (before First those kept in front).
    Integer ReadFirst = 0;
    Int64 Start = 0;
    Int64 End = 0;
  };
  // The key of a previous item in an index: the first Length units of its
  // ID. An index is sorted by key, letter case ignored as UpperCase ignores
  // it, and then by item.
  struct TPrevKey {
    Integer Item;
    std::uint32_t Length;
  };
  struct TRunArgs {
    String ProjName;
    String BaseDir;
    String XlatPath;
    bool LocalesGiven;
  };

  void Run(TStrings* AFiles, const String& SingleFileName, const String& AProjName, const String& ABaseDir,
           const String& AXlatPath, TStats& AStats, bool OverwriteMode, Cardinal AOrigLCID, Cardinal AXlatLCID,
           Pointer Data, const uvobase::TCallBackFunc& ACallBackFunc);
  void ProjectWalk(TStrings* AFiles, const TRunArgs& Args, TStats& AStats, bool OverwriteMode, Pointer Data,
                   const uvobase::TCallBackFunc& ACallBackFunc);
  void UpdateOneFile(TStrings* AFiles, const TRunArgs& Args, TStats& AStats, bool OverwriteMode, Pointer Data,
                     const uvobase::TCallBackFunc& ACallBackFunc);
  // The notes the form's update starts from: those of the open editor of
  // its translated form (answered), else those on disk, else none.
  uvobase::TUVOTranslatorMgr* OpenPreviousNotes();
  // The update of a form from its original: a translated form changed by
  // hand merged back first, the original merged into new notes and the
  // translated form written, or only the translated form made again where
  // the original did not change. A form whose merge failed leaves AFiles.
  void UpdateFromOriginal(TStrings* AFiles, const TRunArgs& Args, TStats& AStats, uvobase::TUVOTranslatorMgr* Mgr,
                          Pointer Data, const uvobase::TCallBackFunc& ACallBackFunc);
  void MergeBackInRun(const TRunArgs& Args);
  // Writes the translated form (from Notes, else from the notes file) with
  // Date, and the copy of the ".mqi" file beside the form; raises
  // EFCreateError for a translated form that may not be written.
  void WriteTranslatedForm(const ComPtr<uvobase::IUVONotesFile>& Notes, TDateTime Date);
  // Whether the translated form holds the original's bytes: a copy that a
  // run stopped before its build (or one whose build found the disk full)
  // left behind. It holds no translation to merge back and is built again.
  bool IsCopyOfOriginal() const;
  // Whether a form of the run would be translated into itself (the
  // language's translation folder is the project folder); the language is
  // then refused, with a message naming it, before anything is written.
  // XlatNames receives the translated form of each form looked at, in the
  // order of the forms: of all of them when none is refused.
  bool WritesOverSourceForm(const TRunArgs& Args, std::vector<String>& XlatNames);
  // The translated form X names FCurrFormInfo, owned from then on by the
  // caller's list or by the updater.
  void HandBack(TStrings* AFiles, Integer Index);
  void CollectFormResources(const String& AProjName);
  // Sorts FFiles (each name with a record of its own) as the list sorts.
  // Every language of a run sorts the same names: the order found for the
  // first is taken again while the names, in their order, and the
  // collation are those it was found for.
  void SortFiles();
  void AddActiveProjectForms();
  void AddFile(const String& FileName, std::unique_ptr<TFormInfo> Info);
  // The ancestor of ClassName in the unit Source (Object Pascal for ".pas"),
  // which is not looked for when SourceExists is false.
  String FindAncestor(const String& Source, const String& ClassName, bool SourceExists);

  // The merge.
  void BeginMerge(const ComPtr<uvobase::IUVONotesFile>& Previous);
  // The merge's state emptied, the previous items indexed by their groups
  // (unless indexed from disk already).
  void ResetMerge(const ComPtr<uvobase::IUVONotesFile>& Previous);
  // The unused items in front of the previous notes stay in front, but for
  // those whose value the form has again: they come back.
  void KeepFrontItems();
  // The groups behind the front, sorted by key.
  void IndexGroups();
  void MergeValues(TStats& AStats);
  void MergeObject(Integer TagIndex, TStats& AStats);
  void MergeElement(const String& Path, Integer S, Integer E, TStats& AStats);
  void MergeValue(Integer S, Integer E, bool AsNew, TStats& AStats);
  void HandleLeftovers(Integer From, Integer To, bool ObjectRemoved, bool InheritedObject, TStats& AStats);
  void HandleLeftover(Integer Index, bool ObjectRemoved, bool InheritedObject, TStats& AStats);
  void RepairMarks(std::size_t ObjPathLength);
  // The items of the object at hand are done with: they join FBodyMerged.
  void FlushBody();
  void EndMerge();
  // Lets go of the previous items and the maps over them and the values, so
  // that they take no memory while the notes are saved and the next file is
  // read.
  void ReleaseMergeState();
  void NewStats(const ComPtr<uvobase::IUVONotesFile>& Previous);
  // The ID of previous item Index, as it is now.
  StringView PrevID(Integer Index) const;
  StringView KeyOf(const TPrevKey& Key) const { return PrevID(Key.Item).substr(0, Key.Length); }
  // The entries of Index sorted as an index is.
  void SortIndex(std::vector<TPrevKey>& Index) const;
  // The entries of Index whose key is Key, letter case ignored, in item
  // order.
  std::pair<const TPrevKey*, const TPrevKey*> KeyRange(const std::vector<TPrevKey>& Index, StringView Key) const;
  // The first previous item from S to E that is not taken yet and whose ID is
  // Key (letter case ignored); -1 when there is none.
  Integer FindNotTaken(StringView Key, Integer S, Integer E) const;
  // The first previous item at or after Index that is not taken yet (matched
  // by a value or handled as left over).
  Integer NextNotTaken(Integer Index);
  void Take(Integer Index);
  // The groups of FTagIndex whose key is Key, in their order.
  std::pair<const Integer*, const Integer*> TagsOf(const String& Key) const;
  ComPtr<IUVONotesItem> CopyOfPrevious(Integer Index);
  ComPtr<IUVONotesItem> CopyOf(const ComPtr<IUVONotesItem>& Item);
  // Order, class and marks of the value at hand, where they differ.
  void Adjust(const ComPtr<IUVONotesItem>& Item);
  bool IsLocalizable(const ComPtr<IUVONotesItem>& Item);
  void Count(const ComPtr<IUVONotesItem>& Item, Integer& Counter);

  TStringList FFormResList;
  Integer FCurrOrder = -1;
  TUVOClassName FCurrClassType;
  String FCurrOpen;
  String FCurrClose;
  TFormInfo* FCurrFormInfo = nullptr;
  // The previous items when they are in memory; null when they are read
  // from disk a run at a time.
  ComPtr<uvobase::IUVONotesItems> FXlatStrings;
  TUVOFormValueSource FCurrValues;
  std::vector<TTag> FTagList;
  String FPantilPath;
  // What is known of each form, across the languages of a run and from run
  // to run while the files stay as they were.
  TFormInfoCache FFormInfos;
  // The order SortFiles found last: the names as they came, the collation
  // and letter case they were compared with, and for each place of the
  // sorted list the index it came from.
  struct TFileOrder {
    std::vector<String> Names;
    std::string Locale;
    bool CaseSensitive = false;
    std::vector<std::size_t> From;
  };
  TFileOrder FFileOrder;

  // An Execute is running (nested calls get an updater of their own).
  bool FRunning = false;
  // Records handed to a list that cannot own them.
  std::vector<std::unique_ptr<TFormInfo>> FHandedBack;

  // State of one merge. The values are consumed from FCurrIndex on; the
  // previous items, the groups and the values are found through maps, so a
  // merge takes time in proportion to the items, whatever their order.
  Integer FCurrIndex = 0;
  // Each value's object (upper case) with the number of its values not
  // merged yet; the values of one object share one entry. Counted as the
  // form is read, before its values are extracted.
  using TValueKey = std::unordered_map<String, Integer>::value_type;
  std::unordered_map<String, Integer> FValuesLeft;
  // The values' entries in order, one for each run of values of one object:
  // a large form's values are many times its objects.
  struct TKeyRun {
    TValueKey* Key;
    Integer Count;
  };
  std::vector<TKeyRun> FKeyRuns;
  // The run of the value asked for last, and the index of its first value.
  std::size_t FKeyRun = 0;
  Integer FKeyRunFirst = 0;
  // The entry of value Index.
  TValueKey* ValueKey(Integer Index);
  // The value's path joins the count of its object; ObjectPath is the object
  // path (as GetFullObjectName makes it) of the value before.
  void CountValue(StringView Path, String& ObjectPath);
  std::unordered_set<String> FOutOfOrder;
  // The groups (indexes into FTagList) sorted by key, and those of one key
  // in their order.
  std::vector<Integer> FTagIndex;
  // The items of the group at hand by their IDs (FIdIndex) and by every
  // part of an ID that ends with "]" (FElementIndex). Every lookup of the
  // merge stays within one group. Each entry is the item and the length of
  // its key, read from the item when it is compared.
  std::vector<TPrevKey> FIdIndex;
  std::vector<TPrevKey> FElementIndex;
  // The items of the group at hand whose IDs are read in place; null for an
  // item of another class, whose ID is copied into FPrevIdCopies. Like
  // FNextFree, counted from the group's first item.
  std::vector<uvobase::TUVONotesItemBase*> FPrevFields;
  std::vector<String> FPrevIdCopies;
  std::vector<Integer> FNextFree;
  bool FMergingItems = false;
  // The previous notes were read from disk for this form's update and
  // nothing else holds them (no open manager): their items may become the
  // new notes' items.
  bool FPreviousOwned = false;
  // The merge at hand takes the previous items themselves, not copies: a
  // large form's notes are then held once, not twice. Only where a failed
  // merge drops the previous notes too.
  bool FTakeItems = false;
  // The new notes while they are built: unused items in front (the last one
  // handled first), then the rest in order: those of the objects merged
  // (FBodyMerged), then those of the object at hand (FBody), which may still be
  // put in another order. A list node for each of a large form's items took
  // three times what the flat list does.
  std::vector<ComPtr<IUVONotesItem>> FFront;
  std::vector<ComPtr<IUVONotesItem>> FBodyMerged;
  std::list<ComPtr<IUVONotesItem>> FBody;
  // The items added for the object being merged, by upper-case ID.
  std::unordered_map<String, std::list<ComPtr<IUVONotesItem>>::iterator> FAddedForObject;
  ComPtr<IUVOFormType> FFormType;

  // The previous items an object at a time. Notes read from disk for this
  // form's run and held by nothing else are not read whole: one pass over
  // their units finds the groups of FTagList with where their bytes lie,
  // and the merge reads the items of a run of groups when it reaches them.
  // Only the items of the group at hand (the window) are indexed, and
  // only those of one run of groups are held.
  // Before a form's merge, the notes read from disk are checked unit by
  // unit and their groups found; notes that cannot be read so, or that
  // are held in memory, are read whole.
  void IndexPrevious();
  // A group of the previous items from item I on, whose ID is ID and whose
  // unit lies from Start to End.
  void AddPrevious(Integer I, const String& ID, Int64 Start, Int64 End);
  // Previous item Index, which the items in memory or the run read hold.
  ComPtr<IUVONotesItem> PreviousItem(Integer Index) const;
  // The items of group TagIndex are in memory: read with the groups after
  // it when the merge goes on in order, alone when it jumps.
  void ReadGroupItems(std::size_t TagIndex);
  // The window on group TagIndex, with the indexes over its items.
  void OpenGroup(Integer TagIndex);
  void CloseGroup();
  // The notes whose units IndexPrevious found; null when none were.
  ComPtr<uvobase::IUVONotesFile> FIndexedNotes;
  // The items read of a run of groups: the first is item FRunFirst, the
  // groups are those from FRunTagBegin to before FRunTagEnd.
  ComPtr<uvobase::IUVONotesItems> FRunItems;
  Integer FRunFirst = 0;
  std::size_t FRunTagBegin = 0;
  std::size_t FRunTagEnd = 0;
  // The window: the first item of the group at hand and its items.
  Integer FWinTag = -1;
  Integer FWinFirst = 0;
  std::vector<ComPtr<IUVONotesItem>> FWinItems;
  // The items kept in front, and the ID of the last of them, which the
  // first group's first leftover may stand behind.
  Integer FFrontCount = 0;
  String FLastFrontID;
  // Unused items kept in front whose IDs are again among the form's values
  // (a component removed in an earlier run and put back), in their order,
  // with the upper-case ID of each still waiting for its value. Its value
  // takes it up again, as a changed item keeping its translation in its
  // history, instead of a new item beside it under the same ID, which the
  // notes cannot hold twice.
  std::vector<ComPtr<IUVONotesItem>> FComingBack;
  std::unordered_map<String, std::size_t> FComingBackIndex;
  // The value's path takes up its unused item, if one waits for it.
  ComPtr<IUVONotesItem> TakeComingBack(const String& Path);
  // Reading the items of a run of groups failed: the form fails with what
  // was wrong, as it does when notes read whole fail before the merge.
  std::exception_ptr FPreviousFailure;

  // Output written as the merge goes. A project run's merge whose new notes
  // no one holds afterwards (no open manager, no merge back after the
  // build) and whose translated form the package's builder makes writes
  // each item's unit and form text as soon as the item is final, and lets
  // the item go: the run never holds every new item.
  struct TStreamedOutput;
  // Whether the next UpdateFile may write its output so.
  bool FStreamNext = false;
  // The output of the merge at hand; null when the new notes are built in
  // memory.
  std::unique_ptr<TStreamedOutput> FStreamed;
  void BeginStreamedOutput(const ComPtr<TUVOFormNotesFile>& Notes);
  // Item is final: its unit goes to the spool of the unused items (in
  // front, the last one first) or of the rest, and its form text follows.
  void StreamItem(const ComPtr<IUVONotesItem>& Item, bool Unused);
  // Builds the translated form from the form text written.
  bool BuildStreamedForm(Pointer Request);
  // Puts the new notes together from the spools.
  void SaveStreamedNotes();
};

// Start-up makes the updater; the shared unit's shutdown releases it.
namespace uvomfmupdater {
void Initialize();
}  // namespace uvomfmupdater

}  // namespace mfm160
