// The writer of translation projects: the old XML project form with the
// stand-alone manager's personality, one base file and one file per target
// language.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoprojectfile_read.h"
#include "translation/model/uvoprojectfile_xmlini.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using xml::TXMLDocument;
using xml::TXMLElement;
using xml::TXMLNode;

namespace {

// The default namespace of the host's project files.
constexpr StringView kProjectNamespace = u"urn:ondrelle:kvw:project";
constexpr StringView kIndentStr = u"  ";
constexpr StringView kLineBreak = u"\r\n";

// One file of the project, made whole before any file is written.
struct TProjectOutput {
  String FileName;
  bool Existed = false;
  std::string Bytes;
};

bool IsDelimiter(Char c) {
  return c == u'/' || c == u'\\';
}

// The language's translation directory below the base file's directory,
// its "." and ".." parts resolved, in Delim's style and with a trailing
// Delim. It must lead below that directory: an empty one would put the
// language's file over the base file, an absolute one or one climbing out
// with ".." would let a project file from elsewhere have files created,
// backed up or replaced anywhere.
String XlatDirBelow(const TUVOLang& Lang, Char Delim) {
  const String& path = Lang.XlatPath();
  bool below = !path.empty() && !IsDelimiter(path.front()) && ExtractFileDrive(path).empty();
  std::vector<StringView> parts;
  for (std::size_t start = 0; below && start <= path.size();) {
    std::size_t end = start;
    while (end < path.size() && !IsDelimiter(path[end])) ++end;
    const StringView part = StringView(path).substr(start, end - start);
    if (part == u"..") {
      below = !parts.empty();
      if (below) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (!below || parts.empty()) throw Exception(sXlatPathOutsideProject, {Lang.Ext(), path});
  String dir;
  for (const StringView part : parts) (dir += part) += Delim;
  return dir;
}

// The base file's directory, the translation directory and the base file's
// name.
String LanguageFileName(const String& FileName, const TUVOLang& Lang) {
  const String dir = ExtractFilePath(FileName);
  return dir + XlatDirBelow(Lang, !dir.empty() && dir.back() == u'\\' ? u'\\' : PathDelim) + ExtractFileName(FileName);
}

TXMLDocument NewProjectDocument(bool Base) {
  const TXMLDocument doc = TXMLDocument::Create();
  const TXMLElement root = doc.CreateElement(u"QuorvanProject");
  root.SetAttribute(u"xmlns", kProjectNamespace);
  doc.AppendChild(root);
  const TXMLElement info = doc.CreateElement(u"PersonalityInfo");
  root.AppendChild(info);
  TXmlIniFile infoIni(info);
  infoIni.WriteString(u"Option", u"Personality", String(Personalities[kRQVPersonality]));
  infoIni.WriteString(u"Option", u"ProjectType", Base ? u"Base" : u"Xlat");
  infoIni.WriteString(u"Option", u"Version", u"1.0");
  TGUID guid;
  CreateGUID(guid);
  infoIni.WriteString(u"Option", u"GUID", GUIDToString(guid));
  root.AppendChild(doc.CreateElement(Personalities[kRQVPersonality]));
  return doc;
}

void WriteFileList(const TXMLElement& Personality, const TUVOBaseProjectFile& Project) {
  TXMLElement fileList = Personality.FirstChildElement(u"FileList");
  if (!fileList) {
    fileList = Personality.OwnerDocument().CreateElement(u"FileList");
    Personality.AppendChild(fileList);
  }
  while (const TXMLNode child = fileList.FirstChild()) fileList.RemoveChild(child);
  const TUVOStringPairList& files = Project.SourceFiles();
  for (Integer i = 0; i < files.Count(); ++i) {
    const TXMLElement file = fileList.OwnerDocument().CreateElement(u"File");
    file.SetAttribute(u"FileName", files.Strings(i));
    file.SetAttribute(u"FileType", files.Get2(i));
    file.SetAttribute(u"ContainerId", u"");
    fileList.AppendChild(file);
  }
}

// The document as written: a fresh declaration, then the document's nodes
// indented, without its own declaration or DOCTYPE.
std::string IndentedText(const TXMLDocument& Doc) {
  const TXMLDocument output = TXMLDocument::Create();
  output.AppendChild(output.CreateProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"utf-8\""));
  for (TXMLNode node = Doc.FirstChild(); node; node = std::move(node).NextSibling()) {
    const xml::TDOMNodeType type = node.NodeType();
    if (type == xml::NODE_DOCUMENT_TYPE ||
        (type == xml::NODE_PROCESSING_INSTRUCTION && SameText(node.NodeName(), u"xml")))
      continue;
    output.AppendCopy(node, type != xml::NODE_ELEMENT);
  }
  TStringStream stream;
  output.SaveWithIndentedCopy(stream, Doc.DocumentElement(), kIndentStr, kLineBreak);
  return stream.DataString();
}

// The file of the project P at FileName made anew: the base file (Lang
// null) or the file of one language.
TProjectOutput MakeProjectFile(const TUVOBaseProjectFile& P, const String& FileName, const TUVOLang* Lang) {
  // A file that may not be replaced is refused before any file is written.
  CheckReplaceable(FileName);
  TProjectOutput result{FileName, FileExists(FileName), {}};
  const TXMLDocument doc = result.Existed ? LoadProjectDocument(FileName) : NewProjectDocument(Lang == nullptr);
  // An existing file of another personality is written into its own.
  const TXMLElement personality = TUVOBaseProjectFileList::GetPersonalityNode(doc);
  if (!personality) throw Exception(sCannotOpenProject, {FileName});
  TXmlIniFile ini(personality);
  ini.WriteInteger(u"Options", u"BaseLang", static_cast<Integer>(P.BaseLang()));
  if (!Lang) {
    ini.EraseSection(u"Languages");
    for (Integer i = 0; i < P.LangCount(); ++i) {
      const TUVOLang& lang = P.GetLang(i);
      ini.WriteString(u"Languages", u"Item" + IntToStr(i),
                      LCIDToStr(lang.LocaleID()) + u"*" + lang.Ext() + u"*" + lang.XlatPath());
    }
  } else {
    ini.WriteInteger(u"Options", u"LCID", static_cast<Integer>(Lang->LocaleID()));
    ini.WriteString(u"Options", u"Ext", Lang->Ext());
  }
  WriteFileList(personality, P);
  result.Bytes = IndentedText(doc);
  return result;
}

// The existing file is kept as its backup, then replaced whole.
void WriteProjectFile(const TProjectOutput& Output) {
  if (Output.Existed) {
    const String backup = UVOMakeBackupFileName(Output.FileName);
    if (FileExists(backup) && !DeleteFile(backup)) throw Exception(sProjectBackupNotDeleted, {backup});
    if (!CopyFile(Output.FileName, backup, false)) throw Exception(sProjectBackupNotCopied, {Output.FileName, backup});
  }
  const String dir = ExtractFileDir(Output.FileName);
  if (!dir.empty()) ForceDirectories(dir);
  WriteFileAtomically(Output.FileName, Output.Bytes);
}

}  // namespace

void TUVOBaseProjectFileList::SaveAs(const String& FileName) {
  if (Count() != 1) return;
  const TUVOBaseProjectFile& project = GetProject(0);
  if (project.ReadOnly() && !SameText(ExtractFileExt(project.FileName()), u".rqv")) return;
  // Every name is known, and every directory checked, before any file is
  // read.
  // Two languages in one translation directory would share one file: the
  // second would overwrite the first in this very save.
  std::vector<String> languageFiles;
  std::unordered_map<String, Integer> languageOfFile;
  for (Integer i = 0; i < project.LangCount(); ++i) {
    const TUVOLang& lang = project.GetLang(i);
    languageFiles.push_back(LanguageFileName(FileName, lang));
    const auto [first, added] = languageOfFile.emplace(AnsiUpperCase(languageFiles.back()), i);
    if (!added) throw Exception(sXlatPathShared, {project.GetLang(first->second).Ext(), lang.Ext(), lang.XlatPath()});
  }

  std::vector<TProjectOutput> outputs;
  outputs.push_back(MakeProjectFile(project, FileName, nullptr));
  for (Integer i = 0; i < project.LangCount(); ++i)
    outputs.push_back(MakeProjectFile(project, languageFiles[static_cast<std::size_t>(i)], &project.GetLang(i)));
  for (const TProjectOutput& output : outputs) WriteProjectFile(output);
}

}  // namespace uvobase
