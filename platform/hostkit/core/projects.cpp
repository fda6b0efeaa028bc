/*
 * Implements the host's project: its module list, its options and its XML document, each kept in
 * memory and written on request. Options live in a list of "name=value" lines that travels through
 * THostOptionsFile, with events that let others read and write the same file in between. The XML
 * document is read when first asked for and written by SaveFile. A package can put its own module
 * interface in front of the project; GetModuleIntf then answers that one, and compiling,
 * containers and some interface queries go through it. The free functions at the end handle the
 * project XML and the active project.
 */
#include "platform/hostkit/core/projects.h"

#include <algorithm>
#include <utility>

#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/filesystem.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/optionsfile.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// An entry never changes after it is made; RenameModule puts a new one in its place.
class TModuleInfo : public rtl::TInterfaced<IWQEModuleInfo> {
 public:
  TModuleInfo(const String& FileName, const String& FormName) : fileName_(FileName), formName_(FormName) {}
  String GetFileName() override { return fileName_; }
  String GetFormName() override { return formName_; }

 private:
  const String fileName_;
  const String formName_;
};

// Holds a reference, so the active project stays alive until another project or null is set.
ComPtr<IWQEProject> GActiveProject;

const String kOptionsSection = u"Options";

// The text form in which an option is stored: true gives "True", the number 5 gives "5", and empty
// or null gives an empty text. Types not named here are taken as whole numbers.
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
  // A missing option reads as an empty string here, while GetOption answers the number 0 for it;
  // callers depend on which of the two they ask.
  return index < 0 ? Variant(String()) : Variant(values_.ValueFromIndex(index));
}

