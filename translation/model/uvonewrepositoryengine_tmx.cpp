// The repository's TMX document: its skeleton and header, reading a file into
// records and language indexes, and writing it back.
#include "translation/model/uvonewrepositoryengine_tmx.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "translation/model/uvonewrepositoryengine_model.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using namespace tmx;

namespace {

// What a repository's new document starts from, and the frame of an
// indented copy.
const String kSkeleton =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    u"<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\r\n"
    u"<tmx version=\"1.4\" />\r\n";

bool IsDigit(Char C) {
  return C >= u'0' && C <= u'9';
}

// The number written by Count digits at From; -1 when one is not a digit.
Integer DigitsAt(StringView S, std::size_t From, std::size_t Count) {
  Integer value = 0;
  for (std::size_t i = From; i < From + Count; ++i) {
    if (!IsDigit(S[i])) return -1;
    value = value * 10 + (S[i] - u'0');
  }
  return value;
}

// Why a file cannot be read; the load reports its own message.
[[noreturn]] void BadFile(StringView Why) {
  throw EUVORepositoryError(String(Why));
}

}  // namespace

String DateTimeToTMXStamp(TDateTime UTC) {
  Word year, month, day, hour, minute, second, msec;
  DecodeDateTime(UTC, year, month, day, hour, minute, second, msec);
  return Format(u"%.4d%.2d%.2dT%.2d%.2d%.2dZ", {year, month, day, hour, minute, second});
}

bool TryTMXStampToDateTime(StringView Stamp, TDateTime& UTC) {
  const bool separated = Stamp.size() == 18;
  if ((Stamp.size() != 16 && !separated) || Stamp[8] != u'T' || Stamp.back() != u'Z') return false;
  if (separated && (IsDigit(Stamp[11]) || Stamp[14] != Stamp[11])) return false;
  const std::size_t step = separated ? 3 : 2;
  const Integer year = DigitsAt(Stamp, 0, 4);
  const Integer month = DigitsAt(Stamp, 4, 2);
  const Integer day = DigitsAt(Stamp, 6, 2);
  const Integer hour = DigitsAt(Stamp, 9, 2);
  const Integer minute = DigitsAt(Stamp, 9 + step, 2);
  const Integer second = DigitsAt(Stamp, 9 + 2 * step, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return false;
  TDateTime date = 0;
  TDateTime time = 0;
  if (!TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date) ||
      !TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0, time))
    return false;
  UTC = date + time;
  return true;
}

xml::TXMLElement TUVORepository::GetTMX() {
  if (!FDoc) {
    const xml::TXMLDocument doc = CreateNewDocument();
    LoadFromString(doc, kSkeleton);
    FDoc = doc;
    FTMX = doc.DocumentElement();
    if (FFormatted) FTMX.AppendChild(doc.CreateTextNode(u"\r\n"));
    const xml::TXMLElement header = GetHeader();
    header.SetAttribute(u"creationtool", u"Quorvan Uvo");
    header.SetAttribute(u"creationtoolversion", u"9.0");
    header.SetAttribute(u"segtype", u"sentence");
    header.SetAttribute(u"datatype", u"plaintext");
    header.SetAttribute(u"creationdate", DateTimeToTMXStamp(NowUTC()));
  }
  return FTMX;
}

xml::TXMLElement TUVORepository::GetHeader() {
  const xml::TXMLElement root = GetTMX();
  const xml::TXMLElement header = FindChildElement(root, kHeader);
  return header ? header : CreateNewElement(root, kHeader, FFormatted);
}

xml::TXMLElement TUVORepository::GetBody() {
  const xml::TXMLElement root = GetTMX();
  const xml::TXMLElement body = FindChildElement(root, kBody);
  return body ? body : CreateNewElement(root, kBody, FFormatted);
}

xml::TXMLElement TUVORepository::NewTU() {
  return CreateNewElement(GetBody(), kTU, FFormatted);
}

void TUVORepository::LoadTMX(TStream& Stream) {
  const xml::TXMLDocument previousDoc = FDoc;
  const xml::TXMLElement previousRoot = FTMX;
  try {
    const xml::TXMLDocument doc = CreateNewDocument();
    if (!LoadFromStream(doc, Stream)) BadFile(doc.ParseError().Reason);
    FDoc = doc;
    FTMX = doc.DocumentElement();
    if (!FTMX) BadFile(u"no root element");
    // Any root is taken for a TMX root; what it lacks is made.
    const xml::TXMLElement header = GetHeader();
    LoadUnits(GetBody().ChildElements(kTU));
    FAuthor = GetAttribute(header, u"creationtool");
    TDateTime stamp = 0;
    if (TryTMXStampToDateTime(GetAttribute(header, u"creationdate"), stamp)) FDateCreated = UtcToLocal(stamp);
    if (TryTMXStampToDateTime(GetAttribute(header, u"changedate"), stamp)) FDateModified = UtcToLocal(stamp);
    FFormatted = false;
  } catch (...) {
    FDoc = previousDoc;
    FTMX = previousRoot;
    throw;
  }
}

