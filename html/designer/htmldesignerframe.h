// The designer frame: hosts the browser control in edit mode over a copy of
// the page whose text lives in the code editor. It loads the editor text
// into the browser (built into the markup document with the user's layout
// recorded in markers) and writes the browser document back into the
// editor buffer, formatted, keeping what lies before <html> and after
// </html> as written, with the editor caret where the browser caret was.
#pragma once

#include <memory>
#include <string>

#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/htmlwriterex.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/browser/webbrowser.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/forms.h"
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

// What the design surface draws while the page cannot be designed.
struct TDesignMessageInfo {
  String MsgText;
  bool DoDefault = true;
  Integer TextStyle = 0;
  Integer TextColor = 0;
  bool FullPage = true;
};

class TTagEditorPanel;
class THTMLFrameDropAccess;

class THTMLBaseFrameWindow : public pantil::TFrame {
 public:
  using TNotifyEvent = rtl::TEvent<void(rtl::TObject* Sender)>;

  explicit THTMLBaseFrameWindow(rtl::TComponent* AOwner);
  ~THTMLBaseFrameWindow() override;

  browser::TWebBrowserEx* WebBrowserEx1 = nullptr;

  void LoadHTMLIntoDesigner(const ComPtr<rtl::IInterface>& Context, Cardinal Offset);
  void LoadReadOnlyHTMLIntoDesigner(const String& Text);
  void LoadInvalidHTMLIntoDesigner();
  // Writes the browser document back into the editor buffer when the page
  // is valid and Force is set or the browser is modified. The new text is
  // made whole first and replaces the buffer in one undoable edit; when
  // anything fails the buffer keeps its text and the failure is shown.
  void LoadHTMLIntoCodeEditor(const ComPtr<rtl::IInterface>& Context, bool Force, Cardinal Offset);
  static ComPtr<hostkit::IWQESourceEditor> GetSourceEditor(const ComPtr<rtl::IInterface>& Context);
  // The first Count bytes of the editor text (ReadOffsetText), or the text
  // from offset Count to its end.
  static std::string ReadHTMLFromCodeEditor(const ComPtr<rtl::IInterface>& Context, Integer Count, bool ReadOffsetText);
  // Moves the caret of the code editor showing FileName to the byte at the
  // 1-based Offset of its UTF-8 text.
  void SetEditorCaretPos(const String& FileName, Integer Offset);

  virtual bool InitializingBorders() { return FInitialLoad; }
  virtual String GetBrowserHTML(bool Fragment);
  virtual bool IsDocumentFragment(const ComPtr<rtl::IInterface>& Context);
  virtual String GetDesignerType() { return sDesignerType; }
  virtual TDesignMessageInfo GetDesignMessageInfo();
  virtual void Display(rtl::TObject* ViewFrame, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  virtual void ViewClosed(rtl::TObject* ViewFrame, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  virtual void InvokeHelp() {}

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
  // Switches the editing options on the loaded document; the browser
  // stand-in has none to switch.
  virtual void InitializeLoadedDocumentEditingOptions() {}
  // Parses the editor text: the text to load, whether the page is a
  // fragment and whether it can be designed.
  virtual void PrepareHTML(const ComPtr<hostkit::IWQESourceEditor>& SourceEditor, bool& Fragment, String& Text,
                           Cardinal Offset, bool& Valid);

 private:
  class TElementCallback;
  friend class TElementCallback;

  void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, markup::TTagType Kind, Integer OffsetStart,
                 Integer OffsetEnd);
  // The parse of the editor text with the frame as element callback.
  rtl::Word ParseEditorText(const ComPtr<hostkit::IWQESourceEditor>& SourceEditor, Cardinal Offset, bool Build);
  void LeaveOutWhatIsKeptAsWritten(TMLDOM& DOM);
  void WebBrowserEx1DocumentComplete(rtl::TObject* Sender);
  void WebBrowserEx1Change(rtl::TObject* Sender);
  void EditorOptionsChanged(rtl::TObject* Sender);
  std::string SaveWebBrowserToText(const std::string& Prefix, bool Fragment, const String& FileName,
                                   Integer& CaretOffset);

  ComPtr<TElementCallback> callback_;
  bool FViewDisplayed = false;
  bool FModifiedCalled = false;
  bool FHTMLTagFound = false;
  bool FBodyORFramesetTagFound = false;
  bool FInitialLoad = true;
  bool FIsValidHTML = false;
  bool FIsFragment = false;
  bool FLoading = false;
  bool FOptionsSubscribed = false;
  Cardinal FWriteOffset = 0;
  Integer FToolbarNotifierIndex = -1;
  // The native services the toolbar notifier is registered with.
  ComPtr<hostkit::IWJEServices> FNativeServices;
  Cardinal FHTMLTagOffset = 0;
  // Where the text after the page's </html> starts; 0 when the page has no
  // </html>.
  Cardinal FHTMLEndOffset = 0;
  ComPtr<IDOMNode> FTitleNode;
  std::unique_ptr<TMLDOMBuilder> FDOMBuilder;
  std::unique_ptr<TASPNETValidator> FASPValidator;
  Integer FUpdateCount = 0;
  std::unique_ptr<TTagEditorPanel> FTagEditorPanel;
  std::unique_ptr<THTMLFrameDropAccess> FDropAccess;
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

// The layout Format Document and the save share: the formatter options' own
// while the options unit is started, else the values they start from.
struct TFormatterLayout {
  Integer IndentSize = 2;
  Integer WrapMargin = 250;
  TNameCase TagCase = ncLower;
  TNameCase AttrCase = ncLower;
};
TFormatterLayout CurrentFormatterLayout();

// Formats the browser's markup for the editor: builds it (decoding what the
// load encoded) and writes it in the user's layout with the formatter
// options' indent, wrap and letter case; textareas take their text from the
// browser's Body. CaretOffset: the byte offset of the caret marker in the
// result, -1 without one.
std::string FormatMarkup(const String& FileName, const String& Markup, bool Fragment, Integer& CaretOffset,
                         browser::Element* Body);
std::string GetUTF8StringFromStream(rtl::TStream& Stream);
// Text from the browser as markup text: what would start a tag or a
// reference is written as a reference.
String EscapeMarkupText(rtl::StringView Text);
// The builder FormatMarkup uses, made on first use; freed with the Design
// view's unregistration.
TMLDOMBuilder& FormatMarkupBuilder();
void FreeFormatMarkup();

}  // namespace markdesk
