// An update run, as "-I" makes it (every language of a project through the
// real updater and builder), killed at random moments while it rebuilds the
// translations of the project's forms: no source form, translated form or
// notes file is ever left missing, torn or reverted, and the next run
// finishes the work. The run is a child process of the test, which kills it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/streams.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvoformutils.h"
#include "translation/model/uvoutils_lists.h"

namespace mfm160 {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One language: a whole run takes a quarter of a second in the checked
// build, and the trials stay within seconds.
const std::pair<const char*, Cardinal> kRunLanguages[] = {{"DEU", 0x0407}};
// One form in each storage form.
const char* const kStorageForms[] = {"Text.mfm", "Binary.mfm", "Resource.mfm"};

// The form file Name (one of kStorageForms) with the title Title.
std::string FormFile(const std::string& Name, const std::string& Title) {
  const std::string text = TitledFormText(fs::path(Name).stem().string(), Title);
  if (Name == "Binary.mfm") return ConvertedForm(&pantil::ObjectTextToBinary, text);
  if (Name == "Resource.mfm") return ConvertedForm(&pantil::ObjectTextToResource, text);
  return text;
}

// The value of item ID in the form file Path; raises when it is no form.
String ValueIn(const String& Path, const String& ID) {
  TUVOFormStream form(0);
  form.LoadFromFile(Path);
  uvobase::TUVOStringObjectList values;
  form.GetData(values);
  for (Integer i = 0; i < values.Count(); ++i)
    if (values.Strings(i) == ID) return static_cast<TUVOFormDataString*>(values.Objects(i))->OrigText();
  return u"<none>";
}

class KillTest : public FormNotesTest {
 protected:
  void SetUp() override {
    FormNotesTest::SetUp();
    UVOFormTypes->RegisterFormType(MakeInterfaced<TTestFormType>(u".mfm", u".mqn"));
  }

  String Proj(const String& Root) const { return dir_.File(Root + u"/proj/"); }

  // Updates every language of the project under Root as "-I" does; after
  // Kill, when given, the run is killed. True for a run that ended well.
  bool Update(const String& Root, std::optional<std::chrono::microseconds> Kill = std::nullopt) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      bool done = true;
      try {
        for (const auto& [lang, lcid] : kRunLanguages) {
          TStringList files;
          for (const char* form : kStorageForms) files.Add(Proj(Root) + Utf8ToString(form));
          uvobase::TStats stats;
          Updater->Execute(&files, String(), String(), Proj(Root), Proj(Root) + Utf8ToString(lang), stats, false,
                           0x0409, lcid, nullptr, nullptr);
        }
      } catch (...) {
        done = false;
      }
      ::_exit(done ? 0 : 1);
    }
    if (Kill) {
      std::this_thread::sleep_for(*Kill);
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void WriteForms(const String& Root, const std::string& Title) {
    for (const char* form : kStorageForms) WriteFileAtomically(Proj(Root) + Utf8ToString(form), FormFile(form, Title));
  }

  // Every translation of Button2's caption, as another tool enters it into
  // the notes.
  void Translate(const String& Root) {
    for (const auto& [lang, lcid] : kRunLanguages)
      for (const char* form : kStorageForms) {
        const String notes = FileNameToNoteName(Proj(Root) + Utf8ToString(lang) + u"/" + Utf8ToString(form));
        const auto file = Reopen(notes);
        for (Integer i = 0; i < file->GetItems()->GetCount(); ++i) {
          const auto item = file->GetItems()->GetI(i);
          if (!item->GetID().ends_with(u".O:Button2.Caption")) continue;
          item->SetXlatText(Translation(lang));
          item->SetStatus(uvobase::rsTranslated);
        }
        file->SaveAs(notes);
      }
  }

  static String Translation(const char* Lang) { return u"'Abbrechen " + Utf8ToString(Lang) + u"'"; }

  // What every file of the project under Root holds after a run that was
  // killed (Finished false) or that ran to its end: the sources with the
  // title Title as they were written, notes and translated forms whole, the
  // translation in both, and after a finished run the title in each
  // translated form.
  void Check(const String& Root, const std::string& Title, bool Finished) {
    for (const char* form : kStorageForms) {
      SCOPED_TRACE(form);
      EXPECT_EQ(ReadFileBytes(Proj(Root) + Utf8ToString(form)), FormFile(form, Title)) << "the source form";
      const String object = Utf8ToString(fs::path(form).stem().string());
      for (const auto& [lang, lcid] : kRunLanguages) {
        SCOPED_TRACE(lang);
        const String xlat = Proj(Root) + Utf8ToString(lang) + u"/" + Utf8ToString(form);
        try {
          EXPECT_EQ(ValueIn(xlat, u"O:" + object + u".O:Button2.Caption"), Translation(lang));
          const String title = ValueIn(xlat, u"O:" + object + u".Caption");
          if (Finished) {
            EXPECT_EQ(title, Utf8ToString("'" + Title + "'"));
          }
          const auto notes = Reopen(FileNameToNoteName(xlat));
          Integer translated = 0;
          for (Integer i = 0; i < notes->GetItems()->GetCount(); ++i) {
            const auto item = notes->GetItems()->GetI(i);
            if (item->GetID().ends_with(u".O:Button2.Caption") && item->GetXlatText() == Translation(lang) &&
                item->GetStatus() == uvobase::rsTranslated)
              ++translated;
          }
          EXPECT_EQ(translated, 1) << "the translation in the notes";
        } catch (const Exception& E) {
          ADD_FAILURE() << StringToUtf8(E.Message);
        }
      }
    }
  }

  // Root as a copy of From, with every file's date.
  void CopyTree(const String& From, const String& Root) {
    const fs::path to = StringToUtf8(dir_.File(Root));
    fs::remove_all(to);
    fs::copy(StringToUtf8(dir_.File(From)), to, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(StringToUtf8(dir_.File(From)))) {
      if (entry.is_regular_file())
        fs::last_write_time(to / fs::relative(entry.path(), StringToUtf8(dir_.File(From))), entry.last_write_time());
    }
  }
};

TEST_F(KillTest, AnUpdateRunKilledAtAnyMomentLosesNothingAndTheNextRunFinishesIt) {
  // The project, updated and translated, whose forms then changed: the
  // next run rebuilds every translated form.
  fs::create_directories(StringToUtf8(Proj(u"base")));
  WriteForms(u"base", "Main");
  ASSERT_TRUE(Update(u"base"));
  Translate(u"base");
  WriteForms(u"base", "Main 1");
  ASSERT_TRUE(Update(u"base"));
  Check(u"base", "Main 1", true);
  WriteForms(u"base", "Main 2");
  ASSERT_FALSE(HasFailure());

  // How long a whole run takes; the kills fall anywhere in it.
  CopyTree(u"base", u"run");
  const auto started = Clock::now();
  ASSERT_TRUE(Update(u"run"));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  Check(u"run", "Main 2", true);

  std::mt19937 random(51);
  std::uniform_int_distribution<std::int64_t> moment(0, whole.count());
  for (int trial = 0; trial < 30 && !HasFailure(); ++trial) {
    SCOPED_TRACE(trial);
    CopyTree(u"base", u"run");
    Update(u"run", std::chrono::microseconds(moment(random)));
    Check(u"run", "Main 2", false);
    // Every few trials the next run finishes the work; the others show the
    // state a kill leaves.
    if (trial % 10 == 0) {
      ASSERT_TRUE(Update(u"run"));
      Check(u"run", "Main 2", true);
    }
  }
}

}  // namespace
}  // namespace mfm160
