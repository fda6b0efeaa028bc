// The old 8-bit text form of translation files, which the file class still
// reads (and can write) beside XLIFF. Every line is a comment of the source
// language: the statistics line, a do-not-edit line, then one item record per
// line, in the system's ANSI code page with CR LF line ends.
#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoansistrings.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

namespace {

constexpr std::string_view kMarker = "UVO:";
constexpr std::string_view kLineEnd = "\r\n";
// The statistics are read from this much of the file when it is opened;
// reading the items parses the whole statistics line again.
constexpr Int64 kHeaderBytes = 512;

String FromAnsi(const AnsiString& S) {
  return StringToWideStringCP(0, S);
}

AnsiString ToAnsi(const String& S) {
  return WideStringToStringCP(0, S);
}

void WriteAnsi(TStream& Stream, const AnsiString& S) {
  Stream.WriteBuffer(S.data(), static_cast<Integer>(S.size()));
}

// An error in what a file holds, naming the file and showing the start of
// the data: its first line, cut to this many bytes.
constexpr std::size_t kShownData = 80;

String ErrorInFile(const String& What, const String& FileName, const AnsiString& Data) {
  const AnsiString Shown = Data.substr(0, std::min(Data.find_first_of("\r\n"), kShownData));
  return Format(sErrorInFile, {What, FileName, FromAnsi(Shown)});
}

// A statistics line cut short is reported with the name of the file it came
// from, as the same kind of error (a malformed number names its text).
void SetStatsText(IUVONotesStats& Stats, const AnsiString& Text, const String& FileName) {
  try {
    Stats.SetText(Text);
  } catch (const EStringListError& E) {
    throw EStringListError(ErrorInFile(E.Message, FileName, Text));
  }
}

// Whether Marker occurs in Text from the byte at which it could first take
// in bytes appended after Joint: each line added to a record is searched
// once, so a record that never closes costs no more than its length.
bool FoundAfter(const AnsiString& Text, std::size_t Joint, const AnsiString& Marker) {
  const std::size_t Overlap = Marker.empty() ? 0 : Marker.size() - 1;
  return Text.find(Marker, Joint - std::min(Joint, Overlap)) != AnsiString::npos;
}

}  // namespace

void TUVONotesStats::SetText(const AnsiString& Value) {
  TAnsiStringList Tokens;
  AnsiExtractStrings(" ", "", Value, &Tokens);
  auto Token = [&](Integer Index) { return FromAnsi(Tokens.Strings(Index)); };
  // Token 0 is the marker, with the comment begin in front.
  FVersion = Token(1);
  FSelfDateTime = UVOStrToFloat(Token(2));
  FOrigDateTime = UVOStrToFloat(Token(3));
  FXlatDateTime = UVOStrToFloat(Token(4));
  FTranslated = StrToInt(Token(5));
  FUnTranslated = StrToInt(Token(6));
  FOrigLCID = static_cast<Cardinal>(StrToInt(Token(7)));
  FXlatLCID = static_cast<Cardinal>(StrToInt(Token(8)));
  // Within its quotes.
  FOrigFileName = Copy(Token(9), 2, static_cast<Integer>(Token(9).size()) - 2);
}

AnsiString TUVOCustomNotesFile::GetOldHeaderString() {
  const AnsiString CommentBegin = GetCommentBegin();
  const AnsiString CommentEnd = GetCommentEnd();
  AnsiString Header = CommentBegin + FStats->GetText() + CommentEnd;
  Header.append(kLineEnd).append(CommentBegin).append(kMarker).append(" ").append(ToAnsi(sDoNotEdit));
  return Header.append(CommentEnd).append(kLineEnd);
}

void TUVOCustomNotesFile::LoadOldNotesHeader(TStream& Stream) {
  Stream.SetPosition(0);
  AnsiString Start(static_cast<std::size_t>(std::min(Stream.Size(), kHeaderBytes)), '\0');
  Stream.ReadBuffer(Start.data(), static_cast<Integer>(Start.size()));
  SetStatsText(*FStats, Start, FFileName);
  // Nothing of an XLIFF file read before stays: its items are not this
  // file's, and a save starts a new document as for a new file.
  FDoc = {};
  FXLIFF = {};
  FFormatted = UVONotesFormattedXML;
  FUnitsRead.reset();
  FBodyNotLoaded = true;
}

