// A project run writes its new notes and its translated form as the merge
// goes, where nothing holds the new notes after it; every other run builds
// them in memory. Both roads, with the package's own builder, must leave the
// same files: generated forms changed from run to run (components renamed,
// removed, reordered, added back, an inherited part coming and going),
// translations made in the notes and values a merge back made.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/tempfolder.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace mfm160 {
namespace {

// The package's builder behind another face: the updater cannot tell it is
// the package's, and builds the notes in memory for it as it does for any
// other builder.
class TBuilderInDisguise : public TInterfaced<uvobase::IUVOTranslatorCreator> {
 public:
  explicit TBuilderInDisguise(ComPtr<uvobase::IUVOTranslatorCreator> Real) : real_(std::move(Real)) {}
  bool Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) override {
    return real_->Execute(ANotesName, AXlatName, ALCID, Data);
  }
  bool Execute(const ComPtr<uvobase::IUVONotesFile>& Notes, const String& AXlatName, Cardinal ALCID,
               Pointer Data) override {
    return real_->Execute(Notes, AXlatName, ALCID, Data);
  }

 private:
  ComPtr<uvobase::IUVOTranslatorCreator> real_;
};

// The updater, telling how many items its last new notes still hold.
class TCountingUpdater : public TMFMUpdater {
 public:
  Integer NewItemsHeld() { return FNewNotesFile ? FNewNotesFile->GetItems()->GetCount() : -1; }
};

// One generated form: which components it has, in which order, under which
// name, and what they say.
std::string GeneratedForm(std::mt19937& Random, Integer Version) {
  const auto pick = [&](Integer N) { return static_cast<Integer>(Random() % static_cast<unsigned>(N)); };
  std::string text = "object Form1: TForm1\r\n  Caption = 'Main " + std::to_string(pick(2)) + "'\r\n";
  text += "  Data = {\r\n    ";
  for (Integer i = 0, n = 2 + 2 * pick(4); i < n; ++i) text += "0123456789ABCDEF"[pick(16)];
  text += "}\r\n  Items.Strings = (";
  for (Integer i = 0, n = 1 + pick(4); i < n; ++i) text += "\r\n    'item " + std::to_string(pick(3)) + "'";
  text += ")\r\n  Columns = <";
  for (Integer i = 0, n = pick(3); i < n; ++i)
    text += "\r\n    item\r\n      Caption = 'col " + std::to_string(pick(2)) + "'\r\n      Width = 5\r\n    end";
  text += ">\r\n";
  std::vector<Integer> components;
  for (Integer c = 0; c < 8; ++c)
    if (pick(4) != 0) components.push_back(c);
  std::shuffle(components.begin(), components.end(), Random);
  for (const Integer c : components) {
    const std::string name = "Button" + std::to_string(c) + (pick(3) == 0 ? "x" : "");
    text += "  object " + name + ": TButton\r\n    Caption = '" + name + " " + std::to_string(Version % 2) +
            "'\r\n    Tag = " + std::to_string(c) + "\r\n    Lines.Strings = (";
    for (Integer i = 0, n = 1 + pick(3); i < n; ++i) text += "\r\n      'line " + std::to_string(i) + "'";
    text += ")\r\n  end\r\n";
  }
  if (pick(2) == 0) text += "  inherited Frame1: TFrame1\r\n    Caption = 'Inherited'\r\n  end\r\n";
  return text + "end\r\n";
}

// The notes' bytes without what says when they were written.
std::string WithoutTimes(std::string Notes) {
  static const std::regex times("prop-type=\"(Created|Modified|SelfDateTime)\">[^<]*<");
  return std::regex_replace(Notes, times, "prop-type=\"$1\"><");
}

class StreamedOutputTest : public RealUpdaterTest {
 protected:
  // One of the two copies of the project: its form, translated form and
  // notes, and the road it takes.
  struct TCopy {
    String Root;
    bool Streamed;
    String Form() const { return Root + u"proj/Unit1.mfm"; }
    String Xlat() const { return Root + u"de/Unit1.mfm"; }
    String Notes() const { return FileNameToNoteName(Xlat()); }
  };

  void SetUp() override {
    RealUpdaterTest::SetUp();
    counting_ = MakeInterfaced<TCountingUpdater>();
    updater_ = counting_;
    disguised_ = MakeInterfaced<TBuilderInDisguise>(builder_);
    copies_ = {TCopy{dir_.Path() + u"streamed/", true}, TCopy{dir_.Path() + u"inmemory/", false}};
  }
  void TearDown() override {
    counting_ = nullptr;
    disguised_ = nullptr;
    RealUpdaterTest::TearDown();
  }

