/*
 * Reads a binary component stream through one buffer and builds components from it. The position
 * is bufStart_ plus bufPos_, and lengths are checked against the stream size taken at
 * construction. The methods that take a tag, and those that read a value's data, expect the tag to
 * have been read already. Objects are created and filled recursively through the class registry,
 * while component references are gathered in references_ and resolved at the end, when the
 * components they name can exist. What cannot be set is skipped if OnError accepts the error, and
 * raises otherwise.
 */
#include "platform/pantil/classes_reader.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>

#include "platform/pantil/classes_parent.h"
#include "platform/pantil/controls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace pantil {

static_assert(LDBL_MANT_DIG == 64, "extended values are read into the 80-bit long double of x86");

// Reading starts where the stream stands now. The buffer has at least 16 bytes, so one byte can be
// peeked at and given back.
TReader::TReader(TStream& Stream, Integer BufSize)
    : stream_(Stream),
      streamSize_(Stream.Size()),
      buffer_(static_cast<std::size_t>(std::max(BufSize, 16))),
      bufStart_(Stream.Position()) {}

// Gives the stream the position really reached: after buffering 4096 bytes and using 100 of them,
// it stands 100 bytes past the start.
TReader::~TReader() {
  stream_.SetPosition(Position());
}

// Drops the buffer without touching the stream; the next Fill or direct read does the seek.
void TReader::SetPosition(Int64 Value) {
  bufStart_ = Value;
  bufPos_ = bufEnd_ = 0;
}

void TReader::Fail(const String& Message) const {
  throw EReadError(Message);
}

// Moves the start past the bytes used and seeks before reading, so it does not matter where the
// stream was left in between. A failed read counts as no bytes.
void TReader::Fill() {
  bufStart_ += static_cast<Int64>(bufPos_);
  bufPos_ = bufEnd_ = 0;
  stream_.SetPosition(bufStart_);
  const Integer got = stream_.Read(buffer_.data(), static_cast<Integer>(buffer_.size()));
  bufEnd_ = static_cast<std::size_t>(std::max(got, 0));
}

// Subtracts instead of adding Count to the position, which could overflow. Callers check a length
// here before they allocate for it, so a damaged count fails without a huge allocation.
void TReader::RequireBytes(Int64 Count) const {
  if (Count < 0 || Count > streamSize_ - Position())
    Fail(Format(SValueOutOfStream, {static_cast<Integer>(Position())}));
}

// Uses up the buffer first. With 100 bytes left in a buffer of 4096, a read of 5000 copies those
// 100 and takes the other 4900 straight from the stream.
void TReader::Read(void* Buf, Int64 Count) {
  RequireBytes(Count);
  auto* out = static_cast<Byte*>(Buf);
  while (Count > 0) {
    if (bufPos_ == bufEnd_) {
      if (static_cast<std::size_t>(Count) >= buffer_.size()) {
        // A large block goes straight from the stream.
        bufStart_ += static_cast<Int64>(bufPos_);
        bufPos_ = bufEnd_ = 0;
        stream_.SetPosition(bufStart_);
        stream_.ReadBuffer(out, static_cast<Integer>(Count));
        bufStart_ += Count;
        return;
      }
      Fill();
      // The size promised more bytes but the stream gave none; without this the loop would not
      // end.
      if (bufEnd_ == 0) throw EReadError(SReadError);
    }
    const auto chunk = std::min(static_cast<std::size_t>(Count), bufEnd_ - bufPos_);
    std::memcpy(out, buffer_.data() + bufPos_, chunk);
    bufPos_ += chunk;
    out += chunk;
    Count -= static_cast<Int64>(chunk);
  }
}

void TReader::SkipBytes(Int64 Count) {
  RequireBytes(Count);
  const auto inBuffer = static_cast<Int64>(bufEnd_ - bufPos_);
  if (Count <= inBuffer) {
    bufPos_ += static_cast<std::size_t>(Count);
  } else {
    // Jumps without reading what lies between.
    SetPosition(Position() + Count);
  }
}

