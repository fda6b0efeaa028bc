// The component stream's reader: reads the tagged values of a binary
// component stream from a stream through a buffer of the given size. Every
// read is checked against the stream's end; a length or count is checked
// before anything is allocated for it, so a damaged stream raises EReadError
// and costs no more memory than its own size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pantil/classes_collections.h"
#include "platform/pantil/classes_filer.h"
#include "platform/pantil/classes_published.h"
#include "platform/rtl/events.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variants.h"

namespace pantil {

class TReader {
 public:
  TReader(TStream& Stream, Integer BufSize);
  // Puts the stream back right behind the last byte read.
  ~TReader();
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // The position in the stream of the next byte to read.
  Int64 Position() const { return bufStart_ + static_cast<Int64>(bufPos_); }
  void SetPosition(Int64 Value);

  // Raises EReadError "Invalid stream format" unless "TPF0" follows.
  void ReadSignature();
  // An object's optional prefix byte: its flags (0 without a prefix) and,
  // with ffChildPos, the child position that follows it (else -1).
  void ReadPrefix(TFilerFlags& Flags, Integer& AChildPos);
  // A length-prefixed name (class, object, property, set element), as the
  // stored bytes (UTF-8).
  std::string ReadStr();
  // The next tag, consumed or not; raises EReadError for an unknown tag.
  TValueType ReadValue();
  TValueType NextValue();
  // True at the end marker of a list, property list or object list (not
  // consumed).
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  // Skips one value of any kind, nested ones included.
  void SkipValue();

  // These read a tagged value of their kind (ReadInteger: vaInt8 to vaInt32;
  // ReadInt64 also vaInt64) and raise EReadError for another tag.
  Integer ReadInteger();
  Int64 ReadInt64();
  // The tag's payload, once ReadValue has given the tag.
  Int64 ReadIntegerOf(TValueType Tag);
  long double ReadExtendedData();
  float ReadSingleData();
  // The stored value, which is the amount times 10000.
  Int64 ReadCurrencyData();
  double ReadDoubleData();
  // A string value of any of the four kinds (8-bit strings through the
  // system code page); Tag has been read.
  String ReadStringOf(TValueType Tag);
  // vaString and vaLString keep their bytes; vaUTF8String too.
  std::string ReadBytesOf(TValueType Tag);
  std::vector<Byte> ReadBinaryData();
  // The byte count of a binary value, checked to lie within the stream; its
  // bytes follow, for Read to take a piece at a time.
  Int64 ReadBinarySize();
  // The element names of a set, once vaSet has been read.
  std::vector<std::string> ReadSetData();
  // The identifier of vaIdent, vaFalse, vaTrue, vaNil or vaNull.
  std::string ReadIdentOf(TValueType Tag);
  // The next value as a variant: nil is Empty, Null Null, the integer and
  // floating kinds keep their width, strings of every kind are strings and a
  // list is an array. Identifiers, sets, binary data and collections raise
  // EReadError.
  Variant ReadVariant();

  void Read(void* Buf, Int64 Count);
  [[noreturn]] void Fail(const String& Message) const;

  // Reads the stream's root object (the signature first) into Root, or into
  // a new component of its class when Root is null, and answers it (a new
  // one belongs to the caller). Its name and published properties are set
  // (dotted names through object properties); its children are created by
  // class, owned by the root, put into the component they are nested in
  // (classes_parent.h), and read in the same way. An inherited child that the root already owns
  // is read into the one it owns. Handlers named in the stream are looked
  // for through OnFindMethod and never assigned: components here have no
  // method pointers. An unknown property or class, a value of the wrong
  // kind and a missing handler go to OnError; a handled one skips what could
  // not be read, else it raises EReadError. A class without a factory raises
  // EAbstractError. A damaged stream always raises.
  //
  // Component references are resolved once the whole stream is read, as
  // form files are: a name alone is the root or a component it owns, else a
  // form of the screen; a dotted name ("Form2.Edit1") a component owned by
  // the form of the screen so named. A name not found is reported to
  // OnError and the reference left empty, whatever the handler answers.
  TComponent* ReadRootComponent(TComponent* Root);
  // Reads components one after another, each with its signature, up to the
  // null value that ends them (as a designer copies components): each is
  // made by its class, owned by AOwner, named as OnSetName leaves the stored
  // name, put into AParent (classes_parent.h), its properties and children
  // read as ReadRootComponent reads them (the children owned by AOwner), and
  // handed to Proc; references are resolved after the last, with AOwner as
  // the root. A component whose reading fails is freed and the error
  // raised; those handed to Proc before stay.
  void ReadComponents(TComponent* AOwner, TComponent* AParent, const std::function<void(TComponent*)>& Proc);

