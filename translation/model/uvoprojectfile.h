// A translation project as the stand-alone translation manager sees it: a
// list of project files, each with its base language, its target languages
// and the source files it translates. The list reads every project format the
// manager accepts (uvoprojectfile_read*.cpp) and writes translation projects
// in the old XML form (uvoprojectfile_write.cpp); every XML setting goes
// through the ini-file view of an element (uvoprojectfile_xmlini.h).
//
// Which reader serves a file is the caller's choice, by its extension:
//   .kvwproj            LoadFromProjectFile
//   .kvwgroup           LoadFromProjectGroup
//   .rqv                LoadFromRQVFile
//   .mqproj, .tkproj    LoadFromMSBuildProjectFile
//   .groupproj          LoadFromMSBProjectGroup
#pragma once

#include <memory>

#include "platform/rtl/lists.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"
#include "platform/win/windows.h"
#include "platform/xml/xmldom.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

using namespace rtl;
using win::LCID;

// Messages of reading and writing project files (formatted with the file
// names and identifiers named; raised as Exception).
// The old backup.
inline const String sProjectBackupNotDeleted = u"无法删除 '%s'。";
// The file and its backup.
inline const String sProjectBackupNotCopied = u"无法复制'%s'到'%s'";
inline const String sCannotOpenProject = u"无法打开工程文件'%s'";
inline const String sCannotOpenProjectGroup = u"无法打开工程组'%s'";
// The file and the personality identifier.
inline const String sUnknownPersonality = u"无法打开工程文件 %s (未知个性化 %s)。";
// The file and the project type.
inline const String sUnknownProjectType = u"无法打开工程文件 %s （未知的工程类型 %s）。";
// The file, line, column and the parser's reason.
inline const String sProjectNotXML = u"工程文件'%s'不是格式正确的 XML 文件（第 %d 行，第 %d 列）：%s";
// The language's extension and its translation directory.
inline const String sXlatPathOutsideProject = u"语言 \"%s\" 的翻译目录 \"%s\" 必须是工程目录之下的相对目录。";
// The file and the language entry, which lacks its extension or its
// translation directory.
inline const String sBadLanguageEntry = u"工程文件 %s 的语言项 \"%s\" 不完整。";
// The extensions of two languages and the translation directory they share.
inline const String sXlatPathShared = u"语言 \"%s\" 和 \"%s\" 不能使用同一个翻译目录 \"%s\"。";

// The personality identifiers of project files, by index; index 0 stands
// for every identifier not in the table.
inline constexpr Integer kPersonalityCount = 8;
extern const StringView Personalities[kPersonalityCount];
inline constexpr Integer kGroupPersonality = 1;
inline constexpr Integer kMaroskPersonality = 2;
inline constexpr Integer kMaroskDotNetPersonality = 3;
inline constexpr Integer kTarnwickPersonality = 4;
inline constexpr Integer kW32ResourceDLLPersonality = 5;
inline constexpr Integer kDotNetResourceDLLPersonality = 6;
inline constexpr Integer kRQVPersonality = 7;
// The identifier's index, ignoring letter case; 0 when it is not listed.
Integer PersonalityIndex(StringView Identifier);

// One target language of a project.
class TUVOLang : public TObject {
 public:
  explicit TUVOLang(LCID ALocaleID) : FLocaleID(ALocaleID) {}

  LCID LocaleID() const { return FLocaleID; }
  // The translation directory as the project file writes it, usually
  // relative to the project file's directory.
  const String& XlatPath() const { return FXlatPath; }
  void SetXlatPath(const String& Value) { FXlatPath = Value; }
  // The language's file extension ("CHS").
  const String& Ext() const { return FExt; }
  void SetExt(const String& Value) { FExt = Value; }
  // Where the language's files live: the project file's directory followed
  // by the translation directory.
  const String& Path() const { return FPath; }
  void SetPath(const String& Value) { FPath = Value; }

 private:
  LCID FLocaleID;
  String FXlatPath;
  String FExt;
  String FPath;
};

// One project.
class TUVOBaseProjectFile : public TObject {
 public:
  // Base language: the thread's locale now; no languages, no source files,
  // writable.
  explicit TUVOBaseProjectFile(const String& FileName);
  ~TUVOBaseProjectFile() override;

