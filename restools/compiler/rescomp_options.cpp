/*
 * Turns a file name and a switch string into the option record for the core. Fill sets the
 * defaults, splits the string and applies the tokens in order, so a later switch wins over an
 * earlier one of its kind. It then derives a missing output name from the input and points the
 * record at the strings. Those pointers lead into the object's own members, so the record must not
 * outlive the object.
 */
#include "restools/compiler/rescomp_options.h"

#include <cstddef>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "platform/win/syssettings.h"

namespace rescomp {

// The layout the public header writes down, for either pointer size.
constexpr std::size_t kPointer = sizeof(void*);
static_assert(offsetof(TRcOptions, OutputName) == 1 * kPointer);
static_assert(offsetof(TRcOptions, IncludePath) == 3 * kPointer);
static_assert(offsetof(TRcOptions, Defines) == 4 * kPointer);
static_assert(offsetof(TRcOptions, Fixed) == 9 * kPointer);
// With 8-byte pointers Module sits at 94 and the record takes 122 bytes; neither is a multiple of
// 8, so the struct has to stay packed.
static_assert(offsetof(TRcOptions, Module) == 9 * kPointer + 22);
static_assert(offsetof(TRcOptions, MultiByte) == 10 * kPointer + 30);
static_assert(offsetof(TRcOptions, CodePage) == 10 * kPointer + 38);
static_assert(sizeof(TRcOptions) == 10 * kPointer + 42);
static_assert(sizeof(TRcHostTable) == 19 * kPointer);

namespace {

constexpr char kEmpty[] = "";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A double-byte system: its ANSI code page has lead bytes.
bool DoubleByteSystem() {
  win::CPINFO info{};
  return win::GetCPInfo(win::GetACP(), &info) != win::FALSE && info.LeadByte[0] != 0;
}

bool ValidCodePage(rtl::Integer codePage) {
  win::CPINFO info{};
  // The sign is tested before the cast, which would turn a negative number into a huge page
  // number.
  return codePage > 0 && win::GetCPInfo(static_cast<win::UINT>(codePage), &info) != win::FALSE;
}

}  // namespace

std::vector<std::string> SplitOptions(std::string_view options) {
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false;
  for (const char c : options) {
    // A quote may open in the middle of a token: -fo"a b.res" becomes the one token -foa b.res. An
    // unclosed quote runs to the end of the string.
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

void TOptionRecord::Fill(std::string_view fileName, std::string_view options, std::uintptr_t module) {
  input_ = fileName;
  output_.clear();
  includePath_.clear();
  defines_.clear();
  record_ = TRcOptions{};
  record_.MultiByte = DoubleByteSystem() ? 1 : 0;
  record_.CodePage = win::GetACP();
  for (const std::string& token : SplitOptions(options)) Apply(token);
  if (output_.empty()) output_ = rtl::StringToUtf8(rtl::ChangeFileExt(rtl::Utf8ToString(input_), u".res"));

  // Taken only after the last change to the strings, since a later assignment could move their
  // buffers and leave these pointers dangling.
  record_.InputName = input_.c_str();
  record_.OutputName = output_.c_str();
  record_.Empty2 = kEmpty;
  record_.IncludePath = includePath_.c_str();
  record_.Defines = defines_.c_str();
  for (const char*& empty : record_.Empty5) empty = kEmpty;
  record_.Fixed[0] = 1;
  record_.Fixed[1] = 2;
  record_.Fixed[2] = 1;
  record_.Module = module;
}

void TOptionRecord::Apply(const std::string& token) {
  if (token.size() < 2 || (token[0] != '-' && token[0] != '/')) return;
  const std::string rest = token.substr(2);
  switch (Upper(token[1])) {
    case 'C': {
      rtl::Integer codePage = 0;
      // A number that does not parse or names no code page leaves the earlier value in place.
      if (rtl::TryStrToInt(rtl::Utf8ToString(rest), codePage) && ValidCodePage(codePage))
        record_.CodePage = static_cast<std::uint32_t>(codePage);
      break;
    }
    case 'D':
      defines_ = rest;
      break;
    case 'F':
      // "-foout.res" gives "out.res"; a bare "-fo" leaves the name empty, so Fill falls back to
      // the input's name with .res.
      if (!rest.empty() && Upper(rest[0]) == 'O') output_ = rest.substr(1);
      break;
    case 'I':
      includePath_ = rest;
      break;
    case 'M':
      // "-m-" turns the flag off; "-m" with anything else after it, or nothing, turns it on.
      record_.MultiByte = rest.starts_with('-') ? 0 : 1;
      break;
    default:
      break;
  }
}

TOptionRecord& Options() {
  static TOptionRecord options;
  return options;
}

}  // namespace rescomp
