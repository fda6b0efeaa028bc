// The runs over many translation files: a batch operation group by group,
// the update run, and the batch run of the command line.
#include "translation/manager/uvobatchrun.h"

#include <filesystem>
#include <system_error>

#include "platform/rtl/clock.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

namespace {

// Creates Dir (one level) unless it exists.
bool MakeDirectory(const String& Dir) {
  if (Dir.empty() || DirectoryExists(Dir)) return true;
  std::error_code error;
  return std::filesystem::create_directory(std::filesystem::path(StringToUtf8(Dir)), error);
}

// The source files of Project found on disk, by their place in its list;
// one the project lists but the disk lacks is empty, with an error.
std::vector<String> FoundSources(const TUVOBaseProjectFile& Project, const String& BaseDir, IUpdateProgress& Progress) {
  const TUVOStringPairList& sources = Project.SourceFiles();
  std::vector<String> found(static_cast<std::size_t>(sources.Count()));
  for (Integer i = 0; i < sources.Count(); ++i) {
    const String name = AbsoluteFileName(BaseDir, sources.Strings(i), u"");
    if (FileExists(name)) {
      found[static_cast<std::size_t>(i)] = name;
    } else {
      Progress.Error(Format(sRQVFileNotFound, {name}));
    }
  }
  return found;
}

// The found sources whose file type is the one registered at Type: by the
// type named beside the source, else by its extension.
void SourcesOfType(const TUVOStringPairList& Sources, const std::vector<String>& Found, Integer Type, TStrings& Files) {
  for (Integer i = 0; i < Sources.Count(); ++i) {
    Integer index = UVOFileTypes->IndexOf(Sources.Get2(i));
    if (index < 0) index = UVOFileTypes->ExtIndexOf(AnsiUpperCase(ExtractFileExt(Sources.Strings(i))));
    const String& name = Found[static_cast<std::size_t>(i)];
    if (index == Type && !name.empty()) Files.Add(name);
  }
}

}  // namespace

void RunListRequest(const std::vector<TWorkspaceFileGroup>& Groups, TListEventType EventType, Pointer UserData,
                    IBatchProgress& Progress) {
  TUVOListRequestData request{ProgressData(Progress), UserData};
  TStringList files;
  for (const TWorkspaceFileGroup& group : Groups) {
    if (Progress.Stopped()) return;
    files.Clear();
    for (const String& file : group.Files) files.Add(file);
    group.Type->List(EventType, &files, &request, ProgressCallBack());
  }
  if (!Progress.Stopped()) Progress.Finished();
}

void UpdateTranslations(const TUVOBaseProjectFileList& Projects, const String& RootDir, TStats& Stats,
                 IUpdateProgress& Progress) {
  for (Integer p = 0; p < Projects.Count(); ++p) {
    const TUVOBaseProjectFile& project = Projects.GetProject(p);
    Progress.NextStep();
    const String baseDir = project.FileName().empty() ? RootDir : ExtractFilePath(project.FileName());
    const std::vector<String> found = FoundSources(project, baseDir, Progress);
    for (Integer l = 0; l < project.LangCount(); ++l) {
      const TUVOLang& lang = project.GetLang(l);
      ++Stats.LangCount;
      const String xlatDir = AbsoluteFileName(baseDir, lang.XlatPath(), u"");
      for (Integer t = 0; t < UVOFileTypes->Count(); ++t) {
        TStringList files;
        SourcesOfType(project.SourceFiles(), found, t, files);
        UVOFileTypes->GetUVOFileType(t)->GetUpdater()->Execute(&files, u"", u"", baseDir, xlatDir, Stats, false,
                                                               project.BaseLang(), lang.LocaleID(),
                                                               ProgressData(Progress), ProgressCallBack());
      }
      Progress.NextStep();
    }
  }
}

void TBatchRun::Execute() {
  if (FCmdLine.FInvalid) {
    FCmdLine.LogError(sRQVInvalidCmdLine);
    return;
  }
  try {
    if (FCmdLine.FMode == ecmIntegration) {
      Integrate();
    } else {
      EggIntegrate();
    }
  } catch (const Exception& E) {
    FCmdLine.LogError(Format(sRQVException, {E.Message}));
  } catch (const std::exception& E) {
    FCmdLine.LogError(Format(sRQVException, {Utf8ToString(E.what())}));
  }
}

bool TBatchRun::Prepare(const String& StampFormat) {
  // What start-up reported already comes after the run's time stamp.
  FCmdLine.FLogStrings.Insert(0, Format(StampFormat, {DateTimeToStr(Now())}));
  if (FCmdLine.FFileName.empty()) return true;
  if (!FileExists(FCmdLine.FFileName)) throw ERQVException(Format(sRQVFileNotFound, {FCmdLine.FFileName}));
  if (FCmdLine.FLogFileName.empty()) throw ERQVException(sRQVNoLogFileName);
  if (FCmdLine.FOutputFileName.empty()) throw ERQVException(sRQVNoOutputFileName);
  const String logDir = ExtractFileDir(FCmdLine.FLogFileName);
  if (!FileExists(FCmdLine.FLogFileName) && !MakeDirectory(logDir)) {
    FCmdLine.LogError(Format(sRQVCannotCreateDir, {logDir}));
    return false;
  }
  const String outputDir = ExtractFileDir(FCmdLine.FOutputFileName);
  if (!MakeDirectory(outputDir)) throw ERQVException(Format(sRQVCannotCreateDir, {outputDir}));
  FHost.OpenProject(FCmdLine.FFileName);
  return true;
}

void TBatchRun::Integrate() {
  if (Prepare(u"[%s]")) FHost.RunUpdaters();
}

void TBatchRun::EggIntegrate() {
  // The pseudo-translation writes the notes as the updaters do.
  if (!Prepare(u"** %s **") || !FHost.LanguageFoldersApart()) return;
  const TWorkspace& workspace = FHost.ShowWorkspace();
  // Every project of a group gets its build, not only the first.
  std::vector<std::vector<TWorkspaceFileGroup>> projects;
  for (Integer p = 0; p < static_cast<Integer>(workspace.Projects.size()); ++p)
    projects.push_back(FilesBelow(workspace, {p}));
  for (const std::vector<TWorkspaceFileGroup>& groups : projects) {
    const std::unique_ptr<IBatchProgress> progress = FHost.StartProgress(sEgging, FileCount(groups));
    RunListRequest(groups, leEggBuild, nullptr, *progress);
  }
  FHost.RunUpdaters();
}

}  // namespace uvobase