  const String& FileName() const { return FFileName; }
  // True for a project whose file this system never rewrites: source and
  // resource-DLL projects of the host, translation-language projects and
  // imported .rqv projects.
  bool ReadOnly() const { return FReadOnly; }
  LCID BaseLang() const { return FBaseLang; }
  void SetBaseLang(LCID Value) { FBaseLang = Value; }

  // Index errors are EListError.
  TUVOLang& GetLang(Integer Index) const;
  Integer LangCount() const { return FLangs.Count(); }
  // Appends a language with empty texts.
  TUVOLang& AddLang(LCID LocaleID);
  void ClearLang() { FLangs.Clear(); }
  void DeleteLang(Integer Index) { FLangs.Delete(Index); }
  // The first language with that identifier; -1 when none.
  Integer IndexOfLang(LCID LocaleID) const;
  // Projects are written by the list's SaveAs: nothing to do here.
  virtual void Save() {}

  // One entry per source file: the name as the project file writes it
  // (key and resource name) and the file type (second value, Get2; empty
  // when the project gives none). Callers edit it in place.
  TUVOStringPairList& SourceFiles() { return FSourceFiles; }
  const TUVOStringPairList& SourceFiles() const { return FSourceFiles; }

 private:
  friend class TUVOBaseProjectFileList;

  String FFileName;
  bool FReadOnly = false;
  LCID FBaseLang;
  TObjectList FLangs{true};
  TUVOStringPairList FSourceFiles;
};

class TXmlIniFile;

// The projects of the file last opened, in load order: one for a project
// file, one per qualifying member project for a group.
class TUVOBaseProjectFileList : public TObject {
 public:
  TUVOBaseProjectFileList() = default;
  ~TUVOBaseProjectFileList() override;

  Integer Count() const { return FProjectFiles.Count(); }
  // Index errors are EListError.
  TUVOBaseProjectFile& GetProject(Integer Index) const;
  Integer IndexOf(const TUVOBaseProjectFile* Project) const;
  // Replaces the entry, freeing the project that was there.
  void SetProject(Integer Index, std::unique_ptr<TUVOBaseProjectFile> Project);
  TUVOBaseProjectFile& Add(const String& FileName);
  void Clear() { FProjectFiles.Clear(); }
  // Save of every writable project.
  void Save();

  // The element holding a project's settings in the old XML form: the child
  // of the root QuorvanProject whose tag is the "Personality" of section
  // "Option" of its PersonalityInfo; none when the root is another, or
  // PersonalityInfo or its personality is missing.
  static xml::TXMLElement GetPersonalityNode(const xml::TXMLDocument& Document);

  // Each reader empties the list first. Failures raise with the messages
  // above (naming the file), the platform's file errors or a parse error;
  // a project read in part stays in the list.
  void LoadFromRQVFile(const String& FileName);
  void LoadFromProjectFile(const String& FileName);
  void LoadFromProjectGroup(const String& FileName);
  void LoadFromMSBuildProjectFile(const String& FileName);
  void LoadFromMSBProjectGroup(const String& FileName);
  // Add zero or one project without emptying the list. InGroup: only source
  // projects are taken, anything else is passed over silently.
  void InternalLoadFromProjectFile(const String& FileName, bool InGroup);
  void InternalLoadFromMSBuildProjectFile(const String& FileName, bool InGroup);

  // Writes the list's only project as a translation project in the old XML
  // form: FileName as its base file and, for each language, FileName's name
  // in the language's translation directory below FileName's directory.
  // Nothing happens unless the list holds exactly one project that is
  // writable or was imported from an .rqv file. Every translation directory
  // must lead below FileName's directory (sXlatPathOutsideProject), no two
  // languages may share one (sXlatPathShared), and every
  // file is read and made before the first is written: a refused directory,
  // a damaged existing file or a text XML cannot hold leave every file and
  // backup as it was. Each existing file is copied to its backup
  // (UVOMakeBackupFileName) before it is replaced, whole.
  void SaveAs(const String& FileName);

 private:
  // Dispatches on the personality of the element found in FileName.
  void ReadPersonality(const String& FileName, const xml::TXMLElement& Holder, const xml::TXMLElement& Personality,
                       bool InGroup);

  TObjectList FProjectFiles{true};
};

}  // namespace uvobase
