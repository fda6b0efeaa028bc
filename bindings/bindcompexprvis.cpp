/*
 * Builds a resizable window that pairs a list of visualizers with a panel for the chosen one's
 * view. DisplayValue stores the value, refills the list with the visualizers that accept it, and
 * then creates and updates a view; a click in the list repeats only the last two steps. The list's
 * selection is the only record of which visualizer is chosen, and its entries point to objects
 * that FVisualizers owns. At most one view exists at a time, and it is destroyed before its
 * successor is made.
 */
#include "bindings/bindcompexprvis.h"

#include "bindings/bindvisualizersconst.h"
#include "platform/rtl/scopeguard.h"

namespace wirebench {

using namespace pantil;

namespace {

constexpr Integer kValueWindowHelpContext = 16208;

}  // namespace

TBindCompExprVisualizer::TBindCompExprVisualizer(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"BindCompExprVisualizer");
  SetCaption(sValueWindowCaption);
  // The client size is set before the anchored children are placed, since their distances to the
  // edges follow from it: Panel1 ends at 8 + 373 = 381, leaving a margin of 8 on the right.
  SetClientWidth(389);
  SetClientHeight(235);
  Font()->SetName(u"Tahoma");
  Font()->SetSize(8);
  SetBorderIcons({biSystemMenu});
  SetHelpContext(kValueWindowHelpContext);

  LabelVisExpression = new TLabel(this);
  LabelVisExpression->SetName(u"LabelVisExpression");
  LabelVisExpression->SetParent(this);
  LabelVisExpression->SetAutoSize(false);
  LabelVisExpression->SetWordWrap(true);
  LabelVisExpression->SetBounds(8, 8, 372, 39);
  LabelVisExpression->SetAnchors({akLeft, akTop, akRight});

  Panel1 = new TPanel(this);
  Panel1->SetName(u"Panel1");
  Panel1->SetParent(this);
  Panel1->SetCaption(u"");
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetBounds(8, 53, 373, 143);
  Panel1->SetAnchors({akLeft, akTop, akRight, akBottom});

  PanelVisualizerList = new TPanel(this);
  PanelVisualizerList->SetName(u"PanelVisualizerList");
  PanelVisualizerList->SetParent(Panel1);
  PanelVisualizerList->SetCaption(u"");
  PanelVisualizerList->SetBevelOuter(bvNone);
  PanelVisualizerList->SetAlign(alLeft);
  PanelVisualizerList->SetWidth(121);
  Label1 = new TLabel(this);
  Label1->SetName(u"Label1");
  Label1->SetParent(PanelVisualizerList);
  Label1->SetCaption(sValueWindowView);
  Label1->SetBounds(0, 0, 30, 13);
  ListBoxVisualizers = new TListBox(this);
  ListBoxVisualizers->SetName(u"ListBoxVisualizers");
  ListBoxVisualizers->SetParent(PanelVisualizerList);
  ListBoxVisualizers->SetBounds(0, 16, 121, 127);
  ListBoxVisualizers->SetAnchors({akLeft, akTop, akRight, akBottom});
  // Because of the sorting, an entry's position is known only from what AddObject returns.
  ListBoxVisualizers->SetSorted(true);
  ListBoxVisualizers->OnClick = TNotifyEvent(this, &TBindCompExprVisualizer::ListBoxVisualizersClick);

  Splitter1 = new TSplitter(this);
  Splitter1->SetName(u"Splitter1");
  Splitter1->SetParent(Panel1);
  Splitter1->SetWidth(4);
  Splitter1->SetBeveled(true);

  Panel2 = new TPanel(this);
  Panel2->SetName(u"Panel2");
  Panel2->SetParent(Panel1);
  Panel2->SetCaption(u"");
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetAlign(alClient);
  PanelResult = new TPanel(this);
  PanelResult->SetName(u"PanelResult");
  PanelResult->SetParent(Panel2);
  PanelResult->SetCaption(u"");
  PanelResult->SetBevelOuter(bvNone);
  PanelResult->SetBorderWidth(1);
  PanelResult->SetAlign(alClient);

