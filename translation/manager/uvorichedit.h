// The text box of the multi-line editor: a memo that knows the ANSI code
// page of the language it shows.
#pragma once

#include "platform/pantil/stdctrls.h"

namespace uvobase {

class TUVORichEdit : public pantil::TMemo {
 public:
  using pantil::TMemo::TMemo;

  // Set by the dialog before every showing.
  rtl::Integer FCodePage = 0;
};

}  // namespace uvobase
