// The command line and the log: reading the arguments, the window's
// message routines, which write to the log in a batch run, its handler of
// unhandled exceptions, and what the window does for a batch run.
#include "translation/manager/uvomainform_cmdline.h"

#include <algorithm>
#include <cstdio>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "translation/manager/uvomainform.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sLogName = u"log.txt";
const String sOutputName = u"out.txt";
const String sIntegrationToolsValue = u"IntegrationTools";
const String sRQVAddingFromDir = u"正在从目录添加文件...";
const String sRQVRunning = u"正在运行程序...";

// The largest exit status that survives the process's end whole.
constexpr Integer kMaxExitCode = 255;

// The command line read at the unit's start-up, until the window takes it.
std::unique_ptr<TRqvCommandLine> StartCmdLine;

// A command line read from the process's arguments; an invalid option is
// remembered in it (FInvalid) rather than raised.
std::unique_ptr<TRqvCommandLine> ReadCommandLine() {
  auto cmdLine = std::make_unique<TRqvCommandLine>();
  try {
    cmdLine->ParseCmdLine();
  } catch (const ERQVException&) {
  }
  return cmdLine;
}

}  // namespace

void TRqvCommandLine::ParseCmdLine() {
  FMode = ecmNone;
  FBatchMode = false;
  FInvalid = false;
  const Integer count = ParamCount();
  // The name after an option, or nothing after the last argument.
  const auto next = [&](Integer& i) { return ++i <= count ? ParamStr(i) : String(); };
  String projectName;
  for (Integer i = 1; i <= count; ++i) {
    const String arg = ParamStr(i);
    const String option = UpperCase(arg);
    if (option == u"-I") {
      FMode = ecmIntegration;
      FBatchMode = true;
    } else if (option == u"-E") {
      FMode = ecmEggInteg;
      FBatchMode = true;
    } else if (option == u"-L" || option == u"--LOG") {
      FLogFileName = next(i);
    } else if (option == u"-O" || option == u"--OUTPUT") {
      FOutputFileName = next(i);
    } else if (option == u"-T" || option == u"--TRANSLATOR" || option == u"--NOMERGE") {
      // The environment reads these itself.
    } else if (arg.starts_with(u'-')) {
      FInvalid = true;
    } else {
      projectName = arg;
    }
  }
  if (!projectName.empty()) {
    FFileName = ExpandFileName(projectName);
    const String directory = ExtractFilePath(FFileName);
    if (FLogFileName.empty()) FLogFileName = directory + sLogName;
    if (FOutputFileName.empty()) FOutputFileName = directory + sOutputName;
  }
  if (FInvalid) throw ERQVException(sRQVInvalidCmdLine);
}

void TRqvCommandLine::LogError(const String& Message) {
  ++FErrorCount;
  FLogStrings.Add(u"** " + Message);
  FLogStrings.Add(u"\r\n");
}

std::string TRqvCommandLine::LogBytes() const {
  std::string bytes;
  for (Integer i = 0; i < FLogStrings.Count(); ++i) bytes += StringToUtf8(FLogStrings.Strings(i)) + "\r\n";
  return bytes;
}

Integer TRqvCommandLine::ExitCode() const {
  return std::min(FErrorCount, kMaxExitCode);
}

void TRqvCommandLine::WriteLog() {
  if (!FBatchMode) return;
  try {
    if (FLogFileName.empty()) throw ERQVException(sRQVNoLogFileName);
    // Each run follows the earlier ones after an empty line, also when the
    // old log does not end its last line.
    std::string separator;
    if (FileExists(FLogFileName)) {
      TFileStream old(FLogFileName, fmOpenRead);
      char last = '\n';
      if (old.Seek(-1, soEnd) >= 0) old.Read(&last, 1);
      separator = last == '\n' ? "\r\n" : "\r\n\r\n";
    }
    AppendFileAtomically(FLogFileName, separator + LogBytes());
  } catch (const Exception& E) {
    FErrorCount = 1;
    std::fprintf(stderr, "%s\n", StringToUtf8(E.Message).c_str());
  }
}

