// The project manager beneath a project: the file entries a project keeps
// (a file and the container identifier of the node that shows it), the
// uses entries of code projects, the nodes of the project manager's tree
// (a project's node, made anew whenever the tree asks, and its file nodes)
// with the interfaces the tree asks them through, and the container
// manager that names a file's container and makes entries and nodes.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/core/projects.h"
#include "platform/xml/xmldom.h"

namespace pantil {
class TMenuItem;
class TPopupMenu;
}  // namespace pantil

namespace hostkit {

// The add-to-project dialog's title and its last filter entry.
inline const String sAddToProjectTitle = u"添加到工程";
inline const String sAnyFileFilter = u"任意文件 (*.*)|*.*";

// The container identifier of files no registered kind claims.
inline const String sFileContainerId = u"FileContainer";

// One file of a project as the project manager keeps it.
class TCustomFileEntry : public rtl::TObject {
 public:
  TCustomFileEntry(const String& FileName, const String& ContainerId)
      : fileName_(FileName), containerId_(ContainerId) {}

  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  const String& ContainerId() const { return containerId_; }
  const String& ModuleName() const { return moduleName_; }
  void SetModuleName(const String& Value) { moduleName_ = Value; }
  // The name of the module's form; a copy of the entry keeps it.
  const String& FormName() const { return formName_; }
  void SetFormName(const String& Value) { formName_ = Value; }
  // The node the entry is shown under; none until the project manager
  // places it.
  TStdContainer* Parent() const { return parent_; }
  void SetParent(TStdContainer* Value) { parent_ = Value; }

  // Reads the entry's further attributes ("ModuleName", "FormName") from a
  // "File" element; the file name and container come with the entry.
  virtual void Read(const ComPtr<ICustomProject>& Project, xml::TXMLElement Node);
  // Writes "FileName" and "ContainerId", and the further attributes that
  // are set.
  virtual void Write(const ComPtr<ICustomProject>& Project, xml::TXMLElement Node);

 private:
  String fileName_;
  String containerId_;
  String moduleName_;
  String formName_;
  TStdContainer* parent_ = nullptr;
};

// A module a code project uses, shown under the project's node.
class TUsesEntry : public TCustomFileEntry {
 public:
  // The uses-form type of a module without a form.
  static constexpr Integer kNoForm = 12;

  TUsesEntry(const String& FileName, const String& FormName, Integer FormType);
  Integer FormType() const { return formType_; }
  // The files that go with the module (a header, a form file), as the
  // project's kind names them; none unless the kind sets them.
  const std::vector<String>& AssociatedFiles() const { return associatedFiles_; }
  void SetAssociatedFiles(std::vector<String> Value) { associatedFiles_ = std::move(Value); }

 private:
  const Integer formType_;
  std::vector<String> associatedFiles_;
};

// What the tree asks a node for its children.
struct IProjectContainerChildren : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2EEFC3B0-01CF-11D1-9ADA-0000C0091B45}");
  using Inherited = rtl::IInterface;

  // 1 the node has children, 0 it has none, 2 not known before they are
  // made.
  virtual Integer HasChildren() = 0;
  virtual const std::vector<ComPtr<TStdContainer>>& GetChildren() = 0;

 protected:
  ~IProjectContainerChildren() = default;
};

struct IProjectItemCreator;

enum TProjectItemKind { piSourceCode, piOther };

// A file the project manager shows, as a project's item creator makes it.
struct TProjectItem {
  String FileName;
  TProjectItemKind Kind = piOther;
  // The node the item's node goes under.
  TStdContainer* Parent = nullptr;
  // The project the item belongs to, and the creator that made the item.
  ComPtr<ICustomProjectGroupProject> Project;
  IProjectItemCreator* Creator = nullptr;
};

// Makes the nodes of the items a project gains; the nodes keep it.
struct IProjectItemCreator : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{DE9D7AFE-C74D-11D2-AA8E-00C04FA370E9}");
  using Inherited = rtl::IInterface;

  // The project the items belong to.
  virtual ComPtr<ICustomProjectGroupProject> GetItemProject() = 0;
  // A new item of FileName under GraphLocation, of the project Project;
  // the two numbers and the flag are the host's own.
  virtual TProjectItem CreateProjectItem(Integer Index, Integer Flags, bool IsNew, TProjectItemKind Kind,
                                         const String& FileName, TStdContainer* GraphLocation,
                                         const ComPtr<ICustomProjectGroupProject>& Project) = 0;

 protected:
  ~IProjectItemCreator() = default;
};

