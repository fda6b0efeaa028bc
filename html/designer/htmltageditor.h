// The tag editor: the markup of the element selected in the Design view as
// text, every edit of that text applied back into the page at once, a walk
// up to the enclosing element (zoom out) and back down (zoom in), and a check
// of the text for markup errors once the user pauses typing for 500 ms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/designer/htmltageditoroutline.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/browser/markup.h"
#include "platform/browser/webbrowser.h"
#include "platform/hostkit/ide/codeeditor.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_timer.h"

namespace markdesk {

inline const String sTagEditorCaption = u"标签编辑器";
inline const String sTagEditorContext = u"标记上下文";
inline const String sTagEditorBufferName = u"Quorvan_Internal_HTML_TagEditor.htm";
inline const String sTagEditorBufferPrefix = u"Quorvan_Internal_HTML_TagEditor";
inline const String sTagEditorControlName = u"HTMLTagEditor";
inline const String sTagEditorFileType = u"HIGHLITE.HTML";
// The editor mode the tag editor adds to those of HTML files.
inline constexpr rtl::Cardinal kTagEditorEditorMode = 0x200000;
inline const String sTagEditorUndoTitle = u"TagEditorChanges";
inline const String sTagEditorRefused = u"浏览器不接受此标记，元素保持不变。";
inline constexpr rtl::Cardinal kErrorParserInterval = 500;

// The element's markup as the tag editor shows it, before formatting: the
// outer HTML of an element that can be replaced (a textarea's text escaped
// as the page writes it), the inner HTML of <html>, the body and columns.
String GetTagEditorMarkup(const browser::Element& Element);
// False for <html>, the body and table columns, whose content is edited
// instead.
bool CanUpdateOuterHTML(const browser::Element& Element);

// The code editor of the tag editor: the text counts as modified while the
// page does.
class TTagEditorEditControl : public hostkit::TCustomEditControl {
 public:
  TTagEditorEditControl(rtl::TComponent* AOwner, browser::TWebBrowserEx& Browser)
      : hostkit::TCustomEditControl(AOwner), browser_(Browser) {}
  bool Modified() const override { return hostkit::TCustomEditControl::Modified() || browser_.Modified(); }

 private:
  browser::TWebBrowserEx& browser_;
};

// Ties the tag editor into the Design view's editor window, which never
// hides it.
class TTagEditEventHandler : public hostkit::TEditEventHandler {
 public:
  using hostkit::TEditEventHandler::TEditEventHandler;
  void HideEditor() override {}
};

// What the tag editor asks of the designer's command form.
struct TTagEditorCommandHooks {
  // Whether the page may be edited through the tag editor; unset: it may.
  std::function<bool()> AllowTagEditing;
  // The one-shot timer that hands a settled selection on.
  std::function<void()> StopSelectionTimer;
  std::function<void()> StartSelectionTimer;
};

class TTagEditorPanel : public pantil::TCustomPanel {
 public:
  // Timers need the class library started.
  TTagEditorPanel(browser::TWebBrowserEx& Browser, const String& FileName);
  ~TTagEditorPanel() override;
  TTagEditorPanel(const TTagEditorPanel&) = delete;
  TTagEditorPanel& operator=(const TTagEditorPanel&) = delete;

  // The module's file name, which formatting and the error check report.
  void SetFileName(const String& FileName);
  // The designer's selection changed: shows Element, forgets the zoom.
  void DesignerChanged(browser::Element* Element);
  // Shows Element's markup (formatted) and places the pointers around it.
  void UpdateTagEditor(browser::Element* Element);
  // The element between the pointers; null before one is shown.
  browser::Element* GetActiveElement() const;

