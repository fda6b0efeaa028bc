// The designer's command form: one never-shown form for the whole host
// that holds every designer action, the three toolbars the host takes over,
// the menus the Design view merges, the browser-library components every
// designer frame shares (command updater, behaviour wrappers, edit host,
// element designers, markup and display services), the tag glyph table, and
// the two one-shot timers after which the property inspector and the tag
// editor follow the selection in the Design view or the tag under the code
// editor's caret.
#pragma once

#include <memory>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldocumentcommands.h"
#include "html/designer/htmlinsert.h"
#include "html/designer/htmlselectionmanager.h"
#include "html/dialogs/webcolordlg.h"
#include "platform/browser/behaviors.h"
#include "platform/browser/browseractions.h"
#include "platform/browser/commandupdater.h"
#include "platform/browser/designers.h"
#include "platform/browser/displayservices.h"
#include "platform/browser/edithost.h"
#include "platform/browser/elementactions.h"
#include "platform/browser/glyphtable.h"
#include "platform/hostkit/ide/propinspector.h"
#include "platform/hostkit/ide/toolbarform.h"
#include "platform/pantil/comctrls_comboboxex.h"
#include "platform/pantil/extctrls_timer.h"
#include "platform/pantil/graphics_canvas.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"

namespace markdesk {

using rtl::Cardinal;
using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

// Categories of the actions.
inline const String sHTMLViewCategory = u"HTML View";
inline const String sHTMLAlignCategory = u"HTML Align";
inline const String sHTMLCommandsCategory = u"HTML Commands";
inline const String sHTMLFormatCategory = u"HTML Format";
inline const String sHTMLSizeCategory = u"HTML Size";
inline const String sHTMLTableCategory = u"HTML Table";
inline const String sASPCommandsCategory = u"ASP Commands";
inline const String sWebBrowserCategory = u"WebBrowser";

inline const String sHTMLDesignToolBarCaption = u"HTML 设计";
inline const String sHTMLFormatToolBarCaption = u"HTML 格式";
inline const String sHTMLTableToolBarCaption = u"HTML 表";
inline const String sFontNameActionCaption = u"字体名称";
inline const String sFontSizeActionCaption = u"字体尺寸";
inline const String sBlockFormatsActionCaption = u"块格式";
inline const String sFontSizeComboHint = u"选择字体大小";
inline const String sFontNameComboHint = u"选择字体";
inline const String sBlockFmtsComboHint = u"选择块格式";
inline const String sFontNamePlaceholder = u"之一";
inline const String sHTMLDesignerCommandsName = u"HTMLDesignerCommands";
// The component of the host's main menu the format-document item joins.
inline const String sHostEditMenuName = u"EditMenu";

// The browser's ready state of a complete page.
inline constexpr Integer READYSTATE_COMPLETE = 4;
inline constexpr Cardinal kSelectionTimerInterval = 175;

// The combo actions: their class is what tells CreateButton which box to
// make.
class TFontSizeAction : public pantil::TCustomAction {
 public:
  using pantil::TCustomAction::TCustomAction;
};
class TFontNameAction : public pantil::TCustomAction {
 public:
  using pantil::TCustomAction::TCustomAction;
};
class TBlockFormatsAction : public pantil::TCustomAction {
 public:
  using pantil::TCustomAction::TCustomAction;
};

class THTMLDesignerCommands : public hostkit::TIDEToolbarForm, public IHTMLCommandForm {
 public:
  // Makes every component and runs FormCreate; the class library must be
  // started.
  explicit THTMLDesignerCommands(rtl::TComponent* AOwner);
  ~THTMLDesignerCommands() override;

