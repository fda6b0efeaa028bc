// The Design view: the "设计" tab beside the code tab of an HTML module. One
// view frame per editor window holds the toolbar band, the dock sites of the
// tag editor, the editor panel with its tray, and the local menu; into its
// editor panel it places the designer frame of whichever module the window
// shows, binds the designer's shared command updater to that frame's
// browser (none for a read-only buffer), and passes the host's edit and
// designer commands to it.
#pragma once

#include <vector>

#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignview.h"
#include "html/designer/htmlmodule.h"
#include "platform/hostkit/ide/docktabsets.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/pantil/extctrls_controlbar.h"
#include "platform/pantil/menus.h"

namespace markdesk {

inline const String sDesignViewCaption = u"设计";
inline const String sCustomizeToolbarsCaption = u"工具栏(&T)";
// The toolbars of the view, named as the designer's command form names
// them; a toolbar is found by name with letter case ignored, so either
// spelling ("…ToolBar", "…Toolbar") finds it.
inline const String sAlignToolbarName = u"AlignToolbar";
inline const String sHTMLAlignToolbarName = u"HTMLAlignToolbar";
inline const String sHTMLDesignToolbarName = u"HTMLDesignToolBar";
inline const String sHTMLFormatToolbarName = u"HTMLFormatToolBar";
inline const String sHTMLTableToolbarName = u"HTMLTableToolBar";
// The host's Select All item, beside which Select All Controls goes.
inline const String sHostSelectAllItemName = u"EditSelectAll";
// The host's View menu, where the command form's view items go while the
// view shows: "ViewsMenu", or "ViewMenu" as some hosts name it; either
// name finds it.
inline const String sHostViewsMenuName = u"ViewsMenu";
inline const String sHostViewMenuName = u"ViewMenu";

class THTMLViewFrame;

// Offered by designer frames of other packages whose pages have a tray of
// components: the view shows its tray panel under such a frame.
class IHTMLTray {
 public:
  virtual bool GetShowTray() = 0;

 protected:
  ~IHTMLTray() = default;
};

// Offered by designer frames of other packages whose pages take user
// controls: the command form's insert-user-control action inserts one there.
class IInsertUserControl {
 public:
  virtual void InsertUserControl() = 0;

 protected:
  ~IInsertUserControl() = default;
};

// The Design view as the host's editor windows know it.
class TDesignerView final : public hostkit::TCustomEditorFrameView {
 public:
  bool GetCanCloneView() override { return false; }
  String GetCaption() override { return sDesignViewCaption; }
  Integer GetPriority() override { return -255; }
  String GetViewIdentifier() override { return sHTMLDesignerViewName; }
  bool Handles(const ComPtr<rtl::IInterface>& Context) override;
  hostkit::TViewFrame* CreateFrame(rtl::TComponent* Owner) override;
};

// Marks the local menu's entries a designer frame added, which go again
// before the menu next pops up.
class TLocalMenuItem : public pantil::TMenuItem {
 public:
  using pantil::TMenuItem::TMenuItem;
};

class THTMLViewFrame : public hostkit::TViewFrame, public IHTMLDesignView {
 public:
  explicit THTMLViewFrame(rtl::TComponent* AOwner);
  ~THTMLViewFrame() override;

  pantil::TControlBar* HTMLControlBar;
  hostkit::TIDEDockTabSet* TopDockTabSet;
  hostkit::TIDEDockTabSet* BottomDockTabSet;
  hostkit::TIDEDockTabSet* LeftDockTabSet;
  hostkit::TIDEDockTabSet* RightTabDock;
  hostkit::TEditorDockPanel* DockTopPanel;
  hostkit::TEditorDockPanel* DockBottomPanel;
  hostkit::TEditorDockPanel* DockLeftPanel;
  hostkit::TEditorDockPanel* DockRightPanel;
  pantil::TSplitter* EditorDockTopSplitter;
  pantil::TSplitter* DockBottomSplitter;
  pantil::TSplitter* DockLeftSplitter;
  pantil::TSplitter* DockRightSplitter;
  pantil::TPanel* EditorPanel;
  pantil::TPanel* TrayPanel;
  pantil::TSplitter* BottomPanelSplitter;
  pantil::TPopupMenu* LocalMenu;
  pantil::TMenuItem* CutItem;
  pantil::TMenuItem* CopyItem;
  pantil::TMenuItem* PasteItem;
  pantil::TMenuItem* DeleteItem;
  pantil::TMenuItem* SelectAllItem;
  pantil::TMenuItem* CustomizeToolbarsItem;

