// The stand-alone manager's main window over the test translator: its file
// type ("Test files", extensions .src and .alt) reads real statistics through
// the test updater, whose translation file of "x" in a translation folder is
// "x.tnf" there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/pantil/comctrls_progressbar.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/cmdline.h"
#include "translation/manager/tests/uvotranslatorform_fixture.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase::testmain {

using namespace testeditor;

// Records every run: its base and translation folders, the files it was
// given, and the step of the progress window current at that moment.
class TRecordingUpdater : public TTestTranslatorUpdater {
 public:
  struct TRun {
    String BaseDir;
    String XlatPath;
    std::vector<String> Files;
    Integer Step;
  };
  void Execute(TStrings* AFiles, const String& SingleFileName, const String& AProjName, const String& ABaseDir,
               const String& AXlatPath, TStats& AStats, bool OverwriteMode, Cardinal AOrigLCID, Cardinal AXlatLCID,
               Pointer Data, const TCallBackFunc& ACallBackFunc) override {
    TRun run{ABaseDir, AXlatPath, {}, -1};
    for (Integer i = 0; i < AFiles->Count(); ++i) run.Files.push_back(AFiles->Strings(i));
    if (pantil::TCustomForm* wait = pantil::Screen->ActiveForm())
      if (auto* steps = dynamic_cast<pantil::TListBox*>(wait->FindComponent(u"ListBox"))) run.Step = steps->ItemIndex();
    Runs.push_back(run);
    TTestTranslatorUpdater::Execute(AFiles, SingleFileName, AProjName, ABaseDir, AXlatPath, AStats, OverwriteMode,
                                    AOrigLCID, AXlatLCID, Data, ACallBackFunc);
  }

  inline static std::vector<TRun> Runs;
};

// One batch request a file type was handed.
struct TListCall {
  TListEventType EventType;
  std::vector<String> Files;
  // A status change's choices, copied while the request runs: the caller's
  // record is gone once it returns.
  std::optional<TUVOChangeStatusData> ChangeStatus;
  // The progress bar's maximum.
  Integer Total;
};

class TMainFileType : public TEditorFileType {
 public:
  TMainFileType(TUVOTranslator* ATranslator, TTestTranslatorUpdater* AUpdater)
      : TEditorFileType(ATranslator, ComPtr<IUVOTranslatorUpdater>(AUpdater)), FUpdater(AUpdater) {}
  TFileStats GetStats(const String& AFileName, bool PerformCheck) override {
    TFileStats stats = FUpdater->GetStats(AFileName, PerformCheck);
    if (FailStats) stats.Translated = -1;
    return stats;
  }
  // Records the request; with CancelList set, presses the progress
  // window's stop button; with PassOn set, then runs the operation itself.
  void List(TListEventType EventType, TStrings* FileList, PUVOListRequestData Data,
            const TCallBackFunc& ACallBackFunc) override {
    pantil::TCustomForm* wait = pantil::Screen->ActiveForm();
    auto* bar = dynamic_cast<pantil::TProgressBar*>(wait->FindComponent(u"ProgressBar"));
    TListCall call{EventType, {}, {}, bar->Max()};
    if (EventType == leChangeStatus) call.ChangeStatus = *static_cast<const TUVOChangeStatusData*>(Data->UserData);
    for (Integer i = 0; i < FileList->Count(); ++i) {
      call.Files.push_back(FileList->Strings(i));
      if (!PassOn) ACallBackFunc(FileList->Strings(i), Data->Data);
    }
    Calls.push_back(call);
    if (PassOn) TEditorFileType::List(EventType, FileList, Data, ACallBackFunc);
    if (CancelList) dynamic_cast<pantil::TButton*>(wait->FindComponent(u"Button"))->Click();
  }

  inline static bool FailStats = false;
  inline static bool CancelList = false;
  inline static bool PassOn = false;
  inline static std::vector<TListCall> Calls;

 private:
  TTestTranslatorUpdater* FUpdater;
};

// The command line of the program the test plays: the test program's own
// arguments are no manager options. Set before the units start (a base
// before the fixture), put back after they stop.
class TManagerCommandLine {
 protected:
  TManagerCommandLine() {
    for (Integer i = 0; i <= ParamCount(); ++i) args_.push_back(ParamStr(i));
    SetCommandLine({u"uvotm"});
  }
  ~TManagerCommandLine() { SetCommandLine(args_); }

 private:
  std::vector<String> args_;
};

class MainFormTest : protected TManagerCommandLine, public EditorTest {
 protected:
  MainFormTest() : EditorTest("Uvomainform") {
    TMainFileType::FailStats = false;
    TMainFileType::CancelList = false;
    TMainFileType::PassOn = false;
    TMainFileType::Calls.clear();
    TRecordingUpdater::Runs.clear();
    RegisterTranslator();
  }
  ~MainFormTest() override {
    // The translator frees its editor form, which the window hosts.
    translator_.reset();
    delete form_;
    SetExitCode(0);
  }

  // The units started again on the command line "uvotm" Args, as the
  // program's next run finds it; the test translator registered anew.
  void RestartOn(std::vector<String> Args) {
    translator_.reset();
    Args.insert(Args.begin(), u"uvotm");
    units_.Restart([&] {
      SetCommandLine(Args);
      programFolder_.Set();
    });
    RegisterTranslator();
  }

  TUVOfrmMain& Main() {
    if (form_ == nullptr) form_ = pantil::CreateForm<TUVOfrmMain>(nullptr);
    return *form_;
  }

  // A file below the test folder with some text.
  String Touch(const String& Name) {
    const String name = dir_.File(Name);
    ForceDirectories(ExtractFilePath(name));
    WriteFileAtomically(name, "x");
    return name;
  }

  // The language row of an identifier; fails the test when there is none.
  pantil::TListItem* LangRow(LCID Id) {
    pantil::TListView& list = *Main().lvEnv;
    for (Integer i = 0; i < list.Items().Count(); ++i)
      if (StrToLCID(list.Items().Item(i)->SubItems().Strings(0)) == Id) return list.Items().Item(i);
    ADD_FAILURE() << "no row for the language";
    return nullptr;
  }

  // A complete project on the page: the test folder as root, English as
  // base language, German checked with translation folder "de/", and the
  // given source files (added through the files list).
  void FillProject(std::initializer_list<const char16_t*> Files) {
    TUVOfrmMain& main = Main();
    main.ebRootPath->SetText(ExcludeTrailingPathDelimiter(dir_.Path()));
    main.cbBaseLang->SetItemIndex(main.FindLangIndexFromCB(LCIDToStr(kEnglish)));
    pantil::TListItem* german = LangRow(kGerman);
    german->SetChecked(true);
    german->SubItems().Put(2, u"de/");
    for (const char16_t* file : Files) main.AddItemToListView(Touch(file), false);
  }

  TUVOfrmMain* form_ = nullptr;

 private:
  void RegisterTranslator() {
    translator_ = std::make_unique<TEditorTranslator>();
    translator_->SetUVOFileType(ComPtr<IUVOFileType>(new TMainFileType(translator_.get(), new TRecordingUpdater())));
    RegisterUVOFileType(translator_->UVOFileType());
  }
};

}  // namespace uvobase::testmain
