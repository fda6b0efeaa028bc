/*
 * Keeps a method in a heap object behind an opaque pointer and destroys it when that pointer is
 * freed.
 */
#include "platform/win/objinstance.h"

#include <utility>

namespace win {

namespace {

struct TObjectInstance {
  TWndMethod Method;
};

}  // namespace

void* MakeObjectInstance(TWndMethod Method) {
  return new TObjectInstance{std::move(Method)};
}

void FreeObjectInstance(void* ObjectInstance) {
  delete static_cast<TObjectInstance*>(ObjectInstance);
}

}  // namespace win
