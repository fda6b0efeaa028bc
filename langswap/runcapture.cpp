/*
 * Runs a command, or a script text by way of a temporary file, and collects its output as trimmed
 * lines. RunScript prepares the file and leaves the rest to RunAndCapture, which starts the
 * process, decodes the output and splits it.
 */
#include "langswap/runcapture.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "langswap/langswapres.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/process_capture.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tempfolder.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace langswap {

namespace {

void ShowError(const String& Text) {
  pantil::Application->MessageBox(Text, u"", pantil::MB_OK | pantil::MB_ICONERROR);
}

// Splits at CR LF, CR or LF. Empty lines inside the text are kept, but a final line end adds none:
// "a\r\n\r\nb\n" gives "a", "" and "b".
void AppendLines(const String& Text, rtl::TStrings& Lines) {
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = Text.size();
    Lines.Add(rtl::Trim(rtl::StringView(Text).substr(start, end - start)));
    start = end + (Text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
}

std::filesystem::path MakeRunFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp")) + "/langswap-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern is the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw rtl::EInOutError(u"Cannot create " + rtl::Utf8ToString(pattern));
  return pattern;
}

}  // namespace

int RunAndCapture(const std::vector<String>& Command, rtl::TStrings& Lines) {
  const rtl::TCaptureResult result = rtl::CaptureProcess(Command, [] {
    if (pantil::Application != nullptr) pantil::Application->ProcessMessages();
  });
  switch (result.Status) {
    case rtl::TCaptureStatus::csPipeFailed:
      ShowError(sCreatePipeFailed);
      return -1;
    case rtl::TCaptureStatus::csStartFailed:
      ShowError(sCreateProcessFailed);
      return -1;
    case rtl::TCaptureStatus::csDone:
      break;
  }
  // Decoding read by read could cut a two-byte character in half.
  AppendLines(win::AnsiToString(result.Output, win::CP_ACP), Lines);
  return result.ExitCode;
}

int RunScript(std::string_view Script, rtl::TStrings& Lines) {
  const std::filesystem::path folder = MakeRunFolder();
  // Set up before the file is written, so the folder also goes when writing throws.
  rtl::TScopeExit removeFolder([&folder] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  const String scriptFile = rtl::Utf8ToString((folder / "temp.bat").string());
  rtl::WriteNewFile(scriptFile, Script);
  return RunAndCapture({u"/bin/sh", scriptFile}, Lines);
}

}  // namespace langswap
