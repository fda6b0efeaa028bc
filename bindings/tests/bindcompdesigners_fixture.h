// What the designer tests share: the package's registries started with the
// designers registered, bindings whose every collection holds one item
// named after its collection, and one line of text per expression record
// and per collection that says everything the editors read of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/bindcompdesign.h"
#include "bindings/bindcompdesigners.h"
#include "bindings/wirebench.h"
#include "platform/skarrow/bindclasses.h"
#include "testing/bindrecorder.h"
#include "testing/startedunits.h"

namespace wirebench::testing {

using skarrow::BindClassOf;
using skarrow::GetBindCompDesigner;
using skarrow::IValue;
using skarrow::MakeValue;
using skarrow::TBindCall;
using skarrow::TBindExpression;
using skarrow::TBindExprItems;
using skarrow::TBindGridLink;
using skarrow::TBindGridList;
using skarrow::TBindingsList;
using skarrow::TBindLink;
using skarrow::TBindList;
using skarrow::TBindListLink;
using skarrow::TBindPosition;
using skarrow::TClassInfo;
using skarrow::TCommonBindComponent;
using skarrow::TExpressionDirection;
using skarrow::TValue;

class BindCompDesignersTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A binding of class T driving Edit1 from Source1's member "Member", each
  // of its collections (and of its columns) filled with one item whose
  // control expression is the collection's property name; columns take the
  // source member "Name".
  template <class T>
  T& MakeBinding() {
    auto* binding = new T(owner_.get());
    Fill(*binding);
    return *binding;
  }
  // The designer the framework finds for the binding's class.
  static ComPtr<IBindCompDesigner> DesignerOf(TContainedBindComponent& Binding);

  // "<collection>[<name>] <control>/<source> <control scope>|<source scope>
  // a<assign kind> <operations> k<control kind>,<source kind>[@<column>]":
  // the operations are T (assign to control), S (assign to source), c and s
  // (evaluate control and source), w and w (the two saves), "-" for each
  // missing; the kinds are those the binding saw when the record's control
  // and source were evaluated.
  std::string RecordLine(const TBindCompDesignExpression& Record, TCommonBindComponent& Binding);
  std::vector<std::string> RecordLines(const std::vector<TBindCompDesignExpression>& Records,
                                       TCommonBindComponent& Binding);
  // "<name>=<property of the collection>[@<parent's index>][ (collections)]".
  static std::vector<std::string> CollectionLines(const std::vector<TBindCompDesignExpressionCollection>& Collections,
                                                  TCommonBindComponent& Binding);

  TComponent* Control() const { return control_; }

  // The package's units through its registries.
  std::optional<::testing::TStartedUnits> Units;

  // Sees the operations the records start, in place of the engine.
  ::testing::BindOperationRecorder Recorder;
  TComponent* Source() const { return source_; }

 private:
  void Fill(TCommonBindComponent& Binding);

  std::unique_ptr<TComponent> owner_;
  TComponent* control_ = nullptr;
  TComponent* source_ = nullptr;
};

}  // namespace wirebench::testing
