#include "translation/ide/uvolangcontainer.h"

#include "translation/ide/uvoproject.h"
#include "translation/manager/uvowaitcursor.h"

namespace uvohost {

TLangContainer::TLangContainer(const String& ALangName, const String& AXlatProjName)
    : FLangName(ALangName), FXlatProjName(AXlatProjName) {
  if (!uvobase::UVOFileTypes) return;
  const uvobase::TWaitCursor wait(false);
  // One read for all file types: the text may come from an open editor, and
  // a library source names every type's files.
  const std::string source = GetSourceBuffer(AXlatProjName);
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
