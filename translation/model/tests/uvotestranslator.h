// A small translator, as a translator package builds one on the abstract
// framework: its own item, translation file and manager classes. The
// translation file of a source file "x" is "x.tnf".
#pragma once

#include <vector>

#include "platform/rtl/fileutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvotranslatormgr.h"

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

}  // namespace uvobase

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvotranslatorupdater.h"

namespace uvobase {

// The test translator's updater. Its source and translated files hold one
// string a line, "identifier=text", in the ANSI code page.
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
  ComPtr<IUVOTranslatorCreator> GetXlatCreator() override { return nullptr; }
  bool GetProjectFiles(const String&) override { return false; }
};

}  // namespace uvobase
