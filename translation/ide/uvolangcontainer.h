// One language of a localized project: its resource-DLL project and, for
// every registered translation file type in registry order, the files that
// project translates.
#pragma once

#include <memory>
#include <vector>

#include "translation/ide/uvofiletypecontainer.h"

namespace uvohost {

class TLangContainer : public TObject {
 public:
  // Reads the library source of AXlatProjName (from its open editor, else
  // from disk) once and hands the text to the container of every file type.
  TLangContainer(const String& ALangName, const String& AXlatProjName);

  Integer GetCount() const { return static_cast<Integer>(FFileTypeList.size()); }
  // None outside the range.
  TFileTypeContainer* GetFileType(Integer Index) const;
  // Answers -1 for every file type: callers walk the list by index.
  Integer IndexOf(const ComPtr<IUVOFileType>& FileType) const;

  const String FLangName;
  // The file name of the language's resource-DLL project.
  const String FXlatProjName;

 private:
  std::vector<std::unique_ptr<TFileTypeContainer>> FFileTypeList;
};

}  // namespace uvohost
