// What the road tests of the binding editors share: the package file the
// host loads, a form with a link in the host's form designer, and a click
// on a row of a list view.
#pragma once

#include <memory>
#include <vector>

#include "bindings/bindcompexpredit.h"
#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/utf8.h"
#include "platform/skarrow/bindclasses.h"

namespace wirebench {

inline String WirebenchPackage() {
  return rtl::Utf8ToString(WIREBENCH_FILE);
}

// A form with two edits and a link that drives Edit1 from Edit2's text,
// in the host's form designer.
struct RoadBindingForm {
  RoadBindingForm() {
    pantil::PublishStandardClasses();
    skarrow::PublishBindComponentClasses();
    root->SetName(u"Form1");
    edit1->SetName(u"Edit1");
    edit1->SetText(u"hello");
    edit2->SetName(u"Edit2");
    edit2->SetText(u"world");
    list->SetName(u"BindingsList1");
    link->SetName(u"BindLink1");
    link->SetBindingsList(list);
    link->SetControlComponent(edit1);
    link->SetSourceComponent(edit2);
    skarrow::TExpressionItem* format = link->FormatExpressions.AddExpression();
    format->ControlExpression = u"Text";
    format->SourceExpression = u"Text";
  }
  ~RoadBindingForm() {
    for (TBindCompExprDesigner* window : std::vector(OpenExprDesigners())) delete window;
  }

  std::unique_ptr<TComponent> root = std::make_unique<TComponent>(nullptr);
  pantil::TEdit* edit1 = new pantil::TEdit(root.get());
  pantil::TEdit* edit2 = new pantil::TEdit(root.get());
  skarrow::TBindingsList* list = new skarrow::TBindingsList(root.get());
  skarrow::TBindLink* link = new skarrow::TBindLink(root.get());
  ComPtr<hostkit::IDesigner> designer{new hostkit::TFormDesigner(root.get(), u"Software\\Kvw\\Designer")};
};

// A click in the middle of the list view's row Index.
inline void RoadClickRow(pantil::TListView& List, Integer Index) {
  const pantil::TRect bounds = List.Items()[Index]->DisplayRect(pantil::drBounds);
  const Integer y = (bounds.Top + bounds.Bottom) / 2;
  List.SimulateMouseDown(pantil::mbLeft, {}, 5, y);
  List.SimulateMouseUp(pantil::mbLeft, {}, 5, y);
}

}  // namespace wirebench
