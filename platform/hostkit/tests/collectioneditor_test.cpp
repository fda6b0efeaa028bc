/*
 * Tests the collection editor and the registry of component editors against a form designer
 * working on a small component tree. Commands run on the editor change the collection, and the
 * checks read the new item order, the designer's selection and its count of modifications. The
 * fixture registers the holder classes before a test and unregisters them after, since these
 * registrations are shared beyond one test.
 */
#include "platform/hostkit/ide/collectioneditor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hostkit/ide/designeditors.h"
#include "testing/answerer.h"

namespace hostkit {
namespace {

// A component with one collection of plain items, published so designers
// and editors find it by class.
class TListHolder : public TComponent {
 public:
  explicit TListHolder(TComponent* AOwner) : TComponent(AOwner) {}
  pantil::TOwnedCollection Items{this, pantil::TCollection::ItemClassOf<pantil::TCollectionItem>()};
};
// Adds nothing to its base; it gives the registry tests a class one step further down.
class TDerivedHolder : public TListHolder {
 public:
  using TListHolder::TListHolder;
};
class TDerivedHolderEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
};
class THolderBaseEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
};

// Joins the item IDs in list order. An ID stays with its item when the item moves, so "1203" means
// the first item now stands third. IDs of one digit keep the text unambiguous.
std::string CollectionItemOrder(const pantil::TCollection& Collection) {
  std::string ids;
  for (Integer i = 0; i < Collection.Count(); ++i) ids += std::to_string(Collection.Items(i)->ID());
  return ids;
}

class CollectionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base is registered first because the derived class's entry points to it; TearDown
    // removes them in the opposite order, after the editors registered for them.
    const pantil::TClassInfo& holder = pantil::RegisterClassInfo(typeid(TListHolder), {"TListHolder", nullptr, {}, {}});
    pantil::RegisterClassInfo(typeid(TDerivedHolder), {"TDerivedHolder", &holder, {}, {}});
    root_.SetName(u"Form1");
    holder_ = new TListHolder(&root_);
    holder_->SetName(u"Holder1");
    // designer_ holds the reference; the plain pointer is kept to read ModifiedCount from the
    // class itself.
    designer_ = ComPtr<IDesigner>(designerObject_ = new TFormDesigner(&root_, String()));
  }
  void TearDown() override {
    UnregisterDesignEditors();
    pantil::UnregisterClassInfo(typeid(TDerivedHolder));
    pantil::UnregisterClassInfo(typeid(TListHolder));
  }
  // Asks for the editor of the holder's collection; repeated calls in one test can return the same
  // editor.
  TCollectionEditor& Open(TColOptions Options) {
    return *ShowCollectionEditorClass(designer_, CollectionEditorClassOf<TCollectionEditor>(), holder_, &holder_->Items,
                                      u"Items", Options);
  }
  // Clears the earlier selection first, so exactly the given rows end up selected.
  void Choose(TCollectionEditor& Editor, std::initializer_list<Integer> Rows) {
    for (Integer i = 0; i < Editor.ListView1->Items().Count(); ++i)
      Editor.ListView1->Items().Item(i)->SetSelected(false);
    for (const Integer row : Rows) Editor.ListView1->Items().Item(row)->SetSelected(true);
  }

  ::testing::ApplicationScope application_;
  // Members are destroyed in reverse order: the designer reference is dropped before root_, and
  // application_, declared first, goes last.
  TComponent root_{nullptr};
  TListHolder* holder_ = nullptr;
  TFormDesigner* designerObject_ = nullptr;
  ComPtr<IDesigner> designer_;
};

