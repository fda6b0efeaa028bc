/*
 * Checks collections from two sides: as properties streamed through forms, and as live containers,
 * together with the class groups kept beside them. The fixture publishes a holder and its item
 * class, so the reader can build a form from text and the writer can turn it back. Text goes
 * through the binary form in both directions, and comparing the final text shows whether order or
 * values were lost. The remaining tests need no published collection classes: they work on item
 * identifiers, change notices, group parents and group handlers directly.
 */
#include "platform/pantil/classes_collections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_groups.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"

namespace pantil {
namespace {

class TColumnItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  String Title;
  Int64 Width = 0;
};

class TColumnHolder : public TComponent {
 public:
  explicit TColumnHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // The holder passes itself as the collection's owner, which the streaming test reads back
  // through Owner().
  TOwnedCollection Columns{this, TCollection::ItemClassOf<TColumnItem>()};
};

// Publishes TColumnHolder (Columns) and TColumnItem (Title, Width).
class CollectionStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TPropInfo title;
    title.Name = "Title";
    title.Kind = tkString;
    title.Get = [](TPersistent& Obj) { return Variant(static_cast<TColumnItem&>(Obj).Title); };
    title.Set = [](TPersistent& Obj, const Variant& Value) { static_cast<TColumnItem&>(Obj).Title = Value.AsString(); };
    TPropInfo width;
    width.Name = "Width";
    width.Kind = tkInteger;
    // The width goes through the Variant as a 64-bit integer, the same type as the field, so
    // nothing is narrowed on the way.
    width.Get = [](TPersistent& Obj) { return Variant::OfInteger(varInt64, static_cast<TColumnItem&>(Obj).Width); };
    width.Set = [](TPersistent& Obj, const Variant& Value) { static_cast<TColumnItem&>(Obj).Width = Value.AsInt64(); };
    RegisterClassInfo(typeid(TColumnItem), {"TColumnItem", nullptr, {title, width}, nullptr});
    TPropInfo columns;
    columns.Name = "Columns";
    columns.Kind = tkClass;
    // A class property has no setter here. The reader fills the collection that this getter
    // returns, so it must hand out the holder's own object and not a copy.
    columns.GetObject = [](TPersistent& Obj) -> TPersistent* { return &static_cast<TColumnHolder&>(Obj).Columns; };
    RegisterClassInfo(typeid(TColumnHolder),
                      {"TColumnHolder", nullptr, {columns}, [](TComponent* Owner) -> TComponent* {
                         return new TColumnHolder(Owner);
                       }});
  }
  void TearDown() override {
    UnregisterClassInfo(typeid(TColumnItem));
    UnregisterClassInfo(typeid(TColumnHolder));
  }

  static std::string FormText(TComponent& Root) {
    TStringStream binary;
    {
      // The inner scope ends the writer before the stream is rewound. No flush is called here, so
      // its buffered bytes have to reach the stream by the end of the scope.
      TWriter writer(binary, 64);
      writer.WriteSignature();
      writer.WriteUTF8Str(Root.ClassName());
      writer.WriteUTF8Str(Root.Name());
      writer.WriteProperties(Root);
      // Two ends are needed: the first closes the property list, the second the list of child
      // components, which is empty here.
      writer.WriteListEnd();
      writer.WriteListEnd();
    }
    // Writing left the position at the end, and the converter reads from the current position.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(binary, text);
    return text.DataString();
  }

  // With a null root the reader creates the component itself, and the caller takes ownership of
  // it.
  static std::unique_ptr<TComponent> ReadForm(const std::string& Text) {
    TStringStream in(Text), binary;
    ObjectTextToBinary(in, binary);
    binary.SetPosition(0);
    TReader reader(binary, 64);
    return std::unique_ptr<TComponent>(reader.ReadRootComponent(nullptr));
  }
};

TEST_F(CollectionStreamTest, ItemsTravelThroughAFormBothWaysInTheirOrder) {
  const std::string form =
      "object Grid: TColumnHolder\r\n"
      "  Columns = <\r\n"
      "    item\r\n"
      "      Title = 'Name'\r\n"
      "      Width = 120\r\n"
      "    end\r\n"
      "    item\r\n"
      "      Title = 'Size'\r\n"
      "      Width = 40\r\n"
      "    end>\r\n"
      "end\r\n";
  const std::unique_ptr<TComponent> root = ReadForm(form);
  auto& holder = static_cast<TColumnHolder&>(*root);
  ASSERT_EQ(holder.Columns.Count(), 2);
  EXPECT_EQ(static_cast<TColumnItem*>(holder.Columns.Items(0))->Title, u"Name");
  EXPECT_EQ(static_cast<TColumnItem*>(holder.Columns.Items(1))->Width, 40);
  EXPECT_EQ(holder.Columns.Owner(), &holder);
  EXPECT_EQ(FormText(holder), form);

  // Reading replaces what the collection held; an empty one travels too.
  holder.Columns.Items(1)->SetIndex(0);
  // The text is taken after the swap and read back into the same holder. Two items at the end, not
  // four, show that the old ones were dropped first.
  const std::string swapped = FormText(holder);
  TStringStream in(swapped), binary;
  ObjectTextToBinary(in, binary);
  binary.SetPosition(0);
  TReader reader(binary, 64);
  reader.ReadRootComponent(&holder);
  ASSERT_EQ(holder.Columns.Count(), 2);
  EXPECT_EQ(static_cast<TColumnItem*>(holder.Columns.Items(0))->Title, u"Size");
  holder.Columns.Clear();
  // An empty collection is still written, as <>, so that reading it can empty a collection that
  // held items.
  EXPECT_EQ(FormText(holder), "object Grid: TColumnHolder\r\n  Columns = <>\r\nend\r\n");
  EXPECT_EQ(
      static_cast<TColumnHolder&>(*ReadForm("object Grid: TColumnHolder\r\n  Columns = <>\r\nend\r\n")).Columns.Count(),
      0);
}

