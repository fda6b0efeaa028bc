// The forward scan of one element of an XLIFF body. What it takes is a
// strict part of XML that the document's parser reads the same way: ASCII
// names, attributes quoted and on one line, the five predefined entities
// and character references to characters XML allows, comments and CDATA
// sections (which hold no text the reader takes), nested elements; the
// whole element UTF-8 of characters XML allows. Processing instructions,
// DOCTYPE markup, unknown references, "]]>" in text and the like decline.
#include "translation/model/uvonotes_xliff_scan.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/rtl/utf8.h"
#include "platform/xml/xmldom.h"

namespace uvobase::xliff {

namespace {

// The classes of bytes the scan tells apart, a table lookup per byte.
enum : unsigned char {
  kSpace = 1,
  kNameStart = 2,
  kNameChar = 4,
  // What text may hold that needs a closer look: references, carriage
  // returns (XML reads CR LF and CR as LF), the "]" of "]]>", and the "<"
  // that ends it.
  kTextLook = 8,
  // What an attribute value may not hold here (white space other than the
  // blank, which XML reads as a blank; "<"), references, and the quotes
  // that may end it.
  kValueLook = 16,
};

constexpr auto kClasses = [] {
  std::array<unsigned char, 256> Classes{};
  for (unsigned c = 0; c < 256; ++c) {
    unsigned Class = 0;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') Class |= kSpace;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':') Class |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') Class |= kNameChar;
    if (c == '&' || c == '\r' || c == ']' || c == '<') Class |= kTextLook;
    if (c == '&' || c == '<' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'') Class |= kValueLook;
    Classes[c] = static_cast<unsigned char>(Class);
  }
  return Classes;
}();

inline bool Is(char c, unsigned Class) {
  return (kClasses[static_cast<unsigned char>(c)] & Class) != 0;
}
inline bool IsSpace(char c) {
  return Is(c, kSpace);
}
// Whether Text is the literal Literal: compared at its known length, in
// place.
template <std::size_t N>
inline bool Eq(std::string_view Text, const char (&Literal)[N]) {
  return Text.size() == N - 1 && std::memcmp(Text.data(), Literal, N - 1) == 0;
}

// The bytes of Word that are Byte, each as its high bit.
constexpr std::uint64_t BytesEqual(std::uint64_t Word, char Byte) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const std::uint64_t Diff = Word ^ (0x0101010101010101u * static_cast<unsigned char>(Byte));
  return ~(((Diff & kLow7) + kLow7) | Diff | kLow7);
}

// The end of the white space in Text from At on. Most of it is the
// indentation between tags, a line break and a run of blanks: it is looked
// at eight bytes at a time, without a branch per byte.
inline std::size_t SpaceEnd(std::string_view Text, std::size_t At) {
  for (; Text.size() - At >= 8; At += 8) {
    std::uint64_t Word = 0;
    std::memcpy(&Word, Text.data() + At, 8);
    const std::uint64_t Other =
        ~(BytesEqual(Word, ' ') | BytesEqual(Word, '\n') | BytesEqual(Word, '\r') | BytesEqual(Word, '\t')) &
        0x8080808080808080u;
    if (Other != 0)
      return At + static_cast<std::size_t>(std::endian::native == std::endian::little ? std::countr_zero(Other)
                                                                                      : std::countl_zero(Other)) /
                      8;
  }
  while (At < Text.size() && IsSpace(Text[At])) ++At;
  return At;
}

inline bool IsBlank(std::string_view Text) {
  for (const char c : Text)
    if (!IsSpace(c)) return false;
  return true;
}

// What text may hold that needs a closer look: references, carriage
// returns (XML reads CR LF and CR as LF) and the "]" of "]]>"; and the "<"
// that ends it. Texts are mostly runs without one, looked at sixteen or
// thirty-two bytes at a time.
constexpr rtl::TAsciiSet kTextLooks =
    rtl::TAsciiSet::Where([](char32_t c) { return c == '&' || c == '\r' || c == ']' || c == '<'; });
