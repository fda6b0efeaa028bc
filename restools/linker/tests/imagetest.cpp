/*
 * Runs the binder on image files and compares the result with the original by meaning instead of
 * by raw address. Bind and Remove fill the shared params and go through Call. ExpectSameProgram
 * turns addresses into places, a section name and an offset within it, which stay equal when a
 * section moves.
 */
#include "restools/linker/tests/imagetest.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "restools/linker/tests/lebytes.h"

namespace resjoin::test {

namespace {

std::uint32_t Extent(const TPESection& section) {
  return std::max(section.VirtualSize, section.SizeOfRawData);
}

// Rounds up to where the next section may start: address 0x1000 with extent 0x1234 and alignment
// 0x1000 gives 0x3000.
std::uint32_t AlignedEnd(const TPESection& section, std::uint32_t alignment) {
  return (section.VirtualAddress + Extent(section) + alignment - 1) / alignment * alignment;
}

// A section's data with every relocated address blanked.
std::string Unrelocated(const TPEView& view, const TPESection& section) {
  std::string data = view.SectionData(section.Name);
  for (const std::uint32_t site : view.Relocations()) {
    const auto place = view.PlaceOf(site);
    // Sites in other sections, or not wholly inside the data read, are passed over.
    if (place && place->first == section.Name && place->second + 4 <= data.size())
      data.replace(place->second, 4, 4, '\0');
  }
  return data;
}

// The site holds an absolute address, so the image base comes off before the lookup.
std::optional<TPlace> Target(const TPEView& view, std::uint32_t site) {
  return view.PlaceOf(Get32(view.AtRva(site, 4), 0) - view.ImageBase());
}

}  // namespace

// Params keeps bare pointers, so the strings are copied into members that outlive this call.
std::int32_t TImageTest::Call(decltype(&BindToExe) action, const std::string& image, const std::string& output) {
  image_ = image;
  output_ = output;
  params.ImageName = image_.c_str();
  params.OutputName = output_.empty() ? nullptr : output_.c_str();
  params.Flags = output_.empty() ? 0 : RESJOIN_SEPARATE_OUTPUT;
  return action(host.Table(), &params);
}

std::int32_t TImageTest::Bind(const std::string& image, const std::string& output) {
  // Must come before Call: it sets the inputs, and Call then replaces the flags it set.
  EXPECT_EQ(Size({Fixture("a.res"), Fixture("b.res")}), 1);
  return Call(BindToExe, image, output);
}

std::int32_t TImageTest::Remove(const std::string& image, const std::string& output) {
  // Clears the size that an earlier Bind may have left in params.
  params.SectionSize = 0;
  return Call(RemoveFromExe, image, output);
}

std::vector<std::string> TImageTest::Leftovers() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path(""))) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("resjoin")) names.push_back(name);
  }
  return names;
}

std::vector<std::uint32_t> TImageTest::Errors() const {
  std::vector<std::uint32_t> errors;
  for (const TMessage& message : host.Messages) {
    // An error without a number is listed as 0, so an empty result means that none was sent.
    if (message.Kind == RESJOIN_FATAL || message.Kind == RESJOIN_ERROR) errors.push_back(message.Number.value_or(0));
  }
  return errors;
}

void ExpectSameProgram(const TPEView& before, const TPEView& after) {
  // Tables of addresses and file offsets change; what they mean is compared below.
  const std::set<std::string> tables = {".idata", ".edata", ".reloc", ".buildid", ".debug"};
  for (const TPESection& old : before.Sections()) {
    if (old.Name == ".rsrc") continue;
    SCOPED_TRACE(old.Name);
    const TPESection* now = after.Find(old.Name);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->SizeOfRawData, old.SizeOfRawData);
    EXPECT_EQ(now->VirtualSize, old.VirtualSize);
    EXPECT_EQ(now->Characteristics, old.Characteristics);
    // The excluded sections change legitimately when others move; the comparisons of relocations,
    // imports, exports and debug data below cover their content.
    if (!tables.contains(old.Name)) {
      EXPECT_EQ(Unrelocated(after, *now), Unrelocated(before, old));
    }
  }
  const std::vector<std::uint32_t> oldSites = before.Relocations();
  const std::vector<std::uint32_t> newSites = after.Relocations();
  // Stops here on a mismatch, since the loop indexes both lists by the same number.
  ASSERT_EQ(newSites.size(), oldSites.size());
  for (std::size_t i = 0; i < oldSites.size(); ++i) {
    EXPECT_EQ(after.PlaceOf(newSites[i]), before.PlaceOf(oldSites[i]));
    EXPECT_EQ(Target(after, newSites[i]), Target(before, oldSites[i]));
  }
  EXPECT_EQ(after.Imports(), before.Imports());
  EXPECT_EQ(after.Exports(), before.Exports());
  EXPECT_EQ(after.DebugData(), before.DebugData());
  // A debug entry finds its data both by address and by file offset; both must have followed the
  // move.
  for (const auto& [byAddress, byOffset] : after.DebugData()) EXPECT_EQ(byAddress, byOffset);
  EXPECT_EQ(after.Overlay(), before.Overlay());
  const std::vector<TPESection>& sections = after.Sections();
  const std::uint32_t alignment = after.SectionAlignment();
  EXPECT_EQ(alignment, before.SectionAlignment());
  // Sections must follow one another without a gap, so the space of a removed section has to be
  // closed.
  for (std::size_t i = 1; i < sections.size(); ++i)
    EXPECT_EQ(sections[i].VirtualAddress, AlignedEnd(sections[i - 1], alignment)) << sections[i].Name;
  EXPECT_EQ(after.SizeOfImage(), AlignedEnd(sections.back(), alignment));
  // An image that had no checksum must not gain one.
  EXPECT_EQ(after.CheckSum(), before.CheckSum() == 0 ? 0 : after.ComputedCheckSum());
}

}  // namespace resjoin::test
