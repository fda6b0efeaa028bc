// What an update run refuses or reports and goes on after: a language that
// would write over the source forms, a translated form that may not be
// written, an item or a form that cannot be handled.
#include <sys/stat.h>

#include <cerrno>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/atomicfile.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"

namespace mfm160 {
namespace {

TEST_F(RealUpdaterTest, ALanguageWhoseTranslationsWouldBeTheSourceFormsIsRefusedByName) {
  const std::string source = ReadFileBytes(form_);
  uvobase::TStats stats;
  TStringList files;
  files.Add(form_);
  updater_->Execute(&files, String(), String(), Project(), Project(), stats, false, 0x0409, 0x0407, nullptr, nullptr);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], Format(SXlatIsSourceForm, {uvobase::LCIDToLangName(0x0407), form_}));
  EXPECT_EQ(ReadFileBytes(form_), source);
  EXPECT_FALSE(FileExists(FileNameToNoteName(form_)));

  // The project folder reached through a link is the project folder too.
  const String link = dir_.Path() + u"link";
  std::filesystem::create_directory_symlink(StringToUtf8(Project()), StringToUtf8(link));
  Shown.clear();
  files.Add(form_);
  updater_->Execute(&files, String(), String(), Project(), link + u"/", stats, false, 0x0409, 0x0407, nullptr, nullptr);
  EXPECT_EQ(Shown, std::vector<String>{Format(SXlatIsSourceForm, {uvobase::LCIDToLangName(0x0407), form_})});
  EXPECT_EQ(ReadFileBytes(form_), source);
  EXPECT_FALSE(FileExists(FileNameToNoteName(form_)));

  // Notes that an earlier run left there: a pseudo-translation saves them
  // but does not build over the source form.
  Run({form_});
  std::filesystem::rename(StringToUtf8(Notes(u"Unit1.mfm")), StringToUtf8(FileNameToNoteName(form_)));
  Shown.clear();
  {
    TMFMMgr editor(form_, true);
    editor.EggBuild();
  }
  EXPECT_EQ(ReadFileBytes(form_), source);
  EXPECT_FALSE(Shown.empty());
  for (const String& shown : Shown)
    EXPECT_EQ(shown, Format(SXlatIsSourceForm, {uvobase::LCIDToLangName(0x0407), form_}));
}

TEST_F(RealUpdaterTest, AReadOnlyTranslatedFormIsRefusedWithTheSystemsMessage) {
  Run({form_});
  const String xlat = Xlat(u"Unit1.mfm");
  ::chmod(StringToUtf8(xlat).c_str(), 0444);
  const TSnapshot before = Snapshot();
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  EXPECT_EQ(Shown, std::vector<String>{Format(SFormNotUpdated, {form_, FileCreateError(xlat, EACCES).Message})});
  struct stat info {};
  ASSERT_EQ(::stat(StringToUtf8(xlat).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  TSnapshot after = Snapshot();
  after.erase(StringToUtf8(form_));
  TSnapshot unchanged = before;
  unchanged.erase(StringToUtf8(form_));
  EXPECT_EQ(after, unchanged) << "neither the translated form nor the notes change";
}

TEST_F(RealUpdaterTest, NotesWithAUnitThatIsNotWellFormedFailTheirChangedFormAsAFileReadWholeDoes) {
  Run({form_});
  const String notes = Notes(u"Unit1.mfm");
  std::string text = ReadFileBytes(notes);
  text.replace(text.find("</source>"), 9, "</target>");
  WriteFileAtomically(notes, text);
  String whole;
  try {
    MakeInterfaced<TUVOFormNotesFile>()->Open(notes);
  } catch (const Exception& E) {
    whole = E.Message;
  }
  ASSERT_FALSE(whole.empty());
  Edit(form_, "'Main'", "'Main window'", 60);
  TSnapshot before = Snapshot();
  Run({form_});
  EXPECT_EQ(Shown, std::vector<String>{Format(SFormNotUpdated, {form_, whole})});
  TSnapshot after = Snapshot();
  EXPECT_EQ(after, before) << "neither the translated form nor the notes change";
}

TEST_F(RealUpdaterTest, AFormThatCannotBeUpdatedIsReportedByNameAndTheRunGoesOn) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    // Its values cannot be extracted: nothing of it is written.
    bool Unread;
  };
  const std::string binary = ConvertedForm(&pantil::ObjectTextToBinary, kTwoButtonForm);
  std::string damaged = binary;
  // The length of the first button's class name.
  damaged[damaged.find("TButton") - 1] = '\x7F';
  // Within the last button's caption, its values and the others' read.
  const std::string cut = binary.substr(0, binary.find("Cancel") + 2);
  std::string unheld = kTwoButtonForm;
  unheld.replace(unheld.find("'OK'"), 4, "#65535");
  for (const TCase& c : {TCase{"damaged length", damaged, true}, TCase{"cut short half way", cut, true},
                         TCase{"text XML cannot hold", unheld, false}}) {
    SCOPED_TRACE(c.Name);
    for (const String& name : {Xlat(u"Bad.mfm"), Notes(u"Bad.mfm"), Xlat(u"Unit1.mfm"), Notes(u"Unit1.mfm")})
      DeleteFile(name);
    const String bad = WriteForm(u"Bad.mfm", c.Bytes);
    for (int run = 0; run < 2; ++run) {
      Shown.clear();
      Run({bad, form_});
      ASSERT_EQ(Shown.size(), 1u);
      EXPECT_NE(Shown[0].find(bad), String::npos) << StringToUtf8(Shown[0]);
      if (c.Unread) {
        EXPECT_EQ(Shown[0], Format(uvobase::sNotAForm, {bad}));
        EXPECT_FALSE(FileExists(Xlat(u"Bad.mfm")));
        EXPECT_FALSE(FileExists(Notes(u"Bad.mfm")));
      }
      EXPECT_TRUE(FileExists(Xlat(u"Unit1.mfm"))) << "the other form is updated";
      EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Cancel'");
    }
  }
}

}  // namespace
}  // namespace mfm160
