// The build of a native resource-DLL project: its resource scripts through
// the resource compiler program, then its library source through the
// host's Object Pascal compiler.
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/messageview.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/ide/native/uvow32personality.h"

namespace uvonative {

namespace {

// The leading semicolon lets the list be appended straight to a saved search path. The macros stay
// unexpanded in this constant; CompileLibrary expands them when it builds the compiler's text.
const String kLibraryUnitPath = u";$(KVWLIB)\\win32\\release;$(KVWLIB)\\win32\\debug";

// Root macros go first, so whatever text they yield passes through the environment expansion as
// well.
String Expanded(const String& Text) {
  return hostkit::ExpandEnvironmentStrings(hostkit::ExpandRootMacros(Text));
}

// The resource compiler's include path: the project's, then the folder
// above the project's.
String IncludePath(hostkit::ICustomProjectOptions& Options) {
  const String path = Expanded(Options.GetOption(u"QRCCIncludePath").AsString());
  // "inc" becomes "inc;..", and an empty option gives just "..".
  return path.empty() ? String(u"..") : path + u";..";
}

// Each folder of a ";"-separated list through the host's path layer, for
// the outside programs, which see only this system's names.
String MapPathList(const String& List) {
  // An empty entry is copied without being mapped, so the separators keep their places: "a;;b"
  // becomes the mapped a, two semicolons and the mapped b.
  String mapped;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = List.find(u';', start);
    const String folder = List.substr(start, end == String::npos ? String::npos : end - start);
    mapped += folder.empty() ? folder : hostkit::MapHostPath(folder);
    if (end == String::npos) return mapped;
    mapped += u';';
    start = end + 1;
  }
}

// The blank-separated parts of Line.
std::vector<String> Parts(const String& Line) {
  // Runs of blanks give no empty parts: in "a  b" the second blank is found at start itself and
  // skipped. Quotes are not honoured, so a quoted name with a blank is split; the result is only
  // for display.
  std::vector<String> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = Line.find(u' ', start)) != String::npos; start = at + 1)
    if (at > start) parts.push_back(Line.substr(start, at - start));
  if (start < Line.size()) parts.push_back(Line.substr(start));
  return parts;
}

}  // namespace

// Folder must end in a delimiter, because the two are simply joined: "C:\p\" and "bin\a.dll" give
// "C:\p\bin\a.dll". A name with a drive or a leading delimiter is answered unchanged.
String InFolder(const String& Folder, const String& Name) {
  const bool absolute = !ExtractFileDrive(Name).empty() || (!Name.empty() && IsPathDelimiter(Name, 1));
  return absolute ? Name : Folder + Name;
}

void TUVOW32CodeIProject::Make(hostkit::TCompileRequest& Request) {
  // The library is not compiled after a failed resource script.
  Request.Result = CompileResources() && CompileLibrary(Request);
}

bool TUVOW32CodeIProject::CompileResources() {
  MakeInterfaced<TResProjectOptions>()->GetCompilerOpts();
  const String include = IncludePath(*FProject->GetOptions());
  const auto messages = hostkit::QuorvanIDEServices.Query<hostkit::IWQEMessageServices>();
  hostkit::TConsoleProcess process;
  const String folder = ExtractFileDir(FProject->GetFileName());
  std::vector<String> output;
  bool ok = true;
  // The first failing script ends the loop, but what it printed is still collected and shown
  // below. A project without scripts succeeds.
  for (Integer i = 0; ok && i < GetModuleCount(); ++i) {
    const String file = GetFileName(i);
    if (!SameFileName(ExtractFileExt(file), u".RC")) continue;
    // The path goes to the program as one argument, blanks and all.
    process.SetCommandLine({sKSRCProgram, hostkit::MapHostPath(file), u"-I" + MapPathList(include)});
    if (messages && hostkit::ShowToolCommandLines()) {
      // This text is only for the message view: it has the host's own file names with quotes,
      // while the program gets the mapped names as separate arguments.
      const String line = sKSRCProgram + u" " + hostkit::QuoteFileName(file) + u" -I" + hostkit::QuoteFileName(include);
      messages->AddTitleMessage(sKSRCCommandLine);
      for (const String& part : Parts(line)) messages->AddToolMessage(part);
    }
    ok = process.Run(folder);
    output.insert(output.end(), process.OutputLines().begin(), process.OutputLines().end());
    output.insert(output.end(), process.ErrorLines().begin(), process.ErrorLines().end());
    if (!ok) output.push_back(Format(sKSRCFailed, {file, process.ExitStatus()}));
  }
  if (messages) {
    const Integer group = messages->AddMessageGroup(sKSRCOutput);
    for (const String& line : output) messages->AddGroupMessage(group, line);
  }
  return ok;
}

bool TUVOW32CodeIProject::CompileLibrary(hostkit::TCompileRequest& Request) {
  // Holds a reference to this object until the compile has returned.
  const ComPtr<ICustomProject> self(this);
  const ComPtr<hostkit::IWQECompiler> compiler =
      hostkit::PlatformManager().GetCompiler(self->GetPlatform(), sMaroskPersonality);
  const auto substitute = MakeInterfaced<TResProjectOptions>();
  auto* options = dynamic_cast<hostkit::TProjectCompilerOptions*>(substitute->GetCompilerOpts());
  // The options are the host's: they are lent to this compile only.
  const String savedOutputDir = options ? options->OutputDir : String();
  const String savedUnitPath = options ? options->UnitSearchPath : String();
  const String savedUnitOutputDir = options ? options->UnitOutputDir : String();
  // Declared after the saved strings, so it runs while they still exist, and only once the compile
  // in the return statement is over.
  const TScopeExit restore([&] {
    if (!options) return;
    options->OutputDir = savedOutputDir;
    options->UnitSearchPath = savedUnitPath;
    options->UnitOutputDir = savedUnitOutputDir;
  });
  String unitPath = savedUnitPath + kLibraryUnitPath;
  if (options && SameText(hostkit::DefaultProject().Personality, sTarnwickPersonality))
    unitPath += options->LibraryPath;
  const String folder = ExtractFilePath(FProject->GetFileName());
  // A relative target such as "..\bin\a.dll" is taken from the project's folder, so the output
  // goes to that folder's "..\bin".
  const String outputDir = ExtractFileDir(InFolder(folder, FProject->GetOptions()->GetTargetName()));
  if (options) {
    options->UnitSearchPath = unitPath;
    options->OutputDir = outputDir;
  }
  if (Request.Name.empty()) Request.Name = u"dummy";
  Request.Project = ComPtr<ICustomProject>(substitute.get());
  // The cast is unchecked: FProject has to be a TUVOW32Project here.
  const String source = folder + static_cast<TUVOW32Project*>(FProject)->MainSource();
  // Expansion comes before the split into folders, since a macro may stand for several of them.
  // The options above keep the unexpanded path.
  const String text = u" -U" + hostkit::QuoteFileName(MapPathList(Expanded(unitPath))) + u" -E" +
                      hostkit::QuoteFileName(hostkit::MapHostPath(outputDir));
  // When the host has no compiler for the platform, the build fails here instead of calling
  // through null.
  return compiler && compiler->Compile(text, source, true);
}

}  // namespace uvonative
