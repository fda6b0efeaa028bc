// The command line, the log and the two batch runs: the arguments read, the
// messages routed to the log, and the launcher run as a program on a small
// project of two forms and two languages, ending with its exit code.
#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/manager/tests/uvotm_launcher.h"
#include "translation/model/tests/uvoprojectfile_fixture.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

// Checks the manager's command line at three depths: the parser object alone, the main window
// inside the test process, and the launcher as a separate program. For the window tests the order
// matters: registry values and project files come first, then CommandLine restarts the units, and
// only then does Main() create the window that takes up the new arguments. RunAsTheProgram runs
// the batch before showing the window, and the results are read from the static records of the
// recording file type and updater and from the window's CmdLine object. LauncherTest sees only
// exit codes, standard error and the files left in its temporary folder.
class CmdLineTest : public MainFormTest {
 protected:
  // The command line of a window created afterwards.
  void CommandLine(std::vector<String> Args) { RestartOn(std::move(Args)); }
  // As the program starts: the batch run, then the window's message loop.
  void RunAsTheProgram() {
    Main().RunBatch();
    Main().Show();
  }
};

// One argument list, without the program name, and the fields expected after parsing. Args must
// not be empty, because its first element labels the trace. The expected fields count for Invalid
// cases too, since the parser fills them although it throws.
struct TParseCase {
  std::vector<String> Args;
  TRqvCommandMode Mode;
  String FileName;
  String LogFileName;
  String OutputFileName;
  bool Invalid;
};

TEST_F(CmdLineTest, OptionsInAnyCaseNamesAsWrittenAndDefaultsBesideTheProject) {
  const String dir = IncludeTrailingPathDelimiter(dir_.Path());
  const String cwd = IncludeTrailingPathDelimiter(GetCurrentDir());
  // An option's own file name stays as written, while a missing one becomes log.txt or out.txt in
  // the project's folder: with "--log My.Log" the log is "My.Log" but the output is still dir +
  // "out.txt". A closing "-L" without a value falls back to the default. Of two project names the
  // last one wins, and a relative one is completed with the current folder. Without a project
  // there is no folder to derive from, so both names stay empty.
  const std::vector<TParseCase> cases = {
      {{u"-i", dir + u"Proj.rqv"}, ecmIntegration, dir + u"Proj.rqv", dir + u"log.txt", dir + u"out.txt", false},
      {{u"-E", u"--log", u"My.Log", dir + u"p.rqv"}, ecmEggInteg, dir + u"p.rqv", u"My.Log", dir + u"out.txt", false},
      {{u"-I", dir + u"p.rqv", u"-L"}, ecmIntegration, dir + u"p.rqv", dir + u"log.txt", dir + u"out.txt", false},
      {{u"-I", u"--Output", u"o.txt", u"-t", u"--NoMerge", u"first.rqv", u"Second.rqv"},
       ecmIntegration,
       cwd + u"Second.rqv",
       cwd + u"log.txt",
       u"o.txt",
       false},
      {{u"-I"}, ecmIntegration, u"", u"", u"", false},
      {{u"-x", u"-I", u"p.rqv"}, ecmIntegration, cwd + u"p.rqv", cwd + u"log.txt", cwd + u"out.txt", true},
      {{u"p.rqv", u"--bogus"}, ecmNone, cwd + u"p.rqv", cwd + u"log.txt", cwd + u"out.txt", true},
  };
  for (const TParseCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Args[0]));
    std::vector<String> args = c.Args;
    // Element 0 of a command line is the program itself, so without this entry the first option
    // would be taken for the program name.
    args.insert(args.begin(), u"uvotm");
    SetCommandLine(args);
    TRqvCommandLine cmdLine;
    // After the throw the same object is still examined below: "-x -I p.rqv" must give
    // ecmIntegration and the full project name, so an unknown option does not end the reading of
    // those after it.
    if (c.Invalid) {
      EXPECT_THROW(cmdLine.ParseCmdLine(), ERQVException);
    } else {
      cmdLine.ParseCmdLine();
    }
    EXPECT_EQ(cmdLine.FMode, c.Mode);
    EXPECT_EQ(cmdLine.FBatchMode, c.Mode != ecmNone);
    EXPECT_EQ(cmdLine.FFileName, c.FileName);
    EXPECT_EQ(cmdLine.FLogFileName, c.LogFileName);
    EXPECT_EQ(cmdLine.FOutputFileName, c.OutputFileName);
  }
}

