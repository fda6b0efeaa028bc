/*
 * Checks that edits made by hand in a translated form find their way back into its notes. The
 * fixture first makes a translated form and its notes with a normal run; the tests then edit or
 * damage these files and start the merge back in one of three ways: by a run over the source form,
 * by reporting a save through AfterSave, or by calling Execute with no list and the one translated
 * form. The last test does this from within a build, while the same package-wide updater is at
 * work.
 */
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/model/uvoconst.h"

namespace mfm160 {
namespace {

// A builder that, as an editor open on another translated form might, has
// that form merged back while it builds.
class TMergingCreator : public TRecordingCreator {
 public:
  explicit TMergingCreator(String Other) : other_(std::move(Other)) {}
  bool Execute(const ComPtr<uvobase::IUVONotesFile>& Notes, const String& AXlatName, Cardinal ALCID,
               Pointer Data) override {
    // A build of the other form itself asks for no merge back, so one that led to such a build
    // could not start another without end.
    if (AXlatName != other_) {
      uvobase::TStats stats;
      // Counts into stats of its own, so the counts of the run that is building stay as they are.
      Updater->Execute(nullptr, other_, String(), String(), String(), stats, false, 0x0409, 0x0407, nullptr, nullptr);
    }
    return TRecordingCreator::Execute(Notes, AXlatName, ALCID, Data);
  }

 private:
  String other_;
};

class UpdaterMergeBackTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    // The builder has to be in place before the run below, which makes the translated form through
    // it.
    Creator = builder_;
    form_ = WriteForm(u"Unit1.mfm", kTwoButtonForm);
    Run({form_});
    // The tests edit the translated form by replacing this text, so without it they would have
    // nothing to change.
    ASSERT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("'Cancel'"), std::string::npos);
  }
  String form_;
};

TEST_F(UpdaterMergeBackTest, AHandEditedTranslatedFormIsMergedBackBeforeTheFormItself) {
  Edit(Xlat(u"Unit1.mfm"), "'Cancel'", "'Abbrechen'", 120);
  // The source form has no such property, so this edit can only come back as an item without an
  // original.
  Edit(Xlat(u"Unit1.mfm"), "    Caption = 'OK'\r\n", "    Caption = 'OK'\r\n    Hint = 'Tipp'\r\n", 120);
  Edit(form_, "'Main'", "'Main window'", 60);

  const uvobase::TStats stats = Run({form_});
  // Only the form's caption, whose original was edited; the two edits in the translated form are
  // not counted here.
  EXPECT_EQ(stats.ChangedCount, 1);
  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  EXPECT_EQ(Lines(notes), (std::vector<std::string>{
                              "O:Form1.Caption='Main window'",
                              "O:Form1.O:Button1.Caption='OK'",
                              "O:Form1.O:Button1.Hint='Tipp'",
                              "O:Form1.O:Button2.Caption='Abbrechen'",
                          }));
  // What the merge back added has no original and stays where it stood.
  const auto hint = ItemOf(notes, u"O:Form1.O:Button1.Hint");
  EXPECT_EQ(hint->GetOrigText(), u"");
  EXPECT_EQ(hint->GetStatus(), uvobase::rsTranslated);
  // Orders count from 0: the form's caption, the caption of Button1, then this hint, ahead of
  // Button2.
  EXPECT_EQ(hint->GetOrder(), 2);
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Button2.Caption")->GetStatus(), uvobase::rsTranslated);
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Button2.Caption")->GetOrigText(), u"'Cancel'");
  // The form was rebuilt with the translations.
  const std::string rebuilt = ReadFileBytes(Xlat(u"Unit1.mfm"));
  EXPECT_NE(rebuilt.find("'Abbrechen'"), std::string::npos);
  EXPECT_NE(rebuilt.find("'Main window'"), std::string::npos);
}

TEST_F(UpdaterMergeBackTest, ASavedTranslatedFormIsMergedBackIntoItsNotesWithTheLanguagesTheyRecord) {
  Edit(Xlat(u"Unit1.mfm"), "'Cancel'", "'Abbrechen'", 120);
  // Reading the notes' languages opens a manager that finds the translated
  // form changed and merges it back itself, through the package's updater
  // while it runs: that call works on an updater of its own.
  Updater->AfterSave(Xlat(u"Unit1.mfm"));
  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Button2.Caption")->GetXlatText(), u"'Abbrechen'");
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Button2.Caption")->GetStatus(), uvobase::rsTranslated);
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Button1.Caption")->GetXlatText(), u"'OK'");
  // AfterSave is given nothing but the path, so the language and the source form's name have to
  // come from the notes and must survive being saved again.
  EXPECT_EQ(notes->GetStats()->GetOrigLCID(), 0x0409u);
  EXPECT_EQ(notes->GetStats()->GetOrigFileName(), form_);
  // Dates are told apart by their text.
  EXPECT_EQ(uvobase::UVOFloatToStr(notes->GetStats()->GetXlatDateTime()),
            uvobase::UVOFloatToStr(uvobase::UVOGetFileDate(Xlat(u"Unit1.mfm"))));
}

