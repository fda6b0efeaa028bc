/*
 * Holds the token bookkeeping shared by text scanners, the deferred editing of a module's source,
 * and the registry of updater factories. StartScannerString resets the state before the derived
 * scanner reads its first token. Edits are only queued until Commit writes them back in one step,
 * and factories are searched in the order they registered.
 */
#include "platform/hostkit/addins/scanner.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// Built on first use, so a factory may register during static initialization. The list holds plain
// pointers and owns nothing: a factory must unregister before it is destroyed.
std::vector<TBaseCreateUpdaters*>& CreateUpdatersList() {
  static std::vector<TBaseCreateUpdaters*> list;
  return list;
}

unsigned char AsciiUpper(char c) {
  return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

void TScanner::StartScannerString(std::string_view Text) {
  text_.assign(Text);
  cursor_ = 1;
  SetToken(0, 1, 1);
  ScannerStarted();
}

void TScanner::StopScanner() {
  text_.clear();
  cursor_ = 1;
  SetToken(0, 1, 1);
}

std::string_view TScanner::GetTokenIdent() const {
  // Positions are 1-based: in "ab cd" a token from 4 to 6 gives substr(3, 2), "cd". The view
  // points into text_ and must not outlive it.
  const auto start = static_cast<std::size_t>(std::max(tokenStart_ - 1, 0));
  if (start >= text_.size()) return {};
  return std::string_view(text_).substr(start, static_cast<std::size_t>(GetTokenLength()));
}

bool TScanner::TokenIdentEq(std::string_view Ident) const {
  const std::string_view token = GetTokenIdent();
  return token.size() == Ident.size() && std::equal(token.begin(), token.end(), Ident.begin(),
                                                    [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
}

void TCodeUpdater::AddBySection(Integer, Integer Position, const std::string& Text, const void*, Integer) {
  pending_.push_back({Position, Position, Text});
}

void TCodeUpdater::DeleteBySection(Integer, Integer Start, Integer End) {
  pending_.push_back({Start, End, {}});
}

void TCodeUpdater::Commit() {
  if (pending_.empty()) return;
  std::string text = source_.Text();
  const auto clamp = [&text](Integer p) {
    // The text is captured by reference, so -1 means the end as the edits so far have left it.
    return p < 0 ? text.size() : std::min(static_cast<std::size_t>(p), text.size());
  };
  for (const TEdit& edit : pending_) {
    const std::size_t start = clamp(edit.Start);
    const std::size_t end = std::max(start, clamp(edit.End));
    text.replace(start, end - start, edit.Text);
  }
  pending_.clear();
  source_.SetText(std::move(text));
  source_.SetModified(true);
}

void RegisterCreateUpdaters(TBaseCreateUpdaters* Updaters) {
  CreateUpdatersList().push_back(Updaters);
}

void UnregisterCreateUpdaters(TBaseCreateUpdaters* Updaters) {
  std::erase(CreateUpdatersList(), Updaters);
}

TBaseCreateUpdaters* FindCreateUpdaters(const String& FileName) {
  for (TBaseCreateUpdaters* updaters : CreateUpdatersList())
    if (updaters->CanHandleFile(FileName)) return updaters;
  return nullptr;
}

}  // namespace hostkit
