// The translation file: the translations of one source file into one target
// language, with its statistics header and its items. It reads both stored
// forms (the old 8-bit text form and XLIFF) and always writes XLIFF; each
// translator package derives its own file class from TUVOCustomNotesFile.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/xml/xmldom.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvonotes_items.h"

namespace uvobase {

// Messages of reading and writing translation files.
inline const String sSourceLanguageMissing = u"源语言丢失或不正确： %s";
inline const String sTargetLanguageMissing = u"目标语言丢失或不正确： %s";
inline const String sHeaderMissing = u"头丢失或不正确： %s";
inline const String sSourceTagMissing = u"源标记丢失或不正确";
inline const String sSourceLCIDMissing = u"源 LCID 丢失或不正确:$%08x";
inline const String sTargetLCIDMissing = u"目标 LCID 丢失或不正确:$%08x";
// An item holding a text that XML cannot hold: its identifier and why.
inline const String sItemTextNotXML = u"条目“%s”的文本无法写入 XML 文件：%s";
// File name, line, column and the parser's reason.
inline const String sNotesXMLError = u"%s 不是格式正确的 XML 文件（第 %d 行，第 %d 列）：%s";

// Whether XLIFF translation files are written indented; other packages may
// change it.
extern bool UVONotesFormattedXML;

// In a property group, the text of the first "prop" whose "prop-type" is
// Name, or Default when there is none.
String ReadProp(const xml::TXMLElement& Element, StringView Name, StringView Default);
// Sets the text of that "prop", appending a new one (without indentation)
// when there is none. An empty Value changes nothing.
void WriteProp(const xml::TXMLElement& Element, StringView Name, StringView Value);

// Counts Item as ReCalcStats does: translated, untranslated or neither.
void CountForStats(IUVONotesItem& Item, Integer& Translated, Integer& UnTranslated);

// The fields of an item as a save reads them, and what reading or writing
// the units of a document keeps from one unit to the next
// (uvonotes_xliff_unitread.h, uvonotes_xliff_write.cpp).
class TItemOutput;
class TUnitsRead;
class TUnitsWrite;

// A translation file. A derived class supplies the static GetExts (the
// file extensions with their full stops, separated by semicolons), GetType
// and, as it needs them, the other virtual operations below; they are
// declared in the order translator packages know them.
class TUVOCustomNotesFile : public TImplements<TUVOBaseNotesFile, IUVONotesFile> {
 public:
  // Empty statistics and items, indented as UVONotesFormattedXML says.
  TUVOCustomNotesFile();