// The restart in CommandLine raises the registry warning, so both the value and the answerer have
// to be in place before it. The warning therefore stands first in the log, ahead of the two
// messages sent through the window.
TEST_F(CmdLineTest, ABatchRunLogsEveryMessageAndCountsTheErrorsWithoutShowingAnything) {
  win::TRegistry registry;
  // The second argument creates the key when it does not exist yet.
  ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
  registry.WriteInteger(u"IntegrationTools", 1);
  registry.CloseKey();
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  const String log = dir_.File(u"logs/run.log");
  CommandLine({u"-I", u"-L", log});
  TUVOfrmMain& main = Main();
  main.ShowRQVMessage(u"note");
  main.ShowRQVError(u"bad");
  EXPECT_TRUE(main.SenderIsCmdLine(main.CmdLine()));
  EXPECT_FALSE(main.SenderIsCmdLine(&main));
  // Only the ShowRQVError message counts. The registry warning and "note" are logged without the
  // "** " mark and leave the count alone.
  EXPECT_EQ(main.CmdLine()->FErrorCount, 1);
  EXPECT_TRUE(answers.Questions().empty()) << "nothing modal in a batch run";
  EXPECT_EQ(
      main.CmdLine()->LogBytes(),
      "IntegrationTools key no longer used. Please use --translation commandline option\r\nnote\r\n** bad\r\n\r\n\r\n");
  // Up to here the messages were checked in memory through LogBytes; from here on the log file
  // itself is checked, with text already in it.
  ForceDirectories(ExtractFileDir(log));
  WriteFileAtomically(log, "earlier\r\n");
  main.CmdLine()->WriteLog();
  // The old text already ends its line, so a single break is enough to make the empty line.
  // "unfinished" below needs two, one to end its line and one for the empty line.
  EXPECT_EQ(ReadFileBytes(log), "earlier\r\n\r\n" + main.CmdLine()->LogBytes()) << "appended after an empty line";
  WriteFileAtomically(log, "unfinished");
  main.CmdLine()->WriteLog();
  EXPECT_EQ(ReadFileBytes(log), "unfinished\r\n\r\n" + main.CmdLine()->LogBytes())
      << "an old last line without its break is ended first";
}

// The counterpart of the batch test: the same registry value, but an argument that selects no
// batch mode, so the messages come up as boxes. The two boxes appear at different times, the
// warning during the restart and the command line error when the window is shown.
TEST_F(CmdLineTest, InteractiveUseShowsTheWarningAndErrorsInBoxes) {
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
  registry.WriteInteger(u"IntegrationTools", 1);
  registry.CloseKey();
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  CommandLine({u"--nosuch"});
  // Main() has not been called yet, so this box comes from the restart and not from the window.
  // The ASSERT also guards the index used on the next line.
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_NE(answers.Questions()[0].find(u"IntegrationTools key no longer used"), String::npos);
  // As the message loop does: the activation's exception goes to the
  // application's exception handling.
  try {
    Main().Show();
  } catch (...) {
    Application->HandleException(nullptr);
  }
  ASSERT_EQ(answers.Questions().size(), 2u);
  EXPECT_NE(answers.Questions()[1].find(u"无效命令行"), String::npos);
  EXPECT_TRUE(Main().Visible()) << "the window stays open";
}

