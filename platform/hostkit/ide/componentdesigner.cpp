#include "platform/hostkit/ide/componentdesigner.h"

#include "platform/hostkit/ide/designwindows.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::vector<TFormDesigner*>& OpenDesigners() {
  static std::vector<TFormDesigner*> designers;
  return designers;
}

bool ClassInherits(const pantil::TClassInfo* Class, const pantil::TClassInfo* Ancestor) {
  for (; Class; Class = Class->Parent)
    if (Class == Ancestor) return true;
  return false;
}

}  // namespace

// Owned by the root, so it hears every component the root loses (an owner
// passes each notification on to all it owns). Linked to the root too: a
// root that is freed tells its links first, and then frees its components
// from the last, some without a word and those made before the watcher
// after the watcher is gone.
class TFormDesigner::TWatcher : public TComponent {
 public:
  TWatcher(TComponent* Root, TFormDesigner& Designer) : TComponent(Root), designer_(&Designer) {
    FreeNotification(Root);
  }
  ~TWatcher() override {
    if (designer_) designer_->watcher_ = nullptr;
  }
  void Forget() { designer_ = nullptr; }

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (!designer_ || Operation != rtl::opRemove || AComponent == this) return;
    if (AComponent == Owner())
      designer_->RootFreed();
    else
      designer_->ComponentRemoved(AComponent);
  }

 private:
  TFormDesigner* designer_;
};

TFormDesigner::TFormDesigner(TComponent* Root, String BaseRegKey, Integer ActiveClassGroup)
    : root_(Root), baseRegKey_(std::move(BaseRegKey)), activeClassGroup_(ActiveClassGroup) {
  if (Root) watcher_ = new TWatcher(Root, *this);
  OpenDesigners().push_back(this);
}

ComPtr<IDesigner> FindRootDesigner(TComponent* Root) {
  for (TFormDesigner* designer : OpenDesigners())
    if (Root && designer->GetRoot() == Root) return ComPtr<IDesigner>(designer);
  return nullptr;
}

TFormDesigner::~TFormDesigner() {
  std::erase(OpenDesigners(), this);
  if (watcher_) {
    watcher_->Forget();
    if (!root_->ComponentState().Contains(rtl::csDestroying)) delete watcher_;
  }
}

void TFormDesigner::ComponentRemoved(TComponent* Component) {
  if (selected_.erase(Component) > 0 && ++removedSelections_ * 2 > selection_.size()) DropRemovedSelections();
  ancestors_.erase(Component);
  TellDesignWindows([this, Component](TDesignWindow& Window) { Window.ItemDeleted(this, Component); });
}

// Every component is reported while it still stands, in the order the root
// frees them, then the root; the designer is then a designer of nothing.
void TFormDesigner::RootFreed() {
  watcher_->Forget();
  std::vector<TComponent*> going;
  for (Integer i = root_->ComponentCount() - 1; i >= 0; --i)
    if (root_->Components(i) != watcher_) going.push_back(root_->Components(i));
  watcher_ = nullptr;
  going.push_back(root_);
  for (TComponent* component : going) ComponentRemoved(component);
  root_ = nullptr;
}

void TFormDesigner::Modified() {
  ++modifiedCount_;
  TellDesignWindows([this](TDesignWindow& Window) { Window.ItemsModified(this); });
}

void TFormDesigner::GetComponentNames(const pantil::TClassInfo* Class, const std::function<void(const String&)>& Proc) {
  for (Integer i = 0; root_ && i < root_->ComponentCount(); ++i) {
    const TComponent* component = root_->Components(i);
    if (ClassInherits(pantil::GetClassInfo(*component), Class)) Proc(component->Name());
  }
}

// The watcher is one of the root's components but none of the design's: an
// editor that got it could rename or free it and so deafen the designer.
TComponent* TFormDesigner::GetComponent(const String& Name) {
  for (Integer i = 0; root_ && i < root_->ComponentCount(); ++i) {
    TComponent* component = root_->Components(i);
    if (component != watcher_ && rtl::SameText(component->Name(), Name)) return component;
  }
  return nullptr;
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
  SetSelections(Instance ? TDesignerSelections{Instance} : TDesignerSelections{});
}

void TFormDesigner::SetSelections(const TDesignerSelections& List) {
  selection_ = List;
  selected_ = std::unordered_set<TPersistent*>(List.begin(), List.end());
  removedSelections_ = 0;
  TellDesignWindows([this](TDesignWindow& Window) { Window.SelectionChanged(this, selection_); });
}

TDesignerSelections TFormDesigner::GetSelections() {
  DropRemovedSelections();
  return selection_;
}

void TFormDesigner::DropRemovedSelections() {
  if (removedSelections_ == 0) return;
  std::erase_if(selection_, [this](TPersistent* Item) { return !selected_.contains(Item); });
  removedSelections_ = 0;
}

String TFormDesigner::UniqueName(const String& BaseName) {
  String base = BaseName;
  if (base.size() > 1 && (base[0] == u'T' || base[0] == u't')) base.erase(0, 1);
  std::set<String> taken;
  for (Integer i = 0; root_ && i < root_->ComponentCount(); ++i)
    taken.insert(rtl::UpperCase(root_->Components(i)->Name()));
  for (Integer n = 1;; ++n) {
    const String name = base + rtl::IntToStr(n);
    if (!taken.contains(rtl::UpperCase(name))) return name;
  }
}

void TFormDesigner::ModalEdit(rtl::Char EditKey, pantil::TCustomForm* ReturnWindow) {
  modalEdits_.push_back(EditKey);
  modalEditReturn_ = ReturnWindow;
}

void TFormDesigner::Close(bool GoingDormant) {
  TellDesignWindows([this, GoingDormant](TDesignWindow& Window) { Window.DesignerClosed(this, GoingDormant); });
}

}  // namespace hostkit
