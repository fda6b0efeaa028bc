// A fake Help 2 runtime: registered namespaces, Document Explorer's class
// keys, one Document Explorer that records what it was asked, and sessions
// that answer index queries from a table and record them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <tuple>

#include "addins/help/htmlhelp2viewer.h"
#include "addins/help/topicsfound.h"
#include "platform/hostkit/addins/help2.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/pinnedclock.h"
#include "testing/tempdir.h"

namespace helpbridge_test {

using hostkit::THelp2Topic;
using hostkit::THelp2TopicList;
using rtl::String;

// One index query as a session received it. The defaulted equality lets a test compare the whole
// recorded list at once, order included.
struct Query {
  String Keyword;
  String Index;
  String Filter;
  friend bool operator==(const Query&, const Query&) = default;
};

// Constructing this installs it as the Help 2 runtime and destroying it clears the runtime again,
// so viewers and sessions must be gone before it is. The records are kept here and not in the
// sessions, so queries made through an explorer's session and through CreateSession end up in one
// ordered list.
struct FakeHelp2 : hostkit::IHelp2Runtime {
  struct Session : hostkit::IHxSession {
    explicit Session(FakeHelp2& Owner) : owner(Owner) {}
    void Initialize(const String& CollectionURL) override { owner.collections.push_back(CollectionURL); }
    std::optional<THelp2TopicList> Query(const String& Keyword, const String& IndexName,
                                         const String& Filter) override {
      // Recorded before the lookup, so a query that finds nothing is listed too.
      owner.queries.push_back({Keyword, IndexName, Filter});
      // Keyword, index and filter must all match exactly; an answer set without a filter is not
      // found by a filtered query.
      const auto it = owner.answers.find({Keyword, IndexName, Filter});
      if (it != owner.answers.end()) return it->second;
      // An unanswered query gives an empty list, or no list when noListAtAll is set. Callers can
      // treat the two differently, so tests can ask for either.
      return owner.noListAtAll ? std::nullopt : std::optional<THelp2TopicList>(THelp2TopicList{});
    }
    FakeHelp2& owner;
  };

  // Only the calls that show, close or set a collection are recorded. Probing with GetHelpObject,
  // reading the collection and setting the filter or owner leave no entry in calls.
  struct Explorer : hostkit::IVsHelp {
    explicit Explorer(FakeHelp2& Owner) : owner(Owner), session(Owner) {}
    void SetCollection(const String& URL, const String& Filter) override {
      collection = URL;
      // An empty filter still leaves the separating blank, so the expected text ends in a space.
      calls.push_back(u"SetCollection " + URL + u" " + Filter);
    }
    String GetCollection() override { return collection; }
    void GetHelpObject() override {
      // A test sets dead to make the liveness probe fail, which is how it forces the viewer to
      // start another explorer.
      if (dead) throw rtl::Exception(u"RPC server unavailable");
    }
    // Points into this explorer and is valid only as long as the explorer lives.
    hostkit::IHxSession* GetHxSession() override { return &session; }
    void DisplayTopicFromURL(const String& URL) override { calls.push_back(u"Display " + URL); }
    void DisplayTopicFromKeyword(const String& Keyword) override { calls.push_back(u"DisplayKeyword " + Keyword); }
    void SyncContents(const String& URL) override { calls.push_back(u"Sync " + URL); }
    void Contents() override { calls.push_back(u"Contents"); }
    void Index() override { calls.push_back(u"Index"); }
    void Search() override { calls.push_back(u"Search"); }
    String GetFilter() override { return filter; }
    void SetFilter(const String& Value) override { filter = Value; }
    void Close() override { calls.push_back(u"Close"); }
    void SetHelpOwner(hostkit::IVsHelpOwner* Owner) override { helpOwner = Owner; }

    FakeHelp2& owner;
    Session session;
    String collection;
    String filter;
    bool dead = false;
    hostkit::IVsHelpOwner* helpOwner = nullptr;
    std::vector<String> calls;
  };

