// The host's drag-and-drop classes that palettes and designers build on: the
// data object of a drag that starts on a control (the palette's carries the
// dragged item), the drop source that shows the drag with the host's
// cursors, and the drop target that opens dropped files.
#pragma once

#include <vector>

#include "platform/hostkit/core/toolpalette.h"
#include "platform/pantil/controls.h"

namespace hostkit {

using rtl::HResult;

// The data of a drag that started on SourceControl: the formats added to
// it. It holds no data of its own: classes that carry data answer GetData.
class TControlDataObject : public rtl::TInterfaced<win::IDataObject> {
 public:
  explicit TControlDataObject(rtl::TObject* ASourceControl) : FSourceControl(ASourceControl) {}
  rtl::TObject* SourceControl() const { return FSourceControl; }
  void AddFormat(const win::FORMATETC& Format) { FFormats.push_back(Format); }

  HResult GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override;
  // S_OK for a format added (by number), else DV_E_FORMATETC.
  HResult QueryGetData(const win::FORMATETC& Format) override;

 private:
  rtl::TObject* FSourceControl;
  std::vector<win::FORMATETC> FFormats;
};

// The data object of a drag from the palette: offers the dragged item, and
// the item's OLE data when it has any.
class TPaletteDragDataObject : public rtl::TImplements<TControlDataObject, IWJEPaletteDragItem> {
 public:
  TPaletteDragDataObject(rtl::TObject* ASourceControl, const rtl::ComPtr<IWJEPaletteItem>& AItem);
  rtl::ComPtr<IWJEPaletteItem> GetDragItem() override { return FItem; }
  HResult GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override;
  HResult QueryGetData(const win::FORMATETC& Format) override;

 private:
  rtl::ComPtr<IWJEPaletteItem> FItem;
};

// Ends the drag when the button is let go, gives up on Escape, and shows the
// effect offered with the cursor given for it.
class TDropSource : public rtl::TInterfaced<win::IDropSource> {
 public:
  TDropSource(pantil::TCursor AMoveCursor, pantil::TCursor ANoDropCursor, pantil::TCursor ACopyCursor)
      : FMoveCursor(AMoveCursor), FNoDropCursor(ANoDropCursor), FCopyCursor(ACopyCursor) {}
  HResult QueryContinueDrag(win::BOOL EscapePressed, win::DWORD KeyState) override;
  HResult GiveFeedback(win::DWORD Effect) override;

 private:
  pantil::TCursor FMoveCursor;
  pantil::TCursor FNoDropCursor;
  pantil::TCursor FCopyCursor;
};

// A drop target that opens the files dropped on it in the host, as anywhere
// else in the host; other drags it refuses.
class TOpenFileDragTarget : public rtl::TInterfaced<win::IDropTarget> {
 public:
  // The data carries file names (CF_HDROP).
  static bool IsFileDrop(win::IDataObject* DataObject);

  HResult DragEnter(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;
  HResult DragOver(win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;
  HResult DragLeave() override;
  HResult Drop(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;

 protected:
  // The host's default open procedure.
  virtual void DoDragDropTargetOpenFile(const rtl::String& FileName);

 private:
  bool FFiles = false;
};

// The CF_HDROP block of file names, and the names such a block holds.
std::vector<win::BYTE> FileDropBlock(const std::vector<rtl::String>& FileNames);
std::vector<rtl::String> FileDropNames(const std::vector<win::BYTE>& Block);

}  // namespace hostkit
