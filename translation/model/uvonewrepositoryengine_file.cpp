// The repository's life and its file: creation and release, emptying,
// naming, reading and saving. Its questions and the hourglass go through the
// engine's hooks.
#include <cstdint>

#include "platform/rtl/clock.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/win/registry.h"
#include "translation/model/uvonewrepositoryengine_legacy.h"
#include "translation/model/uvonewrepositoryengine_model.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

namespace {

const String kDontAskUpgrade = u"Dont Ask Repository Upgrade";

bool StartsAsLegacy(TStream& Stream) {
  std::uint8_t start[4] = {};
  const Integer read = Stream.Read(start, sizeof start);
  Stream.SetPosition(0);
  const std::uint32_t magic = std::uint32_t{start[0]} | std::uint32_t{start[1]} << 8 | std::uint32_t{start[2]} << 16 |
                              std::uint32_t{start[3]} << 24;
  return read == 4 && magic == UVORepositoryLegacyMagic;
}

bool ReadDontAskUpgrade() {
  TUVORegistry registry;
  return registry.OpenKey(UVOBaseRegKey(), false) && registry.SafeReadInt(kDontAskUpgrade, 0) != 0;
}

void WriteDontAskUpgrade(bool Value) {
  win::TRegistry registry;
  if (registry.OpenKey(UVOBaseRegKey(), true)) registry.WriteBool(kDontAskUpgrade, Value);
}

}  // namespace

TUVORepository::TUVORepository()
    : FSIndex(std::make_unique<TUVORepositoryIndexList>(static_cast<IUVORepository*>(this))),
      FFormatted(UVORepositoryFormattedXML),
      FDontAskUpgrade(ReadDontAskUpgrade()) {}

TUVORepository::~TUVORepository() {
  try {
    WriteDontAskUpgrade(FDontAskUpgrade);
  } catch (const Exception&) {
    // A preference that cannot be stored is asked for again next time.
  }
  Clear();
}

void TUVORepository::New() {
  WithUpdate([&] {
    Clear();
    FFileName.clear();
    FVersion = UVORepositoryTMXVersion;
    FDateCreated = Now();
    FDateModified = FDateCreated;
    FAuthor.clear();
    FModified = false;
    FDoc = {};
    FTMX = {};
    FFormatted = UVORepositoryFormattedXML;
    FLoaded = false;
  });
}

void TUVORepository::SetFileName(const String& FileName) {
  if (SameFileName(FileName, FFileName)) return;
  FFileName = FileName;
  FModified = true;
  FLoaded = false;
}

bool TUVORepository::UpgradeLegacyName() {
  const String tmxName = ChangeFileExt(FFileName, u".tmx");
  if (!FDontAskUpgrade && InformationBoxFunc)
    InformationBoxFunc(Format(sUVORepositorySaveAsTMX, {ExtractFileName(tmxName), ExtractFileName(FFileName)}),
                       FDontAskUpgrade);
  WriteDontAskUpgrade(FDontAskUpgrade);
  // Without anyone to confirm it, an existing file is not overwritten.
  if (FileExists(tmxName) && !(ConfirmBoxFunc && ConfirmBoxFunc(Format(sUVORepositoryOverwrite, {tmxName}))))
    return false;
  FFileName = tmxName;
  FVersion = UVORepositoryTMXVersion;
  return true;
}

void TUVORepository::LoadFromFile(const String& FileName) {
  if (FileName.empty()) return;
  const THourGlass hourGlass;
  WithUpdate([&] {
    // The records held so far stay aside until the file has been read; a
    // failure puts them back, unnamed, so that no save can write them over
    // the file that failed.
    TContent previous;
    SwapContent(previous);
    const bool modified = FModified;
    const auto restore = [&] {
      SwapContent(previous);
      ReleaseContent(previous);
      FModified = modified;
      FFileName.clear();
      FLoaded = false;
    };
    try {
      TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
      if (StartsAsLegacy(file)) {
        if (!FDontAskUpgrade && InformationBoxFunc) InformationBoxFunc(sUVORepositoryOldFormat, FDontAskUpgrade);
        WriteDontAskUpgrade(FDontAskUpgrade);
        LoadLegacyRepository(file);
      } else {
        LoadTMX(file);
      }
    } catch (...) {
      restore();
      throw EUVORepositoryError(sUVORepositoryCantLoad, {FileName});
    }
    ReleaseContent(previous);
    FFileName = FileName;
    FModified = false;
    FLoaded = true;
  });
}

void TUVORepository::Save() {
  if (FFileName.empty()) throw EUVORepositoryError(sUVORepositoryNoFileName);
  if (!FLoaded) LoadFromFile(FFileName);
  // A legacy repository is saved in the TMX form under a new name, which it
  // keeps only once the file is written.
  const String previousName = FFileName;
  const Integer previousVersion = FVersion;
  if (FVersion == UVORepositoryLastLegacyVersion && !UpgradeLegacyName()) return;
  try {
    TMemoryStream stream;
    WriteTMX(stream);
    stream.SaveToFile(FFileName);
  } catch (...) {
    FFileName = previousName;
    FVersion = previousVersion;
    throw;
  }
  FModified = false;
}

void TUVORepository::SaveAs(const String& FileName) {
  // A repository named after a file it has not read stands for that file,
  // which is read before a copy is saved; not when the file is the target
  // itself, whose reading would put it over the records in memory.
  if (!FLoaded && !FFileName.empty() && !SameFileName(FileName, FFileName)) LoadFromFile(FFileName);
  const String previousName = FFileName;
  const bool previousLoaded = FLoaded;
  // What is in memory is the content of the new file: Save must not read it.
  FFileName = FileName;
  FLoaded = true;
  try {
    Save();
  } catch (...) {
    FFileName = previousName;
    FLoaded = previousLoaded;
    throw;
  }
}

}  // namespace uvobase
