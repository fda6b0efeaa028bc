/*
 * Keeps one project's translation settings as text entries and parses an entry each time it is
 * read. LoadFromIni fills the lists, the add, set and delete methods edit them, and SaveToIni
 * writes them back under fresh item numbers. Two entry indexes shadow the language and
 * miscellaneous lists, so an edit has to update the matching index or invalidate it. Miscellaneous
 * names resolve against FBaseDir, which makes that index depend on the root as well. The active
 * language is also written to the registry, under the name of the built program.
 */
#include "translation/ide/uvoopts.h"

#include <algorithm>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "translation/ide/uvoproject.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"

namespace uvohost {

namespace {

const String kLangSection = u"Resource_DLL_Projects";
const String kMiscSection = u"Misc_Files";
const String kSourceSection = u"RDP_Source_Files";
const String kLanguage = u"Language";
const String kLocalesKey = u"Software\\Ondrelle\\Locales";

// The text after the first "=", or all of it.
String AfterEquals(const String& Entry) {
  const std::size_t equals = Entry.find(u'=');
  return equals == String::npos ? Entry : Entry.substr(equals + 1);
}

// A language entry's fields. A field ends at "*" or at a line break; line
// breaks before a field are skipped. A field between two "*" keeps its
// place even when empty, so an empty output folder (the root itself) still
// leaves the entry four fields.
void SplitLangFields(const String& Text, TStringList& Fields) {
  String field;
  bool afterBreak = false;
  for (const char16_t c : Text) {
    if (c == u'*') {
      if (!field.empty() || !afterBreak) Fields.Add(field);
      field.clear();
      afterBreak = false;
    } else if (c == u'\r' || c == u'\n') {
      if (!field.empty()) Fields.Add(field);
      field.clear();
      afterBreak = true;
    } else {
      field += c;
    }
  }
  // The end of the text closes the last field. "A*1031*de*" gives A, 1031, de and an empty folder,
  // four fields, while "A*1031*de" followed by a line break gives three and counts as unreadable.
  if (!field.empty() || !afterBreak) Fields.Add(field);
}

// Whether GetLang can read Entry: a name, a locale identifier that is a
// number, an extension and an output folder (which may be empty).
bool IsReadableLangEntry(const String& Entry) {
  TStringList fields;
  SplitLangFields(StringReplace(AfterEquals(Entry), u"|", u"*", {TReplaceFlag::rfReplaceAll}), fields);
  Integer lcid = 0;
  return fields.Count() >= 4 && TryStrToInt(fields.Strings(1), lcid) && !fields.Strings(2).empty();
}

bool IsAbsoluteName(const String& Name) {
  // The test is by text alone, so Windows names are recognised on any platform. A letter and a
  // colon are enough, with no separator after them; a single leading backslash still counts as
  // relative.
  const bool drive = Name.size() >= 2 && Name[1] == u':' &&
                     ((Name[0] >= u'A' && Name[0] <= u'Z') || (Name[0] >= u'a' && Name[0] <= u'z'));
  return drive || Name.starts_with(u"\\\\") || Name.starts_with(u"/");
}

bool EndsWithSeparator(const String& Dir) {
  return !Dir.empty() && (Dir.back() == u'\\' || Dir.back() == u'/');
}

// Windows-style folders keep their backslashes.
char16_t SeparatorOf(const String& Dir) {
  // A folder with both kinds of separator, or with none, gets "/".
  return Dir.find(u'\\') != String::npos && Dir.find(u'/') == String::npos ? u'\\' : u'/';
}

String WithSeparator(const String& Dir) {
  return Dir.empty() || EndsWithSeparator(Dir) ? Dir : Dir + SeparatorOf(Dir);
}

// Folder (with a trailing separator) and the relative path Rel, its "." and
// ".." steps resolved by text, in the folder's separator style.
String JoinFolder(const String& Folder, const String& Rel) {
  const char16_t sep = SeparatorOf(Folder);
  String result = WithSeparator(Folder);
  std::size_t from = 0;
  while (from <= Rel.size()) {
    const std::size_t to = std::min(Rel.find_first_of(u"\\/", from), Rel.size());
    const String step = Rel.substr(from, to - from);
    from = to + 1;
    if (step.empty() || step == u".") continue;
    if (step == u"..") {
      // The search starts at the second-last character to step over the trailing separator.
      // "C:\P\App\" with "..\Out" is cut to "C:\P\" and becomes "C:\P\Out\". With no earlier
      // separator, as in "C:\", the step changes nothing.
      const std::size_t cut = result.find_last_of(u"\\/", result.size() >= 2 ? result.size() - 2 : 0);
      if (cut != String::npos) result.resize(cut + 1);
    } else {
      result += step + sep;
    }
  }
  return result;
}

String LangEntry(const TUVOLangRec& Rec) {
  // The order has to match the positions GetLang reads: name, locale, extension, folder.
  return Rec.FName + AFileListSep + uvobase::LCIDToStr(Rec.FLCID) + AFileListSep + Rec.FExt + AFileListSep + Rec.FPath;
}

String LangKey(Cardinal LCID) {
  // Widening to Int64 keeps a large unsigned identifier from turning into a negative number.
  return IntToStr(static_cast<Int64>(LCID));
}

}  // namespace

TUVOOptions::TUVOOptions(const String& FileName) {
  SetProjName(FileName);
}

Cardinal TUVOOptions::KeyHash(const String& FileName) {
  const String key = AnsiLowerCase(ChangeFileExt(FileName, u""));
  std::vector<Byte> bytes;
  bytes.reserve(key.size() * 2);
  for (const char16_t c : key) {
    bytes.push_back(static_cast<Byte>(c & 0xFF));
    bytes.push_back(static_cast<Byte>(c >> 8));
  }
  return HashLittle(bytes.data(), bytes.size(), 0);
}

void TUVOOptions::SetProjName(const String& FileName) {
  // The hash is derived from the name, so both are set here together.
  FProjName = FileName;
  FProjNameHash = KeyHash(FileName);
}

TUVOLangRec TUVOOptions::GetLang(Integer Index) const {
  TUVOLangRec rec;
  // An index out of range yields a default record. Past this check the entry must have four
  // fields, which is why LoadFromIni moves unreadable entries out of the list.
  if (Index < 0 || Index >= FLangList.Count()) return rec;
  TStringList fields;
  SplitLangFields(StringReplace(AfterEquals(FLangList.Strings(Index)), u"|", u"*", {TReplaceFlag::rfReplaceAll}),
                  fields);
  rec.FLCID = uvobase::StrToLCID(fields.Strings(1));
  rec.FName = uvobase::LCIDToLangName(rec.FLCID);
  // The name is derived from the locale; the stored one serves only when the locale is unknown.
  if (SameText(rec.FName, uvobase::sUnknown)) rec.FName = fields.Strings(0);
  rec.FExt = fields.Strings(2);
  rec.FPath = fields.Strings(3);
  return rec;
}

void TUVOOptions::SetLang(Integer Index, const TUVOLangRec& Value) {
  if (Index < 0 || Index >= FLangList.Count()) return;
  if (FLangIndex.Valid()) {
    // The old key is read from the list, so this has to come before Put replaces the entry. An
    // invalid index needs no update, since the next lookup rebuilds it from the list.
    FLangIndex.Remove(LangKey(GetLang(Index).FLCID));
    FLangIndex.Add(LangKey(Value.FLCID));
  }
  FLangList.Put(Index, LangEntry(Value));
}

TUVOEntryIndex& TUVOOptions::LangIndex() {
  if (!FLangIndex.Valid()) {
    std::vector<String> keys;
    for (Integer i = 0; i < FLangList.Count(); ++i) keys.push_back(LangKey(GetLang(i).FLCID));
    FLangIndex.Rebuild(keys);
  }
  return FLangIndex;
}

Integer TUVOOptions::FindLang(Cardinal LCID) const {
  for (Integer i = 0; i < FLangList.Count(); ++i)
    if (GetLang(i).FLCID == LCID) return i;
  return -1;
}

Integer TUVOOptions::IndexOfLang(const TLang& ALang) {
  // The index settles the common question of absence without parsing entries; the linear scan runs
  // only for a language that is present.
  return LangIndex().Contains(LangKey(ALang.FLCID)) ? FindLang(ALang.FLCID) : -1;
}

bool TUVOOptions::DeleteLang(const TLang& ALang) {
  const Integer index = IndexOfLang(ALang);
  if (index < 0) return false;
  // When AddLang replaces an entry the language is about to return, so the active language is
  // kept. A real deletion of the active language clears it, in the registry too.
  if (FActiveLang == ALang.FExt && !FFromAddLang) SetActiveLang(u"");
  FLangList.Delete(index);
  // IndexOfLang has already made the index valid, so removing one key keeps it in step with the
  // list.
  FLangIndex.Remove(LangKey(ALang.FLCID));
  MakeDirty();
  return true;
}

Integer TUVOOptions::AddLang(const TLang& ALang) {
  const TUVOLangRec rec{ALang.FName, ALang.FLCID, ALang.FExt, ALang.FPath, ALang.FUpdateMode, ALang.FSelected};
  FFromAddLang = true;
  DeleteLang(ALang);
  FFromAddLang = false;
  // The index is updated before the list grows. Were it invalid and the entry already listed, the
  // rebuild would count the entry and Add would count it a second time.
  LangIndex().Add(LangKey(rec.FLCID));
  return FLangList.Add(LangEntry(rec));
}

void TUVOOptions::DeleteAllLangs(bool ClearActiveLang) {
  FLangList.Clear();
  // Rebuilding from nothing leaves a valid, empty index, which matches the cleared list.
  FLangIndex.Rebuild({});
  if (ClearActiveLang) SetActiveLang(u"");
}

TMiscFileRec TUVOOptions::GetMiscFile(Integer Index) const {
  TMiscFileRec rec;
  if (Index < 0 || Index >= FMiscFileList.Count()) return rec;
  const String text = AfterEquals(FMiscFileList.Strings(Index));
  // The character 4 takes precedence as separator, and "*" is tried only without it. With neither,
  // substr takes the whole text as the name and Kind stays at its default.
  std::size_t sep = text.find(u'\x04');
  if (sep == String::npos) sep = text.find(AFileListSep);
  rec.Name = text.substr(0, sep);
  if (sep != String::npos) rec.Kind = text.substr(sep + 1);
  // A name part that is empty stays empty: it names no file below the root.
  if (!rec.Name.empty() && !IsAbsoluteName(rec.Name)) rec.Name = WithSeparator(FBaseDir) + rec.Name;
  return rec;
}

void TUVOOptions::SetMiscFile(Integer Index, const TMiscFileRec& Value) {
  if (Index < 0 || Index >= FMiscFileList.Count()) return;
  FMiscFileList.Put(Index, Value.Name + AFileListSep + Value.Kind);
  // The stored name may be relative, so its key is not known here without resolving it; the next
  // lookup indexes the list again.
  FMiscFileIndex.Invalidate();
}

TUVOEntryIndex& TUVOOptions::MiscFileIndex() {
  if (!FMiscFileIndex.Valid()) {
    std::vector<String> keys;
    for (Integer i = 0; i < FMiscFileList.Count(); ++i) keys.push_back(GetMiscFile(i).Name);
    FMiscFileIndex.Rebuild(keys);
  }
  return FMiscFileIndex;
}

Integer TUVOOptions::FindMiscFile(const String& Name) const {
  for (Integer i = 0; i < FMiscFileList.Count(); ++i)
    if (SameText(GetMiscFile(i).Name, Name)) return i;
  return -1;
}

Integer TUVOOptions::IndexOfMiscFile(const TMiscFile& MF) {
  return MiscFileIndex().Contains(MF.Name) ? FindMiscFile(MF.Name) : -1;
}

Integer TUVOOptions::AddMiscFile(const TMiscFile& MF) {
  DeleteMiscFile(MF);
  const Integer index = FMiscFileList.Add(ExtractRelativePath(FBaseDir, MF.Name) + AFileListSep + MF.Kind);
  // DeleteMiscFile has just made the index valid, so this adds one key and does not trigger a
  // rebuild that would count the new entry twice. The key is the full name as GetMiscFile resolves
  // it, not the relative text stored.
  MiscFileIndex().Add(GetMiscFile(index).Name);
  return index;
}

bool TUVOOptions::DeleteMiscFile(const TMiscFile& MF) {
  const Integer index = IndexOfMiscFile(MF);
  if (index < 0) return false;
  // The key has to be read while the entry is still in the list; after Delete the same index would
  // name the following entry.
  FMiscFileIndex.Remove(GetMiscFile(index).Name);
  FMiscFileList.Delete(index);
  return true;
}

void TUVOOptions::DeleteAllMiscFiles() {
  FMiscFileList.Clear();
  FMiscFileIndex.Rebuild({});
}

Integer TUVOOptions::AddSourceFile(const String& AFileName) {
  return FSourceFileList.Add(AFileName);
}

bool TUVOOptions::DeleteSourceFile(const String& AFileName) {
  return FSourceFileList.Delete(AFileName);
}

void TUVOOptions::DeleteAllSourceFiles() {
  FSourceFileList.Clear();
}

void TUVOOptions::LoadFromIni(TCustomIniFile* IniFile) {
  if (!IniFile) return;
  IniFile->ReadSectionValues(kLangSection, FLangList);
  // An entry that cannot be read is set aside, reported once and written
  // back as it was: the languages that can be read stay usable.
  FUnreadLangList.Clear();
  // Going backwards keeps the remaining indexes right after a deletion, and inserting at the front
  // restores the original order among the entries set aside.
  for (Integer i = FLangList.Count() - 1; i >= 0; --i) {
    if (IsReadableLangEntry(FLangList.Strings(i))) continue;
    FUnreadLangList.Insert(0, AfterEquals(FLangList.Strings(i)));
    FLangList.Delete(i);
  }
  for (Integer i = 0; i < FUnreadLangList.Count(); ++i)
    uvobase::ShowError(Format(sUnreadableLangEntry, {FUnreadLangList.Strings(i), FProjName}));
  IniFile->ReadSectionValues(kMiscSection, FMiscFileList);
  TStringList sources;
  IniFile->ReadSectionValues(kSourceSection, sources);
  for (Integer i = 0; i < sources.Count(); ++i)
    if (sources.Strings(i).find(u'=') != String::npos) sources.Put(i, AfterEquals(sources.Strings(i)));
  FSourceFileList.Assign(sources);
  FActiveLang = IniFile->ReadString(kLanguage, u"ActiveLang", u"");
  const String projectLang = IniFile->ReadString(kLanguage, u"ProjectLang", u"");
  FProjLang = projectLang.empty() ? 0 : uvobase::StrToLCID(projectLang);
  // The root is stored relative to the folder of the options, which is the
  // project's folder: read it back against that folder.
  const String folder = ExtractFilePath(IniFile->FileName());
  const String root = IniFile->ReadString(kLanguage, u"RootDir", u"");
  // A root starting with "$(" keeps its macro until GetBaseDir expands it. For options in
  // "C:\P\App\", a stored "..\Out\" becomes "C:\P\Out\".
  FBaseDir = root.empty() || IsAbsoluteName(root) || root.starts_with(u"$(") ? root : JoinFolder(folder, root);
  if (FBaseDir.empty()) FBaseDir = folder;
  // The lists and the root were replaced, so the keys in both indexes no longer describe them.
  FLangIndex.Invalidate();
  FMiscFileIndex.Invalidate();
}

void TUVOOptions::SaveToIni(TCustomIniFile* IniFile) {
  if (!IniFile) return;
  const std::pair<const String*, const TStringList*> lists[] = {
      {&kLangSection, &FLangList}, {&kMiscSection, &FMiscFileList}, {&kSourceSection, &FSourceFileList.Strings()}};
  for (const auto& [section, list] : lists) {
    // Erasing first removes items left over from a longer list. AfterEquals drops the key an entry
    // was loaded with, so a loaded "Item3=x" that is now first is written as Item0 with the value
    // x.
    if (IniFile->SectionExists(*section)) IniFile->EraseSection(*section);
    for (Integer i = 0; i < list->Count(); ++i)
      IniFile->WriteString(*section, u"Item" + IntToStr(i), AfterEquals(list->Strings(i)));
  }
  // Numbering continues after the readable languages: with two of them, the first entry set aside
  // becomes Item2.
  for (Integer i = 0; i < FUnreadLangList.Count(); ++i)
    IniFile->WriteString(kLangSection, u"Item" + IntToStr(FLangList.Count() + i), FUnreadLangList.Strings(i));
  // The root as a path relative to the project's folder (empty when it is
  // that folder), so that LoadFromIni reads back the same folder.
  String rootDir;
  if (!FBaseDir.empty()) {
    // GetBaseDir expands a macro root in place, so the path written is relative to the real
    // folder. For a project in "C:\P\App\", the root "C:\P\Out" is stored as "..\Out\".
    const String base = WithSeparator(GetBaseDir());
    const String folder = ExtractFilePath(FProjName);
    if (!SameFileName(base, folder)) rootDir = WithSeparator(ExtractRelativePath(folder, base));
  }
  // With nothing but defaults the section is dropped, and LoadFromIni then reads the same defaults
  // back from the missing keys.
  if (FActiveLang.empty() && FProjLang == 0 && rootDir.empty()) {
    IniFile->EraseSection(kLanguage);
    return;
  }
  // A value that became empty must not come back from an earlier save.
  const std::pair<const char16_t*, String> values[] = {
      {u"ActiveLang", FActiveLang},
      {u"ProjectLang", FProjLang == 0 ? String() : uvobase::LCIDToStr(FProjLang)},
      {u"RootDir", rootDir}};
  for (const auto& [key, value] : values)
    if (value.empty())
      IniFile->DeleteKey(kLanguage, key);
    else
      IniFile->WriteString(kLanguage, key, value);
}

void TUVOOptions::Assign(const TUVOOptions& AUVOOptions) {
  // The project name and root directory stay those of this object, so copied relative file names
  // resolve against its own root and both indexes have to be built again.
  FActiveLang = AUVOOptions.FActiveLang;
  FProjLang = AUVOOptions.FProjLang;
  FLangList.Assign(AUVOOptions.FLangList);
  FUnreadLangList.Assign(AUVOOptions.FUnreadLangList);
  FMiscFileList.Assign(AUVOOptions.FMiscFileList);
  FSourceFileList.Assign(AUVOOptions.FSourceFileList.Strings());
  FLangIndex.Invalidate();
  FMiscFileIndex.Invalidate();
}

void TUVOOptions::MakeDirty() {
  // Without an open project of this name, or without its options, there is nothing to mark and the
  // call has no effect.
  if (TCustomProject* project = ProjectFromName(FProjName))
    if (const auto options = project->GetOptions()) options->SetModified(true);
}

String TUVOOptions::GetActiveLangName() const {
  // The base language in angle brackets is the answer both when no language is active and when no
  // entry has the active extension.
  String name = u"<" + uvobase::LCIDToLangName(FProjLang) + u">";
  if (FActiveLang.empty()) return name;
  for (Integer i = 0; i < FLangList.Count(); ++i) {
    const TUVOLangRec rec = GetLang(i);
    if (SameText(rec.FExt, FActiveLang)) return rec.FName;
  }
  return name;
}

void TUVOOptions::SetActiveLang(const String& Ext) {
  if (Ext == FActiveLang) return;
  // Clearing the language while the base language is not the default writes the base language's
  // tag to the registry, whereas FActiveLang itself still becomes empty.
  const String value =
      Ext.empty() && FProjLang != uvobase::UVODefaultUILocale ? uvobase::LCIDToLangTag(FProjLang) : Ext;
  const String exeName = GetExeName();
  win::TRegistry registry;
  // If the key cannot be opened, FActiveLang stays as it was and the project is not marked as
  // modified, so memory and registry do not drift apart.
  if (!registry.OpenKey(kLocalesKey, true)) return;
  registry.WriteString(exeName, value);
  // A name of the host's own style (C:\P\App.exe) is absolute as it stands.
  const String expanded = IsAbsoluteName(exeName) ? exeName : ExpandFileName(exeName);
  if (expanded != exeName) registry.WriteString(expanded, value);
  registry.CloseKey();
  FActiveLang = Ext;
  MakeDirty();
}

String TUVOOptions::GetExeName() const {
  ComPtr<hostkit::ICustomProjectGroupProject> groupProject;
  if (TCustomProject* project = ProjectFromName(FProjName))
    if (Supports(ComPtr<IWQEProject>(project), &groupProject)) return groupProject->GetTargetName();
  return FProjName;
}

bool TUVOOptions::GetNeedsToCompile() const {
  ComPtr<IWQEProject> project;
  ComPtr<hostkit::IWQEProjectBuilder> build;
  // The tests run left to right, so a project that is not found, or one without a builder, reports
  // false before build is used.
  return GetWQEProject(FProjName, project) && Supports(project, &build) && build->GetShouldBuild();
}

String TUVOOptions::GetBaseDir() {
  // The expanded path replaces the stored one, which is why this getter is not const. File keys
  // are built from FBaseDir, so each call also costs a rebuild at the next file lookup.
  FBaseDir = uvobase::UVOExpandRootMacro(FBaseDir);
  FMiscFileIndex.Invalidate();
  return FBaseDir;
}

void TUVOOptions::SetBaseDir(const String& Dir) {
  FBaseDir = uvobase::UVOCollapseRootMacro(Dir);
  FMiscFileIndex.Invalidate();
}

namespace uvoopts {

void Finalize() {
  UVOOptionsList.reset();
}

}  // namespace uvoopts

}  // namespace uvohost
