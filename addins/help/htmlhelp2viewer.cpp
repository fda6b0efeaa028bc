/*
 * Looks up keywords and context numbers in Help 2 collections and shows the topics found in
 * Document Explorer. The free functions answer questions on a new session each time, while the
 * viewer object keeps one Document Explorer, and its display methods reach it through
 * GetDocExplorer. UnderstandsKeyword remembers in FHelpIndex which index had a match, and
 * GetHelpStrings and ShowHelp then use that index, so the question has to come before them.
 * RegisterHelpViewer creates the viewer and hands it to the host's help manager;
 * UnregisterHelpViewer undoes both.
 */
#include "addins/help/htmlhelp2viewer.h"

#include <algorithm>

#include "addins/help/helpideshim.h"
#include "addins/help/topicsfound.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace htmlhelp2viewer {

using helpideshim::Trace;

namespace {

std::shared_ptr<THTMLHelp2Viewer> GViewer;

// Document Explorer takes this long to start or to change its collection.
constexpr rtl::Cardinal kDocExplorerWait = 1000;

const String kCollectionPrefix = u"ms-help://";

// The order is the search order: context index, associative index, keyword index. The first one
// with a match wins.
constexpr THtmlHelp2Index kIndexes[] = {hiFIndex, hiAIndex, hiKIndex};

void ErrorBox(const String& Message) {
  pantil::MessageDlg(Message, pantil::mtError, {pantil::mbOK}, 0);
}

// Does not return: the user sees the message, then rtl::Abort leaves the calling operation.
// Callers need no return after it.
[[noreturn]] void AbortWithMessage(const String& Text = String()) {
  ErrorBox(sNamespaceNotDefined + Text);
  rtl::Abort();
}

// An empty string does not count as digits, and neither does a signed number such as "-5".
bool IsAllDigits(const String& S) {
  return !S.empty() && std::all_of(S.begin(), S.end(), [](rtl::Char C) { return C >= u'0' && C <= u'9'; });
}

// The keyword "100" becomes "kvw5:100", the form under which context numbers are looked up.
String ContextLink(const String& Keyword) {
  return rtl::Format(u"%s:%s", {helpideshim::GetContextIDPrefix(), Keyword});
}

// Without a Help 2 runtime the list is empty, so every namespace then counts as not registered.
std::vector<String> RegisteredNamespaces() {
  hostkit::IHelp2Runtime* runtime = hostkit::Help2Runtime();
  return runtime ? runtime->RegisteredNamespaces() : std::vector<String>();
}

// The topics of Link in the index, on a new session of the namespace's
// collection; none when the index gives no list.
std::optional<hostkit::THelp2TopicList> QueryCollection(const String& Link, const String& NameSpace,
                                                        THtmlHelp2Index Index) {
  hostkit::IHelp2Runtime* runtime = hostkit::Help2Runtime();
  const std::shared_ptr<hostkit::IHxSession> session = runtime ? runtime->CreateSession() : nullptr;
  if (!session) return std::nullopt;
  session->Initialize(NameSpaceToCollection(NameSpace));
  return session->Query(Link, IndexName(Index), String());
}

// IsHelpInstalled shows an error box when it fails, so it is asked second and only for the
// product's own namespace.
bool IsProductWithoutHelp(const String& NameSpace) {
  return rtl::SameText(NameSpace, helpideshim::GetHelpNamespace()) && !IsHelpInstalled();
}

}  // namespace

// hiFIndex leaves the switch and shares the final return, which also covers a value outside the
// enumeration.
String IndexName(THtmlHelp2Index Index) {
  switch (Index) {
    case hiAIndex:
      return u"!DefaultAssociativeIndex";
    case hiKIndex:
      return u"!DefaultKeywordIndex";
    case hiFIndex:
      break;
  }
  return u"!DefaultContextWindowIndex";
}

// More than a query: each call that fails shows the error box, so callers can simply return
// without reporting anything.
bool IsHelpInstalled() {
  if (NameSpaceExists(helpideshim::GetHelpNamespace())) return true;
  ErrorBox(sNamespaceNotDefined);
  return false;
}

// Case does not matter in the comparison, and a blank name is never registered.
bool NameSpaceExists(const String& Name) {
  if (rtl::Trim(Name).empty()) return false;
  for (const String& registered : RegisteredNamespaces())
    if (rtl::AnsiSameText(registered, Name)) return true;
  return false;
}

