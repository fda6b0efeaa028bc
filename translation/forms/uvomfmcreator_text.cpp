// The form text of a translated form, written item by item from the item
// paths, classes and marks that the extraction recorded: objects opened and
// closed as the paths change depth, plain properties, lists and the items of
// collections.
#include <algorithm>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmcreator.h"
#include "translation/model/uvointlutils.h"

namespace mfm160 {

using namespace uvobase;

namespace {

constexpr std::string_view NL = "\r\n";
// Binary data is cut into lines of this many digits, and then written in
// pieces of this many characters.
constexpr std::size_t kBinaryLine = 256;
constexpr std::size_t kBinaryPiece = 160;

AnsiString Utf8(StringView S) {
  return StringToUtf8(S);
}

// The value as form text: literal runs coded with character codes, in the
// system's code page.
AnsiString FormValue(const String& S) {
  return WideStringToStringCP(0, UVOEncodeFormString(S));
}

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
  explicit TFormTextWriter(bool Original) : FOriginal(Original) {}

  void Item(IUVOFormNotesItem& Item);
  AnsiString Finish() {
    Ends(FPrevDepth);
    return std::move(FText);
  }

 private:
  void Ends(Integer Count) {
    for (Integer i = 0; i < Count; ++i) (FText += "end") += NL;
  }
  void Header(const String& Segment, const String& ClassType);
  void CollectionItem(const String& P, IUVOFormNotesItem& Item, const AnsiString& V, bool PrevWasCollection);

  const bool FOriginal;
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

void TFormTextWriter::Item(IUVOFormNotesItem& Item) {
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

  const String Value = FOriginal ? Item.GetOrigText() : Item.GetXlatText();
  if (Value.empty() && !P.ends_with(u']')) return;
  FLastWasCollection = false;

  const String O = Item.GetOpen();
  const String C = Item.GetClose();
  const bool Binary = O == u"{";
  AnsiString V = FormValue(Value);
  if (Binary && V.size() > kBinaryLine) {
    AnsiString Lines;
    for (std::size_t At = 0; At < V.size(); At += kBinaryLine) {
      if (At > 0) Lines += NL;
      Lines += V.substr(At, kBinaryLine);
    }
    V = std::move(Lines);
  }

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
    if (!Binary) {
      ((((FText += " ") += V) += " ") += C8) += NL;
      return;
    }
    FText += " ";
    for (std::size_t At = 0; At < V.size(); At += kBinaryPiece) (FText += V.substr(At, kBinaryPiece)) += NL;
    (((FText += " ") += C8) += NL);
  } else if (!Contains(Item.GetClassType(), u"C:")) {
    // An element of a list: the first names the property.
    const std::size_t BracketEnd = P.find(u']', Bracket);
    const String Index = P.substr(Bracket, BracketEnd == String::npos ? String::npos : BracketEnd - Bracket + 1);
    if (Index == u"[0]") (FText += Utf8(String(P).erase(Bracket, Index.size()))) += " = ";
    (((((FText += O8) += " ") += V) += " ") += C8) += NL;
  } else {
    CollectionItem(P, Item, V, PrevWasCollection);
    FLastWasCollection = true;
  }
}

void TFormTextWriter::CollectionItem(const String& P, IUVOFormNotesItem& Item, const AnsiString& V,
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
    ((FText += V) += C8) += NL;
  } else if (!B.empty()) {
    (FText += Utf8(B)) += " = ";
    if (O == u"{") FText += O8;
    (((FText += V) += " ") += C8) += NL;
  } else {
    (FText += C8) += NL;
  }

  FPrevPieces = Pieces;
  FPrevCount = Q;
  if (FInList && Contains(C, u")")) FInList = false;
}

}  // namespace

AnsiString BuildFormText(const std::vector<ComPtr<IUVOFormNotesItem>>& Items, bool Original) {
  TFormTextWriter Writer(Original);
  for (const auto& Item : Items) Writer.Item(*Item);
  return Writer.Finish();
}

}  // namespace mfm160
