/*
 * Makes the tree nodes and file entries of projects and decides which file kind or creator handles
 * a file. A project node builds its children on first request from the project's module list; for
 * each one the container manager picks a container identifier, then lets a creator of that
 * identifier make the node or falls back to a plain file node. Opening a node goes from its item
 * creator to the project in the main group and on to the document module to show. Later additions,
 * removals and renames touch only a child list that is already built.
 */
#include "platform/hostkit/core/containers.h"

#include <algorithm>
#include <utility>

#include "platform/hostkit/core/containercreators.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/projectimages.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

const String kProjectContainerId = u"ProjectContainer";
const String kUsesContainerId = u"UsesContainer";

void ReadAttribute(const xml::TXMLElement& Node, const String& Name, String& Value) {
  if (Node.HasAttribute(Name)) Value = Node.GetAttribute(Name);
}

// An empty value writes nothing, and ReadAttribute leaves its target alone when the attribute is
// absent, so the two agree on an empty field.
void WriteAttribute(xml::TXMLElement& Node, const String& Name, const String& Value) {
  if (!Value.empty()) Node.SetAttribute(Name, Value);
}

bool MatchesAnyMask(const String& FileName, const String& Masks) {
  String rest = Masks;
  while (!rest.empty()) {
    // For "*.a;*.b" the first turn tests "*.a" and erases four characters; the second finds no
    // semicolon, tests "*.b" and erases the remaining three. Both limits keep a missing semicolon
    // within the text. An empty mask list matches no file.
    const std::size_t end = std::min(rest.find(u';'), rest.size());
    if (pantil::MatchesFileMask(FileName, rtl::Trim(rest.substr(0, end)))) return true;
    rest.erase(0, std::min(end + 1, rest.size()));
  }
  return false;
}

}  // namespace

void TCustomFileEntry::Read(const ComPtr<ICustomProject>&, xml::TXMLElement Node) {
  // The file name and container identifier that Write stores are not read here, as the entry gets
  // both through its constructor.
  ReadAttribute(Node, u"ModuleName", moduleName_);
  ReadAttribute(Node, u"FormName", formName_);
}

void TCustomFileEntry::Write(const ComPtr<ICustomProject>&, xml::TXMLElement Node) {
  Node.SetAttribute(u"FileName", fileName_);
  Node.SetAttribute(u"ContainerId", containerId_);
  WriteAttribute(Node, u"ModuleName", moduleName_);
  WriteAttribute(Node, u"FormName", formName_);
}

TUsesEntry::TUsesEntry(const String& FileName, const String& FormName, Integer FormType)
    : TCustomFileEntry(FileName, kUsesContainerId), formType_(FormType) {
  SetFormName(FormName);
}

const std::vector<ComPtr<TStdContainer>>& TStdContainer::GetChildren() {
  // The result is a reference, so the empty list must outlive the call.
  static const std::vector<ComPtr<TStdContainer>> none;
  return none;
}

Integer TStdFileContainer::GetImageIndex() {
  return DefaultImageIndex(rtl::ExtractFileExt(FileName()));
}

pantil::TMenuItem* InsertNodeMenuItem(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before, const String& Caption,
                                      rtl::TNotifyEvent OnClick) {
  pantil::TMenuItem& items = *Menu.Items();
  auto* item = new pantil::TMenuItem(&Menu);
  item->SetCaption(Caption);
  item->OnClick = std::move(OnClick);
  // The item takes the place of Before and pushes it down, so several calls with the same Before
  // keep their order; a null Before appends.
  items.Insert(Before ? items.IndexOf(Before) : items.Count(), item);
  return item;
}

void TStdFileContainer::AddMenuItems(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before) {
  // The handler holds a counted reference, so the node stays alive for a click even if the tree
  // has dropped it meanwhile.
  InsertNodeMenuItem(Menu, Before, sOpenNodeCaption,
                     [self = ComPtr<TStdFileContainer>(this)](rtl::TObject*) { self->OpenInProject(); });
}

// Finds the project by the file name the item creator's project reports. The answer is null
// without a main group or an item creator, or when the group's match is not a TCustomProject.
TCustomProject* TStdFileContainer::ItemProject() const {
  TProjectGroup* group = MainProjectGroup();
  const ComPtr<ICustomProjectGroupProject> project = itemCreator_ ? itemCreator_->GetItemProject() : nullptr;
  if (!group || !project) return nullptr;
  return dynamic_cast<TCustomProject*>(group->FindProject(project->GetProjectFileName()).get());
}

