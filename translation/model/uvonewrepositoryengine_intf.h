// The interfaces of the translation repository, its error class and the
// texts of its user interface. The repository grid, the repository services
// and the translator packages call the interfaces by position: keep every
// interface's method order.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/interfaces.h"

namespace uvobase {

using namespace rtl;

// Every failure the repository reports.
RTL_DECLARE_EXCEPTION(EUVORepositoryError, Exception);

// Texts of the repository's user interface.
inline const String sUVORepository = u"资源库";
inline const String sBrowseRepositoryTitle = u"资源库文件";
inline const String sUVORepositoryOpenFilter = u"XML 翻译资源库(*.tmx)|*.tmx|翻译资源库(*.rps)|*.rps";
inline const String sUVORepositorySaveAsFilter = u"XML 翻译资源库 (*.tmx)|＊.tmx";

// The repository's messages; the first two take a language tag or a file
// name.
inline const String sUVORepositoryCantAddLanguage = u"无法添加语言\"%s\"";
inline const String sUVORepositoryCantLoad = u"无法加载资源库\"%s\"";
inline const String sUVORepositoryNoFileName = u"未指定文件名。";
inline const String sUVORepositoryCantAddRecord = u"无法添加一条记录";

// The file forms, as the repository's version tells them.
inline constexpr Integer UVORepositoryTMXVersion = 0x08000000;
inline constexpr Integer UVORepositoryLastLegacyVersion = 0x05000000;

// One record: a text and a comment per language, and a context.
struct IUVORepositoryRecord : IInterface {
  static constexpr TGUID IID = GUID("{E28C1B84-9680-480A-A260-52660135CEBE}");
  using Inherited = IInterface;

  virtual String Get(const String& Lang) = 0;
  virtual String GetComment(const String& Lang) = 0;
  virtual String GetContext() = 0;
  virtual void Put(const String& Lang, const String& Value) = 0;
  virtual void SetComment(const String& Lang, const String& Value) = 0;
  virtual void SetContext(const String& Value) = 0;

 protected:
  ~IUVORepositoryRecord() = default;
};

// The records sorted by their text in one language.
struct IUVORepositoryIndex : IInterface {
  static constexpr TGUID IID = GUID("{C87C3A4C-AE6B-4B3D-87F9-1AC0F61BB93C}");
  using Inherited = IInterface;

  virtual Integer GetCount() = 0;
  // None outside 0 .. Count - 1.
  virtual ComPtr<IUVORepositoryRecord> GetR(Integer Index) = 0;
  // -1 when the record is not in the index.
  virtual Integer IndexOf(const ComPtr<IUVORepositoryRecord>& Rec) = 0;
  // Announces that the record at OldPos is about to move.
  virtual void Changing(Integer OldPos, Integer NewPos) = 0;
  // Moves the record at OldPos before the entry at NewPos.
  virtual void Move(Integer OldPos, Integer NewPos) = 0;

 protected:
  ~IUVORepositoryIndex() = default;
};

// The repository's languages, by their tags.
struct IUVORepositoryLangList : IInterface {
  static constexpr TGUID IID = GUID("{FD95B89D-C72A-43F0-BB13-D1C0D9E61D80}");
  using Inherited = IInterface;

  virtual String GetLang(Integer Index) = 0;
  // The language's display name.
  virtual String GetLangName(Integer Index) = 0;
  virtual Integer GetCount() = 0;
  // Letter case ignored; -1 when the repository has no such language.
  virtual Integer IndexOf(const String& Lang) = 0;

 protected:
  ~IUVORepositoryLangList() = default;
};

// The repository's language indexes, in the order of its languages.
struct IUVORepositoryIndexList : IInterface {
  static constexpr TGUID IID = GUID("{B0FF94B4-7ECF-494E-91C9-5CF3472C7688}");
  using Inherited = IInterface;

  virtual Integer GetCount() = 0;
  virtual ComPtr<IUVORepositoryIndex> GetI(Integer Index) = 0;
  // The position of that very index; -1 for another or none.
  virtual Integer IndexOf(const ComPtr<IUVORepositoryIndex>& Index) = 0;

 protected:
  ~IUVORepositoryIndexList() = default;
};

// The single listener of a repository. Record notifications are held back
// while an update bracket is open.
struct IUVORepositoryNotifier : IInterface {
  static constexpr TGUID IID = GUID("{98FA5280-8807-455E-AAB1-232125635B60}");
  using Inherited = IInterface;

  virtual void RecordAdded(const ComPtr<IUVORepositoryRecord>& Rec) = 0;
  // Sent while the record is still in the repository.
  virtual void RecordDeleted(const ComPtr<IUVORepositoryRecord>& Rec) = 0;
  // Sent before a text change moves the record in an index.
  virtual void RecordChanging(const ComPtr<IUVORepositoryRecord>& Rec) = 0;
  // Sent after the record was moved.
  virtual void RecordChanged(const ComPtr<IUVORepositoryRecord>& Rec) = 0;
  virtual void LanguageAdded(const String& Lang) = 0;
  virtual void LanguageDeleted(const String& Lang) = 0;
  // The outermost update bracket opens and closes.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

 protected:
  ~IUVORepositoryNotifier() = default;
};

// The translation repository.
struct IUVORepository : IInterface {
  static constexpr TGUID IID = GUID("{49F8E269-B50E-4C78-AB16-3C1267693A5A}");
  using Inherited = IInterface;

  // The language's position; a new language gets an index first.
  virtual Integer AddLanguage(const String& Lang) = 0;
  virtual void BeginUpdate() = 0;
  // Empty and unnamed.
  virtual void New() = 0;
  virtual void EndUpdate() = 0;
  // The first position of Lang's index whose text is not less than Text;
  // true when that text equals Text. Line breaks compare as one LF.
  virtual bool FindInsertPos(const String& Text, const String& Lang, Integer& Pos) = 0;
  virtual String GetFileName() = 0;
  virtual Integer GetLangCount() = 0;
  virtual ComPtr<IUVORepositoryLangList> GetLangList() = 0;
  virtual bool GetModified() = 0;
  virtual ComPtr<IUVORepositoryNotifier> GetNotifier() = 0;
  // Numbered in the order of the first language; none out of range.
  virtual ComPtr<IUVORepositoryRecord> GetRecord(Integer Index) = 0;
  virtual Integer GetRecCount() = 0;
  virtual ComPtr<IUVORepositoryIndex> GetIndex(Integer Index) = 0;
  virtual bool GetUpdating() = 0;
  virtual Integer GetVersion() = 0;
  // A new record, empty in every language.
  virtual ComPtr<IUVORepositoryRecord> AddRecord() = 0;
  virtual bool GetLoaded() = 0;
  virtual void LoadFromFile(const String& FileName) = 0;
  // The record's position in Lang's index.
  virtual bool FindRecord(const ComPtr<IUVORepositoryRecord>& Rec, const String& Lang, Integer& Pos) = 0;
  virtual void DeleteLanguage(const String& Lang) = 0;
  virtual void DeleteRecord(Integer Index) = 0;
  virtual void Save() = 0;
  virtual void SaveAs(const String& FileName) = 0;
  // Names the repository without reading the file.
  virtual void SetFileName(const String& FileName) = 0;
  virtual void SetModified(bool Value) = 0;
  virtual void SetNotifier(const ComPtr<IUVORepositoryNotifier>& Notifier) = 0;
  virtual void SetVersion(Integer Value) = 0;

 protected:
  ~IUVORepository() = default;
};

}  // namespace uvobase