  // The page's browser, whose element the panel edits.
  browser::TWebBrowserEx& Browser() const { return browser_; }
  // The code editor, its buffer and the buffer's text (UTF-8).
  TTagEditorEditControl* TagEditor() const { return tagEditor_; }
  hostkit::TDocModule& EditBuffer() const { return *editBuffer_; }
  const std::string& Text() const { return editBuffer_->Text(); }
  bool ReadOnly() const { return tagEditor_->ReadOnly(); }
  // The host's edit commands the text would carry out now.
  hostkit::TEditState EditCommands() const { return tagEditor_->EditCommands(); }
  TTagEditorCommandHooks CommandHooks;
  const String& Caption() const { return caption_; }
  // Server tags ("prefix:name") are shown read-only unless this is set.
  bool AllowEditingServerTags = false;

  // The text control gains and loses the focus: every edit in between is
  // one undo step of the page.
  void TagEditorEnter();
  void TagEditorExit();
  // The user typed: the text is applied to the page when it is valid
  // markup; otherwise the page keeps the element, highlighted as an error,
  // and Message() says why. Restarts the error check.
  void TagEditorChange(const std::string& NewText);
  // Why the last change was not applied; empty when it was.
  const String& Message() const { return message_; }
  // The caret moved in the text: restarts the error check.
  void CaretMoved() { RestartErrorParser(); }

  // The tag whose content the text is: the active element's parent when
  // the text holds the element itself, else the element.
  String GetActiveTagName() const;
  // Code completion in the text offers what that tag may hold.
  void CodeCompletionEvent();

  bool CanZoomOut() const;
  bool CanZoomIn() const { return !zoomStack_.empty(); }
  void ZoomOut();
  void ZoomIn();

  // The errors of the last check: the buffer's error marks.
  const hostkit::TWQEErrors& ErrorMarks() const { return editBuffer_->ErrorMarks(); }
  rtl::Integer ErrorParseCount() const { return errorParseCount_; }
  pantil::TTimer& ErrorParserTimer() { return *errorTimer_; }

  // Once, when a window first shows the panel: caret moves in the text
  // restart the error check from then on.
  void Setup();
  // Joins the Design view's editor window: its edit commands reach the tag
  // editor, and its status bar shows the tag editor's state until
  // RestoreStatus gives it back.
  void HookEditWindow(hostkit::TEditWindow* Window);
  void RestoreStatus();

  // Colours the element's background as the designer options say: the
  // highlight (or the error colour) while the tag editor has the focus.
  void HighlightActiveElement(browser::Element* Element, bool Highlight, bool Error = false);

 protected:
  // Around each edit applied to the page: BeginUpdate removes the highlight
  // and answers whether the edit goes ahead; EndUpdate highlights the active
  // element again (as an error when the page refused the text). Panels of
  // other designers may also act just before the old markup leaves the page
  // and just after the new one is in.
  virtual bool BeginUpdate();
  virtual void EndUpdate();
  virtual void BeforeReplaceElement() {}
  virtual void AfterReplaceElement() {}

