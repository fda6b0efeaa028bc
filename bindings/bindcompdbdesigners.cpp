/*
 * Leads from a database link to the binding it contains, whose expressions the delegate base class
 * then works with. Each cast names the link class its designer serves, so a designer must be
 * registered for that class or one derived from it.
 */
#include "bindings/bindcompdbdesigners.h"

#include <algorithm>

#include "bindings/bindcompdesigners_operations.h"
#include "bindings/bindcompdesignersconst.h"
#include "platform/skarrow/binddb.h"

namespace wirebench {

using bindcompdesigners::CheckedCast;

TContainedBindComponent* TBindDBFieldLinkDesigner::GetDelegate(TContainedBindComponent* DataBinding) {
  return CheckedCast<skarrow::TBaseBindDBControlLink>(DataBinding).GetBindComponent();
}

std::vector<TBindCompDesignExpressionCollection> TBindDBFieldLinkDesigner_NoParse::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  // The list is this method's own copy, so erasing from it leaves other callers' results whole.
  std::vector<TBindCompDesignExpressionCollection> collections =
      TBindDBFieldLinkDesigner::GetExpressionCollections(DataBinding);
  std::erase_if(collections, [](const TBindCompDesignExpressionCollection& C) { return C.Name == sParse; });
  return collections;
}

TContainedBindComponent* TBindDBGridLinkDesigner::GetDelegate(TContainedBindComponent* DataBinding) {
  return CheckedCast<skarrow::TBaseBindDBGridLink>(DataBinding).GetBindComponent();
}

}  // namespace wirebench
