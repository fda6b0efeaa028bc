// The least of the host's form designer that design editors call: the root
// component being designed, its components by class and by name, the
// selection, the modified mark, the active class group, the registry key
// its settings live under and the hand-over of typed keys to the
// inspector. TComponentDesigner
// is the host's designer of one root: the components it knows are those the
// root owns, in their order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/interfaces.h"

namespace hostkit {

using namespace rtl;

struct IDesigner : IInterface {
  static constexpr TGUID IID = GUID("{2C8A0E17-6B4D-4F3A-9E52-7D1B3C4A5E60}");
  using Inherited = IInterface;

  // Marks the design modified.
  virtual void Modified() = 0;
  virtual TComponent* GetRoot() = 0;
  // The names of the components of class Class or a descendant, in order.
  virtual void GetComponentNames(const pantil::TClassInfo* Class, const std::function<void(const String&)>& Proc) = 0;
  // Null when no component has the name (case ignored).
  virtual TComponent* GetComponent(const String& Name) = 0;
  virtual std::vector<TPersistent*> GetSelections() = 0;
  virtual void SetSelections(const std::vector<TPersistent*>& List) = 0;
  virtual Integer GetActiveClassGroup() = 0;
  // The registry key (below HKEY_CURRENT_USER) the host keeps settings in.
  virtual String GetBaseRegKey() = 0;
  // Makes this designer the one the user works in.
  virtual void Activate() = 0;
  // Selects Instance alone.
  virtual void SelectComponent(TPersistent* Instance) = 0;
  // Moves the typing of EditKey into the inspector's in-place editor; focus
  // returns to ReturnWindow afterwards. An empty key starts an input-method
  // composition there.
  virtual void ModalEdit(Char EditKey, TObject* ReturnWindow) = 0;

 protected:
  ~IDesigner() = default;
};

class TComponentDesigner : public TImplements<TInterfacedObject, IDesigner> {
 public:
  explicit TComponentDesigner(TComponent& Root, Integer ActiveClassGroup = 0)
      : root_(Root), activeClassGroup_(ActiveClassGroup) {}

  // Counts the mark and tells every design window.
  void Modified() override;
  TComponent* GetRoot() override { return &root_; }
  void GetComponentNames(const pantil::TClassInfo* Class, const std::function<void(const String&)>& Proc) override;
  TComponent* GetComponent(const String& Name) override;
  std::vector<TPersistent*> GetSelections() override { return selections_; }
  void SetSelections(const std::vector<TPersistent*>& List) override { selections_ = List; }
  Integer GetActiveClassGroup() override { return activeClassGroup_; }
  String GetBaseRegKey() override { return baseRegKey_; }
  void SetBaseRegKey(const String& Value) { baseRegKey_ = Value; }
  void Activate() override { ++activateCount_; }
  void SelectComponent(TPersistent* Instance) override { selections_.assign(1, Instance); }
  void ModalEdit(Char EditKey, TObject* ReturnWindow) override {
    modalEditKeys_.push_back(EditKey);
    modalEditReturn_ = ReturnWindow;
  }

  // How many times the design was marked modified.
  Integer ModifiedCount() const { return modifiedCount_; }
  Integer ActivateCount() const { return activateCount_; }
  // The keys handed to the inspector, in order, and the last window to
  // return to.
  const std::u16string& ModalEditKeys() const { return modalEditKeys_; }
  TObject* ModalEditReturn() const { return modalEditReturn_; }

 private:
  TComponent& root_;
  Integer activeClassGroup_;
  std::vector<TPersistent*> selections_;
  Integer modifiedCount_ = 0;
  Integer activateCount_ = 0;
  String baseRegKey_ = u"Software\\Kvw\\Designer";
  std::u16string modalEditKeys_;
  TObject* modalEditReturn_ = nullptr;
};

}  // namespace hostkit