// Takes the first registered namespace that contains Part, ignoring case: "RS_TQ" finds
// "ondrelle.rs_tq7". Name is left as it was when nothing matches.
bool FindNameSpace(const String& Part, String& Name) {
  if (Part.empty()) return false;
  const String part = rtl::AnsiUpperCase(Part);
  for (const String& registered : RegisteredNamespaces()) {
    if (rtl::Pos(part, rtl::AnsiUpperCase(registered)) > 0) {
      Name = registered;
      return true;
    }
  }
  return false;
}

namespace {
// The position of the "/" that ends the namespace of a URL; 0 when none.
Integer NameSpaceEnd(const String& Url) {
  return rtl::Pos(u"/", Url, 12);
}
}  // namespace

String ExtractNameSpace(const String& Url) {
  if (Url.size() <= 10) return String();
  const Integer end = NameSpaceEnd(Url);
  return end == 0 ? rtl::Copy(Url, 11, static_cast<Integer>(Url.size())) : rtl::Copy(Url, 11, end - 11);
}

String ExtractCollection(const String& Url) {
  const Integer end = NameSpaceEnd(Url);
  return end == 0 ? Url : rtl::Copy(Url, 1, end - 1);
}

String NameSpaceToCollection(const String& Name) {
  return kCollectionPrefix + Name;
}

String GetDefaultKeyword() {
  String keyword = helpideshim::ReadRegString(helpideshim::sHelpSection, helpideshim::sHtmlHelp2DefaultKeyword, u"");
  // The built-in keyword is stored only once the help namespace is registered; until then the
  // setting stays empty and a later call can still fill it.
  if (keyword.empty() && NameSpaceExists(helpideshim::GetHelpNamespace())) {
    keyword = sDefaultKeyword;
    helpideshim::WriteRegString(helpideshim::sHelpSection, helpideshim::sHtmlHelp2DefaultKeyword, keyword);
  }
  return keyword;
}

// Missing product help is tested first and answers false; only after that does an empty link throw
// or an empty namespace abort with a message.
bool CanShowALinkEx(const String& Link, const String& NameSpace, THtmlHelp2Index Index) {
  if (IsProductWithoutHelp(NameSpace)) return false;
  if (Link.empty()) throw EHelpSystemException(sKeywordNotDefined);
  if (NameSpace.empty()) AbortWithMessage();
  const auto topics = QueryCollection(Link, NameSpace, Index);
  // No list and an empty list both mean that the link cannot be shown.
  const bool result = topics && !topics->empty();
  Trace(u"CanShowALinkEx ALink = %s ANameSpace = %s AIndex = %d Result = %d",
        {Link, NameSpace, static_cast<Integer>(Index), result});
  return result;
}

// Product and number are joined into one link, so "kvw5" and 100 ask for "kvw5:100".
bool CanShowContextEx(Integer ContextID, const String& NameSpace, const String& Product, THtmlHelp2Index Index) {
  Trace(u"CanShowContextEx AContextID = %d ANameSpace = %s AProduct = %s AIndex = %d",
        {ContextID, NameSpace, Product, static_cast<Integer>(Index)});
  return CanShowALinkEx(rtl::Format(u"%s:%d", {Product, ContextID}), NameSpace, Index);
}

// Null means that the product's help is not installed, while an empty list means that no topic
// matched. A blank keyword throws, and an unregistered namespace aborts with a message.
std::unique_ptr<rtl::TStringList> GetHelpStringsEx(const String& Keyword, const String& NameSpace,
                                                   THtmlHelp2Index Index) {
  if (IsProductWithoutHelp(NameSpace)) return nullptr;
  if (rtl::Trim(Keyword).empty()) throw EHelpSystemException(sKeywordNotDefined);
  if (!NameSpaceExists(NameSpace)) AbortWithMessage();
  auto urls = std::make_unique<rtl::TStringList>();
  if (const auto topics = QueryCollection(Keyword, NameSpace, Index))
    for (const hostkit::THelp2Topic& topic : *topics) urls->Add(topic.URL);
  return urls;
}

THTMLHelp2Viewer::THTMLHelp2Viewer() {
  // The call is also needed for its side effect: it sets FDocExplorerGuid, the class that
  // CreateDocExplorer starts.
  docExplorerInstalled_ = IsDocExplorerInstalled();
}