bool TUVOfrmMain::BatchMode() const {
  return FCmdLine && FCmdLine->FBatchMode;
}

void TUVOfrmMain::ShowRQVError(const String& Msg) {
  if (BatchMode()) {
    FCmdLine->LogError(Msg);
  } else if (!InIDE) {
    MessageDlg(Msg, mtError, {mbOK}, 0);
  }
}

void TUVOfrmMain::ShowRQVMessage(const String& Msg) {
  if (BatchMode()) {
    FCmdLine->FLogStrings.Add(Msg);
    UpdateStatusBar(Msg);
  } else {
    ShowMessage(Msg);
  }
}

bool TUVOfrmMain::SenderIsCmdLine(TObject* Sender) const {
  return BatchMode() && Sender == FCmdLine.get();
}

void TUVOfrmMain::ApplicationEventsException(TObject*, Exception* E) {
  if (InIDE) return;
  if (BatchMode()) {
    ShowRQVError(E->Message);
  } else {
    MessageDlg(E->Message, mtError, {mbOK}, 0);
  }
}

void TUVOfrmMain::ExecuteCmdLine() {
  if (!FCmdLine || FCmdLine->FBatchMode) return;
  if (FCmdLine->FInvalid) throw ERQVException(sRQVInvalidCmdLine);
  if (!FCmdLine->FFileName.empty()) OpenFile(FCmdLine->FFileName);
  if (bIntegrationTools) {
    for (TMenuItem* item : {TranslatorsMenu, OptionsMakeDictionaryItem, WorkspaceEggBuildItem,
                            WorkspaceMakeDictionaryItem, WorkspaceRecreateXlatItem})
      item->SetVisible(true);
  }
}

void TUVOfrmMain::RunBatch() {
  if (!BatchMode()) return;
  TBatchRun(*FCmdLine, *this).Execute();
  // Closing the window writes the log and sets the exit code.
  PostMessage(Handle(), WM_CLOSE, 0, 0);
}

const TWorkspace& TUVOfrmMain::ShowWorkspace() {
  pcExternalTM->SetActivePage(tsEnv);
  DoEvents();
  pcExternalTM->SetActivePage(tsWorkspace);
  pcExternalTMChange(this);
  DoEvents();
  return FWorkspace;
}

void TUVOfrmMain::RunUpdaters() {
  pcExternalTM->SetActivePage(tsEnv);
  DoEvents();
  pcProject->SetActivePage(tsProjFiles);
  DoEvents();
  UpdateStatusBar(sRQVAddingFromDir);
  UpdateStatusBar(sRQVRunning);
  ProjectRunUpdatersExecute(FCmdLine.get());
}

std::unique_ptr<TRqvCommandLine> TakeCommandLine() {
  if (InIDE) return nullptr;
  return StartCmdLine ? std::move(StartCmdLine) : ReadCommandLine();
}

namespace uvomainform {

void Initialize() {
  RQVStatusTexts = {sRQVNeverRun, sRQVAlwaysRun};
  // Read first, so that whatever start-up reports already knows whether it
  // belongs in a batch run's log.
  if (!InIDE) StartCmdLine = ReadCommandLine();
  win::TRegistry registry;
  if (registry.OpenKeyReadOnly(UVOBaseRegKey())) {
    if (registry.ValueExists(sIntegrationToolsValue)) {
      if (StartCmdLine && StartCmdLine->FBatchMode) {
        StartCmdLine->FLogStrings.Add(sRQVIntegrationTools);
      } else {
        ShowMessage(sRQVIntegrationTools);
      }
    }
    registry.CloseKey();
  }
  bIntegrationTools = IsTranslatorMode();
}

void Finalize() {
  RQVStatusTexts = {};
  StartCmdLine.reset();
}

}  // namespace uvomainform

}  // namespace uvobase