// Each project holds one source file and one language, so the group of two gives exactly one file
// to build and one updater run per project.
TEST_F(CmdLineTest, TheEggRunBuildsEveryProjectOfAGroupAndThenClosesTheWindow) {
  using projecttest::OldProject;
  using projecttest::Section;
  // Both projects get the same file names in folders of their own, so only the folder tells in the
  // results which project a file came from.
  for (const char16_t* name : {u"one", u"two"}) {
    Touch(String(name) + u"/a.src");
    WriteFileAtomically(dir_.File(String(name) + u"/app.kvwproj"),
                        OldProject("Tarnwick.Personality",
                                   Section("Language", {{"ProjectLang", "$00000409"}}) +
                                       Section("Resource_DLL_Projects", {{"Item0", "German*$00000407*DEU*DEU"}}) +
                                       Section("RDP_Source_Files", {{"Item0", "a.src*Test"}})));
  }
  const String group = dir_.File(u"all.kvwgroup");
  // Targets lists the project names in order, and each name is in turn the key of an entry with
  // the project's path relative to the group file.
  WriteFileAtomically(group, OldProject("Default.Personality", Section("Projects", {{"Targets", "one two"},
                                                                                    {"one", "one/app.kvwproj"},
                                                                                    {"two", "two/app.kvwproj"}})));
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  CommandLine({u"-E", group});
  RunAsTheProgram();
  // The files of all recorded requests are joined into one list, so the check holds however they
  // are split over requests, but it does fix the order: project one before project two. The paths
  // are those in the translation folders, not the sources.
  std::vector<String> built;
  for (const TListCall& call : TMainFileType::Calls) {
    EXPECT_EQ(call.EventType, leEggBuild);
    built.insert(built.end(), call.Files.begin(), call.Files.end());
  }
  EXPECT_EQ(built, (std::vector<String>{dir_.File(u"one/DEU/a.src"), dir_.File(u"two/DEU/a.src")}));
  EXPECT_EQ(TRecordingUpdater::Runs.size(), 2u) << "then the updaters, per project";
  EXPECT_TRUE(answers.Questions().empty());
  EXPECT_EQ(Main().CmdLine()->FErrorCount, 0) << Main().CmdLine()->LogBytes();
  // Pending messages are handled first, so that a close still waiting in the queue has taken
  // effect before the window is checked.
  Application->ProcessMessages();
  EXPECT_FALSE(Main().Visible()) << "the run closed the window";
}

// A language entry of a group's project whose locale is no number or none
// known is logged and counted once, whichever project is selected, and no
// run goes to its folder; the other languages are updated.
TEST_F(CmdLineTest, ABadLocaleInAnyProjectOfAGroupIsLoggedOnceAndItsFolderLeftAlone) {
  using projecttest::Keys;
  using projecttest::OldProject;
  using projecttest::Section;
  // Each pass puts the bad entry into a different project of the group, so the result cannot
  // depend on which of them happens to be selected.
  for (const char* bad : {"one", "two"}) {
    SCOPED_TRACE(bad);
    for (const char* name : {"one", "two"}) {
      Touch(Utf8ToString(name) + u"/a.src");
      Keys languages{{"Item0", "German*$00000407*DEU*DEU"}};
      // The bad entry goes in front of the good one, so a run that gave up at the first bad locale
      // would miss DEU and fail the check. "zz" makes the locale no hexadecimal number.
      if (std::string(name) == bad) languages.insert(languages.begin(), {"Item1", "Bad*$0000zz07*XXX*XXX"});
      WriteFileAtomically(
          dir_.File(Utf8ToString(name) + u"/app.kvwproj"),
          OldProject("Tarnwick.Personality", Section("Language", {{"ProjectLang", "$00000409"}}) +
                                                 Section("Resource_DLL_Projects", languages) +
                                                 Section("RDP_Source_Files", {{"Item0", "a.src*Test"}})));
    }
    const String group = dir_.File(u"all.kvwgroup");
    WriteFileAtomically(group, OldProject("Default.Personality", Section("Projects", {{"Targets", "one two"},
                                                                                      {"one", "one/app.kvwproj"},
                                                                                      {"two", "two/app.kvwproj"}})));
    // The fixture empties this static list only once per test, so each pass has to do it itself.
    TRecordingUpdater::Runs.clear();
    testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
    CommandLine({u"-I", group});
    RunAsTheProgram();
    std::vector<String> updated;
    for (const TRecordingUpdater::TRun& run : TRecordingUpdater::Runs) updated.push_back(run.XlatPath);
    EXPECT_EQ(updated, (std::vector<String>{dir_.File(u"one/DEU"), dir_.File(u"two/DEU")}));
    const std::string log = Main().CmdLine()->LogBytes();
    EXPECT_EQ(Main().CmdLine()->FErrorCount, 1) << log;
    EXPECT_NE(
        log.find(StringToUtf8(Format(sRQVBadLanguageLocale, {dir_.File(Utf8ToString(bad) + u"/app.kvwproj"), u"XXX"}))),
        std::string::npos)
        << log;
    Application->ProcessMessages();
    // The window belongs to the command line of this pass. Main() creates a new one only when
    // form_ is null, and the fixture's destructor deletes form_ again, so the pointer must be
    // cleared together with the window. Messages are handled before that, while the window still
    // exists.
    delete form_;
    form_ = nullptr;
  }
}

