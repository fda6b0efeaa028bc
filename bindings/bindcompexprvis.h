// The value window: shows the value of an evaluated expression through
// every registered visualizer that supports it, one at a time, chosen from
// a sorted list. Its visualizers are made once, with the window, from the
// classes registered then.
#pragma once

#include <memory>
#include <vector>

#include "bindings/bindvisualizers.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"

namespace wirebench {

class TBindCompExprVisualizer : public pantil::TForm {
 public:
  // A visualizer class whose constructor raises is reported through the
  // application's exception handler and left out.
  explicit TBindCompExprVisualizer(TComponent* AOwner);
  ~TBindCompExprVisualizer() override;

  pantil::TLabel* LabelVisExpression;
  pantil::TPanel* Panel1;
  pantil::TPanel* PanelVisualizerList;
  pantil::TLabel* Label1;
  pantil::TListBox* ListBoxVisualizers;
  pantil::TSplitter* Splitter1;
  pantil::TPanel* Panel2;
  pantil::TPanel* PanelResult;
  pantil::TButton* Button1;

  // Loads the value to show: lists the visualizers that support it, keeps
  // the one chosen before when it is still listed (else the first listed)
  // and shows the value through it. The caller then shows the window.
  void DisplayValue(const String& AScope, const String& AExpression, const ComPtr<IValue>& AValue);
  // Lets the value go once the window has been shown; list and view stay.
  void DiscardValue() { FCurrentValue = nullptr; }

  const ComPtr<IValue>& CurrentValue() const { return FCurrentValue; }
  // Null when no visualizer is chosen.
  TBindExpressionVisualizerView* CurrentVisualizerView() const { return FCurrentVisualizerView.get(); }

 private:
  void ListBoxVisualizersClick(TObject* Sender);
  void ListVisualizers();
  void SelectDefaultVisualizer();
  void CreateSelectedVisualizerView();
  void UpdateSelectedVisualizer();
  TBindExpressionVisualizer* SelectedVisualizer() const;

  std::vector<std::unique_ptr<TBindExpressionVisualizer>> FVisualizers;
  std::unique_ptr<TBindExpressionVisualizerView> FCurrentVisualizerView;
  ComPtr<IValue> FCurrentValue;
};

}  // namespace wirebench
