/*
 * Keeps a project's options, listed modules and XML document in memory; the options and the
 * document also go to disk, by separate paths. Options live as Name=Value lines and pass through
 * an options file named after the project, with an event on load and on save so that listeners can
 * use the same open file. The XML document is loaded when its node is first asked for and written
 * by SaveProjectDocument. A global reference marks the active project.
 */
#include "platform/hostkit/projects.h"

#include <algorithm>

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
  TModuleInfo(const String& FileName, const String& FormName) : fileName_(FileName), formName_(FormName) {}
  String GetFileName() override { return fileName_; }
  String GetFormName() override { return formName_; }

 private:
  const String fileName_;
  const String formName_;
};

// Holds a reference, so the active project stays alive until another one, or null, is set.
ComPtr<IWQEProject> GActiveProject;

const String kOptionsSection = u"Options";

// Gives the text stored after the equals sign: empty and null give no text, and types not named
// here go through a 64-bit integer, so the number 3 gives "3".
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
  const Integer index = values_.IndexOfName(ValueName);
  // A missing name gives empty text here, while GetOption gives the number 0.
  return index < 0 ? Variant(String()) : Variant(values_.ValueFromIndex(index));
}

// Replaces an existing line in place, so the order of options is kept. An empty value is stored as
// "Name=", so GetOptionNames still lists the option. It leaves modified_ alone; SetOption sets it.
void THostProjectOptions::SetOptionValue(const String& ValueName, const Variant& Value) {
  const String line = ValueName + u"=" + VariantText(Value);
  const Integer index = values_.IndexOfName(ValueName);
  if (index < 0)
    values_.Add(line);
  else
    values_.Put(index, line);
}

std::vector<String> THostProjectOptions::GetOptionNames() {
  std::vector<String> names;
  for (Integer i = 0; i < values_.Count(); ++i) names.push_back(values_.Names(i));
  return names;
}

String THostProjectOptions::GetTargetName() {
  return values_.Values(u"TargetName");
}

Variant THostProjectOptions::GetOption(const String& Name) {
  const Integer index = values_.IndexOfName(Name);
  return index < 0 ? Variant(0) : Variant(values_.ValueFromIndex(index));
}

void THostProjectOptions::SetOption(const String& Name, const Variant& Value) {
  SetOptionValue(Name, Value);
  modified_ = true;
}

void THostProjectOptions::Save() {
  project_.SaveOptions();
}

// Setting true saves at once: Save reaches WriteTo through the project, and WriteTo clears
// modified_ again, so the flag is false once the save is done.
void THostProjectOptions::SetModified(bool Value) {
  modified_ = Value;
  if (Value) Save();
}

void THostProjectOptions::ReadFrom(rtl::TCustomIniFile& IniFile) {
  IniFile.ReadSectionValues(kOptionsSection, values_);
  modified_ = false;
}

void THostProjectOptions::WriteTo(rtl::TCustomIniFile& IniFile) {
  // Without this, options that are no longer in values_ would stay in the file.
  IniFile.EraseSection(kOptionsSection);
  for (Integer i = 0; i < values_.Count(); ++i)
    IniFile.WriteString(kOptionsSection, values_.Names(i), values_.ValueFromIndex(i));
  modified_ = false;
}

TCustomProject::TCustomProject(const String& FileName, const String& Personality)
    : TDocModuleOf(FileName), personality_(Personality), options_(new THostProjectOptions(*this)) {}

ComPtr<IWQEModuleInfo> TCustomProject::GetModule(Integer Index) {
  if (Index < 0 || Index >= GetModuleCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return modules_[static_cast<std::size_t>(Index)];
}

String TCustomProject::GetModuleName(Integer Index) {
  // The file name "unit1.pas" gives "unit1"; an index out of range throws in GetModule.
  return rtl::ChangeFileExt(rtl::ExtractFileName(GetFileName(Index)), u"");
}

String TCustomProject::GetFileName(Integer Index) {
  return GetModule(Index)->GetFileName();
}

// Returns the element named after the personality, adding it, and a root named Project, where
// absent. Such additions stay in memory until SaveProjectDocument runs. Later calls reuse the
// document, so they do not see changes made to the file on disk meanwhile.
xml::TXMLElement TCustomProject::GetProjectNode() {
  if (!document_) {
    document_ = xml::TXMLDocument::Create();
    const String path = MapHostPath(GetFileName());
    if (rtl::FileExists(path)) {
      rtl::TFileStream stream(path, rtl::fmOpenRead);
      if (!document_.Load(stream)) throw rtl::Exception(u"Cannot read the project file \"%s\"", {GetFileName()});
    }
    if (!document_.DocumentElement()) document_.AppendChild(document_.CreateElement(u"Project"));
  }
  const xml::TXMLElement root = document_.DocumentElement();
  if (const xml::TXMLElement node = root.FirstChildElement(personality_)) return node;
  return root.AppendChild(document_.CreateElement(personality_)).AsElement();
}

void TCustomProject::SaveProjectDocument() {
  // If GetProjectNode has not run there is no document, and the file is left as it is.
  if (!document_) return;
  rtl::WriteFileAtomically(MapHostPath(GetFileName()), rtl::StringToUtf8(document_.XML()));
}

bool TCustomProject::FileInProject(const String& FileName) {
  return std::any_of(modules_.begin(), modules_.end(),
                     [&](const auto& Module) { return rtl::SameFileName(Module->GetFileName(), FileName); });
}

void TCustomProject::RemoveFile(const String& FileName) {
  std::erase_if(modules_, [&](const auto& Module) { return rtl::SameFileName(Module->GetFileName(), FileName); });
}

// Builds nothing: it records the requested mode and returns the preset result. The second argument
// is ignored.
bool TCustomProject::CompileProject(Integer Mode, bool) {
  compileRequests_.push_back(Mode);
  return compileResult_;
}

String TCustomProject::OptionsFileName() {
  return rtl::ChangeFileExt(GetFileName(), u".kvwopt");
}

void TCustomProject::LoadOptions() {
  THostOptionsFile file(OptionsFileName());
  options_->ReadFrom(file);
  // Fired after the options are read, so handlers find them loaded and can read their own entries
  // from the same file.
  EvProjectOptionLoad.Fire(this, &file, ComPtr<ICustomProject>(this));
}

void TCustomProject::SaveOptions() {
  THostOptionsFile file(OptionsFileName());
  options_->WriteTo(file);
  // Fired before UpdateFile, so what handlers write goes to disk together with the options.
  EvProjectOptionSave.Fire(this, &file, ComPtr<ICustomProject>(this));
  file.UpdateFile();
}

void TCustomProject::AddModule(const String& FileName, const String& FormName) {
  modules_.push_back(rtl::MakeInterfaced<TModuleInfo>(FileName, FormName));
}

void TCustomProject::SetTargetName(const String& Value) {
  options_->SetOptionValue(u"TargetName", Value);
}

bool TCustomProject::GetInterface(const rtl::TGUID& iid, void** obj) {
  // While the project is not buildable, a query for either builder interface fails, though other
  // interfaces are answered as usual.
  if (!buildable_ && (iid == IWQEProjectBuilder::IID || iid == IWQEBuilder::IID)) return false;
  return TDocModuleOf::GetInterface(iid, obj);
}

ComPtr<IWQEProject> GetActiveProject() {
  return GActiveProject;
}

void SetActiveProject(const ComPtr<IWQEProject>& Project) {
  GActiveProject = Project;
}

}  // namespace hostkit
