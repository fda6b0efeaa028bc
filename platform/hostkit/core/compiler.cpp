/*
 * Turns a tool's name into its configured command, runs that with the output captured and passes
 * the lines to the host's message view. A compile splits its options text into arguments, adds the
 * source file and hands them to TConsoleProcess, which puts the configured command in place of the
 * tool's name and runs it in the source's folder. The commands, root macros and echo flag live in
 * one process-wide settings object. Macro and environment expansion share one scanner and differ
 * only in their marks and lookup.
 */
#include "platform/hostkit/core/compiler.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/messageview.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/process_capture.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// Both maps are keyed by upper-case names, which is what makes the names ignore letter case; a new
// reader or writer must convert with UpperCase too.
struct TToolSettings {
  std::map<String, std::vector<String>> Commands;
  std::map<String, String> RootMacros;
  bool ShowCommandLines = false;
};

TToolSettings& Settings() {
  static TToolSettings settings;
  return settings;
}

// Expands every Open NAME Close in Text by Lookup; a name Lookup does not
// know stays as written.
template <typename F>
String ExpandMarked(const String& Text, const String& Open, const String& Close, F Lookup) {
  String result;
  std::size_t at = 0;
  while (at < Text.size()) {
    // With X set to 1, "a$(X)b" gives start 1 and end 4: "a" is copied, then "1", and the scan
    // goes on at 5 with "b".
    const std::size_t start = Text.find(Open, at);
    const std::size_t end = start == String::npos ? String::npos : Text.find(Close, start + Open.size());
    // An opening mark without its closing one ends the scan, and the rest is copied as written.
    if (end == String::npos) break;
    result += Text.substr(at, start - at);
    const String name = Text.substr(start + Open.size(), end - start - Open.size());
    const std::optional<String> value = name.empty() ? std::nullopt : Lookup(name);
    // The scan continues behind the closing mark, so marks inside an inserted value are not
    // expanded again.
    result += value ? *value : Text.substr(start, end + Close.size() - start);
    at = end + Close.size();
  }
  return result + Text.substr(std::min(at, Text.size()));
}

