/*
 * Keeps a pointer to the edit view on top and answers the editor services from it, and picks an
 * options identifier by file extension. The host sets the pointer through SetTopEditView; it is
 * not owned, and a view clears it on destruction.
 */
#include "platform/hostkit/ide/editorservices.h"

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

TEditView*& TopEditView() {
  static TEditView* view = nullptr;
  return view;
}

bool HasExtension(const String& FileName, std::initializer_list<const char16_t*> Extensions) {
  const String ext = rtl::ExtractFileExt(FileName);
  for (const char16_t* e : Extensions)
    if (rtl::SameText(ext, e)) return true;
  return false;
}

}  // namespace

String EditOptionsIDForFile(const String& FileName) {
  if (HasExtension(FileName, {u".htm", u".html", u".xhtml", u".asp", u".aspx", u".ascx", u".master"}))
    return sHTMLEditOptionsID;
  if (HasExtension(FileName, {u".pas", u".dpr", u".dpk", u".inc"})) return sPascalEditOptionsID;
  if (HasExtension(FileName, {u".cpp", u".c", u".h", u".hpp", u".cxx"})) return sCppEditOptionsID;
  return sDefaultEditOptionsID;
}

TEditView::TEditView(const ComPtr<IWQEModule>& Module, TCustomEditControl* Control)
    : module_(Module), buffer_(FindDocModule(Module->GetFileName())), control_(Control) {
  // Buffer() dereferences the pointer unchecked, so a view of a module without an open document
  // must not come into being.
  if (buffer_ == nullptr) throw rtl::Exception(u"%s is not open", {Module->GetFileName()});
}

TEditView::~TEditView() {
  // Only the view on top clears the pointer; destroying one behind it leaves the top view in
  // place.
  if (TopEditView() == this) TopEditView() = nullptr;
}

TEditView* GetTopEditView() {
  return TopEditView();
}

void SetTopEditView(TEditView* View) {
  TopEditView() = View;
}

ComPtr<IWQEEditView> TEditorServices::GetTopView() {
  return TopEditView() ? TopEditView()->GetWQEEditView() : nullptr;
}

String TEditorServices::GetTopBufferFileName() {
  return TopEditView() ? TopEditView()->Buffer().FileName() : String();
}

}  // namespace hostkit
