// The designers of grid lists and grid links: control-level expressions as
// any list has them, and a collection of columns whose own collections'
// expressions go through the grid's per-column operations.
#include <span>

#include "bindings/bindcompdesigners.h"
#include "bindings/bindcompdesigners_operations.h"
#include "bindings/bindcompdesignersconst.h"
#include "platform/rtl/sysutils.h"

namespace wirebench {

using namespace bindcompdesigners;
using skarrow::TColumnFormatExpressionItem;
using skarrow::TColumnLinkExpressionItem;
using skarrow::TCustomBindGrid;
using skarrow::TCustomBindGridLink;
using skarrow::TCustomBindGridList;
using skarrow::TExpressions;
using ExprKind = TBindCompExpressionType;

namespace {

// One of the collections every column of a grid has.
struct TColumnCollectionRule {
  // Held by address and read only when a record is built, so filling the tables below copies no
  // string.
  const String* Name;
  // Picks the rule's collection out of a column. Being a plain function, it can be applied again
  // later, when an operation looks its item up anew.
  TExpressions& (*Of)(TColumnFormatExpressionItem& Column);
  // Copied into each record. The kinds used in a table are among the Types its designer answers: 1
  // for grid lists, 0 and 1 for grid links.
  skarrow::TBindCompDesignerAssignKind AssignKind;
  // Handed to the grid with each assignment and evaluation of the collection's expressions.
  TBindCompExpressionType Kind;
};

TExpressions& FormatColumnOf(TColumnFormatExpressionItem& Column) {
  return Column.FormatColumnExpressions;
}

TExpressions& FormatCellOf(TColumnFormatExpressionItem& Column) {
  return Column.FormatCellExpressions;
}

// The cast is unchecked, so this may only be applied to columns that are
// TColumnLinkExpressionItem. That is why it stands in the grid link table alone.
TExpressions& ParseCellOf(TColumnFormatExpressionItem& Column) {
  return static_cast<TColumnLinkExpressionItem&>(Column).ParseCellExpressions;
}

// The operations keep the addresses of these entries, so the tables must outlive the records; at
// namespace scope they do. The order of the entries is the order of the records within a column.
const TColumnCollectionRule kGridListColumns[] = {
    {&sFormatColumn, FormatColumnOf, 1, ExprKind::ColumnFormat},
    {&sFormatCell, FormatCellOf, 1, ExprKind::FormatItem},
};
const TColumnCollectionRule kGridLinkColumns[] = {
    {&sFormatColumn, FormatColumnOf, 1, ExprKind::ColumnFormat},
    {&sFormatCell, FormatCellOf, 1, ExprKind::FormatItem},
    {&sParseCell, ParseCellOf, 0, ExprKind::ParseItem},
};

// The grid's assignment of a column's expression to the source: grid lists
// and grid links call it by different names.
using TAssignColumnToSource = void (*)(TCustomBindGrid& Grid, TCollectionItem* Column, const String& ControlExpression,
                                       const String& SourceExpression, const TValueCallback& Callback,
                                       TBindCompExpressionType Kind);

// The cast is unchecked and relies on being paired with a grid that GetExpressions has already
// checked to be a grid list.
void GridListAssignToSource(TCustomBindGrid& Grid, TCollectionItem* Column, const String& ControlExpression,
                            const String& SourceExpression, const TValueCallback& Callback,
                            TBindCompExpressionType Kind) {
  static_cast<TCustomBindGridList&>(Grid).ExecuteAssignToSourceExpression(Column, ControlExpression, SourceExpression,
                                                                          Callback, Kind);
}

void GridLinkAssignToSource(TCustomBindGrid& Grid, TCollectionItem* Column, const String& ControlExpression,
                            const String& SourceExpression, const TValueCallback& Callback,
                            TBindCompExpressionType Kind) {
  static_cast<TCustomBindGridLink&>(Grid).ExecuteAssignItemToSourceExpression(Column, ControlExpression,
                                                                              SourceExpression, Callback, Kind);
}

// What the operations of one column expression work on: the grid, the
// column and the expression item, each found again by its identifier, so
// that the expression keeps to its own item when items move and does
// nothing once the grid, the column or the item is gone.
struct TColumnTarget {
  TClosure Closure;
  // Belongs to the grid, so it may be touched only after Closure has reported the binding alive.
  TCollection* Columns;
  // May dangle once the column is deleted. It is compared with what ColumnID finds before anything
  // goes through it.
  TCollectionItem* Column;
  Integer ColumnID;
  const TColumnCollectionRule* Rule;
  Integer ItemID;

