// Reading a legacy repository into the repository's records.
#include "translation/model/uvonewrepositoryengine_legacy.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/boundedreader.h"
#include "platform/rtl/exceptions.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonewrepositoryengine_model.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoutils_literals.h"

namespace uvobase {

namespace {

// A file shorter than its header or its texts fails as a short read from
// the stream would.
constexpr const Char* kShortFile = u"Stream read error";

// Every text takes its length and at least four bytes of text and padding.
constexpr std::size_t kMinTextSize = 8;

// Where a language of the file's table puts its texts.
struct TLegacyLanguage {
  // Empty for a locale that has no tag, or whose tag an earlier entry of
  // the table has: such texts are read and left out.
  String Tag;
  Cardinal CodePage = 0;
};

using TReader = TBoundedReader<EReadError>;

TDateTime ReadDate(const TReader& File, std::size_t Offset) {
  const std::uint64_t bits = File.U32(Offset) | std::uint64_t{File.U32(Offset + 4)} << 32;
  return std::bit_cast<double>(bits);
}

// The table of Count languages at Offset, Offset moved past it; each tag
// new to Repo added to its languages.
std::vector<TLegacyLanguage> ReadLanguages(const TReader& File, std::size_t& Offset, std::size_t Count,
                                           TUVORepository& Repo) {
  std::vector<TLegacyLanguage> table(Count);
  for (TLegacyLanguage& language : table) {
    const LCID lcid = File.U32(Offset);
    Offset += 4;
    const String tag = LCIDToLangTag(lcid);
    if (tag.empty()) continue;
    const Integer known = Repo.GetLangCount();
    if (Repo.AddLanguage(tag) < known) continue;
    language.Tag = tag;
    language.CodePage = LCIDToCodePage(lcid);
  }
  return table;
}

// Count records from Offset on, each a text for every language of Table,
// into Repo.
void ReadRecords(const TReader& File, std::size_t Offset, Integer Count, const std::vector<TLegacyLanguage>& Table,
                 TUVORepository& Repo) {
  for (Integer r = 0; r < Count; ++r) {
    const ComPtr<IUVORepositoryRecord> rec = Repo.AddRecord();
    for (const TLegacyLanguage& language : Table) {
      const Cardinal length = File.U32(Offset);
      Offset += 4;
      const std::span<const Byte> text = File.Bytes(Offset, length);
      // The text and at least one zero byte, rounded up to four.
      const std::size_t stored = (std::size_t{length} / 4 + 1) * 4;
      File.Require(Offset, stored);
      Offset += stored;
      if (language.Tag.empty()) continue;
      const AnsiString ansi(text.begin(), text.end());
      rec->Put(language.Tag, LegacyTextToRaw(StringToWideStringCP(language.CodePage, ansi)));
    }
  }
}

}  // namespace

String LegacyTextToRaw(const String& S) {
  const String text = UVOToStr(S);
  String value = text;
  if (TryCPPStringToRaw(value)) return value;
  value = text;
  if (TryPasStringToRaw(value)) return value;
  return text;
}

void TUVORepository::LoadLegacyRepository(TStream& Stream) {
  const xml::TXMLDocument previousDoc = FDoc;
  const xml::TXMLElement previousRoot = FTMX;
  // The first stored text builds a new document with its header.
  FDoc = {};
  FTMX = {};
  try {
    std::vector<Byte> bytes;
    ReadAppend<EReadError>(Stream, bytes,
                           static_cast<std::size_t>(std::max<Int64>(Stream.Size() - Stream.Position(), 0)), kShortFile);
    const TReader file(bytes, kShortFile);
    file.Require(0, UVORepositoryLegacyHeaderSize);

    const Integer version = file.I32(4);
    if (version > UVORepositoryLastLegacyVersion) throw EUVORepositoryError(sUVORepositoryBadVersion);
    FVersion = version;
    FDateCreated = ReadDate(file, 8);
    FDateModified = ReadDate(file, 16);
    const Integer langCount = file.I32(24);
    const Integer recCount = file.I32(28);
    if (langCount < 0 || (langCount == 0 && recCount > 0)) throw EUVORepositoryError(sUVORepositoryBadFormat);

    // The counts are checked against the file before anything is built, so
    // that a damaged header cannot make the reader work for nothing.
    std::size_t offset = UVORepositoryLegacyHeaderSize;
    const auto languages = static_cast<std::size_t>(langCount);
    file.Require(offset, languages * 4);
    const std::size_t textsOffset = offset + languages * 4;
    if (recCount > 0 && static_cast<std::size_t>(recCount) > (file.Size() - textsOffset) / (languages * kMinTextSize))
      file.Fail();

    const std::vector<TLegacyLanguage> table = ReadLanguages(file, offset, languages, *this);
    ReadRecords(file, offset, recCount, table, *this);
  } catch (...) {
    FDoc = previousDoc;
    FTMX = previousRoot;
    throw;
  }
}

}  // namespace uvobase