// A batch run's window lists only the project's languages, but the run
// takes from it what it would take from a window that lists them all: the
// languages in identifier order, and the base language when the system
// knows it.
TEST_F(CmdLineTest, ABatchRunUpdatesTheLanguagesAndBaseLanguageTheSystemKnows) {
  struct TCase {
    const char* BaseLang;
    std::vector<String> Updated;
    Integer Errors;
  };
  // The project lists FRA ($40C) before DEU ($407), yet DEU is expected first because 1031 is less
  // than 1036. With base language 4095, which the system does not know, no language is updated and
  // one error is logged.
  const TCase cases[] = {
      {"1033", {u"DEU", u"FRA"}, 0},
      {"4095", {}, 1},
  };
  Touch(u"a.src");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.BaseLang);
    const String project = dir_.File(u"app.kvwproj");
    WriteFileAtomically(
        project,
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuorvanProject xmlns=\"urn:ondrelle:kvw:project\">"
                    "<PersonalityInfo><Option><Option Name=\"Personality\">RQV.Personality</Option>"
                    "<Option Name=\"ProjectType\">Base</Option><Option Name=\"Version\">1.0</Option></Option>"
                    "</PersonalityInfo><RQV.Personality><Options><Options Name=\"BaseLang\">") +
            c.BaseLang +
            "</Options></Options><Languages><Languages Name=\"Item0\">$0000040c*FRA*FRA</Languages>"
            "<Languages Name=\"Item1\">$00000407*DEU*DEU</Languages></Languages>"
            "<FileList><File FileName=\"a.src\" FileType=\"Test\"/></FileList></RQV.Personality></QuorvanProject>\r\n");
    TRecordingUpdater::Runs.clear();
    testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
    CommandLine({u"-I", project});
    RunAsTheProgram();
    std::vector<String> updated;
    // Only the last part of the path is kept, which is the language folder's name, such as "DEU".
    for (const TRecordingUpdater::TRun& run : TRecordingUpdater::Runs) updated.push_back(ExtractFileName(run.XlatPath));
    EXPECT_EQ(updated, c.Updated);
    EXPECT_EQ(Main().CmdLine()->FErrorCount, c.Errors) << Main().CmdLine()->LogBytes();
    // Compares two truth values: the message about the base language must be there when an error
    // is expected and absent otherwise.
    EXPECT_EQ(Main().CmdLine()->LogBytes().find(StringToUtf8(sRQVNoBaseLang)) != std::string::npos, c.Errors != 0);
    EXPECT_TRUE(answers.Questions().empty());
    Application->ProcessMessages();
    delete form_;
    form_ = nullptr;
  }
}

// The launcher as a program, on its own registry.
class LauncherTest : public ::testing::Test {
 protected:
  // Lays out a project with base language $409, the languages DEU and FRA, and two forms, each as
  // a form file with its Pascal unit. The caption "Hello 1" or "Hello 2" is the text later looked
  // for in the translations.
  LauncherTest() {
    project_ = dir_.File(u"proj/Proj.rqv");
    ForceDirectories(ExtractFileDir(project_));
    for (const char* unit : {"1", "2"}) {
      const std::string form = std::string("Form") + unit;
      WriteFileAtomically(dir_.File(u"proj/Unit" + Utf8ToString(unit) + u".mfm"),
                          "object " + form + ": T" + form + "\r\n  Caption = 'Hello " + unit +
                              "'\r\n  object Button1: TButton\r\n    Caption = 'OK'\r\n  end\r\nend\r\n");
      WriteFileAtomically(dir_.File(u"proj/Unit" + Utf8ToString(unit) + u".pas"),
                          std::string("unit Unit") + unit + ";\r\ninterface\r\nuses Forms;\r\ntype\r\n  T" + form +
                              " = class(TForm)\r\n  end;\r\nimplementation\r\nend.\r\n");
    }
    WriteFileAtomically(project_,
                        "[Environment]\r\nLCID=$409\r\n[Extensions]\r\nx=DEU,$407,DEU\r\ny=FRA,$40C,FRA\r\n"
                        "[Files]\r\n1=Unit1.mfm,MFMFileType\r\n2=Unit2.mfm,MFMFileType\r\n");
  }

