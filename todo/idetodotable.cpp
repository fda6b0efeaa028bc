/*
 * Turns the to-do list into an HTML table for the clipboard or a file. Each column keeps a format
 * template that its setters rebuild, and the table fills these templates with titles for the
 * heading row and with item values for the rows below. GenerateTable leaves its result in FHTML,
 * which both output methods read after calling it. One shared table is created and released by the
 * functions at the end.
 */
#include "todo/idetodotable.h"

#include "platform/pantil/clipbrd.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodolist.h"

namespace tasknotes {

namespace {

std::unique_ptr<THTMLTable> GHTMLTable;

const String AlignWords[] = {u"LEFT", u"RIGHT", u"CENTER"};
// BuildTags indexes this by the TVAlignment value, so the two orders must match.
const String VAlignWords[] = {u"TOP", u"MIDDLE", u"BOTTOM", u"BASELINE"};

const String& AlignWord(Integer Align) {
  // A value outside 0 to 2 falls back to LEFT; 7, for example, gives LEFT.
  return AlignWords[Align >= 0 && Align <= 2 ? Align : 0];
}

}  // namespace

String HTMLEscape(const String& Text) {
  String out;
  out.reserve(Text.size());
  // Each source character is looked at once, so the ampersands of the entities written here are
  // not escaped again.
  for (const char16_t c : Text) {
    switch (c) {
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'&':
        out += u"&amp;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

String ColorToHTML(pantil::TColor Color) {
  const pantil::TColor rgb = pantil::ColorToRGB(Color);
  // Red sits in the lowest byte, so 0x332211 becomes #112233. The quotes are part of the result,
  // and callers add none.
  return rtl::Format(u"\"#%.2x%.2x%.2x\"", {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF});
}

THTMLColumn::THTMLColumn(TColType ColType, const String& RefString, Integer Align, Integer Width)
    : FColType(ColType), FRefString(RefString), FAlign(Align), FWidth(Width), FTitle(RefString) {
  BuildTags();
}

// FColType is not copied: a column takes over the look and title of the source but goes on showing
// its own item field.
void THTMLColumn::Assign(const THTMLColumn& Source) {
  FRefString = Source.FRefString;
  FFont = Source.FFont;
  FAlign = Source.FAlign;
  FVAlign = Source.FVAlign;
  FWrap = Source.FWrap;
  FHeight = Source.FHeight;
  FWidth = Source.FWidth;
  FTitle = Source.FTitle;
  FVisible = Source.FVisible;
  BuildTags();
}

void THTMLColumn::SetAlign(Integer Value) {
  FAlign = Value;
  BuildTags();
}
void THTMLColumn::SetFont(const THTMLFont& Value) {
  FFont = Value;
  BuildTags();
}
void THTMLColumn::SetHeight(Integer Value) {
  FHeight = Value;
  BuildTags();
}
void THTMLColumn::SetVAlign(TVAlignment Value) {
  FVAlign = Value;
  BuildTags();
}
void THTMLColumn::SetWidth(Integer Value) {
  FWidth = Value;
  BuildTags();
}
void THTMLColumn::SetWrap(bool Value) {
  FWrap = Value;
  BuildTags();
}
void THTMLColumn::SetTitle(const String& Value) {
  FTitle = Value;
  BuildTags();
}

// Builds the template that Cell formats, with three slots: opening tag name, content and closing
// tag. Alignment 0 and width 45, with middle vertical alignment, wrapping, no height and a plain
// font, give %s ALIGN=LEFT WIDTH="45%%">%s%s. Whatever changes one of these settings must call
// this again, or cells keep the old look.
void THTMLColumn::BuildTags() {
  String tags = u"%s ALIGN=" + AlignWord(FAlign);
  if (FVAlign != vaMiddle) tags += u" VALIGN=" + VAlignWords[FVAlign];
  if (!FWrap) tags += u" NOWRAP";
  if (FHeight > 0) tags += u" HEIGHT=" + rtl::IntToStr(FHeight);
  // The doubled percent sign comes out of Format as a single one.
  tags += u" WIDTH=\"" + rtl::IntToStr(FWidth) + u"%%\">";
  // Size 3, no face and colour 0 need no font tag. The same flag decides about the closing tag
  // below, so the two stay paired.
  const bool font = FFont.Size != 3 || !FFont.Face.empty() || FFont.Color != 0;
  if (font) {
    tags += u"<FONT";
    if (FFont.Size != 3) tags += u" SIZE=" + rtl::IntToStr(FFont.Size);
    // The template is a format string: a percent sign of the face must stay text.
    if (!FFont.Face.empty())
      tags += u" FACE=\"" + rtl::StringReplace(HTMLEscape(FFont.Face), u"%", u"%%", {rtl::TReplaceFlag::rfReplaceAll}) +
              u"\"";
    if (FFont.Color != 0) tags += u" COLOR=" + ColorToHTML(FFont.Color);
    tags += u">";
  }
  if (FFont.Bold) tags += u"<B>";
  if (FFont.Italic) tags += u"<I>";
  tags += u"%s";
  // Closing tags run in the reverse order of the opening ones to keep the nesting valid.
  if (FFont.Italic) tags += u"</I>";
  if (FFont.Bold) tags += u"</B>";
  if (font) tags += u"</FONT>";
  FTags = tags + u"%s";
}

// A null item stands for the heading and yields the title. Empty values, including a priority of
// 0, become a dash, so that no cell is left blank.
String THTMLColumn::GetData(const ComPtr<hostkit::IWJEToDoItem>& Item) const {
  String data;
  if (!Item)
    data = FTitle;
  else
    switch (FColType) {
      case ctActionItem:
        data = Item->GetText();
        break;
      case ctStatus:
        data = Item->GetChecked() ? sDone : sPending;
        break;
      case ctPriority:
        data = Item->GetPriority() != 0 ? rtl::IntToStr(Item->GetPriority()) : String();
        break;
      case ctOwner:
        data = Item->GetOwner();
        break;
      case ctCategory:
        data = Item->GetCategory();
        break;
      case ctModule:
        data = Item->GetModuleName();
        break;
    }
  return data.empty() ? u"-" : data;
}

// Content is escaped here, so callers pass plain text. It goes in as an argument, so its percent
// signs need no doubling, unlike those in the template.
String THTMLColumn::Cell(const String& TagName, const String& Content, const String& Closing) const {
  return rtl::Format(FTags, {TagName, HTMLEscape(Content), Closing}) + u"\r\n";
}

String THTMLColumn::Tags(const ComPtr<hostkit::IWJEToDoItem>& Item) const {
  return Cell(u"  <TD", GetData(Item), u"</TD>");
}

String THTMLColumn::TitleTags() const {
  return Cell(u"  <TH", FTitle, u"</TH>");
}

// The arguments after each title are alignment and width in percent; the six widths add up to 100.
THTMLTable::THTMLTable()
    : FColumns{std::make_unique<THTMLColumn>(ctActionItem, sActionItem, 0, 45),
               std::make_unique<THTMLColumn>(ctStatus, sStatus, 2, 5),
               std::make_unique<THTMLColumn>(ctPriority, sPriority, 2, 5),
               std::make_unique<THTMLColumn>(ctOwner, sOwner, 2, 15),
               std::make_unique<THTMLColumn>(ctCategory, sCategory, 2, 15),
               std::make_unique<THTMLColumn>(ctModule, sModule, 0, 15)} {}

void THTMLTable::Assign(const THTMLTable& Source) {
  FBColor = Source.FBColor;
  FCaption = Source.FCaption;
  FAlign = Source.FAlign;
  FBorder = Source.FBorder;
  FCellSpacing = Source.FCellSpacing;
  FCellPadding = Source.FCellPadding;
  FWidth = Source.FWidth;
  // Columns are paired by index, which works because the constructor gives both tables the same
  // columns in the same order.
  for (std::size_t i = 0; i < FColumns.size(); ++i) FColumns[i]->Assign(*Source.FColumns[i]);
}

// The returned reference is to FHTML, so the next call on this table replaces its text.
const String& THTMLTable::GenerateTable(TToDoList& List) {
  String html = u"<TABLE ";
  if (FAlign != 0) html += u" ALIGN=" + AlignWord(FAlign);
  html += u" BGCOLOR=" + ColorToHTML(FBColor);
  if (FBorder > 0) html += u" BORDER=" + rtl::IntToStr(FBorder);
  // Browsers use a spacing of 2 when the attribute is absent, so only other values are written.
  if (FCellSpacing != 2) html += u" CELLSPACING=" + rtl::IntToStr(FCellSpacing);
  if (FCellPadding > 0) html += u" CELLPADDING=" + rtl::IntToStr(FCellPadding);
  // This text does not pass through Format, so a single percent sign is right here.
  if (FWidth > 0) html += u" WIDTH=\"" + rtl::IntToStr(FWidth) + u"%\"";
  html += u">\r\n";
  if (!FCaption.empty()) html += u"<CAPTION>" + HTMLEscape(FCaption) + u"</CAPTION>\r\n";
  html += u"<TR>\r\n";
  for (const auto& column : FColumns)
    if (column->Visible()) html += column->TitleTags();
  html += u"</TR>\r\n";
  {
    // Held over the whole loop, so that the count and the indexes stay valid against other code
    // that takes this lock.
    const std::lock_guard guard(List.FItemsLock);
    for (Integer i = 0; i < List.FItems->GetCount(); ++i) {
      const auto item = List.FItems->Get(i).As<hostkit::IWJEToDoItem>();
      html += u"<TR>\r\n";
      for (const auto& column : FColumns)
        if (column->Visible()) html += column->Tags(item);
      html += u"</TR>\r\n";
    }
  }
  FHTML = html + u"</TABLE>\r\n";
  return FHTML;
}

void THTMLTable::CopyToClipboard(TToDoList& List) {
  GenerateTable(List);
  pantil::Clipboard().Clear();
  pantil::Clipboard().SetAsText(FHTML);
}

void THTMLTable::SaveToFile(TToDoList& List, const String& FileName) {
  GenerateTable(List);
  // These two bytes are the UTF-16 little-endian byte order mark, which tells readers how to
  // decode the file.
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : FHTML) {
    // The low byte goes first, whatever the host's byte order: 0x20AC is written as AC 20.
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  rtl::WriteFileAtomically(FileName, bytes);
}

// Null until CreateHTMLTable has run and again after FinalizeIDEToDoTable.
THTMLTable* HTMLTable() {
  return GHTMLTable.get();
}

void CreateHTMLTable() {
  // A repeated call keeps the existing table together with its settings.
  if (!GHTMLTable) GHTMLTable = std::make_unique<THTMLTable>();
}

void FinalizeIDEToDoTable() {
  GHTMLTable.reset();
}

}  // namespace tasknotes
