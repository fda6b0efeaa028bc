/*
 * Answers the host's questions about a page's node (which pictures it has, what its menu offers,
 * how it opens) by passing them on to the command form and the node's project. Pictures are
 * counted from the command form's image offset, so without that form the base class's picture is
 * used. Showing and browsing go through the project; a node without one shows no view and gets no
 * browser items.
 */
#include "html/designer/htmlcontainer.h"

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlmodule.h"
#include "platform/hostkit/core/defaultview.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/editortabs.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/fileutils.h"

namespace markdesk {

namespace {

// The designer's images sit in the host's image list from the command
// form's image offset on: 2 a page, 3 the mark of a page that is missing.
constexpr Integer kPageImage = 2;
constexpr Integer kMissingPageMark = 3;

}  // namespace

Integer THTMLContainer::GetImageIndex() {
  if (!HTMLDesignerCommands) return TStdFileContainer::GetImageIndex();
  return HTMLDesignerCommands->ImageOffset() + kPageImage;
}

Integer THTMLContainer::GetStateIndex() {
  // With an offset of 40 a missing page gets 43; -1 stands for no mark, also while there is no
  // command form.
  if (!HTMLDesignerCommands || rtl::FileExists(hostkit::MapHostPath(FileName())) || hostkit::FindDocModule(FileName()))
    return -1;
  return HTMLDesignerCommands->ImageOffset() + kMissingPageMark;
}

void THTMLContainer::AddMenuItems(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before) {
  TStdFileContainer::AddMenuItems(Menu, Before);
  // The click handlers run after this call has returned, so they hold a counted reference to the
  // node.
  const ComPtr<THTMLContainer> self(this);
  const auto add = [&](const String& Caption, rtl::TNotifyEvent OnClick) {
    return hostkit::InsertNodeMenuItem(Menu, Before, Caption, std::move(OnClick));
  };
  add(u"-", {});
  add(sShowMarkupCaption, [self](rtl::TObject*) { self->ShowIn(String()); });
  add(sShowDesignerCaption, [self](rtl::TObject*) { self->ShowIn(sHTMLDesignerViewName); });
  hostkit::TCustomProject* project = ItemProject();
  const auto browse = project ? ComPtr<hostkit::IWQEProject>(project).Query<IViewInBrowserProject>() : nullptr;
  if (!browse) return;
  add(u"-", {});
  const String file = FileName();
  bool busy = false;
  if (browse->CanViewInBrowser(file, busy))
    add(sViewInBrowser, [browse, file](rtl::TObject*) { browse->ViewInBrowser(file); })->SetEnabled(!busy);
  // Cleared again so that the first answer cannot disable the second item if CanViewWith leaves it
  // unwritten.
  busy = false;
  if (browse->CanViewWith(file, busy))
    add(sBrowseWith, [browse, file](rtl::TObject*) { browse->ViewWith(file); })->SetEnabled(!busy);
}

bool THTMLContainer::OpenItem() {
  hostkit::TCustomProject* project = ItemProject();
  if (hostkit::OpenAsWelcomePage(project ? ComPtr<hostkit::IWQEModule>(project) : nullptr, FileName())) return true;
  return OpenInProject();
}

void THTMLContainer::ShowIn(const String& ViewIdentifier) {
  hostkit::TCustomProject* project = ItemProject();
  ComPtr<hostkit::IWQEModule> module;
  if (project) project->OpenModule(FileName(), false, module);
  if (module) hostkit::ShowModuleInEditor(module, ViewIdentifier);
}

}  // namespace markdesk
