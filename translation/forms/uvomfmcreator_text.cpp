// The form text of a translated form, written item by item from the item
// paths, classes and marks that the extraction recorded: objects opened and
// closed as the paths change depth, plain properties, lists and the items of
// collections.
#include <algorithm>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmcreator.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_items.h"

namespace mfm160 {

using namespace uvobase;

namespace {

constexpr std::string_view NL = "\r\n";
// Binary data is cut into lines of this many digits, and then written in
// pieces of this many characters.
constexpr std::size_t kBinaryLine = 256;
constexpr std::size_t kBinaryPiece = 160;
// The text goes to the output in blocks of about this size.
constexpr std::size_t kFlushAt = 1 << 16;

AnsiString Utf8(StringView S) {
  return StringToUtf8(S);
}

// The item's text, read where the item keeps it when it can be: a binary
// value runs to millions of digits, and the interface hands out a copy.
StringView ItemText(IUVOFormNotesItem& Item, bool Original, String& Copy) {
  if (const TUVONotesItemBase* Fields = TUVONotesItemBase::Of(Item))
    return Original ? Fields->OrigText() : Fields->XlatText();
  Copy = Original ? Item.GetOrigText() : Item.GetXlatText();
  return Copy;
}

// A value as form text: literal runs coded with character codes, in the
// system's code page; binary data cut into lines of kBinaryLine digits. The
// coding keeps a text without quotes as it is, and plain ASCII is the same
// in every code page, so numbers, identifiers and binary digits are narrowed
// where they lie rather than coded in copies.
class TFormValue {
 public:
  TFormValue(StringView S, bool Binary) : FLines(Binary) {
    if (S.find(u'\'') == StringView::npos && std::all_of(S.begin(), S.end(), [](Char c) { return c < 0x80; })) {
      FPlain = S;
    } else {
      FCoded = WideStringToStringCP(0, UVOEncodeFormString(String(S)));
      FIsCoded = true;
    }
  }

  std::size_t Size() const {
    const std::size_t Chars = CharCount();
    return FLines && Chars > 0 ? Chars + (Chars - 1) / kBinaryLine * NL.size() : Chars;
  }
  // The characters From to To of the text as written.
  void AppendTo(AnsiString& Out, std::size_t From, std::size_t To) const {
    if (!FLines) return AppendChars(Out, From, To - From);
    constexpr std::size_t Stride = kBinaryLine + NL.size();
    while (From < To) {
      const std::size_t Line = From / Stride;
      const std::size_t Column = From % Stride;
      if (Column < kBinaryLine) {
        const std::size_t Count = std::min(kBinaryLine - Column, To - From);
        AppendChars(Out, Line * kBinaryLine + Column, Count);
        From += Count;
      } else {
        const std::size_t Count = std::min(Stride - Column, To - From);
        Out += NL.substr(Column - kBinaryLine, Count);
        From += Count;
      }
    }
  }
  void AppendTo(AnsiString& Out) const { AppendTo(Out, 0, Size()); }

 private:
  std::size_t CharCount() const { return FIsCoded ? FCoded.size() : FPlain.size(); }
  void AppendChars(AnsiString& Out, std::size_t At, std::size_t Count) const {
    if (FIsCoded) {
      Out.append(FCoded, At, Count);
      return;
    }
    const StringView Part = FPlain.substr(At, Count);
    const std::size_t End = Out.size();
    Out.resize(End + Part.size());
    std::transform(Part.begin(), Part.end(), Out.begin() + static_cast<std::ptrdiff_t>(End),
                   [](Char c) { return static_cast<char>(c); });
  }

  const bool FLines;
  StringView FPlain;
  AnsiString FCoded;
  bool FIsCoded = false;
};

std::string_view Keyword(Char KindLetter) {
  switch (KindLetter) {
    case u'I':
      return "inherited ";
    case u'L':
      return "inline ";
    default:
      return "object ";
  }
}

String WithoutCollectionMarks(const String& ClassType) {
  return StringReplace(ClassType, u"C:", u"", {TReplaceFlag::rfReplaceAll});
}

bool Contains(StringView S, StringView Part) {
  return S.find(Part) != StringView::npos;
}

// One segment of a collection item's property path: a name and the index
// in brackets behind it, -1 for none.
struct TPiece {
  String Name;
  Integer Index;
};

std::vector<TPiece> SplitPieces(StringView P) {
  std::vector<TPiece> Pieces;
  std::size_t Start = 0;
  while (Start <= P.size()) {
    std::size_t End = P.find(u'.', Start);
    if (End == StringView::npos) End = P.size();
    const StringView Piece = P.substr(Start, End - Start);
    Start = End + 1;
    if (Piece.empty()) continue;
    const std::size_t Open = Piece.find(u'[');
    const std::size_t Close = Piece.find(u']');
    if (Open != StringView::npos && Close != StringView::npos && Open < Close) {
      Pieces.push_back({String(Piece.substr(0, Open)), StrToInt(Piece.substr(Open + 1, Close - Open - 1))});
    } else if (!Pieces.empty() && Pieces.back().Index == -1) {
      // Nested properties of one value ("Title.Caption") are one piece.
      Pieces.back().Name += u'.';
      Pieces.back().Name += Piece;
    } else {
      Pieces.push_back({String(Piece), -1});
    }
  }
  return Pieces;
}

class TFormTextWriter {
 public:
  TFormTextWriter(bool Original, TStream& Output) : FOriginal(Original), FOutput(Output) {}

