// The interfaces of translation items, item lists, statistics and translation
// files, the abstract base of translation file classes, and the translator's
// creator and updater interfaces. Translator packages call the methods by
// position: keep every interface's method order.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/intflist.h"
#include "translation/model/uvotypes.h"

namespace rtl {
class TStrings;
}

namespace uvobase {

// One translation item.
struct IUVONotesItem : IInterface {
  static constexpr TGUID IID = GUID("{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A}");
  using Inherited = IInterface;

  // The item in the old text form.
  virtual String GetText(Integer OrigCodePage, Integer XlatCodePage, bool WithXlat) = 0;
  virtual void SetText(Integer OrigCodePage, Integer XlatCodePage, const String& Text) = 0;
  virtual void AddPrev(const String& OrigText, const String& XlatText, const String& TagName) = 0;
  virtual void DelPrev(Integer Index) = 0;
  virtual void MoveCurrentToHistory(const String& TagName) = 0;
  virtual void Assign(const ComPtr<IUVONotesItem>& Source) = 0;
  virtual String GetID() = 0;
  virtual String GetResName() = 0;
  virtual TDateTime GetCreated() = 0;
  virtual String GetOrigText() = 0;
  virtual AnsiString GetOrigTextCP() = 0;
  virtual String GetXlatText() = 0;
  virtual AnsiString GetXlatTextCP() = 0;
  virtual String GetXlatEscapedText() = 0;
  virtual TDateTime GetModified() = 0;
  virtual Integer GetPrevCount() = 0;
  virtual String GetPrevOrigText(Integer Index) = 0;
  virtual String GetPrevXlatText(Integer Index) = 0;
  virtual String GetPrevTagName(Integer Index) = 0;
  virtual TDateTime GetPrevModified(Integer Index) = 0;
  virtual TResStatus GetStatus() = 0;
  virtual String GetComment() = 0;
  virtual void SetID(const String& S) = 0;
  virtual void SetResName(const String& S) = 0;
  virtual void SetCreated(TDateTime DT) = 0;
  virtual void SetOrigText(const String& S) = 0;
  virtual void SetOrigTextCP(const AnsiString& S) = 0;
  virtual void SetXlatText(const String& S) = 0;
  virtual void SetXlatTextCP(const AnsiString& S) = 0;
  virtual void SetXlatEscapedText(const String& S) = 0;
  virtual void SetModified(TDateTime DT) = 0;
  virtual void SetPrevOrigText(Integer Index, const String& S) = 0;
  virtual void SetPrevXlatText(Integer Index, const String& S) = 0;
  virtual void SetPrevTagName(Integer Index, const String& S) = 0;
  virtual void SetPrevModified(Integer Index, TDateTime DT) = 0;
  virtual void SetStatus(TResStatus Status) = 0;
  virtual void SetComment(const String& S) = 0;

 protected:
  ~IUVONotesItem() = default;
};

// An item that may be excluded from localization; one that answers false is
// left out of its file's statistics.
struct IUVONotesItemWithLocalize : IUVONotesItem {
  static constexpr TGUID IID = GUID("{E9A8C358-6B49-420D-B0BA-A73B29D0DE12}");
  using Inherited = IUVONotesItem;

  virtual bool GetLocalize() = 0;
  virtual void SetLocalize(bool Value) = 0;

 protected:
  ~IUVONotesItemWithLocalize() = default;
};

// An item of a form translation file.
struct IUVOFormNotesItem : IUVONotesItemWithLocalize {
  static constexpr TGUID IID = GUID("{EF1D5F50-0790-4B35-97DB-A343B69E2F6F}");
  using Inherited = IUVONotesItemWithLocalize;

  virtual Integer GetOrder() = 0;
  virtual String GetClassType() = 0;
  virtual String GetOpen() = 0;
  virtual String GetClose() = 0;
  virtual void SetOrder(Integer Value) = 0;
  virtual void SetClassType(const String& Value) = 0;
  virtual void SetOpen(const String& Value) = 0;
  virtual void SetClose(const String& Value) = 0;

 protected:
  ~IUVOFormNotesItem() = default;
};

// An item of a translation file of .NET resources, implemented by a
// translator package outside this system: the value's type name and MIME type.
struct IUVOResXNotesItem : IUVONotesItemWithLocalize {
  static constexpr TGUID IID = GUID("{61B6AAD6-0A71-42DC-87F6-1A9CE1717379}");
  using Inherited = IUVONotesItemWithLocalize;

  virtual String GetTypeName() = 0;
  virtual String GetMimeType() = 0;
  virtual void SetTypeName(const String& Value) = 0;
  virtual void SetMimeType(const String& Value) = 0;

 protected:
  ~IUVOResXNotesItem() = default;
};

// The items of a translation file.
struct IUVONotesItems : IInterfaceList {
  static constexpr TGUID IID = GUID("{76B5A396-2EDB-4125-B5A9-D306AD21AD42}");
  using Inherited = IInterfaceList;

  virtual ComPtr<IUVONotesItem> GetI(Integer Index) = 0;
  virtual void PutI(Integer Index, const ComPtr<IUVONotesItem>& Item) = 0;

 protected:
  ~IUVONotesItems() = default;
};

// The statistics header of a translation file.
struct IUVONotesStats : IInterface {
  static constexpr TGUID IID = GUID("{9EFC322E-F341-4F89-A8DE-FC1782442F37}");
  using Inherited = IInterface;

