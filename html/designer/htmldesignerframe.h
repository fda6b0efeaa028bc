// The designer frame: hosts the browser control in edit mode over a copy of
// the page whose text lives in the code editor. It loads the editor text
// into the browser (built into the markup document with the user's layout
// recorded in markers) and writes the browser document back into the
// editor buffer, formatted, keeping what lies before <html> and after
// </html> as written, with the editor caret where the browser caret was.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/htmlwriterex.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/browser/behaviors.h"
#include "platform/browser/commandupdater.h"
#include "platform/browser/designers.h"
#include "platform/browser/elementactions.h"
#include "platform/browser/serialize.h"
#include "platform/browser/webbrowser.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_comboboxex.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/streams.h"

namespace markdesk {

using rtl::Cardinal;
using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

inline const String sViewSourceCaption = u"查看 HTML 源文件(&M)";
inline const String sPropertiesCaption = u"属性";
inline const String sInvalidHTMLMessage =
    u"错误： HTML 代码编辑器中包含的错误，它在使用设计器之前必须纠正。单击代码选项卡下面更正错误。";
inline const String sEmptyDesignDocument = u"<html><body></body></html>";
inline const String sFragmentWrapper = u"<html><body ms_positioning=\"flowlayout\">%s</body></html>";
inline const String sCaretMarker = u"<quor_caretpos></quor_caretpos>";
inline const String sDesignerType = u"HTML";
// Keyboard moves and sizes run in one undo unit of this title.
inline const String sMoveSizeIncrementUndo = u"Quorvan_MoveSizeIncrement";
// An element whose attribute of this name is true is locked in place.
inline const String sDesignTimeLock = u"Design_Time_Lock";
inline const String sBlockFmtsComboName = u"BlockFmtsCombo";
inline const String sFontNameComboName = u"FontNameCombo";
inline const String sFontSizeComboName = u"FontSizeCombo";
// Posted to the view frame's window: give the browser the focus once the
// messages before it are handled.
inline constexpr rtl::Cardinal WM_POSTSETFOCUS = 1795;
// The browser's event ids of a control resized (two kinds) and moved.
inline constexpr Integer DISPID_ONRESIZEEND = 1016;
inline constexpr Integer DISPID_ONCONTROLSELECT_RESIZE = 1041;
inline constexpr Integer DISPID_ONMOVESTART = browser::DISPID_ONMOVESTART;

// What the design surface draws while the page cannot be designed.
struct TDesignMessageInfo {
  String MsgText;
  bool DoDefault = true;
  Integer TextStyle = 0;
  Integer TextColor = 0;
  bool FullPage = true;
};

struct IHtmUpdater;
class TTagEditorPanel;
class THTMLFrameDropAccess;
class THTMLEditorPaletteDropTarget;
class THTMLRegionHandler;

class THTMLBaseFrameWindow : public pantil::TFrame {
 public:
  using TNotifyEvent = rtl::TEvent<void(rtl::TObject* Sender)>;

  explicit THTMLBaseFrameWindow(rtl::TComponent* AOwner);
  ~THTMLBaseFrameWindow() override;

  browser::TWebBrowserEx* WebBrowserEx1 = nullptr;
  // Answers the namespaced tags of the browser's page; the command form's
  // behaviours are made through it while this frame shows its page.
  browser::TElementBehaviorFactory* ElementBehaviorFactory = nullptr;
  // The frame's own actions. The page's source is the code tab's: viewing
  // it from here stays disabled.
  pantil::TActionList* ActionList1 = nullptr;
  pantil::TAction* ViewSource = nullptr;
  pantil::TAction* PropertiesAction = nullptr;

