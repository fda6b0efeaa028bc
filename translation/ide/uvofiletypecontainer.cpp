#include "translation/ide/uvofiletypecontainer.h"

#include <memory>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/ide/uvoresdllmarker.h"
#include "translation/model/uvointlpars.h"

namespace uvohost {

using uvobase::PAnsiChar;
using uvobase::TIntlParser;

namespace {

// The unit's own tokenizer, kept between scans so that its buffer is reused.
std::unique_ptr<TIntlParser> GParser;

// The text of the next brace comment after From (the last token found), or
// false when there is none; From moves onto its closing brace.
bool NextBraceComment(TIntlParser& Parser, PAnsiChar& From, AnsiString& Text) {
  const PAnsiChar opening = Parser.FindSingleToken("{", From + 1, false, false, false);
  if (opening == nullptr) return false;
  const PAnsiChar closing = Parser.FindSingleToken("}", opening + 1, false, false, false);
  if (closing == nullptr) return false;
  Text.assign(opening + 1, closing);
  From = closing;
  return true;
}

// The text of the next comment after From, in braces or, for a path that
// holds "}", between "(*" and "*)"; false when there is none. From moves
// onto the comment's last character.
bool NextPathComment(TIntlParser& Parser, PAnsiChar& From, AnsiString& Text) {
  const PAnsiChar opening = Parser.FindToken({"{", "(*"}, From + 1, false, false, false, uvobase::esaNextToken);
  if (opening == nullptr) return false;
  if (Parser.ArrayIndex() == 0) {
    From = opening - 1;
    return NextBraceComment(Parser, From, Text);
  }
  const PAnsiChar closing = Parser.FindSingleToken("*)", opening + 2, false, false, false);
  if (closing == nullptr) return false;
  Text.assign(opening + 2, closing);
  From = closing + 1;
  return true;
}

}  // namespace

TFileTypeContainer::TFileTypeContainer(const ComPtr<IUVOFileType>& AFileType, const String& AProjName,
                                       const std::string& ASource)
    : FFileType(AFileType), FProjName(AProjName) {
  ScanMarkedFiles(ASource);
}

String TFileTypeContainer::GetFile(Integer Index) const {
  return Index >= 0 && Index < FFileList.Count() ? FFileList.Strings(Index) : String();
}

void TFileTypeContainer::ScanMarkedFiles(const std::string& Source) {
  FFileList.Clear();
  if (!GParser) return;
  TIntlParser& parser = *GParser;
  const String dir = ExtractFilePath(FProjName);
  if (parser.InitParser(FProjName, false, Source.c_str()) == nullptr) return;
  parser.SetShowErrors(false);
  // The generator writes the same marks into the library source of either
  // edition, so they are read as plain text: neither the Object Pascal rule
  // that a brace opens a comment nor the C++ rules of literals apply.
  parser.SetIsSourceCode(false);
  const String typeName = FFileType->GetName();
  PAnsiChar at = parser.MemStart();
  while ((at = parser.FindSingleToken(kResDLLMarkerToken, at, false, false, false)) != nullptr) {
    AnsiString name;
    if (!NextBraceComment(parser, at, name)) break;
    // A compiler directive between a mark and its type name belongs to the
    // code around the marks.
    if (name.starts_with('$') && !NextBraceComment(parser, at, name)) break;
    AnsiString file;
    if (!NextPathComment(parser, at, file)) break;
    if (SameText(Utf8ToString(name), typeName)) FFileList.Add(dir + Utf8ToString(file));
    ++at;
  }
}

namespace uvofiletypecontainer {

void Initialize() {
  GParser = std::make_unique<TIntlParser>();
}

void Finalize() {
  GParser.reset();
}

}  // namespace uvofiletypecontainer

}  // namespace uvohost