 private:
  void MakeTagEditor();
  void TagEditorChanged(rtl::TObject* Sender);
  // An edit of the text changed the page.
  void PageChanged();
  void EditBufferCaretMoved(const String& FileName);
  bool AllowTagEditing() const { return !CommandHooks.AllowTagEditing || CommandHooks.AllowTagEditing(); }
  bool MarkReadOnly(const browser::Element& Element) const;
  // Builder errors that keep a text out of the page: a close tag without its
  // open tag, a server-control attribute without value, a server control
  // without "runat".
  static constexpr Integer kRefusingErrors = mlwUnexpectedCloseTag | mlwNoAttributeValue | mlwNoRunat;
  // A warning of a build, with the offset and name length of its node when
  // it has one.
  struct TCheckedError {
    String Text;
    std::optional<std::pair<Integer, Integer>> Place;
  };
  // Builds Source, gathering its warnings and the IDs it checked.
  rtl::Word Build(std::string_view Source, std::vector<TCheckedError>& Errors, std::vector<TFoundID>& IDs);
  // The text as the page takes it; false when it does not parse cleanly.
  rtl::Word BuildPostEditDOM(const std::string& Source);
  // The whole text in place of Element or its content.
  void ApplyWholeText(browser::Element& Element, browser::Document& Document);
  // A key strictly inside one top-level element of the body's text: that
  // element alone is built again and takes its old self's place in the
  // body. False, the page untouched, where the whole text has to go in.
  bool ApplyInsideOnePart(browser::Document& Document);
  // A key's edit as one top-level element of the body built alone.
  struct TOnePartEdit {
    // The part of the outline, the body's element child of that index.
    std::size_t Index = 0;
    // How much the text grew.
    Integer Delta = 0;
    String Name;
    std::vector<String> IDs;
    // Its warnings, at offsets into its own text.
    std::vector<TCheckedError> Errors;
    browser::Element* Old = nullptr;
    // The browser's reading of it, not yet in the page.
    browser::Element* Fresh = nullptr;
  };
  // The key's edit, where it can go in alone.
  std::optional<TOnePartEdit> ReadOnePart(browser::Document& Document);
  // Puts it in the page; false where the page refused it.
  bool ReplaceOnePart(browser::Document& Document, const TOnePartEdit& Edit);
  // The checked text, its warnings and its outline as a build of the whole
  // text would have left them.
  void NoteOnePart(TOnePartEdit& Edit);
  // The fragment just built, one element with its end tag after Lead bytes
  // of white space, and nothing the rest of the text could read otherwise;
  // its name.
  std::optional<String> BuiltOnePart(std::size_t Size, Integer Lead, const std::vector<TCheckedError>& Errors);
  // The body now holds the text last built whole: its outline is kept for
  // the keys to come.
  void KeepOutline(browser::Document& Document);
  // The body's text was just shown from its markup Loaded: where the body
  // holds just what that text puts in, its outline is kept, so that the
  // first key too may go in alone.
  void OutlineShownBody(browser::Document& Document, const String& Loaded);
  bool PrepareText(const std::string& Source, String& PageText);
  void UpdateOuterHTML(browser::Element& Element, const String& Text);
  void SelectReplacement();
  void UpdateInnerHTML(browser::Element& Element, const String& Text);
  void UpdateTableTags(browser::Element& Element, const String& Text);
  void RestartErrorParser();
  void ErrorParserTimerTimer(rtl::TObject* Sender);
  void SetPointersAround(browser::Element& Element);

  browser::TWebBrowserEx& browser_;
  String fileName_;
  ComPtr<hostkit::TDocument> editBuffer_;
  TTagEditorEditControl* tagEditor_ = nullptr;
  std::unique_ptr<TTagEditEventHandler> tagEditEventHandler_;
  // The control the editor window's status bar showed before.
  hostkit::TCustomEditControl* oldEditControl_ = nullptr;
  bool allowTagEditing_ = true;
  bool setUp_ = false;
  String caption_ = sTagEditorCaption;
  String message_;
  TMLDOMBuilder postEditDOM_;
  // The text the last build read, its status and warnings: the error check
  // after a pause in typing reports them without building the same text
  // again. A key applied inside one element updates them as a build of the
  // whole text would have.
  bool checked_ = false;
  std::string checkedText_;
  rtl::Word checkedStatus_ = 0;
  std::vector<TCheckedError> checkedErrors_;
  // The IDs the last build of the whole text checked, for its outline.
  std::vector<TFoundID> checkedIDs_;
  // The outline of the checked text while the body holds it, as of the
  // page's change count outlineChanges_ in outlineDocument_.
  TTagEditorOutline outline_;
  browser::Document* outlineDocument_ = nullptr;
  std::uint64_t outlineChanges_ = 0;
  // The tag prefixes the whole text registered.
  TTextSet outlinePrefixes_;
  std::unique_ptr<browser::MarkupPointer> start_;
  std::unique_ptr<browser::MarkupPointer> end_;
  std::vector<browser::Element*> zoomStack_;
  std::unique_ptr<pantil::TTimer> errorTimer_;
  rtl::Integer errorParseCount_ = 0;
  // The document whose undo unit the focus opened.
  browser::Document* undoDocument_ = nullptr;
};

}  // namespace markdesk