  // ComponentClass holds the registered class of the name (or null) and may
  // be replaced.
  TEvent<void(TReader& Reader, const String& ClassName, const TClassInfo*& ComponentClass)> OnFindComponentClass;
  // Error comes set: a handler that answers no Address and leaves Error set
  // makes the name an error.
  TEvent<void(TReader& Reader, const String& MethodName, void*& Address, bool& Error)> OnFindMethod;
  // Name comes as stored; the component is named as the handler leaves it.
  TEvent<void(TReader& Reader, TComponent* Component, String& Name)> OnSetName;
  // Handled comes cleared.
  TEvent<void(TReader& Reader, const String& Message, bool& Handled)> OnError;

 private:
  Byte ReadByte();
  std::uint32_t ReadU32();
  // Raises the past-the-end error unless Count more bytes are in the stream.
  void RequireBytes(Int64 Count) const;
  void SkipBytes(Int64 Count);
  void SkipValueAt(int Depth);
  // The items of a collection value, once its tag has been read.
  void SkipCollection(int Depth);
  Variant ReadVariantAt(int Depth);
  // Children of Parent, owned by Root, until the end marker.
  void ReadChildren(TComponent& Root, TComponent& Parent, int Depth);
  void ReadProperties(TPersistent& Instance);
  void ReadProperty(TPersistent& Instance, const std::string& Name);
  // Sets Prop from the value that follows; false when the value is of the
  // wrong kind (it is then partly read).
  bool ReadPropValue(TPersistent& Instance, const TPropInfo& Prop);
  // The kinds of property ReadPropValue sets through a step of its own, the
  // value's tag read.
  bool ReadFloatProp(TPersistent& Instance, const TPropInfo& Prop, TValueType Tag);
  bool ReadEnumProp(TPersistent& Instance, const TPropInfo& Prop, TValueType Tag);
  // A method is looked up through OnFindMethod; one not found fails unless
  // OnError handles it.
  bool ReadMethodProp(TValueType Tag);
  // An object reference is kept to be resolved once the root is read; a
  // collection is read in place.
  bool ReadClassProp(TPersistent& Instance, const TPropInfo& Prop, TValueType Tag);
  // The items of a collection value, once its tag has been read; the
  // collection's earlier items go.
  void ReadCollection(TCollection& Collection);
  // Sets each reference read since the last call, looking names up from
  // Root.
  void ResolveReferences(TComponent* Root);
  const TClassInfo* FindComponentClass(const std::string& ClassName);
  // Reports Message to OnError; handled, goes back to Start and skips the
  // value there, else raises it.
  void PropertyError(const String& Message, Int64 Start);
  bool Handled(const String& Message);
  void SkipObject(int Depth);
  void Fill();

  TStream& stream_;
  Int64 streamSize_;
  std::vector<Byte> buffer_;
  Int64 bufStart_;
  std::size_t bufPos_ = 0;
  std::size_t bufEnd_ = 0;
  // The references read and not yet resolved: the property of the object
  // and the name it refers to.
  struct TReference {
    TPersistent* Instance;
    const TPropInfo* Prop;
    String Name;
  };
  std::vector<TReference> references_;
};

}  // namespace pantil
