// The runs over the translation files of the open projects, apart from the
// window that shows them: a batch operation handed to the file types group
// by group, the update run of every project and language, and the batch run
// the command line asks for ("-I" updates every translation file of the
// project, "-E" makes a pseudo-translation build of it first), which logs
// instead of showing anything.
#pragma once

#include <memory>
#include <vector>

#include "translation/manager/uvobatchprogress.h"
#include "translation/manager/uvomainform_cmdline.h"
#include "translation/manager/uvoworkspace.h"
#include "translation/model/uvoprojectfile.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

// Asked before a pseudo-translation build, unless it runs from the command
// line.
inline const String sRQVEggBuildQuestion = u"创建 Egg 构建吗？";

// Hands the files of each group to its file type's batch operation
// EventType with UserData, until Progress is stopped; Progress finishes
// when it was not.
void RunListRequest(const std::vector<TWorkspaceFileGroup>& Groups, TListEventType EventType, Pointer UserData,
                    IBatchProgress& Progress);

// Brings every translation file of every project and language of Projects
// up to date with its source file: per project and language, every
// registered file type's updater gets the project's source files of its
// type (by type name, else by extension). A project without file name is
// rooted in RootDir. A listed source missing on disk is an error of
// Progress, once per project, and handed to no updater.
void UpdateTranslations(const TUVOBaseProjectFileList& Projects, const String& RootDir, TStats& Stats,
                        IUpdateProgress& Progress);

// What a batch run asks of the manager it runs in.
class IBatchHost {
 public:
  virtual ~IBatchHost() = default;
  // Opens the project file the command line names; raises when it cannot.
  virtual void OpenProject(const String& FileName) = 0;
  // False, with an error for each project concerned, when two languages of
  // a project share one translation folder.
  virtual bool LanguageFoldersApart() = 0;
  // The workspace of the open projects, as the manager shows it.
  virtual const TWorkspace& ShowWorkspace() = 0;
  // The progress of a batch operation over Total files under Title, ended
  // when it goes.
  virtual std::unique_ptr<IBatchProgress> StartProgress(const String& Title, Integer Total) = 0;
  // Brings every translation file of the open projects up to date, as the
  // update run does, without showing its statistics.
  virtual void RunUpdaters() = 0;
};

// The batch run of a command line: whatever happens, what went wrong ends
// in the command line's log.
class TBatchRun {
 public:
  TBatchRun(TRqvCommandLine& CmdLine, IBatchHost& Host) : FCmdLine(CmdLine), FHost(Host) {}
  // Logs an invalid command line; otherwise runs "-I" or "-E", an
  // exception ending the run as a logged error.
  void Execute();

 private:
  // Stamps the log, checks the names of the command line, makes the log's
  // and the output's folders and opens the project; false when the log's
  // folder cannot be made (nothing is processed then).
  bool Prepare(const String& StampFormat);
  void Integrate();
  // Every project of the workspace gets its pseudo-translation build, then
  // the updaters run.
  void EggIntegrate();

  TRqvCommandLine& FCmdLine;
  IBatchHost& FHost;
};

}  // namespace uvobase
