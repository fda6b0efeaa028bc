/*
 * Keeps the registry as a tree of shared keys in memory and stores it as text in the .reg form.
 * RegistryRoot hands out a root key, and the first such request loads the file. Callers then work
 * on the keys and report a change with MarkRegistryChanged, without which FlushRegistry does
 * nothing. Saving turns the tree into text section by section; FileReader turns such text back
 * into AddSubKey and SetValue calls. One process-wide Store holds the tree, the file's bytes and
 * the reason of a failed load.
 */
#include "platform/win/regstore.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/format.h"

namespace win {

using rtl::Char;
using rtl::String;
using rtl::StringView;

namespace {

// A code unit in capitals. Names are nearly always ASCII, whose capitals are
// the Latin letters' own: those are mapped here, without a call into ICU for
// each character of every name a lookup passes.
UChar32 Upper(Char c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
  // Works on single code units, so the halves of a surrogate pair map to themselves and such
  // characters compare by exact value.
  return u_toupper(c);
}

}  // namespace

// Orders names by their capitals, a shorter name before a longer one it begins. The sorted sub-key
// lists depend on exactly this order: "a_" comes after "aB" because '_' (0x5F) is above 'B'
// (0x42), while small letters would put it first.
int CompareRegistryNames(StringView a, StringView b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const UChar32 ca = Upper(a[i]);
    const UChar32 cb = Upper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// --- Keys ---

RegKey::RegKey(String name, std::size_t depth) : name_(std::move(name)), depth_(depth) {}

RegKey::~RegKey() {
  // The keys below are freed one at a time from a list, not by nested
  // destructors: a key whose last reference goes here hands its own sub-keys
  // to the list first. A key still referenced elsewhere keeps its sub-keys.
  std::vector<std::shared_ptr<RegKey>> pending = std::move(subKeys_);
  while (!pending.empty()) {
    std::shared_ptr<RegKey> key = std::move(pending.back());
    pending.pop_back();
    // A count of one means the local pointer is the last owner, so the key dies at the end of this
    // pass. Its list is empty by then, and its own destructor finds nothing to descend into.
    if (key.use_count() == 1) {
      for (auto& sub : key->subKeys_) pending.push_back(std::move(sub));
      key->subKeys_.clear();
    }
  }
}

// Binary search for the first sub-key not ordered before name. The result may be the end or a
// different key, so callers compare the name again; for a missing name it is the place to insert.
std::vector<std::shared_ptr<RegKey>>::const_iterator RegKey::LowerBound(StringView name) const {
  return std::lower_bound(subKeys_.begin(), subKeys_.end(), name, [](const std::shared_ptr<RegKey>& k, StringView n) {
    return CompareRegistryNames(k->Name(), n) < 0;
  });
}

std::shared_ptr<RegKey> RegKey::FindSubKey(StringView name) const {
  const auto it = LowerBound(name);
  if (it != subKeys_.end() && CompareRegistryNames((*it)->Name(), name) == 0) return *it;
  return nullptr;
}

// The pointer leads into the value list itself and holds only until a value is added or deleted.
// Values keep the order they were added in, hence the linear search.
const RegValue* RegKey::FindValue(StringView name) const {
  for (const RegValue& v : values_)
    if (CompareRegistryNames(v.Name, name) == 0) return &v;
  return nullptr;
}

// Three outcomes: an existing key with created false, a new key with created true, or null with
// created false when the depth limit forbids a new level.
std::shared_ptr<RegKey> RegKey::AddSubKey(StringView name, bool& created) {
  const auto it = LowerBound(name);
  created = it == subKeys_.end() || CompareRegistryNames((*it)->Name(), name) != 0;
  if (!created) return *it;
  if (depth_ >= MaxKeyDepth) {
    created = false;
    return nullptr;
  }
  // Inserting at the lower bound keeps the list sorted, which LowerBound needs. The key keeps the
  // capitals it was first created with.
  return *subKeys_.insert(it, std::make_shared<RegKey>(String(name), depth_ + 1));
}

// Answers whether anything changed. An existing value keeps its place and the spelling of its
// name, even when name differs in capitals; a new one goes to the end.
bool RegKey::SetValue(StringView name, DWORD type, std::string data) {
  for (RegValue& v : values_) {
    if (CompareRegistryNames(v.Name, name) == 0) {
      if (v.Type == type && v.Data == data) return false;
      v.Type = type;
      v.Data = std::move(data);
      return true;
    }
  }
  values_.push_back(RegValue{String(name), type, std::move(data)});
  return true;
}

bool RegKey::DeleteValue(StringView name) {
  const auto it = std::find_if(values_.begin(), values_.end(),
                               [&](const RegValue& v) { return CompareRegistryNames(v.Name, name) == 0; });
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

// Marks the whole subtree before dropping the reference, so a key in it that is still held
// elsewhere carries the deleted mark.
bool RegKey::DeleteSubKey(StringView name) {
  const auto it = LowerBound(name);
  if (it == subKeys_.end() || CompareRegistryNames((*it)->Name(), name) != 0) return false;
  (*it)->MarkDeleted();
  subKeys_.erase(it);
  return true;
}

void RegKey::MarkDeleted() {
  // An explicit stack instead of recursion. Plain pointers are enough, since the walk detaches and
  // frees nothing.
  std::vector<RegKey*> pending{this};
  while (!pending.empty()) {
    RegKey* key = pending.back();
    pending.pop_back();
    key->deleted_ = true;
    for (const auto& sub : key->subKeys_) pending.push_back(sub.get());
  }
}

RegistryTree::RegistryTree()
    : CurrentUser(std::make_shared<RegKey>(u"HKEY_CURRENT_USER")),
      LocalMachine(std::make_shared<RegKey>(u"HKEY_LOCAL_MACHINE")) {}

// --- File form ---

namespace {

constexpr StringView kHeader = u"Windows Registry Editor Version 5.00";
constexpr StringView kEol = u"\r\n";
constexpr char kHexDigits[] = "0123456789abcdef";

std::string Utf16LeBytes(StringView s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (Char c : s) {
    // Low byte first whatever the host's byte order: 'A' becomes 41 00.
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// A REG_SZ written as quoted text reads back to the same bytes: an even
// length ending in the one terminating zero, and no line break.
bool IsPlainString(const std::string& data) {
  // Empty data fails here too, as it lacks even the terminator, and is then written in the hex
  // form.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < data.size(); i += 2) {
    const Char c =
        static_cast<Char>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
    const bool last = i + 2 == data.size();
    // One test refuses both a zero before the end and a missing zero at the end. The bytes 41 00
    // 00 00 pass; 41 00 alone does not and is written as hex(1):41,00.
    if ((c == 0) != last || c == u'\r' || c == u'\n') return false;
  }
  return true;
}

String Utf16LeText(std::string_view bytes) {
  String out;
  out.reserve(bytes.size() / 2);
  // An odd last byte is dropped; DecodeFile reports that case through truncated.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(
        static_cast<Char>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return out;
}

String Quoted(StringView s) {
  String out = u"\"";
  for (Char c : s) {
    // These two are the only characters escaped, and the only ones ReadQuoted accepts after a
    // backslash.
    if (c == u'\\' || c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  out.push_back(u'"');
  return out;
}

String HexBytes(const std::string& data) {
  String out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0) out.push_back(u',');
    const auto b = static_cast<unsigned char>(data[i]);
    out.push_back(static_cast<Char>(kHexDigits[b >> 4]));
    out.push_back(static_cast<Char>(kHexDigits[b & 0xF]));
  }
  return out;
}

String HexNumber(std::uint64_t v, int minDigits) {
  String out;
  // The body runs at least once, so zero still gives a digit. HexNumber(0x1F, 8) gives 0000001f,
  // HexNumber(7, 1) gives 7.
  do {
    out.insert(out.begin(), static_cast<Char>(kHexDigits[v & 0xF]));
    v >>= 4;
  } while (v != 0 || static_cast<int>(out.size()) < minDigits);
  return out;
}

// Picks the most readable form that reads back to the same type and bytes. A REG_SZ that is not
// plain, or a REG_DWORD not four bytes long, falls through to the last form, which carries the
// type number and the raw bytes.
String ValueData(const RegValue& v) {
  // The substr leaves out the terminating zero, which ReadValue adds again: four bytes are two
  // code units, of which one is text.
  if (v.Type == REG_SZ && IsPlainString(v.Data)) return Quoted(Utf16LeText(v.Data).substr(0, v.Data.size() / 2 - 1));
  if (v.Type == REG_DWORD && v.Data.size() == 4) {
    DWORD d = 0;
    // The data is stored low byte first, so it is gathered from the last byte down: 2a 00 00 00
    // becomes 0000002a.
    for (int i = 3; i >= 0; --i) d = (d << 8) | static_cast<unsigned char>(v.Data[i]);
    return u"dword:" + HexNumber(d, 8);
  }
  if (v.Type == REG_BINARY) return u"hex:" + HexBytes(v.Data);
  return u"hex(" + HexNumber(v.Type, 1) + u"):" + HexBytes(v.Data);
}

void WriteKeyValues(String& out, const String& path, const RegKey& key) {
  out += u'[';
  out += path;
  out += u']';
  out += kEol;
  for (const RegValue& v : key.Values()) {
    // The value with the empty name is written as @, which ReadValue turns back into an empty
    // name.
    out += v.Name.empty() ? String(u"@") : Quoted(v.Name);
    out += u'=';
    out += ValueData(v);
    out += kEol;
  }
  out += kEol;
}

// The root's section and those of every key below it, parents before
// children in enumeration order; a root without values has no section.
void WriteTree(String& out, const RegKey& root) {
  // Leaving out an empty root loses nothing, since a new RegistryTree has both roots. Keys below
  // get a section even without values, or they would be gone after the next load.
  if (!root.Values().empty()) WriteKeyValues(out, root.Name(), root);
  struct Pending {
    String path;
    const RegKey* key;
  };
  std::vector<Pending> pending;
  const auto pushSubKeys = [&](const String& path, const RegKey& key) {
    // Last first, so that the first comes off the stack first.
    for (auto it = key.SubKeys().rbegin(); it != key.SubKeys().rend(); ++it)
      pending.push_back({path + u"\\" + (*it)->Name(), it->get()});
  };
  pushSubKeys(root.Name(), root);
  while (!pending.empty()) {
    // Taken off the stack as a whole, because pushSubKeys grows the vector while still reading
    // next.path. Sub-keys land on top of the remaining siblings, which gives the order A, A\X, B.
    const Pending next = std::move(pending.back());
    pending.pop_back();
    WriteKeyValues(out, next.path, *next.key);
    pushSubKeys(next.path, *next.key);
  }
}

// The text of the file; Truncated tells that UTF-16 text ends in half a
// character.
String DecodeFile(std::string_view bytes, bool& truncated) {
  truncated = false;
  // Only the UTF-16 mark selects UTF-16; other text is read as UTF-8, with or without its own
  // mark.
  if (bytes.starts_with("\xFF\xFE")) {
    bytes.remove_prefix(2);
    truncated = bytes.size() % 2 != 0;
    return Utf16LeText(bytes);
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return rtl::Utf8ToString(bytes);
}

std::vector<String> SplitLines(StringView text) {
  std::vector<String> lines;
  std::size_t start = 0;
  // Runs one step past the end to add the last line, so the result has at least one line even for
  // empty text, which FileReader::Read relies on. "a\r\n" gives "a" and an empty line.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
      lines.emplace_back(text.substr(start, i - start));
      // Skips the second half of a CR LF pair, which would otherwise count as an extra line and
      // shift the line numbers in error messages.
      if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

bool IsBlank(Char c) {
  return c == u' ' || c == u'\t';
}

StringView TrimBlanks(StringView s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Hexadecimal digits only, at most MaxDigits of them.
std::optional<std::uint64_t> ParseHex(StringView s, std::size_t maxDigits) {
  // The callers pass 2 or 8, so the result fits the byte or DWORD they turn it into.
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  std::uint64_t v = 0;
  for (Char c : s) {
    const int d = HexValue(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

// Reads the file line by line into a tree; Fail names the current line.
class FileReader {
 public:
  FileReader(StringView text, bool truncated, StringView fileName)
      : lines_(SplitLines(text)), truncated_(truncated), fileName_(fileName) {}

  RegistryTree Read() {
    if (truncated_) {
      // Points Fail at the last line, where the half character is.
      line_ = lines_.size() - 1;
      Fail(u"the text ends in half a UTF-16 character");
    }
    if (TrimBlanks(lines_[0]) != kHeader) Fail(u"the first line is not \"Windows Registry Editor Version 5.00\"");
    // The counter is a member because ReadHexBytes advances it over continuation lines; the loop
    // then goes on after the last line used.
    for (line_ = 1; line_ < lines_.size(); ++line_) {
      const StringView line = TrimBlanks(lines_[line_]);
      if (line.empty() || line.front() == u';') continue;
      if (line.front() == u'[')
        ReadSection(line);
      else
        ReadValue(line);
    }
    // Moves the tree out, so a reader serves for one Read only.
    return std::move(tree_);
  }

 private:
  [[noreturn]] void Fail(StringView what) const {
    throw ERegistryException(u"The registry file \"%s\" is damaged at line %d: %s",
                             {String(fileName_), static_cast<rtl::Integer>(line_ + 1), String(what)});
  }

  void ReadSection(StringView line) {
    // A lone "[" fails here as well, so the size() - 2 below cannot wrap around.
    if (line.back() != u']') Fail(u"a key name must end with ']'");
    StringView path = line.substr(1, line.size() - 2);
    if (path.starts_with(u'-')) Fail(u"deleting keys is not supported");
    std::size_t sep = path.find(u'\\');
    const StringView rootName = path.substr(0, sep);
    if (CompareRegistryNames(rootName, tree_.CurrentUser->Name()) == 0)
      key_ = tree_.CurrentUser;
    else if (CompareRegistryNames(rootName, tree_.LocalMachine->Name()) == 0)
      key_ = tree_.LocalMachine;
    else
      Fail(u"unknown root key");
    // Walks the path one name at a time, creating what is missing:
    // [HKEY_CURRENT_USER\Software\App] adds Software, then App. A section that appears twice
    // continues the same key. A trailing backslash leaves an empty name and fails.
    while (sep != StringView::npos) {
      path.remove_prefix(sep + 1);
      sep = path.find(u'\\');
      const StringView name = path.substr(0, sep);
      if (name.empty()) Fail(u"empty key name");
      bool created = false;
      key_ = key_->AddSubKey(name, created);
      if (!key_) Fail(rtl::Format(u"the key path is deeper than %d levels", {static_cast<rtl::Integer>(MaxKeyDepth)}));
    }
  }

  // A quoted text starting at s[pos]; pos moves past the closing quote.
  String ReadQuoted(StringView s, std::size_t& pos) const {
    String out;
    // The first ++pos steps over the opening quote. Reaching the end of the line without a closing
    // quote falls out of the loop into Fail.
    for (++pos; pos < s.size(); ++pos) {
      Char c = s[pos];
      if (c == u'"') {
        ++pos;
        return out;
      }
      if (c == u'\\') {
        if (++pos == s.size() || (s[pos] != u'\\' && s[pos] != u'"'))
          Fail(u"only \\\\ and \\\" may follow a backslash");
        c = s[pos];
      }
      out.push_back(c);
    }
    Fail(u"missing closing quote");
  }

  std::string ReadHexBytes(StringView list) {
    // A copy, because continuation lines are appended to it: "01,02,\" followed by "  03" becomes
    // "01,02,03".
    String joined(list);
    while (!joined.empty() && joined.back() == u'\\') {
      joined.pop_back();
      if (++line_ == lines_.size()) Fail(u"the data ends after a continuation backslash");
      joined += TrimBlanks(lines_[line_]);
    }
    std::string out;
    // No digits at all is valid and means data of length zero, as HexBytes writes it. After that,
    // an empty piece between or after commas is an error.
    if (TrimBlanks(joined).empty()) return out;
    StringView rest = joined;
    for (;;) {
      const std::size_t comma = rest.find(u',');
      const auto byte = ParseHex(TrimBlanks(rest.substr(0, comma)), 2);
      if (!byte) Fail(u"hex data must be bytes of two hexadecimal digits separated by commas");
      out.push_back(static_cast<char>(*byte));
      if (comma == StringView::npos) return out;
      rest.remove_prefix(comma + 1);
    }
  }

  void ReadValue(StringView line) {
    // Values belong to the section read last, so one must have come before.
    if (!key_) Fail(u"a value before the first key");
    std::size_t pos = 0;
    String name;
    if (line.front() == u'@')
      ++pos;
    else if (line.front() == u'"')
      name = ReadQuoted(line, pos);
    else
      Fail(u"a value name must be quoted or @");
    StringView data = TrimBlanks(line.substr(pos));
    if (!data.starts_with(u'=')) Fail(u"'=' expected after the value name");
    data = TrimBlanks(data.substr(1));

    if (data.starts_with(u'"')) {
      std::size_t end = 0;
      const String text = ReadQuoted(data, end);
      if (end != data.size()) Fail(u"text after the closing quote");
      // Puts back the two-byte terminator that ValueData left out; an empty text thus becomes two
      // zero bytes, not empty data.
      key_->SetValue(name, REG_SZ, Utf16LeBytes(text) + std::string(2, '\0'));
    } else if (data.starts_with(u"dword:")) {
      const auto v = ParseHex(data.substr(6), 8);
      if (!v) Fail(u"dword: must be followed by up to eight hexadecimal digits");
      std::string bytes(4, '\0');
      // Lowest byte first, the reverse of the gathering in ValueData.
      for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((*v >> (8 * i)) & 0xFF);
      key_->SetValue(name, REG_DWORD, std::move(bytes));
    } else if (data.starts_with(u"hex:")) {
      key_->SetValue(name, REG_BINARY, ReadHexBytes(data.substr(4)));
    } else if (data.starts_with(u"hex(")) {
      const std::size_t close = data.find(u"):");
      // The type is what stands between "hex(" and "):", so hex(2): gives 2; an empty type makes
      // ParseHex fail.
      const auto type = close == StringView::npos ? std::nullopt : ParseHex(data.substr(4, close - 4), 8);
      if (!type) Fail(u"hex( must be followed by a hexadecimal type and \"):\"");
      key_->SetValue(name, static_cast<DWORD>(*type), ReadHexBytes(data.substr(close + 2)));
    } else if (data == u"-") {
      Fail(u"deleting values is not supported");
    } else {
      Fail(u"unknown value data");
    }
  }

  std::vector<String> lines_;
  bool truncated_;
  // Only a view: the name passed to the constructor must outlive the reader.
  StringView fileName_;
  std::size_t line_ = 0;
  RegistryTree tree_;
  // The key of the current section, shared with tree_; null until the first section.
  std::shared_ptr<RegKey> key_;
};

}  // namespace

std::string WriteRegistryFile(const RegistryTree& tree) {
  String text(kHeader);
  text += kEol;
  text += kEol;
  WriteTree(text, *tree.CurrentUser);
  WriteTree(text, *tree.LocalMachine);
  // The leading mark is what makes DecodeFile take the text as UTF-16.
  return "\xFF\xFE" + Utf16LeBytes(text);
}

RegistryTree ReadRegistryFile(std::string_view bytes, StringView fileName) {
  bool truncated = false;
  const String text = DecodeFile(bytes, truncated);
  return FileReader(text, truncated, fileName).Read();
}

// --- The process-wide registry ---

namespace {

struct Store {
  bool loaded = false;
  String fileName;
  RegistryTree tree;
  // Set by MarkRegistryChanged and cleared only once FlushRegistry has got through, so a failed
  // save is tried again at the next flush.
  bool changed = false;
  // The file as read or last saved: a run that sets values back as they were
  // (deletes and writes them again, wherever that puts them in their key)
  // leaves it as it is.
  std::string fileBytes;
  // Why the file could not be read; the registry is then never saved.
  std::optional<String> loadError;
};

// Gives the store without loading the file, so marking, flushing and resetting do not trigger a
// read.
Store& TheStore() {
  static Store store;
  return store;
}

// The values of a key by name, in the registry's name order.
std::vector<const RegValue*> ValuesByName(const RegKey& key) {
  // The pointers lead into the key's own list and hold only while its values stay unchanged.
  std::vector<const RegValue*> values;
  for (const RegValue& value : key.Values()) values.push_back(&value);
  std::sort(values.begin(), values.end(),
            [](const RegValue* a, const RegValue* b) { return CompareRegistryNames(a->Name, b->Name) < 0; });
  return values;
}

// Whether two trees hold the same keys and values, the values of a key in
// any order: a value deleted and written again moves to the end of its key,
// and the file need not say so.
bool SameSettings(const RegistryTree& a, const RegistryTree& b) {
  std::vector<std::pair<const RegKey*, const RegKey*>> pending{{a.CurrentUser.get(), b.CurrentUser.get()},
                                                               {a.LocalMachine.get(), b.LocalMachine.get()}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    // Names are compared exactly here, so a change of capitals alone counts as a difference and
    // gets saved.
    if (x->Name() != y->Name() || x->Values().size() != y->Values().size() ||
        x->SubKeys().size() != y->SubKeys().size())
      return false;
    const auto xs = ValuesByName(*x);
    const auto ys = ValuesByName(*y);
    // SetValue keeps names unique within a key regardless of capitals, so sorting gives one
    // definite order and equal keys match pair by pair. Sub-keys are kept sorted already.
    for (std::size_t i = 0; i < xs.size(); ++i)
      if (xs[i]->Name != ys[i]->Name || xs[i]->Type != ys[i]->Type || xs[i]->Data != ys[i]->Data) return false;
    for (std::size_t i = 0; i < x->SubKeys().size(); ++i)
      pending.emplace_back(x->SubKeys()[i].get(), y->SubKeys()[i].get());
  }
  return true;
}

Store& LoadedStore() {
  Store& s = TheStore();
  if (s.loaded) return s;
  // Set before the read, so a failed load is raised once and not retried. Later calls get the tree
  // without the file's content, and loadError keeps FlushRegistry from writing that over the file.
  s.loaded = true;
  s.fileName = RegistryFileName();
  try {
    std::error_code ec;
    // A missing file is no error and leaves the tree empty. When the check itself fails, the read
    // is still tried, so the file is not mistaken for a missing one.
    if (std::filesystem::exists(rtl::StringToUtf8(s.fileName), ec) || ec) {
      std::string bytes = rtl::ReadFileBytes(s.fileName);
      s.tree = ReadRegistryFile(bytes, s.fileName);
      s.fileBytes = std::move(bytes);
    }
  } catch (const rtl::Exception& e) {
    s.loadError = e.Message;
    throw;
  }
  return s;
}

String EnvironmentText(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one look the same to RegistryFileName, which then goes on to
  // the next choice.
  return v ? rtl::Utf8ToString(v) : String();
}

}  // namespace

// KVW_REGISTRY names the file itself, the other variables only a directory: with just
// HOME=/home/me set, the result is /home/me/.config/kvw/registry.reg.
String RegistryFileName() {
  String path = EnvironmentText("KVW_REGISTRY");
  if (!path.empty()) return path;
  path = EnvironmentText("XDG_CONFIG_HOME");
  if (path.empty()) path = EnvironmentText("HOME") + u"/.config";
  return path + u"/kvw/registry.reg";
}

// Null for a root other than these two, without touching the file. The first call for a known root
// may raise the load error.
std::shared_ptr<RegKey> RegistryRoot(HKEY root) {
  if (root == HKEY_CURRENT_USER) return LoadedStore().tree.CurrentUser;
  if (root == HKEY_LOCAL_MACHINE) return LoadedStore().tree.LocalMachine;
  return nullptr;
}

void MarkRegistryChanged() {
  TheStore().changed = true;
}

// Writes only when a change was reported and the settings really differ from the file's. After a
// failed load it raises instead, leaving the file as it is.
void FlushRegistry() {
  Store& s = TheStore();
  if (!s.changed) return;
  if (s.loadError)
    throw ERegistryException(u"The registry is not saved because its file could not be read. %s", {*s.loadError});
  std::string bytes = WriteRegistryFile(s.tree);
  const bool unchanged =
      bytes == s.fileBytes || (!s.fileBytes.empty() && SameSettings(s.tree, ReadRegistryFile(s.fileBytes, s.fileName)));
  if (!unchanged) {
    std::error_code ec;
    // The error code is not looked at; whether the save succeeds is decided by the write that
    // follows.
    std::filesystem::create_directories(std::filesystem::path(rtl::StringToUtf8(s.fileName)).parent_path(), ec);
    rtl::WriteFileAtomically(s.fileName, bytes);
    // Only after the write: if that raises, fileBytes still describes the old file.
    s.fileBytes = std::move(bytes);
  }
  s.changed = false;
}

// Drops the tree with its unsaved changes and any load error. Keys still held by callers are
// marked deleted first, as they no longer belong to the registry. The next RegistryRoot call for a
// known root works out the file name again and reloads.
void ResetRegistry() {
  Store& s = TheStore();
  s.tree.CurrentUser->MarkDeleted();
  s.tree.LocalMachine->MarkDeleted();
  s = Store();
}

}  // namespace win
