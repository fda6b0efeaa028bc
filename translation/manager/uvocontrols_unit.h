// What the translation grid's unit holds besides its controls: its own
// exception class, the texts its windows share, the help context of its
// pop-up menus, and its start-up and shutdown.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace uvobase {

using namespace rtl;

// The unit's own exception class.
RTL_DECLARE_EXCEPTION(TUVOException, Exception);

// clang-format off
inline const String SEditSelection = u"编辑选择";
inline const String SEnterAValue = u"输入一个值:";
inline const String SComment = u"注释";
// clang-format on

// The help context of the action pop-up menus; 7106 while the unit is
// started, 0 otherwise.
extern Integer hcUVOActionPopupMenu;

namespace uvocontrols_unit {
// Start-up sets hcUVOActionPopupMenu and creates ReferenceFont; shutdown
// frees ReferenceFont and forgets NewString and the help context.
void Initialize();
void Finalize();
}  // namespace uvocontrols_unit

}  // namespace uvobase
