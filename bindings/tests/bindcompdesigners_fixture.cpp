/*
 * Builds the bindings the designer tests work on and turns what a designer returns for them into
 * text. SetUp starts the units, registers the designers and creates the two components; Fill
 * connects a binding to them and puts an item in its collections. RecordLine runs a record's
 * evaluations and appends what the recorder saw the binding do, so a line covers both the record's
 * data and its effect.
 */
#include "bindcompdesigners_fixture.h"

#include "platform/skarrow/bindgrids.h"

namespace wirebench::testing {

namespace {

// Goes from the object's own class up through its parents, because each class record lists just
// its own properties.
void FillCollectionsOf(TPersistent& Object) {
  for (const pantil::TClassInfo* info = pantil::GetClassInfo(Object); info; info = info->Parent)
    for (const pantil::TPropInfo& prop : info->Props) {
      // A class property with a setter refers to some other object, such as the control component.
      // Those without one are taken to be collections belonging to the object.
      if (prop.Kind != pantil::tkClass || prop.SetObject) continue;
      auto* collection = dynamic_cast<TCollection*>(prop.GetObject(Object));
      TCollectionItem* item = collection->Add();
      if (auto* expression = dynamic_cast<skarrow::TExpressionItem*>(item)) {
        expression->ControlExpression = Utf8ToString(prop.Name);
        expression->SourceExpression = u"src";
      } else {
        // An item that is no expression is a column, which has collections of its own, so the fill
        // goes down a level. It ends at expression items.
        static_cast<skarrow::TColumnFormatExpressionItem&>(*item).SourceMemberName = u"Name";
        FillCollectionsOf(*item);
      }
    }
}

// The published property of Owner that holds Collection.
std::string PropertyHolding(TPersistent& Owner, const TCollection* Collection) {
  for (const pantil::TClassInfo* info = pantil::GetClassInfo(Owner); info; info = info->Parent)
    for (const pantil::TPropInfo& prop : info->Props)
      if (prop.Kind == pantil::tkClass && prop.GetObject(Owner) == Collection) return prop.Name;
  return "?";
}

}  // namespace

void BindCompDesignersTest::SetUp() {
  Units.emplace(PackageUnits(), "BindCompDesign");
  // The designers go into registries that the started units provide, so this follows the start.
  bindcompdesigners::Register();
  owner_ = std::make_unique<TComponent>(nullptr);
  control_ = new TComponent(owner_.get());
  control_->SetName(u"Edit1");
  source_ = new TComponent(owner_.get());
  source_->SetName(u"Source1");
}

void BindCompDesignersTest::TearDown() {
  // Bindings belong to the owner and go while the units still run.
  owner_.reset();
  Units.reset();
}

void BindCompDesignersTest::Fill(TCommonBindComponent& Binding) {
  Binding.SetControlComponent(control_);
  Binding.SetSourceComponent(source_);
  Binding.SetSourceMemberName(u"Member");
  FillCollectionsOf(Binding);
}

ComPtr<IBindCompDesigner> BindCompDesignersTest::DesignerOf(TContainedBindComponent& Binding) {
  return skarrow::GetBindCompDesigner(pantil::GetClassInfo(Binding));
}

std::string BindCompDesignersTest::RecordLine(const TBindCompDesignExpression& Record, TCommonBindComponent& Binding) {
  // Clearing first keeps earlier records' calls out of this line. Assigning and saving are noted
  // as present but not run, so making a line does not alter the binding's expressions.
  Recorder.Clear();
  if (Record.ExecuteControl) Record.ExecuteControl(Record.Name, u"probe", nullptr);
  if (Record.ExecuteSource) Record.ExecuteSource(Record.Name, u"probe", nullptr);
  const std::vector<TBindCall> calls = Recorder.Calls(Binding);
  std::string kinds;
  for (const TBindCall& call : calls) kinds += (kinds.empty() ? "" : ",") + std::to_string(static_cast<int>(call.Kind));
  // A negative column marks a call outside the columns and adds nothing; column 1 adds "@1".
  const std::string column =
      calls.empty() || calls[0].Column < 0 ? std::string() : "@" + std::to_string(calls[0].Column);
  return StringToUtf8(Record.CollectionName) + "[" + StringToUtf8(Record.Name) + "] " +
         StringToUtf8(Record.ControlExpression) + "/" + StringToUtf8(Record.SourceExpression) + " " +
         StringToUtf8(Record.ControlScope) + "|" + StringToUtf8(Record.SourceScope) + " a" +
         std::to_string(Record.AssignKind) + " " + (Record.ExecuteAssignToControl ? "T" : "-") +
         (Record.ExecuteAssignToSource ? "S" : "-") + (Record.ExecuteControl ? "c" : "-") +
         (Record.ExecuteSource ? "s" : "-") + (Record.SaveControl ? "w" : "-") + (Record.SaveSource ? "w" : "-") +
         " k" + kinds + column;
}

std::vector<std::string> BindCompDesignersTest::RecordLines(const std::vector<TBindCompDesignExpression>& Records,
                                                            TCommonBindComponent& Binding) {
  std::vector<std::string> lines;
  for (const TBindCompDesignExpression& record : Records) lines.push_back(RecordLine(record, Binding));
  return lines;
}

std::vector<std::string> BindCompDesignersTest::CollectionLines(
    const std::vector<TBindCompDesignExpressionCollection>& Collections, TCommonBindComponent& Binding) {
  std::vector<std::string> lines;
  for (const TBindCompDesignExpressionCollection& collection : Collections) {
    // A nested collection is a property of its parent item, so the name is looked up there and not
    // on the binding.
    TPersistent& owner = collection.ParentItem ? static_cast<TPersistent&>(*collection.ParentItem) : Binding;
    std::string line = StringToUtf8(collection.Name) + "=" + PropertyHolding(owner, collection.Collection);
    if (collection.ParentItem) line += "@" + std::to_string(collection.ParentItem->Index());
    if (collection.CollectionType == skarrow::TBindCompDesignerCollectionType::Collections) line += " (collections)";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace wirebench::testing
