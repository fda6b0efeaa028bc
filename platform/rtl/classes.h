// The class library's base classes: persistent objects that copy themselves
// with Assign, and components that own other components, carry a name unique
// among their owner's components and tell each other when one is destroyed.
#pragma once

#include <cstdint>

#include "platform/rtl/events.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/slotlist.h"
#include "platform/rtl/tobject.h"

namespace rtl {

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// Frees the object and sets the variable to null before the object's
// destructor runs, so the destructor and whatever it notifies never see a
// dangling reference through p.
template <class T>
void FreeAndNil(T*& p) {
  T* doomed = p;
  p = nullptr;
  delete doomed;
}

class TPersistent : public TObject {
 public:
  // Copies Source into this object. The default asks Source to do it
  // (Source.AssignTo(*this)); a class that knows how to copy from another
  // overrides Assign, a class that knows how to copy into another overrides
  // AssignTo. When neither does, raises EConvertError
  // "Cannot assign a <Source class> to a <this class>".
  virtual void Assign(const TPersistent& Source);

 protected:
  // The default raises the same EConvertError as Assign.
  virtual void AssignTo(TPersistent& Dest) const;
  // Raises EConvertError "Cannot assign a <Source class> to a <this class>";
  // a null Source is named "nil".
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

enum TOperation { opInsert, opRemove };

// How a line of text sits across its box: labels, panels and status panels.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = Set<TComponentStateItem, 16>;

// A component is owned by the component given to its constructor, which frees
// it when it is freed itself (the last owned first). A component without an
// owner belongs to whoever created it, as a std::unique_ptr. Deleting an owned
// component directly is allowed: it leaves its owner's list first. Joining,
// leaving and finding a place in an owner's list take logarithmic time, so
// an owner of many components can lose them all one by one.
class TComponent : public TPersistent {
 public:
  // Joins AOwner, whose Notification(opInsert) therefore sees this object
  // while it is still only a TComponent.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }

  const String& Name() const { return name_; }
  // NewName must be empty or an identifier (a letter or "_", then letters,
  // digits and "_"): else EComponentError "Component name "<NewName>" is not
  // valid". Another component of the same owner with that name (ignoring
  // case) raises EComponentError "A component named <NewName> already exists".
  void SetName(const String& NewName);

  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t Value) { tag_ = Value; }

  TComponentState ComponentState() const { return state_; }

  // The components this one owns, in the order they were inserted.
  Integer ComponentCount() const { return static_cast<Integer>(components_.Count()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..ComponentCount-1.
  TComponent* Components(Integer Index) const;
  // This component's position in its owner's list; -1 without owner.
  Integer ComponentIndex() const;
  // The owned component named AName, ignoring case; null when there is none
  // or AName is empty.
  TComponent* FindComponent(const String& AName) const;

  // Makes this component AComponent's owner, taking it from its previous
  // owner, and notifies this component (opInsert). Raises EComponentError
  // when its name is taken here or when AComponent is this component or one
  // of its owners.
  void InsertComponent(TComponent* AComponent);
  // Gives up ownership of AComponent, after notifying this component
  // (opRemove); nothing when this is not AComponent's owner.
  void RemoveComponent(TComponent* AComponent);

  // Links this component and AComponent so that each is notified (opRemove)
  // when the other is destroyed. Components of the same owner need no link:
  // their owner passes every notification on to all its components (but
  // those that listen to links only, which are linked to their siblings).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Marks this component and everything it owns as being destroyed
  // (csDestroying). The destructor calls it; a derived destructor that wants
  // its owned components to know early may call it first.
  void Destroying();

 protected:
  // Called on the owner when a component is inserted or removed, and on each
  // linked component when one is destroyed. The default drops the free
  // notification link to a removed component and passes the call on to every
  // owned component, the last first, that does not listen to links only.
  // Overrides call it.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // For a class whose Notification heeds only the components it is linked
  // to (FreeNotification, SetLinkedComponent) and those it owns, called in
  // its constructor: its owner no longer passes on what it hears to this
  // component (nor to what this one owns), and a link to a sibling is kept
  // as any other. An owner of thousands of such components (a form's
  // bindings) then tells each insertion and removal to the few that listen,
  // not to all.
  void ListenToLinksOnly();

  // For derived classes that track loading, designing and updating.
  void SetComponentState(TComponentState Value) { state_ = Value; }

  // Field, this component's reference to another one, set to Value: the
  // free notification link goes from the old component to the new one, so
  // that Notification hears when the one referenced is destroyed.
  template <class T>
  void SetLinkedComponent(T*& Field, T* Value) {
    if (Field == Value) return;
    if (Field != nullptr) Field->RemoveFreeNotification(this);
    Field = Value;
    if (Value != nullptr) Value->FreeNotification(this);
  }

 private:
  // Raises the duplicate-name error when NewName is taken among this
  // component's components.
  void ValidateRename(const String& CurName, const String& NewName) const;
  // Adds or removes without notifying anyone.
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void DestroyComponents();
  void RemoveFreeNotifications();
  void RemoveNotification(TComponent* AComponent);

  TComponent* owner_ = nullptr;
  String name_;
  std::intptr_t tag_ = 0;
  TComponentState state_;
  bool linksOnly_ = false;
  TSlotList<TComponent> components_;
  // The owned components that hear what this one hears.
  TSlotList<TComponent> listeners_;
  TSlotList<TComponent> freeNotifies_;
};

}  // namespace rtl
