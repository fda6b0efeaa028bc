// The workspace model and the runs over it without a window: what a build
// of the workspace lists and in which order, the files below each place,
// a batch operation's groups reaching the file types with the run's
// progress as their callback's data, and the command line's batch run over
// a host that records what it is asked.
#include "translation/manager/uvobatchrun.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvoworkspace.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvointoptionprop.h"

namespace uvobase::testbatchrun {
namespace {

using ::testing::kEnglish;
using ::testing::kGerman;

// One batch operation a file type was handed.
struct TListed {
  String Type;
  TListEventType EventType;
  std::vector<String> Files;
};

// Records each batch operation and steps through its files by the
// callback, with the data it was handed; with StopAt set, the callback's
// answer for that file ends the operation.
class TListingFileType : public TUVOTestFileType {
 public:
  TListingFileType(const String& Name, std::vector<TListed>& Log)
      : TUVOTestFileType(Name, u".src", Name, pantil::clBlue, false), FLog(Log) {}
  void List(TListEventType EventType, TStrings* FileList, PUVOListRequestData Data,
            const TCallBackFunc& ACallBackFunc) override {
    TListed& listed = FLog.emplace_back(TListed{GetName(), EventType, {}});
    for (Integer i = 0; i < FileList->Count(); ++i) {
      listed.Files.push_back(FileList->Strings(i));
      if (!ACallBackFunc(FileList->Strings(i), Data->Data)) return;
    }
  }

 private:
  std::vector<TListed>& FLog;
};

// Records the files stepped through; stops after Limit of them.
class TRecordingProgress : public IBatchProgress {
 public:
  explicit TRecordingProgress(Integer Limit = -1) : FLimit(Limit) {}
  bool Step(const String& Text) override {
    Steps.push_back(Text);
    return FLimit < 0 || static_cast<Integer>(Steps.size()) < FLimit;
  }
  bool Stopped() const override { return FLimit >= 0 && static_cast<Integer>(Steps.size()) >= FLimit; }
  void Finished() override { ++FinishedCount; }

  std::vector<String> Steps;
  Integer FinishedCount = 0;

 private:
  Integer FLimit;
};

class BatchRunTest : public ::testing::Test {
 protected:
  ComPtr<IUVOFileType> Type(const String& Name) { return ComPtr<IUVOFileType>(new TListingFileType(Name, listed_)); }

  // Project "p", German, with file types A (a1, a2) and B (b1).
  TWorkspace SmallWorkspace(const String& Project = u"p") {
    TWorkspace workspace;
    TWorkspaceProject& project = workspace.Projects.emplace_back();
    project.Name = Project;
    TWorkspaceLanguage& german = project.Languages.emplace_back();
    german.Name = u"German";
    german.Types.push_back({Type(u"A"), {{Project + u"/a1", 1, 0}, {Project + u"/a2", 0, 1}}});
    german.Types.push_back({Type(u"B"), {{Project + u"/b1", 2, 2}}});
    return workspace;
  }

