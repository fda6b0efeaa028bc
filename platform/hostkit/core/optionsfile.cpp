/*
 * Holds an ini file in memory as a list of sections, each a list of name and value pairs with a
 * map from upper-case name to position. The constructor fills it from disk, reads and writes then
 * work on memory alone, and changes reach the disk only through UpdateFile. The map and the list
 * of a section must agree at all times, so adding or deleting a key changes both.
 */
#include "platform/hostkit/core/optionsfile.h"

#include <algorithm>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// Every index lookup and insertion goes through here, so "Width" and "WIDTH" end as the same map
// key.
String Key(const String& Name) {
  return rtl::AnsiUpperCase(Name);
}

}  // namespace

THostOptionsFile::THostOptionsFile(const String& FileName) : TCustomIniFile(FileName) {
  const String path = MapHostPath(FileName);
  if (!rtl::FileExists(path)) return;
  rtl::TMemIniFile file(path);
  rtl::TStringList sections;
  rtl::TStringList values;
  file.ReadSections(sections);
  for (Integer s = 0; s < sections.Count(); ++s) {
    file.ReadSectionValues(sections.Strings(s), values);
    TSection& section = FindOrAdd(sections.Strings(s));
    for (Integer v = 0; v < values.Count(); ++v) {
      const String name = values.Names(v);
      // Of names that differ only in letter case the first one in the file wins; a second would
      // become a pair the index cannot reach.
      if (!section.Index.contains(Key(name))) {
        section.Index.emplace(Key(name), section.Values.size());
        section.Values.emplace_back(name, values.ValueFromIndex(v));
      }
    }
  }
}

// The pointer goes into sections_, so it holds only until a section is added or erased.
THostOptionsFile::TSection* THostOptionsFile::Find(const String& Section) {
  const auto it = std::find_if(sections_.begin(), sections_.end(),
                               [&](const TSection& S) { return rtl::SameText(S.Name, Section); });
  return it == sections_.end() ? nullptr : &*it;
}

THostOptionsFile::TSection& THostOptionsFile::FindOrAdd(const String& Section) {
  if (TSection* section = Find(Section)) return *section;
  sections_.push_back(TSection{Section, {}, {}});
  return sections_.back();
}

String THostOptionsFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  const TSection* section = Find(Section);
  if (!section) return Default;
  const auto it = section->Index.find(Key(Ident));
  return it == section->Index.end() ? Default : section->Values[it->second].second;
}

void THostOptionsFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  TSection& section = FindOrAdd(Section);
  // The position offered is the size before the pair is added: with three pairs a new key gets 3,
  // the place it then takes. A known key keeps its position and spelling, and only its value
  // changes.
  const auto [it, added] = section.Index.emplace(Key(Ident), section.Values.size());
  if (added)
    section.Values.emplace_back(Ident, Value);
  else
    section.Values[it->second].second = Value;
}

void THostOptionsFile::ReadSection(const String& Section, rtl::TStrings& Strings) {
  Strings.Clear();
  if (const TSection* section = Find(Section))
    for (const auto& [name, value] : section->Values) Strings.Add(name);
}

void THostOptionsFile::ReadSections(rtl::TStrings& Strings) {
  Strings.Clear();
  for (const TSection& section : sections_) Strings.Add(section.Name);
}

void THostOptionsFile::ReadSectionValues(const String& Section, rtl::TStrings& Strings) {
  Strings.Clear();
  if (const TSection* section = Find(Section))
    for (const auto& [name, value] : section->Values) Strings.Add(name + u"=" + value);
}

void THostOptionsFile::EraseSection(const String& Section) {
  // A section written again after this comes back at the end of the file, not at its old place.
  std::erase_if(sections_, [&](const TSection& S) { return rtl::SameText(S.Name, Section); });
}

void THostOptionsFile::DeleteKey(const String& Section, const String& Ident) {
  TSection* section = Find(Section);
  if (!section) return;
  const auto it = section->Index.find(Key(Ident));
  if (it == section->Index.end()) return;
  const std::size_t gone = it->second;
  section->Index.erase(it);
  section->Values.erase(section->Values.begin() + static_cast<std::ptrdiff_t>(gone));
  // The pairs behind the deleted one moved up by one: with positions 0, 1 and 2, deleting 1 keeps
  // 0 and turns 2 into 1.
  for (auto& [key, position] : section->Index)
    if (position > gone) --position;
}

void THostOptionsFile::UpdateFile() {
  String text;
  for (const TSection& section : sections_) {
    text += u"[" + section.Name + u"]\r\n";
    for (const auto& [name, value] : section.Values) text += name + u"=" + value + u"\r\n";
    text += u"\r\n";
  }
  rtl::WriteFileAtomically(MapHostPath(FileName()), rtl::StringToUtf8(text));
}

}  // namespace hostkit
