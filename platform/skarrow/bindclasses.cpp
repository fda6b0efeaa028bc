#include "platform/skarrow/bindclasses.h"

namespace skarrow {

namespace {

template <class T>
const TClassInfo& Publish(const char* Name, const TClassInfo* Parent) {
  return pantil::RegisterClassInfo(typeid(T),
                                   {Name, Parent, {}, [](TComponent* Owner) -> TComponent* { return new T(Owner); }});
}

}  // namespace

void PublishBindComponentClasses() {
  static const bool published = [] {
    const TClassInfo& contained = Publish<TContainedBindComponent>("TContainedBindComponent", nullptr);
    const TClassInfo& common = Publish<TCommonBindComponent>("TCommonBindComponent", &contained);
    Publish<TBindExpression>("TBindExpression", &Publish<TCustomBindExpression>("TCustomBindExpression", &common));
    Publish<TBindExprItems>("TBindExprItems", &Publish<TCustomBindExprItems>("TCustomBindExprItems", &common));
    Publish<TBindLink>("TBindLink", &Publish<TCustomBindLink>("TCustomBindLink", &common));
    Publish<TBindPosition>("TBindPosition", &Publish<TCustomBindPosition>("TCustomBindPosition", &common));
    const TClassInfo& list = Publish<TCustomBindList>("TCustomBindList", &common);
    Publish<TBindList>("TBindList", &list);
    Publish<TBindListLink>("TBindListLink", &Publish<TCustomBindListLink>("TCustomBindListLink", &list));
    const TClassInfo& grid = Publish<TCustomBindGrid>("TCustomBindGrid", &common);
    Publish<TBindGridList>("TBindGridList", &Publish<TCustomBindGridList>("TCustomBindGridList", &grid));
    Publish<TBindGridLink>("TBindGridLink", &Publish<TCustomBindGridLink>("TCustomBindGridLink", &grid));
    const TClassInfo& bindingsList = Publish<TCustomBindingsList>("TCustomBindingsList", nullptr);
    Publish<TBindingsList>("TBindingsList", &bindingsList);
    return true;
  }();
  (void)published;
}

}  // namespace skarrow
