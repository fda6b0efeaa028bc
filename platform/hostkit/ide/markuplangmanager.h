// The host's code completion for markup files: which files it reads as
// markup, which tag the caret of an edit buffer stands in, with its attributes as written, the schema's entry
// for it, and writing an attribute's new value into the text where the old
// one stands. It reads the text with the host's markup parser.
#pragma once

#include <vector>

#include "platform/hostkit/core/modules.h"
#include "platform/markup/mlparser.h"

namespace hostkit {

class TMarkupLanguageManager {
 public:
  markup::TMLSymbolManager& SymbolManager() { return symbols_; }

  // Whether the manager reads FileName as markup: its extension is one of a
  // markup language the manager knows (HTML and server pages, XML and the
  // languages written in it), letter case ignored.
  bool AcceptsFileName(rtl::StringView FileName) const;

  // Reads Buffer from its start up to its cursor: the tag the cursor stands
  // in (between its "<" and its ">") becomes the current tag; none when the
  // cursor stands outside every tag. Does nothing while locked.
  void ParseFromCursor(const TDocModule& Buffer);
  bool HasCurrentTag() const { return !tagName_.empty(); }
  // The current tag's name as written, and the schema's entry for it (for a
  // name the schema does not know, the name alone).
  const String& CurrentTagName() const { return tagName_; }
  ComPtr<markup::IWQEMLTag> GetCurrentTag() const { return tag_; }
  // Code completion in a text that is not a whole page (the tag editor's)
  // names the tag it is inside of.
  void SetCurrentTag(const ComPtr<markup::IWQEMLTag>& Tag);
  ComPtr<markup::IWQEMLTag> GetTagFromName(rtl::StringView Name) const { return symbols_.GetTagFromHashList(Name); }
  // The current tag's attribute as written (the last of two of the same
  // name, letter case ignored); none when the tag does not have it.
  const markup::TMLAttributeInfo* GetCurrentAttribute(rtl::StringView Name) const;
  String GetCurrentAttributeValue(rtl::StringView Name) const;
  // Writes Value for the current tag's attribute Name into Buffer, as one
  // undoable edit: over the old value, in the quotes it was written in (in
  // double quotes where it had none), or as a new attribute at the end of
  // the tag. Quotes of the kind around the value are written as character
  // references. The current tag is read again afterwards.
  void WriteAttributeValue(TDocModule& Buffer, const String& Name, const String& Value);

  // While locked, moves of the caret do not change the current tag.
  void Lock() { ++lock_; }
  void Unlock() { --lock_; }
  bool Locked() const { return lock_ > 0; }

 private:
  markup::TMLSymbolManager symbols_;
  String tagName_;
  ComPtr<markup::IWQEMLTag> tag_;
  Integer tagStart_ = 0;
  Integer tagEnd_ = 0;
  std::vector<markup::TMLAttributeInfo> attributes_;
  Integer lock_ = 0;
};

// The host's one manager.
TMarkupLanguageManager& MarkupLanguageManager();

}  // namespace hostkit