// The lines of Text, without their line ends; a last line end opens no
// line of its own.
std::vector<String> SplitLines(const String& Text) {
  std::vector<String> lines;
  std::size_t start = 0;
  while (start < Text.size()) {
    // "a\r\n\nb" gives "a", an empty line and "b"; blank lines inside the text are kept.
    std::size_t end = Text.find(u'\n', start);
    if (end == String::npos) end = Text.size();
    String line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Runs Args in Folder (the current folder kept and put back).
rtl::TCaptureResult RunIn(const std::vector<String>& Args, const String& Folder) {
  std::error_code error;
  const std::filesystem::path saved = std::filesystem::current_path(error);
  if (!Folder.empty()) std::filesystem::current_path(rtl::StringToUtf8(MapHostPath(Folder)), error);
  // A folder that cannot be entered stops the run here, so the program does not start in some
  // other folder.
  if (error) return {rtl::TCaptureStatus::csStartFailed, -1, {}};
  rtl::TCaptureResult result = rtl::CaptureProcess(Args, [] {});
  // The current folder belongs to the whole process, so it is put back before the result is
  // returned.
  std::filesystem::current_path(saved, error);
  return result;
}

}  // namespace

void SetToolCommand(const String& Name, const std::vector<String>& Command) {
  Settings().Commands[rtl::UpperCase(Name)] = Command;
}

std::vector<String> ToolCommand(const String& Name) {
  const auto& commands = Settings().Commands;
  const auto it = commands.find(rtl::UpperCase(Name));
  return it != commands.end() ? it->second : std::vector<String>{Name};
}

void ClearToolCommands() {
  Settings().Commands.clear();
}

bool ShowToolCommandLines() {
  return Settings().ShowCommandLines;
}

void SetShowToolCommandLines(bool Value) {
  Settings().ShowCommandLines = Value;
}

void SetRootMacro(const String& Name, const String& Value) {
  Settings().RootMacros[rtl::UpperCase(Name)] = Value;
}

void ClearRootMacros() {
  Settings().RootMacros.clear();
}

String ExpandRootMacros(const String& Text) {
  return ExpandMarked(Text, u"$(", u")", [](const String& Name) -> std::optional<String> {
    const auto& macros = Settings().RootMacros;
    const auto it = macros.find(rtl::UpperCase(Name));
    return it != macros.end() ? std::optional<String>(it->second) : std::nullopt;
  });
}

String ExpandEnvironmentStrings(const String& Text) {
  return ExpandMarked(Text, u"%", u"%", [](const String& Name) -> std::optional<String> {
    const char* value = std::getenv(rtl::StringToUtf8(Name).c_str());
    return value ? std::optional<String>(rtl::Utf8ToString(value)) : std::nullopt;
  });
}

String QuoteFileName(const String& FileName) {
  return FileName.empty() || FileName.find(u' ') != String::npos ? u"\"" + FileName + u"\"" : FileName;
}

bool TConsoleProcess::Run(const String& Folder) {
  output_.clear();
  errors_.clear();
  if (args_.empty()) {
    exitStatus_ = -1;
    return false;
  }
  std::vector<String> command = ToolCommand(args_.front());
  // The configured arguments come before the caller's: with tool T set to {p, -q}, the line {T, x}
  // runs as p -q x.
  command.insert(command.end(), args_.begin() + 1, args_.end());
  const rtl::TCaptureResult result = RunIn(command, Folder);
  if (result.Status != rtl::TCaptureStatus::csDone) {
    exitStatus_ = -1;
    errors_.push_back(u"Cannot run " + args_.front());
    return false;
  }
  exitStatus_ = result.ExitCode;
  // Filled before the exit code is judged, so a tool that ends with an error still leaves its
  // messages.
  output_ = SplitLines(rtl::Utf8ToString(result.Output));
  return exitStatus_ == 0;
}

std::vector<String> SplitOptions(const String& Options) {
  std::vector<String> args;
  String arg;
  // Tells an empty quoted argument from a mere blank: -a "" b gives three arguments, the second
  // empty, while extra blanks add none.
  bool inArg = false;
  bool quoted = false;
  for (const char16_t c : Options) {
    if (c == u'"') {
      // Quotes may open in the middle of an argument, so -U"c d" is the one argument -Uc d; an
      // unclosed quote takes in everything up to the end.
      quoted = !quoted;
      inArg = true;
    } else if (c == u' ' && !quoted) {
      if (inArg) args.push_back(std::move(arg));
      // A moved-from string has no specified content, so it must be cleared before the next
      // argument is gathered.
      arg.clear();
      inArg = false;
    } else {
      arg += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(std::move(arg));
  return args;
}

bool THostCompiler::Compile(const String& Options, const String& SourceFile, bool) {
  std::vector<String> args{tool_};
  for (String& arg : SplitOptions(Options)) args.push_back(std::move(arg));
  args.push_back(MapHostPath(SourceFile));
  TConsoleProcess process;
  process.SetCommandLine(args);
  // The folder is passed as a host name because RunIn maps it, whereas the source file above is
  // mapped here, since arguments reach the program unchanged.
  const bool ok = process.Run(rtl::ExtractFileDir(SourceFile));
  if (const auto messages = QuorvanIDEServices.Query<IWQEMessageServices>()) {
    const rtl::Integer group = messages->AddMessageGroup(tool_);
    for (const String& line : process.OutputLines()) messages->AddGroupMessage(group, line);
    for (const String& line : process.ErrorLines()) messages->AddGroupMessage(group, line);
  }
  return ok;
}

void TPlatformManager::RegisterCompiler(const String& Platform, const String& Personality,
                                        const ComPtr<IWQECompiler>& Compiler) {
  compilers_.push_back({Platform, Personality, Compiler});
}

ComPtr<IWQECompiler> TPlatformManager::GetCompiler(const String& Platform, const String& Personality) const {
  // Entries are tried in the order registered, so the first of two for the same pair answers.
  for (const TEntry& entry : compilers_)
    if (rtl::SameText(entry.Platform, Platform) && rtl::SameText(entry.Personality, Personality)) return entry.Compiler;
  return nullptr;
}

TPlatformManager& PlatformManager() {
  static TPlatformManager manager;
  return manager;
}

TDefaultProject& DefaultProject() {
  static TDefaultProject project;
  return project;
}

}  // namespace hostkit
