// The commands of the designer's command form that work on the current
// module as a whole: Format Document in the code editor, view in a browser,
// browse with, add to the repository, open its code editor; and showing the
// tag editor of the Design view.
#pragma once

#include <string_view>

#include "platform/browser/webbrowser.h"
#include "platform/pantil/actnlist.h"
#include "platform/rtl/system.h"

namespace markdesk {

using rtl::Integer;
using rtl::String;

// Said when Format Document leaves a page alone that the parser could not
// read whole: formatting it would drop what was not read.
inline const String sFormatDocumentParseFailed = u"无法完整解析该文档，格式化已取消";

class THTMLDocumentCommands {
 public:
  // The browser the form's command updater is bound to; none while the
  // code editor, not the Design view, is showing.
  browser::TWebBrowserEx* BoundBrowser = nullptr;

  void EditFormatDocumentUpdate(pantil::TCustomAction& Action);
  void EditFormatDocumentExecute();
  void ViewInBrowserUpdate(pantil::TCustomAction& Action);
  void ViewInBrowserExecute();
  void BrowseWithUpdate(pantil::TCustomAction& Action);
  void BrowseWithExecute();
  void AddToRepositoryUpdate(pantil::TCustomAction& Action);
  void AddToRepositoryExecute();
  // Enabled while a browser is bound; opens the module's code editor.
  void ShowMarkupEditorUpdate(pantil::TCustomAction& Action);
  void ShowMarkupEditorExecute();
  // Enabled while the Design view around the bound browser allows the tag
  // editor; shows it there.
  void HTMLShowTagEditorActionUpdate(pantil::TCustomAction& Action);
  void HTMLShowTagEditorActionExecute();
};

// Replaces the current module's editor text from the byte offset Position
// to its end with Text (UTF-8), as one step of the editor's undo.
void WriteHTMLToEditor(Integer Position, std::string_view Text);

}  // namespace markdesk
