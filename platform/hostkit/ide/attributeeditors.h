// The host's editors of markup attribute values: a dialog for a kind of value
// (a colour, a URL, a style), registered under a name and, where it serves
// one element only, that element's tag name. The inspector and the code
// editor offer the dialog for an attribute of that name; an attribute whose
// schema allows exactly one value naming an editor gets that editor.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/system.h"

namespace hostkit {

class TAttributeEditor {
 public:
  virtual ~TAttributeEditor() = default;
  // Shows the dialog over Value; true (and the new value in Value) when the
  // user confirmed it.
  virtual bool Execute(rtl::String& Value) = 0;
};

using TAttributeEditorFactory = std::function<std::unique_ptr<TAttributeEditor>()>;

// TagName empty: for the attribute on every element. A second registration
// of the same names replaces the first.
void RegisterAttributeEditor(const rtl::String& Name, const rtl::String& TagName, TAttributeEditorFactory Factory);
void UnregisterAttributeEditor(const rtl::String& Name, const rtl::String& TagName);
// The editor for the attribute Name of an element TagName (letter case
// ignored): the one registered for that element, else the one for every
// element; none when there is neither.
std::unique_ptr<TAttributeEditor> CreateAttributeEditor(const rtl::String& Name, const rtl::String& TagName);

}  // namespace hostkit