void THostProjectOptions::SetOptionValue(const String& ValueName, const Variant& Value) {
  // The line is replaced whole, so an existing option keeps its place in the list but takes the
  // spelling of the name given now. The modified flag is left alone; SetOption is the way that
  // sets it.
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

// Setting the flag saves at once, and since WriteTo clears it during that save, it is false again
// afterwards. Clearing it writes nothing.
void THostProjectOptions::SetModified(bool Value) {
  modified_ = Value;
  if (Value) Save();
}

void THostProjectOptions::ReadFrom(rtl::TCustomIniFile& IniFile) {
  // The list is replaced by what the section holds, so options set in memory but not saved are
  // lost.
  IniFile.ReadSectionValues(kOptionsSection, values_);
  modified_ = false;
}

void THostProjectOptions::WriteTo(rtl::TCustomIniFile& IniFile) {
  // The section is emptied first so that options no longer in the list do not stay in the file.
  // Other sections are left as they are.
  IniFile.EraseSection(kOptionsSection);
  for (Integer i = 0; i < values_.Count(); ++i)
    IniFile.WriteString(kOptionsSection, values_.Names(i), values_.ValueFromIndex(i));
  modified_ = false;
}

TCustomProject::TCustomProject(const String& FileName, const String& Personality)
    : TDocModuleOf(FileName), personality_(Personality), options_(new THostProjectOptions(*this)) {}

TCustomProject::TCustomProject(rtl::IInterface* AOwnerProject, const String& FileName, const String& ProjectType,
                               xml::TXMLDocument Document)
    : TDocModuleOf(FileName),
      projectType_(ProjectType),
      ownerProject_(AOwnerProject),
      options_(new THostProjectOptions(*this)),
      document_(std::move(Document)) {}

TCustomProject::~TCustomProject() = default;

ComPtr<IWQEModuleInfo> TCustomProject::GetModule(Integer Index) {
  if (Index < 0 || Index >= GetModuleCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return modules_[static_cast<std::size_t>(Index)];
}

String TCustomProject::GetModuleName(Integer Index) {
  // Only the last part of the path without its extension counts: "src/main.cpp" gives "main".
  return rtl::ChangeFileExt(rtl::ExtractFileName(GetFileName(Index)), u"");
}

String TCustomProject::GetFileName(Integer Index) {
  return GetModule(Index)->GetFileName();
}

// Reads the file on the first call and keeps the tree, so callers share one document and their
// changes gather in it until SaveProjectDocument writes it. A missing file and a document without
// a root element both lead to a newly made root.
xml::TXMLDocument& TCustomProject::ProjectDocument() {
  if (!document_) {
    document_ = xml::TXMLDocument::Create();
    const String path = MapHostPath(GetFileName());
    if (rtl::FileExists(path)) {
      rtl::TFileStream stream(path, rtl::fmOpenRead);
      if (!document_.Load(stream)) throw rtl::Exception(u"Cannot read the project file \"%s\"", {GetFileName()});
    }
    // A new project's file names its personality and type, as one the host
    // makes for a personality does, so that the file opens again through
    // that personality.
    if (!document_.DocumentElement()) document_ = CreateXmlProjectFile(GetDefaultProjectPersonality(), projectType_);
  }
  return document_;
}

// The node is added to the document when it is missing, so even a caller that only reads may
// change the tree.
xml::TXMLElement TCustomProject::GetProjectNode() {
  return GetPersonalityNode(ProjectDocument(), GetDefaultProjectPersonality());
}

void TCustomProject::SaveProjectDocument() {
  // A document that was never asked for has no changes, so the file on disk stays untouched.
  if (!document_) return;
  rtl::WriteFileAtomically(MapHostPath(GetFileName()), rtl::StringToUtf8(document_.XML()));
}

bool TCustomProject::FileInProject(const String& FileName) {
  return std::any_of(modules_.begin(), modules_.end(),
                     [&](const auto& Module) { return rtl::SameFileName(Module->GetFileName(), FileName); });
}

bool TCustomProject::CompileProject(Integer Mode, bool) {
  // Noted before the build, so the request is on record whichever way the result is found.
  compileRequests_.push_back(Mode);
  // A project kind with a build object of its own is built by it, as the
  // host builds every code project.
  if (const auto build = GetModuleIntf().Query<IWQECodeProjectBuild>()) {
    TCompileRequest request;
    build->Make(request);
    return request.Result;
  }
  // Without a build object nothing is built, and the stored result is answered.
  return compileResult_;
}

namespace {

// Holds the options rather than a copy of the target name, so a name changed later shows in an
// output object handed out before.
class TProjectOutput : public rtl::TInterfaced<IWQEProjectOutput> {
 public:
  explicit TProjectOutput(ComPtr<IWQEProjectOptions> Options) : options_(std::move(Options)) {}
  String GetOutputFileName() override { return options_->GetTargetName(); }

 private:
  const ComPtr<IWQEProjectOptions> options_;
};

}  // namespace

ComPtr<IWQEProjectOutput> TCustomProject::GetOutput() {
  return rtl::MakeInterfaced<TProjectOutput>(options_);
}

String TCustomProject::OptionsFileName() {
  return rtl::ChangeFileExt(GetFileName(), u".kvwopt");
}

void TCustomProject::LoadOptions() {
  // The file object lives only for this call, so handlers of the event may read from it but must
  // not keep its address.
  THostOptionsFile file(OptionsFileName());
  options_->ReadFrom(file);
  EvProjectOptionLoad.Fire(this, &file, ComPtr<ICustomProject>(this));
}

void TCustomProject::SaveOptions() {
  // Opening the file reads what is there already, so sections that others wrote survive the save.
  // The order matters: the project's own options go in first, the event then lets handlers add
  // theirs, and only UpdateFile puts the result on disk.
  THostOptionsFile file(OptionsFileName());
  options_->WriteTo(file);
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
  // A project that is not buildable refuses the builder interfaces before anything else is asked,
  // so neither the base class nor a module handler can answer them.
  if (!buildable_ && (iid == IWQEProjectBuilder::IID || iid == IWQEBuilder::IID)) return false;
  // The project manager sees a project's modules through its module
  // interface, which a package's project kind answers for it.
  if (iid == ICustomProjectGroupProject::IID) {
    const ComPtr<rtl::IInterface> module = GetModuleIntf();
    // When another object stands as the module, its answer is final, even a refusal. When the
    // module is this project, the query goes on below, because asking the module would lead
    // straight back here.
    if (module.get() != static_cast<ICustomProject*>(this))
      return module && module->QueryInterface(iid, obj) == rtl::S_OK;
  }
  if (TDocModuleOf::GetInterface(iid, obj)) return true;
  // Handlers come last and in list order, so they can add interfaces but not replace those of the
  // project.
  for (const auto& handler : moduleHandlers_)
    if (handler->QueryInterface(iid, obj) == rtl::S_OK) return true;
  return false;
}

TDefaultFileSystem* TCustomProject::GetFileSystem() {
  return &DefaultFileSystem();
}

void TCustomProject::SaveFile() {
  SaveProjectDocument();
  SetModified(false);
  // The file's age is read after the document is written, so it belongs to the file just saved.
  SetFileTimes(DefaultFileSystem().FileAge(GetFileName()));
}

void TCustomProject::AddFiles(const std::vector<String>& Names) {
  for (const String& name : Names) AddModule(name, String());
}

TCustomFileEntry* TCustomProject::FindFileEntry(const String&) {
  return nullptr;
}

void TCustomProject::GetContents(std::vector<TCustomFileEntry*>&) {}

bool TCustomProject::GetIsDefaultProject() {
  return false;
}

// Adds to Strings without clearing it, unlike GetProjectFileList. Each entry is released into the
// list as a plain pointer, so its lifetime is from then on a matter for the list and its user.
void TCustomProject::GetProjectFileEntries(rtl::TStrings& Strings) {
  for (const auto& module : modules_) {
    const String name = module->GetFileName();
    Strings.AddObject(name, ContainerManager()
                                .CreateFileEntry(name, ContainerManager().GetContainerId(name, GetPersonality()),
                                                 ComPtr<ICustomProject>(this))
                                .release());
  }
}

void TCustomProject::GetProjectFileList(rtl::TStrings& Strings) {
  Strings.Clear();
  Strings.Add(GetFileName());
}

bool TCustomProject::GetRequiresDebuggingHost() {
  return false;
}

void TCustomProject::AddModule(const String& AFileName, const String&, TStdContainer*) {
  // The entry is made from the file name alone and has no form name.
  AddModule(AFileName, String());
}

void TCustomProject::AddProjectModule() {}

void TCustomProject::CanAddRemoveModule(bool& CanAdd, bool& CanRemove) {
  CanAdd = true;
  CanRemove = true;
}

bool TCustomProject::ContainsFileEntry(TCustomFileEntry*) {
  return false;
}

ComPtr<TStdProjectContainer> TCustomProject::GetProjectContainer(rtl::TObject* Model) {
  auto container = rtl::MakeInterfaced<TStdProjectContainer>(Model, GetFileName());
  // The container gets the project through the module interface, so a package's own project kind
  // is asked in place of this object.
  container->SetProject(GetModuleIntf().Query<ICustomProjectGroupProject>());
  return container;
}

void TCustomProject::OpenModule(const String& FileName, bool Show, ComPtr<IWQEModule>& Module) {
  Module = nullptr;
  // A module that is already open is answered even when it is not part of this project. Otherwise
  // the file is opened only if the project lists it, and Module stays null for other files.
  if (const auto services = QuorvanIDEServices.Query<IWQEModuleServices>()) Module = services->FindModule(FileName);
  if (!Module && FileInProject(FileName)) Module = OpenFile(FileName, Show);
}

void TCustomProject::RemoveModule(const String& AFileName) {
  // Takes out all entries for the file, and an unknown name changes nothing.
  std::erase_if(modules_, [&](const auto& module) { return rtl::SameFileName(module->GetFileName(), AFileName); });
}

void TCustomProject::RemoveProjectModule() {}

void TCustomProject::RenameModule(const String& AFileName, const String& ANewFileName, const String&) {
  // Entries are read-only, so each match is replaced in place, which keeps its position in the
  // project and its form name.
  for (auto& module : modules_)
    if (rtl::SameFileName(module->GetFileName(), AFileName))
      module = rtl::MakeInterfaced<TModuleInfo>(ANewFileName, module->GetFormName());
}

ComPtr<rtl::IInterface> TCustomProject::GetModuleIntf() {
  // The project stands for itself until a module interface is set, so the result is never null.
  return moduleIntf_ ? moduleIntf_ : ComPtr<rtl::IInterface>(static_cast<ICustomProject*>(this));
}

// Marks and saves in one step: SaveFile clears the flag again, so a change reported here does not
// wait for a later save.
void TCustomProject::MarkModified() {
  SetModified(true);
  SaveFile();
}

// Finds or makes the element named after the personality under the root, adding a "Project" root
// first when the document is empty. Calling it twice gives the same element.
xml::TXMLElement GetPersonalityNode(xml::TXMLDocument& Document, const String& Personality) {
  if (!Document.DocumentElement()) Document.AppendChild(Document.CreateElement(u"Project"));
  const xml::TXMLElement root = Document.DocumentElement();
  if (const xml::TXMLElement node = root.FirstChildElement(Personality)) return node;
  return root.AppendChild(Document.CreateElement(Personality)).AsElement();
}

// Builds the root in memory only; its two attributes are what ProjectDocumentPersonality and
// ProjectDocumentType read back.
xml::TXMLDocument CreateXmlProjectFile(const String& Personality, const String& ProjectType) {
  xml::TXMLDocument document = xml::TXMLDocument::Create();
  const xml::TXMLElement root = document.AppendChild(document.CreateElement(u"Project")).AsElement();
  root.SetAttribute(u"Personality", Personality);
  root.SetAttribute(u"ProjectType", ProjectType);
  return document;
}

String ProjectDocumentPersonality(const xml::TXMLDocument& Document) {
  const xml::TXMLElement root = Document.DocumentElement();
  // A document without a root gives an empty text rather than an error.
  return root ? root.GetAttribute(u"Personality") : String();
}

String ProjectDocumentType(const xml::TXMLDocument& Document) {
  const xml::TXMLElement root = Document.DocumentElement();
  return root ? root.GetAttribute(u"ProjectType") : String();
}

ComPtr<IWQEProject> GetActiveProject() {
  return GActiveProject;
}

void SetActiveProject(const ComPtr<IWQEProject>& Project) {
  GActiveProject = Project;
}

}  // namespace hostkit
