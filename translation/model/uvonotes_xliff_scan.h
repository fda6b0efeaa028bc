// Reading a trans-unit straight from its bytes, without a document: a
// forward scan over one element that takes out what the reader of
// translation files reads (uvonotes_xliff_unitread.h) as the document's parser
// would hold it. The scan takes only markup it is sure of; for anything else
// (markup of a kind it does not expect, a reference it does not know, bytes
// that are not UTF-8) it declines, and the unit is read from a document as
// before, which also says what is wrong with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uvobase::xliff {

// A text of a unit as the parser holds it: UTF-8, references resolved,
// line breaks as XML reads them (LF), white space as it keeps it.
struct TScannedText {
  // The unit has the element (or attribute) that holds the text.
  bool Present = false;
  std::string_view Utf8;
};

struct TScannedAltTrans {
  TScannedText Source;
  TScannedText Target;
  bool HasFieldProps = false;
  TScannedText TagName;
  TScannedText Modified;
};

// What the reader takes of a unit: the same elements it finds in the
// document (the first source, target and note, the first field group, in
// it the first prop of each type, and every alt-trans alike).
struct TScannedUnit {
  // The element is a trans-unit; any other element is only checked.
  bool IsTransUnit = false;
  TScannedText ID;
  TScannedText ResName;
  TScannedText Source;
  TScannedText Target;
  TScannedText Note;
  bool HasFieldProps = false;
  TScannedText Created;
  TScannedText Status;
  // The bytes of the field group, from its start tag to its end tag, and
  // whether white space is kept where it stands.
  std::string_view FieldProps;
  bool FieldPropsKeepSpace = false;
  std::vector<TScannedAltTrans> AltTrans;
};

class TUnitScanner {
 public:
  enum class TResult {
    // The element was read; Length says how many bytes it took.
    Read,
    // The bytes end before the element does.
    NeedMore,
    // Markup the scan does not take: the element is read from a document.
    Declined,
  };

  // Reads the element starting at the start of Bytes into Unit; Length
  // receives its length when it was read. Unit's texts lie in Bytes and in
  // the scanner, until the next Scan. Unit's lists keep their memory.
  TResult Scan(std::string_view Bytes, TScannedUnit& Unit, std::size_t& Length);
  // Scans as Scan does and, when no element was read, answers as a piece
  // reader's element reader does: npos for more bytes, 0 for an element left
  // to a document; nothing when it was read.
  std::optional<std::size_t> ScanForReader(std::string_view Bytes, TScannedUnit& Unit, std::size_t& Length) {
    switch (Scan(Bytes, Unit, Length)) {
      case TResult::Read:
        return std::nullopt;
      case TResult::NeedMore:
        return std::string_view::npos;
      case TResult::Declined:
        break;
    }
    return 0;
  }

 private:
  // An element open around the scan's place.
  struct TFrame {
    std::string_view Name;
    enum TKind { Other, Unit, FieldGroup, AltTrans, AltGroup } Kind = Other;
    // The text the element's own text goes into; none when it is not read.
    TScannedText* Text = nullptr;
    // Whether its text lies at the end of FOwn.
    bool TextOwned = false;
    // xml:space="preserve" is in force.
    bool KeepSpace = false;
    // Where its start tag starts.
    std::size_t Start = 0;
  };
  class TScan;

  // Texts that had to be rewritten (references, line breaks, several
  // pieces); it never grows during a scan, so that the texts in it stay.
  std::string FOwn;
  // Attribute values rewritten to be compared.
  std::string FValue;
  std::vector<TFrame> FOpen;
};

}  // namespace uvobase::xliff
