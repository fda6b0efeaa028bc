// Value visualizers: pluggable renderers of the values evaluations report.
// A visualizer says whether it can show a value and makes a view that
// renders it inside a parent control. The package keeps one registry of
// visualizer classes, filled with its own three (string, type, picture)
// while the unit is started; other packages add and remove theirs through
// the three registry routines.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/skarrow/bindvalue.h"

namespace pantil {
class TImage;
class TMemo;
class TPanel;
}  // namespace pantil

namespace wirebench {

using namespace rtl;
using skarrow::IValue;

class TBindExpressionVisualizerView;

class TBindExpressionVisualizer : public TObject {
 public:
  // The text the value window lists the visualizer by.
  virtual String Name() const = 0;
  virtual bool SupportsValue(const ComPtr<IValue>& AValue) = 0;
  // A new view; the caller owns it.
  virtual std::unique_ptr<TBindExpressionVisualizerView> CreateView() = 0;
};

// A visualizer class: makes a new visualizer with its default constructor.
// Classes are told apart by this address, so each is one function defined
// in one place (a class's static NewInstance, defined in its unit), never a
// template or inline function that every module using it would copy.
using TBindExpressionVisualizerClass = std::unique_ptr<TBindExpressionVisualizer> (*)();

class TBindExpressionVisualizerView : public TObject {
 public:
  explicit TBindExpressionVisualizerView(TBindExpressionVisualizer* AVisualizer) : FVisualizer(AVisualizer) {}
  TBindExpressionVisualizer* Visualizer() const { return FVisualizer; }
  // Makes the view's controls, owned by AOwner, on the first call and puts
  // them into AParent on every call. AOwner outlives the view.
  virtual void Show(TComponent* AOwner, pantil::TWinControl* AParent) = 0;
  virtual void Update(const ComPtr<IValue>& AValue) = 0;
  virtual void Clear() = 0;

 protected:
  TBindExpressionVisualizer* FVisualizer;
};

class TVisualizerClasses : public TObject {
 public:
  void Add(TBindExpressionVisualizerClass AClass) { FList.push_back(AClass); }
  // The first occurrence; nothing when there is none.
  void Remove(TBindExpressionVisualizerClass AClass);
  std::vector<TBindExpressionVisualizerClass> GetClasses() const { return FList; }

 private:
  std::vector<TBindExpressionVisualizerClass> FList;
};

// While the unit is not started there is no registry: registrations go
// nowhere and no class is registered.
void RegisterVisualizerClasses(std::initializer_list<TBindExpressionVisualizerClass> AClasses);
void UnregisterVisualizerClasses(std::initializer_list<TBindExpressionVisualizerClass> AClasses);
// A copy: later registrations do not change it.
std::vector<TBindExpressionVisualizerClass> GetVisualizerClasses();

// Shows text, integers and floating numbers (in the user's decimal
// separator), and says so for nil and empty values.
class TBindExpressStringVisualizer : public TBindExpressionVisualizer {
 public:
  static std::unique_ptr<TBindExpressionVisualizer> NewInstance();
  String Name() const override;
  bool SupportsValue(const ComPtr<IValue>& AValue) override;
  std::unique_ptr<TBindExpressionVisualizerView> CreateView() override;
};

// Shows the type of any value.
class TBindExpressTypeVisualizer : public TBindExpressionVisualizer {
 public:
  static std::unique_ptr<TBindExpressionVisualizer> NewInstance();
  String Name() const override;
  bool SupportsValue(const ComPtr<IValue>& AValue) override;
  std::unique_ptr<TBindExpressionVisualizerView> CreateView() override;
};

// Shows a copy of a picture.
class TBindExpressPictureVisualizer : public TBindExpressionVisualizer {
 public:
  static std::unique_ptr<TBindExpressionVisualizer> NewInstance();
  String Name() const override;
  bool SupportsValue(const ComPtr<IValue>& AValue) override;
  std::unique_ptr<TBindExpressionVisualizerView> CreateView() override;
};

// A read-only memo that fills its parent; the string and type views differ
// only in what they write into it.
class TBindExpressionMemoVisualizerView : public TBindExpressionVisualizerView {
 public:
  using TBindExpressionVisualizerView::TBindExpressionVisualizerView;
  ~TBindExpressionMemoVisualizerView() override;
  void Show(TComponent* AOwner, pantil::TWinControl* AParent) override;
  void Clear() override;

 protected:
  pantil::TMemo* FMemo = nullptr;
};

class TBindExpressionStringVisualizerView : public TBindExpressionMemoVisualizerView {
 public:
  using TBindExpressionMemoVisualizerView::TBindExpressionMemoVisualizerView;
  void Update(const ComPtr<IValue>& AValue) override;
};

class TBindExpressionTypeVisualizerView : public TBindExpressionMemoVisualizerView {
 public:
  using TBindExpressionMemoVisualizerView::TBindExpressionMemoVisualizerView;
  // A run-time library exception raised while the value or its type is read
  // shows as its message; other exceptions pass on.
  void Update(const ComPtr<IValue>& AValue) override;
};

class TBindExpressionPictureVisualizerView : public TBindExpressionVisualizerView {
 public:
  using TBindExpressionVisualizerView::TBindExpressionVisualizerView;
  ~TBindExpressionPictureVisualizerView() override;
  void Show(TComponent* AOwner, pantil::TWinControl* AParent) override;
  void Update(const ComPtr<IValue>& AValue) override;
  void Clear() override;

 private:
  pantil::TImage* FImage = nullptr;
  pantil::TPanel* FPanel = nullptr;
};

namespace bindvisualizers {
// The first start makes the registry and registers the three visualizers;
// only the stop that balances it removes them and frees the registry.
void Initialize();
void Finalize();
}  // namespace bindvisualizers

}  // namespace wirebench
