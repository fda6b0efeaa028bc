// Building the workspace from the open projects, and the groups of files
// below a place in it.
#include "translation/manager/uvoworkspace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

namespace {

// A file on disk by its device and node: another spelling of its name, or
// a link to it, is the same file.
using TFileIdentity = std::pair<std::uintmax_t, std::uintmax_t>;
std::optional<TFileIdentity> IdentityOf(const String& Name) {
  struct stat info {};
  if (::stat(StringToUtf8(Name).c_str(), &info) != 0) return std::nullopt;
  return TFileIdentity{info.st_dev, info.st_ino};
}

// Each level in the order of its names, as the tree lists them; equal names
// keep the order they were found in.
template <typename T, typename Name>
void SortByName(std::vector<T>& Items, Name NameOf) {
  std::stable_sort(Items.begin(), Items.end(),
                   [&](const T& A, const T& B) { return AnsiCompareStr(NameOf(A), NameOf(B)) < 0; });
}

void Sort(TWorkspace& Workspace) {
  SortByName(Workspace.Projects, [](const TWorkspaceProject& P) { return P.Name; });
  for (TWorkspaceProject& project : Workspace.Projects) {
    SortByName(project.Languages, [](const TWorkspaceLanguage& L) { return L.Name; });
    for (TWorkspaceLanguage& language : project.Languages) {
      SortByName(language.Types, [](const TWorkspaceFileType& T) { return T.Type->GetDesc(); });
      for (TWorkspaceFileType& type : language.Types)
        SortByName(type.Files, [](const TWorkspaceFile& F) { return WorkspaceFileName(F.Path); });
    }
  }
}

// One build: its source, where it reports, and the files it could not read.
class TWorkspaceBuild {
 public:
  TWorkspaceBuild(const TWorkspaceSource& Source, IBatchProgress& Progress,
                  const std::function<void(const String&)>& Report, TWorkspace& Workspace)
      : FSource(Source), FProgress(Progress), FReport(Report), FWorkspace(Workspace) {}

  void Run() {
    for (Integer p = 0; p < FSource.Projects.Count() && !FProgress.Stopped(); ++p) {
      const TUVOBaseProjectFile& project = FSource.Projects.GetProject(p);
      TWorkspaceProject& node = FWorkspace.Projects.emplace_back();
      node.Name = FSource.Names[static_cast<std::size_t>(p)];
      for (Integer l = 0; l < project.LangCount() && !FProgress.Stopped(); ++l) {
        TWorkspaceLanguage& language = node.Languages.emplace_back();
        language.Name = LCIDToLangName(project.GetLang(l).LocaleID());
        for (Integer t = 0; t < UVOFileTypes->Count() && !FProgress.Stopped(); ++t)
          AddType(project, project.GetLang(l), UVOFileTypes->GetUVOFileType(t), language);
      }
    }
  }

 private:
  // The translation files of Type's sources for Lang; the type is listed
  // once one source is of it, files or not.
  void AddType(const TUVOBaseProjectFile& Project, const TUVOLang& Lang, const ComPtr<IUVOFileType>& Type,
               TWorkspaceLanguage& Language) {
    const TUVOStringPairList& files = Project.SourceFiles();
    const String baseDir = Project.FileName().empty() ? FSource.RootDir : ExtractFilePath(Project.FileName());
    const String xlatDir = AbsoluteFileName(baseDir, Lang.XlatPath(), u"");
    std::set<TFileIdentity> sources;
    for (Integer i = 0; i < files.Count(); ++i)
      if (const auto identity = IdentityOf(AbsoluteFileName(baseDir, files.Strings(i), u""))) sources.insert(*identity);
    TWorkspaceFileType* group = nullptr;
    for (Integer i = 0; i < files.Count(); ++i) {
      if (Type->GetExts()->IndexOf(AnsiUpperCase(ExtractFileExt(files.Strings(i)))) < 0) continue;
      if (group == nullptr) {
        group = &Language.Types.emplace_back();
        group->Type = Type;
      }
      const String source = AbsoluteFileName(baseDir, files.Strings(i), u"");
      const String path = Type->GetUpdater()->GetXlatFileName(source, xlatDir, baseDir, nullptr);
      if (!FProgress.Step(path)) break;
      // Whatever its notes record as their original, a translation file
      // that is one of the project's sources is never listed, so no command
      // of the workspace writes over it.
      if (const auto identity = IdentityOf(path); identity && sources.contains(*identity)) {
        FReport(Format(sRQVXlatIsSource, {LCIDToLangName(Lang.LocaleID()), path}));
        continue;
      }
      if (const std::optional<TWorkspaceFile> file = Read(Type, path)) group->Files.push_back(*file);
    }
  }