  // Components, in the form's order.
  pantil::TToolBar* HTMLDesignToolBar;
  pantil::TToolBar* HTMLFormatToolBar;
  pantil::TToolBar* HTMLTableToolBar;
  pantil::TImageList* ImageList1;
  pantil::TImageList* HTMLImageList;
  pantil::TMainMenu* MainMenu1;
  pantil::TPopupMenu* HTMLViewMenuItems;
  pantil::TPopupMenu* EditMenuCmds;
  pantil::TMenuItem* FormatDocumentMenuItem;
  browser::TWebBrowserCommandUpdater* CommandUpdater;
  browser::TBehaviorWrapper* GridBehaviorWrapper;
  browser::TBehaviorWrapper* FocusBehaviorWrapper;
  browser::TBehaviorWrapper* EditFocusBehaviorWrapper;
  browser::TBehaviorWrapper* RegionBehaviorWrapper;
  browser::THTMLEditHost* HTMLEditHost;
  browser::THTMLTableDesigner* HTMLTableDesigner;
  browser::THTMLDragDropDesigner* HTMLDragDropDesigner;
  browser::THTMLRegionDesigner* HTMLRegionDesigner;
  browser::TSelectionDesigner* SelectionDesigner1;
  browser::TDisplayServices* DisplayServices1;
  markpanels::TWebColorDlg* WebColorDlg1;
  pantil::TTimer* SelectionTimer;
  pantil::TTimer* CaretPosChangeTimer;
  pantil::TComboBoxEx* FontSizeCombo;
  pantil::TComboBoxEx* FontNameCombo;
  pantil::TComboBoxEx* BlockFmtsCombo;

  // The actions, as the form names them.
  pantil::TAction* HTMLGridActn;
  pantil::TAction* HTMLShowGlyphsAction;
  browser::TWebBrowserZeroBorder* WebBrowserZeroBorder1;
  pantil::TAction* HTMLShowTagEditorAction;
  pantil::TAction* HTMLSnapToGridActn;
  browser::TWebBrowserSelectAllControls* WebBrowserSelectAllControls1;
  browser::TWebBrowserInsertTag* WebBrowserInsertDIVTag;
  browser::TWebBrowserInsertTag* WebBrowserInsertSPANTag;
  pantil::TAction* HTMLInsertImageAction;
  pantil::TAction* HTMLInsertInputAction;
  browser::TWebBrowserAction* WebBrowserBold1;
  pantil::TAction* HTMLBackColor;
  pantil::TAction* HTMLForeColor;
  pantil::TAction* HTMLInsertTableAction;
  pantil::TAction* HTMLInsertUserControlAction;
  browser::TWebBrowserTableAction* HTMLTablePropertiesAction;
  browser::TWebBrowserTableCellAction* HTMLTableCellAction;
  browser::TWebBrowserImageAction* HTMLImageAction;
  browser::TWebBrowserInputAction* HTMLInputAction;
  browser::TWebBrowserBringToFront* WebBrowserBringToFront1;
  browser::TWebBrowserSendToBack* WebBrowserSendToBack1;
  pantil::TAction* ViewInBrowser;
  pantil::TAction* BrowseWith;
  pantil::TAction* AddToRepository;
  pantil::TAction* ShowMarkupEditor;
  pantil::TAction* EditFormatDocument;
  TFontSizeAction* FontSizeAction = nullptr;
  TFontNameAction* FontNameAction = nullptr;
  TBlockFormatsAction* BlockFormatsAction = nullptr;

  // The bound browser: the one of the designer frame shown; none.
  browser::TWebBrowserEx* BoundBrowser() const { return CommandUpdater->Browser(); }

  bool ShowingHTMLEditView() const { return FShowingHTMLEditView; }
  Integer ImageOffset() const { return FImageOffset; }
  browser::TElementBehavior* GridBehavior() const { return FGridBehavior; }
  const ComPtr<hostkit::IWQEPropInspServices>& PropInspServices() const override { return FPropInspServices; }
  const browser::TGlyphTable& GlyphTable() const { return FGlyphTable; }
  bool AllowTagEditing() const override { return FAllowTagEditing; }
  void SetAllowTagEditing(bool Value);

