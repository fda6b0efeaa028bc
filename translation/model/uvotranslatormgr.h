// The manager of one open translation file (one source file, one target
// language): counting, searching, the exchange with the translation
// repository and status changes over many items. Each translator package
// derives its own manager and reaches it through its class reference.
#pragma once

#include <array>
#include <memory>

#include "translation/model/uvointf.h"
#include "translation/model/uvotranslatorcommon.h"
#include "translation/model/uvotypes.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

// What to search and where; the search dialogs fill it in.
class TUVOSearchSettings : public TObject {
 public:
  // The reported name of each hit, normally the file's name.
  String Name;
  String Pattern;
  Cardinal PatternLCID = 0;
  TUVOAllColId CurrCol = idColIndex;
  Integer CurrLine = 0;
  // When not empty, the item indexes to search, in this order.
  TUVOIntegerList Lines;
  // Empty means every column.
  TUVOAllColIds Columns;
  bool CaseSensitive = false;
  bool IgnorePickLetters = false;
  bool WholeWordsOnly = false;
  // Comparison locales of the source and translation columns.
  Cardinal OrigLCID = 0;
  Cardinal XlatLCID = 0;
};

class TUVOTranslatorMgr;

// The class reference of a manager class: its virtual constructor and its
// class methods, callable without an instance. Made by TranslatorMgrClass<T>.
struct TUVOTranslatorMgrClass {
  std::unique_ptr<TUVOTranslatorMgr> (*Create)(const String& AFileName, bool PerformCheck) = nullptr;
  String (*ConvertFromRawString)(const String& S) = nullptr;
  String (*ConvertToRawString)(const String& S) = nullptr;
  String (*FileNameToNoteName)(const String& AFileName) = nullptr;
  TUVOBaseNotesFileClass (*GetNotesClass)() = nullptr;
};

// A manager class T supplies a constructor (AFileName, PerformCheck) and the
// static class methods; those it does not declare come from the base.
template <class T>
constexpr TUVOTranslatorMgrClass TranslatorMgrClass() {
  return {[](const String& AFileName, bool PerformCheck) -> std::unique_ptr<TUVOTranslatorMgr> {
            return std::make_unique<T>(AFileName, PerformCheck);
          },
          &T::ConvertFromRawString, &T::ConvertToRawString, &T::FileNameToNoteName, &T::GetNotesClass};
}

// The base of every translator's manager. The virtual operations are
// declared in the order translator packages know them; the abstract ones
// raise EAbstractError here.
class TUVOTranslatorMgr : public TObject {
 public:
  ~TUVOTranslatorMgr() override;

  virtual TColInfo GetColInfo(Integer Index);
  // How many items have a status in Statuses.
  virtual Integer GetItemCount(TResStatuses Statuses);
  // Stores the source text and translation of item Index as a pair.
  virtual void AddItemToRepository(Integer Index);
  // Brings the file's statistics header up to date.
  virtual void CheckStats();
  // Pseudo-translation build.
  virtual void EggBuild();
  // The repository's translation of item Index, else its translation, else
  // its source text.
  virtual String GetItemFromRepository(Integer Index);
  virtual bool IsLineVisible(Integer Index);
  virtual bool IsStorable(Integer Index);
  virtual bool IsStringType(Integer Index);
  // Fills SL with the file's strings for a word list.
  virtual void MakeDictionary(TStrings& SL);
  // Removes unused items.
  virtual void Purge();
  virtual void RecreateXlat();
  // Writes the translation file (and with CreateXlat the translated file);
  // an LCID of 0 keeps the recorded one; unless IgnoreOrigDateOfFile the
  // recorded date of the source file is refreshed.
  virtual void Save(bool CreateXlat, Cardinal AOrigLCID, Cardinal AXlatLCID, bool IgnoreOrigDateOfFile);

  // Class methods; a derived class hides them with its own.
  // The repository stores and compares texts in raw form; a translator
  // whose items hold escaped or quoted text converts here.
  static String ConvertFromRawString(const String& S) { return S; }
  static String ConvertToRawString(const String& S) { return S; }
  static String FileNameToNoteName(const String& AFileName) { return AFileName; }
  static TUVOBaseNotesFileClass GetNotesClass() { return {}; }

