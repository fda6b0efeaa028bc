// The component stream's writer: writes tagged values through a buffer of the
// given size. Each value gets its smallest form (integers their narrowest
// tag, plain-ASCII strings 8-bit ones), so what the text converter writes
// from a stream reads back into the same bytes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pantil/classes_collections.h"
#include "platform/pantil/classes_filer.h"
#include "platform/pantil/classes_published.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variants.h"

namespace pantil {

class TWriter {
 public:
  TWriter(TStream& Stream, Integer BufSize);
  // Writes what the buffer holds, unless an exception is on its way.
  ~TWriter() noexcept(false);
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  void FlushBuffer();
  Int64 Position() const { return stream_.Position() + static_cast<Int64>(buffer_.size()); }

  void WriteSignature();
  // Nothing without flags; with ffChildPos the position follows the byte.
  void WritePrefix(TFilerFlags Flags, Integer AChildPos);
  // A length-prefixed name of at most 255 bytes (UTF-8); raises EWriteError
  // for a longer one.
  void WriteStr(std::string_view Bytes);
  void WriteUTF8Str(StringView Name);
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteInteger(Int64 Value);
  void WriteExtended(long double Value);
  void WriteSingle(float Value);
  // Value is the amount times 10000.
  void WriteCurrency(Int64 Value);
  void WriteDate(double Value);
  // Plain ASCII as vaString (vaLString past 255 characters), else vaWString.
  void WriteString(StringView Value);
  void WriteWideString(StringView Value);
  void WriteUTF8String(std::string_view Bytes);
  // False, True, nil and Null (ignoring case) get their own tags.
  void WriteIdent(std::string_view Ident);
  void WriteBinary(std::span<const Byte> Data);
  void WriteSetElement(std::string_view Name) { WriteStr(Name); }
  void WriteSetEnd() { WriteStr({}); }
  // Empty as nil, Null as Null, integers in their smallest form, single,
  // double (as extended), date and currency values with their own tags,
  // strings as WriteString does, an array as a list.
  void WriteVariant(const Variant& Value);
  // Every published property of Instance (of its registered class), each as
  // Prefix + its name and its value; an object property as the entries of
  // the object's own properties, named property + "." + their name, a collection as a
  // collection value, a component reference as the component's name (an
  // identifier; none when it refers to no component): the name alone for
  // the lookup root, a component it owns or one its owner owns, else
  // dotted after its owner's name ("Form2.Edit1"). Method
  // properties are not written. An unregistered class has no published
  // properties.
  void WriteProperties(TPersistent& Instance, std::string_view Prefix = {});
  // A collection as its tag and each item's properties as a list.
  void WriteCollection(TCollection& Collection);
  // The one property Prop of Instance, its name preceded by Prefix.
  void WriteProperty(TPersistent& Instance, const TPropInfo& Prop, std::string_view Prefix = {});
  // A live component as TReader reads it back: its class and name, its
  // published properties, then, in the same way, its child controls (for a
  // windowed control) and the components of its owner that live in it
  // (classes_parent.h). Raises EWriteError for a class that is not registered.
  // Without a root set, the outermost component written is the lookup root
  // of its references.
  void WriteComponent(TComponent& Component);
  // The component whose components references are written by their name
  // alone; null: none set.
  void SetRoot(TComponent* Value) { root_ = Value; }

  void Write(const void* Buf, std::size_t Count);

 private:
  void WriteU32(std::uint32_t Value);
  String ReferenceName(const TComponent& Reference) const;

  TStream& stream_;
  std::size_t bufSize_;
  std::vector<Byte> buffer_;
  int uncaught_;
  // How deep WriteProperties is in objects of objects.
  int depth_ = 0;
  TComponent* root_ = nullptr;
  // The outermost component WriteComponent is writing; null outside it.
  TComponent* top_ = nullptr;
};

}  // namespace pantil
