// Translations kept through update runs, the editor's opening and saving,
// and rebuilds: the real updater, builder and manager over files on disk.
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvomfmmgr.h"

namespace mfm160 {
namespace {

TEST_F(RealUpdaterTest, ATranslationMadeInTheNotesSurvivesOpeningTheEditorAndEveryLaterRun) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");

  // Nothing changed on disk: opening the editor and a second run write
  // nothing, not even a date.
  const TSnapshot before = Snapshot();
  { TMFMMgr editor(Xlat(u"Unit1.mfm"), true); }
  Run({form_});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");

  // A changed form rebuilds the translated form with the translation.
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
  EXPECT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("'Abbrechen'"), std::string::npos);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RealUpdaterTest, WhatTheEditorSavesIsNeitherMergedBackNorRewrittenByTheNextRun) {
  Run({form_});
  {
    TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
    const auto items = editor.GetItems();
    for (Integer i = 0; i < items->GetCount(); ++i)
      if (items->GetI(i)->GetID() == u"O:Form1.O:Button1.Caption") items->GetI(i)->SetXlatText(u"'Gut'");
    editor.Save(true, 0, 0, true);
  }
  const TSnapshot saved = Snapshot();
  Run({form_});
  { TMFMMgr editor(Xlat(u"Unit1.mfm"), true); }
  EXPECT_EQ(Snapshot(), saved);
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button1.Caption"), u"'Gut'");
}

TEST_F(RealUpdaterTest, ATranslatedFormIsReplacedWholeOrNotAtAll) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  const std::string translated = ReadFileBytes(Xlat(u"Unit1.mfm"));
  ASSERT_NE(translated.find("'Abbrechen'"), std::string::npos);

  // A translation the class library refuses: the build fails and says so,
  // and the translated form stays the previous one, not a copy of the
  // original.
  TranslateInNotes(u"O:Form1.O:Button1.Caption", u"'Gut");
  Edit(form_, "'Main window'", "'Main'", 120);
  Run({form_});
  EXPECT_EQ(ReadFileBytes(Xlat(u"Unit1.mfm")), translated);
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
}

TEST_F(RealUpdaterTest, ACopyOfTheOriginalLeftByAnEarlierRunIsBuiltAgainNotMergedBack) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  // What a run of an earlier version left when it was stopped between its
  // copy and its build.
  WriteFileAtomically(Xlat(u"Unit1.mfm"), ReadFileBytes(form_));
  Run({form_});
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
  EXPECT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("'Abbrechen'"), std::string::npos);
  const TSnapshot rebuilt = Snapshot();
  Run({form_});
  EXPECT_EQ(Snapshot(), rebuilt);
}

}  // namespace
}  // namespace mfm160
