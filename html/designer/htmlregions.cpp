// The region parser: folding regions and error marks from one parse of the
// module's editor buffer.
#include "html/designer/htmlregions.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlutil.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking with 0xC0 gives 0x80 for them
// and for no other byte.
constexpr bool IsContinuationByte(char C) {
  return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// UTF-16 code units of the character whose UTF-8 lead byte is Lead.
constexpr Integer CodeUnitsOf(char Lead) {
  // A lead byte of the form 11110xxx opens a four-byte character beyond U+FFFF, which UTF-16
  // writes as a surrogate pair. Shorter sequences take one unit.
  return (static_cast<unsigned char>(Lead) & 0xF8) == 0xF0 ? 2 : 1;
}

// Applies while the options object does not exist.
constexpr Integer kDefaultMaxInsiteErrors = 100;

bool DesignerActive() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  return rtl::Supports(hostkit::QuorvanIDEServices, &palette) &&
         palette->HasToolPaletteContext(sHTMLDesignerActiveContext);
}

// The one holder of the shared parser: HtmlRegionParser fills it on demand and
// FreeHtmlRegionParser empties it.
rtl::ComPtr<THtmlRegionParser>& RegionParserInstance() {
  static rtl::ComPtr<THtmlRegionParser> instance;
  return instance;
}

}  // namespace

// Records the byte offset at which each line starts, so that "ab\ncd" gives 0 and 3. The leading 0
// means that a search for the line of an offset finds an entry even in empty text.
TCharPosCursor::TCharPosCursor(std::string_view Text) : text_(Text) {
  lineStarts_.push_back(0);
  for (std::size_t i = text_.find('\n'); i != std::string_view::npos; i = text_.find('\n', i + 1))
    lineStarts_.push_back(i + 1);
}

// Turns a byte offset into a line and an index in UTF-16 units. The place reached is kept in at_
// and pos_, so rising offsets cost only the bytes between them. Offsets below 0 or past the text
// are clamped to its ends.
hostkit::TWQECharPos TCharPosCursor::CharPosOf(Integer Offset) {
  const std::size_t end = std::min(text_.size(), static_cast<std::size_t>(std::max(Offset, 0)));
  if (end < at_) {
    // Back to the start of the line that holds end.
    const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), end) - 1;
    at_ = *line;
    pos_ = {0, static_cast<Integer>(line - lineStarts_.begin()) + 1};
  }
  for (; at_ < end; ++at_) {
    if (text_[at_] == '\n') {
      ++pos_.Line;
      pos_.CharIndex = 0;
    } else if (!IsContinuationByte(text_[at_])) {
      pos_.CharIndex += CodeUnitsOf(text_[at_]);
    }
  }
  // The correction below works on a copy, because pos_ must go on matching at_. For "aé" and
  // offset 2, the loop has counted both characters, and the copy steps back from 2 to 1, the index
  // of "é".
  hostkit::TWQECharPos result = pos_;
  // An offset inside a character's bytes names that character.
  if (end < text_.size() && IsContinuationByte(text_[end]) && result.CharIndex > 0) --result.CharIndex;
  return result;
}

THtmlRegionParser::THtmlRegionParser() {
  FMLSymbolManager.SetSchemaFile(u"-//W3C//DTD HTML 4.01 Transitional//EN");
  FMLDOMBuilder.SetGenerateWarnings(true);
  FMLDOMBuilder.SetMLSymbolManager(&FMLSymbolManager);
  FMLDOMBuilder.OnError = [this](TMLDOMBuilder* Sender, const String& Text, IDOMNode* Node) {
    MLDOMError(Sender, Text, Node);
  };
  // Ends the build once the error limit is reached, since MLDOMError would drop further errors
  // anyway.
  FMLDOMBuilder.OnElementCallback = [this](rtl::TObject*, rtl::IInterface*, TTagType, Integer, Integer, bool& Stop) {
    if (static_cast<Integer>(FErrors.size()) >= MaxErrors()) Stop = true;
  };
}

THtmlRegionParser::~THtmlRegionParser() {
  // The builder lets go of the symbol manager while both members still exist, so their order of
  // destruction does not matter.
  FMLDOMBuilder.SetMLSymbolManager(nullptr);
}

