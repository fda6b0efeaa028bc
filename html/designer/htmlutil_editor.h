// The designer's access to the code editor's text and to the markup parser
// it formats with.
#pragma once

#include <string>

#include "platform/hostkit/core/modules.h"
#include "platform/markup/mlparser.h"

namespace hostkit {
class TEditView;
}

namespace markdesk {

using rtl::Integer;

// The editor buffer from Position to its end, as UTF-8: read in chunks of
// 2048 bytes until a read gives nothing.
std::string ReadFromEditReader(hostkit::IWQEEditReader* Reader, Integer Position);

// The designer's own symbol manager (server markup off until a caller turns
// it on), made on first use.
markup::TMLSymbolManager& LocalMLSymbolManager();
// Frees it; the next use makes a new one. Called as the designer unloads.
void FreeLocalMLSymbolManager();

// The host's source editor as the markup parser reads it.
rtl::ComPtr<markup::IMLSourceEditor> MLSourceEditor(const rtl::ComPtr<hostkit::IWQESourceEditor>& Editor);

// The first file editor of the open module FileName; none when it is not
// open.
rtl::ComPtr<hostkit::IWQEEditor> GetMarkupWQEEditor(const rtl::String& FileName);
// The code editor's view on top when it shows FileName; none.
hostkit::TEditView* TopEditViewOf(const rtl::String& FileName);

// The code-completion list is open on the user-interface thread: what the
// user types is not what they mean yet.
bool CompletionListShowing();

}  // namespace markdesk
