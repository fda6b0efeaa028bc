// How the host builds: the programs it runs for its tools (a tool's name,
// such as "KSRC.exe", stands for a command configured here, so the host
// runs a program with an argument vector and never a shell), the console
// process that runs one and keeps what it wrote, the compilers its platform
// manager hands out per platform and personality, the build request, the
// code-project build interface and the compiler options of the host's
// default project that a build may borrow.
#pragma once

#include <vector>

#include "platform/hostkit/core/projects.h"

namespace hostkit {

// --- Tools ---

// The command the host runs for the tool Name (names ignore letter case):
// the program and the arguments that go before the tool's own. A tool
// without a command runs the program of its name.
void SetToolCommand(const String& Name, const std::vector<String>& Command);
std::vector<String> ToolCommand(const String& Name);
void ClearToolCommands();

// The host's environment option that echoes each tool's command line into
// the message view before it runs.
bool ShowToolCommandLines();
void SetShowToolCommandLines(bool Value);

// The host's root macros "$(NAME)" (names ignore letter case); an unknown
// macro stays as written.
void SetRootMacro(const String& Name, const String& Value);
void ClearRootMacros();
String ExpandRootMacros(const String& Text);
// Environment variables written "%NAME%"; an unknown one stays as written.
String ExpandEnvironmentStrings(const String& Text);

// A file name as the host writes it on a command line: in double quotes
// when it holds a blank or is empty.
String QuoteFileName(const String& FileName);

// Runs one program to its end and keeps the lines of its last run.
class TConsoleProcess : public rtl::TObject {
 public:
  // Args[0]: a tool's name (its command is run) or a program.
  void SetCommandLine(const std::vector<String>& Args) { args_ = Args; }
  // Runs the program in Folder (a host file name; empty: the current
  // folder); false when it could not be started or did not end with 0.
  bool Run(const String& Folder);
  rtl::Integer ExitStatus() const { return exitStatus_; }
  // The program writes its output and errors into one stream, kept in
  // OutputLines; ErrorLines holds the host's own report of a program that
  // could not be started.
  const std::vector<String>& OutputLines() const { return output_; }
  const std::vector<String>& ErrorLines() const { return errors_; }

 private:
  std::vector<String> args_;
  rtl::Integer exitStatus_ = 0;
  std::vector<String> output_;
  std::vector<String> errors_;
};

// --- Compilers ---

struct IWQECompiler : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3A972EC0-9F0E-11D1-A9BF-00A024E3867F}");
  using Inherited = rtl::IInterface;

  // Compiles SourceFile with the options text Options (arguments separated
  // by blanks, a quoted one may hold blanks); Wait: to its end.
  virtual bool Compile(const String& Options, const String& SourceFile, bool Wait) = 0;

 protected:
  ~IWQECompiler() = default;
};

// The in-memory host's compiler: runs its tool with the options' arguments
// and then the source file, in the source's folder, and writes what the
// tool wrote into a message group named after the tool.
class THostCompiler : public rtl::TInterfaced<IWQECompiler> {
 public:
  explicit THostCompiler(const String& Tool) : tool_(Tool) {}
  bool Compile(const String& Options, const String& SourceFile, bool Wait) override;

 private:
  const String tool_;
};

// The options text split into arguments: blanks separate them, double
// quotes group and are dropped.
std::vector<String> SplitOptions(const String& Options);

// The compilers of the host's platform manager, by platform and personality.
class TPlatformManager {
 public:
  void RegisterCompiler(const String& Platform, const String& Personality, const ComPtr<IWQECompiler>& Compiler);
  void Clear() { compilers_.clear(); }
  // None when no compiler is registered for both.
  ComPtr<IWQECompiler> GetCompiler(const String& Platform, const String& Personality) const;

 private:
  struct TEntry {
    String Platform;
    String Personality;
    ComPtr<IWQECompiler> Compiler;
  };
  std::vector<TEntry> compilers_;
};

TPlatformManager& PlatformManager();

// A request of the host to build a project: its name, the project object
// the compiler takes the project's settings from, and the answer.
struct TCompileRequest {
  String Name;
  ComPtr<ICustomProject> Project;
  bool Result = false;
};

// What the host asks a code project to build.
struct IWQECodeProjectBuild : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{FF8B71F0-B7A2-11D1-AADB-00C04FB16FB3}");
  using Inherited = rtl::IInterface;

  virtual void BeginCompile() = 0;
  virtual void EndCompile() = 0;
  virtual void Make(TCompileRequest& Request) = 0;
  virtual void CompileFile(const String& FileName, TCompileRequest& Request, const String& Options) = 0;
  virtual bool ShouldMake() = 0;
  virtual bool ShouldCompile() = 0;

 protected:
  ~IWQECodeProjectBuild() = default;
};

class TVersionInfoOptions;

// A project's version options: its version information and whether the
// library carries it.
struct IWQEVersionOptions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{75B88872-4DE6-11D1-9896-0020AF3E69DB}");
  using Inherited = rtl::IInterface;

  virtual TVersionInfoOptions* GetVersionInfo() = 0;
  virtual bool GetIncludeVersionInfo() = 0;
  virtual bool GetAutoIncBuild() = 0;
  // The options the version information belongs to.
  virtual ComPtr<ICustomProjectOptions> GetVersionProjectOptions() = 0;

 protected:
  ~IWQEVersionOptions() = default;
};

// The compiler options of a project kind of the host's own.
class TProjectCompilerOptions : public TBaseCompilerOptions {
 public:
  String OutputDir;
  String UnitSearchPath;
  // Where compiled units go; empty: beside the output.
  String UnitOutputDir;
  String LibraryPath;
};

// The host's default project: the personality new projects take and its
// compiler options. Its personality is empty while the host has none.
struct TDefaultProject {
  String Personality;
  TProjectCompilerOptions Options;
};

TDefaultProject& DefaultProject();

// A project module that keeps compiler options of the host's kind.
struct IWQECompilerOptionsHolder : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0BB18D53-B8C5-4909-A98A-DFD5D3C64336}");
  using Inherited = rtl::IInterface;

  virtual TProjectCompilerOptions& GetCompilerOptions() = 0;

 protected:
  ~IWQECompilerOptionsHolder() = default;
};

}  // namespace hostkit
