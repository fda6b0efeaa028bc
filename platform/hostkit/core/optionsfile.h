// A project's options file: an ini file that the host reads whole when it
// opens the project and writes whole when it saves the options. Sections
// and keys match ignoring letter case and keep the order they were written
// in; a key is found through an index, so writing the thousands of items a
// large project lists takes time in proportion to their number. The file is
// read and written where the path layer puts it, and named, for its
// readers, as the project data names it.
#pragma once

#include <map>
#include <vector>

#include "platform/rtl/inifiles.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

class THostOptionsFile : public rtl::TCustomIniFile {
 public:
  // Reads the file when it exists (in the format of rtl::TMemIniFile).
  explicit THostOptionsFile(const String& FileName);

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, rtl::TStrings& Strings) override;
  void ReadSections(rtl::TStrings& Strings) override;
  void ReadSectionValues(const String& Section, rtl::TStrings& Strings) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  // Writes the file whole: "[Section]" and "key=value" lines, CR LF, an
  // empty line after each section, UTF-8 without byte order mark.
  void UpdateFile() override;

 private:
  struct TSection {
    String Name;
    std::vector<std::pair<String, String>> Values;
    // Upper-case key -> position in Values.
    std::map<String, std::size_t> Index;
  };

  TSection* Find(const String& Section);
  TSection& FindOrAdd(const String& Section);

  std::vector<TSection> sections_;
};

}  // namespace hostkit
