// What the registration and inspector-row tests share: the package's
// registries started with the designers and the registration made, a form
// (Form1) with Edit1 and Source1 under the host's designer, and the host's
// services with an object inspector that records what it is asked and lets
// go of the rows a test hands it when it rebuilds them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/bindcompdesign.h"
#include "bindings/bindcompdesigners.h"
#include "bindings/bindcompreg.h"
#include "bindings/wirebench.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/propinspector.h"
#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/messages.h"
#include "platform/pantil/stdclasses.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindhooks.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"

namespace wirebench::testing {

using skarrow::BindClassOf;

// The object inspector: after InvalidateRows it drops the rows it holds once
// the call has returned, from the message loop, as the real one builds them
// afresh then.
class RecordingInspector : public TImplements<TInterfacedObject, hostkit::IWQEPropInspServices> {
 public:
  ~RecordingInspector() override {
    if (handle_ && pantil::Application) pantil::Application->UnregisterWindow(handle_);
  }
  void SetSelection(const ComPtr<hostkit::IPropInspSelection>& Selection) override { selection_ = Selection; }
  ComPtr<hostkit::IPropInspSelection> GetSelection() override { return selection_; }
  void ClearSelection() override { selection_ = nullptr; }
  void InvalidateRows() override {
    Calls.push_back("invalidate");
    if (!handle_)
      handle_ = pantil::Application->RegisterWindow([this](pantil::TMessage& Message) {
        if (Message.Msg == kDropRows) Rows.clear();
      });
    pantil::Application->PostMessage(handle_, kDropRows, 0, 0);
  }
  void EndEdit() override { Calls.push_back("endedit"); }

  std::vector<std::string> Calls;
  std::vector<ComPtr<hostkit::IProperty>> Rows;

 private:
  static constexpr pantil::UINT kDropRows = pantil::WM_USER + 1;
  pantil::HWND handle_ = 0;
  ComPtr<hostkit::IPropInspSelection> selection_;
};

// The inspector's drop-down host: it shows the control and returns at once,
// long before the user clicks.
class DropDownHost : public TImplements<TInterfacedObject, hostkit::IPropertyHost, hostkit::IPropertyHostWidth> {
 public:
  void DropDownControl(pantil::TControl* Control) override { Shown = Control; }
  void CloseDropDown() override { ++Closed; }
  Integer GetDropDownWidth() override { return 150; }

  pantil::TControl* Shown = nullptr;
  Integer Closed = 0;
};

class BindCompRegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pantil::PublishStandardClasses();
    pantil::RegisterComponentsProc = [this](const String& Page, pantil::TComponentClasses Classes) {
      for (const pantil::TClassInfo* cls : Classes) palette_.push_back(StringToUtf8(Page) + ":" + cls->ClassName);
    };
    pantil::RegisterNoIconProc = [this](pantil::TComponentClasses Classes) {
      for (const pantil::TClassInfo* cls : Classes) noIcon_.push_back(cls->ClassName);
    };
    units_.emplace(PackageUnits(), "BindCompDesign");
    bindcompdesigners::Register();
    bindcompreg::Register();
    services_ = ComPtr<hostkit::TIDEServices>(new hostkit::TIDEServices());
    inspector_ = ComPtr<RecordingInspector>(new RecordingInspector());
    services_->SetService(hostkit::IWQEPropInspServices::IID, ComPtr<IInterface>(inspector_.get()));
    previousServices_ = hostkit::QuorvanIDEServices;
    hostkit::QuorvanIDEServices = ComPtr<IInterface>(services_.get());
    form_ = std::make_unique<TComponent>(nullptr);
    form_->SetName(u"Form1");
    edit_ = Make<TComponent>(u"Edit1");
    source_ = Make<TComponent>(u"Source1");
    designer_ = ComPtr<hostkit::IDesigner>(formDesigner_ = new hostkit::TFormDesigner(form_.get(), String()));
  }
  void TearDown() override {
    inspector_->Rows.clear();
    designer_ = nullptr;
    form_.reset();
    hostkit::QuorvanIDEServices = previousServices_;
    pantil::RegisterComponentsProc = nullptr;
    pantil::RegisterNoIconProc = nullptr;
    hostkit::UnregisterDesignEditors();
    // The class library forgets the classes the registration made known,
    // as it does when the package unloads.
    using namespace skarrow;
    pantil::UnRegisterClasses({BindClassOf<TBindExpression>(), BindClassOf<TBindExprItems>(), BindClassOf<TBindLink>(),
                               BindClassOf<TBindList>(), BindClassOf<TBindGridLink>(), BindClassOf<TBindListLink>(),
                               BindClassOf<TBindGridList>(), BindClassOf<TBindPosition>()});
    units_.reset();
  }

  template <class T>
  T* Make(const char16_t* Name) {
    auto* component = new T(form_.get());
    component->SetName(Name);
    return component;
  }
  // A binding of class T in List (none: no list) driving Edit1.
  template <class T>
  T* MakeBinding(const char16_t* Name, skarrow::TCustomBindingsList* List, const char16_t* Category = u"") {
    T* binding = Make<T>(Name);
    binding->SetBindingsList(List);
    binding->SetCategory(Category);
    binding->SetControlComponent(edit_);
    binding->SetSourceComponent(source_);
    return binding;
  }

  ::testing::ApplicationScope application_;
  std::optional<::testing::TStartedUnits> units_;
  std::vector<std::string> palette_;
  // The classes marked to have no palette icon, one entry per class a call
  // names.
  std::vector<std::string> noIcon_;
  ComPtr<hostkit::TIDEServices> services_;
  ComPtr<RecordingInspector> inspector_;
  ComPtr<IInterface> previousServices_;
  std::unique_ptr<TComponent> form_;
  TComponent* edit_ = nullptr;
  TComponent* source_ = nullptr;
  hostkit::TFormDesigner* formDesigner_ = nullptr;
  ComPtr<hostkit::IDesigner> designer_;
};

}  // namespace wirebench::testing