TEST_F(CollectionEditorTest, CommandsAddDeleteAndMoveAsTheOptionsAllowAndTellTheDesigner) {
  TCollectionEditor& editor = Open({coAdd, coDelete, coMove});
  // The second request passes no options, yet the adds that follow still work, so it does not
  // withdraw what the first one allowed.
  EXPECT_EQ(&Open({}), &editor);  // one editor per collection
  for (int i = 0; i < 4; ++i) editor.AddCmd->Execute();
  EXPECT_EQ(CollectionItemOrder(holder_->Items), "0123");
  EXPECT_EQ(editor.ListView1->Items().Item(3)->Caption(), u"3 - TCollectionItem");
  // Adding selects the new item in the designer, so the last one added is selected here.
  EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{holder_->Items.Items(3)});

  Choose(editor, {1, 2});
  // Rows 1 and 2 move as a block above item 0, and the selection follows the items, as the next
  // moves rely on it.
  editor.MoveUpCmd->Execute();
  EXPECT_EQ(CollectionItemOrder(holder_->Items), "1203");
  editor.MoveUpCmd->Execute();  // already at the top: nothing moves
  EXPECT_EQ(CollectionItemOrder(holder_->Items), "1203");
  editor.MoveDownCmd->Execute();
  // The first move down restores "0123"; this one carries items 1 and 2 past item 3.
  editor.MoveDownCmd->Execute();
  EXPECT_EQ(CollectionItemOrder(holder_->Items), "0312");
  // Dropping on row 0 puts the selected items 1 and 2 in front of item 0.
  editor.DropOnRow(editor.ListView1->Items().Item(0));
  EXPECT_EQ(CollectionItemOrder(holder_->Items), "1203");
  editor.DeleteCmd->Execute();
  EXPECT_EQ(CollectionItemOrder(holder_->Items), "03");
  // After a delete the designer selects the component that owns the collection.
  EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{holder_});
  // Four adds, one move up, two moves down, one drop and one delete make nine; the move up that
  // changed nothing is not counted.
  EXPECT_EQ(designerObject_->ModifiedCount(), 9);
}

TEST_F(CollectionEditorTest, WithoutOptionsNothingChangesAndTheEditorGoesWithItsComponent) {
  // Added directly to the collection, not by a command, so the designer's count stays at 0.
  holder_->Items.Add();
  TCollectionEditor& editor = Open({});
  Choose(editor, {0});
  editor.UpdateCommands();
  EXPECT_FALSE(editor.AddCmd->Enabled());
  EXPECT_FALSE(editor.DeleteCmd->Enabled());
  EXPECT_FALSE(editor.DragOverRow(nullptr));
  // Executing a disabled command has no effect, so the item count and the modification count
  // checked below stay as they were.
  editor.AddCmd->Execute();
  editor.DeleteCmd->Execute();
  EXPECT_EQ(holder_->Items.Count(), 1);
  EXPECT_EQ(designerObject_->ModifiedCount(), 0);

  // Deleting the component takes its collection along, so the open editor has to let go of the
  // collection and empty its list at once.
  delete holder_;
  EXPECT_EQ(editor.Collection(), nullptr);
  EXPECT_EQ(editor.ListView1->Items().Count(), 0);
  // The editor is released while messages are processed, so the editor reference must not be used
  // after this.
  pantil::Application->ProcessMessages();
  // Released: a new request makes a new editor.
  holder_ = new TListHolder(&root_);
  EXPECT_EQ(Open({}).Collection(), &holder_->Items);
}

TEST_F(CollectionEditorTest, AComponentsEditorIsTheLatestRegisteredForItsNearestClass) {
  auto* derived = new TDerivedHolder(&root_);
  // With no editor registered for the class or its base, the result is null.
  EXPECT_EQ(GetComponentEditor(derived, designer_), nullptr);
  const pantil::TClassInfo* holderClass = pantil::GetClassInfo(typeid(TListHolder));
  RegisterComponentEditor(holderClass, ComponentEditorClassOf<THolderBaseEditor>());
  RegisterComponentEditor(pantil::GetClassInfo(typeid(TDerivedHolder)), ComponentEditorClassOf<TDerivedHolderEditor>());
  // Registered after the derived class's editor to show that a nearer class wins over a later
  // registration for its base.
  RegisterComponentEditor(holderClass, ComponentEditorClassOf<THolderBaseEditor>());
  const std::unique_ptr<TComponentEditor> editor = GetComponentEditor(derived, designer_);
  ASSERT_TRUE(dynamic_cast<TDerivedHolderEditor*>(editor.get()));
  EXPECT_EQ(editor->Component(), derived);
  EXPECT_EQ(editor->Designer(), designer_.get());
  EXPECT_TRUE(dynamic_cast<THolderBaseEditor*>(GetComponentEditor(holder_, designer_).get()));
  // The root is a plain TComponent, and neither registered class is one of its bases.
  EXPECT_EQ(GetComponentEditor(&root_, designer_), nullptr);

  std::vector<String> names;
  designer_->GetComponentNames(pantil::GetClassInfo(typeid(TListHolder)),
                               [&names](const String& Name) { names.push_back(Name); });
  // A search by the base class also finds the derived component, which was not given a name and so
  // appears as empty text.
  EXPECT_EQ(names, (std::vector<String>{u"Holder1", u""}));
  // Component names are matched without regard to letter case.
  EXPECT_EQ(designer_->GetComponent(u"holder1"), holder_);
  EXPECT_EQ(designer_->GetComponent(u""), derived);  // not the designer's own watcher
}

}  // namespace
}  // namespace hostkit
