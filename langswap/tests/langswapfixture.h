// What the switcher's tests share: the program's resources and the class
// library started, the message boxes answered and collected, and a host
// installation in a temporary folder that the registry points at.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "langswap/langswapres.h"
#include "langswap/unit2.h"
#include "platform/pantil/dialogs.h"
#include "testing/answerer.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"

namespace langswap::test {

// Text as the carried scripts and the scripts' output hold it.
std::string Gbk(rtl::StringView text);
void WriteBytes(const rtl::String& fileName, const std::string& bytes);

// The host installed under Root(): bin/kvw.exe of the given version, and the
// host's registry values naming it.
class HostInstall {
 public:
  explicit HostInstall(std::optional<std::array<rtl::Word, 4>> version = std::array<rtl::Word, 4>{16, 0, 4504, 48759});
  // With its trailing delimiter, as RootDir holds it.
  const rtl::String& Root() const { return dir_.Path(); }
  rtl::String Bin() const { return dir_.File(u"bin"); }
  static void SetValue(const rtl::String& name, const rtl::String& value);
  static void DeleteValue(const rtl::String& name);

 private:
  ::testing::ScopedTempDir dir_;
};

class LangswapTest : public ::testing::Test {
 protected:
  LangswapTest();
  ~LangswapTest() override;

  // The texts of the message boxes shown so far.
  const std::vector<rtl::String>& Boxes() const { return boxes_; }
  // Replaces a carried script with Script (given as UTF-8, carried as GBK).
  static void CarryScript(const rtl::String& name, rtl::StringView script);

  ::testing::PinnedSettings settings_{
      {.AnsiCodePage = 936, .OEMCodePage = 936, .UserLCID = 0x0804, .SystemLCID = 0x0804, .ThreadLocale = 0x0804}};
  ::testing::ApplicationScope application_;
  std::vector<rtl::String> boxes_;
  ::testing::ModalAnswerer answerer_;
};

// The window made as the program makes it.
class FormTest : public LangswapTest {
 protected:
  FormTest();
  TForm2* form_ = nullptr;
};

}  // namespace langswap::test
