#include "restools/linker/resjoin_link.h"

namespace resjoin {

std::strong_ordering TResId::operator<=>(const TResId& other) const {
  if (Named != other.Named) return Named ? std::strong_ordering::less : std::strong_ordering::greater;
  return Named ? Name <=> other.Name : Ordinal <=> other.Ordinal;
}

void TLink::Release() {
  if (Close != nullptr) {
    for (const TInputFile& file : Files) {
      if (file.Handle != -1) Close(file.Handle);
    }
  }
  *this = TLink();
}

TLink& CurrentLink() {
  // Released again when the library is unloaded: a link sized but never
  // written still holds the host's handles of its inputs.
  struct TModuleLink {
    TLink Link;
    ~TModuleLink() { Link.Release(); }
  };
  static TModuleLink link;
  return link.Link;
}

}  // namespace resjoin
