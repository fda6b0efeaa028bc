#include "platform/hostkit/projects.h"

#include "platform/hostkit/hostevents.h"
#include "platform/hostkit/hostpaths.h"
#include "platform/hostkit/optionsfile.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

class TModuleInfo : public rtl::TInterfaced<IWQEModuleInfo> {
 public:
  TModuleInfo(const String& FileName, const String& FormName) : FFileName(FileName), FFormName(FormName) {}
  String GetFileName() override { return FFileName; }
  String GetFormName() override { return FFormName; }

 private:
  const String FFileName;
  const String FFormName;
};

ComPtr<IWQEProject> GActiveProject;

const String kOptionsSection = u"Options";

String VariantText(const Variant& Value) {
  switch (Value.VarType()) {
    case rtl::varBoolean:
      return Value.AsBoolean() ? u"True" : u"False";
    case rtl::varUString:
      return Value.AsString();
    case rtl::varEmpty:
    case rtl::varNull:
      return String();
    default:
      return rtl::IntToStr(Value.AsInt64());
  }
}

}  // namespace

Variant THostProjectOptions::GetOptionValue(const String& ValueName) {
  const Integer index = FValues.IndexOfName(ValueName);
  return index < 0 ? Variant(String()) : Variant(FValues.ValueFromIndex(index));
}

void THostProjectOptions::SetOptionValue(const String& ValueName, const Variant& Value) {
  const String line = ValueName + u"=" + VariantText(Value);
  const Integer index = FValues.IndexOfName(ValueName);
  if (index < 0)
    FValues.Add(line);
  else
    FValues.Put(index, line);
}

std::vector<String> THostProjectOptions::GetOptionNames() {
  std::vector<String> names;
  for (Integer i = 0; i < FValues.Count(); ++i) names.push_back(FValues.Names(i));
  return names;
}

String THostProjectOptions::GetTargetName() {
  return FValues.Values(u"TargetName");
}

Variant THostProjectOptions::GetOption(const String& Name) {
  const Integer index = FValues.IndexOfName(Name);
  return index < 0 ? Variant(0) : Variant(FValues.ValueFromIndex(index));
}

void THostProjectOptions::SetOption(const String& Name, const Variant& Value) {
  SetOptionValue(Name, Value);
  FModified = true;
}

void THostProjectOptions::Save() {
  FProject.SaveOptions();
}

void THostProjectOptions::SetModified(bool Value) {
  FModified = Value;
  if (Value) Save();
}

void THostProjectOptions::ReadFrom(rtl::TCustomIniFile& IniFile) {
  IniFile.ReadSectionValues(kOptionsSection, FValues);
  FModified = false;
}

void THostProjectOptions::WriteTo(rtl::TCustomIniFile& IniFile) {
  IniFile.EraseSection(kOptionsSection);
  for (Integer i = 0; i < FValues.Count(); ++i)
    IniFile.WriteString(kOptionsSection, FValues.Names(i), FValues.ValueFromIndex(i));
  FModified = false;
}

TCustomProject::TCustomProject(const String& FileName, const String& Personality)
    : TDocModuleOf(FileName), FPersonality(Personality), FOptions(new THostProjectOptions(*this)) {}

ComPtr<IWQEModuleInfo> TCustomProject::GetModule(Integer Index) {
  if (Index < 0 || Index >= GetModuleCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return FModules[static_cast<std::size_t>(Index)];
}

String TCustomProject::GetModuleName(Integer Index) {
  return rtl::ChangeFileExt(rtl::ExtractFileName(GetFileName(Index)), u"");
}

String TCustomProject::GetFileName(Integer Index) {
  return GetModule(Index)->GetFileName();
}

xml::TXMLElement TCustomProject::GetProjectNode() {
  if (!FDocument) {
    FDocument = xml::TXMLDocument::Create();
    const String path = MapHostPath(GetFileName());
    if (rtl::FileExists(path)) {
      rtl::TFileStream stream(path, rtl::fmOpenRead);
      if (!FDocument.Load(stream)) throw rtl::Exception(u"Cannot read the project file \"%s\"", {GetFileName()});
    }
    if (!FDocument.DocumentElement()) FDocument.AppendChild(FDocument.CreateElement(u"Project"));
  }
  const xml::TXMLElement root = FDocument.DocumentElement();
  if (const xml::TXMLElement node = root.FirstChildElement(FPersonality)) return node;
  return root.AppendChild(FDocument.CreateElement(FPersonality)).AsElement();
}

void TCustomProject::SaveProjectDocument() {
  if (!FDocument) return;
  rtl::WriteFileAtomically(MapHostPath(GetFileName()), rtl::StringToUtf8(FDocument.XML()));
}

bool TCustomProject::CompileProject(Integer Mode, bool) {
  FCompileRequests.push_back(Mode);
  return FCompileResult;
}

String TCustomProject::OptionsFileName() {
  return rtl::ChangeFileExt(GetFileName(), u".kvwopt");
}

void TCustomProject::LoadOptions() {
  THostOptionsFile file(OptionsFileName());
  FOptions->ReadFrom(file);
  EvProjectOptionLoad.Fire(this, &file, ComPtr<ICustomProject>(this));
}

void TCustomProject::SaveOptions() {
  THostOptionsFile file(OptionsFileName());
  FOptions->WriteTo(file);
  EvProjectOptionSave.Fire(this, &file, ComPtr<ICustomProject>(this));
  file.UpdateFile();
}

void TCustomProject::AddModule(const String& FileName, const String& FormName) {
  FModules.push_back(rtl::MakeInterfaced<TModuleInfo>(FileName, FormName));
}

void TCustomProject::SetTargetName(const String& Value) {
  FOptions->SetOptionValue(u"TargetName", Value);
}

bool TCustomProject::GetInterface(const rtl::TGUID& iid, void** obj) {
  if (!FBuildable && (iid == IWQEProjectBuilder::IID || iid == IWQEBuilder::IID)) return false;
  return TDocModuleOf::GetInterface(iid, obj);
}

ComPtr<IWQEProject> GetActiveProject() {
  return GActiveProject;
}

void SetActiveProject(const ComPtr<IWQEProject>& Project) {
  GActiveProject = Project;
}

}  // namespace hostkit
