// The designer: its options, test mode, the values the editor pushes into
// the form, the message filter and the grid's dots.
#include "translation/forms/uvomfmdesigner.h"

#include <algorithm>

#include "platform/pantil/typinfo.h"

namespace mfm160 {

namespace {

// The colour of the grid's dots.
constexpr pantil::TColor clGridDot = 16767182;

}  // namespace

TUVOFormDesigner::TUVOFormDesigner(THackForm* AForm, const String& ARootName)
    : FForm(AForm), FSystemMenu(&AForm->SystemMenu()) {
  FSystemMenu->AppendSeparator();
  FSystemMenu->AppendItem(cmTestMode, sTestMode);
  // The controls design from now on; the form itself once it shows.
  FForm->SetDesigning(true);
  // The second argument limits the change to the form itself, so its controls keep the designing
  // state set one line earlier.
  FForm->SetDesigning(false, false);
  FForm->OnShow = {this, &TUVOFormDesigner::FormShowHook};
  FGrabHandles = new TGrabHandles(nullptr, ComPtr<IUVOFormDesignerOptions>(this), ARootName);
  // The handles cast their parent to THackForm to convert coordinates and read text heights, so
  // the parent must be this form and be set before anything is selected.
  FGrabHandles->SetParent(FForm);
  SetGridSize({8, 8});
  SetDisplayGrid(true);
  SetSnapToGrid(true);
}

// OnResize is attached only here, so sizes the form takes before it shows are not reported to the
// notifier as edits.
void TUVOFormDesigner::FormShowHook(TObject*) {
  FForm->SetDesigning(true, false);
  FForm->OnResize = {FGrabHandles, &TGrabHandles::FormResized};
}

TPoint TUVOFormDesigner::GetGridOffset() {
  // Finds the first grid line at or after the client area's edge. With a step of 8 and 20 pixels
  // scrolled, 8 - 20 % 8 gives 4; with 16 scrolled it gives 8, a whole step, which becomes 0.
  const auto offset = [](Integer Step, Integer Scrolled) {
    const Integer x = Step - Scrolled % Step;
    return x == Step ? 0 : x;
  };
  return {offset(FGridSize.X, FForm->HorzScrollPos()), offset(FGridSize.Y, FForm->VertScrollPos())};
}

void TUVOFormDesigner::SetDisplayGrid(bool Value) {
  if (Value == FDisplayGrid) return;
  FDisplayGrid = Value;
  FForm->Invalidate();
}

void TUVOFormDesigner::SetGridSize(TPoint Value) {
  // Clamping comes before the comparison, so asking for 0 twice is seen as the 2 already set and
  // does not repaint. GetGridOffset and SnapToGridValue also divide by these steps.
  Value = {std::clamp(Value.X, 2, 128), std::clamp(Value.Y, 2, 128)};
  if (Value == FGridSize) return;
  FGridSize = Value;
  FForm->Invalidate();
}

void TUVOFormDesigner::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  FSystemMenu->CheckItem(cmTestMode, !Value);
  // The selection outlives test mode: only its handles are hidden, and they return when designing
  // resumes.
  if (FGrabHandles->Selection()) FGrabHandles->SetGrabVisible(Value);
  FForm->Invalidate();
}

// The handles keep the notifier because they make the reports; while none is set, changes go
// unreported.
void TUVOFormDesigner::SetNotifier(const ComPtr<IUVOFormDesignerNotifier>& Notifier) {
  FGrabHandles->SetDesignerNotifier(Notifier);
}

void TUVOFormDesigner::SelectComponent(const String& Name) {
  // An unknown name, or one of a component that is not a control, leaves the selection as it is. A
  // new selection is reported to the notifier just like one made with the mouse.
  if (auto* control = dynamic_cast<TControl*>(FForm->FindComponent(Name))) FGrabHandles->SetSelection(control);
}

