// The readers of project groups: the host's old XML group (.kvwgroup) and
// its MSBuild group (.groupproj). Of their member projects only source
// projects are read.
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoprojectfile_read.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvobase {

namespace {

// A member's file name: one without a drive or root is taken relative to
// the group file's directory, its Windows delimiters becoming this system's
// (groups made on Windows name their members "sub\p.kvwproj").
String MemberFileName(const String& GroupFileName, const String& Name) {
  if (!ExtractFileDrive(Name).empty()) return Name;
  String member = Name;
  for (Char& c : member) {
    if (c == u'\\') c = PathDelim;
  }
  if (member.front() == PathDelim) return ExpandFileName(member);
  return ExpandFileName(ExtractFilePath(GroupFileName) + member);
}

bool IsMSBuildProject(const String& FileName) {
  const String ext = ExtractFileExt(FileName);
  return SameText(ext, u".mqproj") || SameText(ext, u".tkproj");
}

}  // namespace

void TUVOBaseProjectFileList::LoadFromProjectGroup(const String& FileName) {
  Clear();
  const xml::TXMLDocument doc = LoadProjectDocument(FileName);
  const xml::TXMLElement personality = GetPersonalityNode(doc);
  if (!personality) throw Exception(sCannotOpenProjectGroup, {FileName});
  if (PersonalityIndex(personality.TagName()) != kGroupPersonality)
    throw Exception(sUnknownPersonality, {FileName, personality.TagName()});

  TXmlIniFile ini(personality);
  TStringList targets;
  ExtractStrings(u" ", u"", ini.ReadString(u"Projects", u"Targets", String()), &targets);
  for (Integer i = 0; i < targets.Count(); ++i) {
    const String member = ini.ReadString(u"Projects", targets.Strings(i), String());
    if (!member.empty()) InternalLoadFromProjectFile(MemberFileName(FileName, member), true);
  }
}

void TUVOBaseProjectFileList::LoadFromMSBProjectGroup(const String& FileName) {
  Clear();
  const xml::TXMLDocument doc = LoadProjectDocument(FileName);
  const xml::TXMLElement root = doc.DocumentElement();
  if (!root || !root.NameEquals(u"Project")) throw Exception(sCannotOpenProjectGroup, {FileName});
  for (xml::TXMLNode group = root.FirstChild(); group; group = std::move(group).NextSibling()) {
    if (group.NodeType() != xml::NODE_ELEMENT || !SameText(group.NodeName(), u"ItemGroup")) continue;
    for (xml::TXMLNode item = group.FirstChild(); item; item = std::move(item).NextSibling()) {
      const xml::TXMLElement projects = item.AsElement();
      if (!projects || !SameText(projects.TagName(), u"Projects")) continue;
      const String include = projects.GetAttribute(u"Include");
      if (include.empty()) continue;
      const String member = MemberFileName(FileName, include);
      if (IsMSBuildProject(member))
        InternalLoadFromMSBuildProjectFile(member, true);
      else
        InternalLoadFromProjectFile(member, true);
    }
  }
}

}  // namespace uvobase
