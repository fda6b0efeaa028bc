/*
 * Fills a property's drop-down by walking from the edited object to its binding, reading the
 * source component from a published property named by a virtual method, and asking that component
 * for its member names. A step that finds nothing leaves the list empty.
 */
#include "bindings/bindcompmembernames.h"

#include "platform/pantil/classes_collections.h"
#include "platform/rtl/stringlist.h"
#include "platform/skarrow/bindcomponents.h"
#include "platform/skarrow/bindscope.h"

namespace wirebench {

namespace {

// Object, or the owner of the collection of each item up from it.
skarrow::TContainedBindComponent* BindComponentOf(TPersistent* Object) {
  // An item within an item's collection takes two rounds to reach the binding. An item without a
  // collection ends the walk with null.
  while (auto* item = dynamic_cast<pantil::TCollectionItem*>(Object))
    Object = item->Collection() ? item->Collection()->Owner() : nullptr;
  return dynamic_cast<skarrow::TContainedBindComponent*>(Object);
}

// The component a class-typed published property of Object holds; null for
// a missing property or one of another kind.
TComponent* ComponentProperty(TPersistent& Object, const String& Name) {
  const pantil::TClassInfo* info = pantil::GetClassInfo(Object);
  const pantil::TPropInfo* prop = info ? pantil::GetPropInfo(*info, StringToUtf8(Name)) : nullptr;
  // GetObject is tested as well, since a property may come without a getter.
  if (!prop || prop->Kind != pantil::tkClass || !prop->GetObject) return nullptr;
  return dynamic_cast<TComponent*>(prop->GetObject(Object));
}

}  // namespace

hostkit::TPropertyAttributes TSourceMemberNamePropertyEditor::GetAttributes() {
  return hostkit::paValueList | hostkit::paSortList;
}

String TSourceMemberNamePropertyEditor::GetSourceComponentName() {
  return u"SourceComponent";
}

void TSourceMemberNamePropertyEditor::GetValues(const std::function<void(const String&)>& Proc) {
  TStringList values;
  skarrow::TContainedBindComponent* binding = BindComponentOf(GetComponent(0));
  TComponent* source = binding ? ComponentProperty(*binding, GetSourceComponentName()) : nullptr;
  if (const ComPtr<skarrow::IScopeMemberNames> names = skarrow::ComponentInterface<skarrow::IScopeMemberNames>(source))
    names->GetMemberNames(values);
  // The names are gathered in full before the first one is handed to Proc.
  for (Integer i = 0; i < values.Count(); ++i) Proc(values.Strings(i));
}

String TFieldNamePropertyEditor::GetSourceComponentName() {
  return u"DataSource";
}

}  // namespace wirebench
