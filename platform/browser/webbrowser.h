// The browser control in edit mode, and the routines of its library that the
// editors call: it holds one editable document, with its markup services,
// caret and undo.
#pragma once

#include <memory>

#include "platform/browser/dom.h"
#include "platform/browser/markup.h"
#include "platform/rtl/classes.h"

namespace browser {

inline const String sWebBrowserNotAssigned = u"未指定网页浏览器控件";
inline const String sElementCreateError = u"无法创建元素 <%s>: %s";

// Raised where an editor needs a browser and has none.
RTL_DECLARE_EXCEPTION(EWebBrowserNotAssigned, Exception);

class TWebBrowserEx : public rtl::TComponent {
 public:
  explicit TWebBrowserEx(rtl::TComponent* AOwner);
  ~TWebBrowserEx() override;

  // Shows Html (any text) as the document to edit; forgets the undo history.
  void LoadFromString(StringView Html);
  // The page's text as the document now holds it.
  String SaveToString() const;

  // Null until a page has been loaded.
  Document* GetActiveDocument() const { return loaded_ ? document_.get() : nullptr; }
  // The services and caret of the document; EMarkupError before a page is loaded.
  MarkupServices& GetMarkupServices();
  HTMLCaret& GetCaret();
  // Takes back the last undo unit; false when there is nothing to undo.
  bool Undo();

 private:
  void RequireLoaded() const;

  std::unique_ptr<Document> document_;
  std::unique_ptr<MarkupServices> services_;
  std::unique_ptr<HTMLCaret> caret_;
  bool loaded_ = false;
};

// Moves Pointer to a place where new content may go: inside the body and not
// inside a script, style or other element whose text is taken as it stands.
// An unpositioned pointer goes to the end of the body.
void ValidateInsertablePosition(TWebBrowserEx& Browser, MarkupPointer& Pointer);

// The error box for an element that could not be created.
void ShowElementCreateError(StringView Tag, StringView Message);

}  // namespace browser
