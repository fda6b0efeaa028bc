// The translation settings of every localized source project: target
// languages with their extensions and output folders, miscellaneous files,
// the resource-DLL projects' source files, the base language, the root
// directory and the language the built program starts in. One TUVOOptions
// per source project, gathered in UVOOptionsList, loaded and saved as
// sections of the host's project options through the host's option events.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/hostkit/core/hostevents.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "translation/manager/uvocommon.h"

namespace uvohost {

using namespace rtl;
using uvobase::TLang;
using uvobase::TMiscFile;
using uvobase::TMiscFileRec;
using uvobase::TUVOLangRec;

inline const String AFileListSep = u"*";

// Bob Jenkins' lookup3 hash (hashlittle) of Length bytes.
Cardinal HashLittle(const void* Key, std::size_t Length, Cardinal InitVal);

// The entries of one list by key, so that adding an entry asks whether its
// key is present in logarithmic time; a list that was replaced wholesale is
// indexed again on the next question.
class TUVOEntryIndex {
 public:
  bool Contains(const String& Key) const;
  void Add(const String& Key);
  void Remove(const String& Key);
  void Invalidate() { FValid = false; }
  bool Valid() const { return FValid; }
  void Rebuild(const std::vector<String>& Keys);

 private:
  // Keys in upper case, with how many entries carry each.
  std::map<String, Integer> FCounts;
  bool FValid = true;
};

// A list of names in which adding a name first deletes the first equal one
// (letter case ignored), in constant time however long the list: deleted
// places are only marked, and the list is closed up when it is read or
// when most of it is gaps.
class TUVOReAddList {
 public:
  Integer Add(const String& Name);
  bool Delete(const String& Name);
  void Clear();
  void Assign(const TStringList& Names);
  // The names in order.
  const TStringList& Strings() const;

 private:
  void CloseUp();

  // The names by place; empty where one was deleted.
  std::vector<std::optional<String>> FItems;
  // Places of the names still there, by upper-case name, ascending.
  std::unordered_map<String, std::vector<std::size_t>> FPlaces;
  std::size_t FCount = 0;
  mutable TStringList FStrings;
  mutable bool FStringsValid = true;
};

// A language entry of a project's options that cannot be read: the entry,
// the project file.
inline const String sUnreadableLangEntry = u"工程\"%1:s\"的语言项\"%0:s\"无效，已跳过。";

class TUVOOptions : public TObject {
 public:
  explicit TUVOOptions(const String& FileName);

  Integer GetLangCount() const { return FLangList.Count(); }
  TUVOLangRec GetLang(Integer Index) const;
  void SetLang(Integer Index, const TUVOLangRec& Value);
  Integer AddLang(const TLang& ALang);
  bool DeleteLang(const TLang& ALang);
  Integer IndexOfLang(const TLang& ALang);
  void DeleteAllLangs(bool ClearActiveLang);

  Integer GetMiscFileCount() const { return FMiscFileList.Count(); }
  TMiscFileRec GetMiscFile(Integer Index) const;
  void SetMiscFile(Integer Index, const TMiscFileRec& Value);
  Integer AddMiscFile(const TMiscFile& MF);
  bool DeleteMiscFile(const TMiscFile& MF);
  Integer IndexOfMiscFile(const TMiscFile& MF);
  void DeleteAllMiscFiles();

  Integer AddSourceFile(const String& AFileName);
  bool DeleteSourceFile(const String& AFileName);
  void DeleteAllSourceFiles();
  const TStringList& SourceFiles() const { return FSourceFileList.Strings(); }

  void LoadFromIni(TCustomIniFile* IniFile);
  void SaveToIni(TCustomIniFile* IniFile);
  void Assign(const TUVOOptions& AUVOOptions);
  void MakeDirty();

  const String& GetActiveLang() const { return FActiveLang; }
  String GetActiveLangName() const;
  void SetActiveLang(const String& Ext);
  String GetExeName() const;
  bool GetNeedsToCompile() const;
  String GetBaseDir();
  void SetBaseDir(const String& Dir);
  const String& GetProjName() const { return FProjName; }
  void SetProjName(const String& FileName);
  Cardinal GetProjLang() const { return FProjLang; }
  void SetProjLang(Cardinal Value) { FProjLang = Value; }
  Cardinal ProjNameHash() const { return FProjNameHash; }

  // The hash of a project's key: its file name without extension, lower
  // case, as UTF-16LE bytes.
  static Cardinal KeyHash(const String& FileName);

 private:
  Integer FindLang(Cardinal LCID) const;
  Integer FindMiscFile(const String& Name) const;
  TUVOEntryIndex& LangIndex();
  TUVOEntryIndex& MiscFileIndex();

  String FActiveLang;
  Cardinal FProjLang = 0;
  String FBaseDir;
  bool FFromAddLang = false;
  TStringList FLangList;
  // Language entries of the options file that cannot be read, kept to be
  // written back unchanged.
  TStringList FUnreadLangList;
  TStringList FMiscFileList;
  TUVOReAddList FSourceFileList;
  String FProjName;
  Cardinal FProjNameHash = 0;
  // Languages by locale, miscellaneous files by full name.
  TUVOEntryIndex FLangIndex;
  TUVOEntryIndex FMiscFileIndex;
};

class TUVOOptionsList : public TObject {
 public:
  TUVOOptionsList();
  ~TUVOOptionsList() override;
  TUVOOptionsList(const TUVOOptionsList&) = delete;
  TUVOOptionsList& operator=(const TUVOOptionsList&) = delete;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // Takes Value over when added; when an entry with its key exists Value is
  // not added (and stays the caller's).
  bool Add(std::unique_ptr<TUVOOptions>& Value, Integer& Index);
  void Delete(const TUVOOptions* Value);
  void Delete(const String& AProjName);
  Integer IndexOf(const TUVOOptions* Value) const;
  Integer IndexOf(const String& AProjName) const;
  TUVOOptions* GetUVOOptions(const String& FileName) const;
  void SetUVOOptions(const String& FileName, std::unique_ptr<TUVOOptions> Value);
  TUVOOptions* GetUVOOptionsFromIndex(Integer Index) const;
  void SetUVOOptionsFromIndex(Integer Index, std::unique_ptr<TUVOOptions> Value);
  void ModuleRenamed(const String& OldName, const String& NewName);

  void OnProjectOptionLoad(TObject* Sender, TCustomIniFile* IniFile, const ComPtr<hostkit::ICustomProject>& Project);
  void OnProjectOptionSave(TObject* Sender, TCustomIniFile* IniFile, const ComPtr<hostkit::ICustomProject>& Project);

 private:
  std::vector<std::unique_ptr<TUVOOptions>> FItems;
};

// The package's list; made when the host's main window exists.
extern std::unique_ptr<TUVOOptionsList> UVOOptionsList;

namespace uvoopts {
void Finalize();
}

}  // namespace uvohost