  // Registry and standard error go to files in the test's own folder, so the runs of one test
  // share their registry but leave the user's alone.
  TUvotmResult Run(const std::vector<std::string>& Args) {
    return RunUvotm(Args, dir_.File(u"registry.reg"), dir_.File(u"stderr.txt"));
  }

  // This is the default log beside the project, so it holds nothing of a run given another log
  // with "-L".
  std::string Log() { return ReadFileBytes(dir_.File(u"proj/log.txt")); }
  std::string Project() { return StringToUtf8(project_); }

  testing::ScopedTempDir dir_;
  String project_;
};

TEST_F(LauncherTest, UpdatingWritesATranslationOfEveryFormPerLanguageAndAppendsEachRunToTheLog) {
  const TUvotmResult first = Run({"-i", Project()});
  EXPECT_EQ(first.ExitCode, 0) << Log();
  for (const char16_t* lang : {u"DEU", u"FRA"})
    for (const char16_t* form : {u"Unit1.mfm", u"Unit2.mfm"}) {
      const String name = dir_.File(u"proj/") + lang + u"/" + form;
      ASSERT_TRUE(FileExists(name)) << StringToUtf8(name);
      EXPECT_NE(ReadFileBytes(name).find("Hello"), std::string::npos);
    }
  // rfind from position 0 can match only at the very start, so this asks whether the log begins
  // with "[".
  EXPECT_EQ(Log().rfind("[", 0), 0u);
  const TUvotmResult second = Run({"-E", Project()});
  const std::string log = Log();
  // The second run's text follows an empty line and opens with a stamp between "** " and " **".
  // The two breaks take four characters, so egg + 4 is where the stamp starts.
  const std::size_t egg = log.find("\r\n\r\n** ");
  ASSERT_NE(egg, std::string::npos) << log;
  EXPECT_NE(log.find(" **\r\n", egg + 4), std::string::npos) << "the Egg run's stamp";
  // Every error of the run is in the log and counted in the exit code.
  Integer errors = 0;
  // Error lines begin with "** " just like the stamp. Starting at egg + 4 skips the break in front
  // of the stamp, so the stamp itself is not counted as an error.
  for (std::size_t at = log.find("\r\n** ", egg + 4); at != std::string::npos; at = log.find("\r\n** ", at + 1))
    ++errors;
  EXPECT_EQ(second.ExitCode, errors) << log;
}

TEST_F(LauncherTest, EveryFailedRunEndsWithAnErrorCodeAndSaysWhy) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Logged;
  };
  const std::string dir = StringToUtf8(dir_.File(u"proj/"));
  WriteFileAtomically(dir_.File(u"proj/notes.txt"), "x");
  // The unknown option fails the run both before and after "-I". The last case differs from the
  // real project only in the case of one letter, so it relies on a file system that tells
  // "proj.rqv" from "Proj.rqv".
  const std::vector<TCase> cases = {
      {{"-I", "-x", Project()}, "** 无效命令行\r\n"},
      {{"-x", "-I", Project()}, "** 无效命令行\r\n"},
      {{"-I", dir + "Missing.rqv"}, "** Exception:文件没找到: \"" + dir + "Missing.rqv\"\r\n"},
      {{"-I", dir + "notes.txt"}, "** Exception:未知文件扩展名: .txt\r\n"},
      {{"-I", dir + "proj.rqv"}, "** Exception:文件没找到: \"" + dir + "proj.rqv\"\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    // Runs append to the log, so without this a message from the case before could satisfy the
    // check.
    DeleteFile(dir_.File(u"proj/log.txt"));
    const TUvotmResult result = Run(c.Args);
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_NE(Log().find(c.Logged), std::string::npos) << Log();
  }
  // The folders of this log do not exist, so the reason cannot be logged and has to appear on
  // standard error.
  const std::string unwritable = StringToUtf8(dir_.File(u"none/deeper/log.txt"));
  const TUvotmResult result = Run({"-I", "-L", unwritable, Project()});
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_NE(result.Stderr.find("log.txt"), std::string::npos) << result.Stderr;
  EXPECT_FALSE(DirectoryExists(dir_.File(u"proj/DEU"))) << "nothing is processed without a log";
}

}  // namespace
}  // namespace uvobase::testmain