  // Loads the text of Editor, the module's source editor its handler hands
  // the frame, from Offset on.
  void LoadHTMLIntoDesigner(const ComPtr<hostkit::IWQESourceEditor>& Editor, Cardinal Offset);
  void LoadReadOnlyHTMLIntoDesigner(const String& Text);
  void LoadInvalidHTMLIntoDesigner();
  // Writes the browser document back into the editor buffer when the page
  // is valid and Force is set or the browser is modified. The new text is
  // made whole first and replaces the buffer in one undoable edit; when
  // anything fails the buffer keeps its text and the failure is shown. The
  // page in the browser, its undo and redo lists included, stays as the user
  // left it. False when the write-back failed or the user refused it: the
  // buffer does not hold the page. Page: the buffer of the page's module,
  // handed by its handler.
  bool LoadHTMLIntoCodeEditor(IHtmUpdater& Page, bool Force, Cardinal Offset);
  // The buffer holds the page: the browser is no longer modified, and the
  // next change of the page tells the module again.
  void ClearModified();
  // The address the page's relative addresses are taken from: the file's
  // folder, or, in a project served at an address, that address followed by
  // the file's folder within the project's.
  void SetBrowserBaseURL(hostkit::IWQESourceEditor& Editor);
  // The first Count bytes of the editor text (ReadOffsetText), or the text
  // from offset Count to its end.
  static std::string ReadHTMLFromCodeEditor(IHtmUpdater& Page, Integer Count, bool ReadOffsetText);
  // Moves the caret of the code editor showing FileName to the byte at the
  // 1-based Offset of its UTF-8 text.
  void SetEditorCaretPos(const String& FileName, Integer Offset);

