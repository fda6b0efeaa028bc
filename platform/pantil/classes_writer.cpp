/*
 * Turns live components, their published properties and single values into the tagged binary
 * component stream. WriteComponent writes names, then hands the object to WriteProperties, which
 * walks its class chain and calls WriteProperty for each entry; that picks the value writer and
 * comes back to WriteProperties for objects inside objects. The bytes pass through Write or
 * WriteValue, which fill buffer_, so the stream lags behind until FlushBuffer runs or the writer
 * is destroyed. During such a walk top_ remembers the outermost component and depth_ the nesting,
 * and both are put back by scope guards even when an exception passes.
 */
#include "platform/pantil/classes_writer.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

#include "platform/pantil/classes_parent.h"
#include "platform/pantil/controls.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace pantil {

// A BufSize below 16 is raised to 16. The count of exceptions in flight is noted here so that the
// destructor can tell a new one from one that was already under way.
TWriter::TWriter(TStream& Stream, Integer BufSize)
    : stream_(Stream),
      bufSize_(static_cast<std::size_t>(std::max(BufSize, 16))),
      uncaught_(std::uncaught_exceptions()) {
  buffer_.reserve(bufSize_);
}

// May throw, since the flush writes to the stream. When more exceptions are in flight than at
// construction, the buffered bytes are dropped: a second exception during unwinding would end the
// process. Comparing counts still lets a writer flush when it is created and destroyed inside
// clean-up code of an earlier exception.
TWriter::~TWriter() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) FlushBuffer();
}

void TWriter::FlushBuffer() {
  if (buffer_.empty()) return;
  stream_.WriteBuffer(buffer_.data(), static_cast<Integer>(buffer_.size()));
  // Cleared only after WriteBuffer has returned, so a failing stream leaves the bytes in the
  // buffer.
  buffer_.clear();
}

void TWriter::Write(const void* Buf, std::size_t Count) {
  const auto* bytes = static_cast<const Byte*>(Buf);
  // With a 16-byte buffer holding 10, 6 more bytes still fit; 7 flush the 10 first and are then
  // buffered; 16 or more go straight to the stream. Flushing before the direct write keeps the
  // bytes in order, and buffer_ never outgrows its reserved size.
  if (buffer_.size() + Count > bufSize_) {
    FlushBuffer();
    if (Count >= bufSize_) {
      stream_.WriteBuffer(bytes, static_cast<Integer>(Count));
      return;
    }
  }
  buffer_.insert(buffer_.end(), bytes, bytes + Count);
}

void TWriter::WriteU32(std::uint32_t Value) {
  // Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
  const Byte b[4] = {static_cast<Byte>(Value), static_cast<Byte>(Value >> 8), static_cast<Byte>(Value >> 16),
                     static_cast<Byte>(Value >> 24)};
  Write(b, 4);
}

void TWriter::WriteValue(TValueType Value) {
  // A tag is one byte. The common case appends it directly; with a full buffer Write flushes
  // first.
  buffer_.size() < bufSize_ ? buffer_.push_back(Value) : Write(&Value, 1);
}

void TWriter::WriteSignature() {
  Write(kFilerSignature, 4);
}

void TWriter::WritePrefix(TFilerFlags Flags, Integer AChildPos) {
  if (Flags == 0) return;
  // The flags share one byte with the marker 0xF0 in its high half, so they must fit in the low
  // four bits.
  const Byte prefix = 0xF0 | Flags;
  Write(&prefix, 1);
  if (Flags & ffChildPos) WriteInteger(AChildPos);
}

void TWriter::WriteStr(std::string_view Bytes) {
  // The length goes into a single byte, hence the limit; the check comes before any byte is
  // written.
  if (Bytes.size() > 255) throw EWriteError(u"A name is longer than 255 bytes");
  const auto length = static_cast<Byte>(Bytes.size());
  Write(&length, 1);
  Write(Bytes.data(), Bytes.size());
}

void TWriter::WriteUTF8Str(StringView Name) {
  WriteStr(StringToUtf8(Name));
}

void TWriter::WriteInteger(Int64 Value) {
  // 127 takes the 8-bit form, 128 the 16-bit one (80 00), and 32768 the 32-bit one. The casts keep
  // the low bytes of the two's complement, so -1 becomes FF.
  if (Value >= -128 && Value <= 127) {
    WriteValue(vaInt8);
    const auto b = static_cast<Byte>(Value);
    Write(&b, 1);
  } else if (Value >= -32768 && Value <= 32767) {
    WriteValue(vaInt16);
    const Byte b[2] = {static_cast<Byte>(Value), static_cast<Byte>(Value >> 8)};
    Write(b, 2);
  } else if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max()) {
    WriteValue(vaInt32);
    WriteU32(static_cast<std::uint32_t>(Value));
  } else {
    WriteValue(vaInt64);
    WriteU32(static_cast<std::uint32_t>(Value));
    WriteU32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Value) >> 32));
  }
}

