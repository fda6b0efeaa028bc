/*
 * Paints behaviours over the elements they are attached to, and manages their lifetime and the
 * namespaces of a page's tags. Paint takes the element's box from layout and hands it to the
 * DoDraw of the concrete class. A wrapper owns its behaviours, so the pointers AddBehavior returns
 * hold until RemoveBehavior or the wrapper's destructor.
 */
#include "platform/browser/behaviors.h"

#include <algorithm>

#include "platform/browser/layout.h"

namespace browser {

void TCustomPaintedBehavior::Paint(pantil::TCanvas& Canvas) {
  Element* e = GetElement();
  if (e == nullptr) return;
  // Canvases are told apart by address, so DoCanvasCreated runs again whenever a different one is
  // passed, and before the first DoDraw on it.
  if (canvas_ != &Canvas) {
    canvas_ = &Canvas;
    DoCanvasCreated(Canvas);
  }
  DoDraw(Canvas, ElementBox(*e).getBoundingClientRect());
}

void TFocusBehavior::DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) {
  Canvas.FrameRect(Bounds);
}

bool TBodyGridBehavior::IsContainer(Element& E) {
  bool container = E.IsTag(u"body");
  if (OnGetIsCustomContainer) OnGetIsCustomContainer(this, &E, container);
  return container;
}

void TBodyGridBehavior::DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) {
  if (!showGrid_) return;
  const pantil::TColor dot = Canvas.Pen().Color();
  // The dots start at the box's own top left corner. The setters keep both steps at 1 or more,
  // without which these loops would not end.
  for (rtl::Integer y = Bounds.Top; y < Bounds.Bottom; y += gridSizeY_) {
    for (rtl::Integer x = Bounds.Left; x < Bounds.Right; x += gridSizeX_) Canvas.SetPixels(x, y, dot);
  }
}

// --- TBehaviorWrapper ---

TBehaviorWrapper::TBehaviorWrapper(rtl::TComponent* AOwner) : rtl::TComponent(AOwner), Namespace(u"HTML") {}

// Going through RemoveBehavior lets OnBehaviorDestroyed hear of each behaviour, newest first.
TBehaviorWrapper::~TBehaviorWrapper() {
  while (!behaviors_.empty()) RemoveBehavior(behaviors_.back().get());
}

TElementBehavior* TBehaviorWrapper::AddBehavior(Element& E) {
  TElementBehavior* answer = nullptr;
  if (OnCreateBehavior) OnCreateBehavior(this, answer);
  const auto owned =
      std::find_if(behaviors_.begin(), behaviors_.end(), [answer](const auto& b) { return b.get() == answer; });
  // An answer counts only if this wrapper already owns it; any other pointer leads on to
  // BehaviorClass, as null does.
  if (answer != nullptr && owned != behaviors_.end()) {
    answer->Detach();
    answer->Attach(E);
    return answer;
  }
  if (!BehaviorClass) return nullptr;
  behaviors_.push_back(BehaviorClass());
  TElementBehavior* made = behaviors_.back().get();
  made->Attach(E);
  if (OnBehaviorCreated) OnBehaviorCreated(this, made);
  return made;
}

void TBehaviorWrapper::RemoveBehavior(TElementBehavior* Behavior) {
  const auto it =
      std::find_if(behaviors_.begin(), behaviors_.end(), [Behavior](const auto& b) { return b.get() == Behavior; });
  if (Behavior == nullptr || it == behaviors_.end()) return;
  // Told before Detach, so the listener can still ask the behaviour for its element.
  if (OnBehaviorDestroyed) OnBehaviorDestroyed(this, Behavior);
  Behavior->Detach();
  behaviors_.erase(it);
}

std::vector<TElementBehavior*> TBehaviorWrapper::Behaviors() const {
  std::vector<TElementBehavior*> live;
  for (const auto& b : behaviors_) live.push_back(b.get());
  return live;
}

// --- TElementBehaviorFactory ---

void TNamespaceObject::AddTag(StringView Name, rtl::Integer Flags) {
  tags_.push_back({String(Name), Flags});
}

const TNamespaceObject& TElementBehaviorFactory::Resolve(StringView Namespace, StringView TagName,
                                                         StringView Attributes) {
  for (const auto& [name, object] : namespaces_) {
    if (name == Namespace) return *object;
  }
  // The object is held by pointer, so references returned earlier stay good when the vector grows.
  namespaces_.emplace_back(String(Namespace), std::make_unique<TNamespaceObject>());
  TNamespaceObject& object = *namespaces_.back().second;
  if (OnResolve) OnResolve(this, Namespace, TagName, object, Attributes);
  return object;
}

}  // namespace browser
