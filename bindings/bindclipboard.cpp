#include "bindings/bindclipboard.h"

#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/rtl/scopeguard.h"

namespace wirebench {

namespace {

// Frees the components Owner gained after its first Count, last first: a
// component freed may take others of them with it.
void FreeComponentsFrom(TComponent& Owner, Integer Count) {
  while (Owner.ComponentCount() > Count) delete Owner.Components(Owner.ComponentCount() - 1);
}

}  // namespace

void ReadClipboardComponents(TStream& Stream, TComponent* Owner, TComponent* Parent, hostkit::IDesigner& Designer,
                             const TTwoPassRead& How, std::vector<TComponent*>& Fixups,
                             std::vector<TComponent*>& Components) {
  // Whatever either pass makes goes again unless the paste succeeds: the
  // first pass's components in any case, with whatever the stream made
  // beside them (the children a component brings), so the stream can add
  // nothing the second pass did not read from the kept components alone.
  const Integer owned = Owner->ComponentCount();
  const std::size_t handed = Components.size();
  const TScopeExit clearFixups([&Fixups] { Fixups.clear(); });
  const TScopeFail undo([&] {
    Components.resize(handed);
    FreeComponentsFrom(*Owner, owned);
  });
  {
    pantil::TReader reader(Stream, 4096);
    reader.OnSetName = [](pantil::TReader&, TComponent*, String& Name) { Name.clear(); };
    reader.ReadComponents(Owner, Parent, [&](TComponent* Component) {
      if (How.Keep(Component)) Fixups.push_back(Component);
    });
  }
  TMemoryStream kept;
  {
    pantil::TWriter writer(kept, 4096);
    for (TComponent* component : Fixups) {
      writer.WriteSignature();
      writer.WriteComponent(*component);
    }
    writer.WriteListEnd();
  }
  Fixups.clear();
  FreeComponentsFrom(*Owner, owned);
  kept.SetPosition(0);
  pantil::TReader reader(kept, 4096);
  reader.OnSetName = [&](pantil::TReader&, TComponent* Component, String& Name) {
    Name = Designer.UniqueName(How.NamePrefix(Component) + Component->ClassName());
  };
  reader.ReadComponents(Owner, Parent, [&](TComponent* Component) {
    if (How.Keep(Component)) Components.push_back(Component);
  });
}

void TDataBindingClipboardLoader::LoadFromClipboard(TComponent* Owner, TComponent* Parent,
                                                    std::vector<TComponent*>& Components) {
  const std::unique_ptr<TMemoryStream> stream = hostkit::GetClipboardStream();
  ReadClipboardComponents(*stream, Owner, Parent, *FDesigner,
                          {[](TComponent*) { return true; }, [](TComponent* C) { return C->Name(); }}, FFixups,
                          Components);
}

}  // namespace wirebench
