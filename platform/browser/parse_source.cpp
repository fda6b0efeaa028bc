#include "platform/browser/parse_source.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <type_traits>

#include "platform/rtl/utf8.h"

namespace browser {

namespace {

constexpr char16_t kFirstPrivate = 0xE000;
constexpr char16_t kLastPrivate = 0xF8FF;

// Characters the parser would replace, though a page may hold them.
constexpr bool IsControl(char16_t C) {
  return (C >= 0x01 && C <= 0x08) || C == 0x0B || (C >= 0x0E && C <= 0x1F) || (C >= 0x7F && C <= 0x9F);
}

// ASCII that the parser may see as it stands, but for a "<", which may
// start a server block: looked up, as every character of a page is asked.
constexpr std::array<bool, 0x80> kPlain = [] {
  std::array<bool, 0x80> plain{};
  for (char16_t c = 0; c < 0x80; ++c) plain[c] = c != '<' && !IsControl(c);
  return plain;
}();

template <class Unit>
bool IsPlain(Unit C) {
  const auto c = static_cast<std::make_unsigned_t<Unit>>(C);
  return c < 0x80 && kPlain[c];
}

}  // namespace

// A server comment "<%-- --%>" ends only at its own close; in the page's
// UTF-16 or its UTF-8 alike.
template <class Unit>
std::size_t BlockEnd(std::basic_string_view<Unit> Html, std::size_t From) {
  static constexpr Unit kComment[] = {'<', '%', '-', '-'};
  static constexpr Unit kCommentClose[] = {'-', '-', '%', '>'};
  static constexpr Unit kClose[] = {'%', '>'};
  const bool comment = Html.substr(From, 4) == std::basic_string_view<Unit>(kComment, 4);
  const std::basic_string_view<Unit> close = comment ? std::basic_string_view<Unit>(kCommentClose, 4)
                                                     : std::basic_string_view<Unit>(kClose, 2);
  const std::size_t at = Html.find(close, From + (comment ? 4 : 2));
  return at == std::basic_string_view<Unit>::npos ? at : at + close.size();
}

std::size_t ServerBlockEnd(rtl::StringView Html, std::size_t From) {
  return BlockEnd(Html, From);
}

ParseSource::ParseSource(rtl::StringView Html) {
  Read(Html);
}

ParseSource::ParseSource(std::string_view Utf8) {
  Read(Utf8);
}

template <class Unit>
void ParseSource::Read(std::basic_string_view<Unit> Html) {
  constexpr bool utf8 = sizeof(Unit) == 1;
  ChooseMarker(Html);
  utf8_.reserve(Html.size() + (utf8 ? 0 : Html.size() / 4));
  char buf[4];
  TUnclosed unclosed;
  // The run the next character continues, when it has this width and stands here.
  std::uint32_t stride = 0;
  std::size_t nextPage = std::size_t(-1);
  // The characters from Page to End, Width bytes each, are appended next: in
  // the last run when they go on with it.
  const auto mapRun = [&](std::uint32_t Width, std::size_t Page, std::size_t End) {
    if (Width != stride || Page != nextPage) {
      runs_.push_back({static_cast<std::uint32_t>(utf8_.size()), static_cast<std::uint32_t>(Page), Width});
      stride = Width;
    }
    nextPage = End;
  };
  // The page's characters are counted in UTF-16 units, whatever it is read from.
  std::size_t page = 0;
  for (std::size_t i = 0; i < Html.size();) {
    // A run of ASCII that may start nothing the parser must not see, each
    // character one byte: copied at once, in one run.
    std::size_t plain = i;
    // A "<" opens a server block only when "%" follows.
    while (plain < Html.size() &&
           (IsPlain(Html[plain]) || (Html[plain] == '<' && (plain + 1 == Html.size() || Html[plain + 1] != '%'))))
      ++plain;
    if (plain > i) {
      mapRun(1, page, page + plain - i);
      const std::size_t at = utf8_.size();
      utf8_.resize(at + plain - i);
      std::transform(Html.begin() + static_cast<std::ptrdiff_t>(i), Html.begin() + static_cast<std::ptrdiff_t>(plain),
                     utf8_.begin() + static_cast<std::ptrdiff_t>(at), [](Unit c) { return static_cast<char>(c); });
      page += plain - i;
      i = plain;
      continue;
    }
    if (const std::size_t end = OpaqueEnd(Html, i, unclosed); end != i) {
      rtl::String original;
      if constexpr (utf8) {
        original = rtl::Utf8ToString(Html.substr(i, end - i));
      } else {
        original = Html.substr(i, end - i);
      }
      AppendOpaque(original, page);
      nextPage = std::size_t(-1);
      page += original.size();
      i = end;
      continue;
    }
    char32_t code = 0;
    std::size_t read = 0;
    if constexpr (utf8) {
      const auto* at = reinterpret_cast<const unsigned char*>(Html.data()) + i;
      const rtl::TUtf8Char c = rtl::DecodeUtf8Char(at, reinterpret_cast<const unsigned char*>(Html.data()) + Html.size());
      code = c.Code;
      read = c.Length;
    } else {
      const char16_t* at = Html.data() + i;
      code = rtl::NextCode(at, Html.data() + Html.size());
      read = static_cast<std::size_t>(at - (Html.data() + i));
    }
    const std::size_t units = code >= 0x10000 ? 2 : 1;
    const std::size_t n = static_cast<std::size_t>(rtl::EncodeUtf8Char(buf, code) - buf);
    mapRun(static_cast<std::uint32_t>(n / units), page, page + units);
    utf8_.append(buf, n);
    page += units;
    i += read;
  }
  Map(runs_, utf8_.size(), page, 0);
}

template <class Unit>
void ParseSource::ChooseMarker(std::basic_string_view<Unit> Html) {
  std::bitset<kLastPrivate - kFirstPrivate + 1> used;
  // Few pages hold a private character: a loop without an early exit, which
  // the compiler makes a few wide comparisons, tells first whether one may.
  unsigned any = 0;
  for (std::size_t i = 0; i < Html.size(); ++i) {
    const auto c = static_cast<std::make_unsigned_t<Unit>>(Html[i]);
    if constexpr (sizeof(Unit) == 1) {
      any |= static_cast<unsigned>(c == 0xEE) | static_cast<unsigned>(c == 0xEF);
    } else {
      any |= static_cast<unsigned>(static_cast<char16_t>(c - kFirstPrivate) <= kLastPrivate - kFirstPrivate);
    }
  }
  for (std::size_t i = 0; any != 0 && i < Html.size(); ++i) {
    char32_t c = static_cast<std::make_unsigned_t<Unit>>(Html[i]);
    // In UTF-8 the private characters take three bytes, after EE or EF.
    if constexpr (sizeof(Unit) == 1) {
      if (c != 0xEE && c != 0xEF) continue;
      const auto* at = reinterpret_cast<const unsigned char*>(Html.data()) + i;
      c = rtl::DecodeUtf8Char(at, reinterpret_cast<const unsigned char*>(Html.data()) + Html.size()).Code;
    }
    if (c >= kFirstPrivate && c <= kLastPrivate) used.set(c - kFirstPrivate);
  }
  for (char16_t c = kFirstPrivate; c <= kLastPrivate && marker_ == 0; ++c) {
    if (!used.test(c - kFirstPrivate)) marker_ = c;
  }
  if (marker_ != 0) {
    char buf[4];
    markerUtf8_.assign(buf, rtl::EncodeUtf8Char(buf, marker_));
  }
}

template <class Unit>
std::size_t ParseSource::OpaqueEnd(std::basic_string_view<Unit> Html, std::size_t At, TUnclosed& Unclosed) const {
  if (marker_ == 0) return At;
  const auto c = static_cast<std::make_unsigned_t<Unit>>(Html[At]);
  if (c == '<' && At + 1 < Html.size() && Html[At + 1] == '%') {
    // Once a close is missing, no later block can find it either.
    bool& unclosed = At + 3 < Html.size() && Html[At + 2] == '-' && Html[At + 3] == '-' ? Unclosed.Comment : Unclosed.Block;
    const std::size_t end = unclosed ? std::size_t(-1) : BlockEnd(Html, At);
    if (end != std::size_t(-1)) return end;
    unclosed = true;
  }
  if constexpr (sizeof(Unit) == 1) {
    // The controls of U+0080 to U+009F take two bytes, C2 and the code;
    // no other byte above ASCII starts one.
    if (c >= 0x80) {
      const bool control = c == 0xC2 && At + 1 < Html.size() && static_cast<unsigned char>(Html[At + 1]) >= 0x80 &&
                           static_cast<unsigned char>(Html[At + 1]) <= 0x9F;
      return control ? At + 2 : At;
    }
  }
  return IsControl(c) ? At + 1 : At;
}

void ParseSource::AppendOpaque(rtl::StringView Original, std::size_t PageOffset) {
  // The same text gets the same marker, so that a start tag and its end tag
  // holding it still match.
  const auto [it, added] = indexes_.try_emplace(rtl::String(Original), opaque_.size());
  if (added) opaque_.emplace_back(Original);
  Map(runs_, utf8_.size(), PageOffset, 0);
  utf8_ += markerUtf8_;
  utf8_ += std::to_string(it->second);
  utf8_ += markerUtf8_;
}

void ParseSource::Map(std::vector<Run>& Runs, std::size_t Utf8, std::size_t Page, std::uint32_t Stride) {
  if (!Runs.empty()) {
    Run& last = Runs.back();
    const std::size_t bytes = Utf8 - last.Utf8;
    const bool goesOn = Stride == 0 ? last.Page == Page : bytes % Stride == 0 && last.Page + bytes / Stride == Page;
    if (last.Stride == Stride && goesOn) return;
    if (bytes == 0) Runs.pop_back();
  }
  Runs.push_back({static_cast<std::uint32_t>(Utf8), static_cast<std::uint32_t>(Page), Stride});
}

std::size_t ParseSource::RunAt(std::size_t Utf8Offset) const {
  // Nodes are mostly looked up in the order of the page.
  const auto holds = [&](std::size_t r) {
    return runs_[r].Utf8 <= Utf8Offset && (r + 1 == runs_.size() || Utf8Offset < runs_[r + 1].Utf8);
  };
  if (lastRun_ < runs_.size() && holds(lastRun_)) return lastRun_;
  if (lastRun_ + 1 < runs_.size() && holds(lastRun_ + 1)) return ++lastRun_;
  const auto it =
      std::upper_bound(runs_.begin(), runs_.end(), Utf8Offset, [](std::size_t o, const Run& r) { return o < r.Utf8; });
  lastRun_ = static_cast<std::size_t>(it - runs_.begin()) - 1;
  return lastRun_;
}

std::size_t ParseSource::PageOffset(std::size_t Utf8Offset) const {
  Utf8Offset = std::min(Utf8Offset, utf8_.size());
  return MappedOffset(cuts_ != nullptr ? Utf8Offset + cuts_->RemovedBefore(Utf8Offset) : Utf8Offset);
}

std::size_t ParseSource::MappedOffset(std::size_t Utf8Offset) const {
  const Run& run = runs_[RunAt(Utf8Offset)];
  return run.Page + (run.Stride == 0 ? 0 : (Utf8Offset - run.Utf8) / run.Stride);
}

void ParseSource::Apply(std::vector<Edit> Edits) {
  // Most come in the order of the page (the markers held back, tag by tag):
  // sorting them again would cost more than the edits.
  if (!std::is_sorted(Edits.begin(), Edits.end())) std::sort(Edits.begin(), Edits.end());
  // While cuts are kept, the runs map the text with the cuts put back: an
  // edit goes in there among the cuts at its place as the cuts kept move
  // with it.
  const auto mapped = [&](const Edit& E) {
    if (cuts_ == nullptr) return E.Offset;
    if (E.Removed > 0) return E.Offset + cuts_->RemovedBefore(E.Offset);
    return E.Offset == 0 ? 0 : E.Offset + cuts_->RemovedBefore(E.Offset - 1);
  };
  std::vector<Run> runs;
  std::size_t to = 0;  // in the text the new runs map
  // The bytes From to To the runs mapped, at the end.
  auto copy = [&](std::size_t From, std::size_t To) {
    if (From >= To) return;
    MapMoved(runs, to, From, To);
    to += To - From;
  };
  std::size_t from = 0;
  std::size_t edited = 0;  // in utf8_, past the last edit made
  for (const Edit& e : Edits) {
    if (e.Offset < edited) continue;  // overlapping: the first edit holds
    const std::size_t at = mapped(e);
    copy(from, at);
    if (!e.Text.empty()) {
      Map(runs, to, MappedOffset(at), 0);
      to += e.Text.size();
    }
    from = at + e.Removed;
    edited = e.Offset + e.Removed;
  }
  copy(from, runs_.back().Utf8);
  Map(runs, to, runs_.back().Page, 0);
  // The runs live through the parse, the load's peak: without the room
  // their growing left.
  runs.shrink_to_fit();
  EditText(Edits);
  runs_ = std::move(runs);
  lastRun_ = 0;
}

void ParseSource::EditText(const std::vector<Edit>& Edits) {
  std::string utf8;
  // Room for every edit's text at once: a string that outgrows its room
  // takes twice as much, and a page's text runs to megabytes.
  std::size_t room = utf8_.size();
  for (const Edit& e : Edits) room += e.Text.size();
  utf8.reserve(room);
  std::size_t from = 0;
  for (const Edit& e : Edits) {
    if (e.Offset < from) continue;
    utf8.append(utf8_, from, e.Offset - from);
    utf8 += e.Text;
    from = e.Offset + e.Removed;
  }
  utf8.append(utf8_, from);
  utf8_ = std::move(utf8);
}

void ParseSource::Uncut(std::vector<Edit> Edits) {
  // The runs map the text as it was before the cuts already.
  if (!std::is_sorted(Edits.begin(), Edits.end())) std::sort(Edits.begin(), Edits.end());
  EditText(Edits);
  cuts_ = nullptr;
}

void ParseSource::MapMoved(std::vector<Run>& Runs, std::size_t At, std::size_t From, std::size_t To) const {
  std::size_t r = RunAt(From);
  Map(Runs, At, MappedOffset(From), runs_[r].Stride);
  for (++r; r < runs_.size() && runs_[r].Utf8 < To; ++r) Map(Runs, At + runs_[r].Utf8 - From, runs_[r].Page, runs_[r].Stride);
}

void ParseSource::Remove(const std::vector<Cut>& Cuts, const CutsKept& Kept) {
  // The text is moved down over each cut: what is written never reaches
  // what is still to be read. The runs stay those of the text as it was.
  std::size_t to = 0;
  auto keep = [&](std::size_t From, std::size_t To) {
    if (From >= To) return;
    if (to != From) std::memmove(utf8_.data() + to, utf8_.data() + From, To - From);
    to += To - From;
  };
  std::size_t from = 0;
  for (const Cut& c : Cuts) {
    keep(from, c.Offset);
    from = c.Offset + c.Size;
  }
  keep(from, utf8_.size());
  // The text lives through the parse, the load's peak: without the room it
  // had.
  utf8_.resize(to);
  utf8_.shrink_to_fit();
  if (!Cuts.empty()) cuts_ = &Kept;
}

std::string ParseSource::InertComment() const {
  if (markerUtf8_.empty()) return {};
  return "<!--" + markerUtf8_ + markerUtf8_ + "-->";
}

bool ParseSource::IsInert(std::string_view CommentText) const {
  return !markerUtf8_.empty() && CommentText.size() == 2 * markerUtf8_.size() && CommentText.starts_with(markerUtf8_) &&
         CommentText.ends_with(markerUtf8_);
}

rtl::String ParseSource::Restore(std::string_view Utf8) const {
  if (opaque_.empty() || Utf8.find(markerUtf8_) == std::string_view::npos) return rtl::Utf8ToString(Utf8);
  rtl::String out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = Utf8.find(markerUtf8_, from);
    if (open == std::string_view::npos) break;
    const std::size_t digits = open + markerUtf8_.size();
    const std::size_t close = Utf8.find(markerUtf8_, digits);
    if (close == std::string_view::npos) break;
    std::size_t index = 0;
    bool number = close > digits;
    for (std::size_t i = digits; i < close && number; ++i) {
      number = Utf8[i] >= '0' && Utf8[i] <= '9';
      index = index * 10 + static_cast<std::size_t>(Utf8[i] - '0');
    }
    if (!number || index >= opaque_.size()) {
      // A marker whose number the parser cut off: the text around it stays.
      rtl::AppendUtf8(out, Utf8.substr(from, digits - from));
      from = digits;
      continue;
    }
    rtl::AppendUtf8(out, Utf8.substr(from, open - from));
    out += opaque_[index];
    from = close + markerUtf8_.size();
  }
  rtl::AppendUtf8(out, Utf8.substr(from));
  return out;
}

}  // namespace browser
