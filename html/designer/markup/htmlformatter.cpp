#include "html/designer/markup/htmlformatter.h"

namespace markdesk {

void THTMLFormatter::FormatNode(std::string* Out, IDOMNode* Current, IDOMNode* Node) {
  ShareOutput(Out);
  currentNode_ = ComPtr<IDOMNode>(Current);
  const std::size_t before = Out->size();
  bool stop = false;
  HandleNode(Node, stop);
  const std::string_view written = std::string_view(*Out).substr(before);
  const std::size_t lineEnd = written.find_last_of("\r\n");
  currentCol_ = lineEnd == std::string_view::npos ? currentCol_ + static_cast<Integer>(written.size())
                                                  : static_cast<Integer>(written.size() - lineEnd - 1);
}

void THTMLFormatter::WriteAttribute(IDOMNode* Attribute) {
  if (!WriteProprietaryAttrs && IsProprietaryAttr(Attribute->Get_Name())) return;
  THTMLWriter::WriteAttribute(Attribute);
}

namespace {

// Directives and "#" tags are server syntax: their spelling is kept.
bool KeepsSpelling(IDOMNode* Node) {
  return Node && (Node->Get_TagType() == ttDirective || Node->Get_Name().starts_with(u"#"));
}

}  // namespace

String THTMLFormatter::FormatTagName(IDOMNode* Node) {
  return KeepsSpelling(Node) ? Node->Get_Name() : THTMLWriter::FormatTagName(Node);
}

String THTMLFormatter::FormatAttrName(IDOMNode* Attribute) {
  return KeepsSpelling(Attribute->Get_Parent().get()) ? Attribute->Get_Name() : THTMLWriter::FormatAttrName(Attribute);
}

void THTMLFormatter::WriteDocTypeAttributes(IDOMNode* Node) {
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    const bool proprietary = IsProprietaryAttr(attribute->Get_Name());
    if (proprietary && !WriteProprietaryAttrs) continue;
    Write(u" ");
    Write(attribute->Get_Name());
    if (proprietary) Write("=" + attribute->Get_NodeValue());
  }
}

}  // namespace markdesk
