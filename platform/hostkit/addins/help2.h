// Help 2: help collections registered under namespaces, their indexes
// queried through a session, and Document Explorer, the program that shows
// them, driven through its automation interface. Neither exists here: the
// runtime is a small contract (IHelp2Runtime) that the host installs and
// tests fake.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

// One topic an index query found.
struct THelp2Topic {
  String Title;
  String URL;
  String Location;
  Integer Rank = 0;
};

using THelp2TopicList = std::vector<THelp2Topic>;

// A session on one collection; queries its indexes.
class IHxSession {
 public:
  virtual ~IHxSession() = default;
  virtual void Initialize(const String& CollectionURL) = 0;
  // The topics of Keyword in the index named IndexName, filtered by Filter
  // (empty: no filter); none when the index gives no list at all.
  virtual std::optional<THelp2TopicList> Query(const String& Keyword, const String& IndexName,
                                               const String& Filter) = 0;
};

// What Document Explorer calls back on its owner.
class IVsHelpOwner {
 public:
  virtual ~IVsHelpOwner() = default;
  // Brings the window Handle to the foreground (nothing for 0).
  virtual void BringHelpToForeground(std::intptr_t Handle) = 0;
  // The Document Explorer object the owner works with.
  virtual class IVsHelp* GetCurrentHelpObject() = 0;
};

// Document Explorer's automation interface. Its operations raise
// rtl::Exception for a failed automation call.
class IVsHelp {
 public:
  virtual ~IVsHelp() = default;
  virtual void SetCollection(const String& URL, const String& Filter) = 0;
  virtual String GetCollection() = 0;
  // Reading the help object tells whether the program still answers.
  virtual void GetHelpObject() = 0;
  virtual IHxSession* GetHxSession() = 0;
  virtual void DisplayTopicFromURL(const String& URL) = 0;
  // The topic an index entry such as a context link leads to.
  virtual void DisplayTopicFromKeyword(const String& Keyword) = 0;
  virtual void SyncContents(const String& URL) = 0;
  virtual void Contents() = 0;
  virtual void Index() = 0;
  virtual void Search() = 0;
  virtual String GetFilter() = 0;
  virtual void SetFilter(const String& Value) = 0;
  virtual void Close() = 0;
  virtual void SetHelpOwner(IVsHelpOwner* Owner) = 0;
};

// Document Explorer's search that starts with a text; not every version has
// it.
class IVsHelpTextSearch {
 public:
  virtual ~IVsHelpTextSearch() = default;
  virtual void SearchEx(const String& Text) = 0;
};

// The Help 2 runtime of the machine: the COM classes, the registry and the
// registered namespaces.
class IHelp2Runtime {
 public:
  virtual ~IHelp2Runtime() = default;
  // A new object of the COM class; none when the class cannot be made.
  virtual std::shared_ptr<IVsHelp> CreateDocExplorer(const rtl::TGUID& ClassID) = 0;
  // The default value of HKEY_CLASSES_ROOT\CLSID\<ClassID>\LocalServer32;
  // none when the key does not open.
  virtual std::optional<String> LocalServer(const rtl::TGUID& ClassID) = 0;
  // The registered namespaces, in the registry walker's order.
  virtual std::vector<String> RegisteredNamespaces() = 0;
  virtual std::shared_ptr<IHxSession> CreateSession() = 0;
};

// The runtime the host installed; none when Help 2 is missing.
IHelp2Runtime* Help2Runtime();
void SetHelp2Runtime(IHelp2Runtime* Runtime);

}  // namespace hostkit
