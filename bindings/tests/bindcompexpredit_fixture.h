// What the expression editor tests share: the designers' fixture with a
// host designer on the bindings' form (named Form1) and the class library
// started, the editor opened, and its rows read as text.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bindcompdesigners_fixture.h"
#include "bindings/bindcompexpredit.h"
#include "testing/answerer.h"

namespace wirebench::testing {

class BindCompExprEditTest : public BindCompDesignersTest {
 protected:
  void SetUp() override {
    BindCompDesignersTest::SetUp();
    root_ = Control()->Owner();
    root_->SetName(u"Form1");
    designer_ =
        ComPtr<hostkit::IDesigner>(hostDesigner_ = new hostkit::TFormDesigner(root_, u"Software\\Kvw\\Designer"));
  }
  void TearDown() override {
    for (TBindCompExprDesigner* window : std::vector(OpenExprDesigners())) delete window;
    BindCompDesignersTest::TearDown();
  }

  // Opens the editor of Binding in the test's designer.
  TBindCompExprDesigner& Open(TContainedBindComponent& Binding) {
    ShowBindCompExprDesigner(designer_, &Binding);
    for (TBindCompExprDesigner* window : OpenExprDesigners())
      if (window->BindComp() == &Binding && window->Designer() == designer_) return *window;
    throw std::runtime_error("no window");
  }
  // "<caption>|<control>|<source>|<operation>" per row, "*" before the
  // selected one.
  static std::vector<std::string> ExprEditRows(const TBindCompExprDesigner& Window) {
    std::vector<std::string> rows;
    for (Integer i = 0; i < Window.ListView1->Items().Count(); ++i) {
      const pantil::TListItem* row = Window.ListView1->Items().Item(i);
      rows.push_back((row->Selected() ? "*" : "") + StringToUtf8(row->Caption()) + "|" +
                     StringToUtf8(row->SubItems().Strings(0)) + "|" + StringToUtf8(row->SubItems().Strings(1)) + "|" +
                     StringToUtf8(row->SubItems().Strings(2)));
    }
    return rows;
  }
  static void ExprEditSelectRow(TBindCompExprDesigner& Window, Integer Index) {
    Window.ListView1->SetSelected(Window.ListView1->Items().Item(Index));
    pantil::Application->ProcessMessages();
  }
  static void ExprEditType(pantil::TMemo& Memo, const std::u16string& Text) {
    for (Char c : Text) Memo.SimulateKeyPress(c);
  }

  ::testing::ApplicationScope application_;
  TComponent* root_ = nullptr;
  ComPtr<hostkit::IDesigner> designer_;
  hostkit::TFormDesigner* hostDesigner_ = nullptr;
};

}  // namespace wirebench::testing
