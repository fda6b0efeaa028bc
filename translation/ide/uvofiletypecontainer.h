// One file type's share of a language's resource-DLL project: the files that
// the project's library source binds and marks as translated by that type.
// The marks are the ones the source generator writes (uvoresdllmarker.h):
// "{UVO}", then a brace comment with the type's name, then one with the
// file's path relative to the source's folder.
#pragma once

#include <string>

#include "platform/rtl/stringlist.h"
#include "translation/model/uvowqe.h"

namespace uvohost {

using namespace rtl;
using uvobase::IUVOFileType;

class TFileTypeContainer : public TObject {
 public:
  // ASource is the library source text of AProjName, read by the caller once
  // for all file types of the project. The list holds the full names of the
  // files marked with AFileType's name (compared ignoring case), in the
  // order of their marks; it stays empty when the text cannot be scanned.
  TFileTypeContainer(const ComPtr<IUVOFileType>& AFileType, const String& AProjName, const std::string& ASource);

  Integer GetCount() const { return FFileList.Count(); }
  // Empty outside the range.
  String GetFile(Integer Index) const;

  const ComPtr<IUVOFileType> FFileType;
  // The resource-DLL project file that was scanned.
  const String FProjName;

 private:
  void ScanMarkedFiles(const std::string& Source);

  TStringList FFileList;
};

namespace uvofiletypecontainer {
void Initialize();
void Finalize();
}  // namespace uvofiletypecontainer

}  // namespace uvohost
