// Pasting components from the designer's clipboard in two passes: the first
// reads them with their names cleared, so no name can clash with the form's,
// and writes the ones kept back into a stream of their own; the second reads
// that stream again, naming each component uniquely through the designer.
// The list editor pastes bindings this way; TDataBindingClipboardLoader
// pastes any component for other editors.
#pragma once

#include <functional>
#include <vector>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/rtl/streams.h"

namespace wirebench {

using namespace rtl;

struct TTwoPassRead {
  // Which read components go on to the second pass (and to the caller).
  std::function<bool(TComponent*)> Keep;
  // The base of a component's unique name, before its class name.
  std::function<String(TComponent*)> NamePrefix;
};

// Reads Stream (components each with a signature, ended by a null value)
// into Owner and Parent; the kept components of the second pass are added
// to Components. Fixups holds the first pass's kept components while they
// live. Owner ends with only what the second pass read from the kept
// components; when reading fails it ends as it was, and the error is
// raised.
void ReadClipboardComponents(TStream& Stream, TComponent* Owner, TComponent* Parent, hostkit::IDesigner& Designer,
                             const TTwoPassRead& How, std::vector<TComponent*>& Fixups,
                             std::vector<TComponent*>& Components);

class TDataBindingClipboardLoader : public TObject {
 public:
  explicit TDataBindingClipboardLoader(ComPtr<hostkit::IDesigner> Designer) : FDesigner(std::move(Designer)) {}
  // Every component on the clipboard, read into Owner and Parent.
  void LoadFromClipboard(TComponent* Owner, TComponent* Parent, std::vector<TComponent*>& Components);

  std::vector<TComponent*> FFixups;
  ComPtr<hostkit::IDesigner> FDesigner;
};

}  // namespace wirebench
