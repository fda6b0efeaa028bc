// The readers of single project files in XML: the host's old XML form
// (.kvwproj) and its MSBuild form (.mqproj, .tkproj); with the steps every
// reader shares.
#include "translation/model/uvoprojectfile_read.h"

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvobase {

using xml::TXMLElement;
using xml::TXMLNode;

xml::TXMLDocument LoadProjectDocument(const String& FileName) {
  // The whole file is in memory before parsing starts, so file errors surface ahead of any parse
  // error.
  TStringStream stream(ReadFileBytes(FileName));
  const xml::TXMLDocument doc = xml::TXMLDocument::Create();
  // Load reports malformed text by its result; it becomes an exception here, so callers can use
  // the returned document without testing it.
  if (!doc.Load(stream)) {
    const xml::TXMLParseError& error = doc.ParseError();
    throw Exception(sProjectNotXML, {FileName, error.Line, error.LinePos, error.Reason});
  }
  return doc;
}

void SplitStarFields(StringView Text, TStrings& Fields) {
  const auto isLineBreak = [](Char c) { return c == u'\r' || c == u'\n'; };
  Fields.WithUpdate([&] {
    Fields.Clear();
    std::size_t pos = 0;
    // After a "*" a field follows, if only an empty one.
    bool fieldDue = false;
    while (true) {
      while (pos < Text.size() && isLineBreak(Text[pos])) ++pos;
      // This tells a trailing "*" from a trailing line break: "a*" comes here with a field due and
      // adds an empty second one, while "a" followed by a line feed stops with one field. An empty
      // text gives no fields.
      if (pos == Text.size() && !fieldDue) break;
      const std::size_t start = pos;
      while (pos < Text.size() && Text[pos] != u'*' && !isLineBreak(Text[pos])) ++pos;
      Fields.Add(String(Text.substr(start, pos - start)));
      // Must be noted before pos moves on. A field ended by a line break leaves this false, and
      // the break itself is skipped at the top of the next round.
      fieldDue = pos < Text.size() && Text[pos] == u'*';
      if (pos == Text.size()) break;
      if (fieldDue) ++pos;
    }
  });
}

LCID ReadLCID(const String& Text) {
  try {
    return StrToLCID(Text);
  } catch (const Exception&) {
    // An unreadable identifier does not stop the load; the language or project simply carries 0.
    return 0;
  }
}

String ValueOf(const String& Line) {
  // Only the first "=" separates, so "Item0=a=b" gives "a=b"; a line without one is returned
  // whole.
  const std::size_t equals = Line.find(u'=');
  return equals == String::npos ? Line : Line.substr(equals + 1);
}

namespace {

// The first child element of Node, or none.
TXMLElement FirstElement(const TXMLNode& Node) {
  for (TXMLNode child = Node.FirstChild(); child; child = std::move(child).NextSibling()) {
    if (const TXMLElement element = child.AsElement()) return element;
  }
  return {};
}

// The source files of the File children of the personality's FileList.
void ReadFileList(const TXMLElement& Personality, TUVOBaseProjectFile& Project) {
  const TXMLElement fileList = Personality.FirstChildElement(u"FileList");
  if (!fileList) return;
  for (const TXMLElement& file : fileList.ChildElements(u"File")) {
    const String name = file.GetAttribute(u"FileName");
    // A File element without a name is passed over, not reported.
    if (!name.empty()) Project.SourceFiles().AddPair(name, name, file.GetAttribute(u"FileType"));
  }
}

// A language whose fields come from the "*" list after Line's "=":
// identifier, extension and translation directory at the positions given.
void AddStarLanguage(TUVOBaseProjectFile& Project, const String& Line, Integer LCIDField, const String& Dir) {
  TStringList fields;
  SplitStarFields(ValueOf(Line), fields);
  // The last field needed is at LCIDField + 2. With LCIDField 1,
  // "Item0=English*$00000409*ENU*lang" has four fields and passes; without the last it has three
  // and is refused. Further fields are ignored. The check comes before AddLang, so a short line
  // adds no language, though those of earlier lines remain.
  if (fields.Count() < LCIDField + 3) throw Exception(sBadLanguageEntry, {Project.FileName(), Line});
  const LCID id = ReadLCID(fields.Strings(LCIDField));
  const String ext = fields.Strings(LCIDField + 1);
  const String xlatPath = fields.Strings(LCIDField + 2);
  TUVOLang& lang = Project.AddLang(id);
  lang.SetExt(ext);
  lang.SetXlatPath(xlatPath);
  // ExtractFilePath leaves the closing delimiter on Dir, so the two parts can be joined directly.
  lang.SetPath(Dir + xlatPath);
}

void ReadStarLanguages(TXmlIniFile& Ini, const String& Section, TUVOBaseProjectFile& Project, Integer LCIDField,
                       const String& Dir) {
  TStringList values;
  Ini.ReadSectionValues(Section, values);
  for (Integer i = 0; i < values.Count(); ++i) AddStarLanguage(Project, values.Strings(i), LCIDField, Dir);
}

// Source files written as a name, then optionally "*" and the file type.
void ReadSourceFiles(TXmlIniFile& Ini, const String& Section, TUVOBaseProjectFile& Project) {
  TStringList values;
  Ini.ReadSectionValues(Section, values);
  for (Integer i = 0; i < values.Count(); ++i) {
    const String value = ValueOf(values.Strings(i));
    const std::size_t star = value.find(u'*');
    // Without a "*", star is npos and substr takes the whole value. Only the first "*" splits, so
    // "a*b*c" gives the name "a" and the type "b*c".
    const String name = value.substr(0, star);
    const String type = star == String::npos ? String() : value.substr(star + 1);
    Project.SourceFiles().AddPair(name, name, type);
  }
}

// The one language of a resource-DLL or translation-language project.
void AddOnlyLanguage(TUVOBaseProjectFile& Project, LCID Id, const String& Ext, const String& Dir) {
  // XlatPath stays empty, because the language's files lie in the project file's own directory.
  TUVOLang& lang = Project.AddLang(Id);
  lang.SetExt(Ext);
  lang.SetPath(Dir);
}

}  // namespace

void TUVOBaseProjectFileList::LoadFromProjectFile(const String& FileName) {
  Clear();
  InternalLoadFromProjectFile(FileName, false);
}

void TUVOBaseProjectFileList::LoadFromMSBuildProjectFile(const String& FileName) {
  Clear();
  InternalLoadFromMSBuildProjectFile(FileName, false);
}

void TUVOBaseProjectFileList::InternalLoadFromProjectFile(const String& FileName, bool InGroup) {
  const xml::TXMLDocument doc = LoadProjectDocument(FileName);
  const TXMLElement personality = GetPersonalityNode(doc);
  // Raised for a group member too: InGroup passes over other personalities, not a document that
  // has none.
  if (!personality) throw Exception(sCannotOpenProject, {FileName});
  // In this form PersonalityInfo is a child of the root, so the root serves as the holder.
  ReadPersonality(FileName, doc.DocumentElement(), personality, InGroup);
}

void TUVOBaseProjectFileList::InternalLoadFromMSBuildProjectFile(const String& FileName, bool InGroup) {
  const xml::TXMLDocument doc = LoadProjectDocument(FileName);
  const TXMLElement root = doc.DocumentElement();
  TXMLElement holder;
  // The settings sit at Project, ProjectExtensions, QuorvanProject. If a step is missing, holder
  // stays empty and the load ends in sCannotOpenProject below.
  if (root && root.NameEquals(u"Project")) {
    if (const TXMLElement extensions = root.FirstChildElement(u"ProjectExtensions"))
      holder = extensions.FirstChildElement(u"QuorvanProject");
  }
  if (holder) {
    // The settings may be wrapped in a second QuorvanProject; the inner one then becomes the
    // holder.
    if (const TXMLElement inner = holder.FirstChildElement(u"QuorvanProject")) holder = inner;
  }
  // Here the personality is simply the first child element of the holder; unlike
  // GetPersonalityNode, no PersonalityInfo is consulted to find it.
  const TXMLElement personality = holder ? FirstElement(holder) : TXMLElement();
  if (!personality) throw Exception(sCannotOpenProject, {FileName});
  ReadPersonality(FileName, holder, personality, InGroup);
}

void TUVOBaseProjectFileList::ReadPersonality(const String& FileName, const TXMLElement& Holder,
                                              const TXMLElement& Personality, bool InGroup) {
  const String identifier = Personality.TagName();
  const Integer index = PersonalityIndex(identifier);
  // The range test relies on the three source personalities having consecutive indexes, 2 to 4. A
  // new one must be placed within the range to be read from groups.
  const bool sourceProject = index >= kMaroskPersonality && index <= kTarnwickPersonality;
  // Must come before the switch, whose default raises: in a group, even an unknown identifier is
  // skipped quietly.
  if (InGroup && !sourceProject) return;
  TXmlIniFile ini(Personality);
  const String dir = ExtractFilePath(FileName);
  switch (index) {
    case kMaroskPersonality:
    case kMaroskDotNetPersonality:
    case kTarnwickPersonality: {
      // A source project without this section adds nothing and raises nothing, so the list may be
      // empty after a successful load.
      if (!ini.SectionExists(u"Resource_DLL_Projects")) return;
      TUVOBaseProjectFile& project = Add(FileName);
      // Set straight after Add, before any reading that can raise, so a project left half read in
      // the list is already marked read-only.
      project.FReadOnly = true;
      // The base language is stored as text here, so it goes through ReadLCID: a missing value
      // takes the default given, an unreadable one becomes 0. The other personalities read it as
      // an integer.
      project.SetBaseLang(ReadLCID(ini.ReadString(u"Language", u"ProjectLang", u"$00000009")));
      // Language name (not used), identifier, extension, directory.
      ReadStarLanguages(ini, u"Resource_DLL_Projects", project, 1, dir);
      ReadSourceFiles(ini, u"RDP_Source_Files", project);
      // Both sections go into the same list, these entries after those of RDP_Source_Files.
      ReadSourceFiles(ini, u"Misc_Files", project);
      return;
    }
    case kW32ResourceDLLPersonality:
    case kDotNetResourceDLLPersonality: {
      TUVOBaseProjectFile& project = Add(FileName);
      project.FReadOnly = true;
      project.SetBaseLang(static_cast<LCID>(ini.ReadInteger(u"Options", u"BaseLang", 0)));
      const bool native = index == kW32ResourceDLLPersonality;
      // The two library kinds keep the language under different keys, LCID for the native one and
      // Culture for the .NET one. The extension is likewise taken only from a native target name,
      // "App.CHS" giving ".CHS"; for .NET it stays empty.
      const LCID id = static_cast<LCID>(ini.ReadInteger(u"Options", native ? u"LCID" : u"Culture", 0));
      // The extension of the library built, with its full stop.
      const String ext = native ? ExtractFileExt(ini.ReadString(u"Options", u"TargetName", String())) : String();
      AddOnlyLanguage(project, id, ext, dir);
      ReadFileList(Personality, project);
      return;
    }
    case kRQVPersonality: {
      TUVOBaseProjectFile& project = Add(FileName);
      // The type sits beside the personality element, in PersonalityInfo.
      const TXMLElement info = Holder.FirstChildElement(u"PersonalityInfo");
      const String type = info ? TXmlIniFile(info).ReadString(u"Option", u"ProjectType", String()) : String();
      // A missing PersonalityInfo leaves type empty and is refused here as well. The comparison is
      // case-sensitive, unlike that of personality identifiers, so "base" is an unknown type.
      if (type != u"Base" && type != u"Xlat") throw Exception(sUnknownProjectType, {FileName, type});
      project.SetBaseLang(static_cast<LCID>(ini.ReadInteger(u"Options", u"BaseLang", 0)));
      // A Base project stays writable, so SaveAs will accept it. The writer joins identifier,
      // extension and directory in this same order, which is why the identifier is field 0; the
      // two must change together.
      if (type == u"Base") {
        // Identifier, extension, directory.
        ReadStarLanguages(ini, u"Languages", project, 0, dir);
      } else {
        // An Xlat file describes one language only, from the LCID and Ext that the writer puts
        // under Options.
        project.FReadOnly = true;
        AddOnlyLanguage(project, static_cast<LCID>(ini.ReadInteger(u"Options", u"LCID", 0)),
                        ini.ReadString(u"Options", u"Ext", String()), dir);
      }
      ReadFileList(Personality, project);
      return;
    }
    // Reached by index 0 and also by kGroupPersonality, so a group file opened as a single project
    // is refused with its identifier in the message.
    default:
      throw Exception(sUnknownPersonality, {FileName, identifier});
  }
}

}  // namespace uvobase