  ComPtr<IUVONotesItems> GetItems();
  ComPtr<IUVONotesStats> GetStats();
  Integer GetCount();
  Integer Count() { return GetCount(); }
  const String& FileName() const { return FFileName; }
  ComPtr<IUVONotesItems> Items() { return GetItems(); }
  ComPtr<IUVONotesStats> Stats() { return GetStats(); }
  const ComPtr<IUVONotesFile>& NotesFile() const { return FNotesFile; }
  void SetNotesFile(const ComPtr<IUVONotesFile>& Value) { FNotesFile = Value; }
  TUVOSearchSettings& SearchSettings() { return FSearchSettings; }
  const TUVOTranslatorMgrClass& ClassType() const { return FClass; }

  // Translated: translated, auto-translated, newly translated and not to be
  // translated; Untranslated: untranslated and held.
  void CalcStats(Integer& Translated, Integer& Untranslated);
  // First gives every untranslated item whose translation differs from its
  // source text the status TranslatedStatus.
  void ReCalcStats(Integer& Translated, Integer& Untranslated);

  // The comparison locales of the source and translation columns: those
  // that suit the grid fonts of the file's two languages.
  void InitSearchLocale();
  void Search();
  void DoSearchStart(const String& Pattern, const String& AName, bool& CanContinue);
  void DoSearchFound(const String& Pattern, const String& Template, const String& AName, Integer ACol,
                     Integer AMgrIndex, Integer ADisplayIndex, Integer APos, Cardinal AOrigLCID, Cardinal AXlatLCID,
                     bool& CanContinue);
  void DoSearchEnd(const String& Pattern, const String& AName, Integer Count, bool& CanContinue);

  void AddToRepository(const TUVOAddToRepositoryData& Data);
  void GetFromRepository(const TUVOGetFromRepositoryData& Data);
  void ChangeStatus(const TUVOChangeStatusData& Data);

  TSearchEndEvent OnSearchEnd;
  TSearchFoundEvent OnSearchFound;
  TSearchStartEvent OnSearchStart;

 protected:
  // A new translation file object of AClass's notes class; the manager
  // joins the list of live managers. A derived class T passes
  // TranslatorMgrClass<T>(), then opens the file named by its
  // FileNameToNoteName, sets FFileName and checks the statistics.
  explicit TUVOTranslatorMgr(const TUVOTranslatorMgrClass& AClass);

  ComPtr<IUVONotesFile> FNotesFile;
  Integer FSearchCount = 0;
  TUVOSearchSettings FSearchSettings;
  // The translated source file; also the prefix of repository contexts.
  String FFileName;
  // Kept for derived classes.
  String FOrigFileName;

 private:
  // The class this manager was made as: class methods are reached through
  // it, so that the base's operations call the derived class's ones.
  const TUVOTranslatorMgrClass FClass;
  void SearchItem(Integer Index, Integer DisplayIndex, bool& CanContinue);
  // Item Index passes the filters of an add-to-repository request.
  bool Selected(Integer Index, const TUVOAddToRepositoryData& Data);
  bool AddItem(Integer Index, const TUVOAddToRepositoryData& Data);
  bool GetItem(Integer Index, const TUVOGetFromRepositoryData& Data, bool& Changed);
  // Starts a batch of the repository services in the file's languages.
  void InitRepository();

  friend TUVOTranslatorMgr* FindMgr(const String& FileName);
};

// The display names of the statuses, indexed by TResStatus; filled while the
// unit is started.
extern std::array<String, 8> XStatusString;

// The oldest live manager of FileName whose translation file exists; none
// gives nullptr.
TUVOTranslatorMgr* FindMgr(const String& FileName);
// The ordinal of the status whose display name is S, ignoring case; -1 when
// none is.
Integer StrToStatusOrd(const String& S);
// Comment editing of the repository and status requests: Add appends Text
// when the comment lacks it; otherwise the first occurrence is cut out.
String EditComment(const String& Comment, const String& Text, bool Add);

namespace uvotranslatormgr {
void Initialize();
void Finalize();
}  // namespace uvotranslatormgr

}  // namespace uvobase