void TWriter::WriteExtended(long double Value) {
  WriteValue(vaExtended);
  // Relies on the 80-bit x87 long double, whose ten value bytes come first in memory; the padding
  // behind them is left out.
  Write(&Value, 10);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  Write(&Value, 4);
}

void TWriter::WriteCurrency(Int64 Value) {
  WriteValue(vaCurrency);
  WriteU32(static_cast<std::uint32_t>(Value));
  WriteU32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Value) >> 32));
}

void TWriter::WriteDate(double Value) {
  WriteValue(vaDate);
  Write(&Value, 8);
}

void TWriter::WriteString(StringView Value) {
  // One character from 0x80 up sends the whole string to the wide form. In the 8-bit forms 255
  // characters still use the one-byte length, 256 need the four-byte one.
  if (!std::all_of(Value.begin(), Value.end(), [](Char c) { return c < 0x80; })) return WriteWideString(Value);
  std::string bytes(Value.size(), '\0');
  std::transform(Value.begin(), Value.end(), bytes.begin(), [](Char c) { return static_cast<char>(c); });
  if (bytes.size() <= 255) {
    WriteValue(vaString);
    WriteStr(bytes);
  } else {
    WriteValue(vaLString);
    WriteU32(static_cast<std::uint32_t>(bytes.size()));
    Write(bytes.data(), bytes.size());
  }
}

void TWriter::WriteWideString(StringView Value) {
  WriteValue(vaWString);
  // The length counts 16-bit units, not bytes: two units give a length of 2 followed by 4 bytes.
  WriteU32(static_cast<std::uint32_t>(Value.size()));
  Write(Value.data(), Value.size() * 2);
}

void TWriter::WriteUTF8String(std::string_view Bytes) {
  WriteValue(vaUTF8String);
  WriteU32(static_cast<std::uint32_t>(Bytes.size()));
  Write(Bytes.data(), Bytes.size());
}

void TWriter::WriteIdent(std::string_view Ident) {
  const auto same = [Ident](std::string_view word) {
    // Setting bit 0x20 folds ASCII case. It cannot confuse other characters here, because the
    // words compared with consist of letters only.
    return Ident.size() == word.size() && std::equal(Ident.begin(), Ident.end(), word.begin(),
                                                     [](char a, char b) { return (a | 0x20) == (b | 0x20); });
  };
  if (same("False")) return WriteValue(vaFalse);
  if (same("True")) return WriteValue(vaTrue);
  if (same("nil")) return WriteValue(vaNil);
  if (same("Null")) return WriteValue(vaNull);
  WriteValue(vaIdent);
  WriteStr(Ident);
}

void TWriter::WriteBinary(std::span<const Byte> Data) {
  WriteValue(vaBinary);
  WriteU32(static_cast<std::uint32_t>(Data.size()));
  Write(Data.data(), Data.size());
}

void TWriter::WriteVariant(const Variant& Value) {
  switch (Value.VarType()) {
    case varEmpty:
      return WriteValue(vaNil);
    case varNull:
      return WriteValue(vaNull);
    case varBoolean:
      return WriteValue(Value.AsBoolean() ? vaTrue : vaFalse);
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
      return WriteInteger(Value.AsInt64());
    case varSingle:
      return WriteSingle(static_cast<float>(Value.AsDouble()));
    case varDouble:
      return WriteExtended(Value.AsDouble());
    case varDate:
      return WriteDate(Value.AsDouble());
    case varCurrency:
      return WriteCurrency(Value.AsInt64());
    case varUString:
      return WriteString(Value.AsString());
    case varArray:
      // Items are written by recursion, so an array inside an array becomes a list inside a list.
      WriteListBegin();
      for (const Variant& item : Value.AsArray()) WriteVariant(item);
      return WriteListEnd();
  }
}