void TUVORepository::LoadUnits(std::vector<xml::TXMLElement> Units) {
  // One walk over the units: their variants, each tag spelling once, and
  // the file's languages, sorted with letter case ignored and the first
  // spelling kept. Units mostly tag their variants as the unit before
  // did, in the same order: each place in a unit remembers the spelling it
  // had last, which is compared first.
  std::vector<TTMXVariant> variants;
  String texts;
  std::vector<String> spellings;
  std::unordered_map<String, std::size_t> spellingAt;
  std::vector<std::size_t> lastAtPlace;
  TStringList languages;
  languages.SetSorted(true);
  for (std::size_t unit = 0; unit < Units.size(); ++unit) {
    std::size_t place = 0;
    for (xml::TXMLElement tuv = Units[unit].FirstChildElement(kTUV); tuv; tuv = tuv.NextSiblingElement(kTUV)) {
      if (place == lastAtPlace.size()) lastAtPlace.push_back(0);
      std::size_t& spelling = lastAtPlace[place++];
      if (spelling >= spellings.size() || !tuv.AttributeEquals(kLang, spellings[spelling])) {
        const String lang = GetAttribute(tuv, kLang);
        if (lang.empty()) continue;
        const auto [known, added] = spellingAt.try_emplace(lang, spellings.size());
        spelling = known->second;
        if (added) {
          spellings.push_back(lang);
          languages.Add(lang);
          if (languages.Count() > UVORepositoryMaxLanguages) BadFile(u"too many languages");
        }
      }
      // Read while the walk is at it, rather than found again later; a
      // variant without a segment has the empty text.
      const std::size_t start = texts.size();
      if (const xml::TXMLElement seg = FindChildElement(tuv, kSeg)) texts += GetTextFromNode(seg);
      variants.push_back({unit, spelling, start, texts.size() - start});
    }
  }

  // The first unit's languages come first, in its order; the first of all
  // is the master language.
  for (auto variant = variants.begin(); variant != variants.end() && variant->Unit == 0; ++variant)
    AddLanguage(spellings[variant->Spelling]);
  for (Integer i = 0; i < languages.Count(); ++i) AddLanguage(languages.Strings(i));
  AddUnits(std::move(Units), variants, texts, spellings);
}

void TUVORepository::AddUnits(std::vector<xml::TXMLElement> Units, const std::vector<TTMXVariant>& Variants,
                              StringView Texts, const std::vector<String>& Spellings) {
  std::vector<ComPtr<TUVORepositoryRecord>> held;
  std::vector<TUVORepositoryRecord*> records;
  held.reserve(Units.size());
  records.reserve(Units.size());
  // Room for a key per index from the start, so that entering the record
  // into the indexes does not grow its key list again and again.
  std::size_t slots = 0;
  for (const TUVORepositoryIndexList::TEntry& entry : FSIndex->FIndexes)
    slots = std::max(slots, static_cast<std::size_t>(entry.Index->FSlot) + 1);
  for (xml::TXMLElement& unit : Units) {
    held.push_back(MakeInterfaced<TUVORepositoryRecord>(this, std::move(unit), FNextOrder++));
    held.back()->FKeys.resize(slots);
    records.push_back(held.back().get());
  }
  if (!records.empty()) FModified = true;
  try {
    // A record's text in a language is its first variant tagged exactly as
    // the language's index.
    for (const TUVORepositoryIndexList::TEntry& entry : FSIndex->FIndexes) {
      const auto spelling = static_cast<std::size_t>(std::ranges::find(Spellings, entry.Lang) - Spellings.begin());
      std::vector<const TTMXVariant*> first(records.size());
      for (const TTMXVariant& variant : Variants)
        if (variant.Spelling == spelling && !first[variant.Unit]) first[variant.Unit] = &variant;
      entry.Index->Build(records, [&](std::size_t At) {
        return first[At] ? Texts.substr(first[At]->TextStart, first[At]->TextLength) : StringView();
      });
    }
  } catch (...) {
    throw EUVORepositoryError(sUVORepositoryCantAddRecord);
  }
  for (TUVORepositoryRecord* rec : records) NotifyRecord(&IUVORepositoryNotifier::RecordAdded, rec);
}

void TUVORepository::WriteTMX(TStream& Stream) {
  const xml::TXMLElement header = GetHeader();
  const String master = FSIndex->Count() > 0 ? FSIndex->FIndexes.front().Lang : String();
  header.SetAttribute(u"adminlang", master);
  header.SetAttribute(u"srclang", master);
  header.SetAttribute(u"changedate", DateTimeToTMXStamp(NowUTC()));
  if (UVORepositoryFormattedXML && !FFormatted)
    SaveFormattedDocument(FDoc, Stream, kSkeleton);
  else
    SaveToStream(FDoc, Stream);
}

}  // namespace uvobase
