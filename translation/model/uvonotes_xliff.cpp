// The XLIFF layout shared by the reader and the writer of translation files.
#include "translation/model/uvonotes_xliff.h"

namespace uvobase::xliff {

void UnitParts(const xml::TXMLElement& Unit, TUnitParts& Parts) {
  Parts.Source = {};
  Parts.Target = {};
  Parts.Note = {};
  Parts.FieldProps = {};
  Parts.AltTrans.clear();
  const auto First = [](xml::TXMLElement& Part, xml::TXMLElement& Elem) {
    if (!Part) Part = std::move(Elem);
  };
  Unit.ChildElementsNamed({kSource, kTarget, kNote, kPropGroup, kAltTrans}, Parts.Children);
  for (auto& [Kind, Elem] : Parts.Children) {
    switch (Kind) {
      case 0:
        First(Parts.Source, Elem);
        break;
      case 1:
        First(Parts.Target, Elem);
        break;
      case 2:
        First(Parts.Note, Elem);
        break;
      case 3:
        if (Elem.AttributeEquals(kName, kFieldProp)) First(Parts.FieldProps, Elem);
        break;
      default:
        Parts.AltTrans.push_back(std::move(Elem));
    }
  }
}

}  // namespace uvobase::xliff