  // The order of the two tests matters: with the binding gone, Columns is gone too and must not be
  // searched. A removed column is no longer found under its identifier, so the comparison fails
  // and the result is null. The final cast holds because these targets are only built for grids.
  TCustomBindGrid* Grid() const {
    TCommonBindComponent* binding = Closure->Binding();
    if (!binding || Columns->FindItemID(ColumnID) != Column) return nullptr;
    return static_cast<TCustomBindGrid*>(binding);
  }
  // Grid must succeed first, because Rule->Of goes through Column. The item is found by
  // identifier, not by index: if the item with ID 7 moves from index 2 to index 0, the record
  // still named "2" goes on saving to it. Null when the item was deleted.
  skarrow::TExpressionItem* Item() const {
    if (!Grid()) return nullptr;
    return static_cast<skarrow::TExpressionItem*>(
        Rule->Of(static_cast<TColumnFormatExpressionItem&>(*Column)).FindItemID(ItemID));
  }
};

// The operations ignore the name they are passed, since Target already fixes the item. Assigning
// and evaluating work on the texts handed in, not on those stored in the item, so an edited text
// can be tried before it is saved. They need only the grid and the column; saving needs the item
// as well.
void SetColumnOperations(TBindCompDesignExpression& Expression, const TColumnTarget& Target,
                         TAssignColumnToSource AssignToSource) {
  const ExprKind kind = Target.Rule->Kind;
  Expression.ExecuteAssignToControl = [Target, kind](const String&, const String& ControlText, const String& SourceText,
                                                     const TValueCallback& Callback) {
    TCustomBindGrid* grid = Target.Grid();
    // Nothing is reported in this case: Callback is not called, not even with null.
    if (!grid) return;
    grid->ExecuteAssignToControlExpression(
        Target.Column, ControlText, SourceText,
        [grid, Target, ControlText, Callback, kind](const ComPtr<skarrow::IValue>& Value) {
          // The reported value only tells whether the assignment took place and is not passed on.
          // What the caller receives is ControlText evaluated afterwards for the same column.
          if (Value)
            grid->EvaluateControlExpression(Target.Column, ControlText, Callback, kind);
          else if (Callback)
            Callback(nullptr);
        },
        kind);
  };
  Expression.ExecuteAssignToSource = [Target, kind, AssignToSource](const String&, const String& ControlText,
                                                                    const String& SourceText,
                                                                    const TValueCallback& Callback) {
    TCustomBindGrid* grid = Target.Grid();
    if (!grid) return;
    AssignToSource(
        *grid, Target.Column, ControlText, SourceText,
        [grid, Target, SourceText, Callback, kind](const ComPtr<skarrow::IValue>& Value) {
          // As for the control, but it is SourceText that is evaluated again, since the source is
          // the side that changed.
          if (Value)
            grid->EvaluateSourceExpression(Target.Column, SourceText, Callback, kind);
          else if (Callback)
            Callback(nullptr);
        },
        kind);
  };
  Expression.ExecuteControl = [Target, kind](const String&, const String& Text, const TValueCallback& Callback) {
    if (TCustomBindGrid* grid = Target.Grid()) grid->EvaluateControlExpression(Target.Column, Text, Callback, kind);
  };
  Expression.ExecuteSource = [Target, kind](const String&, const String& Text, const TValueCallback& Callback) {
    if (TCustomBindGrid* grid = Target.Grid()) grid->EvaluateSourceExpression(Target.Column, Text, Callback, kind);
  };
  Expression.SaveControl = [Target](const String&, const String& Text) {
    if (skarrow::TExpressionItem* item = Target.Item()) item->ControlExpression = Text;
  };
  Expression.SaveSource = [Target](const String&, const String& Text) {
    if (skarrow::TExpressionItem* item = Target.Item()) item->SourceExpression = Text;
  };
}

// Index must lie between 0 and Count - 1, and the collection must hold grid columns, as the cast
// is unchecked.
TColumnFormatExpressionItem& ColumnAt(TCollection& Columns, Integer Index) {
  return static_cast<TColumnFormatExpressionItem&>(*Columns.Items(Index));
}

// Adds records column by column, within a column in the order of Rules, and within a collection by
// index. Two grid link columns with one cell format and one cell parse expression each give four
// records: format and parse of the first column, then format and parse of the second.
void AddColumnExpressions(const TClosure& Closure, TCustomBindGrid& Grid, TCollection& Columns,
                          std::span<const TColumnCollectionRule> Rules, TAssignColumnToSource AssignToSource,
                          std::vector<TBindCompDesignExpression>& List) {
  const String control = TCommonBindComponentDesigner::ControlScopeName(Grid);
  const String source = TCommonBindComponentDesigner::SourceScopeName(Grid);
  for (Integer c = 0; c < Columns.Count(); ++c) {
    TColumnFormatExpressionItem& column = ColumnAt(Columns, c);
    // A column narrows the source to its own member: source "Orders" with member "Price" gives
    // "Orders, Price", and a column without a member gives just "Orders".
    const String scope = column.SourceMemberName.empty() ? source : source + u", " + column.SourceMemberName;
    for (const TColumnCollectionRule& rule : Rules) {
      TExpressions& items = rule.Of(column);
      for (Integer i = 0; i < items.Count(); ++i) {
        skarrow::TExpressionItem* item = items.Items(i);
        TBindCompDesignExpression expression;
        // The index starts again at 0 in each collection, so a name identifies a record only
        // together with its collection name and its parent column.
        expression.Name = IntToStr(i);
        expression.ControlScope = control;
        expression.ControlExpression = item->ControlExpression;
        expression.SourceScope = scope;
        expression.SourceExpression = item->SourceExpression;
        // The braces fill TColumnTarget in the order of its fields. rule is a reference into the
        // static table, so its address stays good after the loop ends.
        SetColumnOperations(expression, {Closure, &Columns, &column, column.ID(), &rule, item->ID()}, AssignToSource);
        expression.CollectionItem = item;
        expression.CollectionName = *rule.Name;
        // Tells apart the collections of different columns, which share the same names.
        expression.ParentCollectionItem = &column;
        expression.AssignKind = rule.AssignKind;
        List.push_back(std::move(expression));
      }
    }
  }
}

// These expressions concern the grid as a whole, so their source scope is the source alone, with
// no column's member. Format and clear expressions both run as FormatControl, and neither can be
// assigned to the source.
void AddGridControlExpressions(const TClosure& Closure, TCustomBindGrid& Grid,
                               std::vector<TBindCompDesignExpression>& List) {
  const String control = TCommonBindComponentDesigner::ControlScopeName(Grid);
  const String source = TCommonBindComponentDesigner::SourceScopeName(Grid);
  AddCollectionExpressions(
      Closure, control,
      {&Grid.FormatControlExpressions, source, 1, TOperations::NoAssignToSource, ExprKind::FormatControl, {}}, List);
  AddCollectionExpressions(
      Closure, control,
      {&Grid.ClearControlExpressions, source, 1, TOperations::NoAssignToSource, ExprKind::FormatControl, {}}, List);
}

// Lists the columns themselves first, with no parent, then each column's collections with that
// column as parent. Two columns give 1 + 2 * 2 = 5 entries for a grid list and 1 + 2 * 3 = 7 for a
// grid link.
void AddColumnCollections(TCollection& Columns, std::span<const TColumnCollectionRule> Rules,
                          std::vector<TBindCompDesignExpressionCollection>& List) {
  List.push_back({sColumns, &Columns, nullptr, skarrow::TBindCompDesignerCollectionType::Collections});
  for (Integer c = 0; c < Columns.Count(); ++c) {
    TColumnFormatExpressionItem& column = ColumnAt(Columns, c);
    for (const TColumnCollectionRule& rule : Rules)
      List.push_back(ExpressionCollection(*rule.Name, rule.Of(column), &column));
  }
}

}  // namespace

// --- TBindGridListDesigner ---

String TBindGridListDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  return FormatDisplayText(CheckedCast<TCustomBindGridList>(DataBinding), sBindListDescription);
}