// The most bytes a reference the scan takes holds after its "&".
constexpr std::size_t kReferenceReach = 12;

// The character a reference at the start of Text (just after its "&")
// stands for, and the length of the reference up to its ";" into Length;
// 0 for one the scan does not take.
char32_t ReferenceAt(std::string_view Text, std::size_t& Length) {
  const std::size_t End = Text.substr(0, 12).find(';');
  if (End == std::string_view::npos || End > 10) return 0;
  const std::string_view Name = Text.substr(0, End);
  Length = End + 1;
  if (Eq(Name, "lt")) return '<';
  if (Eq(Name, "gt")) return '>';
  if (Eq(Name, "amp")) return '&';
  if (Eq(Name, "quot")) return '"';
  if (Eq(Name, "apos")) return '\'';
  if (Name.size() < 2 || Name[0] != '#') return 0;
  const bool Hex = Name[1] == 'x';
  const std::string_view Digits = Name.substr(Hex ? 2 : 1);
  if (Digits.empty()) return 0;
  char32_t Code = 0;
  for (const char c : Digits) {
    const int Digit = c >= '0' && c <= '9'          ? c - '0'
                      : Hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : Hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
    if (Digit < 0) return 0;
    Code = Code * (Hex ? 16 : 10) + static_cast<char32_t>(Digit);
  }
  return xml::detail::IsAllowedChar(Code) ? Code : 0;
}

// Text with its references resolved and line breaks as XML reads them,
// appended to Out; false for a reference the scan does not take.
bool AppendResolved(std::string_view Text, std::string& Out) {
  for (std::size_t i = 0; i < Text.size();) {
    std::size_t At = i;
    while (At < Text.size() && !Is(Text[At], kTextLook)) ++At;
    Out.append(Text.substr(i, At - i));
    if (At == Text.size()) break;
    if (Text[At] == '&') {
      std::size_t Length = 0;
      const char32_t Code = ReferenceAt(Text.substr(At + 1), Length);
      if (Code == 0) return false;
      char Bytes[4];
      Out.append(Bytes, static_cast<std::size_t>(rtl::EncodeUtf8Char(Bytes, Code) - Bytes));
      i = At + 1 + Length;
    } else if (Text[At] == '\r') {
      Out += '\n';
      i = At + (At + 1 < Text.size() && Text[At + 1] == '\n' ? 2 : 1);
    } else {
      Out += ']';
      i = At + 1;
    }
  }
  return true;
}

}  // namespace

// One scan of one element.
class TUnitScanner::TScan {
 public:
  // Grow: FOwn was too small to hold the texts rewritten; the scan starts
  // again with more room.
  enum class TStep { Go, NeedMore, Declined, Grow };

  TScan(TUnitScanner& Scanner, std::string_view Bytes, TScannedUnit& Unit)
      : FOwn(Scanner.FOwn), FValue(Scanner.FValue), FOpen(Scanner.FOpen), FBytes(Bytes), FUnit(Unit) {}

  TStep Run(std::size_t& Length) {
    FOwn.clear();
    FOpen.clear();
    if (FBytes.empty() || FBytes[0] != '<') return TStep::Declined;
    for (;;) {
      if (FAt >= FBytes.size()) return TStep::NeedMore;
      TStep Step = FBytes[FAt] == '<' ? Markup() : Text();
      if (Step != TStep::Go) return Step;
      if (FOpen.empty()) break;
    }
    Length = FAt;
    return xml::IsDocumentText(FBytes.substr(0, Length)) ? TStep::Go : TStep::Declined;
  }

 private:
  TStep Markup() {
    if (FAt + 1 >= FBytes.size()) return TStep::NeedMore;
    switch (FBytes[FAt + 1]) {
      case '/':
        return EndTag();
      case '!':
        return Literal();
      case '?':
        return TStep::Declined;
      default:
        return StartTag();
    }
  }

