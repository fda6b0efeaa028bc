/*
 * Moves the shared resource-DLL options between an object and the project's settings node, and
 * lets them be read and set by name. FindTarget looks a name up in the property table that
 * Initialize registers, on the project's options for an empty file name, else on that file's own
 * object. SetLocalOption then writes the options to the node through ReflectIDEOptions and marks
 * them modified; ReloadIDEOptions goes the other way. The project file is left alone until Save
 * asks the project to store its document.
 */
#include "translation/ide/uvobaseresdllprojectoptions.h"

#include "platform/pantil/classes_published.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvohost {

namespace {

const String kOptions = u"Options";

// A Boolean property arrives as an enumeration, so its value names tell it apart: they must be
// exactly False and True, in that order.
bool IsBoolean(const pantil::TPropInfo& Prop) {
  return Prop.Kind == pantil::tkEnumeration && Prop.EnumNames == std::vector<std::string>{"False", "True"};
}

// The target object and its property named OptionName; no target when the
// class publishes no such property.
struct TTarget {
  TPersistent* Object = nullptr;
  const pantil::TPropInfo* Prop = nullptr;
};

TTarget FindTarget(TPersistent* Object, const String& OptionName) {
  if (!Object) return {};
  const pantil::TClassInfo* info = pantil::GetClassInfo(*Object);
  const pantil::TPropInfo* prop = info ? pantil::GetPropInfo(*info, StringToUtf8(OptionName)) : nullptr;
  return prop ? TTarget{Object, prop} : TTarget{};
}

Int64 Ordinal(const Variant& Value) {
  return Value.VarType() == varBoolean ? (Value.AsBoolean() ? 1 : 0) : Value.AsInt64();
}

// The accessors keep the member, not an object, and cast the object they are given to T unchecked,
// so an entry may be registered only for T or a class derived from it.
template <typename F, typename T>
pantil::TPropInfo Field(const char* Name, pantil::TTypeKind Kind, F T::*Member) {
  pantil::TPropInfo prop;
  prop.Name = Name;
  prop.Kind = Kind;
  prop.Get = [Member](TPersistent& O) { return Variant(static_cast<T&>(O).*Member); };
  prop.Set = [Member](TPersistent& O, const Variant& V) {
    if constexpr (std::is_same_v<F, String>)
      static_cast<T&>(O).*Member = V.AsString();
    else
      static_cast<T&>(O).*Member = static_cast<F>(Ordinal(V));
  };
  return prop;
}

}  // namespace

void TUVOBaseResDLLOptions::ReadOptions(TCustomIniFile& IniFile) {
  // The current value is passed as the default, so a missing key leaves the field as it was: 1033
  // stays 1033.
  FBaseLang = IniFile.ReadInteger(kOptions, u"BaseLang", FBaseLang);
  FTargetName = IniFile.ReadString(kOptions, u"TargetName", FTargetName);
  FQRCCIncludePath = IniFile.ReadString(kOptions, u"QRCC_IncludePath", FQRCCIncludePath);
  Modified = false;
}

void TUVOBaseResDLLOptions::WriteOptions(TCustomIniFile& IniFile) {
  IniFile.WriteInteger(kOptions, u"BaseLang", FBaseLang);
  IniFile.WriteString(kOptions, u"TargetName", FTargetName);
  // The stored key has an underscore that the published name QRCCIncludePath lacks; the first must
  // match ReadOptions, the second the lookups by name.
  IniFile.WriteString(kOptions, u"QRCC_IncludePath", FQRCCIncludePath);
  Modified = false;
}

TUVOBaseResDLLOptionsInterface::TUVOBaseResDLLOptionsInterface(const ComPtr<ICustomProject>& AProject,
                                                               std::unique_ptr<TUVOBaseResDLLOptions> Options)
    : FOptions(std::move(Options)), FProject(AProject) {
  FLocalOptions.SetCaseSensitive(false);
}

// Even a read through GetLocalOption creates and lists the file's object. When CreateLocalOption
// gives none, nothing is listed and the next call tries again.
TPersistent* TUVOBaseResDLLOptionsInterface::GetLocalOptionObject(const String& FileName) {
  const Integer index = FLocalOptions.IndexOf(FileName);
  if (index >= 0) return static_cast<TPersistent*>(FLocalOptions.Objects(index));
  std::unique_ptr<TPersistent> created = CreateLocalOption();
  TPersistent* object = created.get();
  if (object) FLocalOptions.AddObject(FileName, created.release());
  return object;
}

