#include "translation/forms/uvomfmmgr.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace mfm160 {

bool UVOIsRootBaseClass(const String& ClassName, const TFormInfo* FormInfo) {
  if (FormInfo) return SameText(ClassName, FormInfo->FormClass);
  static constexpr StringView kRootClasses[] = {u"TForm",
                                                u"TDataModule",
                                                u"TFrame",
                                                u"TAppletModule",
                                                u"TWebModule",
                                                u"TPropertySheet",
                                                u"TService",
                                                u"TActiveForm",
                                                u"TPropertyPage",
                                                u"TCRemoteDataModule",
                                                u"TRemoteDataModule",
                                                u"TMtsDataModule",
                                                u"TCorbaDataModule",
                                                u"TQuickRep",
                                                u"TWinControl"};
  return std::any_of(std::begin(kRootClasses), std::end(kRootClasses),
                     [&](StringView root) { return SameText(ClassName, root); });
}

}  // namespace mfm160