Byte TReader::ReadByte() {
  if (bufPos_ < bufEnd_) return buffer_[bufPos_++];
  Byte b = 0;
  Read(&b, 1);
  return b;
}

// The lowest byte comes first: 01 02 00 00 gives 513.
std::uint32_t TReader::ReadU32() {
  Byte b[4];
  Read(b, 4);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void TReader::ReadSignature() {
  char signature[4] = {};
  // Tested before the read, so that a stream too short for a signature is reported as an invalid
  // format, not as a length out of range.
  if (streamSize_ - Position() < 4) Fail(SInvalidImage);
  Read(signature, 4);
  if (std::memcmp(signature, kFilerSignature, 4) != 0) Fail(SInvalidImage);
}

void TReader::ReadPrefix(TFilerFlags& Flags, Integer& AChildPos) {
  Flags = 0;
  AChildPos = -1;
  // EndOfList also makes sure that the next byte is in the buffer, which the direct look at it
  // needs. A byte without the four high bits is the length of the class name and stays unread. The
  // bytes F2 02 05 give the flag ffChildPos and the position 5.
  if (EndOfList() || (buffer_[bufPos_] & 0xF0) != 0xF0) return;
  Flags = ReadByte() & 0x0F;
  if (Flags & ffChildPos) AChildPos = ReadInteger();
}

// The length is one byte, so a name has at most 255 bytes; zero gives an empty name.
std::string TReader::ReadStr() {
  const Byte length = ReadByte();
  std::string s(length, '\0');
  Read(s.data(), length);
  return s;
}

TValueType TReader::ReadValue() {
  const Int64 at = Position();
  // The high bit is ignored: 0x82 reads as vaInt8.
  const Byte tag = ReadByte() & 0x7F;
  if (tag > kLastValueType) Fail(Format(SInvalidValueType, {static_cast<Integer>(tag), static_cast<Integer>(at)}));
  return static_cast<TValueType>(tag);
}

TValueType TReader::NextValue() {
  const TValueType tag = ReadValue();
  // A read of one byte cannot take the direct path of Read, since the buffer is larger than that,
  // so there is a byte to step back over.
  --bufPos_;  // ReadValue's byte is always in the buffer
  return tag;
}

// Fails at the end of the stream, so loops over a list whose end byte is lacking stop with an
// error. The byte is compared unmasked and stays unread.
bool TReader::EndOfList() {
  // A raw peek: an object's prefix byte is no value tag.
  RequireBytes(1);
  if (bufPos_ == bufEnd_) Fill();
  return buffer_[bufPos_] == vaNull;
}

void TReader::ReadListBegin() {
  // The tag has been consumed, so its offset is one less than the position.
  if (ReadValue() != vaList) Fail(Format(SExpectedValue, {String(u"List"), static_cast<Integer>(Position() - 1)}));
}

void TReader::ReadListEnd() {
  if (ReadValue() != vaNull)
    Fail(Format(SExpectedValue, {String(u"End of list"), static_cast<Integer>(Position() - 1)}));
}

// The casts to signed types extend the sign: the byte FF gives -1, and FE FF as vaInt16 gives -2.
Int64 TReader::ReadIntegerOf(TValueType Tag) {
  switch (Tag) {
    case vaInt8:
      return static_cast<std::int8_t>(ReadByte());
    case vaInt16: {
      Byte b[2];
      Read(b, 2);
      return static_cast<std::int16_t>(b[0] | (b[1] << 8));
    }
    case vaInt32:
      return static_cast<std::int32_t>(ReadU32());
    case vaInt64: {
      // Two statements, because the low half must be read first and the operands of one expression
      // have no fixed order.
      const std::uint64_t low = ReadU32();
      const std::uint64_t high = ReadU32();
      return static_cast<Int64>(low | (high << 32));
    }
    default:
      Fail(Format(SExpectedValue, {String(u"Integer"), static_cast<Integer>(Position() - 1)}));
  }
}

// A 64-bit value is refused by its tag, even a small one, and not cut down.
Integer TReader::ReadInteger() {
  const TValueType tag = ReadValue();
  if (tag == vaInt64) Fail(Format(SExpectedValue, {String(u"32-bit integer"), static_cast<Integer>(Position() - 1)}));
  return static_cast<Integer>(ReadIntegerOf(tag));
}

Int64 TReader::ReadInt64() {
  return ReadIntegerOf(ReadValue());
}

long double TReader::ReadExtendedData() {
  long double value = 0;
  // Fills the ten bytes of the x86 format; the padding after them is not in the stream.
  Read(&value, 10);
  return value;
}

float TReader::ReadSingleData() {
  float value = 0;
  Read(&value, 4);
  return value;
}

// Has the layout of a 64-bit integer and stays one, counting ten-thousandths, so no digits are
// lost here.
Int64 TReader::ReadCurrencyData() {
  return ReadIntegerOf(vaInt64);
}

double TReader::ReadDoubleData() {
  double value = 0;
  Read(&value, 8);
  return value;
}

std::string TReader::ReadBytesOf(TValueType Tag) {
  // Only vaString has a length of one byte; the other kinds have four.
  const Int64 length = Tag == vaString ? ReadByte() : static_cast<Int64>(ReadU32());
  RequireBytes(length);
  std::string s(static_cast<std::size_t>(length), '\0');
  Read(s.data(), length);
  return s;
}

String TReader::ReadStringOf(TValueType Tag) {
  switch (Tag) {
    case vaString:
    case vaLString:
      return win::AnsiToString(ReadBytesOf(Tag));
    case vaUTF8String:
      return Utf8ToString(ReadBytesOf(Tag));
    case vaWString: {
      // Counts UTF-16 units, so the bytes are twice as many. Doubling in 64 bits keeps the largest
      // count from overflowing.
      const Int64 length = ReadU32();
      RequireBytes(length * 2);
      String s(static_cast<std::size_t>(length), u'\0');
      Read(s.data(), length * 2);
      return s;
    }
    default:
      Fail(Format(SExpectedValue, {String(u"String"), static_cast<Integer>(Position() - 1)}));
  }
}

std::vector<Byte> TReader::ReadBinaryData() {
  const Int64 count = ReadBinarySize();
  std::vector<Byte> data(static_cast<std::size_t>(count));
  Read(data.data(), count);
  return data;
}

// Leaves the position at the first data byte; the caller must read exactly this many bytes before
// going on.
Int64 TReader::ReadBinarySize() {
  const Int64 count = ReadU32();
  RequireBytes(count);
  return count;
}

std::vector<std::string> TReader::ReadSetData() {
  std::vector<std::string> names;
  // A set has no count; an empty name ends it.
  for (std::string name = ReadStr(); !name.empty(); name = ReadStr()) names.push_back(std::move(name));
  return names;
}

// Only vaIdent has bytes to read; the other tags are the whole value.
std::string TReader::ReadIdentOf(TValueType Tag) {
  switch (Tag) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      Fail(Format(SExpectedValue, {String(u"Identifier"), static_cast<Integer>(Position() - 1)}));
  }
}