// A project's node as the project tells it of its changes.
struct IProjectContainer : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7E3F6BF0-294B-11D1-9797-0020AFF4D227}");
  using Inherited = rtl::IInterface;

  virtual void AddFileEntry(TCustomFileEntry* Entry) = 0;
  virtual void RemoveItem(const String& FileName) = 0;
  virtual void RenameItem(const String& OldFileName, const String& NewFileName, const String& NewModuleName) = 0;

 protected:
  ~IProjectContainer() = default;
};

// A node of the project manager's tree: its name (a file name for the nodes
// of files), its parent and its container identifier.
class TStdContainer : public rtl::TInterfaced<IProjectContainerChildren> {
 public:
  TStdContainer(const String& Name, const String& ContainerId, TStdContainer* Parent)
      : name_(Name), containerId_(ContainerId), parent_(Parent) {}

  const String& Name() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  const String& ContainerId() const { return containerId_; }
  TStdContainer* Parent() const { return parent_; }

  // A leaf.
  Integer HasChildren() override { return 0; }
  const std::vector<ComPtr<TStdContainer>>& GetChildren() override;

 private:
  String name_;
  const String containerId_;
  TStdContainer* const parent_;
};

// What the tree asks a node for the pictures it shows beside it: indexes in
// the host's image list, -1 for none. The tree asks whenever it shows the
// node, so a picture follows the file's state.
struct IProjectNodeImages : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6B1E0D54-2F7A-4C3B-9E81-0A5D7C4F2B96}");
  using Inherited = rtl::IInterface;

  virtual Integer GetImageIndex() = 0;
  // The mark drawn over the image.
  virtual Integer GetStateIndex() = 0;

 protected:
  ~IProjectNodeImages() = default;
};

// What the tree asks a node for its context menu as it pops up: the node
// inserts its items into Menu before the item Before (at the end when
// null). The tree empties the menu before it asks again.
struct IProjectNodeMenu : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0F8C3A27-5D1B-4E6A-A2C9-7B3E61D4F085}");
  using Inherited = rtl::IInterface;

  virtual void AddMenuItems(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before) = 0;

 protected:
  ~IProjectNodeMenu() = default;
};

// A new item Caption of Menu that runs OnClick, inserted before Before (at
// the end when null), as the nodes add theirs.
pantil::TMenuItem* InsertNodeMenuItem(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before, const String& Caption,
                                      rtl::TNotifyEvent OnClick);

// The open-command's caption in a file node's context menu.
inline const String sOpenNodeCaption = u"打开(&O)";

// The node of a file.
class TStdFileContainer : public rtl::TImplements<TStdContainer, IProjectNodeImages, IProjectNodeMenu> {
 public:
  TStdFileContainer(const String& FileName, const String& ContainerId, TStdContainer* Parent,
                    IProjectItemCreator* ItemCreator)
      : TImplements(FileName, ContainerId, Parent), itemCreator_(ItemCreator) {}

  const String& FileName() const { return Name(); }
  IProjectItemCreator* ItemCreator() const { return itemCreator_; }

  // The image the host registered for the file's extension
  // (projectimages.h); no mark.
  Integer GetImageIndex() override;
  Integer GetStateIndex() override { return -1; }
  // The file node's own command: Open, which opens the file as a double
  // click on the node does.
  void AddMenuItems(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before) override;

  // The open project of the main project group the file belongs to; none.
  TCustomProject* ItemProject() const;
  // The file opened by its project (TCustomProject::OpenModule) and its
  // document module shown; false when the project opens no module for it.
  bool OpenInProject();

 private:
  // The node that made this one; not counted, as the node keeps its
  // children.
  IProjectItemCreator* const itemCreator_;
};

// The node of a project. Its children are made on the first GetChildren:
// one per module of the project, each through CreateChildNode; a code
// project's modules show as uses entries.
class TStdProjectContainer : public rtl::TImplements<TStdContainer, IProjectItemCreator, IProjectContainer> {
 public:
  // Model: the tree the node belongs to (not owned).
  TStdProjectContainer(rtl::TObject* Model, const String& ProjectName);

  rtl::TObject* Model() const { return model_; }
  const ComPtr<ICustomProjectGroupProject>& Project() const { return project_; }
  void SetProject(const ComPtr<ICustomProjectGroupProject>& Value) { project_ = Value; }

  // 2 without a project; else whether the children made have items, or,
  // before they are made, whether the project has modules.
  Integer HasChildren() override;
  const std::vector<ComPtr<TStdContainer>>& GetChildren() override;