  // A comment or a CDATA section: it ends the text before it, and holds
  // none the reader takes.
  TStep Literal() {
    const std::string_view Rest = FBytes.substr(FAt);
    for (const auto& [Open, Close] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                      std::pair<std::string_view, std::string_view>{"<![CDATA[", "]]>"}}) {
      if (Rest.size() < Open.size()) {
        if (Open.starts_with(Rest)) return TStep::NeedMore;
        continue;
      }
      if (!Rest.starts_with(Open)) continue;
      if (FOpen.empty()) return TStep::Declined;
      const std::size_t End = Rest.find(Close, Open.size());
      if (End == std::string_view::npos) return TStep::NeedMore;
      if (Open == "<!--") {
        const std::string_view Body = Rest.substr(Open.size(), End - Open.size());
        if (Body.find("--") != std::string_view::npos || Body.ends_with('-')) return TStep::Declined;
      }
      FAt += End + Close.size();
      return TStep::Go;
    }
    return TStep::Declined;
  }

  // The name starting at FAt; empty, with Step set, for none.
  std::string_view Name(TStep& Step) {
    std::size_t End = FAt;
    if (End < FBytes.size() && !Is(FBytes[End], kNameStart)) {
      Step = TStep::Declined;
      return {};
    }
    while (End < FBytes.size() && Is(FBytes[End], kNameChar)) ++End;
    if (End == FBytes.size()) {
      Step = TStep::NeedMore;
      return {};
    }
    const std::string_view Found = FBytes.substr(FAt, End - FAt);
    FAt = End;
    return Found;
  }

  // Moves past white space; whether there was any. False at the end too.
  bool SkipSpace() {
    const std::size_t Start = FAt;
    while (FAt < FBytes.size() && IsSpace(FBytes[FAt])) ++FAt;
    return FAt > Start;
  }

  // The end tag of the element on top: its name, then white space or ">".
  TStep EndTag() {
    if (FOpen.empty()) return TStep::Declined;
    const std::string_view Open = FOpen.back().Name;
    FAt += 2;
    if (FBytes.size() - FAt <= Open.size()) return TStep::NeedMore;
    for (std::size_t i = 0; i < Open.size(); ++i)
      if (FBytes[FAt + i] != Open[i]) return TStep::Declined;
    FAt += Open.size();
    SkipSpace();
    if (FAt >= FBytes.size()) return TStep::NeedMore;
    if (FBytes[FAt] != '>') return TStep::Declined;
    ++FAt;
    Close();
    return TStep::Go;
  }

  // The element on top ends at FAt.
  void Close() {
    const TFrame& Frame = FOpen.back();
    if (Frame.Kind == TFrame::FieldGroup) FUnit.FieldProps = FBytes.substr(Frame.Start, FAt - Frame.Start);
    FOpen.pop_back();
  }

  // An attribute value, the quotes around it at FAt: its raw text into
  // Raw, FAt past it.
  TStep Value(std::string_view& Raw, bool& HasReference) {
    if (FAt >= FBytes.size()) return TStep::NeedMore;
    const char Quote = FBytes[FAt];
    if (Quote != '"' && Quote != '\'') return TStep::Declined;
    HasReference = false;
    for (std::size_t i = FAt + 1;; ++i) {
      while (i < FBytes.size() && !Is(FBytes[i], kValueLook)) ++i;
      if (i == FBytes.size()) return TStep::NeedMore;
      const char c = FBytes[i];
      if (c == Quote) {
        Raw = FBytes.substr(FAt + 1, i - FAt - 1);
        FAt = i + 1;
        return TStep::Go;
      }
      if (c == '"' || c == '\'') continue;
      std::size_t Length = 0;
      if (c != '&') return TStep::Declined;
      // A reference the end of the bytes may cut short waits for more.
      if (ReferenceAt(FBytes.substr(i + 1), Length) == 0)
        return FBytes.size() - i <= kReferenceReach ? TStep::NeedMore : TStep::Declined;
      HasReference = true;
    }
  }

  // Whether the attribute value Raw (with references when HasReference)
  // reads as Text.
  bool ValueIs(std::string_view Raw, bool HasReference, std::string_view Text) {
    if (!HasReference) return Raw == Text;
    FValue.clear();
    return AppendResolved(Raw, FValue) && FValue == Text;
  }

  // The attribute value Raw as a text of the unit, into FOwn when it holds
  // references.
  TStep TakeValue(std::string_view Raw, bool HasReference, TScannedText& Into) {
    Into.Present = true;
    if (!HasReference) {
      Into.Utf8 = Raw;
      return TStep::Go;
    }
    if (FOwn.size() + Raw.size() > FOwn.capacity()) return TStep::Grow;
    const std::size_t Start = FOwn.size();
    AppendResolved(Raw, FOwn);
    Into.Utf8 = std::string_view(FOwn).substr(Start);
    return TStep::Go;
  }

  // What the attributes of a start tag say of the element's place in the
  // unit: whether it is the field group, and a prop's type.
  struct TTagKeys {
    bool IsFieldGroup = false;
    std::string_view PropType;
    bool PropTypeHasReference = false;
  };
  // The attributes the reader looks at that a start tag held already: only
  // the first of each counts.
  struct TAttributesSeen {
    bool Space = false;
    bool Key = false;
    bool ID = false;
    bool ResName = false;
  };

  // Kept out of the scan's loop, which costs about 1.5 % more with it
  // inlined there.
  [[gnu::noinline]] TStep StartTag() {
    const std::size_t Start = FAt;
    ++FAt;
    TStep Step = TStep::Go;
    const std::string_view ElementName = Name(Step);
    if (ElementName.empty()) return Step;
    const bool HasParent = !FOpen.empty();
    const bool ParentKeepsSpace = HasParent && FOpen.back().KeepSpace;
    const TFrame::TKind ParentKind = HasParent ? FOpen.back().Kind : TFrame::Other;
    // The frame is made where it stays: one made aside and copied in is read
    // back whole right after its fields were written one by one, which the
    // processor cannot forward and waits for. A scan that stops leaves it
    // behind; the next one starts with no frames.
    TFrame& Frame = FOpen.emplace_back();
    Frame.Name = ElementName;
    Frame.Start = Start;
    Frame.KeepSpace = ParentKeepsSpace;
    if (!HasParent && Eq(Frame.Name, "trans-unit")) {
      FUnit.IsTransUnit = true;
      Frame.Kind = TFrame::Unit;
    }
    TTagKeys Keys;
    bool Empty = false;
    if ((Step = Attributes(Frame, Keys, Empty)) != TStep::Go) return Step;
    Place(Frame, ParentKind, ParentKeepsSpace, Keys);
    if (Empty) Close();
    return TStep::Go;
  }

  // The attributes of Frame's start tag, FAt past its end; Empty tells an
  // empty-element tag.
  TStep Attributes(TFrame& Frame, TTagKeys& Keys, bool& Empty) {
    TAttributesSeen Seen;
    for (;;) {
      const bool Spaced = SkipSpace();
      if (FAt >= FBytes.size()) return TStep::NeedMore;
      if (FBytes[FAt] == '>') {
        ++FAt;
        return TStep::Go;
      }
      if (FBytes[FAt] == '/') {
        if (FAt + 1 >= FBytes.size()) return TStep::NeedMore;
        if (FBytes[FAt + 1] != '>') return TStep::Declined;
        FAt += 2;
        Empty = true;
        return TStep::Go;
      }
      if (!Spaced) return TStep::Declined;
      TStep Step = TStep::Go;
      const std::string_view Attribute = Name(Step);
      if (Attribute.empty()) return Step;
      SkipSpace();
      if (FAt >= FBytes.size()) return TStep::NeedMore;
      if (FBytes[FAt] != '=') return TStep::Declined;
      ++FAt;
      SkipSpace();
      std::string_view Raw;
      bool HasReference = false;
      if ((Step = Value(Raw, HasReference)) != TStep::Go) return Step;
      if ((Step = TakeAttribute(Frame, Attribute, Raw, HasReference, Seen, Keys)) != TStep::Go) return Step;
    }
  }

  // The attribute of Frame's start tag whose value is Raw, when the reader
  // looks at it: the space one on every element; the identifiers on the
  // unit; the group's name; the prop's type.
  TStep TakeAttribute(TFrame& Frame, std::string_view Attribute, std::string_view Raw, bool HasReference,
                      TAttributesSeen& Seen, TTagKeys& Keys) {
    if (Eq(Attribute, "xml:space") && !std::exchange(Seen.Space, true)) {
      if (ValueIs(Raw, HasReference, "preserve"))
        Frame.KeepSpace = true;
      else if (ValueIs(Raw, HasReference, "default"))
        Frame.KeepSpace = false;
    } else if (Frame.Kind == TFrame::Unit && Eq(Attribute, "id") && !std::exchange(Seen.ID, true)) {
      return TakeValue(Raw, HasReference, FUnit.ID);
    } else if (Frame.Kind == TFrame::Unit && Eq(Attribute, "resname") && !std::exchange(Seen.ResName, true)) {
      return TakeValue(Raw, HasReference, FUnit.ResName);
    } else if (Eq(Attribute, "name") && Eq(Frame.Name, "prop-group") && !Seen.Key) {
      Seen.Key = true;
      Keys.IsFieldGroup = ValueIs(Raw, HasReference, "UVOFieldProp");
    } else if (Eq(Attribute, "prop-type") && Eq(Frame.Name, "prop") && !Seen.Key) {
      Seen.Key = true;
      Keys.PropType = Raw;
      Keys.PropTypeHasReference = HasReference;
    }
    return TStep::Go;
  }

  // Frame, just opened in an element of ParentKind, takes its place in the
  // unit: a text the reader takes, or a part whose children it looks at.
  void Place(TFrame& Frame, TFrame::TKind ParentKind, bool ParentKeepsSpace, const TTagKeys& Keys) {
    const auto Take = [&](TScannedText& Text) {
      if (Text.Present) return;
      Text.Present = true;
      Frame.Text = &Text;
    };
    const auto TakeProp = [&](std::string_view Type, TScannedText& Text) {
      if (!Keys.PropType.data() || !ValueIs(Keys.PropType, Keys.PropTypeHasReference, Type)) return false;
      Take(Text);
      return true;
    };
    switch (ParentKind) {
      case TFrame::Unit:
        if (Eq(Frame.Name, "source"))
          Take(FUnit.Source);
        else if (Eq(Frame.Name, "target"))
          Take(FUnit.Target);
        else if (Eq(Frame.Name, "note"))
          Take(FUnit.Note);
        else if (Keys.IsFieldGroup && !FUnit.HasFieldProps) {
          FUnit.HasFieldProps = true;
          FUnit.FieldPropsKeepSpace = ParentKeepsSpace;
          Frame.Kind = TFrame::FieldGroup;
        } else if (Eq(Frame.Name, "alt-trans")) {
          FUnit.AltTrans.emplace_back();
          Frame.Kind = TFrame::AltTrans;
        }
        break;
      case TFrame::FieldGroup:
        if (Eq(Frame.Name, "prop") && !TakeProp("Created", FUnit.Created)) TakeProp("Status", FUnit.Status);
        break;
      case TFrame::AltTrans: {
        TScannedAltTrans& Alt = FUnit.AltTrans.back();
        if (Eq(Frame.Name, "source"))
          Take(Alt.Source);
        else if (Eq(Frame.Name, "target"))
          Take(Alt.Target);
        else if (Keys.IsFieldGroup && !Alt.HasFieldProps) {
          Alt.HasFieldProps = true;
          Frame.Kind = TFrame::AltGroup;
        }
        break;
      }
      case TFrame::AltGroup: {
        TScannedAltTrans& Alt = FUnit.AltTrans.back();
        if (Eq(Frame.Name, "prop") && !TakeProp("TagName", Alt.TagName)) TakeProp("Modified", Alt.Modified);
        break;
      }
      case TFrame::Other:
        break;
    }
  }

  // Text up to the next markup, for the element on top.
  TStep Text() {
    TFrame& Frame = FOpen.back();
    // Most text is the white space between tags, which is dropped unless it
    // is kept: passed over in place.
    if (!Frame.KeepSpace) {
      const std::size_t i = SpaceEnd(FBytes, FAt);
      if (i < FBytes.size() && FBytes[i] == '<') {
        FAt = i;
        return TStep::Go;
      }
    }
    // The piece runs to the next "<"; what needs a closer look is found in
    // the same pass. One that the end of the bytes may cut short waits for
    // more of them, as a piece without its "<" does.
    bool Rewrite = false;
    std::size_t End = FAt;
    for (;; ++End) {
      End = rtl::FindAscii(FBytes, kTextLooks, End);
      if (End == FBytes.size()) return TStep::NeedMore;
      const char c = FBytes[End];
      if (c == '<') break;
      if (c != '\r' && FBytes.size() - End <= kReferenceReach) return TStep::NeedMore;
      Rewrite = Rewrite || c != ']';
      std::size_t Length = 0;
      if (c == ']' ? FBytes.substr(End).starts_with("]]>")
                   : c == '&' && ReferenceAt(FBytes.substr(End + 1), Length) == 0)
        return TStep::Declined;
    }
    const std::string_view Piece = FBytes.substr(FAt, End - FAt);
    FAt = End;
    if (!Frame.Text) return TStep::Go;
    // Text of white space alone is dropped unless it is kept.
    if (!Frame.KeepSpace && IsBlank(Piece)) return TStep::Go;
    std::string_view& Into = Frame.Text->Utf8;
    if (!Rewrite && Into.empty()) {
      Into = Piece;
      return TStep::Go;
    }
    if (FOwn.size() + Into.size() + Piece.size() > FOwn.capacity()) return TStep::Grow;
    if (!Frame.TextOwned) {
      const std::size_t Own = FOwn.size();
      FOwn.append(Into);
      Into = std::string_view(FOwn).substr(Own);
      Frame.TextOwned = true;
    }
    const std::size_t Own = static_cast<std::size_t>(Into.data() - FOwn.data());
    AppendResolved(Piece, FOwn);
    Into = std::string_view(FOwn).substr(Own);
    return TStep::Go;
  }

  std::string& FOwn;
  std::string& FValue;
  std::vector<TFrame>& FOpen;
  const std::string_view FBytes;
  TScannedUnit& FUnit;
  std::size_t FAt = 0;
};

TUnitScanner::TResult TUnitScanner::Scan(std::string_view Bytes, TScannedUnit& Unit, std::size_t& Length) {
  for (;;) {
    Unit.IsTransUnit = false;
    Unit.ID = Unit.ResName = Unit.Source = Unit.Target = Unit.Note = Unit.Created = Unit.Status = {};
    Unit.HasFieldProps = Unit.FieldPropsKeepSpace = false;
    Unit.FieldProps = {};
    Unit.AltTrans.clear();
    switch (TScan(*this, Bytes, Unit).Run(Length)) {
      case TScan::TStep::Go:
        return TResult::Read;
      case TScan::TStep::NeedMore:
        return TResult::NeedMore;
      case TScan::TStep::Declined:
        return TResult::Declined;
      case TScan::TStep::Grow:
        FOwn.reserve(2 * FOwn.capacity() + 256);
        break;
    }
  }
}

}  // namespace uvobase::xliff