  void Item(IUVOFormNotesItem& Item) {
    Write(Item);
    FlushWhenFull();
  }
  void Finish() {
    Ends(FPrevDepth);
    Flush();
  }

 private:
  // The text is gathered in FText and goes to the output a block at a
  // time: written straight on, a form with megabytes of binary data would
  // otherwise be copied into ever larger strings.
  void Flush() {
    FOutput.WriteBuffer(FText.data(), static_cast<Integer>(FText.size()));
    FText.clear();
  }
  void FlushWhenFull() {
    if (FText.size() >= kFlushAt) Flush();
  }
  void Write(IUVOFormNotesItem& Item);
  void Put(const TFormValue& V) { V.AppendTo(FText); }
  // V in pieces of kBinaryPiece characters, each followed by NL.
  void PutPieces(const TFormValue& V);
  void Ends(Integer Count) {
    for (Integer i = 0; i < Count; ++i) (FText += "end") += NL;
  }
  void Header(const String& Segment, const String& ClassType);
  void CollectionItem(const String& P, IUVOFormNotesItem& Item, const TFormValue& V, bool PrevWasCollection);

  const bool FOriginal;
  TStream& FOutput;
  AnsiString FText;
  String FPrevSegment;
  Integer FPrevDepth = 0;
  // The path pieces of the collection item property written last, and how
  // many of them were compared.
  std::vector<TPiece> FPrevPieces;
  Integer FPrevCount = -1;
  bool FLastWasCollection = false;
  // Inside a list of a collection item.
  bool FInList = false;
};

void TFormTextWriter::PutPieces(const TFormValue& V) {
  const std::size_t Size = V.Size();
  for (std::size_t At = 0; At < Size; At += kBinaryPiece) {
    V.AppendTo(FText, At, std::min(Size, At + kBinaryPiece));
    FText += NL;
    FlushWhenFull();
  }
}

void TFormTextWriter::Header(const String& Segment, const String& ClassType) {
  FText += Keyword(Segment.empty() ? u'O' : Segment[0]);
  const StringView Name = StringView(Segment).substr(std::min<std::size_t>(2, Segment.size()));
  if (Name.starts_with(u'[')) {
    FText += Utf8(Name.substr(Name.find(u']') + 1));
  } else {
    FText += Utf8(Name);
    FText += ": ";
    FText += Utf8(WithoutCollectionMarks(ClassType));
  }
  FText += NL;
}

void TFormTextWriter::Write(IUVOFormNotesItem& Item) {
  const bool PrevWasCollection = FLastWasCollection;
  const String ID = Item.GetID();
  const auto Depth = static_cast<Integer>(std::count(ID.begin(), ID.end(), u':'));
  const std::size_t LastColon = ID.rfind(u':');
  const std::size_t SegmentStart = LastColon == String::npos || LastColon == 0 ? 0 : LastColon - 1;
  const std::size_t Dot = ID.find(u'.', LastColon == String::npos ? 0 : LastColon);
  const String S = ID.substr(SegmentStart, Dot == String::npos ? String::npos : Dot - SegmentStart);
  const String P = Dot == String::npos ? String() : ID.substr(Dot + 1);

  if (!ID.empty() && ID.back() == u'.') {
    FLastWasCollection = false;
    if (S != FPrevSegment) {
      if (FPrevDepth >= Depth) Ends(FPrevDepth - Depth + 1);
      FPrevSegment = S;
      Header(S, Item.GetClassType());
    }
    FPrevDepth = Depth;
    return;
  }

  String Copy;
  const StringView Value = ItemText(Item, FOriginal, Copy);
  if (Value.empty() && !P.ends_with(u']')) return;
  FLastWasCollection = false;

  const String O = Item.GetOpen();
  const String C = Item.GetClose();
  const bool Binary = O == u"{";
  const TFormValue V(Value, Binary);

  if (S != FPrevSegment) {
    if (FPrevDepth >= Depth) Ends(FPrevDepth - Depth + 1);
    FPrevDepth = -1;
  }
  FPrevSegment = S;
  if (FPrevDepth < Depth) {
    Header(S, Item.GetClassType());
    FPrevDepth = Depth;
  }

  const AnsiString O8 = Utf8(O);
  const AnsiString C8 = Utf8(C);
  const std::size_t Bracket = P.find(u'[');
  if (Bracket == String::npos) {
    ((FText += Utf8(P)) += " = ") += O8;
    FText += " ";
    if (Binary) {
      PutPieces(V);
    } else {
      Put(V);
    }
    (((FText += " ") += C8) += NL);
  } else if (!Contains(Item.GetClassType(), u"C:")) {
    // An element of a list: the first names the property.
    const std::size_t BracketEnd = P.find(u']', Bracket);
    const String Index = P.substr(Bracket, BracketEnd == String::npos ? String::npos : BracketEnd - Bracket + 1);
    if (Index == u"[0]") (FText += Utf8(String(P).erase(Bracket, Index.size()))) += " = ";
    (FText += O8) += " ";
    Put(V);
    ((FText += " ") += C8) += NL;
  } else {
    CollectionItem(P, Item, V, PrevWasCollection);
    FLastWasCollection = true;
  }
}

void TFormTextWriter::CollectionItem(const String& P, IUVOFormNotesItem& Item, const TFormValue& V,
                                     bool PrevWasCollection) {
  const String O = Item.GetOpen();
  const String C = Item.GetClose();
  if (!PrevWasCollection) {
    FPrevPieces.clear();
    FPrevCount = -1;
  }
  if (!FInList) FInList = Contains(O, u"(");
  const std::vector<TPiece> Pieces = SplitPieces(P);
  const auto Count = static_cast<Integer>(Pieces.size());
  const auto Piece = [&](Integer i) -> const TPiece& { return Pieces[static_cast<std::size_t>(i)]; };
  const auto PrevPiece = [&](Integer i) -> const TPiece& { return FPrevPieces[static_cast<std::size_t>(i)]; };

  // The value's own name, and how many pieces lead to it.
  Integer Q = Count;
  String B;
  if (FInList && Count > 1 && Piece(Count - 2).Index == -1) {
    Q = Count - 2;
    B = Piece(Count - 2).Name + u'.' + Piece(Count - 1).Name;
  } else if (Count > 0 && (Piece(Count - 1).Index == -1 || FInList)) {
    Q = Count - 1;
    B = Piece(Count - 1).Name;
  }

  // The pieces shared with the property written before are not repeated.
  Integer I = 0;
  const auto SameName = [&](Integer i) { return SameText(Piece(i).Name, PrevPiece(i).Name); };
  while (I < FPrevCount && I < Q && SameName(I) && Piece(I).Index == PrevPiece(I).Index) ++I;
  if (I < FPrevCount && I < Q && !SameName(I)) {
    while (I > 0 && Piece(I).Index == -1) --I;
  }
  if (I < Q && I < FPrevCount && Piece(I).Index == -1 && PrevPiece(I).Index == -1 && !SameName(I)) ++I;
  std::string_view Separator = " ";
  for (; I < Q; ++I) {
    const TPiece& At = Piece(I);
    if (At.Index == -1) {
      (FText += Separator) += Utf8(At.Name);
      Separator = ".";
    } else if (At.Index == 0) {
      ((FText += Separator) += Utf8(At.Name)) += "= <item ";
      Separator = " ";
    } else {
      FText += " item ";
      Separator = " ";
    }
  }

  const AnsiString O8 = Utf8(O);
  const AnsiString C8 = Utf8(C);
  if (FInList) {
    FText += " ";
    if (Count > 0 && Piece(Count - 1).Index == 0) ((FText += Utf8(B)) += " = ") += O8;
    Put(V);
    (FText += C8) += NL;
  } else if (!B.empty()) {
    (FText += Utf8(B)) += " = ";
    if (O == u"{") FText += O8;
    Put(V);
    ((FText += " ") += C8) += NL;
  } else {
    (FText += C8) += NL;
  }

  FPrevPieces = Pieces;
  FPrevCount = Q;
  if (FInList && Contains(C, u")")) FInList = false;
}

}  // namespace

void WriteFormText(const std::vector<ComPtr<IUVOFormNotesItem>>& Items, bool Original, TStream& Output) {
  TFormTextWriter Writer(Original, Output);
  for (const auto& Item : Items) Writer.Item(*Item);
  Writer.Finish();
}

}  // namespace mfm160
