/*
 * Drives the linker through its host table as a caller would: Size links a list of files and
 * leaves the result in params, WriteSection then writes that section to a file and reads it back,
 * and Link does both and parses the bytes. The calls share params, so Size has to come before
 * WriteSection.
 */
#include "restools/linker/tests/linktest.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/system.h"

namespace resjoin::test {

TLinkTest::TLinkTest() {
  params.FileAlignment = kFileAlignment;
  params.SectionAlignment = kSectionAlignment;
}

void TLinkTest::TearDown() {
  // Fresh parameters, so nothing a test left in params is passed on. The call comes before the
  // count of open files because a test may have stopped after Size.
  TResjoinParams release{};
  release.FileAlignment = kFileAlignment;
  release.SectionAlignment = kSectionAlignment;
  release.SectionAddress = 0x1000;
  WriteResObj(host.Table(), &release);
  EXPECT_EQ(host.OpenFiles(), 0u);
}

std::string TLinkTest::Path(const std::string& name) const {
  // No separator is added; the folder's path must end with one.
  return rtl::StringToUtf8(folder_.Path()) + name;
}

std::string TLinkTest::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = Path(name);
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string TLinkTest::CopyFixture(const std::string& name) const {
  return Write(name, Read(Fixture(name)));
}

std::string TLinkTest::Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string TLinkTest::Fixture(const std::string& name) {
  return std::string(RESJOIN_FIXTURES) + "/" + name;
}

std::int32_t TLinkTest::Size(const std::vector<std::string>& files, std::uint32_t flags) {
  names_ = files;
  // Sized in full before the links are set, as growing later would move the nodes. Names and nodes
  // are members because params points to them after this returns.
  nodes_.assign(files.size(), {});
  for (std::size_t i = 0; i < files.size(); ++i) {
    nodes_[i].Name = names_[i].c_str();
    nodes_[i].Next = i + 1 < files.size() ? &nodes_[i + 1] : nullptr;
  }
  params.Flags = flags;
  params.Inputs = nodes_.empty() ? nullptr : nodes_.data();
  return GetResObjSize(host.Table(), &params);
}

std::string TLinkTest::WriteSection(std::uint32_t address) {
  const std::string path = Path("section.bin");
  const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  params.OutputHandle = file;
  params.SectionAddress = address;
  // The section starts the file, so what is read back is the section alone.
  params.SectionFileOffset = 0;
  EXPECT_EQ(WriteResObj(host.Table(), &params), 1);
  ::close(file);
  return Read(path);
}

TSectionTree TLinkTest::Link(const std::vector<std::string>& files, std::uint32_t flags, std::uint32_t address) {
  EXPECT_EQ(Size(files, flags), 1);
  const std::string section = WriteSection(address);
  // Compares the size announced by the first call with the bytes that the second one wrote.
  EXPECT_EQ(section.size(), params.SectionSize);
  return ReadSection(section, address);
}

}  // namespace resjoin::test