  // The file with its counts; nothing for a file not made yet or, with
  // the empty-items option, one without items.
  std::optional<TWorkspaceFile> Read(const ComPtr<IUVOFileType>& Type, const String& Path) {
    TFileStats stats;
    try {
      stats = Type->GetStats(Path, true);
    } catch (const Exception&) {
      // A translation file not made yet has nothing to show: the next run
      // of the updaters makes it. One that is there but cannot be read
      // counts as unknown, and the build goes on with the others.
      if (!FileExists(Path)) return std::nullopt;
      stats.Translated = -1;
      stats.UnTranslated = -1;
    }
    if (UVOINTOptionProps->HideEmptyItems->Value() && stats.Translated == 0 && stats.UnTranslated == 0)
      return std::nullopt;
    if (stats.Translated == -1) {
      FWorkspace.Unreadable.push_back(Path);
      UVOAssert(Format(sRQVNoFileStats, {Path}), false);
      return TWorkspaceFile{Path, -1, -1};
    }
    return TWorkspaceFile{Path, stats.Translated, stats.UnTranslated};
  }

  const TWorkspaceSource& FSource;
  IBatchProgress& FProgress;
  const std::function<void(const String&)>& FReport;
  TWorkspace& FWorkspace;
};

void AddGroup(const TWorkspaceFileType& Type, std::vector<TWorkspaceFileGroup>& Groups) {
  TWorkspaceFileGroup& group = Groups.emplace_back();
  group.Type = Type.Type;
  for (const TWorkspaceFile& file : Type.Files) group.Files.push_back(file.Path);
}

void AddGroups(const TWorkspaceLanguage& Language, std::vector<TWorkspaceFileGroup>& Groups) {
  for (const TWorkspaceFileType& type : Language.Types) AddGroup(type, Groups);
}

template <typename T>
const T* At(const std::vector<T>& Items, Integer Index) {
  return Index >= 0 && Index < static_cast<Integer>(Items.size()) ? &Items[static_cast<std::size_t>(Index)] : nullptr;
}

}  // namespace

String WorkspaceFileName(const String& Path) {
  return ChangeFileExt(ExtractFileName(Path), u"");
}

Integer WorkspaceSteps(const TUVOBaseProjectFileList& Projects) {
  Integer steps = 0;
  for (Integer p = 0; p < Projects.Count(); ++p) {
    const TUVOBaseProjectFile& project = Projects.GetProject(p);
    steps += project.SourceFiles().Count() * project.LangCount();
  }
  return steps;
}

TWorkspace BuildWorkspace(const TWorkspaceSource& Source, IBatchProgress& Progress,
                          const std::function<void(const String&)>& Report) {
  TWorkspace workspace;
  TWorkspaceBuild(Source, Progress, Report, workspace).Run();
  Sort(workspace);
  return workspace;
}

std::vector<TWorkspaceFileGroup> FilesBelow(const TWorkspace& Workspace, const TWorkspacePlace& Place) {
  std::vector<TWorkspaceFileGroup> groups;
  const TWorkspaceProject* project = At(Workspace.Projects, Place.Project);
  if (project == nullptr) return groups;
  const TWorkspaceLanguage* language = At(project->Languages, Place.Language);
  if (language == nullptr) {
    for (const TWorkspaceLanguage& each : project->Languages) AddGroups(each, groups);
    return groups;
  }
  const TWorkspaceFileType* type = At(language->Types, Place.Type);
  if (type == nullptr) {
    AddGroups(*language, groups);
    return groups;
  }
  const TWorkspaceFile* file = At(type->Files, Place.File);
  if (file == nullptr) {
    AddGroup(*type, groups);
    return groups;
  }
  groups.push_back({type->Type, {file->Path}});
  return groups;
}

Integer FileCount(const std::vector<TWorkspaceFileGroup>& Groups) {
  Integer count = 0;
  for (const TWorkspaceFileGroup& group : Groups) count += static_cast<Integer>(group.Files.size());
  return count;
}

}  // namespace uvobase
