// A text's character references through the browser: the browser reads
// them as characters and writes characters back, so the page's text travels
// beside it as written, and the save spells the text the browser gives back
// as the page did wherever the two still agree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace markdesk {

// What each named character reference ("&copy;", "&copy", "&Tab;") reads as
// in text, to a browser, in UTF-32; a name no browser knows reads as itself.
using TReferenceReader = std::function<std::vector<std::u32string>(const std::vector<std::string>& References)>;

// Remembers what the reader said, so that each name is asked once.
class TReferenceReadings {
 public:
  explicit TReferenceReadings(TReferenceReader Reader = {}) : reader_(std::move(Reader)) {}

  // Asks the reader at once for those of References not known yet.
  void Learn(const std::vector<std::string>& References);
  // What Reference reads as; nullptr when it is not known.
  const std::u32string* Reading(std::string_view Reference) const;

 private:
  TReferenceReader reader_;
  std::unordered_map<std::string, std::u32string> known_;
};

// Saved, a text as the browser's markup writes it (UTF-8: its characters,
// "&amp;", "&lt;", "&gt;", "&nbsp;", "&#13;"; in an attribute's value
// "&quot;" and "&#39;" too), spelled as the page wrote it,
// Written, where the two agree: over the characters they begin with and end
// with alike, each reference the page wrote stays. What the user changed in
// between goes as the browser's markup writes it. A reference is never cut,
// and the page's spelling is kept only where the characters that follow
// leave it reading as it did ("&#32" before a digit the user typed would
// not). FollowedByText: more text comes right after in the output, so a
// reference written without ";" at the end would read on into it. Offset, a
// byte offset into Saved (or npos), moves with the text before it. A NUL the
// page wrote is dropped by a browser, or read as U+FFFD in svg and math
// (NulReadsAsReplacement): it stays where the text around it agrees; where
// Saved holds NULs, the browser kept the page's NULs, each as a character.
// InAttribute: the text is an attribute's value, where a browser reads a
// reference without ";" before a letter, a digit or "=" as written.
// CarriageReturnsHeld: the browser was given each carriage return of the
// page's text as a reference, and Saved holds it as a CR: a CR the page
// wrote, alone or before a line feed, or as a reference, reads as that CR.
std::string SpellAsWritten(std::string_view Written, std::string_view Saved, bool FollowedByText,
                           TReferenceReadings& Readings, std::size_t& Offset, bool NulReadsAsReplacement = false,
                           bool InAttribute = false, bool CarriageReturnsHeld = false);

// The bytes of the line feed Text begins with: "\n", "\r\n", or a reference
// a browser reads as a line feed; 0 where Text begins otherwise. A browser
// drops such a line feed right after the start tag of pre, listing and
// textarea.
std::size_t LeadingLineFeedSize(std::string_view Text, TReferenceReadings& Readings);

}  // namespace markdesk