  virtual bool InitializingBorders() { return FInitialLoad; }
  // The browser's markup as UTF-8, which the save builds from; with Caret,
  // where the caret's place falls in it.
  virtual std::string GetBrowserHTML(bool Fragment, browser::MarkupPlace* Caret = nullptr);
  virtual bool IsDocumentFragment(const ComPtr<hostkit::IWQESourceEditor>& Editor);
  virtual String GetDesignerType() { return sDesignerType; }
  virtual TDesignMessageInfo GetDesignMessageInfo();
  virtual void Display(rtl::TObject* ViewFrame, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  virtual void ViewClosed(rtl::TObject* ViewFrame, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  virtual void InvokeHelp();
  // The current element's tag name; empty without one.
  virtual String GetHelpKeyword();
  virtual bool IsContentPage() { return false; }
  virtual bool AllowTagEditor() { return true; }
  // The answers to clicks in the page's editable regions; a plain page has
  // none, so its region designer stays off.
  virtual std::unique_ptr<THTMLRegionHandler> CreateRegionHandler();
  virtual bool CanZoomOut() { return true; }
  virtual void HideFrame() {}
  // Lets a designer frame of another package add entries to the Design
  // view's local menu.
  virtual void CustomizeLocalMenu() {}
  virtual bool HandleEditAction(const ComPtr<rtl::IInterface>&, Integer) { return false; }

  // A palette item run on the page: a snippet goes in at the caret.
  void ExecutePaletteItem(const ComPtr<hostkit::IWJEPaletteItem>& PaletteItem);

  // Binds the shared command updater and the tag editor to this frame when
  // it is the one its view frame shows.
  void ActivateDesigner();
  // The view's window became the active one and bound the commands to this
  // frame's browser: the behaviours they add go to this page, and their
  // events to this frame, once the page is loaded.
  void TakeDesignerCommands();

  // Keys, as the browser reports them. Shift holds Shift, Alt and Ctrl.
  // Arrows with a modifier move (Ctrl, Alt) or size (Shift) the selected
  // controls, by one pixel or, with Ctrl+Shift, by the grid; Insert flips
  // the editor's insert mode and the browser's with it; F1 is help.
  void WebBrowserEx1KeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift);
  // The control's message preprocessor: Escape selects the parent control;
  // on a content page it also stops at the edge of the editable part.
  virtual void OnPreprocessMessage(rtl::TObject* Sender, pantil::TMessage& Message, bool& Handled);
  void WebBrowserEx1SelectionChange(rtl::TObject* Sender);
  // Every key but the moves (page up and down, arrows) restarts the
  // selection timer.
  void WebBrowserEx1KeyUp(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift);
  // Keeps the selection while the browser has no focus.
  void WebBrowserEx1Blur(rtl::TObject* Sender);
  // The browser took the focus: the palette offers the designer's items.
  void WebBrowserEx1Enter(rtl::TObject* Sender);
  // The browser lost the focus: the selection timer of its page stops.
  void WebBrowserEx1Exit(rtl::TObject* Sender);
  // A control was selected in the page: the selection timer starts again
  // unless the tag editor is being typed in. The browser may select it.
  bool WebBrowserEx1ControlSelect(rtl::TObject* Sender);
  // The edit focus rectangle of the command form.
  void DisplayEditFocusRect(browser::Element& Element);
  void HideEditFocusRect();

  // The palette's tools dragged over the page through the command form's
  // drag-and-drop designer, while this frame is the active one; the target
  // is made on the first activation.
  THTMLEditorPaletteDropTarget* PaletteDropTarget() const { return FPaletteDropTarget.get(); }
  void DragDropDesignerDragEnter(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj, Integer& dwEffect);
  void DragDropDesignerDragOver(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj, Integer& dwEffect);
  void DragDropDesignerDragLeave(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj);
  void DragDropDesignerDragDrop(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj, Integer& dwEffect);
  void DragDropDesignerSetDragCursor(rtl::TObject* Sender, Integer dwEffect, bool& Handled);

  // Every prefixed tag of the page is known to the browser.
  void ElementBehaviorFactoryResolve(rtl::TObject* Sender, StringView Namespace, StringView TagName,
                                     browser::TNamespaceObject& NamespaceObject, StringView Attributes);
  virtual void ResolveNamespaceTag(StringView Namespace, StringView TagName, browser::TNamespaceObject& NamespaceObject,
                                   StringView Attributes);

  // The z-order bounds of the page, found once per load: the next index a
  // bring-to-front gives and the one a send-to-back gives.
  Integer NextZIndex();
  Integer PrevZIndex();
  // The command form's bring-to-front and send-to-back ask the active frame.
  Integer WebBrowserGetNextZIndex(rtl::TObject*) { return NextZIndex(); }
  Integer WebBrowserGetPrevZIndex(rtl::TObject*) { return PrevZIndex(); }
  void FindZIndexBounds(Integer DefaultHigh, Integer& High, Integer DefaultLow, Integer& Low);

  // Absolute positioning: the command is enabled only when every selected
  // control may be positioned; after it ran, the controls' places follow
  // their containers.
  virtual bool ElementSupportsAbsolutePosition(browser::Element*) { return true; }
  virtual bool IsDropContainer(browser::Element* Element, bool& SupportsGridLayout);
  void CommandUpdaterFilterCommandState(rtl::Cardinal CmdID, rtl::Cardinal& State);
  void CommandUpdateAfterExecuteCommand(rtl::Cardinal CmdID);
  // The absolute-position action's state (kind 1), kept until the
  // selection changes.
  void CommandUpdaterSaveActionState(Integer Kind, bool Enabled);
  bool CommandUpdaterGetActionState(Integer Kind, bool& Enabled);
  browser::Element* GetParentDropContainer(browser::Element* Element);
  // A control resized or moved with the mouse (the browser's event ids). A
  // move the user starts on a control that is not locked is an OLE drag of
  // the selection, from the screen point where the button went down; the
  // browser's own move never runs.
  bool OnControlResize(browser::Element* Source, Integer DispID);
  bool WebBrowserEx1ControlMove(browser::Element* Source, Integer DispID, Integer ScreenX, Integer ScreenY);
  // Where an OLE drag of the selection starts.
  virtual void GetBeginOleDragScreenPos(Integer&, Integer&) {}
  // The page's drop target: the browser's own, wrapped in the Design view's.
  void WebBrowserEx1GetDropTarget(rtl::TObject* Sender, const ComPtr<win::IDropTarget>& DropTarget,
                                  ComPtr<win::IDropTarget>& NewDropTarget);
  // The grid of the designer's edit host, when it snaps.
  Integer SnapLeft(Integer X);
  Integer SnapTop(Integer Y);

  // The toolbars' combos: index 0 on the view frame's toolbars, 1 on the
  // host main window's; looked up by name each time.
  pantil::TComboBoxEx* GetBlockFmtsCombo(Integer Index);
  pantil::TComboBoxEx* GetFontNameCombo(Integer Index);
  pantil::TComboBoxEx* GetFontSizeCombo(Integer Index);
  void PopulateBlockFormats(pantil::TComboBoxEx* Combo);
  void UpdateBlockFmts(pantil::TComboBoxEx* Combo);
  void UpdateFontName(pantil::TComboBoxEx* Combo);
  void UpdateFontSize(pantil::TComboBoxEx* Combo);
  void UpdateFont();
  void UpdateBlockFormats();
  // Every command-state change of the browser refreshes the combos.
  void WebBrowserEx1CommandStateChange(rtl::TObject* Sender);
  // The toolbars were made again: empty block-format combos are filled.
  void ToolbarUpdated();
  bool InFontUpdate() const { return FInFontUpdate; }

  // Called once when the browser document becomes modified, and when the
  // frame goes.
  TNotifyEvent FOnModified;
  TNotifyEvent FOnFrameDestroy;

  bool IsValidHTML() const { return FIsValidHTML; }
  bool IsFragment() const { return FIsFragment; }
  bool Loading() const { return FLoading; }
  Cardinal WriteOffset() const { return FWriteOffset; }
  Integer ToolbarNotifierIndex() const { return FToolbarNotifierIndex; }
  // Takes the frame's toolbar notifier off the host's list.
  void UnregisterToolbarNotifier();
  Integer UpdateCount() const { return FUpdateCount; }
  // The frame's panel of the tag editor window, made with the frame.
  TTagEditorPanel* TagEditorPanel() const { return FTagEditorPanel.get(); }
  // The drop target, palette drops, insertions and paste of the Design view.
  THTMLFrameDropAccess& DropAccess();

 protected:
  virtual void OnLoadingValidHTMLIntoDesigner() {}
  // Switches the editing options on the loaded document: zero borders
  // shown on the first load only (the user's switch holds after it),
  // multiple selection and live resize on every load.
  virtual void InitializeLoadedDocumentEditingOptions();
  // Parses the editor text: the text to load, whether the page is a
  // fragment and whether it can be designed.
  virtual void PrepareHTML(const ComPtr<hostkit::IWQESourceEditor>& SourceEditor, bool& Fragment, String& Text,
                           Cardinal Offset, bool& Valid);

 private:
  class TElementCallback;
  friend class TElementCallback;

  void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, markup::TTagType Kind, Integer OffsetStart,
                 Integer OffsetEnd);
  // The parse of the editor text with the frame as element callback; with
  // Builder, its build of the text.
  rtl::Word ParseEditorText(const ComPtr<hostkit::IWQESourceEditor>& SourceEditor, Cardinal Offset,
                            TMLDOMBuilder* Builder);
  void LeaveOutWhatIsKeptAsWritten(TMLDOM& DOM);
  void WebBrowserEx1DocumentComplete(rtl::TObject* Sender);
  void WebBrowserEx1Change(rtl::TObject* Sender);
  // The editor window's modified mark: the page changed in the browser, or
  // the module was modified when the view was shown.
  void UpdateStatusModified();
  // Keeps the addresses of the page as loaded; WriteBackAddresses turns
  // back to relative those the browser made absolute since.
  void RecordWrittenAddresses();
  void WriteBackAddresses(browser::Document& Document);
  void EditorOptionsChanged(rtl::TObject* Sender);
  void SubscribeEditorOptions(bool Subscribe);
  // The view frame the frame is placed in; none.
  pantil::TWinControl* ViewFrame() const;
  bool IsActiveFrame() const;
  pantil::TComboBoxEx* FindCombo(const String& Name, Integer Index) const;
  // Whether a combo takes a refresh: not while the user works in it.
  static bool ComboRefreshable(pantil::TComboBoxEx* Combo);
  void ShowComboState(pantil::TComboBoxEx& Combo);
  void GetZIndexBounds();
  // The arrow keys with a modifier move or size the selected controls as
  // one undo step; the key is the frame's then.
  void StepSelectedControls(rtl::Word& Key, pantil::TShiftState Modifiers);
  // Insert flips the editor's insert mode and the browser's with it.
  void FlipInsertMode();
  // The browser's key-down: the message preprocessor sees it first, as the
  // control hands it its messages before it translates them, then
  // WebBrowserEx1KeyDown; a key either zeroes is not the browser's.
  void BrowserKeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift);
  void AfterCommand(rtl::TObject* Sender, rtl::Cardinal CmdID);
  // The updater's after-command event bound to this frame.
  browser::TWebBrowserCommandUpdater::TAfterCommandEvent AfterCommandHandler();
  browser::TWebBrowserZOrderAction::TGetZIndexEvent NextZIndexHandler();
  browser::TWebBrowserZOrderAction::TGetZIndexEvent PrevZIndexHandler();
  std::string SaveWebBrowserToText(const std::string& Prefix, bool Fragment, const String& FileName,
                                   Integer& CaretOffset);
  // The browser's markup with the caret marker where the browser caret is.
  std::string BrowserHTMLWithCaret(browser::Document& Document, bool Fragment);

