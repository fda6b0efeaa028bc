// What the project-file tests share: project files written as text in every
// form the readers take, a temporary folder, and pinned settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/model/uvoprojectfile.h"

namespace uvobase::projecttest {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A section of the host's XML settings: Name holding one element per key.
inline std::string Section(const std::string& Name, const Keys& keys) {
  std::string text = "<" + Name + ">";
  for (const auto& [key, value] : keys) text += "<" + Name + " Name=\"" + key + "\">" + value + "</" + Name + ">";
  return text + "</" + Name + ">";
}

// A FileList of File elements with these file names and types.
inline std::string FileList(const Keys& files) {
  std::string text = "<FileList>";
  for (const auto& [name, type] : files) text += "<File FileName=\"" + name + "\" FileType=\"" + type + "\"/>";
  return text + "</FileList>";
}

// An old XML project file: PersonalityInfo naming Personality (and Type
// when given), then the personality element holding Body.
inline std::string OldProject(const std::string& Personality, const std::string& Body, const std::string& Type = "") {
  Keys option{{"Personality", Personality}, {"Version", "1.0"}};
  if (!Type.empty()) option.emplace_back("ProjectType", Type);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuorvanProject xmlns=\"urn:test\">\r\n"
         "  <PersonalityInfo>" +
         Section("Option", option) + "</PersonalityInfo>\r\n  <" + Personality + ">" + Body + "</" + Personality +
         ">\r\n</QuorvanProject>\r\n";
}

// An MSBuild project file whose host extension holds Extension; none at all
// when Extension is empty.
inline std::string MSBuildProject(const std::string& Extension) {
  std::string text =
      "<Project xmlns=\"urn:msbuild\">\r\n  <PropertyGroup><OutputType>Exe</OutputType></PropertyGroup>\r\n";
  if (!Extension.empty()) text += "  <ProjectExtensions>" + Extension + "</ProjectExtensions>\r\n";
  return text + "</Project>\r\n";
}

// A source project of the C++ edition with two languages and its files.
inline std::string SourceProject() {
  return OldProject("Tarnwick.Personality",
                    Section("Language", {{"ProjectLang", "$00000409"}}) +
                        Section("Resource_DLL_Projects",
                                {{"Item0", "Chinese*$00000804*CHS*CHS"}, {"Item1", "German*$00000407*DEU*out\\DEU"}}) +
                        Section("RDP_Source_Files", {{"Item0", "Unit1.cpp*CPP"}}) +
                        Section("Misc_Files", {{"Item0", "readme.txt"}}));
}

class ProjectFileTest : public ::testing::Test {
 protected:
  // Writes Text (UTF-8) to Name in the test's folder; answers the full name.
  rtl::String Write(rtl::StringView Name, const std::string& Text) const {
    const rtl::String path = dir_.File(Name);
    const rtl::String folder = rtl::ExtractFileDir(path);
    rtl::ForceDirectories(folder);
    rtl::WriteFileAtomically(path, Text);
    return path;
  }
  static std::string Read(const rtl::String& Path) { return rtl::ReadFileBytes(Path); }

  testing::PinnedSettings pinned_;
  testing::ScopedTempDir dir_;
  TUVOBaseProjectFileList list_;
};

// The message Run raises, or a note that it raised nothing.
template <class Run>
std::string MessageOf(Run run) {
  try {
    run();
  } catch (const rtl::Exception& e) {
    return rtl::StringToUtf8(e.Message);
  }
  return "(nothing raised)";
}

inline std::string Utf8(const rtl::String& Text) {
  return rtl::StringToUtf8(Text);
}

}  // namespace uvobase::projecttest