TEST_F(CollectionStreamTest, ACollectionValueForAnotherPropertyIsAnError) {
  EXPECT_THROW(ReadForm("object Grid: TColumnHolder\r\n  Columns = 3\r\nend\r\n"), EReadError);
}

TEST(CollectionTest, ItemsKeepTheirIdentifiersAndLeaveWhenFreedOrMoved) {
  TCollection columns(TCollection::ItemClassOf<TColumnItem>());
  int changes = 0;
  columns.OnChanged = [&changes](TCollection&, TCollectionItem*) { ++changes; };
  TCollectionItem* first = columns.Add();
  TCollectionItem* second = columns.Add();
  TCollectionItem* inserted = columns.Insert(0);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(inserted->Index(), 0);
  // Identifiers follow the order of creation, not position: the two added items got 0 and 1, so
  // the inserted one gets 2 although it stands at index 0.
  EXPECT_EQ(inserted->ID(), 2);
  EXPECT_EQ(columns.FindItemID(1), second);
  EXPECT_THROW(columns.Items(3), EListError);
  EXPECT_THROW(first->SetIndex(3), EListError);

  // Freeing an item takes it out of its collection, so the collection holds no dangling pointer
  // and identifier 0 is no longer found.
  delete first;
  EXPECT_EQ(columns.Count(), 2);
  EXPECT_EQ(columns.FindItemID(0), nullptr);

  TCollection other(TCollection::ItemClassOf<TColumnItem>());
  second->SetCollection(&other);
  EXPECT_EQ(second->Index(), 0);
  EXPECT_EQ(columns.Count(), 1);
  // The moved item gets a new identifier from its new collection: it was 1 in columns and is 0
  // here.
  EXPECT_EQ(other.Items(0)->ID(), 0);

  columns.BeginUpdate();
  columns.Add();
  columns.Delete(0);
  // Three additions, one freed item and one item moved away make 5. The add and delete inside the
  // update are held back, and EndUpdate reports them as a single change, making 6.
  EXPECT_EQ(changes, 5);
  columns.EndUpdate();
  EXPECT_EQ(changes, 6);
  ASSERT_EQ(columns.Count(), 1);
  // Identifiers are not used again: 0 and 1 have left the collection, yet the newest item got 3.
  EXPECT_EQ(columns.Items(0)->ID(), 3);
}

struct GroupChangeCase {
  Integer group;
  Integer ancestor;
  bool inherits;
};

TEST(ClassGroupTest, GroupsInheritAlongTheirParentsAndHandlersHearChanges) {
  SetClassGroupParent(11, 10);
  SetClassGroupParent(12, 11);
  // Group 12 reaches 10 through 11, but not the other way round. Group 13 has no parent set and
  // still inherits from the base group.
  const GroupChangeCase cases[] = {
      {12, 10, true}, {12, 12, true}, {10, 12, false}, {13, 10, false}, {13, kBaseClassGroup, true}};
  for (const GroupChangeCase& c : cases) EXPECT_EQ(GroupInherits(c.group, c.ancestor), c.inherits) << c.group;
  // These two groups are each other's parent. A search for 23 goes from 21 to 22 and back to 21,
  // so it has to notice the loop and stop.
  SetClassGroupParent(21, 22);
  SetClassGroupParent(22, 21);
  EXPECT_FALSE(GroupInherits(21, 23));

  // Published anew for each run: a class that was unpublished leaves its
  // group behind, so one published later at the same address starts without.
  struct TGroupedBase {};
  struct TGroupedDerived {};
  const TClassInfo& base = RegisterClassInfo(typeid(TGroupedBase), {"TGroupedBase", nullptr, {}, nullptr});
  const TClassInfo& derived = RegisterClassInfo(typeid(TGroupedDerived), {"TGroupedDerived", &base, {}, nullptr});
  // The derived class never gets a group of its own. It reports the base group until its base
  // class is given 12, and then reports 12.
  EXPECT_EQ(ClassGroupOf(derived), kBaseClassGroup);
  SetClassGroupOf(base, 12);
  EXPECT_EQ(ClassGroupOf(derived), 12);
  EXPECT_TRUE(GroupInherits(12, ClassGroupOf(derived)));
  UnregisterClassInfo(typeid(TGroupedDerived));
  UnregisterClassInfo(typeid(TGroupedBase));

  // Static storage lets the handlers use the vector without a capture. It is cleared because it
  // would otherwise keep its values when the test runs again in the same process.
  static std::vector<Integer> heard;
  heard.clear();
  const TGroupChangeProc hear = [](Integer Group) { heard.push_back(Group); };
  const TGroupChangeProc hearNegated = [](Integer Group) { heard.push_back(-Group); };
  NotifyGroupChange(hear);
  NotifyGroupChange(hearNegated);
  GroupChanged(4);
  UnnotifyGroupChange(hear);
  GroupChanged(5);
  UnnotifyGroupChange(hearNegated);
  GroupChanged(6);
  // Change 4 reaches both handlers in the order they were added, change 5 only the negating one
  // that is left, and change 6 nobody.
  EXPECT_EQ(heard, (std::vector<Integer>{4, -4, -5}));
}

}  // namespace
}  // namespace pantil