  ComPtr<TElementCallback> callback_;
  bool FViewDisplayed = false;
  bool FModifiedCalled = false;
  bool FHTMLTagFound = false;
  bool FBodyORFramesetTagFound = false;
  // Before the page's body or frameset tag: a tag of what belongs in a
  // body came before it.
  bool FBodyBegun = false;
  // The page's first body or frameset tag, where it has no html tag, is
  // where the browser begins its body: no content came before.
  bool FBodyIsThePages = false;
  bool FInitialLoad = true;
  bool FIsValidHTML = false;
  bool FIsFragment = false;
  bool FLoading = false;
  bool FOptionsSubscribed = false;
  bool FUpdatingOverwrite = false;
  bool FHaveZIndexBounds = false;
  Integer FHighZIndex = 0;
  Integer FLowZIndex = 0;
  bool FHaveAbsolutePositionEnabled = false;
  bool FAbsolutePositionEnabled = false;
  bool FInFontUpdate = false;
  bool FInBlockFmtsUpdate = false;
  // The keyword of the last help request, which the request refers to.
  String helpKeyword_;
  Cardinal FWriteOffset = 0;
  Integer FToolbarNotifierIndex = -1;
  // The native services the toolbar notifier is registered with.
  ComPtr<hostkit::IWJEServices> FNativeServices;
  Cardinal FHTMLTagOffset = 0;
  // Where the text after the page's </html> starts; 0 when the page has no
  // </html>.
  Cardinal FHTMLEndOffset = 0;
  // Where the page's first content (a start tag, or text other than white
  // space) starts.
  std::optional<Cardinal> FFirstContentOffset;
  // The attributes of the page's title (names and values as written), put
  // back on the browser's title once it has loaded the page.
  std::vector<std::pair<String, std::string>> FTitleAttributes;
  // The link and image addresses of the page as loaded.
  std::unordered_set<String> FWrittenAddresses;
  Integer FUpdateCount = 0;
  std::unique_ptr<TTagEditorPanel> FTagEditorPanel;
  std::unique_ptr<THTMLFrameDropAccess> FDropAccess;
  std::unique_ptr<THTMLEditorPaletteDropTarget> FPaletteDropTarget;
  std::unique_ptr<THTMLRegionHandler> FHTMLRegionHandler;
  // Binds the drag-and-drop designer's events to this frame, or takes them
  // back when they are this frame's.
  void WireDragDropDesigner(browser::THTMLDragDropDesigner& Designer, bool Wire);
};

// The module handler's frame: help is not invoked for it.
class THTMLEditorFrame : public THTMLBaseFrameWindow {
 public:
  using THTMLBaseFrameWindow::THTMLBaseFrameWindow;
  void InvokeHelp() override {}
};

// The designer stream: FF FE and the text's UTF-16LE code units, at position
// 0; none when it cannot be made.
std::unique_ptr<rtl::TMemoryStream> CreateDesignerStream(const String& Text);

// Puts the caret marker into the browser's markup at At: in place where the
// markup has room for it (the browser writes markup with room to spare),
// else into a copy made at its size, since a growing insert would take room
// for twice the markup, which is several times the page.
void InsertCaretMarker(std::string& Html, std::size_t At);

}  // namespace markdesk
