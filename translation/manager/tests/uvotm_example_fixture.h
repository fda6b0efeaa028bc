// The stand-alone manager run as a program on a copy of the shipped example
// project, with its settings in a registry file of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvotm_launcher.h"

namespace uvobase::testmain {

class ExampleRunTest : public ::testing::Test {
 protected:
  ExampleRunTest() {
    std::filesystem::copy(EXAMPLE_PROJECT_DIR, rtl::StringToUtf8(dir_.File(u"proj")),
                          std::filesystem::copy_options::recursive);
    // As the main job's script: "-E" puts untranslated texts in brackets.
    rtl::WriteFileAtomically(dir_.File(u"registry.reg"),
                             "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Ondrelle\\RQV\\16.01\\EggFormat]\r\n"
                             "\"UnTranslated.MFM\"=\"[%s]\"\r\n\r\n");
  }

  TUvotmResult Run(const char* Mode) {
    return RunUvotm({Mode, rtl::StringToUtf8(Project())}, dir_.File(u"registry.reg"), dir_.File(u"stderr.txt"));
  }

  rtl::String Project() { return File(u"Demo.kvwproj"); }
  rtl::String File(const rtl::String& Name) { return dir_.File(folder_ + u"/" + Name); }
  std::string Log() { return rtl::FileExists(File(u"log.txt")) ? rtl::ReadFileBytes(File(u"log.txt")) : ""; }

  // The project's file list replaced by these entries.
  void SetFileList(const std::string& Files) {
    std::string text = rtl::ReadFileBytes(Project());
    const std::size_t start = text.find("<FileList>") + 10;
    text.replace(start, text.find("</FileList>") - start, Files);
    rtl::WriteFileAtomically(Project(), text);
  }

  // The project's language entries replaced by these ("$00000407*DEU*DEU").
  void SetLanguages(const std::vector<std::string>& Entries) {
    std::string items;
    for (std::size_t i = 0; i < Entries.size(); ++i)
      items += "<Languages Name=\"Item" + std::to_string(i) + "\">" + Entries[i] + "</Languages>";
    std::string text = rtl::ReadFileBytes(Project());
    const std::size_t start = text.find("<Languages>") + 11;
    text.replace(start, text.rfind("</Languages>") - start, items);
    rtl::WriteFileAtomically(Project(), text);
  }

  // Settings added to the registry file the program starts with.
  void AddSettings(const std::string& Text) {
    rtl::WriteFileAtomically(dir_.File(u"registry.reg"), rtl::ReadFileBytes(dir_.File(u"registry.reg")) + Text);
  }

  static std::string Entry(const std::string& Name) {
    return "<File FileName=\"" + Name + "\" FileType=\"窗体\" ContainerId=\"\"/>";
  }

  testing::ScopedTempDir dir_;
  // The project's folder in dir_.
  rtl::String folder_ = u"proj";
};

}  // namespace uvobase::testmain
