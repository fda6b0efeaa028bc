/*
 * Gives the switcher's tests a controlled setting: GBK bytes for carried scripts, a host program
 * file with the registry values that name it, and a record of message boxes. HostInstall writes
 * the program file before the values that point at it. LangswapTest registers the resources when
 * constructed, so a test can replace a script with CarryScript afterwards.
 */
#include "langswap/tests/langswapfixture.h"

#include <filesystem>
#include <fstream>

#include "platform/formats/tests/versionimage.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "platform/win/registry.h"

namespace langswap::test {

std::string Gbk(rtl::StringView text) {
  return win::StringToAnsi(text, kCarriedCodePage);
}

void WriteBytes(const rtl::String& fileName, const std::string& bytes) {
  std::ofstream(rtl::StringToUtf8(fileName), std::ios::binary) << bytes;
}

HostInstall::HostInstall(std::optional<std::array<rtl::Word, 4>> version) {
  std::filesystem::create_directory(rtl::StringToUtf8(Bin()));
  const auto image = formats::testimage::VersionImage(version);
  WriteBytes(Bin() + u"/kvw.exe", std::string(image.begin(), image.end()));
  SetValue(u"ProductVersion", u"16.0");
  SetValue(u"RootDir", Root());
}

void HostInstall::SetValue(const rtl::String& name, const rtl::String& value) {
  win::TRegistry registry;
  // ASSERT_TRUE leaves this function when the key cannot be opened, so nothing is written without
  // an open key.
  ASSERT_TRUE(registry.OpenKey(u"\\Software\\Ondrelle\\KVW\\9.0", true));
  registry.WriteString(name, value);
}

void HostInstall::DeleteValue(const rtl::String& name) {
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"\\Software\\Ondrelle\\KVW\\9.0", false));
  registry.DeleteValue(name);
}

LangswapTest::LangswapTest()
    : answerer_([this](pantil::TCustomForm& form) {
        if (auto* box = dynamic_cast<pantil::TMessageForm*>(&form)) boxes_.push_back(box->Message());
        return pantil::mrOk;
      }) {
  RegisterResources();
}

LangswapTest::~LangswapTest() {
  win::UnregisterModuleResources(HInstance);
}

void LangswapTest::CarryScript(const rtl::String& name, rtl::StringView script) {
  const std::string bytes = Gbk(script);
  win::RegisterModuleResource(HInstance, win::RT_RCDATA, name, std::vector<win::BYTE>(bytes.begin(), bytes.end()));
}

FormTest::FormTest() {
  pantil::Application->CreateForm(form_);
}

}  // namespace langswap::test
