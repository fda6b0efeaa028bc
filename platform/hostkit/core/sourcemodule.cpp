/*
 * Opens files as modules of the running host and closes them by name. OpenFile returns a module
 * that is already open, else asks the handler found for the file, else falls back on
 * OpenSourceModule. That one reads the file, converts its text to UTF-8 and hands the new module
 * to the module services. Without module services, opening gives null and closing gives false.
 */
#include "platform/hostkit/core/sourcemodule.h"

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/openhandlers.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace hostkit {

namespace {

// The host's notify code of a file it opened.
constexpr Integer kFileOpened = 1;

ComPtr<IWQEModuleServices> ModuleServices() {
  ComPtr<IWQEModuleServices> services;
  // The result is not needed here, as callers test the pointer itself.
  rtl::Supports(QuorvanIDEServices, &services);
  return services;
}

}  // namespace

void TSourceModule::AddToProject(const ComPtr<ICustomProject>& Project) {
  // A project of another class is left alone, and a file already in the project is not added
  // twice.
  if (auto* project = dynamic_cast<TCustomProject*>(Project.get()))
    if (!project->FileInProject(FileName())) project->AddModule(FileName(), String());
}

ComPtr<IWQEModule> OpenFile(const String& FileName, bool Show, bool, const ComPtr<IWQEModule>& DocModule) {
  const ComPtr<IWQEModuleServices> services = ModuleServices();
  if (!services) return nullptr;
  // A file already open comes back at once: no handler is asked and no notifier told.
  if (ComPtr<IWQEModule> open = services->FindModule(FileName)) return open;
  TFileOpenHandler* handler = FindFileOpenHandler(FileName);
  const ComPtr<IWQEModule> opened =
      handler ? handler->FileOpen(String(), FileName, DocModule, Show) : OpenSourceModule(FileName, DocModule);
  // The IDE notifiers hear of the file the host opened.
  if (THost* host = RunningHost(); host && opened)
    for (const ComPtr<rtl::IInterface>& notifier : host->Notifiers().Notifiers())
      if (const auto ide = notifier.Query<ide::IWQEIDENotifier>()) {
        bool cancel = false;
        // The file is open by now, so what a notifier puts in cancel has no effect.
        ide->FileNotification(kFileOpened, FileName, cancel);
      }
  return opened;
}

ComPtr<IWQEModule> OpenSourceModule(const String& FileName, const ComPtr<IWQEModule>& Owner) {
  const ComPtr<IWQEModuleServices> services = ModuleServices();
  // The mapped path is used for reading, while the module keeps FileName as the caller gave it.
  const String path = MapHostPath(FileName);
  if (!services || !rtl::FileExists(path)) return nullptr;
  const std::string bytes = rtl::ReadFileBytes(path);
  rtl::TStringStream stream{std::string_view(bytes)};
  const rtl::TStreamEncoding encoding = rtl::GetEncodingOfStream(stream);
  const std::size_t bom = rtl::EncodingPreambleLength(encoding, bytes);
  // This is a view into bytes, which must therefore live until the conversion below is done.
  const std::string_view body = std::string_view(bytes).substr(bom);
  std::string text;
  switch (encoding) {
    case rtl::TStreamEncoding::UTF8:
      text = body;
      break;
    case rtl::TStreamEncoding::Ansi:
      text = rtl::StringToUtf8(win::AnsiToString(body));
      break;
    case rtl::TStreamEncoding::UTF16LE:
    case rtl::TStreamEncoding::UTF16BE: {
      const bool little = encoding == rtl::TStreamEncoding::UTF16LE;
      String units;
      // Takes whole pairs only, so a body of 5 bytes gives two units and the odd last byte is
      // dropped.
      for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
        // Without the unsigned cast, a byte such as 0xE9 could be negative and spoil the other
        // half of the unit.
        const auto first = static_cast<unsigned char>(body[i]);
        const auto second = static_cast<unsigned char>(body[i + 1]);
        // The bytes 41 00 in little endian and 00 41 in big endian both give 0x0041, the letter A.
        units += static_cast<char16_t>(little ? first | second << 8 : second | first << 8);
      }
      text = rtl::StringToUtf8(units);
      break;
    }
  }
  const auto module = rtl::MakeInterfaced<TSourceModule>(FileName, std::move(text));
  // Encoding and owner are set before OpenModule, so the services receive a complete module.
  module->SetFileEncoding(path, encoding, bom > 0);
  module->SetOwningModule(Owner);
  if (auto* modules = dynamic_cast<TModuleServices*>(services.get()))
    modules->OpenModule(ComPtr<IWQEModule>(module.get()));
  return ComPtr<IWQEModule>(module.get());
}

bool TFileActionServices::CloseFile(const String& FileName) {
  const ComPtr<IWQEModuleServices> services = ModuleServices();
  const ComPtr<IWQEModule> module = services ? services->FindModule(FileName) : nullptr;
  return module && module->CloseModule(false);
}

bool TFileActionServices::OpenFile(const String& FileName) {
  // The qualified name is needed, since a plain OpenFile would find this member instead.
  return static_cast<bool>(hostkit::OpenFile(FileName, true, false, nullptr));
}

}  // namespace hostkit
