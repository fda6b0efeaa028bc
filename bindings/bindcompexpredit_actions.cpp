// The expression editor's actions, each made from its row in a table of the
// actions' fields: evaluating, assigning, applying and cancelling each side
// of the shown expression, and the commands on expressions, collection
// items, the clipboard and the window's panels.
#include <functional>
#include <initializer_list>

#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompexpreditconst.h"
#include "platform/pantil/menus_shortcut.h"

namespace wirebench {

using namespace pantil;

namespace {

// Where the window keeps an action, and what the action shows, when it is
// enabled and what it runs.
struct TActionFields {
  // A pointer to member, so one table row both builds the action and names the window field that
  // receives it.
  TAction* TBindCompExprDesigner::*Field;
  const char16_t* Name;
  String Caption;
  String Hint;
  // -1 gives the action no image; other values are positions in the image list that the tool bars
  // and the menu share.
  Integer Image;
  TShortCut Key;
  std::function<bool()> Enabled;
  std::function<void()> Run;
};

// Turns each row into an action owned by Window and stores it in the member the row names. The
// table lives only as long as the call, so whatever an action needs later has to be copied out of
// it here.
void MakeActions(TBindCompExprDesigner& Window, std::initializer_list<TActionFields> Table) {
  for (const TActionFields& fields : Table) {
    auto* action = new TAction(&Window);
    action->SetName(fields.Name);
    action->SetCaption(fields.Caption);
    action->SetHint(fields.Hint);
    action->SetImageIndex(fields.Image);
    action->SetShortCut(fields.Key);
    action->SetActionList(Window.ActionList1);
    // Copies Enabled out of the row, because a reference to fields would dangle once the table is
    // gone. The action pointer can be held plainly: the handler belongs to that same action.
    action->OnUpdate = [action, Enabled = fields.Enabled](TObject*) { action->SetEnabled(Enabled()); };
    action->OnExecute = [Run = fields.Run](TObject*) { Run(); };
    // CreateActionControls reads these members when it links buttons and menu items, so the
    // actions have to exist before it runs.
    Window.*fields.Field = action;
  }
}

}  // namespace

// Builds the actions that work on FEditingExpression and the two memos. Nothing is evaluated here:
// the lambdas hold this and read the expression and memos when an action updates or runs, so one
// set of actions serves whichever expression is being edited.
void TBindCompExprDesigner::CreateActions() {
  using W = TBindCompExprDesigner;
  // Comes first in each test below, so FEditingExpression is looked at only while FEditing is set.
  // The tests copy this lambda, since the local is gone by the time they are called.
  const auto shown = [this] { return FEditing; };
  MakeActions(
      *this,
      {
          {&W::actEvalControl, u"actEvalControl", sEvalControlCaption, String(), -1, 0,
           [=, this] { return shown() && FEditingExpression.ExecuteControl != nullptr; },
           [this] {
             // Works on a copy, so that scope, name and function belong to one expression and the
             // function stays alive even if FEditingExpression is replaced during the call. The
             // text comes from the memo, so an edit not yet applied is what gets evaluated.
             const TBindCompDesignExpression run = FEditingExpression;
             Execute(run.ControlScope, *MemoControl, [&](const skarrow::TValueCallback& Callback) {
               run.ExecuteControl(run.Name, MemoControl->Text(), Callback);
             });
           }},
          {&W::actEvalSource, u"actEvalSource", sEvalSourceCaption, String(), -1, 0,
           [=, this] { return shown() && FEditingExpression.ExecuteSource != nullptr; },
           [this] {
             const TBindCompDesignExpression run = FEditingExpression;
             Execute(run.SourceScope, *MemoSource, [&](const skarrow::TValueCallback& Callback) {
               run.ExecuteSource(run.Name, MemoSource->Text(), Callback);
             });
           }},
          {&W::actAssignToControl, u"actAssignToControl", sAssignToControlCaption, sButtonAssignToControlHint, -1, 0,
           [=, this] {
             // AssignKind 0 is to source only, 1 to control only and 2 both ways, as in the
             // operations table of ListExpressions. Ruling out 0 therefore leaves this action
             // enabled for 1 and 2.
             return shown() && FEditingExpression.ExecuteAssignToControl != nullptr &&
                    FEditingExpression.AssignKind != 0;
           },
           [this] {
             const TBindCompDesignExpression run = FEditingExpression;
             Execute(run.ControlScope, *MemoControl, [&](const skarrow::TValueCallback& Callback) {
               run.ExecuteAssignToControl(run.Name, Trim(MemoControl->Text()), Trim(MemoSource->Text()), Callback);
             });
           }},
          {&W::actAssignToSource, u"actAssignToSource", sAssignToSourceCaption, sButtonAssignToSourceHint, -1, 0,
           [=, this] {
             // The mirror test: ruling out 1 leaves kinds 0 and 2, so a two-way expression has
             // both assign actions enabled, provided it supplies both functions.
             return shown() && FEditingExpression.ExecuteAssignToSource != nullptr &&
                    FEditingExpression.AssignKind != 1;
           },
           [this] {
             const TBindCompDesignExpression run = FEditingExpression;
             Execute(run.SourceScope, *MemoSource, [&](const skarrow::TValueCallback& Callback) {
               run.ExecuteAssignToSource(run.Name, Trim(MemoControl->Text()), Trim(MemoSource->Text()), Callback);
             });
           }},
          {&W::actApplyControl, u"actApplyControl", sApplyControlCaption, sApplyHint, kImageApply, 0,
           [=, this] {
             // Apply needs CanSave to accept the side's save function as well as a pending change.
             // Cancel below needs only the change, since it just puts the stored expression back
             // in the memo.
             return shown() && CanSave(FEditingExpression.SaveControl) &&
                    HasPendingChanges(*MemoControl, FEditingExpression.ControlExpression);
           },
           [this] { ApplySide(*MemoControl, FEditingExpression.SaveControl); }},
          {&W::actApplySource, u"actApplySource", sApplySourceCaption, sApplyHint, kImageApply, 0,
           [=, this] {
             return shown() && CanSave(FEditingExpression.SaveSource) &&
                    HasPendingChanges(*MemoSource, FEditingExpression.SourceExpression);
           },
           [this] { ApplySide(*MemoSource, FEditingExpression.SaveSource); }},
          {&W::actCancelControl, u"actCancelControl", sCancelCaption, sCancelHint, kImageCancel, 0,
           [=, this] { return shown() && HasPendingChanges(*MemoControl, FEditingExpression.ControlExpression); },
           [this] { MemoControl->SetText(FEditingExpression.ControlExpression); }},
          {&W::actCancelSource, u"actCancelSource", sCancelCaption, sCancelHint, kImageCancel, 0,
           [=, this] { return shown() && HasPendingChanges(*MemoSource, FEditingExpression.SourceExpression); },
           [this] { MemoSource->SetText(FEditingExpression.SourceExpression); }},
      });
}

void TBindCompExprDesigner::CreateCommands() {
  using W = TBindCompExprDesigner;
  const auto always = [] { return true; };
  // No selected row, or a row whose expression has no collection item, gives null here and
  // disables the command.
  const auto rowItemWritable = [this] {
    TCollectionItem* item = GetSelectedState().FSelectedExpressionCollectionItem;
    return item && !ReadOnly(item);
  };
  const auto collectionItemWritable = [this] {
    TCollectionItem* item = GetSelectedState().FSelectedCollectionItem;
    return item && !ReadOnly(item);
  };
  const auto listsFocused = [this] { return TreeViewCollections->Focused() || ListBoxCollections->Focused(); };
  // Three actions share Insert. AddExprCmd and AddCollectionCmd are never enabled for the same
  // selection, as one needs a leaf collection and the other needs one that is not a leaf;
  // actAddItem goes by focus instead.
  const TShortCut ins = ShortCut(VK_INSERT, {});
  const TShortCut ctrlUp = ShortCut(VK_UP, {ssCtrl});
  const TShortCut ctrlDown = ShortCut(VK_DOWN, {ssCtrl});
  MakeActions(
      *this,
      {
          {&W::DescriptionsAction, u"DescriptionsAction", sDescriptionsCaption, sDescriptionsHint, -1, 0, always,
           [this] { SetDescriptionsVisible(!GetDescriptionsVisible()); }},
          {&W::AddExprCmd, u"AddExprCmd", sAddExprCaption, sAddExprHint, kImageAdd, ins,
           [this] {
             // Takes one snapshot, so that the three conditions judge the same selection.
             const TSelectedState state = GetSelectedState();
             return state.FSelectedCollection && state.FSelectedCollectionIsLeaf &&
                    !ReadOnly(state.FSelectedCollection);
           },
           [this] { AddExpression(); }},
          {&W::DeleteExprCmd, u"DeleteExprCmd", sDeleteExprCaption, sDeleteExprHint, kImageDelete, 0, rowItemWritable,
           [this] { DeleteExpression(true); }},
          {&W::AddCollectionCmd, u"AddCollectionCmd", sAddCollectionCaption, sAddCollectionHint, kImageAdd, ins,
           [this] {
             const TSelectedState state = GetSelectedState();
             return state.FSelectedCollection && !state.FSelectedCollectionIsLeaf &&
                    !ReadOnly(state.FSelectedCollection);
           },
           [this] { AddCollectionItem(GetSelectedState().FSelectedCollection); }},
          {&W::DeleteCollectionCmd, u"DeleteCollectionCmd", sDeleteCollectionCaption, sDeleteCollectionHint,
           kImageDelete, 0, collectionItemWritable, [this] { DeleteCollectionItem(true); }},
          {&W::MoveExprUpCmd, u"MoveExprUpCmd", sMoveExprUpCaption, sMoveExprUpHint, kImageMoveUp, ctrlUp,
           rowItemWritable, [this] { MoveExpressionUp(); }},
          {&W::MoveExprDownCmd, u"MoveExprDownCmd", sMoveExprDownCaption, sMoveExprDownHint, kImageMoveDown, ctrlDown,
           rowItemWritable, [this] { MoveExpressionDown(); }},
          {&W::MoveCollectionUpCmd, u"MoveCollectionUpCmd", sMoveCollectionUpCaption, sMoveCollectionUpHint,
           kImageMoveUp, ctrlUp, collectionItemWritable, [this] { MoveCollectionItemUp(); }},
          {&W::MoveCollectionDownCmd, u"MoveCollectionDownCmd", sMoveCollectionDownCaption, sMoveCollectionDownHint,
           kImageMoveDown, ctrlDown, collectionItemWritable, [this] { MoveCollectionItemDown(); }},
          {&W::actCut, u"actCut", sCutCaption, String(), -1, ShortCut(u'X', {ssCtrl}), always,
           [this] {
             if (TMemo* memo = FocusedMemo()) memo->CutToClipboard();
           }},
          {&W::actCopy, u"actCopy", sCopyCaption, String(), -1, ShortCut(u'C', {ssCtrl}), always,
           [this] {
             if (TMemo* memo = FocusedMemo()) memo->CopyToClipboard();
           }},
          {&W::actDelete, u"actDelete", sDeleteCaption, String(), kImageDelete, 0, always,
           [this, listsFocused] {
             // Goes by focus, memo first: with the cursor in a memo this clears the selected text,
             // and only otherwise can it remove a row or a collection item.
             if (TMemo* memo = FocusedMemo())
               memo->ClearSelection();
             else if (ListView1->Focused())
               DeleteExpression(true);
             else if (listsFocused())
               DeleteCollectionItem(true);
           }},
          {&W::actPaste, u"actPaste", sPasteCaption, String(), -1, ShortCut(u'V', {ssCtrl}), always,
           [this] {
             if (TMemo* memo = FocusedMemo()) memo->PasteFromClipboard();
           }},
          {&W::actAddItem, u"actAddItem", sAddItemCaption, String(), kImageAdd, ins,
           [this, listsFocused] {
             if (ListView1->Focused()) return CanAddExpression();
             if (listsFocused()) {
               // The entry for all collections carries no collection, so adding is disabled there.
               TCollection* collection = GetSelectedState().FSelectedCollection;
               return collection && !ReadOnly(collection);
             }
             return false;
           },
           [this, listsFocused] {
             // Must keep the same order of focus tests as the enabling lambda above, or it would
             // add to a list whose state was not checked.
             if (ListView1->Focused())
               AddExpression();
             else if (listsFocused())
               AddCollectionItem(GetSelectedState().FSelectedCollection);
           }},
          {&W::actMultilineExpr, u"actMultilineExpr", sMultilineCaption, String(), -1, 0, always,
           [this] { SetMultilineExpressions(!FMultilineExpressions); }},
      });
  // Has to follow MakeActions, which sets this pointer.
  DescriptionsAction->SetChecked(true);
}

}  // namespace wirebench
