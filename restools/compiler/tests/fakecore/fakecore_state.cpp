/*
 * Keeps both objects as function statics; Reset assigns in place, so references already taken stay
 * valid.
 */
#include "restools/compiler/tests/fakecore/fakecore_state.h"

namespace fakecore {

TScript& Script() {
  static TScript script;
  return script;
}

TSeen& Seen() {
  static TSeen seen;
  return seen;
}

void Reset() {
  Script() = TScript();
  Seen() = TSeen();
}

}  // namespace fakecore