void TUVOFormDesigner::SetPropertyValue(const String& Name, const String& PropName, const String& Value) {
  TComponent* component = SameText(Name, FForm->Name()) ? FForm : FForm->FindComponent(Name);
  if (!component) return;
  const pantil::TClassInfo* info = pantil::GetClassInfo(*component);
  const pantil::TPropInfo* prop = info ? pantil::GetPropInfo(*info, StringToUtf8(PropName)) : nullptr;
  if (!prop || !prop->Set) return;
  try {
    Integer number = 0;
    // Named constants are tried first if the property has a converter for them; text it refuses
    // goes to the general conversion. Text that fails there too is dropped without an error.
    if (const pantil::TIdentToInt* convert = pantil::FindIdentToInt(*prop); convert && (*convert)(Value, number))
      prop->Set(*component, Variant::OfInteger(varInt64, number));
    else
      pantil::SetPropValue(*component, *prop, Value);
  } catch (const pantil::EPropertyConvertError&) {
  } catch (const pantil::EVariantTypeCastError&) {
  }
  // The new value may have moved or resized the selected control, so the handles are placed again.
  if (component == FGrabHandles->Selection()) FGrabHandles->UpdateSelection();
}

TCustomForm* TUVOFormDesigner::GetForm() {
  return FForm;
}

// Returns true to consume the message and false to let the form or control handle it.
bool TUVOFormDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
  if (!FEnabled) {
    if (Message.Msg == pantil::WM_CLOSE)
      FForm->SetDesigning(false, false);
    else if (Message.Msg == pantil::WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == cmTestMode)
      SetEnabled(true);
    return false;
  }
  if (Sender == FForm) {
    switch (Message.Msg) {
      case pantil::WM_CLOSE:
        FForm->SetDesigning(false, false);
        return false;
      case pantil::WM_KEYDOWN:
        DesignKeyDown(static_cast<Word>(Message.WParam));
        return true;
      case pantil::WM_SYSCOMMAND:
        // The system uses the low four bits of this parameter itself, so they are masked off:
        // 0x0013 still matches cmTestMode, 0x0010.
        if ((Message.WParam & 0xFFF0) != cmTestMode) return false;
        SetEnabled(false);
        return true;
      case pantil::WM_LBUTTONDOWN:
        FGrabHandles->SetSelection(nullptr);
        return true;
      default:
        return false;
    }
  }
  if (Message.Msg != pantil::WM_MOUSEMOVE && Message.Msg != pantil::WM_LBUTTONDOWN &&
      Message.Msg != pantil::WM_LBUTTONUP)
    return false;
  // The nearest named control takes what the mouse does to its unnamed parts.
  TControl* target = Sender;
  while (target->Name().empty() && target->Parent()) target = target->Parent();
  // The point goes through screen coordinates because Sender may be nested inside target: (3, 4)
  // in a part lying at (10, 20) becomes (13, 24). The halves are read as signed since a captured
  // mouse can be left of or above the control.
  const pantil::TPoint at = target->ScreenToClient(
      Sender->ClientToScreen({pantil::LParamLoSigned(Message.LParam), pantil::LParamHiSigned(Message.LParam)}));
  const TShiftState none;
  if (Message.Msg == pantil::WM_MOUSEMOVE)
    FGrabHandles->SelectionMouseMove(target, none, at.X, at.Y);
  else if (Message.Msg == pantil::WM_LBUTTONDOWN)
    FGrabHandles->SelectionMouseDown(target, pantil::mbLeft, none, at.X, at.Y);
  else
    FGrabHandles->SelectionMouseUp(target, pantil::mbLeft, none, at.X, at.Y);
  return true;
}

void TUVOFormDesigner::PaintGrid() {
  if (!FEnabled || !FDisplayGrid) return;
  // Dots start at the same offset that snapping uses, so they scroll with the controls and mark
  // the lines that edges snap to.
  const TPoint offset = GetGridOffset();
  pantil::TCanvas& canvas = *FForm->Canvas();
  for (Integer y = offset.Y; y < FForm->Height(); y += FGridSize.Y)
    for (Integer x = offset.X; x < FForm->Width(); x += FGridSize.X) canvas.SetPixels(x, y, clGridDot);
}

namespace uvomfmdesigner {

ComPtr<pantil::IDesignerHook> Create(THackForm* AForm, const String& ARootName) {
  return MakeInterfaced<TUVOFormDesigner>(AForm, ARootName);
}

}  // namespace uvomfmdesigner
}  // namespace mfm160
