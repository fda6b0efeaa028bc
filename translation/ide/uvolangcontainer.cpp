#include "translation/ide/uvolangcontainer.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "translation/ide/uvoproject.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoprojectfile_xmlini.h"
#include "translation/model/uvoutils_files.h"

namespace uvohost {

namespace {

// The main source that the project file on disk names (its personality's
// "MainSource" of section "Source", taken from the project's folder); empty
// when the file cannot be read or names none.
String MainSourceOnDisk(const String& ProjectFile) {
  const String path = hostkit::MapHostPath(ProjectFile);
  if (!FileExists(path)) return String();
  xml::TXMLDocument document = xml::TXMLDocument::Create();
  try {
    TFileStream stream(path, fmOpenRead);
    if (!document.Load(stream)) return String();
  } catch (const EStreamError&) {
    return String();
  }
  const xml::TXMLElement root = document.DocumentElement();
  const xml::TXMLElement node = root ? root.FirstChildElement(hostkit::ProjectDocumentPersonality(document)) : root;
  if (!node) return String();
  const String source = uvobase::TXmlIniFile(node).ReadString(u"Source", u"MainSource", String());
  return source.empty() ? source : uvobase::AbsoluteFileName(ExtractFilePath(ProjectFile), source, String());
}

// The library source of a language's project: from the project's editor
// when the host has the project open, else the file its project file names.
std::string LibrarySource(const String& ProjectFile) {
  ComPtr<IWQEModule> open;
  UVOFindModule(ProjectFile, open);
  const String source = open ? String() : MainSourceOnDisk(ProjectFile);
  return GetSourceBuffer(source.empty() ? ProjectFile : source);
}

}  // namespace

TLangContainer::TLangContainer(const String& ALangName, const String& AXlatProjName)
    : FLangName(ALangName), FXlatProjName(AXlatProjName) {
  if (!uvobase::UVOFileTypes) return;
  const uvobase::TWaitCursor wait(false);
  // One read for all file types: the text may come from an open editor, and
  // a library source names every type's files.
  const std::string source = LibrarySource(AXlatProjName);
  for (Integer i = 0; i < uvobase::UVOFileTypes->Count(); ++i)
    FFileTypeList.push_back(
        std::make_unique<TFileTypeContainer>(uvobase::UVOFileTypes->GetUVOFileType(i), AXlatProjName, source));
}

TFileTypeContainer* TLangContainer::GetFileType(Integer Index) const {
  return Index >= 0 && Index < GetCount() ? FFileTypeList[static_cast<std::size_t>(Index)].get() : nullptr;
}

Integer TLangContainer::IndexOf(const ComPtr<IUVOFileType>&) const {
  return -1;
}

}  // namespace uvohost