bool THTMLHelp2Viewer::IsDocExplorerInstalled() {
  hostkit::IHelp2Runtime* runtime = hostkit::Help2Runtime();
  if (!runtime) return false;
  for (const rtl::TGUID& classID : kDocExplorerClasses) {
    const std::optional<String> server = runtime->LocalServer(classID);
    if (!server) continue;
    FDocExplorerGuid = classID;
    // The registered path may be in quotes, which FileExists would take as part of the name. If
    // the file is missing the next class is tried, but FDocExplorerGuid keeps this one unless a
    // later class has a server.
    if (rtl::FileExists(rtl::StringReplace(*server, u"\"", u"", {rtl::TReplaceFlag::rfReplaceAll}))) return true;
  }
  return false;
}

// The reference returned is to the member itself, so it is valid only while the viewer lives.
const String& THTMLHelp2Viewer::DefaultNamespace() {
  if (FDefaultNamespace.empty()) FDefaultNamespace = helpideshim::GetHelpNamespace();
  return FDefaultNamespace;
}

// Leaves FDocExplorer null when the runtime is missing or gives no object. The wait blocks the
// calling thread.
void THTMLHelp2Viewer::CreateDocExplorer(const String& Collection) {
  Trace(u"CoCreateInstance DExplorer");
  hostkit::IHelp2Runtime* runtime = hostkit::Help2Runtime();
  FDocExplorer = runtime ? runtime->CreateDocExplorer(FDocExplorerGuid) : nullptr;
  if (!FDocExplorer) return;
  FDocExplorer->SetCollection(Collection, String());
  rtl::Sleep(kDocExplorerWait);
  FDocExplorer->SetHelpOwner(this);
}

// Returns a running Document Explorer set to the default namespace's collection, or null after
// telling the user, so callers only test for null. FDocExplorer keeps ownership; the pointer must
// not be held past a close or a restart.
hostkit::IVsHelp* THTMLHelp2Viewer::GetDocExplorer() {
  const String collection = NameSpaceToCollection(DefaultNamespace());
  if (!FDocExplorer) {
    CreateDocExplorer(collection);
  } else {
    try {
      // Serves as a sign of life: the result is not used, and an exception means that the kept
      // object no longer answers and a new one has to be created.
      FDocExplorer->GetHelpObject();
    } catch (const rtl::Exception&) {
      CreateDocExplorer(collection);
    }
  }
  // The kept explorer may show another collection by now, so it is switched back before use.
  if (FDocExplorer && !rtl::AnsiSameText(FDocExplorer->GetCollection(), collection)) {
    FDocExplorer->SetCollection(collection, String());
    rtl::Sleep(kDocExplorerWait);
  }
  if (!FDocExplorer) {
    Trace(sDocExplorerNotInstalled);
    ErrorBox(sDocExplorerMissing);
  }
  return FDocExplorer.get();
}

void THTMLHelp2Viewer::CloseDocExplorer() {
  if (!FDocExplorer) return;
  try {
    FDocExplorer->Close();
  } catch (const rtl::Exception&) {
    // Document Explorer may be gone already; closing is best effort.
  }
  // Dropped even when Close failed, so that the next GetDocExplorer starts a new one.
  FDocExplorer = nullptr;
}

// For "100" the link "kvw5:100" is tried in all three indexes, then the plain "100" in the same
// three. A failed search leaves FHelpIndex at its earlier value.
bool THTMLHelp2Viewer::UnderstandsKeyword(const String& HelpString) {
  const String& nameSpace = DefaultNamespace();
  if (!NameSpaceExists(nameSpace)) AbortWithMessage();
  const auto accepted = [&](const String& Link) {
    for (THtmlHelp2Index index : kIndexes) {
      if (CanShowALinkEx(Link, nameSpace, index)) {
        FHelpIndex = index;
        return true;
      }
    }
    return false;
  };
  if (IsAllDigits(HelpString) && accepted(ContextLink(HelpString))) return true;
  return accepted(HelpString);
}

// Can return null, as GetHelpStringsEx does when the product's help is missing.
std::unique_ptr<rtl::TStringList> THTMLHelp2Viewer::GetHelpStrings(const String& HelpString) {
  Trace(u"THTMLHelp2Viewer.GetHelpStrings AHelpString = %s HelpIndex = %d",
        {HelpString, static_cast<Integer>(FHelpIndex)});
  return GetHelpStringsEx(HelpString, DefaultNamespace(), FHelpIndex);
}

void THTMLHelp2Viewer::ShowTableOfContents() {
  if (!IsHelpInstalled()) return;
  if (hostkit::IVsHelp* explorer = GetDocExplorer()) explorer->Contents();
}

