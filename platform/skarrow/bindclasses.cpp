/*
 * Registers the binding components and their collection items with the class library, so that
 * their properties can be read and written by name. Each registration gives a name, a parent and a
 * list of property records, whose closures cast the object to its class and reach the member. The
 * small builders make the records; the publishing functions combine them, parent before child,
 * because a child's record holds the address its parent's registration returned. Those references
 * must therefore stay valid while later classes are registered. PublishBindComponentClasses is the
 * entry point and does the work once.
 */
#include "platform/skarrow/bindclasses.h"

#include <vector>

#include "platform/skarrow/bindscope.h"

namespace skarrow {

namespace {

using pantil::TPropInfo;

// Registers T under Name with a factory that makes a T for a given owner. T must therefore be a
// concrete TComponent class with a constructor taking the owner, and this holds for the TCustom
// classes too. Props lists what T adds to its parent; left out, T adds nothing.
template <class T>
const TClassInfo& Publish(const char* Name, const TClassInfo* Parent, std::vector<TPropInfo> Props = {}) {
  return pantil::RegisterClassInfo(
      typeid(T), {Name, Parent, std::move(Props), [](TComponent* Owner) -> TComponent* { return new T(Owner); }});
}

// Item classes are made by their collections, never by the class library.
template <class T>
const TClassInfo& PublishItem(const char* Name, const TClassInfo* Parent, std::vector<TPropInfo> Props) {
  return pantil::RegisterClassInfo(typeid(T), {Name, Parent, std::move(Props), nullptr});
}

// A string property read and written through two plain functions. T has to be named at the call,
// because it cannot be deduced from lambdas, which turn into function pointers only once T is
// known. The casts are unchecked, so the record may be used only with objects that are a T.
// Writing a variant that holds no string raises EVariantTypeCastError; numbers are not converted.
template <class T>
TPropInfo TextProp(const char* Name, String (*Get)(T&), void (*Set)(T&, const String&)) {
  TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkString;
  prop.Get = [Get](TPersistent& Obj) { return Variant(Get(static_cast<T&>(Obj))); };
  prop.Set = [Set](TPersistent& Obj, const Variant& Value) { Set(static_cast<T&>(Obj), Value.AsString()); };
  return prop;
}

// A collection that is a data member of T. GetObject returns the address of the member itself, so
// changes reach the owner's own collection and not a copy; there is no Set to replace it. T and C
// are deduced from the member pointer, and C must derive from TPersistent.
template <class T, class C>
TPropInfo CollectionProp(const char* Name, C T::*Member) {
  TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkClass;
  prop.GetObject = [Member](TPersistent& Obj) -> TPersistent* { return &(static_cast<T&>(Obj).*Member); };
  return prop;
}

// The same for a collection that is reached by calling a method, for which no member pointer can
// be formed. Get must return a reference to a collection that outlives the call, since its address
// is handed on.
template <class T>
TPropInfo OwnedCollectionProp(const char* Name, TCollection& (*Get)(T&)) {
  TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkClass;
  prop.GetObject = [Get](TPersistent& Obj) -> TPersistent* { return &Get(static_cast<T&>(Obj)); };
  return prop;
}

// The direction as an enumeration property, for any T with a Direction data member. It travels as
// an integer variant, so Set raises EVariantTypeCastError for a string or a boolean.
template <class T>
TPropInfo DirectionProp() {
  TPropInfo prop;
  prop.Name = "Direction";
  prop.Kind = pantil::tkEnumeration;
  // The names are matched to the values by position, so they must keep the order of
  // TExpressionDirection.
  prop.EnumNames = {"dirSourceToControl", "dirControlToSource", "dirBidirectional"};
  prop.Get = [](TPersistent& Obj) {
    return Variant::OfInteger(varInteger, static_cast<Int64>(static_cast<T&>(Obj).Direction));
  };
  prop.Set = [](TPersistent& Obj, const Variant& Value) {
    static_cast<T&>(Obj).Direction = static_cast<TExpressionDirection>(Value.AsInt64());
  };
  return prop;
}

void PublishExpressionItems() {
  const TClassInfo& item =
      PublishItem<TExpressionItem>("TExpressionItem", nullptr,
                                   {TextProp<TExpressionItem>(
                                        "ControlExpression", [](TExpressionItem& I) { return I.ControlExpression; },
                                        [](TExpressionItem& I, const String& V) { I.ControlExpression = V; }),
                                    TextProp<TExpressionItem>(
                                        "SourceExpression", [](TExpressionItem& I) { return I.SourceExpression; },
                                        [](TExpressionItem& I, const String& V) { I.SourceExpression = V; })});
  // Only Direction is listed; the two expression texts are registered with the parent,
  // TExpressionItem.
  PublishItem<TExpressionItemDir>("TExpressionItemDir", &item, {DirectionProp<TExpressionItemDir>()});
  const TClassInfo& column = PublishItem<TColumnFormatExpressionItem>(
      "TColumnFormatExpressionItem", nullptr,
      {TextProp<TColumnFormatExpressionItem>(
           "SourceMemberName", [](TColumnFormatExpressionItem& I) { return I.SourceMemberName; },
           [](TColumnFormatExpressionItem& I, const String& V) { I.SourceMemberName = V; }),
       CollectionProp("FormatColumnExpressions", &TColumnFormatExpressionItem::FormatColumnExpressions),
       CollectionProp("FormatCellExpressions", &TColumnFormatExpressionItem::FormatCellExpressions)});
  // Adds the parsing collection to the two formatting ones of its parent, which is why the
  // parent's reference was kept.
  PublishItem<TColumnLinkExpressionItem>(
      "TColumnLinkExpressionItem", &column,
      {CollectionProp("ParseCellExpressions", &TColumnLinkExpressionItem::ParseCellExpressions)});
}

void PublishArtifactItems() {
  TPropInfo state;
  state.Name = "State";
  state.Kind = pantil::tkEnumeration;
  state.EnumNames = {"False", "True"};
  // Given as 0 or 1 and not as a bool: a boolean variant holds no Int64, so passing it back to Set
  // would raise in AsInt64.
  state.Get = [](TPersistent& Obj) {
    return Variant::OfInteger(varInteger, static_cast<TBindArtifactItem&>(Obj).State ? 1 : 0);
  };
  state.Set = [](TPersistent& Obj, const Variant& Value) {
    // Any number other than 0 counts as true.
    static_cast<TBindArtifactItem&>(Obj).State = Value.AsInt64() != 0;
  };
  PublishItem<TBindArtifactItem>(
      "TBindArtifactItem", nullptr,
      {TextProp<TBindArtifactItem>(
           "ID", [](TBindArtifactItem& I) { return I.ID; }, [](TBindArtifactItem& I, const String& V) { I.ID = V; }),
       std::move(state)});
}

}  // namespace

void PublishBindComponentClasses() {
  // A static local is initialised once, even when several threads arrive together, so repeated
  // calls register nothing again and return after the first has finished.
  static const bool published = [] {
    PublishExpressionItems();
    PublishArtifactItems();
    // The root of the binding components here: the null parent ends the chain of registered
    // classes. Category goes through its accessors, so whatever SetCategory does also happens when
    // the property is set by name.
    const TClassInfo& contained = Publish<TContainedBindComponent>(
        "TContainedBindComponent", nullptr,
        {TextProp<TContainedBindComponent>(
             "Category", [](TContainedBindComponent& B) { return B.Category(); },
             [](TContainedBindComponent& B, const String& V) { B.SetCategory(V); }),
         ComponentReferenceProp("ControlComponent", "TComponent", &TContainedBindComponent::ControlComponent,
                                &TContainedBindComponent::SetControlComponent)});
    const TClassInfo& common = Publish<TCommonBindComponent>(
        "TCommonBindComponent", &contained,
        {ComponentReferenceProp("SourceComponent", "TComponent", &TCommonBindComponent::SourceComponent,
                                &TCommonBindComponent::SetSourceComponent),
         TextProp<TCommonBindComponent>(
             "SourceMemberName", [](TCommonBindComponent& B) { return B.GetSourceMemberName(); },
             [](TCommonBindComponent& B, const String& V) { B.SetSourceMemberName(V); })});
    const TClassInfo& expression = Publish<TCustomBindExpression>(
        "TCustomBindExpression", &common,
        {TextProp<TCustomBindExpression>(
             "ControlExpression", [](TCustomBindExpression& B) { return B.ControlExpression(); },
             [](TCustomBindExpression& B, const String& V) { B.SetControlExpression(V); }),
         TextProp<TCustomBindExpression>(
             "SourceExpression", [](TCustomBindExpression& B) { return B.SourceExpression(); },
             [](TCustomBindExpression& B, const String& V) { B.SetSourceExpression(V); }),
         DirectionProp<TCustomBindExpression>()});
    // The classes without Custom in their names add no properties; they are registered so that
    // they can be found and made under their own names.
    Publish<TBindExpression>("TBindExpression", &expression);
    const TClassInfo& exprItems =
        Publish<TCustomBindExprItems>("TCustomBindExprItems", &common,
                                      {CollectionProp("FormatExpressions", &TCustomBindExprItems::FormatExpressions),
                                       CollectionProp("ClearExpressions", &TCustomBindExprItems::ClearExpressions)});
    Publish<TBindExprItems>("TBindExprItems", &exprItems);
    // Derives from the common class and not from TCustomBindExprItems, so the format and clear
    // collections are registered again for this class's own members.
    const TClassInfo& link =
        Publish<TCustomBindLink>("TCustomBindLink", &common,
                                 {CollectionProp("FormatExpressions", &TCustomBindLink::FormatExpressions),
                                  CollectionProp("ParseExpressions", &TCustomBindLink::ParseExpressions),
                                  CollectionProp("ClearExpressions", &TCustomBindLink::ClearExpressions)});
    Publish<TBindLink>("TBindLink", &link);
    const TClassInfo& position = Publish<TCustomBindPosition>(
        "TCustomBindPosition", &common,
        {CollectionProp("PosControlExpressions", &TCustomBindPosition::PosControlExpressions),
         CollectionProp("PosSourceExpressions", &TCustomBindPosition::PosSourceExpressions),
         CollectionProp("PosClearExpressions", &TCustomBindPosition::PosClearExpressions)});
    Publish<TBindPosition>("TBindPosition", &position);
    const TClassInfo& list = Publish<TCustomBindList>(
        "TCustomBindList", &common,
        {CollectionProp("FormatExpressions", &TCustomBindList::FormatExpressions),
         CollectionProp("FormatControlExpressions", &TCustomBindList::FormatControlExpressions),
         CollectionProp("ClearControlExpressions", &TCustomBindList::ClearControlExpressions)});
    Publish<TBindList>("TBindList", &list);
    // Builds on the list class: only the position and parse collections are new, and the three
    // collections for formatting and clearing come with the parent.
    const TClassInfo& listLink = Publish<TCustomBindListLink>(
        "TCustomBindListLink", &list,
        {CollectionProp("PosControlExpressions", &TCustomBindListLink::PosControlExpressions),
         CollectionProp("PosSourceExpressions", &TCustomBindListLink::PosSourceExpressions),
         CollectionProp("ParseExpressions", &TCustomBindListLink::ParseExpressions)});
    Publish<TBindListLink>("TBindListLink", &listLink);
    const TClassInfo& grid = Publish<TCustomBindGrid>(
        "TCustomBindGrid", &common,
        {CollectionProp("FormatControlExpressions", &TCustomBindGrid::FormatControlExpressions),
         CollectionProp("ClearControlExpressions", &TCustomBindGrid::ClearControlExpressions)});
    const TClassInfo& gridList = Publish<TCustomBindGridList>(
        "TCustomBindGridList", &grid, {CollectionProp("ColumnExpressions", &TCustomBindGridList::ColumnExpressions)});
    Publish<TBindGridList>("TBindGridList", &gridList);
    // A sibling of TCustomBindGridList, not its child. ColumnExpressions is not part of the shared
    // grid parent, so each of the two registers its own.
    const TClassInfo& gridLink = Publish<TCustomBindGridLink>(
        "TCustomBindGridLink", &grid,
        {CollectionProp("PosControlExpressions", &TCustomBindGridLink::PosControlExpressions),
         CollectionProp("PosSourceExpressions", &TCustomBindGridLink::PosSourceExpressions),
         CollectionProp("ColumnExpressions", &TCustomBindGridLink::ColumnExpressions)});
    Publish<TBindGridLink>("TBindGridLink", &gridLink);
    // The lambdas spell out their return type because without it they would return a collection by
    // value, and would not fit the function pointer that OwnedCollectionProp takes.
    const TClassInfo& bindingsList = Publish<TCustomBindingsList>(
        "TCustomBindingsList", nullptr,
        {OwnedCollectionProp<TCustomBindingsList>("Methods",
                                                  [](TCustomBindingsList& L) -> TCollection& { return L.Methods(); }),
         OwnedCollectionProp<TCustomBindingsList>(
             "OutputConverters", [](TCustomBindingsList& L) -> TCollection& { return L.OutputConverters(); })});
    Publish<TBindingsList>("TBindingsList", &bindingsList);
    // The parent is registered while the arguments are evaluated, so it is in place before
    // TBindScope itself is registered.
    Publish<TBindScope>(
        "TBindScope",
        &Publish<TCustomBindScope>("TCustomBindScope", nullptr,
                                   {ComponentReferenceProp("Component", "TComponent", &TCustomBindScope::Component,
                                                           &TCustomBindScope::SetComponent)}));
    return true;
  }();
  (void)published;
}

}  // namespace skarrow
