// The manager's command line: which batch run it asks for, the project, log
// and output files it names, and the log a batch run collects instead of
// showing anything.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/tobject.h"

namespace uvobase {

using namespace rtl;

// The manager's own errors: unknown project files, bad command lines.
RTL_DECLARE_EXCEPTION(ERQVException, Exception);

enum TRqvCommandMode { ecmNone, ecmIntegration, ecmEggInteg };

inline const String sRQVFileNotFound = u"文件没找到: \"%s\"";
inline const String sRQVInvalidCmdLine = u"无效命令行";
inline const String sRQVNoLogFileName = u"无效命令行. 缺少记录文件名。";
inline const String sRQVNoOutputFileName = u"无效命令行. 缺少输出文件名。";
inline const String sRQVCannotCreateDir = u"不能创建目录 %s。";
inline const String sRQVException = u"Exception:%s";
inline const String sRQVIntegrationTools =
    u"IntegrationTools key no longer used. Please use --translation commandline option";

class TRqvCommandLine : public TObject {
 public:
  // Walks ParamStr(1..ParamCount). Options are compared in upper case;
  // names keep their spelling. Every argument is read before an invalid
  // option raises ERQVException "无效命令行", so that a batch switch anywhere
  // on the line makes the run a batch run that logs the error. With a
  // project name, it becomes a full path and empty log and output names
  // become "log.txt" and "out.txt" in the project's folder.
  void ParseCmdLine();
  // In batch mode: appends the run's lines to the log file (after the
  // earlier runs and an empty line), the file written whole or not at all.
  // A log that cannot be written sets FErrorCount to 1 and says so on
  // standard error. Nothing in interactive mode.
  void WriteLog();
  // A counted error of the log: "** " and the message, then two empty
  // lines.
  void LogError(const String& Message);
  // The log's text for the file: one entry per line, CR LF line breaks.
  std::string LogBytes() const;
  // The process's exit status: the number of errors, capped at the largest
  // status a process can end with, so that no count of errors reads as a
  // clean run once only its low 8 bits are left.
  Integer ExitCode() const;

  TRqvCommandMode FMode = ecmNone;
  bool FBatchMode = false;
  String FFileName;
  String FLogFileName;
  String FOutputFileName;
  TStringList FLogStrings;
  Integer FErrorCount = 0;
  // An argument that is no option was met.
  bool FInvalid = false;
};

}  // namespace uvobase