  ComPtr<ICustomProjectGroupProject> GetItemProject() override { return project_; }
  // The text the tree identifies the node by: its name.
  virtual String GetIdent() { return Name(); }
  TProjectItem CreateProjectItem(Integer Index, Integer Flags, bool IsNew, TProjectItemKind Kind,
                                 const String& FileName, TStdContainer* GraphLocation,
                                 const ComPtr<ICustomProjectGroupProject>& Project) override;

  // Each a no-op until the children are made: they are made from the
  // project then.
  void AddFileEntry(TCustomFileEntry* Entry) override;
  void RemoveItem(const String& FileName) override;
  void RenameItem(const String& OldFileName, const String& NewFileName, const String& NewModuleName) override;

  // The node of FileEntry: a uses entry's file node under this node; none
  // for any other entry. Flag: whether the tree must redraw the node.
  virtual ComPtr<TStdContainer> CreateChildNode(TCustomFileEntry* FileEntry, bool& Flag);

 protected:
  // Lets go of a project that left the main project group, so that its
  // node shows nothing.
  void ValidateProject();
  // The children made so far; null before they are made.
  std::vector<ComPtr<TStdContainer>>* Children() const { return children_.get(); }
  // Starts the children list, empty, and marks the children made.
  std::vector<ComPtr<TStdContainer>>& NewChildren();
  bool ChildrenBuilt() const { return childrenBuilt_; }
  // Set by the tree when it wants the children made again.
  bool RefreshPending() const { return refreshPending_; }
  void SetRefreshPending(bool Value) { refreshPending_ = Value; }

 private:
  rtl::TObject* const model_;
  ComPtr<ICustomProjectGroupProject> project_;
  std::unique_ptr<std::vector<ComPtr<TStdContainer>>> children_;
  bool childrenBuilt_ = false;
  bool refreshPending_ = false;
};

struct IContainerCreator;

// Which node shows a file, by the file kinds registered with it.
class TContainerManager {
 public:
  // Out of line: the creators' interface is declared in containercreators.h.
  TContainerManager();
  ~TContainerManager();

  // Files matching Mask (";"-separated masks) in projects of Personality
  // (empty: every personality) are shown by ContainerId's nodes; Description
  // names them in the add-to-project dialog.
  void RegisterFileKind(const String& Personality, const String& Description, const String& Mask,
                        const String& ContainerId);
  void UnregisterFileKind(const String& ContainerId);

  // The container identifier of the first kind that claims FileName in a
  // project of Personality, else that of the first container creator that
  // handles it; sFileContainerId when none does.
  String GetContainerId(const String& FileName, const String& Personality) const;
  // The registered kinds as "description|mask" pairs joined by "|".
  String GetAdditionalFilters() const;
  std::unique_ptr<TCustomFileEntry> CreateFileEntry(const String& FileName, const String& ContainerId,
                                                    const ComPtr<ICustomProject>& Project) const;
  // The node a registered container creator of ContainerId makes, else a
  // plain file node; none when a creator makes no node and asks for no
  // child node (its file is kept out of the tree).
  ComPtr<TStdFileContainer> CreateItemContainer(const String& FileName, const String& ContainerId,
                                                TStdContainer* Parent, IProjectItemCreator* ItemCreator) const;

  // Creators of the nodes of their container identifier, asked before the
  // plain file node is made; the first registered answers.
  void RegisterContainerCreator(const ComPtr<IContainerCreator>& Creator);
  void UnregisterContainerCreator(const ComPtr<IContainerCreator>& Creator);
  const std::vector<ComPtr<IContainerCreator>>& ContainerCreators() const { return creators_; }
  // Project was renamed to NewProjectName: each file entry's container
  // creator may rename the file with it; the project then lists the file
  // under its new name.
  void RenameProjectFiles(TCustomProject& Project, const String& NewProjectName) const;

  // Compiles one file of Project: the in-memory host compiles nothing and
  // answers whether the file exists. Whether Project needs compiling: it
  // always does.
  bool Compile(const String& FileName, const ComPtr<ICustomProject>& Project) const;
  bool ShouldCompile(const ComPtr<ICustomProject>& Project) const;

 private:
  struct TFileKind {
    String Personality;
    String Description;
    String Mask;
    String ContainerId;
  };
  std::vector<TFileKind> kinds_;
  std::vector<ComPtr<IContainerCreator>> creators_;
};

TContainerManager& ContainerManager();

}  // namespace hostkit