  Button1 = new TButton(this);
  Button1->SetName(u"Button1");
  Button1->SetParent(this);
  Button1->SetCaption(sValueWindowOK);
  Button1->SetDefault(true);
  Button1->SetModalResult(mrOk);
  Button1->SetBounds(306, 202, 75, 25);
  Button1->SetAnchors({akRight, akBottom});

  // The try is inside the loop, so a class that throws does not keep the following ones from being
  // created.
  for (const TBindExpressionVisualizerClass visualizerClass : GetVisualizerClasses()) try {
      FVisualizers.push_back(visualizerClass());
    } catch (...) {
      Application->HandleException(this);
    }
}

TBindCompExprVisualizer::~TBindCompExprVisualizer() {
  // The view's controls belong to this window: the view goes first.
  FCurrentVisualizerView.reset();
}

void TBindCompExprVisualizer::DisplayValue(const String& AScope, const String& AExpression,
                                           const ComPtr<IValue>& AValue) {
  // Must be set before ListVisualizers runs, which asks each visualizer about FCurrentValue.
  FCurrentValue = AValue;
  LabelVisExpression->SetCaption(AScope + u", " + AExpression);
  ListVisualizers();
  // The index is negative here when nothing was chosen before, or when the earlier choice does not
  // support the new value.
  if (ListBoxVisualizers->ItemIndex() < 0) SelectDefaultVisualizer();
  CreateSelectedVisualizerView();
  UpdateSelectedVisualizer();
}

void TBindCompExprVisualizer::ListBoxVisualizersClick(TObject*) {
  CreateSelectedVisualizerView();
  UpdateSelectedVisualizer();
}

void TBindCompExprVisualizer::ListVisualizers() {
  // Read before Clear, which drops the selection. The pointer stays valid because FVisualizers
  // keeps its objects.
  TBindExpressionVisualizer* chosen = SelectedVisualizer();
  TStrings& items = ListBoxVisualizers->Items();
  items.BeginUpdate();
  const TScopeExit update([&items] { items.EndUpdate(); });
  ListBoxVisualizers->Clear();
  for (const auto& visualizer : FVisualizers) {
    if (!visualizer->SupportsValue(FCurrentValue)) continue;
    const Integer index = items.AddObject(visualizer->Name(), visualizer.get());
    if (visualizer.get() == chosen) ListBoxVisualizers->SetItemIndex(index);
  }
}

// With an empty list nothing is selected; then no view is created and the update does nothing.
void TBindCompExprVisualizer::SelectDefaultVisualizer() {
  if (ListBoxVisualizers->Items().Count() > 0) ListBoxVisualizers->SetItemIndex(0);
}

void TBindCompExprVisualizer::CreateSelectedVisualizerView() {
  // The old view leaves PanelResult before the new one is shown there. If no visualizer is chosen,
  // the panel stays empty.
  FCurrentVisualizerView.reset();
  TBindExpressionVisualizer* visualizer = SelectedVisualizer();
  if (!visualizer) return;
  FCurrentVisualizerView = visualizer->CreateView();
  FCurrentVisualizerView->Show(this, PanelResult);
}

void TBindCompExprVisualizer::UpdateSelectedVisualizer() {
  if (FCurrentVisualizerView) FCurrentVisualizerView->Update(FCurrentValue);
}

// The objects in the list are borrowed from FVisualizers, which is filled in the constructor and
// not changed afterwards.
TBindExpressionVisualizer* TBindCompExprVisualizer::SelectedVisualizer() const {
  const Integer index = ListBoxVisualizers->ItemIndex();
  return index < 0 ? nullptr : static_cast<TBindExpressionVisualizer*>(ListBoxVisualizers->Items().Objects(index));
}

}  // namespace wirebench