Variant TReader::ReadVariant() {
  return ReadVariantAt(0);
}

// Integers keep the width they were stored with, while extended values are narrowed to double.
// Depth counts nested lists.
Variant TReader::ReadVariantAt(int Depth) {
  if (Depth > kMaxNesting) Fail(SNestedTooDeep);
  const Int64 at = Position();
  switch (const TValueType tag = ReadValue()) {
    case vaNil:
      return Variant();
    case vaNull:
      return Variant::Null();
    case vaFalse:
    case vaTrue:
      return Variant(tag == vaTrue);
    case vaInt8:
      return Variant::OfInteger(varShortInt, ReadIntegerOf(tag));
    case vaInt16:
      return Variant::OfInteger(varSmallint, ReadIntegerOf(tag));
    case vaInt32:
      return Variant::OfInteger(varInteger, ReadIntegerOf(tag));
    case vaInt64:
      return Variant::OfInteger(varInt64, ReadIntegerOf(tag));
    case vaExtended:
      return Variant::OfFloat(varDouble, static_cast<double>(ReadExtendedData()));
    case vaSingle:
      return Variant::OfFloat(varSingle, ReadSingleData());
    case vaDate:
      return Variant::OfFloat(varDate, ReadDoubleData());
    case vaCurrency:
      return Variant::OfCurrency(ReadCurrencyData());
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
      return Variant(ReadStringOf(tag));
    case vaList: {
      std::vector<Variant> items;
      while (!EndOfList()) items.push_back(ReadVariantAt(Depth + 1));
      ReadListEnd();
      return Variant(std::move(items));
    }
    // Identifiers, binary data, sets and collections have no variant form.
    default:
      Fail(Format(SNoVariant, {static_cast<Integer>(tag), static_cast<Integer>(at)}));
  }
}

