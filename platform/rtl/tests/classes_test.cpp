#include "platform/rtl/classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rtl {
namespace {

// --- TPersistent ---

class TColour : public TPersistent {
 public:
  int Value = 0;
  void Assign(const TPersistent& Source) override {
    if (const auto* other = dynamic_cast<const TColour*>(&Source))
      Value = other->Value;
    else
      TPersistent::Assign(Source);
  }
};

// Knows how to copy itself into a TColour, but not how to take anything.
class TPaint : public TPersistent {
 public:
  int Shade = 7;

 protected:
  void AssignTo(TPersistent& Dest) const override {
    if (auto* colour = dynamic_cast<TColour*>(&Dest))
      colour->Value = Shade;
    else
      TPersistent::AssignTo(Dest);
  }
};

class TShape : public TPersistent {
 public:
  void FailWithNil() const { AssignError(nullptr); }
};

TEST(PersistentTest, AssignFromOwnClassOrThroughSourceAssignTo) {
  TColour a, b;
  b.Value = 3;
  a.Assign(b);
  EXPECT_EQ(a.Value, 3);

  TPaint paint;
  a.Assign(paint);
  EXPECT_EQ(a.Value, 7);
}

TEST(PersistentTest, UnsupportedAssignNamesBothClasses) {
  TColour colour;
  TShape shape;
  TPaint paint;
  struct Case {
    const char* name;
    std::function<void()> assign;
    const char16_t* message;
  };
  const Case cases[] = {
      {"nobody knows how", [&] { shape.Assign(colour); }, u"Cannot assign a TColour to a TShape"},
      {"destination refuses, source refuses", [&] { colour.Assign(shape); }, u"Cannot assign a TShape to a TColour"},
      {"AssignTo only knows other targets", [&] { shape.Assign(paint); }, u"Cannot assign a TPaint to a TShape"},
      {"nil source", [&] { shape.FailWithNil(); }, u"Cannot assign a nil to a TShape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.assign();
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

// --- TComponent ---

using Log = std::vector<std::string>;

std::string Utf8(const String& s) {
  return StringToUtf8(s);
}

// Records the notifications it receives about other components and its
// destruction in a shared log, and holds a reference to another component
// that it drops when told of that one's removal. It is named before it joins
// its owner, so that the log can name it.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* AOwner, const char* name, Log& log) : TComponent(nullptr), log_(log) {
    SetName(ToString(name));
    if (AOwner) AOwner->InsertComponent(this);
  }
  ~TProbe() override { log_.push_back("free " + Utf8(Name()) + (Ref ? " holding " + Utf8(Ref->Name()) : "")); }

  void Link(TComponent* target) {
    Ref = target;
    target->FreeNotification(this);
  }

  TComponent* Ref = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (AComponent == this) return;
    log_.push_back(Utf8(Name()) + (Operation == opInsert ? " +" : " -") + Utf8(AComponent->Name()));
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
  }

 private:
  Log& log_;
};

TEST(ComponentTest, OwnerFreesOwnedComponentsLastFirst) {
  Log log;
  auto owner = std::make_unique<TProbe>(nullptr, "Form", log);
  auto* a = new TProbe(owner.get(), "A", log);
  new TProbe(owner.get(), "B", log);
  new TProbe(a, "A1", log);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1)->Name(), u"B");
  EXPECT_EQ(a->ComponentIndex(), 0);
  EXPECT_EQ(owner->ComponentIndex(), -1);
  // The owner passes each insertion on to the components it already owns.
  EXPECT_EQ(log, (Log{"Form +A", "A +B", "Form +B", "A +A1"}));

  log.clear();
  owner.reset();
  // Owned components that asked for no free notification go silently.
  EXPECT_EQ(log, (Log{"free Form", "free B", "free A", "free A1"}));
}

TEST(ComponentTest, OwnedComponentsAreMarkedDestroyingBeforeTheirDestructorsRun) {
  struct TFlagged : TComponent {
    TFlagged(TComponent* AOwner, bool& seen) : TComponent(AOwner), seen_(seen) {}
    ~TFlagged() override { seen_ = ComponentState().Contains(csDestroying); }
    bool& seen_;
  };
  bool childSaw = false;
  bool grandchildSaw = false;
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* child = new TFlagged(owner.get(), childSaw);
  new TFlagged(child, grandchildSaw);
  EXPECT_TRUE(owner->ComponentState().Empty());
  owner.reset();
  EXPECT_TRUE(childSaw);
  EXPECT_TRUE(grandchildSaw);
}

TEST(ComponentTest, DeletingAnOwnedComponentLeavesItsOwner) {
  Log log;
  auto owner = std::make_unique<TProbe>(nullptr, "Form", log);
  auto* a = new TProbe(owner.get(), "A", log);
  auto* b = new TProbe(owner.get(), "B", log);
  log.clear();
  delete a;
  EXPECT_EQ(log, (Log{"free A", "B -A", "Form -A"}));
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_EQ(b->ComponentIndex(), 0);
  EXPECT_EQ(owner->FindComponent(u"A"), nullptr);
  try {
    owner->Components(1);
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, u"List index out of bounds (1)");
  }
}

TEST(ComponentTest, FreeNotificationBetweenUnownedComponents) {
  Log log;
  auto source = std::make_unique<TProbe>(nullptr, "Source", log);
  auto view = std::make_unique<TProbe>(nullptr, "View", log);
  view->Link(source.get());
  EXPECT_TRUE(source->ComponentState().Contains(csFreeNotification));

  source.reset();
  EXPECT_EQ(view->Ref, nullptr);
  EXPECT_EQ(log, (Log{"free Source", "View -Source"}));

  // The link goes both ways, and is gone once one side is freed: freeing
  // the view first must not leave the source calling a freed component.
  log.clear();
  auto other = std::make_unique<TProbe>(nullptr, "Other", log);
  view->Link(other.get());
  view.reset();
  other.reset();
  EXPECT_EQ(log, (Log{"free View holding Other", "Other -View", "free Other"}));
}