  std::vector<TListed> listed_;
};

TEST_F(BatchRunTest, EachPlaceHasTheFilesBelowItGroupedByFileType) {
  TWorkspace workspace = SmallWorkspace();
  workspace.Projects[0].Languages.push_back(workspace.Projects[0].Languages[0]);
  workspace.Projects[0].Languages[1].Name = u"French";
  using TGroups = std::vector<std::pair<String, std::vector<String>>>;
  const std::vector<std::pair<TWorkspacePlace, TGroups>> cases = {
      {{0}, {{u"A", {u"p/a1", u"p/a2"}}, {u"B", {u"p/b1"}}, {u"A", {u"p/a1", u"p/a2"}}, {u"B", {u"p/b1"}}}},
      {{0, 1}, {{u"A", {u"p/a1", u"p/a2"}}, {u"B", {u"p/b1"}}}},
      {{0, 0, 1}, {{u"B", {u"p/b1"}}}},
      {{0, 0, 0, 1}, {{u"A", {u"p/a2"}}}},
      {{1}, {}},
      {{}, {}},
  };
  for (const auto& [place, expected] : cases) {
    SCOPED_TRACE(StringToUtf8(Format(u"%d %d %d %d", {place.Project, place.Language, place.Type, place.File})));
    TGroups groups;
    for (const TWorkspaceFileGroup& group : FilesBelow(workspace, place))
      groups.emplace_back(group.Type->GetName(), group.Files);
    EXPECT_EQ(groups, expected);
  }
  EXPECT_EQ(FileCount(FilesBelow(workspace, {0})), 6);
}

TEST_F(BatchRunTest, AListRequestStepsTheRunsProgressThroughTheFileTypesCallBack) {
  const std::vector<TWorkspaceFileGroup> groups = FilesBelow(SmallWorkspace(), {0});
  const std::vector<String> all = {u"p/a1", u"p/a2", u"p/b1"};
  struct TCase {
    Integer Limit;
    Integer Types;
    Integer Finished;
  };
  // Not stopped: both types, then finished. Stopped within A: B is not
  // handed on and the run does not finish.
  for (const TCase& c : {TCase{-1, 2, 1}, TCase{1, 1, 0}}) {
    SCOPED_TRACE(c.Limit);
    listed_.clear();
    TRecordingProgress progress(c.Limit);
    RunListRequest(groups, lePurge, nullptr, progress);
    ASSERT_EQ(static_cast<Integer>(listed_.size()), c.Types);
    EXPECT_EQ(listed_[0].EventType, lePurge);
    EXPECT_EQ(progress.Steps, std::vector<String>(all.begin(), all.begin() + (c.Limit < 0 ? 3 : c.Limit)));
    EXPECT_EQ(progress.FinishedCount, c.Finished);
  }
}

// Records what the run asks of it, in order; the workspace is handed in.
class TRecordingHost : public IBatchHost {
 public:
  void OpenProject(const String& FileName) override {
    Calls.push_back(u"open " + ExtractFileName(FileName));
    if (FailOpen) throw std::runtime_error("unreadable");
  }
  bool LanguageFoldersApart() override {
    Calls.push_back(u"folders");
    return FoldersApart;
  }
  const TWorkspace& ShowWorkspace() override {
    Calls.push_back(u"workspace");
    return Workspace;
  }
  std::unique_ptr<IBatchProgress> StartProgress(const String& Title, Integer Total) override {
    Calls.push_back(Format(u"progress %s %d", {Title, Total}));
    return std::make_unique<TRecordingProgress>();
  }
  void RunUpdaters() override { Calls.push_back(u"update"); }

  TWorkspace Workspace;
  std::vector<String> Calls;
  bool FoldersApart = true;
  bool FailOpen = false;
};

class CommandLineRunTest : public BatchRunTest {
 protected:
  CommandLineRunTest() {
    project_ = dir_.File(u"app.kvwproj");
    WriteFileAtomically(project_, "");
    cmdLine_.FFileName = project_;
    cmdLine_.FLogFileName = dir_.File(u"logs/log.txt");
    cmdLine_.FOutputFileName = dir_.File(u"out/out.txt");
    cmdLine_.FBatchMode = true;
  }