  void RunOn(const TCopy& Copy) {
    Creator = Copy.Streamed ? builder_ : disguised_;
    uvobase::TStats stats;
    TStringList files;
    files.Add(Copy.Form());
    updater_->Execute(&files, String(), String(), Copy.Root + u"proj/", Copy.Root + u"de/", stats, false, 0x0409,
                      0x0407, nullptr, nullptr);
  }

  // Both copies get Text as their form, dated Seconds on, and are run;
  // both tell the same (their roots aside).
  void RunBoth(const std::string& Text, Integer Seconds) {
    std::vector<std::string> told;
    for (const TCopy& copy : copies_) {
      ForceDirectories(ExtractFilePath(copy.Form()));
      WriteFileAtomically(copy.Form(), Text);
      uvobase::UVOSetFileDate(copy.Form(), 45000.0 + Seconds / 86400.0);
      Shown.clear();
      RunOn(copy);
      if (copy.Streamed) {
        EXPECT_EQ(counting_->NewItemsHeld(), 0) << "the streamed road was not taken";
      }
      std::string messages;
      for (const String& message : Shown) messages += RootNamed(copy, StringToUtf8(message)) + "\n";
      told.push_back(messages);
    }
    EXPECT_EQ(told[0], told[1]);
    Told = told[0];
  }

  // Text with the copy's root named alike for both copies.
  static std::string RootNamed(const TCopy& Copy, std::string Text) {
    const std::string root = StringToUtf8(Copy.Root);
    for (auto at = Text.find(root); at != std::string::npos; at = Text.find(root, at))
      Text.replace(at, root.size(), "ROOT/");
    return Text;
  }

  // The two copies' notes (the roots' names and times aside) and
  // translated forms (with their dates) are the same.
  void ExpectSameFiles() {
    const TCopy &a = copies_[0], &b = copies_[1];
    EXPECT_EQ(RootNamed(a, WithoutTimes(ReadFileBytes(a.Notes()))),
              RootNamed(b, WithoutTimes(ReadFileBytes(b.Notes()))));
    EXPECT_EQ(ReadFileBytes(a.Xlat()), ReadFileBytes(b.Xlat()));
    EXPECT_EQ(uvobase::UVOGetFileDate(a.Xlat()), uvobase::UVOGetFileDate(b.Xlat()));
    // Another XML reader takes the notes put together from spools, every
    // unit of them.
    if (uvobase::xmllint::Installed()) {
      EXPECT_EQ(uvobase::xmllint::Run("--noout", a.Notes()).Status, 0);
      EXPECT_EQ(uvobase::xmllint::Text("count(//trans-unit)", a.Notes()),
                IntToStr(Reopen(a.Notes())->GetItems()->GetCount()));
    }
    // A text the class library refuses is kept beside the form.
    const auto failureOf = [](const TCopy& Copy) {
      const String name = ChangeFileExt(Copy.Xlat(), u".ERR_MFM");
      return FileExists(name) ? ReadFileBytes(name) : std::string();
    };
    EXPECT_EQ(failureOf(a), failureOf(b));
  }

  // The files in the process's temporary folder, where spools and notes
  // read back lie.
  static Integer TempFiles() {
    Integer count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(StringToUtf8(rtl::PrivateTempDir())))
      ++count;
    return count;
  }

  // What the last RunBoth told.
  std::string Told;
  std::vector<TCopy> copies_;
  ComPtr<TCountingUpdater> counting_;
  ComPtr<uvobase::IUVOTranslatorCreator> disguised_;
};

TEST_F(StreamedOutputTest, TheNotesAndTheTranslatedFormWrittenAsTheMergeGoesAreThoseBuiltInMemory) {
  const Integer tempBefore = TempFiles();
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    for (const TCopy& copy : copies_) std::filesystem::remove_all(StringToUtf8(copy.Root));
    std::mt19937 random(seed);
    for (Integer run = 0; run < 6; ++run) {
      SCOPED_TRACE(run);
      const std::string form = GeneratedForm(random, run);
      if (run == 2) {
        // Translations made in the notes, and a value added in the
        // translated form, which the next run merges back first.
        for (const TCopy& copy : copies_) {
          const auto notes = Reopen(copy.Notes());
          const auto items = notes->GetItems();
          for (Integer i = 0; i < items->GetCount(); i += 3) {
            if (items->GetI(i)->GetStatus() == uvobase::rsUnused) continue;
            items->GetI(i)->SetXlatText(u"'Übersetzt " + IntToStr(i) + u"'");
            items->GetI(i)->SetStatus(uvobase::rsTranslated);
          }
          notes->SaveAs(copy.Notes());
          Edit(copy.Xlat(), "  Caption = ", "  HelpKeyword = 'added'\r\n  Caption = ", 1000);
        }
      }
      RunBoth(form, run * 60);
      // Components removed and put back take up their unused items: every
      // build succeeds.
      EXPECT_EQ(Told, "");
      ExpectSameFiles();
    }
  }
  EXPECT_EQ(TempFiles(), tempBefore);
}

