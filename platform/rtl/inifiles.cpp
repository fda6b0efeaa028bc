/*
 * Typed reads and writes are converted to strings and go through the virtual ReadString and
 * WriteString, so a store has to supply only text. The in-memory store keeps a list of section
 * names, each with a list of "key=value" lines attached as its object. Loading decodes the file's
 * bytes, splits them into lines and passes them to SetStrings; saving takes the reverse path
 * through GetStrings. Edits stay in memory until UpdateFile is called, as the destructor does not
 * save.
 */
#include "platform/rtl/inifiles.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

String DecodeIniText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToString(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) {
    String text;
    text.reserve(bytes.size() / 2);
    // Starts after the two mark bytes, low byte first: 41 00 gives U+0041. An odd last byte is
    // dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(
          static_cast<Char>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
  }
  return Utf8ToString(bytes);
}

}  // namespace

// --- TCustomIniFile: typed values over the string store ---

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  // The empty string stands for a missing value: it is no integer, so StrToIntDef falls back to
  // Default.
  return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
  // Any integer but 0 reads as true, so "-1" does too; text such as "yes" is no integer and gives
  // Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? u"1" : u"0");
}

bool TCustomIniFile::SectionExists(const String& Section) {
  TStringList keys;
  ReadSection(Section, keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
  TStringList keys;
  ReadSection(Section, keys);
  return keys.IndexOf(Ident) >= 0;
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Name, double Default) {
  return StrToFloatDef(ReadString(Section, Name, String()), Default);
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Name, double Value) {
  WriteString(Section, Name, FloatToStr(Value));
}

// --- TMemIniFile ---

TMemIniFile::TMemIniFile(String FileName) : TCustomIniFile(std::move(FileName)) {
  // Loads by the name stored in the base, since the parameter has been moved from.
  LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues() {
  if (FileName().empty() || !FileExists(FileName())) {
    // Needed when Rename reloads: without it the sections of the previous file would remain.
    Clear();
    return;
  }
  TStringList lines;
  lines.SetText(DecodeIniText(ReadFileBytes(FileName())));
  SetStrings(lines);
}

TStringList* TMemIniFile::FindSection(const String& Section) const {
  const Integer index = sections_.IndexOf(Section);
  return index < 0 ? nullptr : static_cast<TStringList*>(sections_.Objects(index));
}

TStringList& TMemIniFile::AddSection(const String& Section) {
  if (TStringList* existing = FindSection(Section)) return *existing;
  auto lines = std::make_unique<TStringList>();
  // The unique_ptr owns the new list until it has been added, so an exception here does not leak
  // it; release then leaves sections_ as the owner.
  sections_.AddObject(Section, lines.get());
  return *lines.release();
}

void TMemIniFile::SetStrings(const TStrings& List) {
  Clear();
  // A section named twice continues the first one.
  TStringList* section = nullptr;
  for (Integer i = 0; i < List.Count(); ++i) {
    const String line = List.Strings(i);
    const String trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == u';') continue;
    // A lone "[" fails the second test, so the length below cannot wrap around. This test comes
    // before the search for "=", so "[a]=[b]" is a section named "a]=[b".
    if (trimmed.front() == u'[' && trimmed.back() == u']') {
      section = &AddSection(Trim(StringView(trimmed).substr(1, trimmed.size() - 2)));
    } else if (section) {
      // Splits the untrimmed line to keep the blanks of the value: "  Name = x " is stored as
      // "Name= x ". A line without "=" is kept trimmed.
      const auto eq = line.find(u'=');
      section->Add(eq == String::npos ? trimmed : Trim(StringView(line).substr(0, eq)) + line.substr(eq));
    }
  }
}

void TMemIniFile::GetStrings(TStrings& List) const {
  List.WithUpdate([&] {
    for (Integer i = 0; i < sections_.Count(); ++i) {
      List.Add(u"[" + sections_.Strings(i) + u"]");
      List.AddStrings(*static_cast<TStringList*>(sections_.Objects(i)));
      // SetStrings skips this blank line, so it does not pile up over repeated loads and saves.
      List.Add(String());
    }
  });
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  const TStringList* lines = FindSection(Section);
  // A missing section and a missing key both give -1, so lines is not null where the value is
  // taken.
  const Integer index = lines ? lines->IndexOfName(Ident) : -1;
  return index < 0 ? Default : lines->ValueFromIndex(index);
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  TStringList& lines = AddSection(Section);
  const String line = Ident + u"=" + Value;
  // A known key is replaced in place and keeps its position; a new one goes to the end of the
  // section.
  const Integer index = lines.IndexOfName(Ident);
  if (index < 0)
    lines.Add(line);
  else
    lines.Put(index, line);
}

void TMemIniFile::ReadSection(const String& Section, TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    if (const TStringList* lines = FindSection(Section))
      for (Integer i = 0; i < lines->Count(); ++i) Strings.Add(lines->Names(i));
  });
}

void TMemIniFile::ReadSections(TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    for (Integer i = 0; i < sections_.Count(); ++i) Strings.Add(sections_.Strings(i));
  });
}

void TMemIniFile::ReadSectionValues(const String& Section, TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    if (const TStringList* lines = FindSection(Section)) Strings.AddStrings(*lines);
  });
}

void TMemIniFile::EraseSection(const String& Section) {
  const Integer index = sections_.IndexOf(Section);
  // The section's lines are owned by sections_ and go with it, so pointers from FindSection must
  // not be kept across this call.
  if (index >= 0) sections_.Delete(index);
}

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) {
  TStringList* lines = FindSection(Section);
  const Integer index = lines ? lines->IndexOfName(Ident) : -1;
  // Removes one line: if the key occurs twice, the second line supplies the value from then on.
  if (index >= 0) lines->Delete(index);
}

void TMemIniFile::UpdateFile() {
  TStringList lines;
  // Comments and lines before the first section were not kept on loading, so the rewritten file
  // lacks them.
  GetStrings(lines);
  WriteFileAtomically(FileName(), StringToUtf8(lines.Text()));
}

void TMemIniFile::Rename(const String& FileName, bool Reload) {
  // Without Reload the present content stays, and the next UpdateFile writes it under the new
  // name.
  SetFileName(FileName);
  if (Reload) LoadValues();
}

void TMemIniFile::Clear() {
  sections_.Clear();
}

}  // namespace rtl
