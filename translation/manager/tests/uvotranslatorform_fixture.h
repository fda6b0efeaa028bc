// An editor form on the test translator: translation files written to a
// temporary folder, the package's units through the editor form's started
// on the test's own registry and with the test's folder for the program's
// (the default repository file there), a parent panel, and a translator whose manager records how the form saves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvobasefiletype.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_unit.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase::testeditor {

using ::testing::kEnglish;
using ::testing::kGerman;

// With StaleTranslated set, its header reads that translated count, as a
// stale header would; records each save's IgnoreOrigDateOfFile and each
// purge.
class TEditorMgr : public TTestTranslatorMgr {
 public:
  TEditorMgr(const String& AFileName, bool PerformCheck) : TTestTranslatorMgr(AFileName, PerformCheck) {
    ++Created;
    if (StaleTranslated >= 0) GetStats()->SetTranslated(StaleTranslated);
  }
  void Save(bool CreateXlat, Cardinal AOrigLCID, Cardinal AXlatLCID, bool IgnoreOrigDateOfFile) override {
    SavedIgnoringDate.push_back(IgnoreOrigDateOfFile);
    if (FailSave) throw Exception(u"Disk full");
    TTestTranslatorMgr::Save(CreateXlat, AOrigLCID, AXlatLCID, IgnoreOrigDateOfFile);
  }

  // Each item as "source=translation".
  void MakeDictionary(TStrings& SL) override {
    for (Integer i = 0; i < GetCount(); ++i)
      SL.Add(GetItems()->GetI(i)->GetOrigText() + u"=" + GetItems()->GetI(i)->GetXlatText());
  }

  void Purge() override { Purged.push_back(FFileName); }

  inline static std::vector<String> Purged;
  // Managers made so far: a reload makes a new one.
  inline static Integer Created = 0;
  inline static Integer StaleTranslated = -1;
  inline static bool FailSave = false;
  inline static std::vector<bool> SavedIgnoringDate;
};

class TEditorForm : public TUVOTranslatorForm {
 public:
  TEditorForm(TComponent* AOwner, TUVOTranslator* ATranslator, const TUVOColIds& ADefaults)
      : TUVOTranslatorForm(AOwner), FTranslator(ATranslator) {
    SetColIds(ADefaults);
  }
  TUVOTranslator* GetTranslator() override { return FTranslator; }
  bool ValidateText(TUVOGrid*, Integer, Integer ARow) override {
    ProcessStatus(ARow);
    return true;
  }

 private:
  TUVOTranslator* FTranslator;
};

inline constexpr TUVOColIds kDefaultLayout = {idColIndex,   idColId,       idColOrig,     idColStatus,   idColCurr,
                                              idColCreated, idColModified, idColPrevOrig, idColPrevCurr, idColComment};

class TEditorTranslator : public TUVOTranslator {
 public:
  TEditorTranslator() { FTranslatorSubKey = u"\\Test"; }
  ~TEditorTranslator() override { delete FForm; }
  TUVOTranslatorMgrClass GetMgrClass() override { return TranslatorMgrClass<TEditorMgr>(); }
  TUVOTranslatorForm* GetForm() override {
    if (FForm == nullptr) FForm = pantil::CreateForm<TEditorForm>(nullptr, this, Layout);
    return FForm;
  }
  void FreeForm() {
    delete FForm;
    FForm = nullptr;
  }

  TUVOColIds Layout = kDefaultLayout;

 private:
  TUVOTranslatorForm* FForm = nullptr;
};

// Columns: identifier, source, status and translation answer captions;
// every other id an empty column.
class TEditorFileType : public TUVOBaseFileType {
 public:
  TEditorFileType(TUVOTranslator* ATranslator, const ComPtr<IUVOTranslatorUpdater>& AUpdater)
      : TUVOBaseFileType(u"Test", u".src;.alt", u"Test files", ATranslator, 0, AUpdater) {}
  Integer GetColumnCount() override { return idColComment + 1; }
  TColInfo GetColumnInfo(TUVOAllColId Column) override {
    static const std::array<const char16_t*, 10> captions = {
        u"#", u"Id", u"Source", u"Status", u"Text", u"Created", u"Modified", u"PrevSrc", u"PrevText", u"Comment"};
    if (Column > idColComment) return {};
    return {true, captions[Column], captions[Column], SyncNull, 0, Column == idColOrig};
  }
  TFileStats GetStats(const String&, bool) override { return {}; }
};

struct TRow {
  String Id;
  String Orig;
  String Xlat;
  TResStatus Status;
};

class EditorTest : public ::testing::Test {
 protected:
  // The package's units started through LastUnit.
  explicit EditorTest(const char* LastUnit = "Uvotranslatorform") : units_(LastUnit) {
    TEditorMgr::StaleTranslated = -1;
    TEditorMgr::FailSave = false;
    TEditorMgr::SavedIgnoringDate.clear();
    TEditorMgr::Purged.clear();
    parent_ = new pantil::TForm(pantil::Application);
    panel_ = new pantil::TPanel(parent_);
    panel_->SetParent(parent_);
    SetGlobalParentPanel(panel_);
  }
  ~EditorTest() override {
    translator_.reset();
    SetGlobalParentPanel(nullptr);
    delete parent_;
  }

  // The translator and its registered file type; the form is made on the
  // first request.
  TEditorTranslator& Translator() {
    if (!translator_) {
      translator_ = std::make_unique<TEditorTranslator>();
      translator_->SetUVOFileType(ComPtr<IUVOFileType>(new TEditorFileType(translator_.get(), nullptr)));
      RegisterUVOFileType(translator_->UVOFileType());
    }
    return *translator_;
  }
  TUVOTranslatorForm& Form() { return *Translator().GetForm(); }

  // Writes source file Name and its translation file with Rows, English to
  // German; answers the source file's name.
  String WriteFile(const String& Name, const std::vector<TRow>& Rows) {
    const String source = dir_.File(Name);
    WriteFileAtomically(source, "source");
    TTestTranslatorMgr mgr(source, false);
    mgr.GetStats()->SetOrigLCID(kEnglish);
    mgr.GetStats()->SetXlatLCID(kGerman);
    for (const TRow& row : Rows) mgr.Add(row.Id, row.Orig, row.Xlat, row.Status);
    mgr.CheckStats();
    mgr.Save(false, 0, 0, true);
    return source;
  }

  // The grid's text of column id AId in display row ARow.
  String Cell(TUVOAllColId AId, Integer ARow) { return Form().UVOGrid->Cells(Form().EnumToCol(AId), ARow); }

  testing::PinnedSettings pinned_;
  testing::ApplicationScope app_;
  testing::ScopedTempDir dir_;
  TProgramFolder programFolder_{dir_.Path()};
  TStartedUnits units_;
  pantil::TForm* parent_ = nullptr;
  pantil::TPanel* panel_ = nullptr;
  std::unique_ptr<TEditorTranslator> translator_;
};

}  // namespace uvobase::testeditor
