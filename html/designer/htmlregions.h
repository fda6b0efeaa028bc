// The code editor's folding regions and error marks of a markup module: one
// parse of the editor buffer gives a region for every element whose end tag
// is found (from the end of its start tag to the start of its end tag) and
// for every comment, and the warnings of a markup builder become the error
// marks, at most as many as the designer option MaxInsiteErrors allows.
// While the Design view is active both answer nothing.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "html/designer/markup/mldombuilder.h"
#include "platform/hostkit/core/moduleregions.h"
#include "platform/markup/mlparser.h"

namespace markdesk {

// Turns byte offsets into a UTF-8 text into character positions (line, and
// UTF-16 index in the line) as the code editor counts them. Offsets asked in
// rising order cost the distance between them; an earlier one starts again
// from its line, so a whole page of positions stays linear.
class TCharPosCursor {
 public:
  explicit TCharPosCursor(std::string_view Text);
  hostkit::TWQECharPos CharPosOf(Integer Offset);

 private:
  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
  std::size_t at_ = 0;
  hostkit::TWQECharPos pos_;
};

class THtmlRegionParser : public rtl::TInterfaced<markup::IWQEMLElementCallback, hostkit::IWQERegions> {
 public:
  THtmlRegionParser();
  ~THtmlRegionParser() override;

  hostkit::TWQERegions GetRegions(const String& FileName) override;
  hostkit::TWQEErrors GetErrors(const String& FileName) override;

  // The parser's element callback, while regions are gathered.
  void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, TTagType Kind, Integer OffsetStart, Integer OffsetEnd,
                 bool& Stop) override;
  void InvalidateElements() override;

  markup::TMLSymbolManager& MLSymbolManager() { return FMLSymbolManager; }

 protected:
  virtual Integer GetNodeOffset(IDOMNode* Node) { return Node->Get_OffsetStart(); }
  // Parses the module's first edit view with Callback on the parser
  // (the builder when Build); false when there is nothing to parse.
  virtual bool ParseFile(const String& FileName, bool Build);

 private:
  void ClearRegions();
  void AddRegion(Integer Start, Integer Stop, const String& Name);
  void PopTag(const String& Name, Integer Position);
  void FixupRegions();
  void MLDOMError(TMLDOMBuilder* Sender, const String& Text, IDOMNode* Node);
  Integer MaxErrors() const;

  markup::TMLSymbolManager FMLSymbolManager;
  TMLDOMBuilder FMLDOMBuilder;
  std::vector<hostkit::TWQERegion> FRegions;
  hostkit::TWQERegions FResultantRegions;
  Integer RegionCount = 0;
  // The regions of the open elements, one stack per name (upper case): a
  // close tag finds its nearest open element at once, however many others
  // stay open above it.
  std::unordered_map<String, std::vector<Integer>> FOpenTags;
  hostkit::TWQEErrors FErrors;
  std::string FText;
  std::unique_ptr<TCharPosCursor> FCharPos;
  rtl::Word FStatus = 0;
  // The parse is the builder's, for the errors.
  bool FBuilding = false;
};

// The process-wide parser, made on first use and freed when the package
// unloads.
THtmlRegionParser& HtmlRegionParser();
void FreeHtmlRegionParser();

inline const String sCommentRegionName = u"注释";
inline const String sUnterminatedStringError = u"发现未终止的字符串，解析停止";
inline const String sIncompleteTagError = u"找到不完整的标签";

}  // namespace markdesk