// The host has written the form when it reports the save: damaged notes
// are reported by name, and neither file is touched further.
TEST_F(UpdaterMergeBackTest, ASavedTranslatedFormWithDamagedNotesIsReportedWithoutRaising) {
  WriteFileAtomically(Notes(u"Unit1.mfm"), "<xliff><file>cut short");
  Edit(Xlat(u"Unit1.mfm"), "'Cancel'", "'Abbrechen'", 120);
  // Taken after the edit, so that the comparison below expects the form just as the host saved it.
  const std::string form = ReadFileBytes(Xlat(u"Unit1.mfm"));
  // Static, so that the lambda can reach it without a capture; it outlives the test and is
  // therefore emptied first.
  static std::vector<String> Shown;
  Shown.clear();
  uvobase::ShowErrorFunc = [](const String& Msg) { Shown.push_back(Msg); };
  // Takes the hook out again even when the ASSERT below leaves the test early.
  const TScopeExit restore([] { uvobase::ShowErrorFunc = nullptr; });
  EXPECT_NO_THROW(Updater->AfterSave(Xlat(u"Unit1.mfm")));
  ASSERT_EQ(Shown.size(), 1u);
  // With an empty reason the format gives the start of the message, and rfind from position 0
  // tests for just that prefix; the wording of the reason that follows is left open.
  EXPECT_EQ(Shown[0].rfind(Format(SFormNotUpdated, {Xlat(u"Unit1.mfm"), u""}), 0), 0u) << StringToUtf8(Shown[0]);
  EXPECT_EQ(ReadFileBytes(Xlat(u"Unit1.mfm")), form);
  EXPECT_EQ(ReadFileBytes(Notes(u"Unit1.mfm")), "<xliff><file>cut short");
}

TEST_F(UpdaterMergeBackTest, AMissingTranslatedFormRaisesAndASavedFileOfAnotherTypeIsNoForm) {
  uvobase::TStats stats;
  try {
    updater_->Execute(nullptr, Xlat(u"Other.mfm"), String(), String(), String(), stats, false, 0x0409, 0x0407, nullptr,
                      nullptr);
    // Reached only when Execute returns without raising.
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, Format(uvobase::sFileNotFound, {Xlat(u"Other.mfm")}));
  }
  const std::string notes = ReadFileBytes(Notes(u"Unit1.mfm"));
  WriteFileAtomically(Xlat(u"Unit1.pas"), "unit Unit1;");
  Updater->AfterSave(Xlat(u"Unit1.pas"));
  EXPECT_EQ(ReadFileBytes(Notes(u"Unit1.mfm")), notes);
  // A form saved in the host that has no notes beside it: nothing happens.
  const String untranslated = WriteForm(u"Unit2.mfm", kTwoButtonForm);
  EXPECT_NO_THROW(Updater->AfterSave(untranslated));
  EXPECT_FALSE(FileExists(FileNameToNoteName(untranslated)));
}

TEST_F(UpdaterMergeBackTest, AMergeBackAskedForWhileARunBuildsAFormLeavesTheRunAlone) {
  Edit(Xlat(u"Unit1.mfm"), "'Cancel'", "'Abbrechen'", 120);
  std::string second = kTwoButtonForm;
  // The 13 characters of "Form1: TForm1" in the first line; the new name keeps the IDs of the two
  // forms apart.
  second.replace(second.find("Form1: TForm1"), 13, "Form2: TForm2");
  const String two = WriteForm(u"Unit2.mfm", second);
  Creator = MakeInterfaced<TMergingCreator>(Xlat(u"Unit1.mfm"));

  uvobase::TStats stats;
  TStringList files;
  files.Add(two);
  // While this run builds Unit2, the builder calls Execute on the same updater for Unit1.
  Updater->Execute(&files, String(), String(), Project(), Lang(), stats, false, 0x0409, 0x0407, nullptr, nullptr);
  // The three captions of Unit2 alone; nothing of the merge back of Unit1 is added.
  EXPECT_EQ(stats.NewCount, 3);
  ASSERT_EQ(files.Count(), 1);
  // The run has replaced the source path in the list by that of the translated form, and the call
  // in between has not disturbed it.
  EXPECT_EQ(files.Strings(0), Xlat(u"Unit2.mfm"));
  EXPECT_EQ(Lines(Reopen(Notes(u"Unit2.mfm"))), (std::vector<std::string>{
                                                    "O:Form2.Caption='Main'",
                                                    "O:Form2.O:Button1.Caption='OK'",
                                                    "O:Form2.O:Button2.Caption='Cancel'",
                                                }));
  EXPECT_EQ(ItemOf(Reopen(Notes(u"Unit1.mfm")), u"O:Form1.O:Button2.Caption")->GetXlatText(), u"'Abbrechen'");
  EXPECT_EQ(Updater->GetTranslatorCount(-1), 1);
}

}  // namespace
}  // namespace mfm160
