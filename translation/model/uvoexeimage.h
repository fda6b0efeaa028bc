// Reader of the resources inside a Windows executable image (PE32 or PE32+):
// the image is mapped read-only and its resource section is shown as a tree
// of components, resource types at the first level and resources at the
// second. Items of the common types decode themselves: bitmaps into a bitmap
// file or picture, icon and cursor images into pictures or icon files, string
// tables and menus into lines of resource-script text.
//
// Images come from anywhere, so every offset, size and count read from the
// file is checked against the file before use, and a damaged image raises
// EExeError, never reads outside the file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/rtl/boundedreader.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/streams.h"
#include "translation/model/uvorxtypes.h"

namespace uvobase {

using namespace rtl;

RTL_DECLARE_EXCEPTION(EExeError, Exception);

class TResourceList;
class TResourceItem;
class TMappedFile;

// The fields of a section header the reader uses.
struct TImageSectionHeader {
  AnsiString Name;
  Cardinal VirtualSize = 0;
  Cardinal VirtualAddress = 0;
  Cardinal SizeOfRawData = 0;
  Cardinal PointerToRawData = 0;
};

class TExeImage : public TComponent {
 public:
  // Opens and maps the image; raises EExeError sExeResourceProblem when the
  // file is not a readable PE32 or PE32+ image.
  TExeImage(TComponent* AOwner, const String& AFileName);
  ~TExeImage() override;

  const String& FileName() const { return FFileName; }
  // The first section whose name equals SectionName in its first 8
  // characters, ignoring case.
  bool GetSectionHdr(const AnsiString& SectionName, TImageSectionHeader& Header) const;
  // The first level (resource types), built on first use; raises EExeError
  // sNoResources when the image has no ".rsrc" section.
  TResourceList& Resources();

 private:
  friend class TResourceList;
  friend class TResourceItem;
  friend class TIconResourceList;
  friend class TCursorResourceList;

  using TReader = TBoundedReader<EExeError>;
  // A reader over the whole file whose failures name this image.
  TReader Reader() const;

  String FFileName;
  String FProblem;  // sExeResourceProblem with the file name
  std::unique_ptr<TMappedFile> FFile;
  std::size_t FNTHeader = 0;
  std::size_t FSectionTable = 0;
  std::size_t FSectionCount = 0;
  TResourceList* FResourceList = nullptr;
  TResourceItem* FIconResources = nullptr;
  TResourceItem* FCursorResources = nullptr;
  std::size_t FResourceBase = 0;
  Cardinal FResourceRVA = 0;
};

// The items of one resource directory (or of an icon or cursor group).
class TResourceList : public TComponent {
 public:
  // Over the directory at ResDirOfs (an offset in the file).
  TResourceList(TComponent* AOwner, std::size_t ResDirOfs, TExeImage* AExeImage);

  Integer Count();
  // Raises EListError outside 0..Count-1.
  TResourceItem* GetResourceItem(Integer Index);
  // Builds the items once.
  virtual const std::vector<TResourceItem*>& List();

 protected:
  TExeImage& Image() const { return *FExeImage; }
  const String& Problem() const { return FExeImage->FProblem; }

  std::vector<TResourceItem*> FList;
  bool FListBuilt = false;
  std::size_t FResDir = 0;
  TExeImage* FExeImage = nullptr;
  Integer FResType = 0;
  // 0 for the types, 1 for the resources of a type.
  Integer FLevel = 0;

 private:
  friend class TResourceItem;
  TResourceItem* CreateItemFor(std::size_t DirEntry);
};

class TResourceItem : public TComponent {
 public:
  // ADirEntry is the offset in the file of the item's 8-byte directory
  // entry; AOwner is the list that holds it.
  TResourceItem(TComponent* AOwner, std::size_t ADirEntry);

  TResourceList* List() const { return FList; }
  // Hides the component's own name: a resource item is named by the image.
  String Name() const { return GetName(); }
  TResourceType ResType() const { return GetResourceType(); }