Integer THtmlRegionParser::MaxErrors() const {
  return HTMLDesignerAddInOptions ? HTMLDesignerAddInOptions->DesignerMaxInsiteErrors->Value()
                                  : kDefaultMaxInsiteErrors;
}

// Returns false without parsing when the designer is active or the file has no editor with a view.
// On true, FText, FCharPos and FStatus describe the parse, and the caller resets FCharPos when
// done with it.
bool THtmlRegionParser::ParseFile(const String& FileName, bool Build) {
  if (DesignerActive()) return false;
  FMLSymbolManager.SetIsASPEnabled(IsASPMarkupFileExt(rtl::ExtractFileExt(FileName)));
  const ComPtr<hostkit::IWQESourceEditor> editor = GetMarkupWQEEditor(FileName).Query<hostkit::IWQESourceEditor>();
  if (!editor || editor->GetEditViewCount() < 1 || !editor->GetEditView(0)) return false;
  const ComPtr<markup::IMLSourceEditor> source = MLSourceEditor(editor);
  const markup::TMLBufferProducer producer(*source, 0);
  FText.assign(producer.Text());
  // Must exist before parsing starts, because AddRegion uses it unchecked from within the
  // callbacks.
  FCharPos = std::make_unique<TCharPosCursor>(FText);
  // Also while the builder reads the page: a parser that starts again makes
  // what was gathered void.
  markup::TMLParser& parser = FMLSymbolManager.Parser();
  parser.AddCallback(this);
  // Makes OnElement ignore the elements of a DOM build, which is run for errors and not for
  // regions.
  FBuilding = Build;
  // The parser belongs to the symbol manager and outlives this call, so the callback is taken off
  // on every way out.
  const rtl::TScopeExit remove([&] { parser.RemoveCallback(this); });
  FStatus = Build ? FMLDOMBuilder.BuildDOM(source.get(), 0) : parser.Parse(markup::kParseToEnd, producer);
  return true;
}

void THtmlRegionParser::ClearRegions() {
  FOpenTags.clear();
  // Keeps at least one slot, because AddRegion grows the vector by doubling and zero would stay
  // zero. Slots are reused, and RegionCount tells how many are valid.
  FRegions.resize(std::max<std::size_t>(FRegions.size(), 1));
  RegionCount = 0;
}

hostkit::TWQERegions THtmlRegionParser::GetRegions(const String& FileName) {
  ClearRegions();
  FMLDOMBuilder.Reset();
  hostkit::TWQERegions result;
  if (ParseFile(FileName, false)) {
    FixupRegions();
    std::swap(result, FResultantRegions);
  }
  FCharPos.reset();
  return result;
}

void THtmlRegionParser::OnElement(rtl::TObject*, rtl::IInterface*, TTagType Kind, Integer OffsetStart,
                                  Integer OffsetEnd, bool&) {
  if (FBuilding) return;
  switch (Kind) {
    case markup::ttOpenTag: {
      const String name = rtl::UpperCase(FMLSymbolManager.Parser().GetCurrentTagName());
      // Stores the index that the next AddRegion will fill, so it has to come first. An index
      // stays good when FRegions is resized, where a pointer might not.
      FOpenTags[name].push_back(RegionCount);
      AddRegion(OffsetEnd, OffsetEnd, String());
      break;
    }
    case markup::ttCloseTag:
      PopTag(rtl::UpperCase(FMLSymbolManager.Parser().GetCurrentTagName()), OffsetStart);
      break;
    case markup::ttComment:
      AddRegion(OffsetStart, OffsetEnd, sCommentRegionName);
      break;
    case markup::ttSingleTag:
    case markup::ttServerScript:
    case markup::ttProcessingInstruction:
      // Starts and stops at one place and is not entered in FOpenTags, so no end tag extends it
      // and FixupRegions drops it.
      AddRegion(OffsetEnd, OffsetEnd, String());
      break;
    default:
      break;
  }
}

void THtmlRegionParser::InvalidateElements() {
  ClearRegions();
  FErrors.clear();
}

