// The framework's own texts: the palette pages its components appear on.
#pragma once

#include "platform/rtl/system.h"

namespace skarrow {

inline const rtl::String SDataBindingsCategory_BindingExpressions = u"Binding Expressions";
inline const rtl::String SDataBindingsCategory_Links = u"Links";
inline const rtl::String SDataBindingsCategory_Lists = u"Lists";
inline const rtl::String SBindingComponentsCategory = u"Skarrow Bindings";

}  // namespace skarrow
