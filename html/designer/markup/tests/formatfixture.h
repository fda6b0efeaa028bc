// Format Document without the code editor: the page is built as the command
// builds it (decoding, no layout recorded, server markup on, tag names as
// written) and written by the formatter in the settings given, every name in
// it the page's own.
#pragma once

#include <functional>
#include <string>

#include "html/designer/markup/htmlformatter.h"
#include "html/designer/markup/mldombuilder.h"

namespace markdesk::formattest {

struct TFormatSettings {
  Integer indentSize = 2;
  TIndentType indentType = itSpace;
  Integer wrapCol = 250;
  TNameCase tagCase = ncLower;
  TNameCase attrCase = ncLower;
};

// Builds Page (the file's bytes, in whatever encoding they are) into
// Builder as the command does, with Manager's symbols.
inline void BuildAsFormatDocument(const std::string& Page, markup::TMLSymbolManager& Manager, TMLDOMBuilder& Builder) {
  Manager.SetIsASPEnabled(true);
  Manager.SetTagCase(markup::tcAsWritten);
  Builder.SetMLSymbolManager(&Manager);
  rtl::TStringStream file{std::string_view(Page)};
  Builder.BuildDOM(&file, u"page.aspx");
}

// Builds Page as the command does and writes it with Writer, made over the
// document.
template <class TWriter>
std::string WriteAsFormatDocument(const std::string& Page, const std::function<void(TWriter&)>& Setup) {
  markup::TMLSymbolManager manager;
  TMLDOMBuilder builder;
  BuildAsFormatDocument(Page, manager, builder);
  TWriter writer(&builder.DOM());
  Setup(writer);
  return writer.GetOutputText();
}

inline std::string FormatDocument(const std::string& Page, const TFormatSettings& Settings = {}) {
  return WriteAsFormatDocument<THTMLFormatter>(Page, [&](THTMLFormatter& formatter) {
    formatter.IndentSize = Settings.indentSize;
    formatter.IndentType = Settings.indentType;
    formatter.WrapCol = Settings.wrapCol;
    formatter.TagCase = Settings.tagCase;
    formatter.AttrCase = Settings.attrCase;
    formatter.WriteProprietaryAttrs = true;
  });
}

}  // namespace markdesk::formattest
