/*
 * Keeps one process-wide list of category, class and property names and answers lookups by
 * scanning it. Registering a triple that is already listed adds nothing, whatever its letter case.
 * A lookup that misses on the class itself climbs the published parent classes until one of them
 * is registered or none is left.
 */
#include "platform/hostkit/core/categories.h"

#include <algorithm>
#include <vector>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

struct TCategoryEntry {
  String Category;
  String ClassName;
  String PropName;
};

std::vector<TCategoryEntry>& Entries() {
  // Built on the first call, so code that registers during static initialization finds the list
  // ready.
  static std::vector<TCategoryEntry> entries;
  return entries;
}

bool Registered(const String& Category, const String& ClassName, const String& PropName) {
  return std::any_of(Entries().begin(), Entries().end(), [&](const TCategoryEntry& entry) {
    return rtl::SameText(entry.Category, Category) && rtl::SameText(entry.ClassName, ClassName) &&
           rtl::SameText(entry.PropName, PropName);
  });
}

}  // namespace

std::function<String()> HiddenCategoriesReader;
std::function<void(const String&)> HiddenCategoriesWriter;

void RegisterPropertyInCategory(const String& Category, const String& ClassName, const String& PropName) {
  if (!Registered(Category, ClassName, PropName)) Entries().push_back({Category, ClassName, PropName});
}

void UnregisterPropertiesOfClass(const String& ClassName) {
  std::erase_if(Entries(), [&](const TCategoryEntry& entry) { return rtl::SameText(entry.ClassName, ClassName); });
}

bool IsPropertyInCategory(const String& Category, const String& ClassName, const String& PropName) {
  if (Registered(Category, ClassName, PropName)) return true;
  const pantil::TClassInfo* info = pantil::FindClassInfo(rtl::StringToUtf8(ClassName));
  // Starts at the parent, as the class itself was checked above; without class information the
  // loop does not run.
  for (info = info ? info->Parent : nullptr; info; info = info->Parent)
    if (Registered(Category, rtl::Utf8ToString(info->ClassName), PropName)) return true;
  return false;
}

}  // namespace hostkit
