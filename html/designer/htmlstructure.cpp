// The HTML structure view.
#include "html/designer/htmlstructure.h"

#include <algorithm>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlutil.h"
#include "html/designer/htmlutil_editor.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"

namespace markdesk {

namespace {

// The function-local static starts out empty and is filled by HTMLModuleExplor. Handing out a
// reference lets FreeHTMLModuleExplor clear the same pointer, after which a later HTMLModuleExplor
// call makes a new explorer.
rtl::ComPtr<THTMLModuleExplorer>& ExplorerInstance() {
  static rtl::ComPtr<THTMLModuleExplorer> instance;
  return instance;
}

// A host without the palette service counts as having no active Design view, so Parse goes on in
// that case.
bool DesignViewActive() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  return rtl::Supports(hostkit::QuorvanIDEServices, &palette) &&
         palette->HasToolPaletteContext(sHTMLDesignerActiveContext);
}

}  // namespace

// The builder is lent the address of this object's own symbol manager. FMLSymbolManager is
// declared before FMLDOMBuilder, so it is built first and destroyed last.
THTMLModuleExplorer::THTMLModuleExplorer() {
  FMLDOMBuilder.SetStructureOnly(true);
  FMLDOMBuilder.DOMEncoding = deNone;
  FMLDOMBuilder.PreserveFormatting = true;
  FMLDOMBuilder.SetMLSymbolManager(&FMLSymbolManager);
}

THTMLModuleExplorer::~THTMLModuleExplorer() {
  // Takes back the pointer lent in the constructor while both members still exist.
  FMLDOMBuilder.SetMLSymbolManager(nullptr);
}

ComPtr<hostkit::IWQEEditView> THTMLModuleExplorer::EditView() const {
  // Looked up afresh on each call, since the editor of FModuleFileName may have been closed or
  // opened since the last one.
  const auto editor = GetMarkupWQEEditor(FModuleFileName).Query<hostkit::IWQESourceEditor>();
  return editor && editor->GetEditViewCount() > 0 ? editor->GetEditView(0) : nullptr;
}

void THTMLModuleExplorer::Parse() {
  if (DesignViewActive()) return;
  // Must be set before BuildDOM runs, and is worked out on each parse because it depends on the
  // extension of the current file name.
  FMLSymbolManager.SetIsASPEnabled(IsASPMarkupFileExt(rtl::ExtractFileExt(FModuleFileName)));
  // RemoveRootNode finds the entry by pointer, so it has to run while FRoot still holds the old
  // adapter. Clearing FRoot first would leave the stale root in FRootNodes.
  if (FRoot) RemoveRootNode(FRoot.get());
  FRoot = nullptr;
  FMLDOMBuilder.Reset();
  const auto editor = GetMarkupWQEEditor(FModuleFileName).Query<hostkit::IWQESourceEditor>();
  if (editor && editor->GetEditViewCount() > 0) {
    const ComPtr<markup::IMLSourceEditor> source = MLSourceEditor(editor);
    FMLDOMBuilder.BuildDOM(source.get(), 0);
  }
  // Without an editor or an edit view nothing was built after the Reset. No root is then added,
  // and the view is still told, so that it drops the old tree.
  if (const ComPtr<IDOMNode>& root = FMLDOMBuilder.DOM().Root()) {
    FRoot = rtl::MakeInterfaced<THTMLStructureNode>(root);
    // Child makes each top-level adapter here and FRoot keeps it, so the flag set now is what the
    // view reads later.
    for (Integer i = 0; i < root->ChildCount(); ++i) FRoot->Child(i)->Set_Expanded(hostkit::WordTrue);
    AddRootNode(FRoot.get(), -1);
  }
  ComPtr<hostkit::IWQEStructureViewServices> view;
  if (rtl::Supports(hostkit::QuorvanIDEServices, &view)) view->StructureChanged();
}

rtl::HResult THTMLModuleExplorer::Get_ContextIdent(String& Value) {
  Value = sHTMLStructureContextIdent;
  return rtl::S_OK;
}

rtl::HResult THTMLModuleExplorer::Get_StructureType(String& Value) {
  Value = sSourceCodeStructureType;
  return rtl::S_OK;
}

rtl::HResult THTMLModuleExplorer::Get_ViewOptions(Integer& Value) {
  Value = 0;
  return rtl::S_OK;
}

rtl::HResult THTMLModuleExplorer::Get_RootNodeCount(Integer& Value) {
  Value = static_cast<Integer>(FRootNodes.size());
  return rtl::S_OK;
}

