#include "translation/ide/native/uvow32pascalgenerator.h"

#include <exception>
#include <string>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvoresdllmarker.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlpars.h"
#include "translation/model/uvowqe.h"

namespace uvonative {

using namespace uvobase;

namespace {

const String kCRLF = u"\r\n";
const String kOptionsExt = u".mqf";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
// The first line of every library source written here.
const String kHeadLine = u"// " + sDoNotEdit;

// The file type registered for the extension of FileName; null when none.
ComPtr<IUVOFileType> FileTypeOf(const String& FileName) {
  const Integer index = UVOFileTypes->ExtIndexOf(UpperCase(ExtractFileExt(FileName)));
  return index == -1 ? nullptr : UVOFileTypes->GetUVOFileType(index);
}

// The library text in the making: the head, the markers and the resource
// lines are kept apart, as the markers go between head and resource lines.
struct TLibraryText {
  std::vector<String> Head;
  String Markers;
  std::vector<String> Resources;

  String Join(const String& Ext) const {
    String text;
    for (const String& line : Head) text += line + kCRLF;
    // The block ends with a line break of its own: one empty line follows
    // the last marker.
    if (!Markers.empty()) text += Markers + kCRLF;
    for (const String& line : Resources) text += line + kCRLF;
    if (!Markers.empty()) text += kCRLF;
    text += Format(u"{$E %s}", {Ext}) + kCRLF;
    text += kCRLF + u"begin" + kCRLF + u"end." + kCRLF;
    return text;
  }
};

// A resource line in braces ("{$R '...'}") for a path that holds "}" would
// end at that "}": such a line goes between "(*" and "*)", which the
// compiler reads alike.
String Unbraced(const String& Line, const String& Path) {
  if (Path.find(u'}') == String::npos || !Line.starts_with(u'{') || !Line.ends_with(u'}') ||
      Line.find(u'\n') != String::npos)
    return Line;
  return u"(*" + Line.substr(1, Line.size() - 2) + u"*)";
}

// One pass over the entries still left: those of Ext (compared ignoring
// case), or every one when Ext is empty. A pass for one extension looks the
// type up until it found one and keeps it for the rest of the pass.
void RunPass(const String& Ext, TStrings& FileList, const String& SourceDir, TLibraryText& Text) {
  ComPtr<IUVOFileType> passType;
  for (Integer i = 0; i < FileList.Count(); ++i) {
    const String fileName = FileList.Strings(i);
    if (fileName.empty()) continue;
    if (!Ext.empty() && !SameText(ExtractFileExt(fileName), Ext)) continue;
    ComPtr<IUVOFileType> fileType;
    if (Ext.empty()) {
      fileType = FileTypeOf(fileName);
    } else {
      if (!passType) passType = FileTypeOf(fileName);
      fileType = passType;
    }
    const String relative = ExtractRelativePath(SourceDir, fileName);
    if (ReloadQue) ReloadQue->Push(fileName);
    if (fileType)
      Text.Resources.push_back(Unbraced(TrimRight(fileType->FormatItem(relative, FileList.Objects(i))), relative));
    Text.Markers += uvohost::FormatResDLLMarker(fileType ? fileType->GetName() : sUnknown, relative) + kCRLF;
    FileList.Put(i, String());
  }
}

// Index of Needle in Text from From, or npos.
std::size_t Find(const std::string& Text, std::string_view Needle, std::size_t From = 0) {
  return Text.find(Needle, From);
}

// Drops the section Header: from the header up to and including the line
// feed in front of the next header. A last section stays.
void RemoveSection(std::string& Text, std::string_view Header) {
  const std::size_t start = Find(Text, Header);
  if (start == std::string::npos) return;
  const std::size_t next = Find(Text, "\n[", start + Header.size());
  if (next == std::string::npos) return;
  Text.erase(start, next + 1 - start);
}

// The source project's options made over for the resource DLL; empty when
// they cannot be read or are no compiler options.
std::string DerivedOptions(const String& SourceOptions, const String& OutputDir) {
  if (!FileExists(hostkit::MapHostPath(SourceOptions))) return {};
  std::string text;
  try {
    TIntlParser parser;
    const PAnsiChar start = parser.InitParser(hostkit::MapHostPath(SourceOptions), false, nullptr);
    if (start == nullptr) return {};
    text.assign(parser.MemStart(), static_cast<std::size_t>(parser.MemSize()));
  } catch (const Exception&) {
    return {};
  }
  if (Find(text, "[Compiler]") == std::string::npos) return {};
  const std::size_t directories = Find(text, "[Directories]");
  if (directories != std::string::npos) {
    constexpr std::string_view kOutputDir = "OutputDir=";
    const std::size_t outputDir = Find(text, kOutputDir, directories);
    if (outputDir != std::string::npos) {
      const std::size_t value = outputDir + kOutputDir.size();
      if (value < text.size() && text[value] == '\r') text.insert(value, StringToUtf8(OutputDir));
    }
  }
  RemoveSection(text, "[Resource_DLL_Projects]");
  RemoveSection(text, "[Misc_Files]");
  return text;
}

// The ".mqf" beside Source, unless one is there already.
void CreateOptionsFile(const String& ProjectName, const String& Source) {
  const String target = ChangeFileExt(Source, kOptionsExt);
  if (FileExists(hostkit::MapHostPath(target))) return;
  const String outputDir = ExtractRelativePath(ExtractFilePath(Source), ExtractFileDir(ProjectName));
  const String sourceOptions = ExtractFilePath(ProjectName) + ExtractFileName(target);
  std::string text = DerivedOptions(sourceOptions, outputDir);
  if (text.empty()) text = StringToUtf8(u"[Directories]" + kCRLF + u"OutputDir=" + outputDir + kCRLF);
  WriteFileAtomically(hostkit::MapHostPath(target), text);
}

// Whether FileName is missing or was written here before: any other file
// is the user's and is never written over.
bool IsOursToWrite(const String& FileName) {
  const String path = hostkit::MapHostPath(FileName);
  if (!FileExists(path)) return true;
  std::string text = ReadFileBytes(path);
  if (text.starts_with(kUtf8Bom)) text.erase(0, sizeof kUtf8Bom - 1);
  return text.starts_with(StringToUtf8(kHeadLine));
}

}  // namespace

String CreatePascalDLL(TProj* AProj, TLang* ALang, TStrings* AFileList, bool AddResLine,
                       bool /*CreateOptionsFile: the host always wants it*/) {
  const String result = IncludeTrailingPathDelimiter(ALang->FPath) +
                        ChangeFileExt(ExtractFileName(AProj->FName), ResourceDLLProjectExt());
  const String sourceDir = ExtractFilePath(result);
  if (uvohost::IsProjectFolder(ALang->FPath, AProj->FName) || !IsOursToWrite(result))
    throw EFCreateError(Format(sNotGeneratedSource, {result}));
  TLibraryText text;
  text.Head = {kHeadLine, String(), Format(u"library %s;", {ChangeFileExt(ExtractFileName(result), u"")}), String()};
  if (AddResLine) text.Head.push_back(u"{$R *.RES}");
  std::exception_ptr failure;
  try {
    for (const String& ext : {String(u".mfm"), String(u".glx"), String(u".rc"), String()})
      RunPass(ext, *AFileList, sourceDir, text);
  } catch (...) {
    failure = std::current_exception();
  }
  ForceDirectories(hostkit::MapHostPath(ExcludeTrailingPathDelimiter(sourceDir)));
  WriteFileAtomically(hostkit::MapHostPath(result), kUtf8Bom + StringToUtf8(text.Join(ALang->FExt)));
  CreateOptionsFile(AProj->FName, result);
  if (failure) std::rethrow_exception(failure);
  return result;
}

}  // namespace uvonative
