// The inner writer of the restoring writer: nodes that carry no recorded
// formatting (elements inserted in the designer) are written through it into
// the restoring writer's own output. It writes by the plain rules and leaves
// out the designer's markers unless asked to write them; its column is its
// own and kept from one node to the next.
#pragma once

#include "html/designer/markup/htmlwriter.h"

namespace markdesk {

class THTMLFormatter : public THTMLWriter {
 public:
  explicit THTMLFormatter(TMLDOM* DOM) : THTMLWriter(DOM) {}

  // Writes Node into Out, the walk being at Current.
  void FormatNode(std::string* Out, IDOMNode* Current, IDOMNode* Node);

  bool WriteProprietaryAttrs = false;
  bool WriteLineBreaks = true;
  Integer WrapCol = 80;
  Integer IndentSize = 2;
  Integer CurrentCol() const { return currentCol_; }

 protected:
  void WriteAttribute(IDOMNode* Attribute) override;
  String FormatTagName(IDOMNode* Node) override;
  String FormatAttrName(IDOMNode* Attribute) override;
  void WriteDocTypeAttributes(IDOMNode* Node) override;

 private:
  Integer currentCol_ = 0;
};

}  // namespace markdesk