// The layout is class name, component name, properties, an end mark, children, an end mark. Both
// end marks are written even when nothing stands before them.
void TWriter::WriteComponent(TComponent& Component) {
  const TClassInfo* info = GetClassInfo(Component);
  if (!info) throw EWriteError(u"Class %s not registered", {Utf8ToString(typeid(Component).name())});
  TComponent* const outer = top_;
  // Only the outermost call sets top_; nested calls find it set, so references throughout the tree
  // resolve against the same component.
  if (!outer) top_ = &Component;
  const TScopeExit leave([this, outer] { top_ = outer; });
  WritePrefix(0, 0);
  WriteStr(info->ClassName);
  WriteStr(StringToUtf8(Component.Name()));
  WriteProperties(Component);
  WriteListEnd();
  if (auto* container = dynamic_cast<TWinControl*>(&Component))
    for (Integer i = 0; i < container->ControlCount(); ++i) WriteComponent(*container->Controls(i));
  // Searches the owner's components, not Component's own, for those whose parent is Component.
  // Controls are passed over because the loop above reaches them through Controls, and they could
  // otherwise appear twice.
  if (const TComponent* owner = Component.Owner())
    for (Integer i = 0; i < owner->ComponentCount(); ++i) {
      TComponent* child = owner->Components(i);
      if (!dynamic_cast<TControl*>(child) && GetParentComponent(*child) == &Component) WriteComponent(*child);
    }
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent& Instance, std::string_view Prefix) {
  // An object that holds itself, directly or further down, would never end.
  if (depth_ > kMaxNesting) throw EWriteError(SNestedTooDeep);
  // Raised only after the check, so the throw above leaves the count as it was. Child components
  // do not add to it: WriteComponent writes them after this method has returned.
  ++depth_;
  const TScopeExit leave([this] { --depth_; });
  std::vector<const TClassInfo*> classes;
  // Collected from the class up to its furthest ancestor, then walked backwards. An unregistered
  // class leaves the vector empty and nothing is written.
  for (const TClassInfo* info = GetClassInfo(Instance); info; info = info->Parent) classes.push_back(info);
  // A base's properties come before those its descendants add.
  for (auto info = classes.rbegin(); info != classes.rend(); ++info)
    for (const TPropInfo& prop : (*info)->Props) WriteProperty(Instance, prop, Prefix);
}

void TWriter::WriteCollection(TCollection& Collection) {
  WriteValue(vaCollection);
  for (Integer i = 0; i < Collection.Count(); ++i) {
    // Items carry no name; each is a list of properties with its own end mark, and one more end
    // mark closes the collection.
    WriteListBegin();
    WriteProperties(*Collection.Items(i));
    WriteListEnd();
  }
  WriteListEnd();
}

String TWriter::ReferenceName(const TComponent& Reference) const {
  const TComponent* root = root_ ? root_ : top_;
  const TComponent* owner = Reference.Owner();
  // A root given by SetRoot takes precedence over top_. With root Form1, an Edit1 owned by Form1
  // is "Edit1", while one owned by Form2 is "Form2.Edit1", unless Form2 also owns Form1. Without
  // any root, an owned component gets the dotted form.
  if (!owner || (root && (&Reference == root || owner == root || owner == root->Owner()))) return Reference.Name();
  return owner->Name() + u"." + Reference.Name();
}

void TWriter::WriteProperty(TPersistent& Instance, const TPropInfo& Prop, std::string_view Prefix) {
  const std::string name = std::string(Prefix) + Prop.Name;
  switch (Prop.Kind) {
    case tkMethod:
      return;
    case tkClass: {
      TPersistent* object = Prop.GetObject(Instance);
      // A setter marks a reference to an object that lives elsewhere, so only its name is stored;
      // without a setter the object belongs to Instance and its content is written. The property's
      // name is written only once a value is sure to follow, as a name alone would shift
      // everything after it.
      if (Prop.SetObject) {
        const auto* reference = dynamic_cast<TComponent*>(object);
        if (!reference || reference->Name().empty()) return;
        WriteStr(name);
        return WriteIdent(StringToUtf8(ReferenceName(*reference)));
      }
      if (auto* collection = dynamic_cast<TCollection*>(object)) {
        WriteStr(name);
        return WriteCollection(*collection);
      }
      // The prefix grows with each level: property Font with a property Size inside gives
      // "Font.Size". The 255-byte limit applies to this whole dotted name.
      if (object) WriteProperties(*object, name + ".");
      return;
    }
    case tkInteger:
    case tkInt64:
      WriteStr(name);
      return WriteInteger(Prop.Get(Instance).AsInt64());
    case tkFloat:
      WriteStr(name);
      return WriteExtended(Prop.Get(Instance).AsDouble());
    case tkString:
    case tkWString:
      WriteStr(name);
      return WriteString(Prop.Get(Instance).AsString());
    case tkChar:
      WriteStr(name);
      return WriteString(String(1, static_cast<char16_t>(Prop.Get(Instance).AsInt64())));
    case tkEnumeration: {
      const Int64 ordinal = Prop.Get(Instance).AsInt64();
      // The ordinal indexes EnumNames, so it is checked first, and before the name goes out.
      if (ordinal < 0 || ordinal >= static_cast<Int64>(Prop.EnumNames.size()))
        throw EWriteError(u"An enumeration value is out of its range");
      WriteStr(name);
      return WriteIdent(Prop.EnumNames[static_cast<std::size_t>(ordinal)]);
    }
  }
}

}  // namespace pantil
