#include "platform/rtl/tobject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace rtl {

String TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string_view name = status == 0 && demangled ? std::string_view(demangled.get()) : std::string_view(mangled);
  // Template arguments never name a class of the system; drop namespaces only.
  if (auto lt = name.find('<'); lt != std::string_view::npos) name = name.substr(0, lt);
  if (auto colon = name.rfind("::"); colon != std::string_view::npos) name = name.substr(colon + 2);
  return ToString(name);
}

}  // namespace rtl
