// The binding engine's registries of methods and output converters, which
// the bindings of a list may call, and its hook that tells proxy classes
// (stand-ins the designer shows in place of a framework's class). Entries
// are registered by the packages that bring them and found by identifier,
// letter case ignored.
#pragma once

#include <functional>
#include <vector>

#include "platform/skarrow/bindcomponents.h"
#include "platform/skarrow/bindvalue.h"

namespace skarrow {

struct TBindArtifactDescription {
  String ID;
  String Name;
  String UnitName;
  bool DefaultEnabled = true;
  // The framework the entry belongs to; null for every framework.
  const TClassInfo* FrameworkClass = nullptr;
  String Description;
  // A method's work: the value of a call with Args (they raise
  // EEvaluatorError for arguments they refuse); unset, the method is
  // listed but cannot be called.
  std::function<TValue(const std::vector<TValue>& Args)> Invoke = nullptr;
  // An output converter's work: true, with Result, when it turns Value
  // into a value of the type named TypeName ("string", "Integer",
  // "Double" or "Boolean"); unset, the converter converts nothing.
  std::function<bool(const TValue& Value, const String& TypeName, TValue& Result)> Convert = nullptr;
};
using TMethodDescription = TBindArtifactDescription;
using TConverterDescription = TBindArtifactDescription;

// One registry of descriptions in registration order; a description whose
// identifier is registered already replaces it in place.
class TBindArtifactRegistry {
 public:
  void Register(const TBindArtifactDescription& Description);
  // Nothing when ID is not registered.
  void UnRegister(const String& ID);
  const std::vector<TBindArtifactDescription>& Descriptions() const { return descriptions_; }
  // Empty, and null, for an identifier that is not registered.
  String UnitName(const String& ID) const;
  const TClassInfo* FrameworkClass(const String& ID) const;

 private:
  const TBindArtifactDescription* Find(const String& ID) const;
  std::vector<TBindArtifactDescription> descriptions_;
};

// Whether the entry Description is enabled in Artifacts (the methods or
// output converters of a bindings list): an item of its identifier decides
// (enabled unless left out), without one its default does; with no
// collection, its default.
bool IsArtifactEnabled(const TBindArtifacts* Artifacts, const TBindArtifactDescription& Description);

class TBindingMethodsFactory {
 public:
  static TBindArtifactRegistry& Registry();
  static void RegisterMethod(const TMethodDescription& Description) { Registry().Register(Description); }
  static void UnRegisterMethod(const String& ID) { Registry().UnRegister(ID); }
  static std::vector<TMethodDescription> GetRegisteredMethods() { return Registry().Descriptions(); }
  static String GetMethodUnitName(const String& ID) { return Registry().UnitName(ID); }
  static const TClassInfo* GetMethodFrameworkClass(const String& ID) { return Registry().FrameworkClass(ID); }
};

class TValueRefConverterFactory {
 public:
  static TBindArtifactRegistry& Registry();
  static void RegisterConverter(const TConverterDescription& Description) { Registry().Register(Description); }
  static void UnRegisterConverter(const String& ID) { Registry().UnRegister(ID); }
  static std::vector<TConverterDescription> GetConverterDescriptions() { return Registry().Descriptions(); }
  static String GetConverterUnitName(const String& ID) { return Registry().UnitName(ID); }
  static const TClassInfo* GetConverterFrameworkClass(const String& ID) { return Registry().FrameworkClass(ID); }
};

// Set by the host's design package; unset, no class is a proxy.
extern bool (*IsProxyClassProc)(const TClassInfo* AClass);
bool IsProxyClass(const TClassInfo* AClass);

}  // namespace skarrow