  // Writes a small file so that one server path really exists, and registers it at position 1
  // only. The second class identifier is therefore the one a viewer settles on by default.
  FakeHelp2() {
    const String server = dir.File(u"dexplore.exe");
    std::ofstream(rtl::StringToUtf8(server)) << "MZ";
    // The quotes belong to the registered value but not to the file name, so they have to come off
    // before the file is looked for.
    servers[1] = u"\"" + server + u"\"";
    hostkit::SetHelp2Runtime(this);
  }
  ~FakeHelp2() override { hostkit::SetHelp2Runtime(nullptr); }

  std::shared_ptr<hostkit::IVsHelp> CreateDocExplorer(const rtl::TGUID& ClassID) override {
    // Noted before canCreate is checked, so refused attempts count as well.
    createdClasses.push_back(ClassID);
    if (!canCreate) return nullptr;
    // Replaces the explorer tests look at. The earlier one lives on only while the viewer or a
    // test still holds it.
    explorer = std::make_shared<Explorer>(*this);
    return explorer;
  }
  std::optional<String> LocalServer(const rtl::TGUID& ClassID) override {
    // The bound is the length of kDocExplorerClasses. Testing count first keeps servers[i] from
    // adding an empty entry for a class without a server.
    for (int i = 0; i < 3; ++i)
      if (htmlhelp2viewer::kDocExplorerClasses[i] == ClassID && servers.count(i)) return servers[i];
    return std::nullopt;
  }
  std::vector<String> RegisteredNamespaces() override { return namespaces; }
  std::shared_ptr<hostkit::IHxSession> CreateSession() override { return std::make_shared<Session>(*this); }

  // Topics for a query; the index defaults to the context window index.
  void Answer(const String& Keyword, THelp2TopicList Topics, const String& Filter = u"",
              const String& Index = u"!DefaultContextWindowIndex") {
    // A second answer for the same keyword, index and filter replaces the first.
    answers[{Keyword, Index, Filter}] = std::move(Topics);
  }

  testing::ScopedTempDir dir;
  // The second name differs in case from the ondrelle.rs_tq7 the viewer asks for, so ordinary
  // requests depend on case being ignored too.
  std::vector<String> namespaces = {u"other.help", u"ONDRELLE.rs_tq7"};
  std::map<int, String> servers;  // by position in the class identifier list
  bool canCreate = true;
  bool noListAtAll = false;
  // Shared with the viewer, so its calls can still be read after the viewer has let go of it.
  std::shared_ptr<Explorer> explorer;
  std::vector<rtl::TGUID> createdClasses;
  std::vector<String> collections;
  std::vector<Query> queries;
  std::map<std::tuple<String, String, String>, THelp2TopicList> answers;
};

// Answers every error box with OK and records its text; hands each topics
// dialog to OnTopics.
struct Boxes {
  // Any form other than a message box or a topics dialog fails the test, and is cancelled so that
  // it does not stay open. The lambda holds this object's address, so a Boxes must stay where it
  // was made.
  Boxes()
      : answerer([this](pantil::TCustomForm& Form) -> pantil::TModalResult {
          if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) {
            errors.push_back(box->Message());
            return pantil::mrOk;
          }
          if (auto* topics = dynamic_cast<topicsfound::TFormTopicsFound*>(&Form)) return OnTopics(*topics);
          ADD_FAILURE() << "unexpected form";
          return pantil::mrCancel;
        }) {}

  // Cancels by default; a test that wants a topic chosen puts its own function here.
  std::function<pantil::TModalResult(topicsfound::TFormTopicsFound&)> OnTopics = [](auto&) { return pantil::mrCancel; };
  std::vector<String> errors;
  // Declared last so that it is destroyed first, while the function and the list it uses still
  // exist.
  testing::ModalAnswerer answerer;
};

}  // namespace helpbridge_test