std::vector<TBindCompDesignExpression> TBindGridListDesigner::GetExpressions(TContainedBindComponent* DataBinding,
                                                                             TBindCompDesignerExpressionTypes& Types) {
  // The unchecked casts in the helpers rely on this check, so it has to come before any of them is
  // called.
  auto& grid = CheckedCast<TCustomBindGridList>(DataBinding);
  Types = {1};
  // One closure serves all the records of this call. Their operations hold copies of it, which
  // keeps it alive after the list is returned.
  const TClosure closure = MakeClosure(*this, grid);
  std::vector<TBindCompDesignExpression> list;
  // The columns' records come before those of the whole grid, while GetExpressionCollections lists
  // the grid's own collections first.
  AddColumnExpressions(closure, grid, grid.ColumnExpressions, kGridListColumns, GridListAssignToSource, list);
  AddGridControlExpressions(closure, grid, list);
  return list;
}

std::vector<TBindCompDesignExpressionCollection> TBindGridListDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  auto& grid = CheckedCast<TCustomBindGridList>(DataBinding);
  std::vector<TBindCompDesignExpressionCollection> list{
      ExpressionCollection(sFormatControl, grid.FormatControlExpressions),
      ExpressionCollection(sClearControl, grid.ClearControlExpressions)};
  AddColumnCollections(grid.ColumnExpressions, kGridListColumns, list);
  return list;
}