void TReader::SkipValue() {
  SkipValueAt(0);
}

namespace {

// The bytes a value of a fixed size takes after its tag; -1 for the others.
int FixedValueSize(TValueType Tag) {
  switch (Tag) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return 0;
    case vaInt8:
      return 1;
    case vaInt16:
      return 2;
    case vaInt32:
    case vaSingle:
      return 4;
    case vaExtended:
      return 10;
    case vaCurrency:
    case vaDate:
    case vaInt64:
      return 8;
    default:
      return -1;
  }
}

}  // namespace

// Steps over a value without building it. Values with a size or length are jumped over; lists,
// sets and collections must be walked to find their ends.
void TReader::SkipValueAt(int Depth) {
  if (Depth > kMaxNesting) Fail(SNestedTooDeep);
  const TValueType tag = ReadValue();
  if (const int size = FixedValueSize(tag); size >= 0) {
    if (size > 0) SkipBytes(size);
    return;
  }
  switch (tag) {
    case vaList:
      while (!EndOfList()) SkipValueAt(Depth + 1);
      ReadListEnd();
      return;
    case vaString:
    case vaIdent:
      SkipBytes(ReadByte());
      return;
    case vaLString:
    case vaUTF8String:
    case vaBinary:
      SkipBytes(ReadU32());
      return;
    case vaWString:
      SkipBytes(2 * static_cast<Int64>(ReadU32()));
      return;
    case vaSet:
      ReadSetData();
      return;
    case vaCollection:
      SkipCollection(Depth);
      return;
    default:
      return;
  }
}

void TReader::SkipCollection(int Depth) {
  while (!EndOfList()) {
    if (const TValueType next = NextValue(); next == vaInt8 || next == vaInt16 || next == vaInt32) ReadInteger();
    ReadListBegin();
    while (!EndOfList()) {
      ReadStr();
      SkipValueAt(Depth + 1);
    }
    ReadListEnd();
  }
  ReadListEnd();
}

bool TReader::Handled(const String& Message) {
  // Without a handler the answer stays false, so the callers that depend on it raise the error.
  bool handled = false;
  if (OnError) OnError(*this, Message, handled);
  return handled;
}

// Start must be the offset of the value's tag. A failed attempt may have read part of the value or
// the whole of it, so the reader goes back and skips it from the start, which leaves it at the
// next property.
void TReader::PropertyError(const String& Message, Int64 Start) {
  if (!Handled(Message)) Fail(Message);
  SetPosition(Start);
  SkipValue();
}

