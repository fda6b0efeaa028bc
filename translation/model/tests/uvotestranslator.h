// A small translator, as a translator package builds one on the abstract
// framework: its own item, translation file, manager, updater and creator
// classes. The translation file of a file "x" is "x.tnf".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvotranslatorupdater.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

class TTestNotesItem : public TUVONotesItemImpl<IUVONotesItem> {
 public:
  using TUVONotesItemImpl::TUVONotesItemImpl;
};

class TTestTranslatorNotes : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".tnf"; }
  String GetType() override { return u"testtranslator"; }
  ComPtr<IUVONotesItem> CreateNotesItem() override { return MakeInterfaced<TTestNotesItem>(0, 0); }
  // Every save goes through here: a test that sets BeforeSave sees the files
  // as the save finds them (and clears it again).
  void SaveAsNewVersion(const String& AFileName, const String& NewVersion) override {
    if (BeforeSave) BeforeSave(AFileName);
    TUVOCustomNotesFile::SaveAsNewVersion(AFileName, NewVersion);
  }

  inline static std::function<void(const String& AFileName)> BeforeSave;
};

// Items whose identifier starts with "hidden" are invisible; "fixed" ones
// are not storable. Texts are stored raw between square brackets, so the
// repository exchange shows that it converts.
class TTestTranslatorMgr : public TUVOTranslatorMgr {
 public:
  TTestTranslatorMgr(const String& AFileName, bool PerformCheck)
      : TUVOTranslatorMgr(TranslatorMgrClass<TTestTranslatorMgr>()) {
    FFileName = AFileName;
    if (FileExists(FileNameToNoteName(AFileName))) FNotesFile->Open(FileNameToNoteName(AFileName));
    if (PerformCheck) CheckStats();
  }

  static String ConvertFromRawString(const String& S) {
    return S.size() >= 2 && S.front() == u'[' && S.back() == u']' ? S.substr(1, S.size() - 2) : S;
  }
  static String ConvertToRawString(const String& S) { return u"[" + S + u"]"; }
  static String FileNameToNoteName(const String& AFileName) { return AFileName + u".tnf"; }
  static TUVOBaseNotesFileClass GetNotesClass() { return NotesFileClass<TTestTranslatorNotes>(); }

  void CheckStats() override {
    Integer translated = 0, untranslated = 0;
    CalcStats(translated, untranslated);
    GetStats()->SetTranslated(translated);
    GetStats()->SetUnTranslated(untranslated);
  }
  bool IsLineVisible(Integer Index) override { return GetItems()->GetI(Index)->GetID().rfind(u"hidden", 0) != 0; }
  bool IsStorable(Integer Index) override { return GetItems()->GetI(Index)->GetID().rfind(u"fixed", 0) != 0; }
  void Save(bool, Cardinal, Cardinal, bool) override {
    ++Saves;
    FNotesFile->SaveAs(FileNameToNoteName(FFileName));
  }

  // Appends an item.
  ComPtr<IUVONotesItem> Add(const String& ID, const String& Orig, const String& Xlat, TResStatus Status,
                            const String& Comment = String()) {
    const auto item = FNotesFile->CreateNotesItem();
    item->SetID(ID);
    item->SetOrigText(Orig);
    item->SetXlatText(Xlat);
    item->SetStatus(Status);
    item->SetComment(Comment);
    GetItems()->Add(item);
    return item;
  }

  Integer Saves = 0;
};

inline constexpr TUVOTranslatorMgrClass TestTranslatorMgrClass = TranslatorMgrClass<TTestTranslatorMgr>();

// The test translator's creator of translated files: it records each call,
// runs OnBuild when set, appends Stamp to the file it builds, raises when
// Fail is set and, when WrittenDate is set, dates the file as writing it
// would.
class TTestTranslatorCreator : public TInterfaced<IUVOTranslatorCreator> {
 public:
  // One call: the translation file's name (first form) or its number of
  // items (second form), and the translated file as the call found it.
  struct TCall {
    String NotesName;
    Integer Items;
    String XlatName;
    Cardinal LCID;
    Pointer Data;
    std::string XlatFound;
  };

  bool Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) override {
    return Record({ANotesName, -1, AXlatName, ALCID, Data, {}});
  }
  bool Execute(const ComPtr<IUVONotesFile>& ANotesFile, const String& AXlatName, Cardinal ALCID,
               Pointer Data) override {
    return Record({String(), ANotesFile->GetItems()->GetCount(), AXlatName, ALCID, Data, {}});
  }

  std::vector<TCall> Calls;
  TDateTime WrittenDate = 0;
  std::string Stamp;
  bool Fail = false;
  std::function<void()> OnBuild;

 private:
  bool Record(TCall Call) {
    Call.XlatFound = ReadFileBytes(Call.XlatName);
    Calls.push_back(Call);
    if (OnBuild) OnBuild();
    if (Fail) throw Exception(u"Build failed");
    if (!Stamp.empty()) WriteFileAtomically(Call.XlatName, Call.XlatFound + Stamp);
    if (WrittenDate != 0) UVOSetFileDate(Call.XlatName, WrittenDate);
    return true;
  }
};

// The test translator's updater. Its source and translated files hold one
// string a line, "identifier=text", in the ANSI code page. A test may give
// it a creator, or keep the translation file inside the translated file
// (not separated), as some translators do, or make its merge fail.
class TTestTranslatorUpdater : public TUVOCustomUpdater {
 public:
  TTestTranslatorUpdater() : TUVOCustomUpdater(TestTranslatorMgrClass) {}

  bool LoadStrings(const String& AFileName) override {
    if (!FileExists(AFileName)) return false;
    const String text = StringToWideStringCP(0, ReadFileBytes(AFileName));
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(u'\n', start);
      if (end == String::npos) end = text.size();
      const String line = text.substr(start, end - start);
      if (const auto eq = line.find(u'='); eq != String::npos)
        FCurrStrings.AddPair(line.substr(0, eq), String(), line.substr(eq + 1));
      start = end + 1;
    }
    return true;
  }
  ComPtr<IUVOTranslatorCreator> GetXlatCreator() override { return Creator; }
  bool GetProjectFiles(const String&) override { return false; }
  bool IsSeparatedNotes(bool, bool) override { return Separated; }
  // Fails once FailAt items were added.
  void AddString(const ComPtr<IUVONotesItem>& Item) override {
    if (FailAt-- == 0) throw Exception(u"Disk full");
    TUVOCustomUpdater::AddString(Item);
  }

  ComPtr<IUVOTranslatorCreator> Creator;
  bool Separated = true;
  Integer FailAt = -1;
};

}  // namespace uvobase
