/*
 * Carries both ends of a drag: the data object and drop source where it starts, and the target
 * that opens dropped files. The palette's data object asks the dragged item first and falls back
 * on the formats registered with its base. The target decides on entry whether the drag holds
 * files, keeps that answer while the pointer moves, and fetches the names only on the drop.
 */
#include "platform/hostkit/core/toolpalette_dragdrop.h"

#include "platform/hostkit/core/sourcemodule.h"
#include "platform/pantil/forms.h"

namespace hostkit {

HResult TControlDataObject::GetData(const win::FORMATETC&, win::STGMEDIUM&) {
  return win::DV_E_FORMATETC;
}

HResult TControlDataObject::QueryGetData(const win::FORMATETC& Format) {
  for (const win::FORMATETC& f : FFormats) {
    // Only the format number is compared; the medium and other fields do not matter here.
    if (f.cfFormat == Format.cfFormat) return rtl::S_OK;
  }
  return win::DV_E_FORMATETC;
}

TPaletteDragDataObject::TPaletteDragDataObject(rtl::TObject* ASourceControl, const rtl::ComPtr<IWJEPaletteItem>& AItem)
    : rtl::TImplements<TControlDataObject, IWJEPaletteDragItem>(ASourceControl), FItem(AItem) {
  rtl::ComPtr<IWJEPaletteOleDragItem> data;
  // Registers the format the item describes itself with, so that the base's QueryGetData accepts
  // it too.
  if (rtl::Supports(FItem, &data)) AddFormat(data->GetFormatEtc());
}

HResult TPaletteDragDataObject::GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) {
  rtl::ComPtr<IWJEPaletteOleDragItem> data;
  if (rtl::Supports(FItem, &data) && data->GetData(Format, Medium)) return rtl::S_OK;
  return TControlDataObject::GetData(Format, Medium);
}

HResult TPaletteDragDataObject::QueryGetData(const win::FORMATETC& Format) {
  rtl::ComPtr<IWJEPaletteOleDragItem> data;
  if (rtl::Supports(FItem, &data) && data->IsFormatSupported(Format)) return rtl::S_OK;
  return TControlDataObject::QueryGetData(Format);
}

HResult TDropSource::QueryContinueDrag(win::BOOL EscapePressed, win::DWORD KeyState) {
  // Escape is tested first, so it cancels even when the button is released at the same moment.
  if (EscapePressed) return win::DRAGDROP_S_CANCEL;
  if ((KeyState & win::MK_LBUTTON) == 0) return win::DRAGDROP_S_DROP;
  return rtl::S_OK;
}

HResult TDropSource::GiveFeedback(win::DWORD Effect) {
  pantil::TCursor cursor = FNoDropCursor;
  // Effect is a bit mask: when both move and copy are set, the move cursor is shown.
  if (Effect & win::DROPEFFECT_MOVE) {
    cursor = FMoveCursor;
  } else if (Effect & win::DROPEFFECT_COPY) {
    cursor = FCopyCursor;
  }
  if (pantil::Screen != nullptr) pantil::Screen->SetCursor(cursor);
  return rtl::S_OK;
}

bool TOpenFileDragTarget::IsFileDrop(win::IDataObject* DataObject) {
  win::FORMATETC format;
  format.cfFormat = win::CF_HDROP;
  return DataObject != nullptr && DataObject->QueryGetData(format) == rtl::S_OK;
}

HResult TOpenFileDragTarget::DragEnter(win::IDataObject* DataObject, win::DWORD, win::POINTL, win::DWORD& Effect) {
  FFiles = IsFileDrop(DataObject);
  Effect = FFiles ? win::DROPEFFECT_COPY : win::DROPEFFECT_NONE;
  return rtl::S_OK;
}

HResult TOpenFileDragTarget::DragOver(win::DWORD, win::POINTL, win::DWORD& Effect) {
  // OLE passes no data object here, so the answer stored by DragEnter is used.
  Effect = FFiles ? win::DROPEFFECT_COPY : win::DROPEFFECT_NONE;
  return rtl::S_OK;
}

HResult TOpenFileDragTarget::DragLeave() {
  FFiles = false;
  return rtl::S_OK;
}

HResult TOpenFileDragTarget::Drop(win::IDataObject* DataObject, win::DWORD, win::POINTL, win::DWORD& Effect) {
  // OLE does not call DragLeave after a drop, so the state is reset here.
  FFiles = false;
  win::FORMATETC format;
  format.cfFormat = win::CF_HDROP;
  win::STGMEDIUM medium;
  if (DataObject == nullptr || DataObject->GetData(format, medium) != rtl::S_OK) {
    Effect = win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  for (const rtl::String& name : FileDropNames(medium.hGlobal)) DoDragDropTargetOpenFile(name);
  Effect = win::DROPEFFECT_COPY;
  return rtl::S_OK;
}

void TOpenFileDragTarget::DoDragDropTargetOpenFile(const rtl::String& FileName) {
  // The result is not looked at, so a file that yields no module does not keep the names after it
  // from being tried.
  OpenFile(FileName);
}

std::vector<win::BYTE> FileDropBlock(const std::vector<rtl::String>& FileNames) {
  rtl::String text;
  for (const rtl::String& name : FileNames) {
    text += name;
    text.push_back(u'\0');
  }
  return win::GlobalBlockOfText(text);
}

std::vector<rtl::String> FileDropNames(const std::vector<win::BYTE>& Block) {
  std::vector<rtl::String> names;
  rtl::String name;
  // Two bytes make one character, low byte first: 0x41, 0x00 gives "A". An odd byte at the end is
  // ignored.
  for (std::size_t i = 0; i + 1 < Block.size(); i += 2) {
    const auto c = static_cast<char16_t>(Block[i] | (Block[i + 1] << 8));
    if (c != 0) {
      name.push_back(c);
    } else if (name.empty()) {
      // A zero with no name before it ends the list: "A", 0, "B", 0, 0 gives A and B, and anything
      // after is not read.
      break;
    } else {
      names.push_back(std::move(name));
      // A moved-from string has an unspecified value, so it is cleared before the next name is
      // gathered.
      name.clear();
    }
  }
  return names;
}

}  // namespace hostkit
