/*
 * Checks how the updater learns a form's root name, class, ancestor and design class, in which
 * order it updates forms, and where a translated form is placed. The tests write small forms and
 * sources into the project folder, then call ReadFormInfo or a whole run and compare the answers.
 * The later tests do this inside a simulated host, where the forms come from the active project
 * and from the library folder instead of a given list. GlobalInMarosk, InIDE, the collation locale
 * and the active project are process-wide, so they must be set before the call under test and put
 * back afterwards.
 */
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/classes_convert.h"
#include "testing/answerer.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvoformutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvostrs.h"

namespace mfm160 {
namespace {

const std::string kProjectForm =
    "object Form1: TForm1\r\n"
    "  Caption = 'Main'\r\n"
    "end\r\n";

// The flag selects the kind of source, .pas when true and .h when false. A base of TForm's own
// kind, such as TFrame or TDataModule, becomes the design class and leaves the ancestor empty.
// Another base, such as TBaseForm, becomes the ancestor, with TForm as design class. The forward
// declarations in the first and fourth cases name no base and must be passed over.
TEST_F(UpdaterTest, TheFormInformationTellsTheRootAndTheAncestorFromTheSourceBesideTheForm) {
  struct Case {
    bool Marosk;
    const char16_t* SourceName;
    std::string Source;
    const char16_t* Ancestor;
    const char16_t* DesignClass;
  };
  const Case cases[] = {
      {true, u"Unit1.pas", "type\r\n  TForm1 = class;\r\n  TForm1 = class(TBaseForm)\r\n  end;", u"TBaseForm",
       u"TForm"},
      {true, u"Unit1.pas", "var Form1: TForm1;\r\ntype TForm1 = class (TFrame) end;", u"", u"TFrame"},
      {true, u"Unit1.pas", "unit Unit1;", u"", u"TForm"},
      {false, u"Unit1.h", "class TForm1;\r\nclass PACKAGE TForm1 : public TDataModule\r\n{\r\n};", u"", u"TDataModule"},
      {false, u"Unit1.h", "class TForm1 : public TBaseForm {};", u"TBaseForm", u"TForm"},
      // No source: no ancestor.
      {false, u"Other.h", "class TForm1 : public TBaseForm {};", u"", u"TForm"},
  };
  const String form = WriteForm(u"Unit1.mfm", kProjectForm);
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.SourceName) + " " + c.Source);
    uvobase::GlobalInMarosk = c.Marosk;
    // Both possible sources go first, so that no earlier case can answer for this one. Without
    // this the last case, which writes only Other.h, would still find the Unit1.h of the fifth and
    // report TBaseForm.
    DeleteFile(Project() + u"Unit1.pas");
    DeleteFile(Project() + u"Unit1.h");
    WriteFileAtomically(Project() + c.SourceName, c.Source);
    TFormInfo info;
    updater_->ReadFormInfo(form, info);
    EXPECT_EQ(info.FormClass, u"TForm1");
    EXPECT_EQ(info.ObjectName, u"Form1");
    EXPECT_EQ(info.Ancestor, c.Ancestor);
    EXPECT_EQ(info.DesignClass, c.DesignClass);
    EXPECT_FALSE(info.IsPantil);
  }
  uvobase::GlobalInMarosk = false;
  // A form that does not exist leaves even the design class empty, whereas a form that was read
  // but has no known base gets TForm.
  TFormInfo none;
  updater_->ReadFormInfo(Project() + u"Missing.mfm", none);
  EXPECT_EQ(none.FormClass, u"");
  EXPECT_EQ(none.DesignClass, u"");
}

