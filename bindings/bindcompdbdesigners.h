// The expression designers of database links: a field link and a grid link
// show the expressions of the binding they contain, read-only.
#pragma once

#include "bindings/bindcompdesigners.h"

namespace wirebench {

class TBindDBFieldLinkDesigner : public TBindCompDelegateDesigner {
 protected:
  // The binding the field link contains; a component that is no database
  // link raises EInvalidCast.
  TContainedBindComponent* GetDelegate(TContainedBindComponent* DataBinding) override;
};

// For field links whose binding parses nothing: the parse collection is left
// out. Offered to other design packages; this one registers it nowhere.
class TBindDBFieldLinkDesigner_NoParse : public TBindDBFieldLinkDesigner {
 public:
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

class TBindDBGridLinkDesigner : public TBindCompDelegateDesigner {
 protected:
  // The binding the grid link contains; a component that is no grid link
  // raises EInvalidCast.
  TContainedBindComponent* GetDelegate(TContainedBindComponent* DataBinding) override;
};

}  // namespace wirebench