  // What its designer frames and the tag editor window ask of the view.
  pantil::TWinControl* ViewControl() override { return this; }
  pantil::TWinControl* FramePanel() const override { return EditorPanel; }
  hostkit::TEditWindow* EditWindow() const override { return GetEditWindow(); }
  pantil::TPopupMenu* DesignLocalMenu() const override { return LocalMenu; }
  Integer ToolbarsHeight() const override { return HTMLControlBar->Height(); }
  THTMLBaseFrameWindow* ActiveHTMLFrame() const override { return FActiveHTMLFrame; }
  void SetActiveFrame(THTMLBaseFrameWindow* Frame);
  // The module whose frame's browser the command updater serves.
  const ComPtr<rtl::IInterface>& WebBrowserOwner() const { return FWebBrowserOwner; }
  bool ModuleModified() const override { return FModuleModified; }

  void ShowTray(bool Visible);
  void AddLocalMenuAction(pantil::TBasicAction* Action);
  void ClearLocalMenuItems();

  void PositionToolbars() override;
  bool AcceptableToolbar(pantil::TToolBar* Toolbar) override;
  pantil::TWinControl* GetActiveControl() override { return FActiveHTMLFrame; }
  // The designer's commands and menus serve one page at a time, the one
  // displayed last; the window becoming the one the user works in, they
  // serve the page it shows (the commands none when that one is read-only).
  void WindowActivated() override;

  // The tag editor window's hooks.
  void ShowTagEditor();
  // The View menu's tag editor: shown, and the selection handed on anew.
  void ViewTagEditor();
  bool CanViewTagEditor() const;
  void InitializeTagEditor();
  // The command form's tag-editing permission changed: the tag editor shows
  // the current element again, unless the user is typing in it.
  void UpdateAllowTagEditing();
  bool TagEditorClosedByUser() const { return FTagEditorClosedByUser; }
  void TagEditorClosed() override { FTagEditorClosedByUser = true; }
  pantil::TMenuItem* SelectAllControlsItem() const { return FSelectAllControls; }
  // Whether Text has a tag of a server control ("asp:Button"), read as the
  // file FileName would be read (server markup in server pages only).
  bool ContainsASPTag(const String& Text, const String& FileName);

