/*
 * Copies live controls through a stream and puts them under a different owner and parent. The
 * standard classes are published first, since the reader creates components by class name. Writer
 * and reader must agree on the framing: a signature and a component, repeated, with one list end
 * after the last.
 */
#include "platform/pantil/classes_parent.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

// Live components written as a designer copies them and read back into
// another owner and parent: each read component is named by the handler,
// joins the parent, keeps its properties and brings its child controls.
TEST(ComponentsStreamTest, LiveComponentsReadBackIntoAnOwnerAndParentNamedByTheHandler) {
  testing::ApplicationScope app;
  PublishStandardClasses();
  TComponent source(nullptr);
  auto* panel = new TPanel(&source);
  panel->SetName(u"Panel1");
  panel->SetTag(7);
  auto* button = new TButton(&source);
  button->SetName(u"Button1");
  button->SetParent(panel);
  auto* label = new TLabel(&source);
  label->SetName(u"Label1");

  TMemoryStream stream;
  {
    TWriter writer(stream, 64);
    // The button is not listed. It travels as a child of the panel, even though its owner is the
    // source component.
    for (TComponent* component : std::vector<TComponent*>{panel, label}) {
      writer.WriteSignature();
      writer.WriteComponent(*component);
    }
    // Ends the sequence, so the reader knows that no further component follows.
    writer.WriteListEnd();
  }
  stream.SetPosition(0);

  TComponent target(nullptr);
  auto* parent = new TPanel(&target);
  parent->SetName(u"Host");
  std::vector<TComponent*> read;
  // The buffer of 16 bytes is smaller than the data, so reading has to refill it inside values.
  TReader reader(stream, 16);
  reader.OnSetName = [](TReader&, TComponent* Component, String& Name) {
    // A question mark would show up in the name of anything that is not a control, so the expected
    // names also prove what the handler was given.
    Name = u"Copy" + Name + (dynamic_cast<TControl*>(Component) ? u"" : u"?");
  };
  reader.ReadComponents(&target, parent, [&read](TComponent* Component) { read.push_back(Component); });
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->Name(), u"CopyPanel1");
  EXPECT_EQ(read[0]->Tag(), 7);
  EXPECT_EQ(GetParentComponent(*read[0]), parent);
  EXPECT_EQ(read[1]->Name(), u"CopyLabel1");
  EXPECT_EQ(GetParentComponent(*read[1]), parent);
  auto* copy = dynamic_cast<TButton*>(target.FindComponent(u"Button1"));
  ASSERT_NE(copy, nullptr) << "children keep their names, owned by the owner";
  EXPECT_EQ(copy->Parent(), read[0]);
  EXPECT_EQ(stream.Position(), stream.Size()) << "the end marker read";
}

}  // namespace
}  // namespace pantil
