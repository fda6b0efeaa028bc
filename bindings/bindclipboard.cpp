#include "bindings/bindclipboard.h"

#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/rtl/scopeguard.h"

namespace wirebench {

void ReadClipboardComponents(TStream& Stream, TComponent* Owner, TComponent* Parent, hostkit::IDesigner& Designer,
                             const TTwoPassRead& How, std::vector<TComponent*>& Fixups,
                             std::vector<TComponent*>& Components) {
  // Whatever happens, the first pass's components do not stay in the form.
  const TScopeExit freeFixups([&Fixups] {
    for (auto c = Fixups.rbegin(); c != Fixups.rend(); ++c) delete *c;
    Fixups.clear();
  });
  {
    pantil::TReader reader(Stream, 4096);
    reader.OnSetName = [](pantil::TReader&, TComponent*, String& Name) { Name.clear(); };
    reader.ReadComponents(Owner, Parent, [&](TComponent* Component) {
      if (How.Keep(Component))
        Fixups.push_back(Component);
      else
        delete Component;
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
  for (auto c = Fixups.rbegin(); c != Fixups.rend(); ++c) delete *c;
  Fixups.clear();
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
