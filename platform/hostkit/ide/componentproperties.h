// The inspector's rows for the published properties of a selection, each
// made by the property editor registered for it, and the selection the
// inspector shows for a form designer.
#pragma once

#include "platform/hostkit/ide/designeditors.h"
#include "platform/hostkit/ide/propinspector.h"

namespace hostkit {

// The rows of Selection's published properties whose type kind is one of
// Kinds and that Filter accepts: each by the editor registered for its type,
// class and name, else a plain property editor.
void GetComponentProperties(const TDesignerSelections& Selection, const std::vector<pantil::TTypeKind>& Kinds,
                            const ComPtr<IDesigner>& Designer, const TGetPropProc& Proc,
                            const std::function<bool(const ComPtr<IProperty>&)>& Filter);

// What the inspector shows for Designer's selection, asked afresh whenever
// the inspector asks for its rows: the rows of every published property
// the selected components share, then changed by the filter of each
// selection editor registered for a class they all are (in the order
// registered); the header names the one component selected.
ComPtr<IPropInspSelection> ComponentSelection(const ComPtr<IDesigner>& Designer);

}  // namespace hostkit
