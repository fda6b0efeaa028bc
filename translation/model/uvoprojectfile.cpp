/*
 * Keeps the in-memory model that readers fill and the writer reads: a list owns its projects, and
 * each project owns its languages. Both hand out plain references into those owning lists, so a
 * reference is good only until its entry is deleted or replaced or the list is cleared. Reading
 * and writing an old-form document both start at GetPersonalityNode, and the readers then turn the
 * tag it finds into a table index to choose how the settings are read.
 */
#include "translation/model/uvoprojectfile.h"

#include "platform/rtl/sysutils.h"
#include "platform/win/syssettings.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvobase {

// The position is the index that PersonalityIndex returns, so the order must match the constants
// in the header: "RQV.Personality" stands at 7, which is kRQVPersonality.
const StringView Personalities[kPersonalityCount] = {
    u"",
    u"Default.Personality",
    u"Marosk.Personality",
    u"MaroskDotNet.Personality",
    u"Tarnwick.Personality",
    u"W32ResourceDLL.Personality",
    u"DotNetResourceDLL.Personality",
    u"RQV.Personality",
};

Integer PersonalityIndex(StringView Identifier) {
  // Entry 0 is not compared, which leaves 0 free to mean "not listed".
  for (Integer i = 1; i < kPersonalityCount; ++i) {
    if (SameText(Identifier, Personalities[i])) return i;
  }
  return 0;
}

// --- TUVOBaseProjectFile ---

TUVOBaseProjectFile::TUVOBaseProjectFile(const String& FileName)
    : FFileName(FileName), FBaseLang(win::GetThreadLocale()) {}

TUVOBaseProjectFile::~TUVOBaseProjectFile() = default;

TUVOLang& TUVOBaseProjectFile::GetLang(Integer Index) const {
  return *static_cast<TUVOLang*>(FLangs.Items(Index));
}

TUVOLang& TUVOBaseProjectFile::AddLang(LCID LocaleID) {
  auto lang = std::make_unique<TUVOLang>(LocaleID);
  // Taken before release() empties the pointer.
  TUVOLang& added = *lang;
  FLangs.Add(lang.release());
  return added;
}

Integer TUVOBaseProjectFile::IndexOfLang(LCID LocaleID) const {
  for (Integer i = 0; i < LangCount(); ++i) {
    if (GetLang(i).LocaleID() == LocaleID) return i;
  }
  return -1;
}

// --- TUVOBaseProjectFileList ---

TUVOBaseProjectFileList::~TUVOBaseProjectFileList() = default;

TUVOBaseProjectFile& TUVOBaseProjectFileList::GetProject(Integer Index) const {
  return *static_cast<TUVOBaseProjectFile*>(FProjectFiles.Items(Index));
}

Integer TUVOBaseProjectFileList::IndexOf(const TUVOBaseProjectFile* Project) const {
  return FProjectFiles.IndexOf(const_cast<TUVOBaseProjectFile*>(Project));
}

void TUVOBaseProjectFileList::SetProject(Integer Index, std::unique_ptr<TUVOBaseProjectFile> Project) {
  // The new project is released only after Put has accepted it; if Put raises for a bad index, the
  // unique_ptr still frees it.
  FProjectFiles.Put(Index, Project.get());
  Project.release();
}

TUVOBaseProjectFile& TUVOBaseProjectFileList::Add(const String& FileName) {
  auto project = std::make_unique<TUVOBaseProjectFile>(FileName);
  TUVOBaseProjectFile& added = *project;
  FProjectFiles.Add(project.release());
  return added;
}

void TUVOBaseProjectFileList::Save() {
  for (Integer i = 0; i < Count(); ++i) {
    if (TUVOBaseProjectFile& project = GetProject(i); !project.ReadOnly()) project.Save();
  }
}

xml::TXMLElement TUVOBaseProjectFileList::GetPersonalityNode(const xml::TXMLDocument& Document) {
  const xml::TXMLElement root = Document.DocumentElement();
  if (!root || !root.NameEquals(u"QuorvanProject")) return {};
  const xml::TXMLElement info = root.FirstChildElement(u"PersonalityInfo");
  if (!info) return {};
  const String personality = TXmlIniFile(info).ReadString(u"Option", u"Personality", String());
  if (personality.empty()) return {};
  // The name is not checked against the table, so an unlisted personality still yields its
  // element, and the caller decides whether to refuse it.
  return root.FirstChildElement(personality);
}

}  // namespace uvobase