// The root's names come from the form's first line where it is text; they
// are those a read of the whole form gives, in every storage form and for a
// form whose first line is not its root's header.
TEST_F(UpdaterTest, TheFormInformationNamesTheRootAsTheWholeFormDoes) {
  const std::string text = "object Form1: TForm1\r\n  Caption = 'Main'\r\nend\r\n";
  // A blank first line, or a header split over two lines, cannot be answered from the first line
  // alone. In the names beyond ASCII the escape \xB6 ends only because r is not a hexadecimal
  // digit; a letter from a to f there would be taken into the escape.
  const std::pair<const char*, std::string> cases[] = {
      {"text", text},
      {"inherited", "inherited Form2: TForm2\r\n  Caption = 'x'\r\nend\r\n"},
      {"inline", "inline Frame3: TFrame3\r\nend\r\n"},
      {"line feeds only", "object Form4: TForm4\n  Caption = 'y'\nend\n"},
      {"header after a blank line", "\r\nobject Form5: TForm5\r\nend\r\n"},
      {"header over two lines", "object Form6:\r\n  TForm6\r\nend\r\n"},
      {"spaced header with a position", "object  Form7 :  TForm7 [3]\r\nend\r\n"},
      {"keyword in capitals", "OBJECT Form8: TForm8\r\nend\r\n"},
      {"underscores and digits", "object _f9: T_9x\r\nend\r\n"},
      {"letters beyond ASCII", "object F\xC3\xB6rm10: TF\xC3\xB6rm10\r\nend\r\n"},
      {"tab before the class", "inline Frame11:\tTFrame11\r\nend\r\n"},
      {"long names", "object " + std::string(70, 'n') + ": T" + std::string(70, 'c') + "\r\nend\r\n"},
      {"binary", ConvertedForm(&pantil::ObjectTextToBinary, text)},
      {"resource", ConvertedForm(&pantil::ObjectTextToResource, text)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const String form = WriteForm(u"Unit1.mfm", bytes);
    // The expected names come from a full load of the same bytes, not from literals, so the two
    // ways of reading are held against each other.
    TUVOFormStream whole(0);
    whole.LoadFromFile(form);
    TFormInfo info;
    updater_->ReadFormInfo(form, info);
    EXPECT_EQ(info.FormClass, whole.GetFormClassName());
    EXPECT_EQ(info.ObjectName, whole.GetFormObjectName());
    // Two empty names would also be equal, so this makes sure that the comparison above compared
    // something.
    EXPECT_FALSE(info.ObjectName.empty());
  }
  // A class name too long to store fails the whole read: nothing is known.
  const String form = WriteForm(u"Unit1.mfm", "object Form1: T" + std::string(240, 'c') + "\r\nend\r\n");
  // The class name has 241 characters, against 71 in the long names case, which is read. The
  // header line itself is well formed, so names taken from it alone would wrongly be reported
  // here.
  TFormInfo info;
  updater_->ReadFormInfo(form, info);
  EXPECT_EQ(info.FormClass, u"");
  EXPECT_EQ(info.ObjectName, u"");
}

// Each language of a run asks for every form; a form or source changed in
// between, however slightly, is read again.
TEST_F(UpdaterTest, TheFormInformationFollowsEveryChangeOfTheFormAndItsSource) {
  uvobase::GlobalInMarosk = true;
  const String form = WriteForm(u"Unit1.mfm", kProjectForm);
  WriteFileAtomically(Project() + u"Unit1.pas", std::string("type TForm1 = class(TBaseForm) end;"));
  TFormInfo first;
  updater_->ReadFormInfo(form, first);
  EXPECT_EQ(first.Ancestor, u"TBaseForm");
  // Written again within the same instant, the form in the same size.
  WriteForm(u"Unit1.mfm", "object Form1: TForm2\r\n  Caption = 'Main'\r\nend\r\n");
  // Either stale answer would show below: an old form would still give TForm1, and the old source
  // declares no TForm2, so TOtherForm could not be found.
  WriteFileAtomically(Project() + u"Unit1.pas", std::string("type TForm2 = class(TOtherForm) end;"));
  TFormInfo second;
  updater_->ReadFormInfo(form, second);
  EXPECT_EQ(second.FormClass, u"TForm2");
  EXPECT_EQ(second.Ancestor, u"TOtherForm");
  uvobase::GlobalInMarosk = false;
}

// The forms are updated in the list's order, run after run on one updater:
// the order of an earlier run is taken again only for the same names in the
// same order under the same collation.
TEST_F(UpdaterTest, EveryRunUpdatesTheFormsInTheOrderTheirSortedListHas) {
  const std::string savedLocale = CollationLocale();
  for (const char16_t* name : {u"z.mfm", u"\u00E4.mfm", u"b.mfm", u"a.mfm", u"B.mfm"}) WriteForm(name, kProjectForm);
  struct Case {
    const char* Locale;
    std::vector<const char16_t*> Names;
  };
  // Up to the seventh, a case differs from the one before in one respect at most: the second
  // repeats the first, the third reorders it, the fourth changes only the locale, the fifth adds a
  // name, the sixth drops it, and the seventh changes only the locale again. An order wrongly
  // carried over would therefore show in the very next case: German gives ä, b, z and Swedish b,
  // z, ä.
  const Case cases[] = {
      {"de", {u"z.mfm", u"\u00E4.mfm", u"b.mfm"}},
      {"de", {u"z.mfm", u"\u00E4.mfm", u"b.mfm"}},
      {"de", {u"b.mfm", u"z.mfm", u"\u00E4.mfm"}},
      // Sweden puts the a with dots behind the z.
      {"sv", {u"b.mfm", u"z.mfm", u"\u00E4.mfm"}},
      {"sv", {u"b.mfm", u"z.mfm", u"\u00E4.mfm", u"a.mfm"}},
      {"sv", {u"b.mfm", u"z.mfm", u"\u00E4.mfm"}},
      {"de", {u"b.mfm", u"z.mfm", u"\u00E4.mfm"}},
      // Names the collation holds equal keep the order the sort gives them.
      {"de", {u"B.mfm", u"b.mfm", u"a.mfm"}},
      {"de", {u"B.mfm", u"b.mfm", u"a.mfm"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    SetCollationLocale(c.Locale);
    // The expected order is made by sorting the same paths, added in the same sequence, under the
    // locale just set. This also settles where B and b go, which no literal list here states.
    TStringList sorted;
    std::vector<String> forms;
    for (const char16_t* name : c.Names) {
      forms.push_back(Project() + name);
      sorted.Add(forms.back());
    }
    sorted.Sort();
    TStringList written;
    Run(forms, &written);
    ASSERT_EQ(written.Count(), sorted.Count());
    for (Integer k = 0; k < sorted.Count(); ++k)
      EXPECT_EQ(written.Strings(k), Xlat(ExtractFileName(sorted.Strings(k))));
  }
  SetCollationLocale(savedLocale);
}

// IsPantil counts only for a form outside the project folder. A form inside it, such as
// sub/Unit1.mfm, keeps its relative path whether the flag is set or not.
TEST_F(UpdaterTest, ALibraryFormOutsideTheProjectGoesToTheFolderPantilOfTheLanguage) {
  TFormInfo library;
  library.IsPantil = true;
  TFormInfo own;
  EXPECT_EQ(updater_->GetXlatFileName(u"/lib/aboutbox.mfm", Lang(), Project(), &library),
            Lang() + u"pantil/aboutbox.mfm");
  EXPECT_EQ(updater_->GetXlatFileName(Project() + u"sub/Unit1.mfm", Lang(), Project(), &library),
            Lang() + u"sub/Unit1.mfm");
  EXPECT_EQ(updater_->GetXlatFileName(Project() + u"sub/Unit1.mfm", Lang(), Project(), &own),
            Lang() + u"sub/Unit1.mfm");
  // Without form information a path outside the project is kept whole below the language folder,
  // so /lib/aboutbox.mfm becomes lib/aboutbox.mfm there.
  EXPECT_EQ(updater_->GetXlatFileName(u"/lib/aboutbox.mfm", Lang(), Project(), nullptr), Lang() + u"lib/aboutbox.mfm");
  // Only names were asked for and no form was written, yet the folder must already be there for a
  // later write.
  EXPECT_TRUE(DirectoryExists(Lang() + u"pantil"));
}

class UpdaterInHostTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    uvobase::InIDE = true;
    services_ = MakeInterfaced<hostkit::TModuleServices>();
    hostkit::QuorvanIDEServices = services_;
    project_ = MakeInterfaced<hostkit::TProject>(Project() + u"App.mqproj", u"Marosk.Personality");
    project_->AddModule(Project() + u"Unit1.pas", u"Form1");
    // The empty form name marks a module without a form. A Utils.mfm lying beside it must then be
    // ignored by a project run.
    project_->AddModule(Project() + u"Utils.pas", u"");
    services_->OpenModule(project_);
    hostkit::SetActiveProject(project_);
    uvobase::TUVORegistry registry;
    ASSERT_TRUE(registry.OpenKey(uvobase::UVOBaseRegKey(), true));
    registry.WriteString(u"LibDir", dir_.Path() + u"lib");
  }
  // The host globals outlive the fixture. Left set, they would make the next test run as if in the
  // host, with this test's project still active.
  void TearDown() override {
    hostkit::SetActiveProject(nullptr);
    hostkit::QuorvanIDEServices = nullptr;
    uvobase::InIDE = false;
    UpdaterTest::TearDown();
  }

  // A project run over the active project's forms.
  uvobase::TStats RunProject(TStringList& Written) {
    uvobase::TStats stats;
    updater_->Execute(&Written, String(), project_->GetFileName(), Project(), Lang(), stats, false, 0x0409, 0x0407,
                      nullptr, nullptr);
    return stats;
  }

  ::testing::ApplicationScope application_;
  ComPtr<hostkit::TModuleServices> services_;
  ComPtr<hostkit::TProject> project_;
};

TEST_F(UpdaterInHostTest, TheActiveProjectsFormsAndTheLibraryFormsTheProgramCarriesAreUpdated) {
  WriteForm(u"Unit1.mfm", kProjectForm);
  WriteForm(u"Utils.mfm", kProjectForm);
  ForceDirectories(dir_.Path() + u"lib");
  WriteFileAtomically(dir_.Path() + u"lib/formmain.mfm",
                      "object FormMain: TFormMain\r\n  Caption = 'Library'\r\nend\r\n");
  // The run looks up the project's target to find library forms, so the program must be in place
  // and named before RunProject.
  CopyFile(Utf8ToString(EXE_FIXTURES) + u"resources32.exe", Project() + u"App.exe", false);
  project_->SetTargetName(Project() + u"App.exe");

  TStringList written;
  // Three forms lie on disk but two count: Utils.mfm belongs to a module without a form.
  EXPECT_EQ(RunProject(written).NewCount, 2);
  ASSERT_EQ(written.Count(), 2);
  EXPECT_EQ(written.Strings(0), Lang() + u"pantil/formmain.mfm");
  EXPECT_EQ(written.Strings(1), Xlat(u"Unit1.mfm"));
  // The list carries the form information as the object of its entry. The cast yields null if
  // there is none, and the assertion then stops the test before it is used.
  const auto* library = dynamic_cast<TFormInfo*>(written.Objects(0));
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->IsPantil);
  // The class is expected in capitals although the form's text spells it TFormMain, while the
  // object name keeps the spelling of the text.
  EXPECT_EQ(library->FormClass, u"TFORMMAIN");
  EXPECT_EQ(library->ObjectName, u"FormMain");
  EXPECT_EQ(library->DesignClass, u"TForm");
  EXPECT_EQ(Lines(Reopen(FileNameToNoteName(Lang() + u"pantil/formmain.mfm"))),
            std::vector<std::string>{"O:FormMain.Caption='Library'"});
  EXPECT_FALSE(FileExists(Notes(u"Utils.mfm")));
}

