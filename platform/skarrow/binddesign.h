// What the framework asks of its design-time side: factories that make new
// bindings, expression designers that describe a binding's expressions, and
// the records and operations a designer hands out. The operations are
// counted closures: a record keeps what they captured alive for as long as
// it holds them, whatever becomes of the designer's registration.
#pragma once

#include <functional>
#include <vector>

#include "platform/skarrow/bindcomponents.h"
#include "platform/skarrow/bindvalue.h"

namespace skarrow {

// The framework's kinds of expressions, passed to evaluate and assign.
enum class TBindCompExpressionType : Byte {
  Expression,
  PositionSource,
  PositionControl,
  FormatItem,
  ParseItem,
  // The reserved entries hold their places in the numbering: ColumnFormat is 7 and FormatControl
  // 11 only because they stand here, and removing one would shift the values after it.
  Reserved5,
  Reserved6,
  ColumnFormat,
  Reserved8,
  Reserved9,
  Reserved10,
  FormatControl,
};

using TValueCallback = std::function<void(const ComPtr<IValue>& Value)>;
using TExecuteDesignExpression =
    std::function<void(const String& Name, const String& Expression, const TValueCallback& Callback)>;
using TExecuteDesignExpression2 = std::function<void(const String& Name, const String& ControlExpression,
                                                     const String& SourceExpression, const TValueCallback& Callback)>;
using TSaveDesignExpression = std::function<void(const String& Name, const String& Value)>;

// 0: assigned from control to source, 1: from source to control, 2: both.
using TBindCompDesignerAssignKind = Byte;
using TBindCompDesignerExpressionTypes = Set<TBindCompDesignerAssignKind, 3>;

// Describes one expression of a binding, with a control side and a source side. A closure the
// designer does not set stays empty, and calling an empty one throws std::bad_function_call, so
// test it first.
struct TBindCompDesignExpression {
  String Name;
  String ControlScope;
  String ControlExpression;
  String SourceScope;
  String SourceExpression;
  // The two assign closures take both expressions, while ExecuteControl and ExecuteSource take a
  // single one. Values come back through the callback, not as a result.
  TExecuteDesignExpression2 ExecuteAssignToControl;
  TExecuteDesignExpression2 ExecuteAssignToSource;
  TExecuteDesignExpression ExecuteControl;
  TExecuteDesignExpression ExecuteSource;
  TSaveDesignExpression SaveControl;
  TSaveDesignExpression SaveSource;
  // Plain pointers, unlike the closures, keep nothing alive: the record must not be used to reach
  // an item that has been destroyed.
  TCollectionItem* CollectionItem = nullptr;
  String CollectionName;
  TCollectionItem* ParentCollectionItem = nullptr;
  // One number from 0 to 2 per record; a record left at the default 0 means control to source.
  TBindCompDesignerAssignKind AssignKind = 0;
};

enum class TBindCompDesignerCollectionType : Byte { Expressions, Collections };

struct TBindCompDesignExpressionCollection {
  String Name;
  TCollection* Collection = nullptr;
  TCollectionItem* ParentItem = nullptr;
  TBindCompDesignerCollectionType CollectionType = TBindCompDesignerCollectionType::Expressions;
};

struct IBindCompDesigner : IInterface {
  static constexpr TGUID IID = GUID("{45B5E422-5908-4C9E-8073-361A7954F209}");
  using Inherited = IInterface;
  // Asks about a class, not a binding, so it can be answered before a binding is made;
  // BindsComponent below needs an existing one.
  virtual bool CanBindComponent(TContainedBindCompClass DataBindingClass, TComponent* Component,
                                IInterface* Designer) = 0;
  virtual bool BindsComponent(TContainedBindComponent* DataBinding, TComponent* Component) = 0;
  virtual bool BindsComponentPropertyName(TContainedBindComponent* DataBinding, const String& PropertyName) = 0;
  virtual String GetDescription(TContainedBindComponent* DataBinding) = 0;
  // The overloads differ by the last argument's type alone, so a literal nullptr does not compile:
  // it fits both the item and the collection.
  virtual bool IsReadOnly(TContainedBindComponent* DataBinding, const TBindCompDesignExpression& Expression) = 0;
  virtual bool IsReadOnly(TContainedBindComponent* DataBinding, TCollectionItem* Item) = 0;
  virtual bool IsReadOnly(TContainedBindComponent* DataBinding, TCollection* Collection) = 0;
  // Types is a non-const reference, so an implementation can change the caller's set as well as
  // return the records.
  virtual std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                                TBindCompDesignerExpressionTypes& Types) = 0;
  virtual std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) = 0;

 protected:
  // Protected and not virtual: outside code cannot delete through an interface pointer, and a
  // holder lets go of it through Release.
  ~IBindCompDesigner() = default;
};

struct IBindCompFactoryContext : IInterface {
  static constexpr TGUID IID = GUID("{6B1C0E52-93A4-4E7F-8D2B-1F4C5A7E9B03}");
  using Inherited = IInterface;
  virtual ComPtr<IInterface> GetDesigner() = 0;
  virtual TComponent* GetControlComponent() = 0;
  virtual TComponent* GetOwner() = 0;
  virtual TCustomBindingsList* GetBindingsList() = 0;

 protected:
  ~IBindCompFactoryContext() = default;
};

// Execute is handed this wider context; Enabled and GetCommandText take the base one, which has
// neither of the two calls added here.
struct IBindCompFactoryExecuteContext : IBindCompFactoryContext {
  static constexpr TGUID IID = GUID("{A2D97F31-5C08-4B6E-9E41-3D7B8C0F2A64}");
  using Inherited = IBindCompFactoryContext;
  virtual String UniqueName(const String& BaseName) = 0;
  virtual void BindCompCreated(TComponent* Component) = 0;

 protected:
  ~IBindCompFactoryExecuteContext() = default;
};

struct IBindCompFactory : IInterface {
  static constexpr TGUID IID = GUID("{F04E6B8A-2D37-4C91-B5A0-7E1D3C9F8B25}");
  using Inherited = IInterface;
  virtual bool Enabled(const ComPtr<IBindCompFactoryContext>& Context) = 0;
  virtual String GetCommandText(const ComPtr<IBindCompFactoryContext>& Context) = 0;
  virtual void Execute(const ComPtr<IBindCompFactoryExecuteContext>& Context) = 0;

 protected:
  ~IBindCompFactory() = default;
};

}  // namespace skarrow