// --- TBindGridLinkDesigner ---

String TBindGridLinkDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  return FormatDisplayText(CheckedCast<TCustomBindGridLink>(DataBinding), sBindGridLinkDescription);
}

std::vector<TBindCompDesignExpression> TBindGridLinkDesigner::GetExpressions(TContainedBindComponent* DataBinding,
                                                                             TBindCompDesignerExpressionTypes& Types) {
  auto& grid = CheckedCast<TCustomBindGridLink>(DataBinding);
  // Both kinds are needed: cell parsing and source positions use 0, the other expressions use 1.
  Types = {0, 1};
  const TClosure closure = MakeClosure(*this, grid);
  std::vector<TBindCompDesignExpression> list;
  AddColumnExpressions(closure, grid, grid.ColumnExpressions, kGridLinkColumns, GridLinkAssignToSource, list);
  AddGridControlExpressions(closure, grid, list);
  const String control = ControlScopeName(grid);
  const String source = SourceScopeName(grid);
  // The two position collections run in opposite directions: the first can be assigned only to the
  // control, the second only to the source.
  AddCollectionExpressions(
      closure, control,
      {&grid.PosControlExpressions, source, 1, TOperations::NoAssignToSource, ExprKind::PositionControl, {}}, list);
  AddCollectionExpressions(
      closure, control,
      {&grid.PosSourceExpressions, source, 0, TOperations::NoAssignToControl, ExprKind::PositionSource, {}}, list);
  return list;
}

std::vector<TBindCompDesignExpressionCollection> TBindGridLinkDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  auto& grid = CheckedCast<TCustomBindGridLink>(DataBinding);
  std::vector<TBindCompDesignExpressionCollection> list{
      ExpressionCollection(sFormatControl, grid.FormatControlExpressions),
      ExpressionCollection(sClearControl, grid.ClearControlExpressions),
      ExpressionCollection(sPosControl, grid.PosControlExpressions),
      ExpressionCollection(sPosSource, grid.PosSourceExpressions)};
  // Follows the four collections of the grid itself, so a grid link with two columns answers 4 + 7
  // = 11 entries.
  AddColumnCollections(grid.ColumnExpressions, kGridLinkColumns, list);
  return list;
}

}  // namespace wirebench
