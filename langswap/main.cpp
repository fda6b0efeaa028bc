// The language switcher. Without a window system the button is named on the
// command line: "chs" switches the host to the translation, "en" restores
// English; without one the window's caption and information are printed.
// The message boxes go unanswered and are logged to standard error.
#include <cstring>
#include <exception>
#include <iostream>

#include "langswap/langswapres.h"
#include "langswap/langswapstyle.h"
#include "langswap/unit2.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"

RTL_DECLARE_PACKAGE(pantil)

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "chs") != 0 && std::strcmp(argv[1], "en") != 0)) {
    std::cerr << "usage: langswap [chs|en]\n";
    return 2;
  }
  pantil_PackageLoad();
  langswap::RegisterResources();
  langswap::ApplyCarriedStyle();
  langswap::TForm2* Form2 = nullptr;
  pantil::Application->CreateForm(Form2);
  if (argc == 1) std::cout << rtl::StringToUtf8(Form2->Caption()) << "\n" << rtl::StringToUtf8(Form2->Memo1->Text());
  int exitCode = 0;
  if (argc == 2) {
    // A failure the window would show through the application's exception
    // handler is shown the same way, and the program says it failed.
    try {
      (std::strcmp(argv[1], "chs") == 0 ? Form2->Button1 : Form2->Button2)->Click();
    } catch (const std::exception&) {
      pantil::Application->HandleException(Form2);
      exitCode = 1;
    }
  }
  pantil_PackageUnload();
  return exitCode;
}