  virtual String GetName() const;
  // Raises EExeError "ResourceItem is not a list" when IsList is false.
  virtual TResourceList* GetResourceList();
  virtual bool IsList() const;
  // The item's data form: the raw data for plain items.
  virtual void SaveToStream(TStream& Stream) const;

  TResourceItem* GetResourceItem(Integer Index);
  TResourceType GetResourceType() const;
  String ResTypeStr() const;
  // The data's relative virtual address, or for a list the offset of its
  // subdirectory within the resource section.
  Integer Offset() const;
  // Bytes of data; 0 for a list.
  Integer Size() const;
  // The data in the mapped image, valid while the image exists; null for a
  // list.
  const Byte* RawData() const;
  // Writes SaveToStream's bytes to the file, whole or not at all.
  void SaveToFile(const String& FileName) const;

 protected:
  friend class TResourceList;
  friend class TGroupResourceList;
  TExeImage& Image() const;
  TResourceList& OwnerList() const;
  TExeImage::TReader Reader() const { return Image().Reader(); }
  const String& Problem() const { return Image().FProblem; }
  // The entry's numeric id, or none for a name given as a string.
  std::optional<Word> NumericName() const;
  // The offset of the subdirectory the entry points to, if it points to one.
  std::optional<std::size_t> SubDirectory() const;
  // The offset of the data entry (address and size) of the first language.
  std::size_t DataEntry() const;
  // The checked data of the first language entry; empty for a list.
  std::span<const Byte> Data() const;
  // Raises the image's EExeError.
  [[noreturn]] void Damaged() const;

  TResourceList* FList = nullptr;
  std::size_t FDirEntry = 0;
};

// An icon group: its list holds the individual images it names.
class TIconResource : public TResourceItem {
 public:
  using TResourceItem::TResourceItem;
  bool IsList() const override { return true; }
  TResourceList* GetResourceList() override;
};

class TCursorResource : public TIconResource {
 public:
  using TIconResource::TIconResource;
  TResourceList* GetResourceList() override;
};

// One icon image; FResInfo is its group entry (a TIconResInfo, or for a
// cursor a TCursorResInfo) once a group has listed it.
class TIconResEntry : public TResourceItem {
 public:
  using TResourceItem::TResourceItem;
  String GetName() const override;
  // Writes an icon file holding the image.
  void SaveToStream(TStream& Stream) const override;

 protected:
  void AssignTo(TPersistent& Dest) const override;

 protected:
  friend class TGroupResourceList;
  std::optional<std::span<const Byte>> FResInfo;
};

class TCursorResEntry : public TIconResEntry {
 public:
  using TIconResEntry::TIconResEntry;
  String GetName() const override;
};

class TBitMapResource : public TResourceItem {
 public:
  using TResourceItem::TResourceItem;
  // Writes a bitmap file: the 14-byte file header, then the data.
  void SaveToStream(TStream& Stream) const override;

 protected:
  void AssignTo(TPersistent& Dest) const override;
};

class TStringResource : public TResourceItem {
 public:
  using TResourceItem::TResourceItem;

 protected:
  void AssignTo(TPersistent& Dest) const override;
};

class TMenuResource : public TResourceItem {
 public:
  using TResourceItem::TResourceItem;

 protected:
  void AssignTo(TPersistent& Dest) const override;
};

// The individual images an icon or cursor group names, in the group's order.
// They belong to the image's icon or cursor type list, not to this one.
class TGroupResourceList : public TResourceList {
 public:
  TGroupResourceList(TComponent* AOwner, std::span<const Byte> GroupData, TExeImage* AExeImage, TResourceItem* AImages);
  const std::vector<TResourceItem*>& List() override;

 private:
  std::span<const Byte> FGroupData;
  TResourceItem* FImages;
};

class TIconResourceList : public TGroupResourceList {
 public:
  TIconResourceList(TComponent* AOwner, std::span<const Byte> GroupData, TExeImage* AExeImage);
};

class TCursorResourceList : public TGroupResourceList {
 public:
  TCursorResourceList(TComponent* AOwner, std::span<const Byte> GroupData, TExeImage* AExeImage);
};

}  // namespace uvobase