  // The toolbar form's operations.
  bool CanAddAction(pantil::TBasicAction* Action) override;
  void CreateButton(pantil::TWinControl* Owner, pantil::TControl*& Control, pantil::TBasicAction* Action) override;
  String GetRootViewFrameType() override;
  void ToolbarLoaded(pantil::TWinControl* Container) override;
  pantil::TControl* CreateToolbarControl(pantil::TToolBar* ToolBar, pantil::TControl* Control) override;
  void BeforeSave(pantil::TWinControl* Container) override;
  void AfterSave(pantil::TWinControl* Container) override;
  void Setup() override;

  // The combo boxes.
  void ComboEnter(rtl::TObject* Sender);
  void FontSizeComboSelect(rtl::TObject* Sender) { ComboSelect(Sender, browser::IDM_FONTSIZE); }
  void FontNameComboSelect(rtl::TObject* Sender) { ComboSelect(Sender, browser::IDM_FONTNAME); }
  void BlockFmtsComboSelect(rtl::TObject* Sender) { ComboSelect(Sender, browser::IDM_BLOCKFMT); }
  void FontNameComboKeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift);
  void FontNameComboChange(rtl::TObject* Sender);
  void FontNameComboDropDown(rtl::TObject* Sender);
  void ComboActionUpdate(rtl::TObject* Sender);

  // Colours.
  void HTMLBackColorExecute(rtl::TObject* Sender);
  void HTMLForeColorExecute(rtl::TObject* Sender);
  void HTMLBackColorUpdate(rtl::TObject* Sender);
  void HTMLForeColorUpdate(rtl::TObject* Sender);
  void WebColorDlg1Accept(rtl::TObject* Sender);

  // The grid.
  void ActionUpdate(rtl::TObject* Sender);
  void HTMLGridActnExecute(rtl::TObject* Sender);
  void HTMLSnapToGridActnExecute(rtl::TObject* Sender);
  void ShowGrid(bool Show);
  void GetDesignMessageInfo(rtl::TObject* Sender, String& MsgText, bool& DoDefault, Integer& TextStyle,
                            pantil::TColor& TextColor);
  void GetIsCustomContainer(rtl::TObject* Sender, browser::Element* Element, bool& IsContainer);
  // The frame whose message source was kept goes.
  void ClearDesignMsgHandler() override { FGetDesignMsgInfoEvent = nullptr; }

  // Focus rectangles.
  void DisplayFocusRect(browser::Element& Element);
  void HideFocusRect();
  void DisplayEditFocusRect(browser::Element& Element) override;
  void HideEditFocusRect() override;
  // The grid, focus, edit-focus and region wrappers make their behaviours
  // through Factory (a frame's, or none).
  void SetElementBehaviorFactory(browser::TElementBehaviorFactory* Factory) override;
  // A frame that goes takes its factory back from the wrappers.
  void ForgetElementBehaviorFactory(const browser::TElementBehaviorFactory* Factory) override;

  // Glyphs.
  void ShowGlyphs(browser::TWebBrowserEx& Browser);
  void HTMLShowGlyphsActionExecute(rtl::TObject* Sender);
  void HTMLShowGlyphsActionUpdate(rtl::TObject* Sender);

  // The bound browser.
  void CommandUpdaterBrowserChanged(rtl::TObject* Sender);
  void CommandUpdaterAfterCommand(rtl::TObject* Sender, Cardinal CmdID);
  // Tells the tool palette whether the designer is read-only.
  void UpdateHTMLPalette() override;

  // Selection and caret tracking.
  void StartSelectionTimer() override;
  // The TrueType or the other font image beside each font of the font-name
  // box, or beside its selected font only.
  void SetFontImages(pantil::TComboBoxEx& Combo, bool SelectedOnly) override;
  void StopSelectionTimer() override;
  void SelectionTimerTimer(rtl::TObject* Sender);
  // A property row wrote a value: the tag editor follows; the inspector
  // shows it already.
  void PropertyChanged();
  void CaretPosChangeTimerTimer(rtl::TObject* Sender);
  // The element at the bound browser's selection once its page is
  // complete; none.
  browser::Element* GetCurrentElement() const override;
  ComPtr<IHTMLSelectionManager> GetHTMLSelectionManager() override;
  void SetHTMLSelectionManager(const ComPtr<IHTMLSelectionManager>& Value) override { FHTMLSelectionManager = Value; }
  // Selects the page as a whole: nothing selected, the caret at the start
  // of the body.
  void SelectDocument();
  // The host's view events; Sender is the code editor's view (a
  // hostkit::TEditView) when that is what they are about.
  void SwitchViews(rtl::TObject* Sender) override;
  void EditorCaretPosChange(rtl::TObject* Sender) override;
  void ModuleChanged(rtl::TObject* Sender, const String& ModuleName) override;

