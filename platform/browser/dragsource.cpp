/*
 * Supplies the data of a drag out of a browser control and decides when that drag ends. The data
 * object offers a single format, built on request from the markup it was constructed with, and
 * keeps the control it came from. DragSourceBrowser gets back to that control through the object's
 * class.
 */
#include "platform/browser/dragsource.h"

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/utf8.h"

namespace browser {

rtl::HResult TBrowserDragData::GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) {
  if (QueryGetData(Format) != rtl::S_OK) return win::DV_E_FORMATETC;
  Medium.tymed = win::TYMED_HGLOBAL;
  Medium.hGlobal = win::GlobalBlockOfBytes(pantil::MakeHTMLFormat(rtl::StringToUtf8(markup_)));
  return rtl::S_OK;
}

rtl::HResult TBrowserDragData::QueryGetData(const win::FORMATETC& Format) {
  return Format.cfFormat == pantil::RegisterClipboardFormat(pantil::sHTMLFormatName) ? rtl::S_OK : win::DV_E_FORMATETC;
}

// The cast gives null both for a null DataObject and for one of another class.
TWebBrowserEx* DragSourceBrowser(win::IDataObject* DataObject) {
  const auto* data = dynamic_cast<TBrowserDragData*>(DataObject);
  return data != nullptr ? &data->Source() : nullptr;
}

rtl::HResult TBrowserDropSource::QueryContinueDrag(win::BOOL EscapePressed, win::DWORD KeyState) {
  // Escape is tested first, so it cancels even when the button is already up.
  if (EscapePressed) return win::DRAGDROP_S_CANCEL;
  if ((KeyState & win::MK_LBUTTON) == 0) return win::DRAGDROP_S_DROP;
  return rtl::S_OK;
}

rtl::HResult TBrowserDropSource::GiveFeedback(win::DWORD) {
  return win::DRAGDROP_S_USEDEFAULTCURSORS;
}

}  // namespace browser