void TUVOCustomNotesFile::LoadOldNotes(TStream& Stream) {
  const AnsiString CommentBegin = GetCommentBegin();
  const AnsiString CommentEnd = GetCommentEnd();
  const AnsiString HeaderStart = CommentBegin + AnsiString(kMarker);
  TAnsiStringList Lines;
  Lines.LoadFromStream(Stream);
  auto StartsWithHeader = [&] { return Lines.Count() > 0 && Lines.Strings(0).starts_with(HeaderStart); };
  if (StartsWithHeader()) {
    SetStatsText(*FStats, Lines.Strings(0), FFileName);
    Lines.Delete(0);
    // The do-not-edit line.
    if (StartsWithHeader()) Lines.Delete(0);
  }
  const auto OrigCodePage = static_cast<Integer>(LCIDToCodePage(FStats->GetOrigLCID()));
  const auto XlatCodePage = static_cast<Integer>(LCIDToCodePage(FStats->GetXlatLCID()));

  // A record that a line break in its comment spread over several lines is
  // joined again, without the line break.
  AnsiString Record;
  bool HasBegin = false;
  bool HasEnd = false;
  for (Integer i = 0; i < Lines.Count(); ++i) {
    const std::size_t Joint = Record.size();
    Record += Lines.Strings(i);
    HasBegin = HasBegin || FoundAfter(Record, Joint, CommentBegin);
    HasEnd = HasEnd || FoundAfter(Record, Joint, CommentEnd);
    if (!HasBegin || !HasEnd) continue;
    if (Record.starts_with(CommentBegin)) {
      Record.erase(0, CommentBegin.size());
      if (Record.ends_with(CommentEnd)) Record.erase(Record.size() - CommentEnd.size());
    }
    const ComPtr<IUVONotesItem> Item = CreateNotesItem();
    FItems->Add(Item);
    Item->SetText(OrigCodePage, XlatCodePage, FromAnsi(Record));
    Item->SetOrigText(ConvertToRaw(Item->GetOrigText()));
    Item->SetXlatText(ConvertToRaw(Item->GetXlatText()));
    Item->SetPrevOrigText(0, ConvertToRaw(Item->GetPrevOrigText(0)));
    Item->SetPrevXlatText(0, ConvertToRaw(Item->GetPrevXlatText(0)));
    Record.clear();
    HasBegin = false;
    HasEnd = false;
  }
  // The file ends inside a record: it was cut short, or a record lost its
  // comment end.
  // Blanks, or the end-of-file mark of old editors, close no record.
  if (Record.find_first_not_of(" \t\x1A") != AnsiString::npos)
    throw EReadError(ErrorInFile(Format(sOldNotesRecordNotClosed, {FromAnsi(CommentEnd)}), FFileName, Record));
}

void TUVOCustomNotesFile::SaveOldNotes(TStream& Stream) {
  // Before the stream is emptied: it may be the file the items come from.
  const ComPtr<IUVONotesItems> Items = GetItems();
  Stream.SetSize(0);
  Stream.SetPosition(0);
  WriteAnsi(Stream, GetOldHeaderString());
  const auto OrigCodePage = static_cast<Integer>(LCIDToCodePage(FStats->GetOrigLCID()));
  const auto XlatCodePage = static_cast<Integer>(LCIDToCodePage(FStats->GetXlatLCID()));
  const AnsiString Prefix = GetCommentBegin() + " ";
  AnsiString Suffix = GetCommentEnd() + AnsiString(kLineEnd);
  // No blank before an empty comment end.
  if (Suffix.size() > kLineEnd.size()) Suffix.insert(0, " ");
  for (Integer i = 0, Count = Items->GetCount(); i < Count; ++i)
    WriteAnsi(Stream, Prefix + ToAnsi(Items->GetI(i)->GetText(OrigCodePage, XlatCodePage, true)) + Suffix);
}

}  // namespace uvobase
