// The reader of the stand-alone manager's own project file (.rqv), an ini
// file that is read and never written.
#include <cerrno>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/inifiles.h"
#include "translation/model/uvoprojectfile_read.h"

namespace uvobase {

namespace {

// An absolute directory on Root's drive made relative to Root's directory
// part; a relative one, or one on another drive, as written. A Windows
// name rooted without a drive ("\\CHS") is on no drive, as on Windows.
String RelativeToRoot(const String& Root, const String& Dir) {
  const bool absolute = !ExtractFileDrive(Dir).empty() || Dir.starts_with(PathDelim);
  return absolute ? ExtractRelativePath(Root, Dir) : Dir;
}

}  // namespace

void TUVOBaseProjectFileList::LoadFromRQVFile(const String& FileName) {
  Clear();
  // The ini file would take a missing file for an empty project.
  if (!FileExists(FileName)) throw FileOpenError(FileName, ENOENT);
  TMemIniFile ini(FileName);
  TUVOBaseProjectFile& project = Add(FileName);
  project.FReadOnly = true;
  project.SetBaseLang(static_cast<LCID>(ini.ReadInteger(u"Environment", u"LCID", 0)));
  const String dir = ExtractFilePath(FileName);
  const String root = ini.ReadString(u"Environment", u"Root", dir);

  TStringList values;
  TStringList fields;
  // Extension, identifier, translation directory.
  ini.ReadSectionValues(u"Extensions", values);
  for (Integer i = 0; i < values.Count(); ++i) {
    fields.SetCommaText(ValueOf(values.Strings(i)));
    if (fields.Count() < 3) throw Exception(sBadLanguageEntry, {FileName, values.Strings(i)});
    const String ext = fields.Strings(0);
    const LCID id = ReadLCID(fields.Strings(1));
    const String xlatPath = RelativeToRoot(root, fields.Strings(2));
    TUVOLang& lang = project.AddLang(id);
    lang.SetExt(ext);
    lang.SetXlatPath(xlatPath);
    lang.SetPath(dir + xlatPath);
  }
  // File name, file type.
  ini.ReadSectionValues(u"Files", values);
  for (Integer i = 0; i < values.Count(); ++i) {
    fields.SetCommaText(ValueOf(values.Strings(i)));
    if (fields.Count() == 0 || fields.Strings(0).empty()) continue;
    // A file without its type is found by its extension.
    const String name = fields.Strings(0);
    project.SourceFiles().AddPair(name, name, fields.Count() > 1 ? fields.Strings(1) : String());
  }
}

}  // namespace uvobase