rtl::HResult THTMLModuleExplorer::GetRootStructureNode(Integer Index, ComPtr<hostkit::IWQEStructureNode>& Value) {
  // An index out of range is answered with null and S_OK. This differs from
  // THTMLStructureNode::Get_Child, which raises for a bad index.
  Value = Index >= 0 && Index < static_cast<Integer>(FRootNodes.size()) ? FRootNodes[static_cast<std::size_t>(Index)]
                                                                        : nullptr;
  return rtl::S_OK;
}

// The node's place is the parser's UTF-8 byte offset of its "<": the edit
// view turns it into the character the editor shows there, whatever
// characters of several bytes stand before it on the line.
rtl::HResult THTMLModuleExplorer::NodeFocused(hostkit::IWQEStructureNode* Node) {
  return hostkit::AutomationAnswer([&] {
    THTMLStructureNode* adapter = AsHTMLStructureNode(Node);
    IDOMNode* node = adapter ? adapter->Node() : nullptr;
    // The view is sought only when there is a node, so the single test below covers a null or
    // foreign node, a missing editor and an editor without views.
    const ComPtr<hostkit::IWQEEditView> view = node ? EditView() : nullptr;
    if (!view) return;
    // The selection timer would follow the Design view while the block
    // moves; it runs again however the move ends.
    if (IHTMLCommandForm* form = HTMLCommandForm()) form->StopSelectionTimer();
    // The form is looked up again at exit instead of being captured, so a form that went away
    // during the move is not used.
    const rtl::TScopeExit restart([] {
      if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
    });
    const hostkit::TWQECharPos start = view->PosToCharPos(node->Get_OffsetStart());
    hostkit::TWQEEditPos cursor;
    // ConvertPos takes its character position by non-const reference, so it gets a copy and start
    // stays as it was for SetBlock.
    hostkit::TWQECharPos at = start;
    view->ConvertPos(false, cursor, at);
    view->SetCursorPos(cursor);
    String caption;
    adapter->Get_Caption(caption);
    // The block stays on the start's line and is as long as the caption: a caption of 5 characters
    // starting at CharIndex 4 ends at 9.
    view->SetBlock(start, {start.CharIndex + static_cast<Integer>(caption.size()), start.Line});
    view->MoveViewToCursor();
  });
}

// Moves the cursor as NodeFocused does, but sets no block and leaves the selection timer running.
rtl::HResult THTMLModuleExplorer::DefaultNodeAction(hostkit::IWQEStructureNode* Node) {
  return hostkit::AutomationAnswer([&] {
    THTMLStructureNode* adapter = AsHTMLStructureNode(Node);
    IDOMNode* node = adapter ? adapter->Node() : nullptr;
    const ComPtr<hostkit::IWQEEditView> view = node ? EditView() : nullptr;
    if (!view) return;
    hostkit::TWQECharPos at = view->PosToCharPos(node->Get_OffsetStart());
    hostkit::TWQEEditPos cursor;
    view->ConvertPos(false, cursor, at);
    view->SetCursorPos(cursor);
    view->MoveViewToCursor();
  });
}

// No context is reported as the same, not even this very object.
rtl::HResult THTMLModuleExplorer::SameContext(hostkit::IWQEStructureContext*, hostkit::WordBool& Result) {
  Result = hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult THTMLModuleExplorer::AddRootNode(hostkit::IWQEStructureNode* Node, Integer Index) {
  return hostkit::AutomationAnswer([&] {
    const ComPtr<hostkit::IWQEStructureNode> node(Node);
    // An index below zero or past the last root appends. With three roots, 1 inserts before the
    // second, while 3 and -1 both add at the end; Parse passes -1. Duplicates are not looked for.
    if (Index < 0 || Index >= static_cast<Integer>(FRootNodes.size()))
      FRootNodes.push_back(node);
    else
      FRootNodes.insert(FRootNodes.begin() + Index, node);
  });
}

rtl::HResult THTMLModuleExplorer::RemoveRootNode(hostkit::IWQEStructureNode* Node) {
  return hostkit::AutomationAnswer([&] {
    // Compares object pointers, not the document nodes behind them. A node that is not in the list
    // leaves it unchanged and is no error.
    const auto at = std::find_if(FRootNodes.begin(), FRootNodes.end(), [&](const auto& N) { return N.get() == Node; });
    if (at != FRootNodes.end()) FRootNodes.erase(at);
  });
}

THTMLModuleExplorer& HTMLModuleExplor() {
  auto& instance = ExplorerInstance();
  if (!instance) instance = rtl::MakeInterfaced<THTMLModuleExplorer>();
  return *instance;
}

// Drops the shared reference only. A plain reference got earlier from HTMLModuleExplor does not
// keep the explorer alive, so it must not be used after this call.
void FreeHTMLModuleExplor() {
  ExplorerInstance() = nullptr;
}

}  // namespace markdesk