  void ViewFrameResize(rtl::TObject* Sender);
  void LocalMenuPopup(rtl::TObject* Sender);
  // The command form's insert-user-control action: the active frame's, when
  // it takes user controls.
  void HTMLInsertUserControlActionExecute(rtl::TObject* Sender);
  void BottomPanelSplitterMoved(rtl::TObject* Sender);
  // A dock site takes only the tag editor window; a tab set only once it
  // holds a tab. Over a collapsed panel the drop takes the client's size.
  void DockPanelDockOver(rtl::TObject* Sender, pantil::TDragDockObject* Source, Integer X, Integer Y,
                         pantil::TDragState State, bool& Accept);
  void DockPanelGetSiteInfo(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect& InfluenceRect,
                            bool& CanDock);
  void DockPanelUnDock(rtl::TObject* Sender, pantil::TControl* Client, pantil::TWinControl* NewTarget, bool& Allow);
  void DockTabAdded(rtl::TObject* Sender);
  void DockTabRemoved(rtl::TObject* Sender);
  // A tab set takes the tag editor window only once it holds a tab; a
  // visible window dropped there shows from it.
  void BottomDockTabSetGetSiteInfo(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect& InfluenceRect,
                                   bool& CanDock);
  void BottomDockTabSetDockDrop(rtl::TObject* Sender, pantil::TControl* Source, Integer X, Integer Y);
  // While the tray shows, the bottom dock site grows only as far as leaves
  // the tray and its splitter their room.
  void DockBottomSplitterCanResize(rtl::TObject* Sender, Integer& NewSize, bool& Accept);
  // The tray's splitter is drawn flat.
  void BottomPanelSplitterPaint(rtl::TObject* Sender);
  // The local menu's toolbar sub-menu lists the host's toolbars anew.
  void CustomizeToolbarsItemClick(rtl::TObject* Sender);

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void ViewFrameInitialDisplay(rtl::TObject* Sender);
  void ViewFrameDisplay(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  void ViewFrameHide(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  void ViewFrameViewClosed(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  bool ViewFrameEditAction(rtl::TObject* Sender, hostkit::TEditAction Action);
  void ViewFrameEditValidCommands(rtl::TObject* Sender, hostkit::TEditState& State);
  bool ViewFrameCommandEnabled(rtl::TObject* Sender, const String& Command);
  bool ViewFrameGetActive(rtl::TObject*) { return FActiveHTMLFrame != nullptr; }
  // The page the host's edit commands asked of this view act on: the
  // browser of the frame it shows, whichever window was displayed last;
  // none for a read-only buffer.
  browser::TWebBrowserEx* CommandBrowser() const;
  // The command updater serves the page of the window displayed or
  // activated last, perhaps another one's: the view lets go of it only for
  // its own page.
  void DetachCommandUpdater();
  String ViewFrameDesignerType(rtl::TObject* Sender);
  // The host's align and size commands, by their affect value: the
  // designer's action runs; the state is 1 for enabled and 2 for checked.
  void ViewFrameAlign(rtl::TObject* Sender, Integer Affect);
  Integer ViewFrameAlignAffectState(rtl::TObject* Sender, Integer Affect);
  void ViewFrameSize(rtl::TObject* Sender, Integer Affect);
  Integer ViewFrameSizeAffectState(rtl::TObject* Sender, Integer Affect);
  // The host's Find runs the browser's own, which asks the user what to
  // find, on the page the commands serve; the other search commands have
  // nothing to act on in the page.
  void ViewFrameSearchValidCommands(rtl::TObject* Sender, hostkit::TSearchState& State);
  void ViewFrameSearchFind(rtl::TObject* Sender);
  void MakeDockSites();
  void MakeEditorPanel();
  void MakeLocalMenu();
  void WireViewEvents();
  hostkit::TIDEDockTabSet* MakeDockSite(const String& Side, pantil::TAlign Align, hostkit::TTabPosition TabPosition,
                                        hostkit::TEditorDockPanel*& Panel, pantil::TSplitter*& Splitter,
                                        Integer SplitterMinSize);
  pantil::TMenuItem* AddMenuItem(const String& Name, const String& Caption, bool Visible = true);
  // The parser reads the page's text once for its document type: the page's
  // pieces (the tag editor's text, the inspector's element) are then read
  // by the schema it names, or by the default one when it names none.
  void InitializeParserDocType(const ComPtr<hostkit::IWQESourceEditor>& Editor);
  // The command form's main menu joins the host's menu bar and its view
  // items the host's View menu while the view shows; one view at a time.
  void MergeDesignerMenus();
  void UnmergeDesignerMenus();
  // The view goes, and the designer frames in it with their pages: the
  // inspector lets go of rows that stand on them, and a tag editor window
  // docked in the view leaves first.
  void ReleaseInspectorRows();
  void ReleaseTagEditor();

  THTMLBaseFrameWindow* FActiveHTMLFrame = nullptr;
  ComPtr<rtl::IInterface> FWebBrowserOwner;
  bool FModuleModified = false;
  // The buffer shown is writable: the view's page takes the commands.
  bool FBrowserAttached = false;
  bool FTagEditorClosedByUser = true;
  bool FFoundASPTag = false;
  // The host Edit menu's Select All Controls, shown while the view is.
  pantil::TMenuItem* FSelectAllControls = nullptr;
  // The command form's view items this view put into the host's View menu.
  std::vector<pantil::TMenuItem*> FMergedItems;
};

// The view frame around a designer frame (its nearest parent of the
// class), or the one around a browser's designer frame; none.
THTMLViewFrame* FindViewFrame(const pantil::TControl* Frame);
THTMLViewFrame* FindViewFrame(const browser::TWebBrowserEx* Browser);

// The Design view joins every editor window, and leaves them again; the
// unregistration also frees what the save's formatting and the views keep.
void RegisterHTMLEditorView();
void UnRegisterHTMLEditorView();
// Takes the Design view out of every editor window, its code going with the
// package: a view shown hands its page back to its module and the window
// shows the module's code tab; then each window's view frame is freed, with
// the items it put into the host's menus.
void CloseHTMLViewFrames();

}  // namespace markdesk
