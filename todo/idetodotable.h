// The to-do list as an HTML table: the table's layout and the layout of its
// six columns, and the text written from the list's shown items. Every text
// written into the table is HTML-escaped.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/hostkit/addins/todointf.h"
#include "platform/pantil/graphics_colors.h"

namespace tasknotes {

using hostkit::ComPtr;
using rtl::Integer;
using rtl::String;

class TToDoList;

enum TColType : rtl::Byte { ctActionItem, ctStatus, ctPriority, ctOwner, ctCategory, ctModule };
enum TVAlignment : rtl::Byte { vaTop, vaMiddle, vaBottom, vaBaseline };

struct THTMLFont {
  Integer Size = 3;
  String Face;
  bool Bold = false;
  bool Italic = false;
  pantil::TColor Color = 0;
};

class THTMLColumn {
 public:
  THTMLColumn(TColType ColType, const String& RefString, Integer Align, Integer Width);

  void Assign(const THTMLColumn& Source);
  void SetAlign(Integer Value);
  void SetFont(const THTMLFont& Value);
  void SetHeight(Integer Value);
  void SetVAlign(TVAlignment Value);
  void SetWidth(Integer Value);
  void SetWrap(bool Value);
  void SetTitle(const String& Value);
  void SetVisible(bool Value) { FVisible = Value; }

  // The cell content for Item; the title without an item; "-" for empty.
  String GetData(const ComPtr<hostkit::IWJEToDoItem>& Item) const;
  String Tags(const ComPtr<hostkit::IWJEToDoItem>& Item) const;
  String TitleTags() const;

  // The column as a component stream named Name, and back.
  std::string SaveToBytes(std::string_view Name) const;
  void LoadFromBytes(const std::string& Bytes);

  TColType ColType() const { return FColType; }
  const String& RefString() const { return FRefString; }
  const String& Title() const { return FTitle; }
  bool Visible() const { return FVisible; }
  const THTMLFont& Font() const { return FFont; }
  Integer Align() const { return FAlign; }
  TVAlignment VAlign() const { return FVAlign; }
  bool Wrap() const { return FWrap; }
  Integer Height() const { return FHeight; }
  Integer Width() const { return FWidth; }

 private:
  void BuildTags();
  String Cell(const String& TagName, const String& Content, const String& Closing) const;

  TColType FColType;
  String FRefString;
  String FTags;
  THTMLFont FFont;
  Integer FAlign = 0;
  TVAlignment FVAlign = vaMiddle;
  bool FWrap = true;
  Integer FHeight = 0;
  Integer FWidth = 0;
  String FTitle;
  bool FVisible = true;
};

class THTMLTable {
 public:
  THTMLTable();

  void Assign(const THTMLTable& Source);
  THTMLColumn& GetColumn(Integer Index) { return *FColumns[static_cast<std::size_t>(Index)]; }
  // The table of the list's shown items, kept as HTML.
  const String& GenerateTable(TToDoList& List);
  void CopyToClipboard(TToDoList& List);
  // The bytes FF FE and the table in UTF-16LE, written whole.
  void SaveToFile(TToDoList& List, const String& FileName);

  // The table and its columns as one component stream, and back; reading
  // raises an exception for a damaged stream.
  std::string SaveToBytes() const;
  void LoadFromBytes(const std::string& Bytes);

  const String& HTML() const { return FHTML; }
  const String& Caption() const { return FCaption; }
  Integer Align() const { return FAlign; }
  Integer Border() const { return FBorder; }
  Integer CellSpacing() const { return FCellSpacing; }
  Integer CellPadding() const { return FCellPadding; }
  Integer Width() const { return FWidth; }
  pantil::TColor BackgroundColor() const { return FBColor; }
  void SetCaption(const String& Value) { FCaption = Value; }
  void SetAlign(Integer Value) { FAlign = Value; }
  void SetBorder(Integer Value) { FBorder = Value; }
  void SetCellSpacing(Integer Value) { FCellSpacing = Value; }
  void SetCellPadding(Integer Value) { FCellPadding = Value; }
  void SetWidth(Integer Value) { FWidth = Value; }
  void SetBackgroundColor(pantil::TColor Value) { FBColor = Value; }

 private:
  String FHTML;
  String FCaption;
  Integer FAlign = 0;
  Integer FBorder = 1;
  Integer FCellSpacing = 2;
  Integer FCellPadding = 0;
  Integer FWidth = 100;
  pantil::TColor FBColor = 0xFFFFFF;
  std::array<std::unique_ptr<THTMLColumn>, 6> FColumns;
};

// "<", ">", "&" and the double quote as character references.
String HTMLEscape(const String& Text);
// The colour as "#RRGGBB" between double quotes.
String ColorToHTML(pantil::TColor Color);

// The package's one table: made once, freed at the unit's finalization.
THTMLTable* HTMLTable();
void CreateHTMLTable();
// The table's layout in the host's settings file ("HTMLTableOptions");
// loading keeps the table as it is when the value is missing or damaged.
void SaveTableOptions();
void LoadTableOptions();
void FinalizeIDEToDoTable();

}  // namespace tasknotes
