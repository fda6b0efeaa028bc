// Settings in sections of named values: the abstract ini-file interface that
// several stores implement (an XML element, the registry, memory), and the
// in-memory ini file kept in a text file.
#pragma once

#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"

namespace rtl {

RTL_DECLARE_EXCEPTION(EIniFileException, Exception);

class TCustomIniFile : public TObject {
 public:
  explicit TCustomIniFile(String FileName) : fileName_(std::move(FileName)) {}

  const String& FileName() const { return fileName_; }

  // Classes derived elsewhere override these in this order: keep it.
  virtual String ReadString(const String& Section, const String& Ident, const String& Default) = 0;
  virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
  // The string as a decimal or "$"/"0x" hexadecimal integer; Default when the
  // value is missing or is no integer.
  virtual Integer ReadInteger(const String& Section, const String& Ident, Integer Default);
  virtual void WriteInteger(const String& Section, const String& Ident, Integer Value);
  // ReadInteger <> 0, with Default as 1 or 0.
  virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
  // "1" or "0".
  virtual void WriteBool(const String& Section, const String& Ident, bool Value);
  // Replace the content of Strings with the section's key names, the section
  // names, or the section's "key=value" lines.
  virtual void ReadSection(const String& Section, TStrings& Strings) = 0;
  virtual void ReadSections(TStrings& Strings) = 0;
  virtual void ReadSectionValues(const String& Section, TStrings& Strings) = 0;
  virtual void EraseSection(const String& Section) = 0;
  virtual void DeleteKey(const String& Section, const String& Ident) = 0;
  // Makes the changes permanent where the store needs it.
  virtual void UpdateFile() = 0;

  // Whether the section has at least one key.
  bool SectionExists(const String& Section);
  bool ValueExists(const String& Section, const String& Ident);
  // In the process's format settings; Default when missing or not a number.
  double ReadFloat(const String& Section, const String& Name, double Default);
  void WriteFloat(const String& Section, const String& Name, double Value);

 protected:
  void SetFileName(String FileName) { fileName_ = std::move(FileName); }

 private:
  String fileName_;
};

// An ini file held in memory: the constructor loads the file (a missing file
// is an empty one) and UpdateFile writes it back whole. Sections and keys
// match ignoring case; each section keeps its "key=value" lines in file
// order, duplicate keys included (the first one is read and written).
//
// Reading: lines "[Section]" and "key=value"; blank lines and lines starting
// with ';' are skipped, as are values before the first section; blanks around
// section names and keys are dropped, a value is kept exactly as written after
// the first '='. Text is UTF-8 (a UTF-8 byte order mark is skipped) or, after
// a UTF-16LE byte order mark, UTF-16LE. Writing: UTF-8 without byte order
// mark, CR LF line ends, each section followed by an empty line.
class TMemIniFile : public TCustomIniFile {
 public:
  explicit TMemIniFile(String FileName);
  ~TMemIniFile() override;

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings& Strings) override;
  void ReadSections(TStrings& Strings) override;
  void ReadSectionValues(const String& Section, TStrings& Strings) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override;

  // Appends the file's lines, as UpdateFile would write them, to List.
  void GetStrings(TStrings& List) const;
  // Replaces the content by the ini lines of List.
  void SetStrings(const TStrings& List);
  // Takes a new file name; with Reload the content is read from that file.
  void Rename(const String& FileName, bool Reload);
  void Clear();

 private:
  void LoadValues();
  // The "key=value" lines of Section; null when there is no such section.
  TStringList* FindSection(const String& Section) const;
  TStringList& AddSection(const String& Section);

  // Section names with their lines as owned objects.
  TStringList sections_{true};
};

}  // namespace rtl