const TClassInfo* TReader::FindComponentClass(const std::string& ClassName) {
  const TClassInfo* info = FindClassInfo(ClassName);
  // The handler runs even when the registry has the class, and starts from what was found there.
  if (OnFindComponentClass) OnFindComponentClass(*this, Utf8ToString(ClassName), info);
  return info;
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  ReadSignature();
  TFilerFlags flags = 0;
  Integer position = 0;
  ReadPrefix(flags, position);
  const std::string className = ReadStr();
  const String name = Utf8ToString(ReadStr());
  // Owns a component made here until reading has succeeded, so an error destroys it; a Root passed
  // in stays the caller's.
  std::unique_ptr<TComponent> created;
  if (!Root) {
    const TClassInfo* info = FindComponentClass(className);
    if (!info) Fail(Format(SClassNotFound, {Utf8ToString(className)}));
    if (!info->Create) throw EAbstractError(Format(SNotCreatable, {Utf8ToString(className)}));
    created.reset(info->Create(nullptr));
    Root = created.get();
  }
  Root->SetName(name);
  // The pending references point at objects that may be gone after an error, so a later read must
  // not find them.
  const TScopeFail forget([this] { references_.clear(); });
  ReadProperties(*Root);
  ReadChildren(*Root, *Root, 1);
  ResolveReferences(Root);
  created.release();
  return Root;
}

void TReader::ReadComponents(TComponent* AOwner, TComponent* AParent, const std::function<void(TComponent*)>& Proc) {
  const TScopeFail forget([this] { references_.clear(); });
  while (!EndOfList()) {
    ReadSignature();
    TFilerFlags flags = 0;
    Integer position = 0;
    ReadPrefix(flags, position);
    const std::string className = ReadStr();
    String name = Utf8ToString(ReadStr());
    const TClassInfo* info = FindComponentClass(className);
    if (!info) Fail(Format(SClassNotFound, {Utf8ToString(className)}));
    if (!info->Create) throw EAbstractError(Format(SNotCreatable, {Utf8ToString(className)}));
    std::unique_ptr<TComponent> component(info->Create(AOwner));
    if (OnSetName) OnSetName(*this, component.get(), name);
    component->SetName(name);
    SetParentComponent(*component, AParent);
    ReadProperties(*component);
    // Without an owner the component owns its own children, and names of inherited objects are
    // looked up in it.
    ReadChildren(AOwner ? *AOwner : *component, *component, 2);
    // Proc gets the component with its properties and children read, but with its component
    // references still to be resolved.
    if (Proc) Proc(component.get());
    component.release();
  }
  ReadListEnd();
  // Waits for the last component, so one may refer to another that comes later in the stream.
  ResolveReferences(AOwner);
}

namespace {

// A form of the screen by name; none.
TComponent* FindGlobalComponent(const String& Name) {
  for (Integer i = 0; Screen && i < Screen->FormCount(); ++i)
    if (SameText(Screen->Forms(i)->Name(), Name)) return Screen->Forms(i);
  return nullptr;
}

// "Form2.Edit1" is looked up as Edit1 in the screen's form Form2. A name without a dot is tried as
// Root itself, then among the components Root owns, then as a form of the screen.
TComponent* FindReferenced(TComponent* Root, const String& Name) {
  if (const std::size_t dot = Name.find(u'.'); dot != String::npos) {
    TComponent* owner = FindGlobalComponent(Name.substr(0, dot));
    return owner ? owner->FindComponent(Name.substr(dot + 1)) : nullptr;
  }
  if (Root && SameText(Root->Name(), Name)) return Root;
  if (TComponent* owned = Root ? Root->FindComponent(Name) : nullptr) return owned;
  return FindGlobalComponent(Name);
}

}  // namespace

void TReader::ResolveReferences(TComponent* Root) {
  // The list is emptied before the calls below, which run property setters and the error handler.
  const std::vector<TReference> references = std::exchange(references_, {});
  for (const TReference& reference : references) {
    TComponent* found = FindReferenced(Root, reference.Name);
    // Called even when nothing was found, which sets the reference to null. The missing name is
    // then only reported; the handler's answer does not matter.
    reference.Prop->SetObject(*reference.Instance, found);
    if (!found) Handled(Format(SUnresolvedReference, {Utf8ToString(reference.Prop->Name), reference.Name}));
  }
}

