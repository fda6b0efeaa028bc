// The inspector's rows for the published properties of a selection, each
// made by the property editor registered for it.
#pragma once

#include "platform/hostkit/ide/designeditors.h"

namespace hostkit {

// The rows of Selection's published properties whose type kind is one of
// Kinds and that Filter accepts: each by the editor registered for its type,
// class and name, else a plain property editor.
void GetComponentProperties(const TDesignerSelections& Selection, const std::vector<pantil::TTypeKind>& Kinds,
                            const ComPtr<IDesigner>& Designer, const TGetPropProc& Proc,
                            const std::function<bool(const ComPtr<IProperty>&)>& Filter);

}  // namespace hostkit