// The cursor is put back on both ways out, because ShowHelpInternal throws for an empty keyword
// and when no topic list was obtained.
void THTMLHelp2Viewer::ShowHelp(const String& HelpString) {
  const pantil::TCursor saved = pantil::Screen->Cursor();
  pantil::Screen->SetCursor(pantil::crHourGlass);
  try {
    ShowHelpInternal(HelpString, FHelpIndex);
  } catch (...) {
    pantil::Screen->SetCursor(saved);
    throw;
  }
  pantil::Screen->SetCursor(saved);
}

void THTMLHelp2Viewer::ShowHelpInternal(const String& HelpString, THtmlHelp2Index Index) {
  Trace(u"THTMLHelp2Viewer.ShowHelpInternal AHelpString = %s HelpIndex = %d",
        {HelpString, static_cast<Integer>(Index)});
  if (!IsHelpInstalled()) return;
  if (HelpString.empty()) throw EHelpSystemException(sKeywordNotDefined);
  const String filter = helpideshim::GetFilterFromPersonality(helpideshim::GetHelpPersonality());
  hostkit::IVsHelp* explorer = GetDocExplorer();
  hostkit::IHxSession* session = explorer ? explorer->GetHxSession() : nullptr;
  const String& nameSpace = DefaultNamespace();
  const String noHelp = rtl::Format(sNoHelpForKeyword, {HelpString, nameSpace});
  // Covers a missing explorer as well as a missing session; GetDocExplorer has already shown a box
  // for the former.
  if (!session) {
    Trace(noHelp + u" [2]");
    return;
  }
  const bool digits = IsAllDigits(HelpString);
  const String link = ContextLink(HelpString);
  // The rows hold references, so the keyword and filter strings are locals that outlive the loop.
  struct TQuery {
    bool Wanted;
    const String& Keyword;
    const String& Filter;
  };
  const String noFilter;
  // The filtered queries come first, so topics for the current personality are preferred; the
  // unfiltered pair is the fallback. Within each pair the context link goes before the plain text,
  // and only for digits.
  const TQuery queries[] = {
      {digits, link, filter}, {true, HelpString, filter}, {digits, link, noFilter}, {true, HelpString, noFilter}};
  std::optional<hostkit::THelp2TopicList> topics;
  for (const TQuery& query : queries) {
    if (!query.Wanted) continue;
    topics = session->Query(query.Keyword, IndexName(Index), query.Filter);
    if (topics && !topics->empty()) break;
  }
  // The last query that ran decides: no list at all throws, while an empty list goes on and ends
  // in a trace line.
  if (!topics) throw EKeyWordNotFoundException(noHelp);
  String url;
  // A single topic is shown without asking. If ChooseTopic leaves url empty, nothing is displayed.
  if (topics->size() == 1)
    url = topics->front().URL;
  else if (topics->size() > 1)
    topicsfound::ChooseTopic(HelpString, *topics, url);
  if (!url.empty() && explorer) {
    explorer->DisplayTopicFromURL(url);
    explorer->SyncContents(url);
  } else {
    Trace(noHelp + u" [2]");
  }
}

// The number is kept because Release has to give it back to the help manager.
void THTMLHelp2Viewer::NotifyID(Integer ViewerID) {
  Trace(u"THTMLHelp2Viewer.NotifyID AViewerID = %d", {ViewerID});
  FViewerID = ViewerID;
}

// Keeps the help manager, so the viewer stays usable and the next request starts a new Document
// Explorer.
void THTMLHelp2Viewer::SoftShutDown() {
  CloseDocExplorer();
}

// Forgets the manager without calling it, so a later Release only closes the explorer and does not
// report to the manager.
void THTMLHelp2Viewer::ShutDown() {
  CloseDocExplorer();
  FHelpManager = nullptr;
}

void THTMLHelp2Viewer::Release() {
  CloseDocExplorer();
  if (FHelpManager) FHelpManager->Release(FViewerID);
  FHelpManager = nullptr;
}