bool TStdFileContainer::OpenInProject() {
  TCustomProject* project = ItemProject();
  ComPtr<IWQEModule> module;
  // The document module shows it, not the opening.
  if (project) project->OpenModule(FileName(), false, module);
  // OpenModule hands the module back through its last argument; if that stays empty or no document
  // module has its file name, nothing is shown and the result is false.
  TDocModule* doc = module ? FindDocModule(module->GetFileName()) : nullptr;
  if (doc) doc->Show();
  return doc != nullptr;
}

TStdProjectContainer::TStdProjectContainer(rtl::TObject* Model, const String& ProjectName)
    : TImplements(ProjectName, kProjectContainerId, nullptr), model_(Model) {}

// Answers 2 while there is no project, otherwise 1 or 0. Before the children are built the module
// count decides, which avoids making nodes; afterwards the list does, because CreateChildNode may
// have made no node for some modules.
Integer TStdProjectContainer::HasChildren() {
  if (!project_) return 2;
  if (children_) return children_->empty() ? 0 : 1;
  return project_->GetModuleCount() > 0 ? 1 : 0;
}

const std::vector<ComPtr<TStdContainer>>& TStdProjectContainer::GetChildren() {
  if (!children_) {
    // The list is created before the project is checked, so a project that has left the group
    // yields an empty list and the return below has something to refer to.
    std::vector<ComPtr<TStdContainer>>& children = NewChildren();
    ValidateProject();
    for (Integer i = 0; project_ && i < project_->GetModuleCount(); ++i) {
      // The entry lives for one turn of the loop, so CreateChildNode must take what it needs from
      // it and not keep the pointer.
      TUsesEntry entry(project_->GetFileName(i), String(), TUsesEntry::kNoForm);
      bool flag = false;
      if (ComPtr<TStdContainer> node = CreateChildNode(&entry, flag)) children.push_back(node);
    }
  }
  return *children_;
}

std::vector<ComPtr<TStdContainer>>& TStdProjectContainer::NewChildren() {
  // Replaces any earlier list, so a reference that GetChildren returned before is no longer valid.
  children_ = std::make_unique<std::vector<ComPtr<TStdContainer>>>();
  childrenBuilt_ = true;
  return *children_;
}

void TStdProjectContainer::AddFileEntry(TCustomFileEntry* Entry) {
  // Nothing to do before the first GetChildren, which will read the project's modules as they are
  // then.
  if (!children_) return;
  bool flag = false;
  if (ComPtr<TStdContainer> node = CreateChildNode(Entry, flag)) children_->push_back(node);
}

void TStdProjectContainer::RemoveItem(const String& FileName) {
  // Names must match exactly here, letter case included, and every node of that name goes.
  if (children_) std::erase_if(*children_, [&](const ComPtr<TStdContainer>& node) { return node->Name() == FileName; });
}

void TStdProjectContainer::RenameItem(const String& OldFileName, const String& NewFileName, const String&) {
  if (!children_) return;
  for (const ComPtr<TStdContainer>& node : *children_)
    if (node->Name() == OldFileName) node->SetName(NewFileName);
}

TProjectItem TStdProjectContainer::CreateProjectItem(Integer, Integer, bool, TProjectItemKind Kind,
                                                     const String& FileName, TStdContainer* GraphLocation,
                                                     const ComPtr<ICustomProjectGroupProject>& Project) {
  return {FileName, Kind, GraphLocation, Project, this};
}

ComPtr<TStdContainer> TStdProjectContainer::CreateChildNode(TCustomFileEntry* FileEntry, bool&) {
  // Only uses entries become nodes here; callers skip the null that other entries get.
  if (dynamic_cast<TUsesEntry*>(FileEntry) == nullptr) return nullptr;
  // A module of a kind a package shows (a page) gets that kind's node.
  const String kind =
      ContainerManager().GetContainerId(FileEntry->FileName(), project_ ? project_->GetPersonality() : String());
  // The general file identifier means nothing claimed the file, so the entry's own identifier is
  // used instead of it.
  return ContainerManager().CreateItemContainer(FileEntry->FileName(),
                                                kind == sFileContainerId ? FileEntry->ContainerId() : kind, this, this);
}

void TStdProjectContainer::ValidateProject() {
  TProjectGroup* group = MainProjectGroup();
  // A project the main group no longer finds by its file name is let go, so GetChildren does not
  // list its modules.
  if (project_ && (group == nullptr || !group->FindProject(project_->GetProjectFileName()))) project_ = nullptr;
}

void TContainerManager::RegisterFileKind(const String& Personality, const String& Description, const String& Mask,
                                         const String& ContainerId) {
  kinds_.push_back({Personality, Description, Mask, ContainerId});
}