  void Run(TRqvCommandMode Mode) {
    cmdLine_.FMode = Mode;
    TBatchRun(cmdLine_, host_).Execute();
  }
  testing::ScopedTempDir dir_;
  String project_;
  TRqvCommandLine cmdLine_;
  TRecordingHost host_;
};

TEST_F(CommandLineRunTest, ThePseudoTranslationBuildsEveryProjectInTurnAndThenUpdates) {
  host_.Workspace = SmallWorkspace(u"one");
  host_.Workspace.Projects.push_back(SmallWorkspace(u"two").Projects[0]);
  Run(ecmEggInteg);
  EXPECT_EQ(host_.Calls, (std::vector<String>{u"open app.kvwproj", u"folders", u"workspace", u"progress Egging... 3",
                                              u"progress Egging... 3", u"update"}));
  std::vector<String> built;
  for (const TListed& each : listed_) {
    EXPECT_EQ(each.EventType, leEggBuild);
    built.insert(built.end(), each.Files.begin(), each.Files.end());
  }
  EXPECT_EQ(built, (std::vector<String>{u"one/a1", u"one/a2", u"one/b1", u"two/a1", u"two/a2", u"two/b1"}));
  ASSERT_EQ(cmdLine_.FLogStrings.Count(), 1);
  EXPECT_TRUE(cmdLine_.FLogStrings.Strings(0).starts_with(u"** ")) << "the time stamp of a pseudo-translation run";
  EXPECT_EQ(cmdLine_.FErrorCount, 0);
  EXPECT_TRUE(DirectoryExists(dir_.File(u"logs")));
  EXPECT_TRUE(DirectoryExists(dir_.File(u"out")));
}

TEST_F(CommandLineRunTest, AnUpdateRunOpensTheProjectAndUpdatesOnly) {
  Run(ecmIntegration);
  EXPECT_EQ(host_.Calls, (std::vector<String>{u"open app.kvwproj", u"update"}));
  ASSERT_EQ(cmdLine_.FLogStrings.Count(), 1);
  EXPECT_TRUE(cmdLine_.FLogStrings.Strings(0).starts_with(u"[")) << "the time stamp of an update run";
}

// Whatever keeps a run from going through ends logged and counted, and
// nothing after it is asked of the host.
TEST_F(CommandLineRunTest, WhatStopsARunIsLoggedAndNothingAfterItRuns) {
  struct TCase {
    const char* Name;
    std::function<void()> Arrange;
    std::vector<String> Calls;
    // The log; after the time stamp when Stamped.
    std::vector<String> Log;
    bool Stamped;
  };
  const String missing = dir_.File(u"gone.kvwproj");
  const std::vector<TCase> cases = {
      {"an invalid command line", [&] { cmdLine_.FInvalid = true; }, {}, {u"** " + sRQVInvalidCmdLine, u"\r\n"}, false},
      {"a missing project",
       [&] { cmdLine_.FFileName = missing; },
       {},
       {u"** Exception:" + Format(sRQVFileNotFound, {missing}), u"\r\n"},
       true},
      {"no output name",
       [&] { cmdLine_.FOutputFileName = u""; },
       {},
       {u"** Exception:" + sRQVNoOutputFileName, u"\r\n"},
       true},
      {"a project that cannot be opened",
       [&] { host_.FailOpen = true; },
       {u"open app.kvwproj"},
       {u"** Exception:unreadable", u"\r\n"},
       true},
      {"languages sharing a folder", [&] { host_.FoldersApart = false; }, {u"open app.kvwproj", u"folders"}, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    host_.Calls.clear();
    host_.FailOpen = false;
    host_.FoldersApart = true;
    cmdLine_.FLogStrings.Clear();
    cmdLine_.FErrorCount = 0;
    cmdLine_.FInvalid = false;
    cmdLine_.FFileName = project_;
    cmdLine_.FOutputFileName = dir_.File(u"out/out.txt");
    c.Arrange();
    Run(ecmEggInteg);
    EXPECT_EQ(host_.Calls, c.Calls);
    std::vector<String> log;
    for (Integer i = c.Stamped ? 1 : 0; i < cmdLine_.FLogStrings.Count(); ++i)
      log.push_back(cmdLine_.FLogStrings.Strings(i));
    EXPECT_EQ(log, c.Log);
    EXPECT_EQ(cmdLine_.FErrorCount, c.Log.empty() ? 0 : 1);
  }
}

// Files of the test translator: a translation file of "x" in a language's
// folder is "x" there, and reads as one translated and two untranslated
// items once it exists.
class TTranslatedFileType : public TUVOTestFileType {
 public:
  TTranslatedFileType(const String& Name, const String& Ext)
      : TUVOTestFileType(Name, Ext, Name, pantil::clBlue, false), FUpdater(new TTestTranslatorUpdater()) {}
  ComPtr<IUVOTranslatorUpdater> GetUpdater() override { return FUpdater; }
  TFileStats GetStats(const String& Name, bool) override {
    if (!FileExists(Name)) throw Exception(u"no file");
    TFileStats stats;
    stats.Translated = 1;
    stats.UnTranslated = 2;
    return stats;
  }

 private:
  ComPtr<IUVOTranslatorUpdater> FUpdater;
};

class WorkspaceBuildTest : public ::testing::Test {
 protected:
  WorkspaceBuildTest() {
    for (const ComPtr<IUVOFileType>& type : types_) RegisterUVOFileType(type);
  }

  // Source Name in the test folder, and its German translation file.
  void Source(const String& Name, bool Translated) {
    WriteFileAtomically(dir_.File(Name), "x");
    if (Translated) {
      ForceDirectories(dir_.File(u"de"));
      WriteFileAtomically(dir_.File(u"de/" + Name), "x");
    }
  }

  testing::ApplicationScope app_;
  testing::ScopedTempDir dir_;
  TStartedUnits units_{"Uvowqe"};
  const std::vector<ComPtr<IUVOFileType>> types_ = {ComPtr<IUVOFileType>(new TTranslatedFileType(u"Zed", u".zed")),
                                                    ComPtr<IUVOFileType>(new TTranslatedFileType(u"Src", u".src"))};
};

// Every level comes in the order of its names; a file type is listed once a
// source is of it, and a translation file only once it exists and is no
// source of the project.
TEST_F(WorkspaceBuildTest, EveryLevelComesInNameOrderWithTheTranslationFilesThatExist) {
  Source(u"b.src", true);
  Source(u"a.src", true);
  Source(u"c.src", false);
  Source(u"y.zed", false);
  TUVOBaseProjectFileList projects;
  for (const char16_t* name : {u"", u""}) {
    TUVOBaseProjectFile& project = projects.Add(name);
    project.SetBaseLang(kEnglish);
    project.AddLang(kGerman).SetXlatPath(u"de/");
    for (const char16_t* file : {u"b.src", u"c.src", u"a.src", u"y.zed"}) project.SourceFiles().AddPair(file, u"", u"");
  }
  // The second project translates into its own folder: its sources.
  projects.GetProject(1).GetLang(0).SetXlatPath(u"./");
  std::vector<String> reported;
  TRecordingProgress progress;
  const TWorkspace workspace =
      BuildWorkspace({projects, {u"zeta", u"alpha"}, IncludeTrailingPathDelimiter(dir_.Path())}, progress,
                     [&](const String& Message) { reported.push_back(Message); });
  ASSERT_EQ(workspace.Projects.size(), 2u);
  EXPECT_EQ(workspace.Projects[0].Name, u"alpha");
  const TWorkspaceLanguage& german = workspace.Projects[1].Languages.at(0);
  EXPECT_EQ(german.Name, LCIDToLangName(kGerman));
  ASSERT_EQ(german.Types.size(), 2u);
  EXPECT_EQ(german.Types[0].Type->GetDesc(), u"Src");
  std::vector<String> files;
  for (const TWorkspaceFile& file : german.Types[0].Files) {
    files.push_back(ExtractFileName(file.Path));
    EXPECT_EQ(file.XCount, 1);
    EXPECT_EQ(file.UnXCount, 2);
  }
  EXPECT_EQ(files, (std::vector<String>{u"a.src", u"b.src"}));
  EXPECT_TRUE(german.Types[1].Files.empty()) << "no translation file of y yet";
  EXPECT_EQ(reported.size(), 4u) << "each source of the project translating into its own folder";
  for (const TWorkspaceFileType& type : workspace.Projects[0].Languages.at(0).Types) EXPECT_TRUE(type.Files.empty());
  EXPECT_EQ(progress.Steps.size(), 8u) << "a step per source and language";
  EXPECT_EQ(WorkspaceSteps(projects), 8);
}

TEST_F(WorkspaceBuildTest, AStoppedBuildEndsWithWhatItHas) {
  Source(u"a.src", true);
  Source(u"b.src", true);
  TUVOBaseProjectFileList projects;
  for (const char16_t* name : {u"", u""}) {
    TUVOBaseProjectFile& project = projects.Add(name);
    project.AddLang(kGerman).SetXlatPath(u"de/");
    for (const char16_t* file : {u"a.src", u"b.src"}) project.SourceFiles().AddPair(file, u"", u"");
  }
  TRecordingProgress progress(1);
  const TWorkspace workspace = BuildWorkspace({projects, {u"one", u"two"}, IncludeTrailingPathDelimiter(dir_.Path())},
                                              progress, [](const String&) {});
  ASSERT_EQ(workspace.Projects.size(), 1u);
  ASSERT_EQ(workspace.Projects[0].Languages.at(0).Types.size(), 1u);
  EXPECT_TRUE(workspace.Projects[0].Languages[0].Types[0].Files.empty()) << "stopped at its first file";
}

}  // namespace
}  // namespace uvobase::testbatchrun
