#include "translation/ide/uvooptionformdesignerpage.h"

#include "platform/pantil/controls_place.h"
#include "translation/model/uvointoptionprop.h"

namespace uvohost {

using namespace pantil;

namespace {

const String kClassName = u"TUVOFormDesignerOptionPage";

template <class T>
T* Bound(TComponent* Owner, TWinControl* Parent, const String& Name, const TRect& Bounds, const String& Field) {
  T* control = Place<T>(Owner, Parent, Name, Bounds);
  control->SetPropSet(uvobase::UVOINTOptionProps->FormDesignerPropSet);
  control->SetPropName(Field);
  return control;
}

// A grid size's edit with its label to the left.
hostkit::TPropEdit* AddSize(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption,
                            Integer Top, const String& Field) {
  auto* label = Place<TLabel>(Owner, Parent, Name + u"Label", Bounds(170, Top + 4, 90, 13));
  label->SetCaption(Caption);
  return Bound<hostkit::TPropEdit>(Owner, Parent, Name, Bounds(264, Top, 41, 21), Field);
}

}  // namespace

TUVOFormDesignerOptionPage::TUVOFormDesignerOptionPage(TComponent* AOwner)
    : TUVOOptionPage(AOwner, u"翻译工具选项.窗体设计器", 7315, 330, 80) {
  gbFormDesigner = Place<TGroupBox>(this, this, u"gbFormDesigner", Bounds(8, 8, 313, 65));
  gbFormDesigner->SetCaption(u" 窗体设计器 ");
  pcbDisplayGrid =
      Bound<hostkit::TPropCheckBox>(this, gbFormDesigner, u"pcbDisplayGrid", Bounds(12, 20, 150, 17), u"Display Grid");
  pcbDisplayGrid->SetCaption(u"显示网格(&G)");
  pcbSnapToGrid =
      Bound<hostkit::TPropCheckBox>(this, gbFormDesigner, u"pcbSnapToGrid", Bounds(12, 40, 150, 17), u"Snap to Grid");
  pcbSnapToGrid->SetCaption(u"吸附网格(&P)");
  ebGridSizeX = AddSize(this, gbFormDesigner, u"ebGridSizeX", u"表格尺寸X(&X): ", 14, u"Grid Size X");
  ebGridSizeY = AddSize(this, gbFormDesigner, u"ebGridSizeY", u"表格尺寸Y(&Y): ", 38, u"Grid Size Y");
}

namespace uvooptionformdesignerpage {

void Initialize() {
  RegisterOptionPage<TUVOFormDesignerOptionPage>(kClassName);
}

void Finalize() {
  UnregisterOptionPage(kClassName);
}

}  // namespace uvooptionformdesignerpage

}  // namespace uvohost
