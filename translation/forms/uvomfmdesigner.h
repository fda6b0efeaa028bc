// The light designer attached to a shown translated form: it selects
// components with the mouse or the keyboard, moves and resizes them on a
// snapping grid, paints the grid's dots and reports every change of
// position, size and selection to the editor's notifier. The form offers it
// every message first (the class library's designer hook); in test mode,
// switched from the form's system menu, it lets the form behave as the
// running program.
#pragma once

#include <array>
#include <memory>

#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "translation/forms/uvoformdesigner.h"
#include "translation/forms/uvoformutils.h"

namespace mfm160 {

using pantil::TControl;
using pantil::TCustomForm;
using pantil::TMessage;
using pantil::TMouseButton;
using pantil::TRect;
using pantil::TShiftState;
using pantil::TWinControl;

// The system-menu command that switches between designing and test mode.
inline constexpr pantil::UINT cmTestMode = 16;
// clang-format off
inline const String sTestMode = u"测试(&T)";
// clang-format on

// The root class of shown forms. It remembers the text height stored in the
// form file and the one its canvas has after reading, so that sizes and
// positions go back to the editor in the units of the form file.
class THackForm : public pantil::TForm {
 public:
  // Clears both heights.
  THackForm(TComponent* AOwner, Integer Dummy);
  // As CreateNew; DesignMode puts the form and its controls in the
  // designing state.
  static THackForm* CreateDesign(TComponent* AOwner, bool DesignMode);

  // Reads the form from Stream (TUVOFormStream::ReadComponent) and takes the
  // new text height; either height 0 or an unscaled form gives the factor 1.
  void ReadState(TUVOFormStream& Stream);

  Integer OldTextHeight() const { return FOldTextHeight; }
  Integer NewTextHeight() const { return FNewTextHeight; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  // The text height the form file stores.
  void SetOldTextHeight(Integer Value) { FOldTextHeight = Value; }

 private:
  Integer FOldTextHeight = 0;
  Integer FNewTextHeight = 0;
  bool FScaled = true;
};

// One of the eight handles around the selection.
class TGrabHandle : public pantil::TPanel {
 public:
  using TPanel::TPanel;
};

// Draws the rubber band over the controls of the selection's parent.
class TNoClipCanvas : public pantil::TCanvas {};

// The selection frame: invisible itself, it owns the eight handles, which
// share its parent, and holds the state of a drag.
class TGrabHandles : public TWinControl {
 public:
  TGrabHandles(TComponent* AOwner, const ComPtr<IUVOFormDesignerOptions>& ADesignerOptions, const String& ARootName);

  void SetParent(TWinControl* AParent) override;

  TControl* Selection() const { return FSelection; }
  // Selects V (nil: nothing) and reports it to the notifier.
  void SetSelection(TControl* V);
  bool GrabVisible() const { return FGrabVisible; }
  void SetGrabVisible(bool Value);
  // Places the handles around the selection.
  void UpdateSelection();
  TGrabHandle* Handle(Integer Index) const { return FHandles[static_cast<std::size_t>(Index)]; }
  void SetDesignerNotifier(const ComPtr<IUVOFormDesignerNotifier>& N) { FDesignerNotifier = N; }

  void SelectionMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void SelectionMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void SelectionMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // The form's resize handler.
  void FormResized(TObject* Sender);

  // "O:" + the root name, then "O:" + the name of each visual parent below
  // the form and of the control, joined by "."; the form's own path for
  // nil or the form.
  String ComponentPath(const TControl* Control) const;
  // Moves and sizes the selection, reporting the change in form-file units.
  void SetSelectionBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  // V unchanged without snapping; else the nearest grid line from Offset in
  // steps of Step.
  Integer SnapToGridValue(Integer V, Integer Offset, Integer Step) const;
  // The rubber band during a drag, null otherwise.
  TNoClipCanvas* Canvas() const { return FCanvas.get(); }

 private:
  THackForm* Form() const;
  // Point (X, Y) in Control's client coordinates, in the form's.
  pantil::TPoint ToForm(const TControl* Control, Integer X, Integer Y) const;
  void DrawRubberBand();

  std::array<TGrabHandle*, 8> FHandles{};
  ComPtr<IUVOFormDesignerOptions> FDesignerOptions;
  ComPtr<IUVOFormDesignerNotifier> FDesignerNotifier;
  bool FGrabVisible = false;
  std::unique_ptr<TNoClipCanvas> FCanvas;
  TControl* FSelection = nullptr;
  pantil::TPoint FMousePos;
  TRect FSelectionRect;
  TRect FSnappedRect;
  String FRootName;
};

class TUVOFormDesigner
    : public TImplements<TInterfacedObject, IUVOFormDesignerOptions, IUVOFormDesigner, pantil::IDesignerHook> {
 public:
  TUVOFormDesigner(THackForm* AForm, const String& ARootName);

  HResult GetTypeInfoCount(win::UINT*) override { return E_NOTIMPL; }
  HResult GetTypeInfo(win::UINT, win::LCID, void**) override { return E_NOTIMPL; }
  HResult GetIDsOfNames(const TGUID&, win::WCHAR**, win::UINT, win::LCID, std::int32_t*) override { return E_NOTIMPL; }
  HResult Invoke(std::int32_t, const TGUID&, win::LCID, win::WORD, void*, void*, void*, win::UINT*) override {
    return E_NOTIMPL;
  }

  bool GetDisplayGrid() override { return FDisplayGrid; }
  TPoint GetGridOffset() override;
  TPoint GetGridSize() override { return FGridSize; }
  bool GetSnapToGrid() override { return FSnapToGrid; }
  void SetDisplayGrid(bool Value) override;
  // Each step is kept within 2 to 128 pixels, whatever the caller read from
  // the settings: a step of 0 would never end painting.
  void SetGridSize(TPoint Value) override;
  void SetSnapToGrid(bool Value) override { FSnapToGrid = Value; }

  bool GetEnabled() override { return FEnabled; }
  void SetEnabled(bool Value) override;
  void SetNotifier(const ComPtr<IUVOFormDesignerNotifier>& Notifier) override;
  void SelectComponent(const String& Name) override;
  void SetPropertyValue(const String& Name, const String& PropName, const String& Value) override;

  TCustomForm* GetForm() override;
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void PaintGrid() override;

  TGrabHandles* GrabHandles() const { return FGrabHandles; }

 private:
  void FormShowHook(TObject* Sender);
  void DesignKeyDown(Word Key);
  // Whether the keyboard may select C: a named control of the form's own.
  bool Eligible(const TControl* C) const;
  TControl* FirstEligible(const TWinControl* Parent) const;
  TControl* LastEligible(const TWinControl* Parent) const;
  void SelectNext(TControl* C, bool Descend);
  void SelectPrevious(TControl* C, bool Deepest);
  void MoveOrSize(Integer Direction, TShiftState Shift);
  void SelectNearest(Integer Direction);

  bool FEnabled = true;
  THackForm* FForm;
  TGrabHandles* FGrabHandles = nullptr;
  pantil::TSystemMenu* FSystemMenu;
  bool FDisplayGrid = false;
  TPoint FGridSize;
  bool FSnapToGrid = false;
};

namespace uvomfmdesigner {
// A designer for AForm, which the caller sets as the form's designer.
ComPtr<pantil::IDesignerHook> Create(THackForm* AForm, const String& ARootName);
// A new form without owner, in the designing state with DesignMode.
THackForm* CreateForm(bool DesignMode);
}  // namespace uvomfmdesigner

}  // namespace mfm160
