// An update run, as "-I" makes it (every language of a project through the
// real updater and builder), killed at random moments while it rebuilds the
// translations of the project's forms: no source form, translated form or
// notes file is ever left missing, torn, reverted or dated otherwise than
// its notes record (which the next run would take for an edit), and the next run
// finishes the work. Most runs are a child process of the test that runs
// the updater as the manager does; some are the manager program itself.
// Several trials run side by side, each on a project of its own.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/streams.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvoformutils.h"
#include "translation/manager/tests/uvotm_launcher.h"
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

  // Starts an update of every language of the project under Root as "-I"
  // does: in a child process that runs the updater, or (Program) the
  // manager program itself. The process.
  pid_t Start(const String& Root, bool Program = false) {
    if (Program)
      return uvobase::testmain::StartUvotm({"-I", StringToUtf8(Proj(Root) + u"Kill.kvwproj")},
                                           dir_.File(u"registry.reg"), dir_.File(Root + u".stderr"));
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
    return pid;
  }

  // True for a run that ended well.
  static bool Wait(pid_t Pid) {
    int status = 0;
    ::waitpid(Pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  bool Update(const String& Root, bool Program = false) { return Wait(Start(Root, Program)); }

  // How long a whole run takes, on a fresh copy of the project "base".
  std::chrono::microseconds Whole(bool Program) {
    CopyTree(u"base", u"run");
    const auto started = Clock::now();
    EXPECT_TRUE(Update(u"run", Program));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    Check(u"run", "Main 2", true);
    return whole;
  }

  // Trials on copies of the project "base", Batch at a time side by side,
  // each run killed at a moment drawn from Moment; after every few kills
  // the next run (a child's) finishes the work.
  template <class TMoment>
  void KillTrials(int Trials, int Batch, bool Program, TMoment Moment) {
    std::mt19937 random(Program ? 55 : 51);
    for (int first = 0; first < Trials && !HasFailure(); first += Batch) {
      std::vector<std::pair<std::chrono::microseconds, pid_t>> kills;
      for (int trial = first; trial < std::min(Trials, first + Batch); ++trial) {
        const String root = u"run" + IntToStr(trial - first);
        CopyTree(u"base", root);
        kills.emplace_back(std::chrono::microseconds(Moment(random)), Start(root, Program));
      }
      const auto started = Clock::now();
      std::sort(kills.begin(), kills.end());
      for (const auto& [moment, pid] : kills) {
        std::this_thread::sleep_until(started + moment);
        ::kill(pid, SIGKILL);
      }
      for (const auto& kill : kills) Wait(kill.second);
      for (int trial = first; trial < std::min(Trials, first + Batch); ++trial) {
        SCOPED_TRACE(trial);
        const String root = u"run" + IntToStr(trial - first);
        Check(root, "Main 2", false);
        if (trial % 10 == 0) {
          ASSERT_TRUE(Update(root));
          Check(root, "Main 2", true);
        }
      }
    }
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
          // Nothing looks edited outside to the next run.
          EXPECT_TRUE(uvobase::SameFileDate(xlat, notes->GetStats()->GetXlatDateTime())) << "dated as noted";
        } catch (const Exception& E) {
          ADD_FAILURE() << StringToUtf8(E.Message);
        }
      }
    }
  }

  // The project file the manager program reads: the three forms and the
  // languages of the run, translated from English.
  static std::string ProjectFile() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuorvanProject xmlns=\"urn:ondrelle:kvw:project\">\r\n"
        "<PersonalityInfo><Option><Option Name=\"Personality\">RQV.Personality</Option>"
        "<Option Name=\"ProjectType\">Base</Option><Option Name=\"Version\">1.0</Option></Option>"
        "</PersonalityInfo>\r\n<RQV.Personality><Options><Options Name=\"BaseLang\">1033</Options></Options>"
        "<Languages>";
    int item = 0;
    for (const auto& [lang, lcid] : kRunLanguages)
      text += "<Languages Name=\"Item" + std::to_string(item++) + "\">$" +
              StringToUtf8(IntToHex(static_cast<Integer>(lcid), 8)) + "*" + lang + "*" + lang + "</Languages>";
    text += "</Languages><FileList>";
    for (const char* form : kStorageForms) text += "<File FileName=\"" + std::string(form) + "\" FileType=\"\"/>";
    return text + "</FileList></RQV.Personality>\r\n</QuorvanProject>\r\n";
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
  WriteFileAtomically(dir_.File(u"registry.reg"), "Windows Registry Editor Version 5.00\r\n\r\n");
  WriteFileAtomically(Proj(u"base") + u"Kill.kvwproj", ProjectFile());
  WriteForms(u"base", "Main");
  ASSERT_TRUE(Update(u"base"));
  Translate(u"base");
  WriteForms(u"base", "Main 1");
  ASSERT_TRUE(Update(u"base"));
  Check(u"base", "Main 1", true);
  WriteForms(u"base", "Main 2");
  ASSERT_FALSE(HasFailure());

  // The kills fall anywhere in a run of the updater.
  const auto whole = Whole(false);
  ASSERT_FALSE(HasFailure());
  KillTrials(100, 5, false, std::uniform_int_distribution<std::int64_t>(0, whole.count()));

  // The manager program: most of its time goes to starting up, as long as
  // a run with nothing left to do takes; the kills fall after most of it.
  const auto program = Whole(true);
  const auto started = Clock::now();
  EXPECT_TRUE(Update(u"run", true));
  const auto idle = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  ASSERT_FALSE(HasFailure());
  KillTrials(10, 5, true,
             std::uniform_int_distribution<std::int64_t>(std::min(idle, program).count() * 3 / 4, program.count()));
}

}  // namespace
}  // namespace mfm160
