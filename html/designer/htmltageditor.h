// The tag editor: the markup of the element selected in the Design view as
// text, every edit of that text applied back into the page at once, a walk
// up to the enclosing element (zoom out) and back down (zoom in), and a check
// of the text for markup errors once the user pauses typing for 500 ms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "html/designer/markup/mldombuilder.h"
#include "platform/browser/markup.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/extctrls_timer.h"

namespace markdesk {

inline const String sTagEditorCaption = u"标签编辑器";
inline const String sTagEditorContext = u"标记上下文";
inline const String sTagEditorBufferName = u"Quorvan_Internal_HTML_TagEditor.htm";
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

class TTagEditorPanel {
 public:
  // Timers need the class library started.
  TTagEditorPanel(browser::TWebBrowserEx& Browser, const String& FileName);
  ~TTagEditorPanel();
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

  // The code editor's text, UTF-8.
  const std::string& Text() const { return text_; }
  bool ReadOnly() const { return readOnly_; }
  const String& Caption() const { return caption_; }
  // Server tags ("prefix:name") are shown read-only unless this is set.
  bool AllowEditingServerTags = false;

  // The text control gains and loses the focus: every edit in between is
  // one undo step of the page.
  void TagEditorEnter();
  void TagEditorExit();
  // The user typed: the text is applied to the page when it is valid
  // markup; otherwise the page keeps the element and Message() says why.
  // Restarts the error check.
  void TagEditorChange(const std::string& NewText);
  // Why the last change was not applied; empty when it was.
  const String& Message() const { return message_; }
  // The caret moved in the text: restarts the error check.
  void CaretMoved() { RestartErrorParser(); }

  bool CanZoomOut() const;
  bool CanZoomIn() const { return !zoomStack_.empty(); }
  void ZoomOut();
  void ZoomIn();

  // The errors of the last check, one message each.
  const std::vector<String>& ErrorMarks() const { return errorMarks_; }
  rtl::Integer ErrorParseCount() const { return errorParseCount_; }
  pantil::TTimer& ErrorParserTimer() { return *errorTimer_; }

 private:
  bool MarkReadOnly(const browser::Element& Element) const;
  // The text as the page takes it; false when it does not parse cleanly.
  rtl::Word BuildPostEditDOM(const std::string& Source);
  bool PrepareText(const std::string& Source, String& PageText);
  void UpdateOuterHTML(browser::Element& Element, const String& Text);
  void UpdateInnerHTML(browser::Element& Element, const String& Text);
  void UpdateTableTags(browser::Element& Element, const String& Text);
  void RestartErrorParser();
  void ErrorParserTimerTimer(rtl::TObject* Sender);
  void SetPointersAround(browser::Element& Element);

  browser::TWebBrowserEx& browser_;
  String fileName_;
  std::string text_;
  bool readOnly_ = true;
  String caption_ = sTagEditorCaption;
  String message_;
  TMLDOMBuilder postEditDOM_;
  std::unique_ptr<browser::MarkupPointer> start_;
  std::unique_ptr<browser::MarkupPointer> end_;
  std::vector<browser::Element*> zoomStack_;
  std::unique_ptr<pantil::TTimer> errorTimer_;
  std::vector<String> errorMarks_;
  rtl::Integer errorParseCount_ = 0;
  // The document whose undo unit the focus opened.
  browser::Document* undoDocument_ = nullptr;
};

}  // namespace markdesk
