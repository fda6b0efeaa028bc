/*
 * Maps pairs of attribute name and tag name to the factories of their editors. Registering,
 * unregistering and creating build their keys with the same lower-casing function, so letter case
 * makes no difference to any of them.
 */
#include "platform/hostkit/ide/attributeeditors.h"

#include <map>
#include <utility>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

using TKey = std::pair<rtl::String, rtl::String>;

std::map<TKey, TAttributeEditorFactory>& Editors() {
  // Built on the first call, so a registration made during static initialisation elsewhere finds
  // the map ready.
  static std::map<TKey, TAttributeEditorFactory> editors;
  return editors;
}

TKey KeyOf(const rtl::String& Name, const rtl::String& TagName) {
  return {rtl::LowerCase(Name), rtl::LowerCase(TagName)};
}

}  // namespace

void RegisterAttributeEditor(const rtl::String& Name, const rtl::String& TagName, TAttributeEditorFactory Factory) {
  Editors()[KeyOf(Name, TagName)] = std::move(Factory);
}

void UnregisterAttributeEditor(const rtl::String& Name, const rtl::String& TagName) {
  Editors().erase(KeyOf(Name, TagName));
}

std::unique_ptr<TAttributeEditor> CreateAttributeEditor(const rtl::String& Name, const rtl::String& TagName) {
  // The more specific key comes first: for Style on DIV the lookup tries style with div, then
  // style without a tag.
  for (const TKey& key : {KeyOf(Name, TagName), KeyOf(Name, rtl::String())}) {
    const auto it = Editors().find(key);
    if (it != Editors().end()) return it->second();
  }
  return nullptr;
}

}  // namespace hostkit
