// Splitting an XLIFF file into its skeleton and batches of body children:
// the markup is followed only as far as it tells where elements start and
// end (tags, comments, CDATA sections, processing instructions, the
// document type); every piece is then parsed by the XML stand-in as any
// document is.
#include "translation/model/uvonotes_xliff_pieces.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/rtl/utf8.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase::xliff {

namespace {

// Whether the start of a file says UTF-8: no byte order mark of UTF-16 or
// UTF-32 and no declaration naming another encoding.
bool DeclaresUtf8(std::string_view Start) {
  if (Start.empty()) return true;
  const auto First = static_cast<unsigned char>(Start[0]);
  if (First == 0 || First == 0xFE || First == 0xFF) return false;
  if (Start.starts_with("\xEF\xBB\xBF")) Start.remove_prefix(3);
  if (!Start.starts_with("<?xml")) return true;
  const std::string_view Declaration = Start.substr(0, Start.find("?>"));
  const std::size_t At = Declaration.find("encoding");
  if (At == std::string_view::npos) return true;
  const std::size_t Quote = Declaration.find_first_of("\"'", At);
  if (Quote == std::string_view::npos) return false;
  const std::size_t End = Declaration.find(Declaration[Quote], Quote + 1);
  if (End == std::string_view::npos) return false;
  std::string Name(Declaration.substr(Quote + 1, End - Quote - 1));
  std::transform(Name.begin(), Name.end(), Name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
  return Name == "utf-8" || Name == "utf8";
}

// What is left of Stream when it is held in memory; SIZE_MAX otherwise.
std::size_t InMemory(rtl::TStream& Stream) {
  if (dynamic_cast<rtl::TCustomMemoryStream*>(&Stream) == nullptr) return SIZE_MAX;
  return static_cast<std::size_t>(std::max<rtl::Int64>(Stream.Size() - Stream.Position(), 0)) + 1;
}

// Bytes read from a stream: room for them is made without clearing it, as
// the read overwrites it at once, and most of a notes file's bytes are read
// only to be passed over.
class TReadBuffer {
 public:
  std::string_view Bytes() const { return {FData.get(), FSize}; }
  std::size_t Size() const { return FSize; }
  // Room for Capacity bytes in all, for bytes still to come.
  void Reserve(std::size_t Capacity) {
    if (Capacity <= FCapacity) return;
    auto Data = std::make_unique_for_overwrite<char[]>(Capacity);
    if (FSize != 0) std::memcpy(Data.get(), FData.get(), FSize);
    FData = std::move(Data);
    FCapacity = Capacity;
  }
  // Where Count more bytes go after those held; Extend tells how many came.
  char* Room(std::size_t Count) {
    if (FSize + Count > FCapacity) Reserve(std::max(FSize + Count, 2 * FCapacity));
    return FData.get() + FSize;
  }
  void Extend(std::size_t Count) { FSize += Count; }
  void DropFirst(std::size_t Count) {
    std::memmove(FData.get(), FData.get() + Count, FSize - Count);
    FSize -= Count;
  }

 private:
  std::unique_ptr<char[]> FData;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

// The file's bytes from the current piece on, read a block at a time; the
// pieces before are let go.
class TPieceInput {
 public:
  // Bytes held in memory are read through a block no larger than they are:
  // a reader of many small runs of units would otherwise take a large block
  // for each.
  TPieceInput(rtl::TStream& Stream, std::size_t ReadSize)
      : FStream(Stream), FReadSize(std::min(ReadSize, InMemory(Stream))) {}

  // The piece starting here: what lies before is let go.
  void StartPiece() {
    if (FPos < FReadSize) return;
    FBuf.DropFirst(FPos);
    FDropped += FPos;
    FPos = 0;
  }
  // Whether Count bytes from the piece's start on are there, read as needed.
  bool Have(std::size_t Count) {
    while (FBuf.Size() - FPos < Count && More()) {
    }
    return FBuf.Size() - FPos >= Count;
  }
  // The end of the first Pattern from From (an offset into the piece) on;
  // npos when the file ends first.
  std::size_t EndOf(std::string_view Pattern, std::size_t From) {
    for (;;) {
      const std::size_t At = FBuf.Bytes().find(Pattern, FPos + From);
      if (At != std::string::npos) return At + Pattern.size() - FPos;
      From = std::max(From, FBuf.Size() - FPos - std::min(FBuf.Size() - FPos, Pattern.size() - 1));
      if (!More()) return std::string::npos;
    }
  }
  // The end of the tag or declaration starting the piece: the first ">"
  // outside quotes, and with Brackets outside "[...]". Tags are most of a
  // file's bytes: the characters that matter are looked for a block at a
  // time.
  std::size_t EndOfTag(bool Brackets) {
    static constexpr rtl::TAsciiSet kInTag =
        rtl::TAsciiSet::Where([](char32_t c) { return c == '"' || c == '\'' || c == '>'; });
    static constexpr rtl::TAsciiSet kInDeclaration =
        rtl::TAsciiSet::Where([](char32_t c) { return c == '"' || c == '\'' || c == '>' || c == '[' || c == ']'; });
    char Quote = 0;
    int Depth = 0;
    for (std::size_t i = FPos + 1;;) {
      const std::string_view Bytes = FBuf.Bytes();
      const std::size_t At =
          Quote != 0 ? Bytes.find(Quote, i) : rtl::FindAscii(Bytes, Brackets ? kInDeclaration : kInTag, i);
      if (At == std::string::npos || At == Bytes.size()) {
        i = Bytes.size();
        if (!More()) return std::string::npos;
        continue;
      }
      const char c = Bytes[At];
      i = At + 1;
      if (Quote != 0)
        Quote = 0;
      else if (c == '"' || c == '\'')
        Quote = c;
      else if (c == '[')
        ++Depth;
      else if (c == ']')
        --Depth;
      else if (Depth <= 0)
        return At + 1 - FPos;
    }
  }
  // Moves on to the next "<" that starts a comment, CDATA section,
  // processing instruction or declaration, or a start or end tag whose name
  // begins with "body", or to the file's end: what lies before is text and
  // tags of other elements, which a reader that only splits the body passes
  // over without taking them apart. A "<" with fewer than five bytes after it
  // in the file is stopped at too, and taken apart as any markup. Only
  // "<!", "<?", "<b" and "</b" are looked at, found a block at a time; what
  // is passed over is let go a block at a time.
  void SkipToBodyMarkup() {
    static constexpr rtl::TAsciiAfter kMayBeBodyMarkup{
        '<', '/', rtl::TAsciiSet::Where([](char32_t c) { return c == '!' || c == '?' || c == 'b'; })};
    for (;;) {
      const std::string_view Bytes = FBuf.Bytes();
      // Where the "<" that have five bytes after them end.
      const std::size_t Told = Bytes.size() - std::min<std::size_t>(Bytes.size(), 6);
      for (std::size_t At = rtl::FindAsciiAfter(Bytes, kMayBeBodyMarkup, FPos); At < Told;
           At = rtl::FindAsciiAfter(Bytes, kMayBeBodyMarkup, At + 1)) {
        const std::string_view Next = Bytes.substr(At + 1, 5);
        if (Next[0] == '!' || Next[0] == '?' || Next.starts_with("body") || Next.starts_with("/body")) {
          FPos = At;
          return;
        }
      }
      const std::size_t At = Bytes.find('<', std::max(FPos, Told));
      FPos = At == std::string::npos ? Bytes.size() : At;
      StartPiece();
      if (!More()) return;
    }
  }
  // The piece's bytes up to End.
  std::string_view Piece(std::size_t End) const { return FBuf.Bytes().substr(FPos, End); }
  bool At(std::string_view Start) const { return FBuf.Bytes().substr(FPos).starts_with(Start); }
  void Skip(std::size_t Count) { FPos += Count; }
  // Where the piece starts, in bytes from the start of the read.
  std::size_t Offset() const { return FDropped + FPos; }

 private:
  // Reads straight into the buffer, grown for what the stream says is left
  // (a block at most), so that what is read is not copied again: most files
  // are far smaller than a block. The stream is asked what is left once:
  // a file's size costs the system a call. Once that is read the stream is
  // asked for a little more at a time. A stream gives fewer bytes than asked
  // only at its end: the file is not asked again after that.
  bool More() {
    if (FAtEnd) return false;
    constexpr std::size_t kLittle = 4096;
    if (!FLeft) FLeft = static_cast<std::size_t>(std::max<rtl::Int64>(FStream.Size() - FStream.Position(), 0));
    const std::size_t Want = std::min(FReadSize, *FLeft > 0 ? *FLeft : kLittle);
    // With room for the little more asked for at the stream's end, so that
    // what was read is not copied to a larger buffer then.
    if (*FLeft > 0) FBuf.Reserve(FBuf.Size() + Want + kLittle);
    const Integer Got = FStream.Read(FBuf.Room(Want), static_cast<Integer>(Want));
    const auto Read = static_cast<std::size_t>(std::max<Integer>(Got, 0));
    FBuf.Extend(Read);
    *FLeft -= std::min(*FLeft, Read);
    FAtEnd = Got < static_cast<Integer>(Want);
    return Got > 0;
  }

  rtl::TStream& FStream;
  const std::size_t FReadSize;
  TReadBuffer FBuf;
  std::size_t FPos = 0;
  // The bytes let go before FBuf.
  std::size_t FDropped = 0;
  // What is left of the stream after the bytes read, as it told at first.
  std::optional<std::size_t> FLeft;
  bool FAtEnd = false;
};

// The kinds of piece the markup is split into.
enum class TPiece { Text, StartTag, EmptyTag, EndTag, Other };

// The piece at the input's start and its length; 0 for one cut short.
std::size_t NextPiece(TPieceInput& In, TPiece& Kind) {
  if (!In.At("<")) {
    Kind = TPiece::Text;
    const std::size_t End = In.EndOf("<", 0);
    // Text runs to the next markup or to the end of the file.
    if (End != std::string::npos) return End - 1;
    In.Have(SIZE_MAX);
    return In.Piece(SIZE_MAX).size();
  }
  In.Have(9);
  std::size_t End = std::string::npos;
  Kind = TPiece::Other;
  if (In.At("<?"))
    End = In.EndOf("?>", 2);
  else if (In.At("<!--"))
    End = In.EndOf("-->", 4);
  else if (In.At("<![CDATA["))
    End = In.EndOf("]]>", 9);
  else if (In.At("<!"))
    End = In.EndOfTag(true);
  else if (In.At("</"))
    End = In.EndOfTag(false), Kind = TPiece::EndTag;
  else if ((End = In.EndOfTag(false)) != std::string::npos)
    Kind = In.Piece(End).ends_with("/>") ? TPiece::EmptyTag : TPiece::StartTag;
  return End == std::string::npos ? 0 : End;
}

// The name of the element whose start tag Tag is.
std::string_view TagName(std::string_view Tag) {
  const std::size_t End = Tag.find_first_of(" \t\r\n/>", 1);
  return Tag.substr(1, End - 1);
}

// Batches of body children parsed and handed on; the document of one batch
// is let go before the next is parsed. Without a receiver nothing is
// gathered.
class TBatches {
 public:
  TBatches(const std::function<void(const xml::TXMLElement&)>& OnBatch, std::size_t Size)
      : FOnBatch(OnBatch), FSize(Size) {}

  void Add(std::string_view Piece) {
    if (FOnBatch) FText += Piece;
  }
  // The body's elements go to the batch until it is parsed.
  void Defer() { FDeferring = true; }
  bool Deferring() const { return FDeferring; }
  bool Full() const { return FText.size() >= FSize; }
  // False for a batch that does not parse.
  bool Flush() {
    if (FText.size() == kOpen.size()) return true;
    FText += kClose;
    bool Parsed = false;
    {
      const xml::TXMLDocument Doc = CreateNewDocument();
      TViewStream Input(FText);
      Parsed = LoadFromStream(Doc, Input);
      if (Parsed) FOnBatch(Doc.DocumentElement());
    }
    FText.assign(kOpen);
    FDeferring = false;
    return Parsed;
  }

 private:
  static constexpr std::string_view kOpen = "<batch>";
  static constexpr std::string_view kClose = "</batch>";
  const std::function<void(const xml::TXMLElement&)>& FOnBatch;
  const std::size_t FSize;
  std::string FText{kOpen};
  bool FDeferring = false;
};

// Whether the piece starts with the start tag of an element.
bool AtElement(TPieceInput& In) {
  In.Have(2);
  const std::string_view Start = In.Piece(2);
  return Start.size() == 2 && Start[0] == '<' && Start[1] != '/' && Start[1] != '!' && Start[1] != '?';
}

// The length of the element starting the piece as OnElement read it; 0
// when it left it to the batch. The text it is offered grows by half as
// much again each time it asks for more, so that a large element is looked
// at a few times, not once per block.
std::size_t OfferElement(TPieceInput& In, const TElementReader& OnElement) {
  for (;;) {
    const std::size_t Size = In.Piece(SIZE_MAX).size();
    const std::size_t Taken = OnElement(In.Piece(SIZE_MAX));
    if (Taken != kNeedMore) return Taken;
    In.Have(Size + Size / 2 + 1);
    if (In.Piece(SIZE_MAX).size() == Size) return 0;
  }
}

// Where the pieces lie among the elements open around them: the depth,
// whether the element at depth 1 is a file element, whether that one's first
// body came yet, and whether the piece lies in that body; Places is told
// where each child of the body ends.
class TBodyTracker {
 public:
  explicit TBodyTracker(TBodyPlaces* Places) : FPlaces(Places) {}

  bool InBody() const { return FInBody; }
  // Whether the piece lies between children of the body, or starts one.
  bool AmongChildren() const { return FInBody && FDepth == 3; }
  // The piece is the body's end tag, or lies outside the body.
  void LeaveBody() { FInBody = false; }
  // A child of the body from Start to End, read by the element reader.
  void ChildRead(std::size_t Start, std::size_t End) {
    FChildStart = Start;
    ChildEnds(End);
  }
  // Moves past the piece of Kind at Offset, of Length bytes starting with
  // Piece; false for an end tag without an element to end.
  bool Pass(TPiece Kind, std::string_view Piece, std::size_t Offset, std::size_t Length) {
    if (Kind == TPiece::StartTag || Kind == TPiece::EmptyTag) {
      const std::string_view Name = TagName(Piece);
      if (FDepth == 1 && Kind == TPiece::StartTag) FInFile = Name == "file", FFileHadBody = false;
      if (FDepth == 2 && FInFile && !FFileHadBody && Name == "body") {
        FFileHadBody = true;
        FInBody = Kind == TPiece::StartTag;
        if (FPlaces) ++FPlaces->Bodies;
      }
      if (AmongChildren()) FChildStart = Offset;
      if (AmongChildren() && Kind == TPiece::EmptyTag) ChildEnds(Offset + Length);
      if (Kind == TPiece::StartTag) ++FDepth;
    } else if (Kind == TPiece::EndTag) {
      if (FDepth == 0) return false;
      if (--FDepth == 1) FInFile = false;
      if (AmongChildren()) ChildEnds(Offset + Length);
    }
    return true;
  }

 private:
  void ChildEnds(std::size_t End) const {
    if (FPlaces && FPlaces->OnChild) FPlaces->OnChild(FChildStart, End);
  }

  TBodyPlaces* const FPlaces;
  std::size_t FDepth = 0;
  bool FInFile = false;
  bool FFileHadBody = false;
  bool FInBody = false;
  // Where the body child being split starts.
  std::size_t FChildStart = 0;
};

}  // namespace

bool ReadInPieces(rtl::TStream& Stream, std::string* Skeleton,
                  const std::function<void(const xml::TXMLElement& Batch)>& OnBatch, TPieceSizes Sizes,
                  const TElementReader& OnElement, TBodyPlaces* Places) {
  TPieceInput In(Stream, Sizes.Read);
  In.Have(256);
  if (!DeclaresUtf8(In.Piece(256))) return false;
  TBatches Batches(OnBatch, Sizes.Batch);
  TBodyTracker Body(Places);
  for (;;) {
    // Without a receiver of batches the body's units need not be taken
    // apart: only body tags change where the body ends, and only comments,
    // CDATA sections and the like may hide markup that looks like them.
    if (Body.InBody() && !OnBatch) In.SkipToBodyMarkup();
    In.StartPiece();
    if (!In.Have(1)) break;
    if (Body.AmongChildren() && OnElement && OnBatch && !Batches.Deferring() && AtElement(In)) {
      if (const std::size_t Taken = OfferElement(In, OnElement)) {
        Body.ChildRead(In.Offset(), In.Offset() + Taken);
        In.Skip(Taken);
        continue;
      }
      Batches.Defer();
    }
    TPiece Kind = TPiece::Other;
    const std::size_t Length = NextPiece(In, Kind);
    if (Length == 0) return false;
    const std::string_view Piece = In.Piece(Length);
    if (Body.InBody() && !(Kind == TPiece::EndTag && Body.AmongChildren())) {
      Batches.Add(Piece);
    } else {
      if (Skeleton) *Skeleton += Piece;
      if (Body.InBody() && !Batches.Flush()) return false;
      Body.LeaveBody();
    }
    if (!Body.Pass(Kind, Piece, In.Offset(), Length)) return false;
    // Batches end between children of the body; one that holds an element
    // the reader left to it ends after that element, and the reader takes
    // the next ones again.
    if (Body.AmongChildren() && (Batches.Full() || Batches.Deferring()) && !Batches.Flush()) return false;
    In.Skip(Length);
  }
  // A body still open: the markup is cut short.
  return !Body.InBody();
}

}  // namespace uvobase::xliff
