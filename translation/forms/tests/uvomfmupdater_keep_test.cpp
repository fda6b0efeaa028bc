// Translations kept through update runs, the editor's opening and saving,
// and rebuilds: the real updater, builder and manager over files on disk.
#include <map>

#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/model/uvocommon.h"

namespace mfm160 {
namespace {

using uvobase::rsTranslated;

const std::string kForm =
    "object Form1: TForm1\r\n"
    "  Caption = 'Main'\r\n"
    "  object Button1: TButton\r\n"
    "    Caption = 'OK'\r\n"
    "  end\r\n"
    "  object Button2: TButton\r\n"
    "    Caption = 'Cancel'\r\n"
    "  end\r\n"
    "end\r\n";

// Every file of a folder tree with its bytes and its date.
using TSnapshot = std::map<std::string, std::pair<std::string, std::string>>;

class KeepTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    Creator = builder_;
    Shown.clear();
    uvobase::ShowErrorFunc = [](const String& Msg) { Shown.push_back(Msg); };
    form_ = WriteForm(u"Unit1.mfm", kForm);
  }
  void TearDown() override {
    uvobase::ShowErrorFunc = nullptr;
    UpdaterTest::TearDown();
  }

  // Another tool (or a second copy of the project) translates an item in
  // the notes file.
  void TranslateInNotes(const String& ID, const String& Text) {
    const auto notes = Reopen(Notes(u"Unit1.mfm"));
    ItemOf(notes, ID)->SetXlatText(Text);
    ItemOf(notes, ID)->SetStatus(rsTranslated);
    notes->SaveAs(Notes(u"Unit1.mfm"));
  }

  String TranslationOf(const String& ID) { return ItemOf(Reopen(Notes(u"Unit1.mfm")), ID)->GetXlatText(); }

  TSnapshot Snapshot() const {
    TSnapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(StringToUtf8(dir_.Path()))) {
      if (!entry.is_regular_file()) continue;
      const String name = Utf8ToString(entry.path().string());
      files[entry.path().string()] = {ReadFileBytes(name),
                                      StringToUtf8(uvobase::UVOFloatToStr(uvobase::UVOGetFileDate(name)))};
    }
    return files;
  }

  String form_;
  inline static std::vector<String> Shown;
};

TEST_F(KeepTest, ATranslationMadeInTheNotesSurvivesOpeningTheEditorAndEveryLaterRun) {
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

TEST_F(KeepTest, WhatTheEditorSavesIsNeitherMergedBackNorRewrittenByTheNextRun) {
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

TEST_F(KeepTest, ATranslatedFormIsReplacedWholeOrNotAtAll) {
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

TEST_F(KeepTest, ACopyOfTheOriginalLeftByAnEarlierRunIsBuiltAgainNotMergedBack) {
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
