// The form text of a translated form, written item by item from the item
// paths, classes and marks that the extraction recorded: objects opened and
// closed as the paths change depth, plain properties, lists and the items of
// collections.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/uvoformmarks.h"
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

class TFormTextWriter : public TFormTextOutput {
 public:
  TFormTextWriter(bool Original, TStream& Output) : FOriginal(Original), FOutput(Output) {}

  void Item(IUVOFormNotesItem& Item) override {
    Write(Item);
    FlushWhenFull();
  }
  void Finish() override {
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
  void Nested(const String& P, const String& O, const String& C, const TFormValue* V);

  const bool FOriginal;
  TStream& FOutput;
  AnsiString FText;
  String FPrevSegment;
  Integer FPrevDepth = 0;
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
  const String ID = Item.GetID();
  const auto Depth = static_cast<Integer>(std::count(ID.begin(), ID.end(), u':'));
  const std::size_t LastColon = ID.rfind(u':');
  const std::size_t SegmentStart = LastColon == String::npos || LastColon == 0 ? 0 : LastColon - 1;
  const std::size_t Dot = ID.find(u'.', LastColon == String::npos ? 0 : LastColon);
  const String S = ID.substr(SegmentStart, Dot == String::npos ? String::npos : Dot - SegmentStart);
  const String P = Dot == String::npos ? String() : ID.substr(Dot + 1);

  if (!ID.empty() && ID.back() == u'.') {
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
  const String O = Item.GetOpen();
  const String C = Item.GetClose();
  const bool InLevels = Contains(P, u"[");
  // An empty value is left out; inside lists and collections the syntax it
  // carries is still written, or what stands around it would not close.
  const bool Skipped = Value.empty() && !P.ends_with(u']');
  if (Skipped && (!InLevels || (O.empty() && C.empty()))) return;
  const bool Binary = O.ends_with(u'{');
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

  if (InLevels) return Nested(P, O, C, Skipped ? nullptr : &V);
  ((FText += Utf8(P)) += " = ") += Utf8(O);
  FText += " ";
  if (Binary) {
    PutPieces(V);
  } else {
    Put(V);
  }
  (((FText += " ") += Utf8(C)) += NL);
}

// A value inside lists and collections: the levels its open mark opens
// (the last ones of its path), each list and collection under its property
// name when it is a property's, then the value under its own name, as an
// element, or as an item's index value in brackets, then its close mark.
void TFormTextWriter::Nested(const String& P, const String& O, const String& C, const TFormValue* V) {
  const TPathLevels Path = PathLevels(P);
  const std::vector<String> Tokens = MarkTokens(O);
  const auto Count = static_cast<Integer>(Path.Levels.size());
  Integer Level = std::max<Integer>(0, Count - LevelsOpened(Tokens));
  AnsiString Opened;
  const auto Open = [&](std::string_view Token, bool Named) {
    if (!Opened.empty()) Opened += " ";
    if (Named && Level < Count && !Path.Levels[static_cast<std::size_t>(Level)].Name.empty())
      (Opened += Utf8(Path.Levels[static_cast<std::size_t>(Level)].Name)) += " = ";
    Opened += Token;
  };
  bool AtItem = false;
  for (const String& Token : Tokens) {
    AtItem = Token == u"item";
    if (Token == u"(") {
      Open("(", true);
      ++Level;
    } else if (Token == u"<") {
      Open("<", true);
    } else if (AtItem) {
      Open("item", false);
      ++Level;
    }
  }
  (FText += Opened) += " ";
  if (V) {
    const bool Binary = !Tokens.empty() && Tokens.back() == u"{";
    if (!Path.Tail.empty()) (FText += Utf8(Path.Tail)) += " = ";
    if (Binary) {
      FText += "{ ";
      PutPieces(*V);
    } else if (AtItem && Path.Tail.empty()) {
      // The item's index value; an item without one has an empty value.
      if (V->Size() > 0) {
        FText += "[";
        Put(*V);
        FText += "]";
      }
    } else {
      Put(*V);
    }
  }
  ((FText += " ") += Utf8(C)) += NL;
}

}  // namespace

std::unique_ptr<TFormTextOutput> NewFormTextOutput(bool Original, TStream& Output) {
  return std::make_unique<TFormTextWriter>(Original, Output);
}

void WriteFormText(const std::vector<ComPtr<IUVOFormNotesItem>>& Items, bool Original, TStream& Output) {
  TFormTextWriter Writer(Original, Output);
  for (const auto& Item : Items) Writer.Item(*Item);
  Writer.Finish();
}

}  // namespace mfm160
