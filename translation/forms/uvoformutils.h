// Form files in their three storage forms (bare binary component stream, the
// same behind a resource header, form text), held in one working form (the
// resource layout), written back in any of them, and walked to extract every
// property value as text under its item path; the string-literal coding
// between form text and translation items.
#pragma once

#include <memory>
#include <string>

#include "platform/pantil/classes_reader.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variants.h"
#include "platform/win/windows.h"
#include "translation/forms/uvoformclassnames.h"
#include "translation/forms/uvoformmarks.h"
#include "translation/forms/uvoformvalues.h"
#include "translation/model/uvoutils_lists.h"

namespace mfm160 {

using namespace rtl;
using win::LCID;

inline const String SInvalidCharCode = u"The character code at offset %d is above 65535";

enum TUVOFormStreamFormat { fsSame, fsBinary, fsResource, fsText };

// One extracted value: its text, order, owning class ("C:" in front for the
// properties of collection items) and the marks that stand around it in form
// text.
class TUVOFormDataString : public TObject {
 public:
  String OrigText() const { return FOrigText; }
  void SetOrigText(const String& Value) { FOrigText = Value; }
  Integer Order() const { return FOrder; }
  void SetOrder(Integer Value) { FOrder = Value; }
  String ObjClass() const { return ClassNameText(FObjClass); }
  void SetObjClass(const String& Value) { FObjClass = std::make_shared<const String>(Value); }
  // The class held by many values at once, and by the items made of them.
  const TUVOClassName& SharedObjClass() const { return FObjClass; }
  void SetObjClass(TUVOClassName Value) { FObjClass = std::move(Value); }
  String Open() const { return FMarks.Open(); }
  void SetOpen(const String& Value) { FMarks.SetOpen(Value); }
  String Close() const { return FMarks.Close(); }
  void SetClose(const String& Value) { FMarks.SetClose(Value); }

 private:
  String FOrigText;
  Integer FOrder = -1;
  TUVOClassName FObjClass;
  TUVOFormMarks FMarks;
};

// Carries an object in its one published property Obj, so that the object's
// properties can be written as those of a property of another name.
class TUVOPersistent : public TPersistent {
 public:
  TObject* Obj() const { return FObj; }
  void SetObj(TObject* Value) { FObj = Value; }

 private:
  TObject* FObj = nullptr;
};

// The class entry of TUVOPersistent: its published property Obj.
const pantil::TClassInfo& UVOPersistentClass();

using TFindComponentClassEvent = decltype(pantil::TReader::OnFindComponentClass);

class TUVOFormStream : public TObject {
 public:
  explicit TUVOFormStream(LCID ALCID);
  ~TUVOFormStream() override;

  // Replace the working content and find its storage form; a file or text
  // that cannot be read raises (EFOpenError, EReadError, EParserError).
  void LoadFromFile(const String& FileName);
  void LoadFromStream(TStream& Stream);
  // fsSame writes the form the content was loaded in.
  void SaveToFile(const String& FileName, TUVOFormStreamFormat AFormat);
  void SaveToStream(TStream& Stream, TUVOFormStreamFormat AFormat);
  void ConvertFormat(TStream& Stream, TUVOFormStreamFormat AFormat);

  // Every property value of the form, in the form's order.
  void GetValues(TUVOFormValues& Values);
  // One entry per extracted value: the item path, a new TUVOFormDataString.
  void GetData(uvobase::TUVOStringObjectList& AList);
  // Whether the root object has the property, ignoring case.
  bool RootPropExists(const String& APropName);
  // The root property's value (an identifier as a string), Null when the
  // root has no such property.
  Variant GetRootProp(const String& APropName);
  // Replaces the root property, or adds it, as the first of the root's
  // properties.
  void SetRootProp(const String& APropName, const Variant& AValue);
  void RemoveRootProp(const String& APropName);
  // Puts the property entries of Stream, whole, in front of the root's
  // properties.
  void InsertRootStream(TStream& Stream);
  // Puts Instance's published properties in front of the root's, each named
  // APropPath + "." + its name, or its own name when APropPath is empty.
  // APropPath is cut to 255 bytes (UTF-8).
  void InsertRootProp(TPersistent& Instance, const String& APropPath);
  // The root component read from the working content into Instance, or into
  // a new one (the caller's) when Instance is nil; nil when a class of the
  // form cannot be created. Reading errors are passed over, handlers named
  // in the form stay unassigned; a damaged stream raises.
  TComponent* ReadComponent(TComponent* Instance);
  TFindComponentClassEvent OnFindComponentClass;

  void GetClassAndObjectName();
  String GetFormClassName();
  String GetFormObjectName();
  // The reader's callbacks of ReadComponent: every error handled, every
  // handler left unassigned without an error.
  void Error(pantil::TReader& Reader, const String& Message, bool& Handled);
  void FindMethod(pantil::TReader& Reader, const String& MethodName, void*& Address, bool& Error);
  String FormClassName() { return GetFormClassName(); }
  String FormObjectName() { return GetFormObjectName(); }
  LCID LocaleID() const { return FLCID; }
  void SetLocaleID(LCID Value) { FLCID = Value; }
  TUVOFormStreamFormat OrigFormat() const { return FOrigFormat; }
  TMemoryStream& Stream() { return *FStream; }

 private:
  void CheckFormat();
  // Position 0 and past the resource header.
  void SkipHeader();
  // Whether the root has the property; when it has, the working stream is
  // left right behind its name and NameStart is where the name's entry
  // starts.
  bool FindRootProp(const String& APropName, Int64& NameStart);

  String FFormClassName;
  String FFormObjectName;
  std::unique_ptr<TMemoryStream> FStream;
  LCID FLCID;
  TUVOFormStreamFormat FOrigFormat = fsSame;
};

// The class library's converters under the locale LCID, from the input's
// current position.
void UVOObjectTextToResource(TStream& Input, TStream& Output, LCID ALCID);
void UVOObjectTextToBinary(TStream& Input, TStream& Output, LCID ALCID);
void UVOObjectResourceToText(TStream& Input, TStream& Output, LCID ALCID);

// Item text to form text with character codes: quoted runs keep printable
// ASCII, every other character inside them becomes #code.
String UVOEncodeFormString(const String& S);

// Copy a form text and re-code its string literals. UVOFormEncode takes each
// quoted string as text of the system code page and writes it with printable
// ASCII in quoted runs and every other character as #code; UVOFormDecode
// takes every literal (quoted strings and #codes) and writes it with the
// characters from 33 to 127 in quoted runs and every other one, the blank
// included, as #code. Everything else is copied byte for byte; the output is
// 8-bit text. CodePage is not used.
void UVOFormEncode(TStream& Input, TStream& Output, Cardinal CodePage);
// A character code above 65535 raises EParserError.
void UVOFormDecode(TStream& Input, TStream& Output, Cardinal CodePage);

// Whether a form-text string literal (a quoted string or a #code) starts at
// In[I].
bool StartsFormLiteral(const std::string& In, std::size_t I);
// The text of the literal at In[I]: its quoted strings (a doubled quote
// standing for one, each byte one character) and #codes joined; I ends
// behind it. A character code above 65535 raises EParserError.
String ReadFormLiteral(const std::string& In, std::size_t& I);

}  // namespace mfm160