Variant TUVOBaseResDLLOptionsInterface::GetLocalOption(const String& FileName, const String& OptionName) {
  const TTarget target = FindTarget(FileName.empty() ? FOptions.get() : GetLocalOptionObject(FileName), OptionName);
  // An unresolved name answers 0, while a property of an unsupported kind answers an empty
  // variant.
  if (!target.Prop) return Variant(0);
  const pantil::TPropInfo& prop = *target.Prop;
  switch (prop.Kind) {
    case pantil::tkInteger:
    case pantil::tkInt64:
    case pantil::tkEnumeration: {
      const Int64 ordinal = Ordinal(prop.Get(*target.Object));
      return IsBoolean(prop) ? Variant(ordinal != 0) : Variant(static_cast<Integer>(ordinal));
    }
    case pantil::tkChar:
      return Variant(String(1, static_cast<char16_t>(Ordinal(prop.Get(*target.Object)))));
    case pantil::tkString:
    case pantil::tkWString:
      return Variant(prop.Get(*target.Object).AsString());
    case pantil::tkClass:
      return Variant(static_cast<Integer>(reinterpret_cast<std::intptr_t>(prop.GetObject(*target.Object))));
    default:
      return Variant();
  }
}

void TUVOBaseResDLLOptionsInterface::SetLocalOption(const String& FileName, const String& OptionName,
                                                    const Variant& Value) {
  const TTarget target = FindTarget(FileName.empty() ? FOptions.get() : GetLocalOptionObject(FileName), OptionName);
  if (!target.Prop) return;
  const pantil::TPropInfo& prop = *target.Prop;
  switch (prop.Kind) {
    case pantil::tkInteger:
    case pantil::tkInt64:
    case pantil::tkEnumeration:
    case pantil::tkChar:
      // Any nonzero value turns a Boolean property on: 5 reaches the setter as true. Other kinds
      // get the value unchanged.
      prop.Set(*target.Object, IsBoolean(prop) ? Variant(Ordinal(Value) != 0) : Value);
      break;
    case pantil::tkString:
    case pantil::tkWString:
      prop.Set(*target.Object, Value);
      break;
    default:
      // Class references are not set from numbers here: there is no object
      // behind a number.
      return;
  }
  // The node takes the values at once; the project file itself is not saved
  // yet, so the options stay marked modified (writing them clears the mark).
  ReflectIDEOptions();
  FOptions->Modified = true;
}

void TUVOBaseResDLLOptionsInterface::ReflectIDEOptions() {
  if (!FProject) return;
  uvobase::TXmlIniFile ini(FProject->GetProjectNode());
  FOptions->WriteOptions(ini);
}

// Values set through SetLocalOption are already in the node and survive this; fields changed
// directly are overwritten by the keys the node holds.
void TUVOBaseResDLLOptionsInterface::ReloadIDEOptions() {
  if (!FProject) return;
  uvobase::TXmlIniFile ini(FProject->GetProjectNode());
  FOptions->ReadOptions(ini);
}

void TUVOBaseResDLLOptionsInterface::Save() {
  // The document is stored as its node stands, so fields changed directly need ReflectIDEOptions
  // first.
  if (FProject) FProject->SaveProjectDocument();
}

namespace uvobaseresdllprojectoptions {

void Initialize() {
  pantil::TClassInfo info;
  info.ClassName = "TUVOBaseResDLLOptions";
  info.Props = {Field("BaseLang", pantil::tkInteger, &TUVOBaseResDLLOptions::FBaseLang),
                Field("TargetName", pantil::tkString, &TUVOBaseResDLLOptions::FTargetName),
                Field("QRCCIncludePath", pantil::tkString, &TUVOBaseResDLLOptions::FQRCCIncludePath)};
  pantil::RegisterClassInfo(typeid(TUVOBaseResDLLOptions), std::move(info));
}

void Finalize() {
  // Takes back accessors whose code lies in this package, so that the registry does not outlive
  // them.
  pantil::UnregisterClassInfo(typeid(TUVOBaseResDLLOptions));
}

}  // namespace uvobaseresdllprojectoptions

}  // namespace uvohost
