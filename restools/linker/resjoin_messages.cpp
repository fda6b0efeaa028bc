#include "restools/linker/resjoin_messages.h"

#include <utility>

#include "restools/linker/resjoin_errors.h"

namespace resjoin {

namespace {

constexpr int kFirstMessage = 7200;
constexpr int kLastMessage = 7572;
constexpr std::size_t kLongFileName = 380;
constexpr std::size_t kShortFileName = 381;
constexpr std::size_t kMaxText = 765;
constexpr std::size_t kMaxMessage = 620;  // behind the kind's prefix

bool Known(int number) {
  return number >= kFirstMessage && number <= kLastMessage;
}

// At most Count bytes of Text, never splitting a UTF-8 sequence.
std::string_view CutUtf8(std::string_view text, std::size_t count) {
  if (text.size() <= count) return text;
  while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  return text.substr(0, count);
}

}  // namespace

std::int32_t KindOf(int number) {
  if (number >= 7552) return RESJOIN_FATAL;
  if (number >= 7440) return RESJOIN_ERROR;
  if (number >= 7360) return RESJOIN_WARNING;
  return RESJOIN_INFORMATION;
}

std::string ShortFileName(std::string_view fileName) {
  if (fileName.size() <= kLongFileName) return std::string(fileName);
  std::string shortName(fileName.size() > 1 && fileName[1] == ':' ? fileName.substr(0, 2) : std::string_view());
  shortName += ".../";
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  const std::size_t room = kShortFileName - shortName.size();
  const std::string_view stem = CutUtf8(name.substr(0, name.size() - extension.size()), room);
  shortName += stem;
  if (extension.size() <= room - stem.size()) shortName += extension;
  return shortName;
}

void TMessages::Plain(int number, std::initializer_list<rtl::TVarRec> args) const {
  const rtl::StringView text = MessageText(number);
  if (!verbose_ || !Known(number) || text.empty()) return;
  Send(rtl::Format(text, args), KindOf(number), static_cast<std::uint32_t>(number));
}

void TMessages::Line(rtl::StringView text) const {
  if (verbose_) Send(text, RESJOIN_INFORMATION, 0);
}

std::int32_t TMessages::Report(int number, std::string_view fileName, std::initializer_list<rtl::TVarRec> args,
                               std::uint32_t recordNumber) const {
  if (!Known(number)) return 0;
  const rtl::String text = rtl::Format(MessageText(number), args);
  const rtl::String wrapped = fileName.empty()
                                  ? rtl::Format(MessageText(mWrapped), {text})
                                  : rtl::Format(MessageText(mWrappedFile), {text, ShortFileName(fileName)});
  return Send(wrapped, KindOf(number), recordNumber != 0 ? recordNumber : static_cast<std::uint32_t>(number));
}

void TMessages::Record(int number, std::string_view fileName) {
  if (pending_.Number == 0) pending_ = TPendingError{number, ShortFileName(fileName)};
}

void TMessages::Fail(int number, std::string_view fileName) {
  Record(number, fileName);
  throw EAbort();
}

std::int32_t TMessages::ReportPending() {
  if (pending_.Number == 0) return 0;
  const TPendingError error = std::exchange(pending_, TPendingError());
  return Report(error.Number, error.FileName);
}

std::int32_t TMessages::Send(rtl::StringView text, std::int32_t kind, std::uint32_t number) const {
  const std::string body = rtl::StringToUtf8(text);
  std::string message = kind == RESJOIN_FATAL || kind == RESJOIN_ERROR ? "Error: "
                        : kind == RESJOIN_WARNING                      ? "Warning: "
                                                                       : "";
  message += CutUtf8(CutUtf8(body, kMaxText), kMaxMessage);
  const TResjoinMessage record{message.c_str(), kind, {0, 0, 0}, kind == RESJOIN_INFORMATION ? nullptr : &number};
  return table_.Message(&record);
}

}  // namespace resjoin