void TContainerManager::UnregisterFileKind(const String& ContainerId) {
  std::erase_if(kinds_, [&](const TFileKind& kind) { return kind.ContainerId == ContainerId; });
}

// File kinds are asked first, in the order registered, and one with an empty personality fits
// every project. Creators come next, and the general file identifier is the answer when none
// claims the file.
String TContainerManager::GetContainerId(const String& FileName, const String& Personality) const {
  for (const TFileKind& kind : kinds_)
    if ((kind.Personality.empty() || rtl::SameText(kind.Personality, Personality)) &&
        MatchesAnyMask(FileName, kind.Mask))
      return kind.ContainerId;
  for (const ComPtr<IContainerCreator>& creator : creators_)
    if (creator->CanHandle(FileName)) return creator->GetContainerId();
  return sFileContainerId;
}

String TContainerManager::GetAdditionalFilters() const {
  String filters;
  for (const TFileKind& kind : kinds_) {
    // The bar goes only between kinds: "A" with "*.a" and "B" with "*.b" give "A|*.a|B|*.b", so a
    // caller joining this to other filters adds its own bar.
    if (!filters.empty()) filters += u"|";
    filters += kind.Description + u"|" + kind.Mask;
  }
  return filters;
}

std::unique_ptr<TCustomFileEntry> TContainerManager::CreateFileEntry(const String& FileName, const String& ContainerId,
                                                                     const ComPtr<ICustomProject>&) const {
  return std::make_unique<TCustomFileEntry>(FileName, ContainerId);
}

ComPtr<TStdFileContainer> TContainerManager::CreateItemContainer(const String& FileName, const String& ContainerId,
                                                                 TStdContainer* Parent,
                                                                 IProjectItemCreator* ItemCreator) const {
  for (const ComPtr<IContainerCreator>& creator : creators_) {
    if (!rtl::SameText(creator->GetContainerId(), ContainerId)) continue;
    // Lets a creator refuse a node: if it clears the flag and returns no file container, the
    // result is null. If the flag stays set, the search goes on and may end in the plain node
    // below.
    bool showChildNode = true;
    const ComPtr<IItemContainer> node =
        creator->CreateContainer(FileName, String(), ComPtr<IProjectItemCreator>(ItemCreator), Parent, showChildNode);
    if (auto* container = dynamic_cast<TStdFileContainer*>(node.get())) return ComPtr<TStdFileContainer>(container);
    if (!showChildNode) return nullptr;
  }
  return rtl::MakeInterfaced<TStdFileContainer>(FileName, ContainerId, Parent, ItemCreator);
}

// Defined here, where containercreators.h has made IContainerCreator a complete type, which
// releasing the creators needs.
TContainerManager::TContainerManager() = default;
TContainerManager::~TContainerManager() = default;

void TContainerManager::RenameProjectFiles(TCustomProject& Project, const String& NewProjectName) const {
  rtl::TStringList entries(true);
  Project.GetProjectFileEntries(entries);
  for (Integer i = 0; i < entries.Count(); ++i) {
    auto* entry = dynamic_cast<TCustomFileEntry*>(entries.Objects(i));
    // Taken before Rename gives the entry its new name, because RenameModule needs both the old
    // and the new one.
    const String oldName = entries.Strings(i);
    for (const ComPtr<IContainerCreator>& creator : creators_)
      if (entry && rtl::SameText(creator->GetContainerId(), entry->ContainerId()) &&
          creator->Rename(entry, NewProjectName)) {
        Project.RenameModule(oldName, entry->FileName(), String());
        // The first creator that answers true settles the entry; one that answers false leaves it
        // to the next with the same identifier.
        break;
      }
  }
}

void TContainerManager::RegisterContainerCreator(const ComPtr<IContainerCreator>& Creator) {
  creators_.push_back(Creator);
  // Fired after the list has changed, so a listener that asks the manager already sees the new
  // creator.
  EvContainerCreatorsChanged.Fire(nullptr);
}

void TContainerManager::UnregisterContainerCreator(const ComPtr<IContainerCreator>& Creator) {
  // Removes by comparing the pointers, so the caller must pass the same object it registered; the
  // event follows even when nothing was removed.
  std::erase(creators_, Creator);
  EvContainerCreatorsChanged.Fire(nullptr);
}

bool TContainerManager::Compile(const String& FileName, const ComPtr<ICustomProject>&) const {
  // Nothing is built for a file here: the answer is only whether it exists under its mapped path.
  return rtl::FileExists(MapHostPath(FileName));
}

bool TContainerManager::ShouldCompile(const ComPtr<ICustomProject>&) const {
  return true;
}

TContainerManager& ContainerManager() {
  static TContainerManager manager;
  return manager;
}

}  // namespace hostkit