// A topic in the default namespace is dropped silently when that namespace is not registered. An
// empty topic gets past that test, as its extracted namespace is empty, and throws.
void THTMLHelp2Viewer::DisplayTopic(const String& Topic) {
  Trace(u"THTMLHelp2Viewer.DisplayTopic ATopic = %s", {Topic});
  const String& nameSpace = DefaultNamespace();
  if (rtl::AnsiSameText(ExtractNameSpace(Topic), nameSpace) && !NameSpaceExists(nameSpace)) return;
  if (Topic.empty()) throw EHelpSystemException(sTopicNotDefined);
  if (hostkit::IVsHelp* explorer = GetDocExplorer()) explorer->DisplayTopicFromURL(Topic);
}

// HelpFileName is read as a namespace name; an unregistered one falls back to the default
// namespace. Unlike UnderstandsKeyword, this does not record the matching index.
bool THTMLHelp2Viewer::UnderstandsContext(Integer ContextID, const String& HelpFileName) {
  String nameSpace = HelpFileName;
  if (!NameSpaceExists(nameSpace)) {
    Trace(sNamespaceNotDefined);
    nameSpace = DefaultNamespace();
    if (!NameSpaceExists(nameSpace)) AbortWithMessage();
  }
  for (THtmlHelp2Index index : kIndexes)
    if (CanShowContextEx(ContextID, nameSpace, helpideshim::GetContextIDPrefix(), index)) return true;
  return false;
}

// HelpFileName is only traced: the topic is looked up in the default namespace's collection, for
// 100 as "kvw5:100".
void THTMLHelp2Viewer::DisplayHelpByContext(Integer ContextID, const String& HelpFileName) {
  Trace(u"THTMLHelp2Viewer.DisplayHelpByContext AContextID = %d AFileName = %s", {ContextID, HelpFileName});
  if (!NameSpaceExists(DefaultNamespace())) Trace(sNamespaceNotDefined);
  if (hostkit::IVsHelp* explorer = GetDocExplorer())
    explorer->DisplayTopicFromKeyword(rtl::Format(u"%s:%d", {helpideshim::GetContextIDPrefix(), ContextID}));
}

// Every command is reported as handled, though only 257 has an effect.
bool THTMLHelp2Viewer::CallWinHelp(std::intptr_t Handle, const String& HelpFile, rtl::Word Command,
                                   std::intptr_t Data) {
  Trace(u"THTMLHelp2Viewer.CallWinHelp AHandle = %d AHelpFile = %s ACommand = %d AData = %d",
        {static_cast<Integer>(Handle), HelpFile, static_cast<Integer>(Command), static_cast<Integer>(Data)});
  constexpr rtl::Word kHelpContents = 257;
  if (Command == kHelpContents) ShowTableOfContents();
  return true;
}

void THTMLHelp2Viewer::ShowIndex(const String&) {
  if (!IsHelpInstalled()) return;
  if (hostkit::IVsHelp* explorer = GetDocExplorer()) explorer->Index();
}

void THTMLHelp2Viewer::ShowSearch(const String& Text) {
  if (!IsHelpInstalled()) return;
  hostkit::IVsHelp* explorer = GetDocExplorer();
  if (!explorer) return;
  // Text search is an optional interface; an explorer without it opens its search page and the
  // text is not passed on.
  if (auto* textSearch = dynamic_cast<hostkit::IVsHelpTextSearch*>(explorer))
    textSearch->SearchEx(Text);
  else
    explorer->Search();
}

// Not a cheap getter: it can start Document Explorer and wait for it. The answer is empty when
// there is no help or no explorer.
String THTMLHelp2Viewer::GetFilter() {
  if (!IsHelpInstalled()) return String();
  hostkit::IVsHelp* explorer = GetDocExplorer();
  return explorer ? explorer->GetFilter() : String();
}

// The value lives in the explorer alone, so one that is created later does not receive it.
void THTMLHelp2Viewer::SetFilter(const String& Value) {
  if (!IsHelpInstalled()) return;
  if (hostkit::IVsHelp* explorer = GetDocExplorer()) explorer->SetFilter(Value);
}

void RegisterHelpViewer() {
  Trace(u"IDERegister");
  GViewer = std::make_shared<THTMLHelp2Viewer>();
  // The manager returned here is kept so that Release can sign the viewer off again.
  GViewer->SetHelpManager(hostkit::HelpManager().RegisterViewer(GViewer));
}

// Release has to run while the object is still held here; a second call finds no viewer and does
// nothing.
void UnregisterHelpViewer() {
  if (!GViewer) return;
  GViewer->Release();
  GViewer = nullptr;
}

// Null before registration and after removal.
THTMLHelp2Viewer* HelpViewer() {
  return GViewer.get();
}

}  // namespace htmlhelp2viewer
