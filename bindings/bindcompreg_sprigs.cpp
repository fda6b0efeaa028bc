/*
 * Reports the units a form's bindings need and places bindings in the structure view. The unit
 * search walks the bindings lists directly on the root and gathers names before reporting them.
 * Each binding node looks up the node of its list or control, then finds or creates a group node
 * below it and joins that. This works only while the key used for the search equals the group
 * node's UniqueName.
 */
#include "bindings/bindcompreg.h"
#include "bindings/bindcompregconst.h"
#include "platform/pantil/classes_groups.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindengine.h"

namespace wirebench {

// --- Units ---

void TRttiUnitSelectionEditor::RequiresUnits(const std::function<void(const String&)>& Proc) {
  Proc(u"System.Rtti");
  Proc(u"System.Bindings.Outputs");
}

namespace {

// Lets one loop serve methods and output converters, whose lookups live in two different
// factories.
struct TArtifactUnits {
  String (*UnitName)(const String& ID);
  const pantil::TClassInfo* (*FrameworkClass)(const String& ID);
  std::vector<skarrow::TBindArtifactDescription> (*Descriptions)();
};

}  // namespace

void TCustomBindCompListSelectionEditor::RequiresUnits(const std::function<void(const String&)>& Proc) {
  TStringList units;
  // IDs and unit names that differ only in case count as different ones.
  units.SetCaseSensitive(true);
  TStringList excluded;
  excluded.SetCaseSensitive(true);
  const Integer activeGroup = Designer()->GetActiveClassGroup();
  const auto acceptable = [activeGroup](const String& Unit, const pantil::TClassInfo* FrameworkClass) {
    // Compares the first 12 characters without regard to case: "Data.Bind.DBScope" is refused,
    // "Data.Bind.Components" passes. An artifact without a framework class suits every class
    // group; otherwise the active group must inherit from that class's group.
    return CompareText(Copy(Unit, 1, 12), u"Data.Bind.DB") != 0 &&
           (!FrameworkClass || pantil::GroupInherits(activeGroup, pantil::ClassGroupOf(*FrameworkClass)));
  };
  const auto add = [&](const String& Unit, const pantil::TClassInfo* FrameworkClass) {
    if (!Unit.empty() && units.IndexOf(Unit) < 0 && acceptable(Unit, FrameworkClass)) units.Add(Unit);
  };
  const TArtifactUnits methods{&skarrow::TBindingMethodsFactory::GetMethodUnitName,
                               &skarrow::TBindingMethodsFactory::GetMethodFrameworkClass,
                               &skarrow::TBindingMethodsFactory::GetRegisteredMethods};
  const TArtifactUnits converters{&skarrow::TValueRefConverterFactory::GetConverterUnitName,
                                  &skarrow::TValueRefConverterFactory::GetConverterFrameworkClass,
                                  &skarrow::TValueRefConverterFactory::GetConverterDescriptions};
  TComponent* root = Designer()->GetRoot();
  // A missing root ends the loop at once, and only components the root owns directly are looked
  // at.
  for (Integer c = 0; root && c < root->ComponentCount(); ++c) {
    auto* list = dynamic_cast<TCustomBindingsList*>(root->Components(c));
    if (!list) continue;
    for (const auto& [collection, kind] :
         {std::pair<skarrow::TBindArtifacts*, const TArtifactUnits*>{&list->Methods(), &methods},
          {&list->OutputConverters(), &converters}}) {
      // Exclusions hold for one collection of one list. An artifact switched off in the first list
      // still brings its unit if a second list leaves it on.
      excluded.Clear();
      for (Integer i = 0; i < collection->Count(); ++i) {
        const skarrow::TBindArtifactItem* item = collection->Items(i);
        // A set state marks the artifact the user switched off.
        if (item->State)
          excluded.Add(item->ID);
        else
          add(kind->UnitName(item->ID), kind->FrameworkClass(item->ID));
      }
      // Artifacts that are on by default count even without an item in the collection. With no
      // item the unit is added; with an item whose State is set it is not, unless another artifact
      // brings the same unit.
      for (const skarrow::TBindArtifactDescription& description : kind->Descriptions())
        if (description.DefaultEnabled && excluded.IndexOf(description.ID) < 0)
          add(description.UnitName, description.FrameworkClass);
    }
  }
  for (Integer i = 0; i < units.Count(); ++i) Proc(units.Strings(i));
}

// --- Structure view ---

String DataBindingCategoryKey(const String& Category) {
  // Category "Lists" gives "<DataBindingCategory>.Lists"; an empty category gives the prefix and
  // its dot alone.
  return Format(u"%s.%s", {u"<DataBindingCategory>", Category});
}

void TCustomDataBindingSprig::FigureParent() {
  auto* binding = dynamic_cast<TContainedBindComponent*>(Item());
  TCustomBindingsList* list = binding ? binding->BindingsList() : nullptr;
  hostkit::TSprig* listNode = list ? Root()->FindItem(list) : nullptr;
  // Without a list, or a node for it, the binding is given no parent here.
  if (!listNode) return;
  // The first binding of a category creates the group node, and later ones find it by the same
  // key.
  hostkit::TSprig* categoryNode = listNode->Find(DataBindingCategoryKey(binding->Category()));
  if (!categoryNode)
    categoryNode = listNode->Add(std::make_unique<TDataBindingCategorySprig>(list, binding->Category()));
  categoryNode->Add(this);
}

Integer TCustomDataBindingSprig::ItemIndex() {
  auto* binding = dynamic_cast<TContainedBindComponent*>(Item());
  // The category node asks for sorting by index, so bindings appear in the order of their Index.
  return binding ? binding->Index() : -1;
}

void TCustomAssociatedDataBindingSprig::FigureParent() {
  auto* binding = dynamic_cast<TContainedBindComponent*>(Item());
  TComponent* control = binding ? binding->ControlComponent() : nullptr;
  hostkit::TSprig* controlNode = control ? Root()->FindItem(control) : nullptr;
  if (!controlNode) return;
  // Follows the same find-or-create steps, but with one fixed key, as a control has a single group
  // for its bindings.
  hostkit::TSprig* bindingsNode = controlNode->Find(SDataBindingsPropertyName);
  if (!bindingsNode) bindingsNode = controlNode->Add(std::make_unique<TComponentDataBindingsSprig>(control));
  bindingsNode->Add(this);
}

String TDataBindingCategorySprig::Caption() {
  // Only the caption replaces an empty category; the key keeps it empty, so a category really
  // named "(无分类)" gets a node of its own.
  return FCategory.empty() ? SNoCategory : FCategory;
}

void TDataBindingCategorySprig::FigureParent() {
  if (hostkit::TSprig* listNode = Root()->FindItem(FBindCompList)) listNode->Add(this);
}

String TDataBindingCategorySprig::UniqueName() {
  return DataBindingCategoryKey(FCategory);
}

String TComponentDataBindingsSprig::Caption() {
  return SDataBindingsPropertyName;
}

void TComponentDataBindingsSprig::FigureParent() {
  if (hostkit::TSprig* node = Root()->FindItem(FComponent)) node->Add(this);
}

String TComponentDataBindingsSprig::UniqueName() {
  // Must stay the text that TCustomAssociatedDataBindingSprig::FigureParent searches for, or each
  // binding would add another group.
  return SDataBindingsPropertyName;
}

}  // namespace wirebench