  virtual TFileStats GetFileStats() = 0;
  virtual void SetFileStats(const TFileStats& Value) = 0;
  virtual AnsiString GetText() = 0;
  virtual void SetText(const AnsiString& Value) = 0;
  virtual String GetVersion() = 0;
  virtual TDateTime GetSelfDateTime() = 0;
  virtual TDateTime GetOrigDateTime() = 0;
  virtual TDateTime GetXlatDateTime() = 0;
  virtual Integer GetTranslated() = 0;
  virtual Integer GetUnTranslated() = 0;
  virtual Cardinal GetOrigLCID() = 0;
  virtual Cardinal GetXlatLCID() = 0;
  virtual String GetOrigFileName() = 0;
  virtual void SetVersion(const String& Value) = 0;
  virtual void SetSelfDateTime(TDateTime Value) = 0;
  virtual void SetOrigDateTime(TDateTime Value) = 0;
  virtual void SetXlatDateTime(TDateTime Value) = 0;
  virtual void SetTranslated(Integer Value) = 0;
  virtual void SetUnTranslated(Integer Value) = 0;
  virtual void SetOrigLCID(Cardinal Value) = 0;
  virtual void SetXlatLCID(Cardinal Value) = 0;
  virtual void SetOrigFileName(const String& Value) = 0;

 protected:
  ~IUVONotesStats() = default;
};

// One translation file.
struct IUVONotesFile : IInterface {
  static constexpr TGUID IID = GUID("{1CD7163B-9D72-4A79-9438-13628A7B08CC}");
  using Inherited = IInterface;

  virtual ComPtr<IUVONotesItem> CreateNotesItem() = 0;
  virtual void Open(const String& AFileName) = 0;
  virtual void Save() = 0;
  virtual void SaveAs(const String& AFileName) = 0;
  virtual void SaveAsNewVersion(const String& AFileName, const String& NewVersion) = 0;
  virtual String GetFileName() = 0;
  virtual ComPtr<IUVONotesStats> GetStats() = 0;
  virtual ComPtr<IUVONotesItems> GetItems() = 0;
  virtual String GetType() = 0;

 protected:
  ~IUVONotesFile() = default;
};

// The abstract base of every translation file class. Its constructor and its
// class function GetExts are reached through the class reference below.
class TUVOBaseNotesFile : public TInterfacedObject {
 protected:
  TUVOBaseNotesFile() = default;
};

// A class reference to a translation file class, as a translator's manager
// names the file class it uses: its virtual constructor and its class
// function. Made by NotesFileClass<T>(); an empty reference stands for the
// abstract base and raises EAbstractError.
class TUVOBaseNotesFileClass {
 public:
  constexpr TUVOBaseNotesFileClass() = default;
  constexpr TUVOBaseNotesFileClass(ComPtr<IUVONotesFile> (*create)(), String (*getExts)())
      : create_(create), get_exts_(getExts) {}

  // A new object of the class, taken as a translation file.
  ComPtr<IUVONotesFile> Create() const {
    if (!create_) AbstractError();
    return create_();
  }
  // The translation file extensions of the class, each with its full stop,
  // separated by semicolons.
  String GetExts() const {
    if (!get_exts_) AbstractError();
    return get_exts_();
  }

 private:
  ComPtr<IUVONotesFile> (*create_)() = nullptr;
  String (*get_exts_)() = nullptr;
};

// The class reference of T, a translation file class with a constructor
// without arguments and a static GetExts.
template <class T>
constexpr TUVOBaseNotesFileClass NotesFileClass() {
  static_assert(std::is_base_of_v<TUVOBaseNotesFile, T> && std::is_convertible_v<T*, IUVONotesFile*>,
                "a translation file class derives from TUVOBaseNotesFile and implements IUVONotesFile");
  return TUVOBaseNotesFileClass([]() -> ComPtr<IUVONotesFile> { return MakeInterfaced<T>(); }, &T::GetExts);
}

// Progress of a long-running operation; it stops when the callback answers false.
using TCallBackFunc = TEvent<bool(const String& Mess, Pointer Data)>;

// Builds the translated form of a source file from its translation file.
struct IUVOTranslatorCreator : IInterface {
  static constexpr TGUID IID = GUID("{27ADE7FF-2A7C-446F-91B6-92DC9D58A55E}");
  using Inherited = IInterface;

  virtual bool Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) = 0;
  virtual bool Execute(const ComPtr<IUVONotesFile>& ANotesFile, const String& AXlatName, Cardinal ALCID,
                       Pointer Data) = 0;

 protected:
  ~IUVOTranslatorCreator() = default;
};

// Brings translation files up to date with their sources.
struct IUVOTranslatorUpdater : IInterface {
  static constexpr TGUID IID = GUID("{47D38865-C8AE-4C63-B2E7-05C3D9CAB5FF}");
  using Inherited = IInterface;

  virtual void AfterSave(const String& AFileName) = 0;
  virtual void Execute(TStrings* AFiles, const String& SingleFileName, const String& AProjName, const String& ABaseDir,
                       const String& AXlatPath, TStats& AStats, bool OverwriteMode, Cardinal AOrigLCID,
                       Cardinal AXlatLCID, Pointer Data, const TCallBackFunc& ACallBackFunc) = 0;
  virtual String GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir,
                                 TObject* AObject) = 0;
  virtual Integer GetTranslatorCount(Integer Count) = 0;

 protected:
  ~IUVOTranslatorUpdater() = default;
};

}  // namespace uvobase
