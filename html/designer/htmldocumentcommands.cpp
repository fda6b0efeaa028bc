// Format Document and the module commands of the designer's command form.
#include "html/designer/htmldocumentcommands.h"

#include <memory>
#include <optional>
#include <string>

#include "html/designer/htmlcurrentmodule.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmlutil.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/markup/htmlformatter.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"

namespace markdesk {

void THTMLDocumentCommands::EditFormatDocumentUpdate(pantil::TCustomAction& Action) {
  Action.SetVisible(HasCurrentModule() && !BoundBrowser && CurrentModuleAs<IHTMLDesignerModule>());
}

namespace {

// The page in Editor formatted, none where the parser did not read all of
// it (the designer frame's rule for a valid page): a build that stopped
// early, at an unterminated string for one, holds only part of the page,
// and writing it out would delete the rest from the editor.
std::optional<std::string> FormattedPage(const ComPtr<hostkit::IWQESourceEditor>& Editor) {
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  // The parser's modes are set before the build, so that the build reads
  // the page the way it is written.
  manager.SetIsASPEnabled(IsASPMarkupFileExt(rtl::ExtractFileExt(Editor->GetFileName())));
  manager.SetTagCase(markup::tcAsWritten);
  TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  const rtl::TScopeExit detach([&] { builder.SetMLSymbolManager(nullptr); });
  const ComPtr<markup::IMLSourceEditor> source = MLSourceEditor(Editor);
  if (builder.BuildDOM(source.get(), 0) != markup::msParsed) return std::nullopt;
  THTMLFormatter formatter(&builder.DOM());
  const TFormatterLayout layout = CurrentFormatterLayout();
  formatter.IndentSize = layout.IndentSize;
  formatter.WrapCol = layout.WrapMargin;
  formatter.TagCase = layout.TagCase;
  formatter.AttrCase = layout.AttrCase;
  // The code editor's page holds none of the designer's markers: a name
  // that begins as one does is the page's.
  formatter.WriteProprietaryAttrs = true;
  return formatter.GetOutputText();
}

}  // namespace

void THTMLDocumentCommands::EditFormatDocumentExecute() {
  const ComPtr<IHtmUpdater> updater = CurrentModuleAs<IHtmUpdater>();
  if (!updater) return;
  const ComPtr<hostkit::IWQESourceEditor> editor = updater->GetSourceEditor();
  if (!editor) return;
  // The page's document, several times the page's size, is gone before the
  // editor takes the text, which it holds beside the old text it keeps for
  // the undo.
  const std::optional<std::string> formatted = FormattedPage(editor);
  if (!formatted) {
    pantil::ShowMessage(sFormatDocumentParseFailed);
    return;
  }
  WriteHTMLToEditor(0, *formatted);
}

void WriteHTMLToEditor(Integer Position, std::string_view Text) {
  const ComPtr<IHtmUpdater> updater = CurrentModuleAs<IHtmUpdater>();
  if (!updater) return;
  const ComPtr<hostkit::IWQESourceEditor> editor = updater->GetSourceEditor();
  const ComPtr<hostkit::IWQEEditWriter> writer = editor ? editor->CreateUndoableWriter() : nullptr;
  if (!writer) return;
  writer->CopyTo(Position);
  writer->DeleteTo(2147483647);
  writer->Insert(Text);
}

void THTMLDocumentCommands::ViewInBrowserUpdate(pantil::TCustomAction& Action) {
  // The module's interface here has no busy flag: a module that answers is
  // never busy.
  const ComPtr<IViewInBrowserModule> module = CurrentModuleAs<IViewInBrowserModule>();
  if (module) Action.SetVisible(module->CanViewInBrowser());
  Action.SetEnabled(static_cast<bool>(module));
}

void THTMLDocumentCommands::ViewInBrowserExecute() {
  if (const ComPtr<IViewInBrowserModule> module = CurrentModuleAs<IViewInBrowserModule>()) module->ViewInBrowser();
}

void THTMLDocumentCommands::BrowseWithUpdate(pantil::TCustomAction& Action) {
  const ComPtr<IViewInBrowserModule> module = CurrentModuleAs<IViewInBrowserModule>();
  Action.SetVisible(module && module->CanViewWith());
  Action.SetEnabled(static_cast<bool>(module));
}

void THTMLDocumentCommands::BrowseWithExecute() {
  if (const ComPtr<IViewInBrowserModule> module = CurrentModuleAs<IViewInBrowserModule>()) module->ViewWith();
}

void THTMLDocumentCommands::AddToRepositoryUpdate(pantil::TCustomAction& Action) {
  const ComPtr<IAddToRepositoryModule> module = CurrentModuleAs<IAddToRepositoryModule>();
  Action.SetEnabled(module && module->CanAddToRepository());
}

void THTMLDocumentCommands::AddToRepositoryExecute() {
  if (const ComPtr<IAddToRepositoryModule> module = CurrentModuleAs<IAddToRepositoryModule>())
    module->AddToRepository();
}

void THTMLDocumentCommands::ShowMarkupEditorUpdate(pantil::TCustomAction& Action) {
  Action.SetEnabled(BoundBrowser != nullptr);
}

void THTMLDocumentCommands::ShowMarkupEditorExecute() {
  const String fileName = hostkit::ActiveModule();
  if (fileName.empty() || !hostkit::OpenFile(fileName, false, false, nullptr)) return;
  hostkit::TDocModule* buffer = hostkit::FindDocModule(fileName);
  if (!buffer) return;
  buffer->Show();
  // The window that shows the page in its Design view goes back to the
  // page's code.
  if (const THTMLViewFrame* view = FindViewFrame(BoundBrowser))
    if (hostkit::TEditWindow* window = view->GetEditWindow()) hostkit::ShowEditorCode(*window);
}

void THTMLDocumentCommands::HTMLShowTagEditorActionUpdate(pantil::TCustomAction& Action) {
  const THTMLViewFrame* view = FindViewFrame(BoundBrowser);
  Action.SetEnabled(view && view->CanViewTagEditor());
}

void THTMLDocumentCommands::HTMLShowTagEditorActionExecute() {
  if (THTMLViewFrame* view = FindViewFrame(BoundBrowser)) view->ViewTagEditor();
}

}  // namespace markdesk
