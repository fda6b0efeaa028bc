/*
 * Picks the object through which an open document's comments are read and edited, and supplies a
 * fallback that scans the text itself. The scan works on a snapshot and reports byte offsets into
 * it, while the edit methods write to the live buffer, so offsets hold only until the text
 * changes. After an edit, later positions have to be adjusted or scanned again.
 */
#include "platform/hostkit/addins/moduleintf.h"

#include "platform/hostkit/addins/scanner.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

bool IsCFamily(const String& FileName) {
  const String ext = rtl::LowerCase(rtl::ExtractFileExt(FileName));
  return ext == u".c" || ext == u".cpp" || ext == u".h" || ext == u".hpp" || ext == u".cc";
}

// Offset past a comment that starts at From, or npos when none starts there.
std::size_t CommentEnd(const std::string& Text, std::size_t From) {
  const auto closeAfter = [&](std::string_view Closer, std::size_t Skip) {
    const std::size_t at = Text.find(Closer, From + Skip);
    return at == std::string::npos ? std::string::npos : at + Closer.size();
  };
  const char c = Text[From];
  const char next = From + 1 < Text.size() ? Text[From + 1] : '\0';
  if (c == '{') return closeAfter("}", 1);
  if (c == '(' && next == '*') return closeAfter("*)", 2);
  if (c == '/' && next == '*') return closeAfter("*/", 2);
  if (c == '/' && next == '/') {
    // The line break stays outside the comment, so replacing the comment keeps the line structure.
    const std::size_t eol = Text.find_first_of("\r\n", From);
    return eol == std::string::npos ? Text.size() : eol;
  }
  return std::string::npos;
}

class TSourceUpdater : public rtl::TInterfaced<IToDoUpdater> {
 public:
  explicit TSourceUpdater(ComPtr<IWQEModule> Module) : module_(std::move(Module)) {}

  void ParseItems(const TToDoCommentProc& Callback) override {
    TDocModule* doc = Doc();
    if (!doc) return;
    // The editor may replace the text while the parse thread reads it.
    const std::string text = doc->TextSnapshot();
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\'' || c == '"') {
        // A line break also ends a literal, so a stray quote hides no more than the rest of its
        // line. A doubled quote, as in 'it''s', reads as two adjacent literals.
        const std::size_t close = text.find_first_of(c == '\'' ? "'\r\n" : "\"\r\n", i + 1);
        i = close == std::string::npos ? text.size() : close + 1;
        continue;
      }
      const std::size_t end = CommentEnd(text, i);
      if (end == std::string::npos) {
        ++i;
        continue;
      }
      // The view points into the local snapshot, so the callback must copy whatever it keeps. For
      // "x {a}" it gets "{a}" and offset 2.
      Callback(std::string_view(text).substr(i, end - i), static_cast<Integer>(i));
      i = end;
    }
  }
  void AddText(Integer Position, const String& Text, Integer) override {
    // Equal start and end replace nothing, which makes this a pure insertion.
    if (TDocModule* doc = Doc()) WriteEditBuffer(*doc, Position, Position, rtl::StringToUtf8(Text));
  }
  void DeleteText(Integer Start, Integer End, Integer) override {
    if (TDocModule* doc = Doc()) WriteEditBuffer(*doc, Start, End, {});
  }
  void UpdateText(Integer Start, Integer End, const String& Text, Integer) override {
    if (TDocModule* doc = Doc()) WriteEditBuffer(*doc, Start, End, rtl::StringToUtf8(Text));
  }
  void MakeComment(String& Text) override {
    Text = IsCFamily(module_->GetFileName()) ? u"/* " + Text + u" */" : u"{ " + Text + u" }";
  }

 private:
  // Null for a module of another class, in which case scanning and editing do nothing.
  TDocModule* Doc() const { return dynamic_cast<TDocModule*>(module_.get()); }

  const ComPtr<IWQEModule> module_;
};

}  // namespace

ComPtr<rtl::IInterface> GetModuleIntf(const String& FileName) {
  const auto modules = QuorvanIDEServices.Query<IWQEModuleServices>();
  const ComPtr<IWQEModule> module = modules ? modules->FindModule(FileName) : nullptr;
  if (!module) return nullptr;
  // The document's own handler goes first, so it wins over an updater registered for the file
  // name.
  if (auto* doc = dynamic_cast<TDocModule*>(module.get()))
    if (ComPtr<rtl::IInterface> handler = doc->CodeManagerHandler()) return handler;
  if (TBaseCreateUpdaters* updaters = FindCreateUpdaters(FileName)) return updaters->CreateModuleUpdater(module);
  return ComPtr<rtl::IInterface>(ComPtr<IToDoUpdater>(rtl::MakeInterfaced<TSourceUpdater>(module)));
}

}  // namespace hostkit