void THtmlRegionParser::AddRegion(Integer Start, Integer Stop, const String& Name) {
  if (RegionCount == static_cast<Integer>(FRegions.size())) FRegions.resize(FRegions.size() * 2);
  hostkit::TWQERegion& region = FRegions[static_cast<std::size_t>(RegionCount++)];
  region.RegionKind = hostkit::rkRegion;
  region.Start = FCharPos->CharPosOf(Start);
  region.Stop = FCharPos->CharPosOf(Stop);
  region.Name = Name;
  region.Active = true;
}

// Closes the innermost open tag of that name. In "<div><div></div>" the end tag ends the second
// region, and the first keeps its equal start and stop. An end tag with no open partner changes
// nothing.
void THtmlRegionParser::PopTag(const String& Name, Integer Position) {
  const auto open = FOpenTags.find(Name);
  if (open == FOpenTags.end() || open->second.empty()) return;
  FRegions[static_cast<std::size_t>(open->second.back())].Stop = FCharPos->CharPosOf(Position);
  open->second.pop_back();
}

void THtmlRegionParser::FixupRegions() {
  FResultantRegions.clear();
  for (Integer i = 0; i < RegionCount; ++i) {
    const hostkit::TWQERegion& region = FRegions[static_cast<std::size_t>(i)];
    // A construct never closed starts and stops at one place. A whole
    // position is compared: an end tag indented as far as its start tag
    // ends still closes a region.
    if (!(region.Start == region.Stop)) FResultantRegions.push_back(region);
  }
}

hostkit::TWQEErrors THtmlRegionParser::GetErrors(const String& FileName) {
  FErrors.clear();
  FMLDOMBuilder.Reset();
  // Errors arrive through MLDOMError while the DOM is being built.
  if (ParseFile(FileName, true)) {
    if (FStatus & (markup::msUnterminatedString | markup::msIncompleteTag)) {
      // The line of the element left open, or else the last line, which the
      // unfinished construct runs to.
      const Integer row = FMLDOMBuilder.CurrentNode()->Get_Row();
      const Integer line = row > 0 ? row : FCharPos->CharPosOf(static_cast<Integer>(FText.size())).Line;
      hostkit::TWQEError error;
      error.Text = FStatus & markup::msUnterminatedString ? sUnterminatedStringError : sIncompleteTagError;
      error.Start = {0, line};
      error.Stop = {0, line};
      // Replaces whatever the build gathered, so an unfinished construct is reported as the only
      // error.
      FErrors.assign(1, error);
    }
  }
  FCharPos.reset();
  return std::exchange(FErrors, {});
}

void THtmlRegionParser::MLDOMError(TMLDOMBuilder*, const String& Text, IDOMNode* Node) {
  // Checked here too, since several errors may come before the element callback next asks to stop.
  if (static_cast<Integer>(FErrors.size()) >= MaxErrors()) return;
  // A warning against the document itself names no place of the page: an
  // end tag missing when the page's end closed every element was marked
  // where the element closed around it.
  if (Node && Node->Get_Level() == 0) return;
  hostkit::TWQEError error;
  error.Text = Text;
  if (Node && FCharPos) {
    error.Start = FCharPos->CharPosOf(GetNodeOffset(Node));
    // Past the "<" of a tag.
    if (Node->Get_TagType() != markup::ttAttribute) ++error.Start.CharIndex;
    // The mark covers the name, and for an end tag its slash as well. For "</div>" at index 4, the
    // start moves to 5 and the stop is 5 + 3 + 1 = 9.
    error.Stop.CharIndex = error.Start.CharIndex + static_cast<Integer>(Node->Get_Name().size()) +
                           (Node->Get_TagType() == markup::ttCloseTag ? 1 : 0);
    error.Stop.Line = Node->Get_Row();
  }
  FErrors.push_back(std::move(error));
}

// Creates the parser on first use, and again after FreeHtmlRegionParser, so a reference should not
// be kept across that call.
THtmlRegionParser& HtmlRegionParser() {
  auto& instance = RegionParserInstance();
  if (!instance) instance = rtl::MakeInterfaced<THtmlRegionParser>();
  return *instance;
}

void FreeHtmlRegionParser() {
  RegionParserInstance() = nullptr;
}

}  // namespace markdesk
