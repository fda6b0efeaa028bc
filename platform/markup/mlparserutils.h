// What the markup parser reads and how it names: the name hash, and the
// buffer producer that hands the parser its text as UTF-8, from a stream, a
// host edit view or source editor, or a string.
//
// The host's editor types live above this library; a host edit view and a
// source editor are read through the two small interfaces below, which the
// host's stand-in answers.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/webutils.h"

namespace markup {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;
using rtl::StringView;

// The hash of a tag or attribute name; letter case does not change it.
Integer Hash(StringView Name);

// Name, in UTF-8, into To, in the room To has: the parser names something
// at nearly every construct, and nearly every name is a few ASCII bytes,
// widened a byte to a unit.
void AssignName(String& To, std::string_view Name);

// The bytes (UTF-8) of an editor buffer.
struct IMLEditReader : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{A4C19524-2766-4D7C-9CE4-808D2B6B06CC}");
  using Inherited = rtl::IInterface;

  // Copies up to Count bytes of the text from Position into Buffer; the
  // number copied, fewer only at the end of the text.
  virtual Integer GetText(Integer Position, char* Buffer, Integer Count) = 0;

 protected:
  ~IMLEditReader() = default;
};

// A host source editor, as the producer reads it.
struct IMLSourceEditor : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{4078547C-4392-4516-9F0D-910EE5079B71}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;
  virtual ComPtr<IMLEditReader> CreateReader() = 0;

 protected:
  ~IMLSourceEditor() = default;
};

// A host edit view (a view on an editor buffer), as the producer reads it.
struct IMLEditView : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{610F181A-DA40-4E63-BE3C-43F48FC0DB8A}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;
  virtual ComPtr<IMLEditReader> CreateReader() = 0;

 protected:
  ~IMLEditView() = default;
};

// The text the parser reads: the whole source as UTF-8, parsed from
// StartOffset on. Offsets the parser reports are byte offsets into this
// text, and lines and columns count from its start, so that a parse from an
// offset reports the editor's own positions.
class TMLBufferProducer {
 public:
  // The stream's text from its start, in Encoding; a byte-order mark is not
  // part of the text.
  TMLBufferProducer(rtl::TStream& Stream, rtl::TStreamEncoding Encoding, String FileName);
  TMLBufferProducer(IMLEditView& EditView, Integer Offset);
  TMLBufferProducer(IMLSourceEditor& SourceEditor, Integer Offset);
  // A text (the parser reads it as written).
  TMLBufferProducer(String Text, String FileName);
  // A text in UTF-8, taken over as it is: no copy of it in another form.
  static TMLBufferProducer FromUtf8(std::string Text, String FileName);

  std::string_view Text() const { return text_; }
  Integer StartOffset() const { return startOffset_; }
  const String& FileName() const { return fileName_; }

 private:
  void ReadAll(IMLEditReader& Reader);

  std::string text_;
  Integer startOffset_ = 0;
  String fileName_;
};

}  // namespace markup
