// The file explorer window: a shell tree under a path box, with a file
// filter. Files are added to the active project and opened in the IDE from
// the shell's context menu; renames and deletions through the shell keep
// the open projects and the project group in step.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/addins/shelltree.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/buttons.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/imglist.h"
#include "platform/rtl/stringlist.h"

namespace explorerform {

using hostkit::TNamespace;
using hostkit::TNamespaceArray;
using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

inline const String sFileExplorerCaption = u"文件浏览器";
inline const String sSetFilterCaption = u"设置过滤器";
inline const String sSetFilterPrompt = u"输入分号分隔的文件掩码:";
inline const String sSelectRootFolder = u"选择新的根文件夹:";
inline const String sConfirmRemoveFromProjects = u"此操作将从所有打开的工程或工程组中删除所选的文件。\r\n您要继续吗？";

inline const String sMasksKey = u"Masks";
inline const String sLastLocationKey = u"LastLocation";

using TProjectArray = std::vector<ComPtr<hostkit::ICustomProject>>;

class TFileExplorerForm : public hostkit::TDockableForm {
 public:
  explicit TFileExplorerForm(rtl::TComponent* AOwner);
  ~TFileExplorerForm() override;

  void SaveWindowState(rtl::TCustomIniFile& Desktop, bool IsProject) override;
  void LoadWindowState(rtl::TCustomIniFile& Desktop) override;

  String GetFileMasks() const;
  void SetFileMasks(const String& Value);
  String GetLocation() const;
  void SetLocation(const String& Value);
  void SetRootFolder() {}

  ComPtr<hostkit::IWQEProject> ProjectInProjectGroup(hostkit::IWQEProjectGroup* ProjectGroup, const String& FileName);
  TProjectArray BelongsToProjects(hostkit::IWQEProjectGroup* ProjectGroup, const String& FileName);
  void AddFileToProject(const ComPtr<hostkit::ICustomProject>& Project, const String& FileName);
  bool CanAddToProject(const TNamespaceArray& Namespaces);
  // An item concerns the projects when it is a project of the group or one
  // of their files, or a folder that holds such.
  bool ConfirmFileDelete(const TNamespaceArray& Namespaces);
  // The projects and project files at or below the items that are gone from
  // disk leave the group and the projects.
  void FilesDeleted(const TNamespaceArray& Namespaces);
  void FileRenamed(hostkit::TVirtualNode* Node, const String& OldName);

  void FormCreate(rtl::TObject* Sender);
  void FormDestroy(rtl::TObject* Sender);
  void SetMasksActionExecute(rtl::TObject* Sender);
  void SetRootActionExecute(rtl::TObject* Sender);
  void cmaAddToProjectUpdate(rtl::TObject* Sender);
  void cmaAddToProjectExecute(rtl::TObject* Sender);
  void cmaOpenInEditorExecute(rtl::TObject* Sender);
  void VETreeViewEnumFolder(rtl::TObject* Sender, TNamespace& Namespace, bool& AllowAsChild);
  void VETreeViewContextMenuShow(rtl::TObject* Sender, TNamespace* Namespace, pantil::TPopupMenu* Menu, bool& Allow);
  void VETreeViewContextMenuCmd(rtl::TObject* Sender, TNamespace* Namespace, const String& Verb, Integer MenuItemID,
                                bool& Handled);
  void VETreeViewContextMenuAfterCmd(rtl::TObject* Sender, TNamespace* Namespace, const String& Verb,
                                     Integer MenuItemID, bool Successful);
  void VETreeViewKeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift);
  void VETreeViewEditing(rtl::TObject* Sender, hostkit::TVirtualNode* Node, bool& Allowed);
  void VETreeViewEditCancelled(rtl::TObject* Sender);
  void VETreeViewEdited(rtl::TObject* Sender, hostkit::TVirtualNode* Node);

  hostkit::TVirtualExplorerTreeview* VETreeView;
  pantil::TActionList* FileExplorerActionList;
  pantil::TAction* SetMasksAction;
  pantil::TAction* SetRootAction;
  pantil::TActionList* ContextMenuActions;
  pantil::TAction* cmaAddToProject;
  pantil::TAction* cmaOpenInEditor;
  pantil::TImageList* ImageList1;
  pantil::TPanel* Panel1;
  hostkit::TVirtualExplorerCombobox* VEComboBox;
  pantil::TSpeedButton* SpeedButton1;

 private:
  // The items of a shell delete or cut as they were before it ran, and
  // those of a cut whose move has not been done yet.
  TNamespaceArray FPendingItems;
  TNamespaceArray FCutItems;
  std::unique_ptr<rtl::TStringList> FMasks;
  String FRenamedFile;
};

void Initialize();
void Finalize();

}  // namespace explorerform