TEST(ComponentTest, OwnerPassesRemovalOfAReferencedSiblingToAllItsComponents) {
  Log log;
  auto form = std::make_unique<TProbe>(nullptr, "Form", log);
  auto* grid = new TProbe(form.get(), "Grid", log);
  auto* data = new TProbe(form.get(), "Data", log);
  grid->Link(data);
  log.clear();
  // Data, the last, goes first, and the grid drops its reference before
  // being freed itself. Siblings need no link of their own: the owner passes
  // the removal on.
  form.reset();
  EXPECT_EQ(log, (Log{"free Form", "Grid -Data", "free Data", "free Grid"}));
}

// A probe that heeds only its links, as a form's bindings do.
class TLinkedProbe : public TProbe {
 public:
  TLinkedProbe(TComponent* AOwner, const char* name, Log& log) : TProbe(AOwner, name, log) { ListenToLinksOnly(); }
};

TEST(ComponentTest, AComponentThatListensToLinksOnlyHearsItsLinkedSiblingsAndNoOthers) {
  Log log;
  auto form = std::make_unique<TProbe>(nullptr, "Form", log);
  auto* edit = new TProbe(form.get(), "Edit", log);
  auto* label = new TProbe(form.get(), "Label", log);
  auto* binding = new TLinkedProbe(form.get(), "Binding", log);
  binding->Link(edit);
  log.clear();

  // Comings and goings of others reach the form and its listening
  // components only.
  auto* grid = new TProbe(form.get(), "Grid", log);
  delete grid;
  EXPECT_EQ(log,
            (Log{"Label +Grid", "Edit +Grid", "Form +Grid", "free Grid", "Label -Grid", "Edit -Grid", "Form -Grid"}));

  // A sibling it is linked to: the link tells it, even though both have the
  // same owner.
  log.clear();
  delete edit;
  EXPECT_EQ(binding->Ref, nullptr);
  EXPECT_EQ(log, (Log{"free Edit", "Binding -Edit", "Label -Edit", "Form -Edit"}));

  // Its own going is heard by the owner and the listening siblings; a
  // listening sibling linked to it hears it through the link as well.
  label->Link(binding);
  log.clear();
  delete binding;
  EXPECT_EQ(label->Ref, nullptr);
  EXPECT_EQ(log, (Log{"free Binding", "Label -Binding", "Label -Binding", "Form -Binding"}));
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(label->ComponentIndex(), 0);
}

TEST(ComponentTest, NamesAreIdentifiersUniqueInTheOwnerIgnoringCase) {
  Log log;
  auto form = std::make_unique<TComponent>(nullptr);
  auto* button = new TComponent(form.get());
  button->SetName(u"Button1");
  auto* edit = new TComponent(form.get());
  edit->SetName(u"Edit1");

  EXPECT_EQ(form->FindComponent(u"BUTTON1"), button);
  EXPECT_EQ(form->FindComponent(u""), nullptr);
  button->SetName(u"BUTTON1");  // same name in other letters
  button->SetName(u"_ok2");
  edit->SetName(u"");
  EXPECT_EQ(form->FindComponent(u"_OK2"), button);

  struct Case {
    String name;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"1st", u"Component name \"1st\" is not valid"},
      {u"a b", u"Component name \"a b\" is not valid"},
      {u"a-b", u"Component name \"a-b\" is not valid"},
      {u"_OK2", u"A component named _OK2 already exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    try {
      edit->SetName(c.name);
      ADD_FAILURE() << "no exception";
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
    EXPECT_EQ(edit->Name(), u"");
  }
  // Without an owner only the syntax counts.
  TProbe loose(nullptr, "_OK2", log);
  EXPECT_EQ(loose.Name(), u"_OK2");
}

TEST(ComponentTest, InsertComponentMovesOwnership) {
  Log log;
  auto first = std::make_unique<TProbe>(nullptr, "First", log);
  auto second = std::make_unique<TProbe>(nullptr, "Second", log);
  auto* item = new TProbe(first.get(), "Item", log);
  new TProbe(second.get(), "Taken", log);
  log.clear();

  second->InsertComponent(item);
  EXPECT_EQ(item->Owner(), second.get());
  EXPECT_EQ(first->ComponentCount(), 0);
  EXPECT_EQ(log, (Log{"First -Item", "Taken +Item", "Second +Item"}));

  // A clash of names leaves the component where it was.
  auto* clash = new TProbe(first.get(), "TAKEN", log);
  EXPECT_THROW(second->InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), first.get());

  // An owner cannot end up owned by what it owns.
  EXPECT_THROW(item->InsertComponent(second.get()), EComponentError);
  EXPECT_THROW(item->InsertComponent(item), EComponentError);

  first->RemoveComponent(clash);
  EXPECT_EQ(clash->Owner(), nullptr);
  std::unique_ptr<TComponent> freed(clash);
}

TEST(ComponentTest, FreeAndNilClearsTheVariableBeforeTheDestructorRuns) {
  static TComponent* variable = nullptr;
  static bool clearedFirst = false;
  struct TWatched : TComponent {
    TWatched() : TComponent(nullptr) {}
    ~TWatched() override { clearedFirst = variable == nullptr; }
  };
  variable = new TWatched;
  FreeAndNil(variable);
  EXPECT_EQ(variable, nullptr);
  EXPECT_TRUE(clearedFirst);
}

}  // namespace
}  // namespace rtl