void TReader::ReadChildren(TComponent& Root, TComponent& Parent, int Depth) {
  if (Depth > kMaxNesting) Fail(SNestedTooDeep);
  while (!EndOfList()) {
    // Taken before the prefix, because SkipObject reads the object again from its very beginning.
    const Int64 start = Position();
    TFilerFlags flags = 0;
    Integer position = 0;
    ReadPrefix(flags, position);
    const std::string className = ReadStr();
    const String name = Utf8ToString(ReadStr());
    // An inherited object should exist in Root already and is only updated; when it does not, it
    // is created like a new one.
    TComponent* child = flags & ffInherited ? Root.FindComponent(name) : nullptr;
    if (!child) {
      const TClassInfo* info = FindComponentClass(className);
      if (!info) {
        const String message = Format(SClassNotFound, {Utf8ToString(className)});
        if (!Handled(message)) Fail(message);
        SetPosition(start);
        SkipObject(Depth);
        continue;
      }
      if (!info->Create) throw EAbstractError(Format(SNotCreatable, {Utf8ToString(className)}));
      // Root owns the children at every depth, and Parent only contains them. That is why one
      // FindComponent on Root finds a nested component.
      child = info->Create(&Root);
      child->SetName(name);
    }
    SetParentComponent(*child, &Parent);
    ReadProperties(*child);
    ReadChildren(Root, *child, Depth + 1);
  }
  ReadListEnd();
}

void TReader::SkipObject(int Depth) {
  if (Depth > kMaxNesting) Fail(SNestedTooDeep);
  TFilerFlags flags = 0;
  Integer position = 0;
  ReadPrefix(flags, position);
  ReadStr();
  ReadStr();
  while (!EndOfList()) {
    ReadStr();
    SkipValue();
  }
  ReadListEnd();
  while (!EndOfList()) SkipObject(Depth + 1);
  ReadListEnd();
}

// ReadStr runs before ReadProperty is entered, so the position there is already at the value.
void TReader::ReadProperties(TPersistent& Instance) {
  while (!EndOfList()) ReadProperty(Instance, ReadStr());
  ReadListEnd();
}

void TReader::ReadProperty(TPersistent& Instance, const std::string& Name) {
  const Int64 start = Position();
  TPersistent* object = &Instance;
  const TPropInfo* prop = nullptr;
  // "Font.Name": each segment but the last names an object property.
  for (std::size_t from = 0;;) {
    const std::size_t dot = Name.find('.', from);
    const TClassInfo* info = GetClassInfo(*object);
    // For "Font.Name" the first pass takes 4 characters from 0 and goes on with the Font object,
    // the second starts at 5. With no further dot the length is huge, and substr cuts it to the
    // rest of the name.
    prop = info ? GetPropInfo(*info, std::string_view(Name).substr(from, dot - from)) : nullptr;
    if (!prop || dot == std::string::npos) break;
    // A segment that is not an object, or whose object is null, makes the whole name an unknown
    // property.
    object = prop->Kind == tkClass ? prop->GetObject(*object) : nullptr;
    if (!object) {
      prop = nullptr;
      break;
    }
    from = dot + 1;
  }
  if (!prop) return PropertyError(Format(SUnknownProperty, {Utf8ToString(Name)}), start);
  if (!ReadPropValue(*object, *prop)) PropertyError(Format(SInvalidPropertyValue, {Utf8ToString(Name)}), start);
}

// False means that the value does not suit the property. The position is then anywhere within or
// after the value, and the caller must go back.
bool TReader::ReadPropValue(TPersistent& Instance, const TPropInfo& Prop) {
  const TValueType tag = ReadValue();
  switch (Prop.Kind) {
    case tkInteger:
    case tkInt64:
      if (tag != vaInt8 && tag != vaInt16 && tag != vaInt32 && tag != vaInt64) return false;
      Prop.Set(Instance, Variant::OfInteger(varInt64, ReadIntegerOf(tag)));
      return true;
    case tkFloat:
      return ReadFloatProp(Instance, Prop, tag);
    case tkString:
    case tkWString:
      if (tag != vaString && tag != vaLString && tag != vaWString && tag != vaUTF8String) return false;
      Prop.Set(Instance, Variant(ReadStringOf(tag)));
      return true;
    case tkChar: {
      // Written as a string of the one character.
      if (tag != vaString && tag != vaLString && tag != vaWString && tag != vaUTF8String) return false;
      const String text = ReadStringOf(tag);
      // One UTF-16 unit: an empty string and a surrogate pair are both refused.
      if (text.size() != 1) return false;
      Prop.Set(Instance, Variant::OfInteger(varInteger, text[0]));
      return true;
    }
    case tkEnumeration:
      return ReadEnumProp(Instance, Prop, tag);
    case tkMethod:
      return ReadMethodProp(tag);
    case tkClass:
      return ReadClassProp(Instance, Prop, tag);
  }
  return false;
}

