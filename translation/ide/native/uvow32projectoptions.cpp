/*
 * Holds a resource DLL project's text options and carries them between memory, the project's ini
 * data and an options string. One table ties each field to its ini key and its switch, and
 * reading, writing and building the string all walk it, so a new value needs a field and a row
 * there. The interface object creates its options with a target name derived from the project.
 * Initialize publishes the classes to the property system and relies on the base options class
 * being registered already.
 */
#include "translation/ide/native/uvow32projectoptions.h"

#include "platform/pantil/classes_published.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"

namespace uvonative {

namespace {

const String kOptions = u"Options";

// The values of the options string and of the section "Options", by key.
struct TValueKey {
  // Null keeps a value out of the options string, while it is still read and stored under Key.
  const char16_t* Switch;
  const char16_t* Key;
  String TUVOW32Options::*Field;
};

// In the options string's order; the file version is stored but not part
// of the string.
const TValueKey kValues[] = {
    {u"company", u"Company", &TUVOW32Options::FCompany},
    {u"configuration", u"Configuration", &TUVOW32Options::FConfiguration},
    {u"copyright", u"Copyright", &TUVOW32Options::FCopyright},
    {u"description", u"Description", &TUVOW32Options::FDescription},
    {u"trademark", u"Trademark", &TUVOW32Options::FTrademark},
    {u"product", u"Product", &TUVOW32Options::FProduct},
    {u"productversion", u"ProductVersion", &TUVOW32Options::FProductVersion},
    {u"title", u"Title", &TUVOW32Options::FTitle},
    {nullptr, u"FileVersion", &TUVOW32Options::FFileVersion},
    {u"evidence", u"Evidence", &TUVOW32Options::FEvidence},
    {u"keyfile", u"KeyFile", &TUVOW32Options::FKeyFile},
    {u"keyname", u"KeyName", &TUVOW32Options::FKeyName},
};

// Value in double quotes, as a program splits its command line: a quote
// inside gets a backslash, and the backslashes before a quote (the closing
// one too) are doubled so that they stay backslashes.
String Quoted(const String& Value) {
  // A value ending in a backslash, C:\dir\, ends in two before the closing quote. A quote preceded
  // by one backslash comes out with three before it: two for the backslash, one for the quote.
  String result = u"\"";
  std::size_t backslashes = 0;
  for (const char16_t c : Value) {
    if (c == u'\\') {
      ++backslashes;
      // Backslashes are only counted here, since how many to write depends on the character that
      // follows the run.
      continue;
    }
    // Before an ordinary character the run is written as it was.
    result.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    backslashes = 0;
    result += c;
  }
  result.append(2 * backslashes, u'\\');
  return result + u"\"";
}

// Instances of the published properties of the local options.
pantil::TPropInfo StringProp(const char* Name, String TUVOW32LocalOptions::*Field) {
  pantil::TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkString;
  // The cast is unchecked, so this property may be registered only for TUVOW32LocalOptions, as
  // Initialize does.
  prop.Get = [Field](TPersistent& O) { return Variant(static_cast<TUVOW32LocalOptions&>(O).*Field); };
  prop.Set = [Field](TPersistent& O, const Variant& V) { static_cast<TUVOW32LocalOptions&>(O).*Field = V.AsString(); };
  return prop;
}

pantil::TPropInfo BooleanProp(const char* Name, bool TUVOW32LocalOptions::*Field) {
  pantil::TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkEnumeration;
  // The names are in the order of the values, False as 0 and True as 1.
  prop.EnumNames = {"False", "True"};
  prop.Get = [Field](TPersistent& O) { return Variant(static_cast<TUVOW32LocalOptions&>(O).*Field); };
  prop.Set = [Field](TPersistent& O, const Variant& V) { static_cast<TUVOW32LocalOptions&>(O).*Field = V.AsBoolean(); };
  return prop;
}

}  // namespace

TUVOW32Options::TUVOW32Options() : VerInfOptions(std::make_unique<hostkit::TVersionInfoOptions>()) {}

String TUVOW32Options::GetOptionsStringW() {
  String result = u"/target:lib";
  const auto append = [&](const String& Key, const String& Value) {
    // An unset value leaves no switch at all, rather than one with empty quotes.
    if (!Value.empty()) result += u" /" + Key + u":" + Quoted(Value);
  };
  // Only the file name goes in, without its folder: target "C:\p\a.dll" with company "Ab" gives
  // /target:lib /out:"a.dll" /company:"Ab".
  append(u"out", ExtractFileName(FTargetName));
  for (const TValueKey& value : kValues)
    if (value.Switch) append(value.Switch, this->*value.Field);
  return result;
}

String TUVOW32Options::GetExt() {
  return ExtractFileExt(FTargetName);
}

void TUVOW32Options::SetExt(const String& Value) {
  // Value includes its dot, in the form GetExt answers.
  FTargetName = ChangeFileExt(FTargetName, Value);
}

void TUVOW32Options::ReadOptions(TCustomIniFile& IniFile) {
  TUVOBaseResDLLOptions::ReadOptions(IniFile);
  // A key missing from the file empties its field, so nothing from an earlier load is left over.
  for (const TValueKey& value : kValues) this->*value.Field = IniFile.ReadString(kOptions, value.Key, String());
  // Cleared last, once the fields agree with what was read.
  Modified = false;
}

void TUVOW32Options::WriteOptions(TCustomIniFile& IniFile) {
  TUVOBaseResDLLOptions::WriteOptions(IniFile);
  // Empty values are written too; otherwise a value the user cleared would come back from the old
  // entry at the next read.
  for (const TValueKey& value : kValues) IniFile.WriteString(kOptions, value.Key, this->*value.Field);
  Modified = false;
}

namespace {

std::unique_ptr<TUVOW32Options> NewOptions(const ComPtr<hostkit::ICustomProject>& AProject) {
  auto options = std::make_unique<TUVOW32Options>();
  // Without a project the target name keeps its initial value. "C:\p\a.kvwproj" gives
  // "C:\p\a.dll".
  if (AProject) options->FTargetName = ChangeFileExt(AProject->GetFileName(), u".dll");
  return options;
}

}  // namespace

TUVOW32OptionsInterface::TUVOW32OptionsInterface(const ComPtr<hostkit::ICustomProject>& AProject)
    : TImplements(AProject, NewOptions(AProject)) {}

namespace uvow32projectoptions {

void Initialize() {
  pantil::TClassInfo options;
  options.ClassName = "TUVOW32Options";
  // The parent is looked up by name at this moment, so its own registration has to run earlier.
  options.Parent = pantil::FindClassInfo("TUVOBaseResDLLOptions");
  pantil::RegisterClassInfo(typeid(TUVOW32Options), std::move(options));

  pantil::TClassInfo local;
  local.ClassName = "TUVOW32LocalOptions";
  // The published names are separate from the fields' names: FPrivate appears as "IsPrivate".
  local.Props = {StringProp("Name", &TUVOW32LocalOptions::FName), StringProp("Target", &TUVOW32LocalOptions::FTarget),
                 BooleanProp("Compile", &TUVOW32LocalOptions::FCompile),
                 BooleanProp("IsPrivate", &TUVOW32LocalOptions::FPrivate)};
  pantil::RegisterClassInfo(typeid(TUVOW32LocalOptions), std::move(local));
}

void Finalize() {
  // Taken back in the reverse order of registration.
  pantil::UnregisterClassInfo(typeid(TUVOW32LocalOptions));
  pantil::UnregisterClassInfo(typeid(TUVOW32Options));
}

}  // namespace uvow32projectoptions

}  // namespace uvonative
