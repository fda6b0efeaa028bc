// Grid bindings fill a grid control column by column: besides their
// control-level expressions they own a collection of columns, each with
// expression collections of its own, and evaluate and assign through
// per-column operations (run with the column's index; a column's
// expressions have the binding's scopes).
#pragma once

#include "platform/skarrow/bindexpressions.h"

namespace skarrow {

class TColumnFormatExpressionItem : public TCollectionItem {
 public:
  explicit TColumnFormatExpressionItem(TCollection* Collection) : TCollectionItem(Collection) {}
  String SourceMemberName;
  TExpressions FormatColumnExpressions{this};
  TExpressions FormatCellExpressions{this};
};

class TColumnLinkExpressionItem : public TColumnFormatExpressionItem {
 public:
  using TColumnFormatExpressionItem::TColumnFormatExpressionItem;
  TExpressions ParseCellExpressions{this};
};

using TColumnFormatExpressions = TExpressionCollection<TColumnFormatExpressionItem>;
using TColumnLinkExpressions = TExpressionCollection<TColumnLinkExpressionItem>;

// The per-column operations both grid kinds share; AssignToSourceName is the
// name the grid's assign-to-source operation goes by.
class TCustomBindGrid : public TCommonBindComponent {
 public:
  using TCommonBindComponent::TCommonBindComponent;
  TExpressions FormatControlExpressions{this};
  TExpressions ClearControlExpressions{this};

  void EvaluateControlExpression(TCollectionItem* Column, const String& Expression, const TValueCallback& Callback,
                                 TBindCompExpressionType Kind);
  void EvaluateSourceExpression(TCollectionItem* Column, const String& Expression, const TValueCallback& Callback,
                                TBindCompExpressionType Kind);
  void ExecuteAssignToControlExpression(TCollectionItem* Column, const String& ControlExpression,
                                        const String& SourceExpression, const TValueCallback& Callback,
                                        TBindCompExpressionType Kind);
  using TCommonBindComponent::EvaluateControlExpression;
  using TCommonBindComponent::EvaluateSourceExpression;
  using TCommonBindComponent::ExecuteAssignToControlExpression;
  // Assign the format, or clear, control expressions to the control; run
  // as operations named "FillGrid" and "ClearGrid".
  void FillGrid();
  void ClearGrid();

 protected:
  void AssignColumnToSource(const char16_t* Operation, TCollectionItem* Column, const String& ControlExpression,
                            const String& SourceExpression, const TValueCallback& Callback,
                            TBindCompExpressionType Kind);
};

class TCustomBindGridList : public TCustomBindGrid {
 public:
  using TCustomBindGrid::TCustomBindGrid;
  TColumnFormatExpressions ColumnExpressions{this};
  void ExecuteAssignToSourceExpression(TCollectionItem* Column, const String& ControlExpression,
                                       const String& SourceExpression, const TValueCallback& Callback,
                                       TBindCompExpressionType Kind) {
    AssignColumnToSource(u"ExecuteAssignToSourceExpression", Column, ControlExpression, SourceExpression, Callback,
                         Kind);
  }
  using TCustomBindGrid::ExecuteAssignToSourceExpression;
};
class TBindGridList : public TCustomBindGridList {
 public:
  using TCustomBindGridList::TCustomBindGridList;
};

class TCustomBindGridLink : public TCustomBindGrid {
 public:
  using TCustomBindGrid::TCustomBindGrid;
  TExpressions PosControlExpressions{this};
  TExpressions PosSourceExpressions{this};
  TColumnLinkExpressions ColumnExpressions{this};
  void ExecuteAssignItemToSourceExpression(TCollectionItem* Column, const String& ControlExpression,
                                           const String& SourceExpression, const TValueCallback& Callback,
                                           TBindCompExpressionType Kind) {
    AssignColumnToSource(u"ExecuteAssignItemToSourceExpression", Column, ControlExpression, SourceExpression, Callback,
                         Kind);
  }
};
class TBindGridLink : public TCustomBindGridLink {
 public:
  using TCustomBindGridLink::TCustomBindGridLink;
};

}  // namespace skarrow