// Takes integers too. Currency is scaled back, so a stored 123450 becomes 12.345.
bool TReader::ReadFloatProp(TPersistent& Instance, const TPropInfo& Prop, TValueType Tag) {
  double value = 0;
  if (Tag == vaExtended)
    value = static_cast<double>(ReadExtendedData());
  else if (Tag == vaSingle)
    value = ReadSingleData();
  else if (Tag == vaDate)
    value = ReadDoubleData();
  else if (Tag == vaCurrency)
    value = static_cast<double>(ReadCurrencyData()) / 10000;
  else if (Tag == vaInt8 || Tag == vaInt16 || Tag == vaInt32 || Tag == vaInt64)
    value = static_cast<double>(ReadIntegerOf(Tag));
  else
    return false;
  Prop.Set(Instance, Variant::OfFloat(varDouble, value));
  return true;
}

bool TReader::ReadEnumProp(TPersistent& Instance, const TPropInfo& Prop, TValueType Tag) {
  if (Tag != vaIdent && Tag != vaFalse && Tag != vaTrue) return false;
  // Boolean tags become the words False and True and are matched like other names, without regard
  // to case. The index of the match is the ordinal.
  const String ident = Utf8ToString(ReadIdentOf(Tag));
  for (std::size_t i = 0; i < Prop.EnumNames.size(); ++i)
    if (SameText(Utf8ToString(Prop.EnumNames[i]), ident)) {
      Prop.Set(Instance, Variant::OfInteger(varInteger, static_cast<Int64>(i)));
      return true;
    }
  return false;
}

bool TReader::ReadMethodProp(TValueType Tag) {
  if (Tag != vaIdent) return false;
  const String method = Utf8ToString(ReadStr());
  void* address = nullptr;
  // A missing method is an error unless the handler clears this or supplies an address.
  bool error = true;
  if (OnFindMethod) OnFindMethod(*this, method, address, error);
  if (const String message = Format(SMethodNotFound, {method}); !address && error && !Handled(message)) Fail(message);
  return true;
}

bool TReader::ReadClassProp(TPersistent& Instance, const TPropInfo& Prop, TValueType Tag) {
  if (Prop.SetObject) {
    if (Tag == vaNil) {
      Prop.SetObject(Instance, nullptr);
      return true;
    }
    if (Tag != vaIdent) return false;
    // The component may come later in the stream, so only its name is kept, with the object and
    // property to set.
    references_.push_back({&Instance, &Prop, Utf8ToString(ReadStr())});
    return true;
  }
  // Of the objects a property holds, only a collection is stored as a value here; a null object
  // fails the cast and is refused as well.
  auto* collection = dynamic_cast<TCollection*>(Prop.GetObject(Instance));
  if (Tag != vaCollection || !collection) return false;
  ReadCollection(*collection);
  return true;
}

// The stored items replace those present. Loaded is called once the last item has its properties,
// while the update is still open.
void TReader::ReadCollection(TCollection& Collection) {
  Collection.BeginUpdate();
  const TScopeExit update([&Collection] { Collection.EndUpdate(); });
  Collection.Clear();
  while (!EndOfList()) {
    // An item may be preceded by its index, which the order already gives.
    if (const TValueType next = NextValue(); next == vaInt8 || next == vaInt16 || next == vaInt32) ReadInteger();
    ReadListBegin();
    ReadProperties(*Collection.Add());
  }
  ReadListEnd();
  Collection.Loaded();
}

}  // namespace pantil
