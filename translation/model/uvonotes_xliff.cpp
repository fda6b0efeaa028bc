// The XLIFF layout shared by the reader and the writer of translation files.
#include "translation/model/uvonotes_xliff.h"

#include <algorithm>

namespace uvobase::xliff {

namespace {

// The children UnitParts takes, in the order of its cases.
const xml::TXMLAtom kPartNames[] = {xml::TXMLAtom(kSource), xml::TXMLAtom(kTarget), xml::TXMLAtom(kNote),
                                    xml::TXMLAtom(kPropGroup), xml::TXMLAtom(kAltTrans)};

template <class TElement>
void PartsOf(const TElement& Unit, TUnitPartsOf<TElement>& Parts) {
  Parts.Source = {};
  Parts.Target = {};
  Parts.Note = {};
  Parts.FieldProps = {};
  Parts.AltTrans.clear();
  const auto First = [](TElement& Part, TElement& Elem) {
    if (!Part) Part = std::move(Elem);
  };
  Unit.ChildElementsNamed(kPartNames, Parts.Children);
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
        if (Elem.AttributeEquals(kNameAtom, kFieldPropAtom)) First(Parts.FieldProps, Elem);
        break;
      default:
        Parts.AltTrans.push_back(std::move(Elem));
    }
  }
}

}  // namespace

void UnitParts(const xml::TXMLElement& Unit, TUnitParts& Parts) {
  PartsOf(Unit, Parts);
}

void UnitParts(const xml::TXMLElementView& Unit, TUnitPartViews& Parts) {
  PartsOf(Unit, Parts);
}

std::size_t ReadingThreads(std::size_t Units, std::size_t Processors) {
  // Below this many units a thread of their own costs more than it saves.
  constexpr std::size_t kUnitsPerThread = 2048;
  return std::max<std::size_t>(1, std::min(Processors, Units / kUnitsPerThread));
}

}  // namespace uvobase::xliff
