// The workspace: the translation files of the open projects as the
// workspace tree shows them and the batch operations walk them. Each
// project holds its languages, each language the file types its project's
// source files belong to, and each file type the translation files of those
// sources for that language, every level in the order of its names.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/system.h"
#include "translation/manager/uvobatchprogress.h"
#include "translation/model/uvoprojectfile.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

using namespace rtl;

inline const String sRQVNoFileStats = u"无法获取文件的状态信息： %s";
inline const String sRQVXlatIsSource = u"语言 %s 的翻译文件 %s 就是工程的源文件：不列出，也不写入。";

struct TWorkspaceFile {
  String Path;
  // Translated and untranslated items; -1 each when the file's statistics
  // could not be read.
  Integer XCount = 0;
  Integer UnXCount = 0;
};

struct TWorkspaceFileType {
  ComPtr<IUVOFileType> Type;
  std::vector<TWorkspaceFile> Files;
};

struct TWorkspaceLanguage {
  String Name;
  std::vector<TWorkspaceFileType> Types;
};

struct TWorkspaceProject {
  String Name;
  std::vector<TWorkspaceLanguage> Languages;
};

struct TWorkspace {
  std::vector<TWorkspaceProject> Projects;
  // The translation files whose statistics could not be read.
  std::vector<String> Unreadable;
};

// A place in the workspace by its indexes; -1 from some level down stands
// for everything below the level above.
struct TWorkspacePlace {
  Integer Project = -1;
  Integer Language = -1;
  Integer Type = -1;
  Integer File = -1;
};

// The translation files of one file type that a batch operation gets at
// once.
struct TWorkspaceFileGroup {
  ComPtr<IUVOFileType> Type;
  std::vector<String> Files;
};

// What the workspace is made of: the open projects with the names they are
// shown under, and the folder that roots a project without a file name.
struct TWorkspaceSource {
  const TUVOBaseProjectFileList& Projects;
  std::vector<String> Names;
  String RootDir;
};

// The name a file of the workspace is shown and ordered by: its file name
// without extension.
String WorkspaceFileName(const String& Path);

// The steps of building the workspace: one per source file and language.
Integer WorkspaceSteps(const TUVOBaseProjectFileList& Projects);

// The workspace of Source's projects with every registered file type. A
// step of Progress for each source file of a type per language; a stopped
// Progress ends the build with what it has. A translation file that is one
// of the project's sources is left out with an error to Report; one not
// made yet, and with the empty-items option one without items, too.
TWorkspace BuildWorkspace(const TWorkspaceSource& Source, IBatchProgress& Progress,
                          const std::function<void(const String&)>& Report);

// The groups of files below Place, in the workspace's order: every file
// type below it with all its files, or the one file it names.
std::vector<TWorkspaceFileGroup> FilesBelow(const TWorkspace& Workspace, const TWorkspacePlace& Place);

// The files of Groups together.
Integer FileCount(const std::vector<TWorkspaceFileGroup>& Groups);

}  // namespace uvobase
