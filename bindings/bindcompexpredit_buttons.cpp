// The expression editor's tool bars, buttons and context menu: each is
// linked to its action, so it shows the action's caption, state and image
// and runs it.
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompexpreditconst.h"
#include "platform/pantil/menus.h"

namespace wirebench {

using namespace pantil;

namespace {

// A button joins a bar at the place its Left covers: past the last, so at
// the end.
TToolButton* AddToolButton(TComponent* Owner, TToolBar* Bar, TBasicAction* Action) {
  auto* button = new TToolButton(Owner);
  if (Bar->ButtonCount() > 0) button->SetLeft(Bar->Buttons(Bar->ButtonCount() - 1)->BoundsRect().Right);
  button->SetParent(Bar);
  if (Action)
    button->SetAction(Action);
  else
    button->SetStyle(tbsSeparator);
  return button;
}

// A small bar of apply and cancel at the right of a text box.
TToolBar* SideToolBar(TComponent* Owner, TWinControl* Parent, const char16_t* Name, const TMemo& Memo,
                      TCustomImageList* Images, TAction* Apply, TAction* Cancel) {
  auto* bar = new TToolBar(Owner);
  bar->SetName(Name);
  bar->SetParent(Parent);
  bar->SetAlign(alNone);
  bar->SetImages(Images);
  bar->SetBounds(Memo.Left() + Memo.Width() + 4, Memo.Top(), 2 * 23, 22);
  for (TAction* action : {Apply, Cancel}) AddToolButton(Owner, bar, action);
  return bar;
}

}  // namespace

void TBindCompExprDesigner::CreateActionControls() {
  ImageList1 = new TImageList(this);
  ImageList1->SetName(u"ImageList1");
  // The glyphs are pictures of the designed form; here each place holds a
  // blank image of the list's size, so that the indices hold.
  TBitmap blank;
  blank.SetSize(ImageList1->Width(), ImageList1->Height());
  for (Integer i = 0; i < kImageCount; ++i) ImageList1->AddMasked(blank, clWhite);

  ToolBar1->SetImages(ImageList1);
  for (TAction* action : {AddCollectionCmd, DeleteCollectionCmd, MoveCollectionUpCmd, MoveCollectionDownCmd})
    AddToolButton(this, ToolBar1, action);
  ToolButtonMoveSep = AddToolButton(this, ToolBar1, nullptr);
  ToolButtonMoveSep->SetName(u"ToolButtonMoveSep");
  for (TAction* action : {AddExprCmd, DeleteExprCmd, MoveExprUpCmd, MoveExprDownCmd})
    AddToolButton(this, ToolBar1, action);

  PopupMenu1->SetImages(ImageList1);
  for (TAction* action : {actAddItem, static_cast<TAction*>(nullptr), actCut, actCopy, actPaste, actDelete,
                          static_cast<TAction*>(nullptr), DescriptionsAction, actMultilineExpr}) {
    auto* item = new TMenuItem(this);
    if (action)
      item->SetAction(action);
    else
      item->SetCaption(u"-");
    PopupMenu1->Items()->Add(item);
  }

  ToolBar4 = SideToolBar(this, MemosPanel, u"ToolBar4", *MemoControl, ImageList1, actApplyControl, actCancelControl);
  ToolBarSource =
      SideToolBar(this, MemosPanel, u"ToolBarSource", *MemoSource, ImageList1, actApplySource, actCancelSource);

  // Along the bottom; the evaluation buttons say which side they evaluate.
  struct TBottomButton {
    TButton*& Button;
    const char16_t* Name;
    TAction* Action;
    const String* Caption;
    const String& Hint;
  };
  const TBottomButton bottom[] = {
      {ButtonEvalControl, u"ButtonEvalControl", actEvalControl, &sButtonEvalControl, sButtonEvalControlHint},
      {ButtonEvalSource, u"ButtonEvalSource", actEvalSource, &sButtonEvalSource, sButtonEvalSourceHint},
      {ButtonAssignToControl, u"ButtonAssignToControl", actAssignToControl, nullptr, sButtonAssignToControlHint},
      {ButtonAssignToSource, u"ButtonAssignToSource", actAssignToSource, nullptr, sButtonAssignToSourceHint},
  };
  Integer left = 0;
  for (const TBottomButton& b : bottom) {
    b.Button = new TButton(this);
    b.Button->SetName(b.Name);
    b.Button->SetParent(MemosPanel);
    b.Button->SetBounds(left, MemosPanel->Height() - 29, 105, 25);
    b.Button->SetAction(b.Action);
    if (b.Caption) b.Button->SetCaption(*b.Caption);
    b.Button->SetHint(b.Hint);
    left += 110;
  }

  ListView1->SetDragMode(dmAutomatic);
  ListView1->OnStartDrag = [this](TObject*, TDragObject*& DragObject) {
    FDragObject = std::make_unique<TDataBindingDragObject>(ListView1);
    DragObject = FDragObject.get();
  };
  ListView1->OnEndDrag = [this](TObject*, TObject*, Integer, Integer) { FDragObject.reset(); };
}

}  // namespace wirebench
