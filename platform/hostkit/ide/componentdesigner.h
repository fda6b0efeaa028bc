// The least of the host's form designer that design editors call: the root
// component being designed, its components by class and by name, the
// selection, the modified mark and the active class group. TComponentDesigner
// is the host's designer of one root: the components it knows are those the
// root owns, in their order.
#pragma once

#include <functional>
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

 protected:
  ~IDesigner() = default;
};

class TComponentDesigner : public TImplements<TInterfacedObject, IDesigner> {
 public:
  explicit TComponentDesigner(TComponent& Root, Integer ActiveClassGroup = 0)
      : root_(Root), activeClassGroup_(ActiveClassGroup) {}

  void Modified() override { ++modifiedCount_; }
  TComponent* GetRoot() override { return &root_; }
  void GetComponentNames(const pantil::TClassInfo* Class, const std::function<void(const String&)>& Proc) override;
  TComponent* GetComponent(const String& Name) override;
  std::vector<TPersistent*> GetSelections() override { return selections_; }
  void SetSelections(const std::vector<TPersistent*>& List) override { selections_ = List; }
  Integer GetActiveClassGroup() override { return activeClassGroup_; }

  // How many times the design was marked modified.
  Integer ModifiedCount() const { return modifiedCount_; }

 private:
  TComponent& root_;
  Integer activeClassGroup_;
  std::vector<TPersistent*> selections_;
  Integer modifiedCount_ = 0;
};

}  // namespace hostkit