  // What a frame and the Design view ask of the form.
  // Attaches the grid to Browser's page, hidden, and keeps the frame's
  // design message source for while no browser is bound.
  void ShowDesignMessage(browser::TWebBrowserEx& Browser,
                         const browser::TGetDesignMsgInfoEvent& GetDesignMsgInfoEvent) override;
  void DesignPage() override;
  THTMLCommandParts Parts() override;
  std::vector<pantil::TToolBar*> CopyToolbars(rtl::TComponent* Owner) override;
  pantil::TCustomAction* FindAction(const String& Name) override;
  THTMLLocalMenuActions LocalMenuActions() override;

 private:
  void MakeActions();
  // The fields of the actions made, found by their names.
  void KeepActions();
  void WireFormActions();
  void WireInsertActions();
  void WireDocumentActions();
  void MakeToolbars();
  void MakeMenus();
  void SetupGlyphTable();
  void FormCreate();
  pantil::TComboBoxEx* MakeCombo(rtl::TComponent* Owner, pantil::TCustomAction* Action, Integer Width);
  void ComboSelect(rtl::TObject* Sender, Cardinal CmdID);
  void ExecCommand(Cardinal CmdID, const String& Argument);
  void ColorUpdate(rtl::TObject* Sender, Cardinal CmdID);
  void GridBehaviorCreated(rtl::TObject* Sender, browser::TElementBehavior* Behavior);
  void GridBehaviorDestroyed(rtl::TObject* Sender, browser::TElementBehavior* Behavior);
  void GridBehaviorCreate(rtl::TObject* Sender, browser::TElementBehavior*& Behavior);
  void KeepBehavior(browser::TBehaviorWrapper& Wrapper, browser::TElementBehavior*& Field);
  void FollowSelection(bool FeedInspector);
  // The user saved the designer options: the grid and the highlight colours
  // follow them.
  void DesignerOptionsSaved(rtl::TObject* Sender);
  bool FShowingHTMLEditView = false;
  Integer FImageOffset = 0;
  browser::TElementBehavior* FFocusBehavior = nullptr;
  browser::TElementBehavior* FEditFocusBehavior = nullptr;
  browser::TElementBehavior* FRegionBehavior = nullptr;
  browser::TElementBehavior* FGridBehavior = nullptr;
  ComPtr<hostkit::IWQEPropInspServices> FPropInspServices;
  ComPtr<IHTMLSelectionManager> FHTMLSelectionManager;
  browser::TGlyphTable FGlyphTable;
  std::vector<std::unique_ptr<TComboData>> FComboData;
  bool FAllowTagEditing = true;
  browser::TGetDesignMsgInfoEvent FGetDesignMsgInfoEvent;
  // The command the colour dialog applies when accepted (51 or 55).
  Cardinal FPendingColorCommand = 0;
  THTMLInsertCommands FInsertCommands;
  THTMLDocumentCommands FDocumentCommands;
};

// The one command form; none before the host's main form exists.
extern THTMLDesignerCommands* HTMLDesignerCommands;

// Makes the command form (owned by the application), names it and puts the
// format-document item at the end of the host's Edit menu; a failure leaves
// no form behind.
void RegisterHTMLDesignerCommands();
// Whether the font FontName is a TrueType font, as Canvas sets it.
bool IsTrueType(pantil::TCanvas& Canvas, const String& FontName);

}  // namespace markdesk
