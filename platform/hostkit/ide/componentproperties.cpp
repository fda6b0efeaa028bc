/*
 * Builds the property rows for what a designer has selected. GetComponentProperties finds the
 * properties all selected objects share and makes an editor for each, taken from the registrations
 * or a default. The object behind ComponentSelection gathers these rows in GetCount, lets the
 * matching selection editors filter them, and serves them by index. GetCount must therefore run
 * before GetItem, and again when the selection changes.
 */
#include "platform/hostkit/ide/componentproperties.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// A class counts as its own ancestor; a null Class gives false.
bool ClassIsOrInherits(const pantil::TClassInfo* Class, const pantil::TClassInfo* Ancestor) {
  for (; Class; Class = Class->Parent)
    if (Class == Ancestor) return true;
  return false;
}

// String properties without a type name are looked up as "string"; other unnamed kinds give an
// empty name.
std::string PropertyTypeName(const pantil::TPropInfo& Prop) {
  if (!Prop.TypeName.empty()) return Prop.TypeName;
  return Prop.Kind == pantil::tkString || Prop.Kind == pantil::tkWString ? "string" : std::string();
}

ComPtr<IProperty> MakePropertyEditor(const pantil::TClassInfo* Class, const pantil::TPropInfo& Prop,
                                     const ComPtr<IDesigner>& Designer, const std::vector<TPersistent*>& Objects) {
  const std::string type = PropertyTypeName(Prop);
  const String name = Utf8ToString(Prop.Name);
  const auto& registrations = PropertyEditorRegistrations();
  // Searched from the back, so of several matches the last in the list wins, even over a narrower
  // one before it. A null class or an empty property name in a registration matches anything.
  for (auto r = registrations.rbegin(); r != registrations.rend(); ++r)
    if (r->PropertyType == type && (!r->ComponentClass || ClassIsOrInherits(Class, r->ComponentClass)) &&
        (r->PropertyName.empty() || SameText(r->PropertyName, name)))
      return ComPtr<IProperty>(r->Editor.Create(Designer, Objects, Prop).release());
  if (Prop.Kind == pantil::tkClass) return rtl::MakeInterfaced<TClassProperty>(Designer, Objects, Prop);
  return rtl::MakeInterfaced<TPropertyEditor>(Designer, Objects, Prop);
}

class TComponentSelection : public rtl::TInterfaced<IPropInspSelection> {
 public:
  explicit TComponentSelection(const ComPtr<IDesigner>& Designer) : designer_(Designer) {}

  Integer GetCount() override {
    rows_.clear();
    const TDesignerSelections selection = designer_->GetSelections();
    GetComponentProperties(
        selection, kAllKinds, designer_, [this](const ComPtr<IProperty>& Row) { rows_.push_back(Row); }, nullptr);
    for (const TSelectionEditorRegistration& registration : SelectionEditorRegistrations()) {
      // all_of is true for an empty list, hence the separate test: with nothing selected no
      // selection editor runs.
      const bool all = !selection.empty() && std::all_of(selection.begin(), selection.end(), [&](TPersistent* Obj) {
        return ClassIsOrInherits(pantil::GetClassInfo(*Obj), registration.ComponentClass);
      });
      // Filters run in turn on the same rows, each seeing what the earlier ones left, so the count
      // is taken after the last.
      if (all) registration.Editor.Create(designer_)->FilterProperties(selection, rows_);
    }
    return static_cast<Integer>(rows_.size());
  }
  // Indices refer to the rows of the last GetCount; at() throws for one out of range, a negative
  // one included.
  ComPtr<IProperty> GetItem(Integer Index) override { return rows_.at(static_cast<std::size_t>(Index)); }
  String GetActiveItemName() override {
    const TComponent* component = Single();
    return component ? component->Name() : String();
  }
  String GetActiveItemValue() override {
    const TComponent* component = Single();
    return component ? component->ClassName() : String();
  }

 private:
  static inline const std::vector<pantil::TTypeKind> kAllKinds{
      pantil::tkInteger, pantil::tkInt64,  pantil::tkFloat, pantil::tkEnumeration, pantil::tkString,
      pantil::tkClass,   pantil::tkMethod, pantil::tkChar,  pantil::tkWString};
  // Null unless exactly one object is selected and it is a component; the active name and value
  // are then empty.
  const TComponent* Single() {
    const TDesignerSelections selection = designer_->GetSelections();
    return selection.size() == 1 ? dynamic_cast<const TComponent*>(selection.front()) : nullptr;
  }

  ComPtr<IDesigner> designer_;
  std::vector<ComPtr<IProperty>> rows_;
};

}  // namespace

ComPtr<IPropInspSelection> ComponentSelection(const ComPtr<IDesigner>& Designer) {
  return rtl::MakeInterfaced<TComponentSelection>(Designer);
}

void GetComponentProperties(const TDesignerSelections& Selection, const std::vector<pantil::TTypeKind>& Kinds,
                            const ComPtr<IDesigner>& Designer, const TGetPropProc& Proc,
                            const std::function<bool(const ComPtr<IProperty>&)>& Filter) {
  if (Selection.empty()) return;
  const pantil::TClassInfo* first = pantil::GetClassInfo(*Selection.front());
  std::vector<const pantil::TClassInfo*> chain;
  // Inserting at the front puts the root ancestor first, so inherited properties come before those
  // a descendant adds.
  for (const pantil::TClassInfo* cls = first; cls; cls = cls->Parent) chain.insert(chain.begin(), cls);
  for (const pantil::TClassInfo* cls : chain)
    for (const pantil::TPropInfo& prop : cls->Props) {
      if (std::find(Kinds.begin(), Kinds.end(), prop.Kind) == Kinds.end()) continue;
      const bool shared = std::all_of(Selection.begin(), Selection.end(), [&](TPersistent* Obj) {
        const pantil::TClassInfo* objClass = pantil::GetClassInfo(*Obj);
        // Compared by address: equal names are not enough, the objects must share the same
        // declaration. If the lookup finds a descendant's redeclaration, the ancestor's entry
        // drops out here.
        return objClass && pantil::GetPropInfo(*objClass, prop.Name) == &prop;
      });
      if (!shared) continue;
      // The first object's class picks the editor, which then works on the whole selection. It is
      // made before the filter runs because the filter judges the finished editor.
      const ComPtr<IProperty> row = MakePropertyEditor(first, prop, Designer, Selection);
      if (!Filter || Filter(row)) Proc(row);
    }
}

}  // namespace hostkit