  // A new item in the code pages of the statistics' source and target
  // locales; a derived class returns its own item class. Reading the items
  // of a large file calls it on several threads at once: it makes a new
  // item and changes nothing else.
  ComPtr<IUVONotesItem> CreateNotesItem() override;
  // The data type written into the XLIFF "datatype" attribute.
  String GetType() override = 0;
  // A derived class reads and writes its own item fields in the item's
  // property group here; the base class has none. Reading the items of a
  // file, Item is already in the list, which holds its reference: the list
  // is left as it is meanwhile.
  virtual void ReadCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item);
  virtual void WriteCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item);
  // The items of the old text form, from Stream's position to its end; a
  // statistics line there is read again, whole.
  virtual void LoadOldNotes(TStream& Stream);
  // The items of the XLIFF document read by Open; Stream is not read.
  virtual void LoadNewNotes(TStream& Stream);
  // Writes the header and the items (read first when only the header was
  // read) in the old text form into Stream, which it empties first. No save
  // calls it.
  virtual void SaveOldNotes(TStream& Stream);
  // Updates the XLIFF document in memory from the statistics and the items
  // and writes it into Stream, which it empties first.
  virtual void SaveNewNotes(TStream& Stream);
  // Both return S unchanged; the old-form reader passes texts through
  // ConvertToRaw.
  virtual String ConvertFromRaw(const String& S);
  virtual String ConvertToRaw(const String& S);
  // What every line of the old text form starts and ends with: "/*", "*/".
  virtual AnsiString GetCommentBegin();
  virtual AnsiString GetCommentEnd();

  // Reads the statistics header of either stored form; the items are read
  // on first use. On failure the file name, the items and the not-loaded
  // state are as before the call.
  void Open(const String& AFileName) override;
  void Save() override;
  void SaveAs(const String& AFileName) override;
  // Writes the file as XLIFF: the whole new content replaces the file at
  // once, so a failed save leaves the file as it was. A version without a
  // full stop, or with the major number 5, is written as "9.0". The
  // statistics' counts and save time are brought up to date first, and the
  // file's modification date is set to that save time.
  void SaveAsNewVersion(const String& AFileName, const String& NewVersion) override;
  String GetFileName() override { return FFileName; }
  ComPtr<IUVONotesStats> GetStats() override { return FStats; }
  // Reads the items first when only the header was read.
  ComPtr<IUVONotesItems> GetItems() override;

  // For a reader that takes the items alone: the document read is let go
  // once they are read from it, so that it takes no memory beside them (it
  // takes several times the file's size). A later save writes a new
  // document of the items, as for a new file: what else the file held goes.
  // Open then parses only what lies outside the units: a unit that is not
  // well-formed fails when the items are read, with the message Open gives
  // for a file read whole.
  void ReadItemsOnly() { FItemsOnly = true; }

  // For a reader that takes the items a run of units at a time, never all
  // at once (the form updater's merge): after Open with ReadItemsOnly, one
  // pass over the units tells each one's identifier and where its bytes
  // lie in the file, building no item. Each unit is checked as reading the
  // items checks it before any item exists: one that is not well-formed,
  // or has no source, fails with the message GetItems gives. False, with
  // whatever was told to be forgotten, for a file not read so (the old text
  // form, a file read whole, several file elements): GetItems reads it.
  bool IndexUnits(const std::function<void(const String& ID, Int64 Start, Int64 End)>& OnUnit);
  // The items of the units whose bytes lie from Start to End (places told
  // by IndexUnits), read as GetItems reads them; the file's own items are
  // left alone.
  ComPtr<IUVONotesItems> ReadUnitsAt(Int64 Start, Int64 End);

  // Counts the translated and untranslated items into the statistics;
  // items that are not to be localized count in neither.
  void ReCalcStats();

  // New notes written as their items come, for a writer that never holds
  // them all: BeginUnits with the locales the statistics will have by the
  // save, then WriteUnit for
  // each item in any order, and SaveUnits putting the file together (as
  // SaveAs does) with the units where WriteUnits writes them. The file is
  // what SaveAs makes of the same items in the order WriteUnits puts their
  // units, unless two of them may share an identifier (such items share one
  // unit): the file then holds a unit for each, and is to be read back and
  // saved again.
  void BeginUnits(Cardinal OrigLCID, Cardinal XlatLCID);
  // Appends the unit of Item to Out; counts it for the statistics. A text
  // XML cannot hold raises as a save does, and nothing is appended.
  void WriteUnit(const ComPtr<IUVONotesItem>& Item, std::string& Out);
  bool UnitsMayShareIdentifiers();
  void SaveUnits(const String& AFileName, const std::function<void(TStream&)>& WriteUnits);
  // The first two lines of the old text form, each with its line end: the
  // statistics line and the do-not-edit line.
  AnsiString GetOldHeaderString();

 protected:
  // The statistics of the old text form, from the first 512 bytes of Stream.
  void LoadOldNotesHeader(TStream& Stream);
  void LoadNewNotesHeader(TStream& Stream);
  void LoadNotesBody();

  // The file last opened or saved; empty for a new file.
  String FFileName;
  // The root element ("xliff") of FDoc.
  xml::TXMLElement FXLIFF;
  // The XLIFF document, from the first XLIFF read or write on; every save
  // updates it in place, so what the writer does not touch survives.
  xml::TXMLDocument FDoc;
  const ComPtr<IUVONotesStats> FStats;
  // Replaced by a new empty list on every Open; of the library's class, which
  // a reader adds its items to without counting references in between.
  ComPtr<TUVONotesItems> FItems;
  // FDoc is being built with indentation.
  bool FFormatted = false;
  // The header was read, the items not yet.
  bool FBodyNotLoaded = false;
  // ReadItemsOnly was called.
  bool FItemsOnly = false;
  // The file is read in pieces: FDoc holds its skeleton, without the
  // children of its bodies, which the items are read from in batches.
  bool FInPieces = false;

 private:
  // While the items are read: ItemCodePages, looked up once for them all.
  std::optional<std::pair<Integer, Integer>> FReadCodePages;
  // When reading the items of the XLIFF document stopped at an error: for
  // each identifier, how many of its units (the first ones in document
  // order) were read. A save removes only units that were read, whose items
  // are gone from the list or share an identifier, never one not read.
  std::optional<std::unordered_map<String, Integer>> FUnitsRead;
  // Between BeginUnits and SaveUnits (shared: the type is the writer's
  // own).
  struct TUnitsOutput;
  std::shared_ptr<TUnitsOutput> FUnitsOutput;

  // The code pages of the statistics' source and target locales.
  std::pair<Integer, Integer> ItemCodePages();
  // The statistics' version, counts and save time as a save sets them.
  void PrepareSave(const String& NewVersion, Integer Translated, Integer UnTranslated);
  // The saved text of the document before and after the units of Body,
  // which holds none but its closing indentation.
  std::pair<std::string, std::string> TextAroundUnits(const xml::TXMLElement& Body);
  // The saved text of Item's unit, made in Body, appended to Out.
  void AppendUnit(const xml::TXMLElement& Body, const ComPtr<IUVONotesItem>& Item, TUnitsWrite& Work,
                  const String& SourceTag, std::string& Out);
  // The document of Stream from its position on, parsed whole; raises
  // sNotesXMLError with where and why for one that is not well-formed.
  xml::TXMLDocument ParseWhole(TStream& Stream) const;
  // The header from the skeleton of the file read in pieces; false, with
  // Stream back where it was, for a file that is not read so.
  bool LoadNewNotesHeaderInPieces(TStream& Stream);
  void ReadFileHeader(const xml::TXMLElement& File);
  // Keeps Doc as the file's document, its body not read yet, with the
  // header of its Files read.
  void TakeHeaderOf(const xml::TXMLDocument& Doc, const std::vector<xml::TXMLElement>& Files, bool InPieces);
  // The items of the units of Bodies, in document order, added to the list
  // with their field groups read; a large document's are read on several
  // threads, each calling CreateNotesItem.
  void ReadTransUnits(const std::vector<xml::TXMLElement>& Bodies);
  // The body element at the start of Bytes read by the scanner: its
  // length, 0 when it is left to a document, xliff::kNeedMore when the
  // scanner needs more bytes.
  std::size_t ReadScannedUnit(std::string_view Bytes, TUnitsRead& Work);
  // ReadCustomProp for the field groups of the units the scanner read,
  // gathered until now, in document order.
  void ReadFieldGroups(TUnitsRead& Work);
  void CreateDocument();
  void WriteFileHeader(const xml::TXMLElement& File, const String& SourceTag, const String& TargetTag);
  // Everything of a unit but its identifier, which the unit has already.
  void WriteTransUnit(const xml::TXMLElement& Unit, const ComPtr<IUVONotesItem>& Item, const TItemOutput& Fields,
                      TUnitsWrite& Work, const String& SourceTag);
  // The file elements of the document with their headers brought up to
  // date (one made when there is none) into Files; the first one's body.
  xml::TXMLElement UpdateHeader(const String& SourceTag, const String& TargetTag, std::vector<xml::TXMLElement>& Files);
  void UpdateDocument(const String& SourceTag, const String& TargetTag);
  // SaveNewNotes when there is no document yet.
  void WriteNewDocument(TStream& Stream, const String& SourceTag, const String& TargetTag);
  // Saving again mostly finds the units in the order of the items, one
  // unit for each: then each item's unit is the next one, and no map is
  // needed. False, with the units written so far left as they are, for a
  // unit that is not the next item's, a repeated identifier or units left
  // over; WriteUnitsByID then matches units to items by identifier.
  bool WriteUnitsInOrder(const std::vector<xml::TXMLElement>& Files, IUVONotesItems& Items, TUnitsWrite& Work,
                         const String& SourceTag);
  void WriteUnitsByID(const std::vector<xml::TXMLElement>& Files, const xml::TXMLElement& Body, IUVONotesItems& Items,
                      TUnitsWrite& Work, const String& SourceTag);
};

}  // namespace uvobase