// The two failures are told apart: with no target name the message names the project file, and
// with a name but no such file it names the missing program.
TEST_F(UpdaterInHostTest, AProgramThatCannotBeFoundIsReportedAndTheProjectsOwnFormsAreStillUpdated) {
  WriteForm(u"Unit1.mfm", kProjectForm);
  struct Case {
    const char16_t* Target;
    String Message;
  };
  const Case cases[] = {
      {u"", Format(uvobase::sCannotFindPgmName, {Project() + u"App.mqproj"})},
      {u"/nowhere/App.exe", Format(uvobase::sPgmNotFound, {u"/nowhere/App.exe"})},
  };
  for (const Case& c : cases) {
    project_->SetTargetName(c.Target);
    ::testing::ModalAnswerer answerer({pantil::mrOk});
    TStringList written;
    RunProject(written);
    // Comparing the whole list also proves that the run shows one message box and no more.
    EXPECT_EQ(answerer.Questions(), std::vector<String>{u"Error \"" + c.Message + u"\" (OK)"});
    // The second case finds Unit1.mfm already updated by the first, and the run must list it all
    // the same.
    ASSERT_EQ(written.Count(), 1);
    EXPECT_EQ(written.Strings(0), Xlat(u"Unit1.mfm"));
  }
}

}  // namespace
}  // namespace mfm160
