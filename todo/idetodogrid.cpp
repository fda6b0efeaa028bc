/*
 * Hands hint requests to the OnHint handler, if one is set, and everything else to the base grid.
 */
#include "todo/idetodogrid.h"

namespace tasknotes {

void TTDStringGrid::WndProc(pantil::TMessage& Message) {
  if (Message.Msg == pantil::CM_HINTSHOW && OnHint) {
    OnHint(this, *reinterpret_cast<pantil::THintInfo*>(Message.LParam));
    Message.Result = 0;
    return;
  }
  pantil::TDrawGrid::WndProc(Message);
}

}  // namespace tasknotes
