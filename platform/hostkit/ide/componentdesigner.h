// The host's form designer as design windows and editors see it: the
// designer of one root (a form or data module) with its components by class
// and by name, its selection, its modified notice, unique names, the settings
// key of its windows, the active class group and the components that come
// from an ancestor form. TFormDesigner is the host's designer of one root:
// the components it knows are those the root owns, in their order.
#pragma once

#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/interfaces.h"

namespace pantil {
class TCustomForm;
}

namespace hostkit {

using namespace rtl;

// What the designer has selected, in order (CreateSelectionList).
using TDesignerSelections = std::vector<TPersistent*>;

struct IDesigner : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2C8A0E17-6B4D-4F3A-9E52-7D1B3C4A5E60}");
  using Inherited = rtl::IInterface;
  // The design changed: every design window hears ItemsModified.
  virtual void Modified() = 0;
  // Makes this designer the one the object inspector follows.
  virtual void Activate() = 0;
  // The registry key (below HKEY_CURRENT_USER) the design windows keep
  // their settings under.
  virtual String GetBaseRegKey() = 0;
  virtual TComponent* GetRoot() = 0;
  // The names of the root's components of class Class or a descendant, in
  // order.
  virtual void GetComponentNames(const pantil::TClassInfo* Class, const std::function<void(const String&)>& Proc) = 0;
  // Null when no component of the root has the name (case ignored).
  virtual TComponent* GetComponent(const String& Name) = 0;
  virtual void SelectComponent(TPersistent* Instance) = 0;
  virtual void SetSelections(const TDesignerSelections& List) = 0;
  virtual TDesignerSelections GetSelections() = 0;
  virtual void GetSelections(TDesignerSelections& List) = 0;
  // BaseName without a leading "T" followed by the lowest number from 1 that
  // no component of the root is named.
  virtual String UniqueName(const String& BaseName) = 0;
  virtual Integer GetActiveClassGroup() = 0;
  // Hands a typed character (#0: none) to the object inspector's editor,
  // which gives the focus back to ReturnWindow when done.
  virtual void ModalEdit(rtl::Char EditKey, pantil::TCustomForm* ReturnWindow) = 0;
  // Whether the component comes from the ancestor of an inherited form,
  // which the descendant may neither delete nor add to.
  virtual bool IsAncestorComponent(TComponent* Component) = 0;
  // Makes the object inspector's current row the one at Path, row names
  // joined by full stops ("Skarrow.BindLink1").
  virtual void SelectItemName(const String& Path) = 0;

 protected:
  ~IDesigner() = default;
};

// The open designer of Root; null when Root has none.
ComPtr<IDesigner> FindRootDesigner(TComponent* Root);

// The host's designer of one root (none: a designer of nothing). Components
// the root loses are reported to the design windows (ItemDeleted) and leave
// the selection; a root freed while its designer is open is reported with
// all its components, and the designer goes on as one of nothing.
class TFormDesigner : public rtl::TImplements<rtl::TInterfacedObject, IDesigner> {
 public:
  TFormDesigner(TComponent* Root, String BaseRegKey, Integer ActiveClassGroup = 0);
  ~TFormDesigner() override;

  void Modified() override;
  void Activate() override { ++activations_; }
  String GetBaseRegKey() override { return baseRegKey_; }
  TComponent* GetRoot() override { return root_; }
  void GetComponentNames(const pantil::TClassInfo* Class, const std::function<void(const String&)>& Proc) override;
  TComponent* GetComponent(const String& Name) override;
  void SelectComponent(TPersistent* Instance) override;
  void SetSelections(const TDesignerSelections& List) override;
  TDesignerSelections GetSelections() override;
  void GetSelections(TDesignerSelections& List) override { List = GetSelections(); }
  String UniqueName(const String& BaseName) override;
  Integer GetActiveClassGroup() override { return activeClassGroup_; }
  void ModalEdit(rtl::Char EditKey, pantil::TCustomForm* ReturnWindow) override;
  bool IsAncestorComponent(TComponent* Component) override { return ancestors_.contains(Component); }
  void SelectItemName(const String& Path) override { selectedItemName_ = Path; }

  // The component came from the ancestor form.
  void SetAncestorComponent(TComponent* Component) { ancestors_.insert(Component); }
  // The designer's form closes: every design window hears DesignerClosed.
  void Close(bool GoingDormant = false);

  // How many times the design was marked modified.
  Integer ModifiedCount() const { return modifiedCount_; }
  Integer Activations() const { return activations_; }
  // The characters handed to the object inspector, in order, and the window
  // the last one returns the focus to.
  const std::vector<rtl::Char>& ModalEdits() const { return modalEdits_; }
  pantil::TCustomForm* ModalEditReturn() const { return modalEditReturn_; }
  // The inspector row last selected by path.
  const String& SelectedItemName() const { return selectedItemName_; }

 private:
  class TWatcher;
  void ComponentRemoved(TComponent* Component);
  void RootFreed();
  // Takes the components that left the selection out of its list.
  void DropRemovedSelections();

  TComponent* root_;
  String baseRegKey_;
  Integer activeClassGroup_;
  // A component that goes leaves the set at once and the list (in order)
  // later, all that went in one pass: deleting a selection of thousands
  // costs a pass, not one per component.
  TDesignerSelections selection_;
  std::unordered_set<TPersistent*> selected_;
  std::size_t removedSelections_ = 0;
  std::set<TComponent*> ancestors_;
  TWatcher* watcher_ = nullptr;
  Integer modifiedCount_ = 0;
  Integer activations_ = 0;
  std::vector<rtl::Char> modalEdits_;
  pantil::TCustomForm* modalEditReturn_ = nullptr;
  String selectedItemName_;
};

}  // namespace hostkit
