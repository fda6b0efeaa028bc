// The package's unit table: none of its units has start-up or shutdown code
// yet.
#include <span>

#include "platform/rtl/packages.h"

namespace mfm160 {
namespace {

constexpr std::span<const rtl::TUnitInfo> kUnits;

}  // namespace
}  // namespace mfm160

RTL_PACKAGE(mfm160, mfm160::kUnits, uvobase)
