// Names shared by the nodes of every document, made and let go on whichever
// thread builds or frees one.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "html/designer/markup/mldom.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {
namespace {

// Documents of more names than a thread keeps at hand: names leave its
// recent ones while nodes still hold them.
String NameOf(int Index) {
  return u"n" + rtl::IntToStr(Index);
}

// A document of Count elements named in turn, each with an attribute of the
// same name and a node of its own named so too (a name not shared, which
// takes a number of the same table).
std::unique_ptr<TMLDOM> NamedDocument(int From, int Count) {
  auto dom = std::make_unique<TMLDOM>();
  for (int i = From; i < From + Count; ++i) {
    const ComPtr<IDOMNode> element = dom->AppendChild(dom->Root().get(), NameOf(i), false, -1, -1, ttOpenTag);
    dom->AddAttribute(element.get(), nullptr, NameOf(i + 1), u"\"v\"", -1, -1);
    element->AddChild(dom->NewNode(NameOf(i + 2), element.get()).get());
  }
  return dom;
}

bool ReadsAsMade(TMLDOM& Dom, int From) {
  const TNodeList& elements = *Dom.Root()->Get_Children();
  for (Integer i = 0; i < elements.Count(); ++i) {
    IDOMNode* element = elements[i].get();
    if (element->Get_Name() != NameOf(From + i) || (*element->Get_Attributes())[0]->Get_Name() != NameOf(From + i + 1) ||
        (*element->Get_Children())[0]->Get_Name() != NameOf(From + i + 2))
      return false;
  }
  return true;
}

// Threads build and free documents of the same names at once, and free
// documents other threads built, while a document built before all of them
// keeps its names.
TEST(NodeName, NamesMadeAndFreedOnManyThreadsReadAsMade) {
  const std::unique_ptr<TMLDOM> kept = NamedDocument(0, 700);
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<TMLDOM>> handed(kThreads);
  for (int t = 0; t < kThreads; ++t) handed[t] = NamedDocument(t * 50, 400);
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Another thread's document goes here.
      handed[(t + 1) % kThreads].reset();
      for (int round = 0; round < 20; ++round) {
        const std::unique_ptr<TMLDOM> dom = NamedDocument(round * 37 + t, 300);
        if (!ReadsAsMade(*dom, round * 37 + t)) ++faults[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
  EXPECT_TRUE(ReadsAsMade(*kept, 0));
  // Names every node let go of come back as they are named again.
  NamedDocument(2000, 600).reset();
  EXPECT_TRUE(ReadsAsMade(*NamedDocument(2000, 600), 2000));
}

}  // namespace
}  // namespace markdesk