// A form that names one component twice gives items under one ID, which
// share a unit: the streamed road reads its units back and saves them as
// the whole list's save does, and removes what it wrote on the way.
TEST_F(StreamedOutputTest, ItemsUnderOneIDAreSavedAsTheWholeListSavesThem) {
  const Integer tempBefore = TempFiles();
  std::string form = TitledFormText("Form1", "Main");
  const std::string twice = "  object Button2: TButton\r\n    Caption = 'Again'\r\n  end\r\nend\r\n";
  form.replace(form.rfind("end\r\n"), 5, twice);
  RunBoth(form, 0);
  ExpectSameFiles();
  const std::string notes = ReadFileBytes(copies_[0].Notes());
  const std::string id = "id=\"O:Form1.O:Button2.Caption\"";
  EXPECT_EQ(notes.find(id, notes.find(id) + 1), std::string::npos) << "one unit for the ID";
  EXPECT_EQ(TempFiles(), tempBefore);
}

// A run whose translated form may not be written changes nothing; one
// whose build the class library refuses keeps the previous translated form
// (the text refused beside it) and saves the notes. Both roads leave the same
// files and tell the same, and no spool is left in the process's temporary
// folder.
TEST_F(StreamedOutputTest, ARunThatCannotBuildItsFormLeavesTheSameFilesOnBothRoadsAndNoSpool) {
  const Integer tempBefore = TempFiles();
  const struct {
    const char* Name;
    bool ReadOnlyForm;
    std::string Told;
  } cases[] = {
      {"read-only translated form", true,
       StringToUtf8(Format(SFormNotUpdated, {String(u"ROOT/proj/Unit1.mfm"), String()}))},
      {"build refused", false, "ObjectTextToResource"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const TCopy& copy : copies_) std::filesystem::remove_all(StringToUtf8(copy.Root));
    RunBoth(TitledFormText("Form1", "Main"), 0);
    std::vector<std::string> notesBefore, formBefore;
    for (const TCopy& copy : copies_) {
      if (c.ReadOnlyForm) {
        ::chmod(StringToUtf8(copy.Xlat()).c_str(), 0444);
      } else {
        const auto notes = Reopen(copy.Notes());
        ItemOf(notes, u"O:Form1.O:Button1.Caption")->SetXlatText(u"'Gut");
        notes->SaveAs(copy.Notes());
      }
      notesBefore.push_back(ReadFileBytes(copy.Notes()));
      formBefore.push_back(ReadFileBytes(copy.Xlat()));
    }
    RunBoth(TitledFormText("Form1", "Changed"), 60);
    EXPECT_NE(Told.find(c.Told), std::string::npos) << Told;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
      EXPECT_EQ(ReadFileBytes(copies_[i].Xlat()), formBefore[i]);
      EXPECT_EQ(ReadFileBytes(copies_[i].Notes()) == notesBefore[i], c.ReadOnlyForm);
      ::chmod(StringToUtf8(copies_[i].Xlat()).c_str(), 0644);
    }
    ExpectSameFiles();
    EXPECT_EQ(TempFiles(), tempBefore);
  }
}

// The units of a form of one object all go to the spool when the merge
// ends; a spool that cannot be written then (the process may write no more
// than half a megabyte to a file) fails the form as a merge that fails does:
// told, and its notes and translated form as they were.
TEST_F(StreamedOutputTest, ASpoolThatCannotBeWrittenFailsItsFormAndTellsIt) {
  const TCopy& copy = copies_[0];
  const auto form = [](const std::string& Last) {
    std::string text = "object Form1: TForm1\r\n  Items.Strings = (";
    for (Integer i = 0; i < 4000; ++i) text += "\r\n    'line " + std::to_string(i) + "'";
    return text + "\r\n    '" + Last + "')\r\nend\r\n";
  };
  ForceDirectories(ExtractFilePath(copy.Form()));
  WriteFileAtomically(copy.Form(), form("first"));
  RunOn(copy);
  const std::string notes = ReadFileBytes(copy.Notes());
  const std::string translated = ReadFileBytes(copy.Xlat());
  WriteFileAtomically(copy.Form(), form("second"));
  uvobase::UVOSetFileDate(copy.Form(), 45001.0);
  Shown.clear();
  {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    const rtl::TScopeExit restore([&] {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, handler);
    });
    rlimit limit = saved;
    limit.rlim_cur = 1 << 19;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RunOn(copy);
  }
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], Format(SNotesFileProblem, {copy.Notes()}));
  EXPECT_EQ(ReadFileBytes(copy.Notes()), notes);
  EXPECT_EQ(ReadFileBytes(copy.Xlat()), translated);
}

}  // namespace
}  // namespace mfm160
