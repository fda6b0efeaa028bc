/*
 * Compares and calls TEvent handlers. Two made from an object and a method are equal when both
 * parts match; one made from a callable equals only its own copies, as C++ offers no way to
 * compare two lambdas by content. Empty handlers equal one another and differ from a filled one.
 */
#include "platform/rtl/events.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

struct TTarget {
  int calls = 0;
  void Handle(int n) { calls += n; }
  void Other(int) {}
};

TEST(EventTest, MethodHandlersCompareByObjectAndMethod) {
  TTarget a, b;
  const TEvent<void(int)> handler(&a, &TTarget::Handle);
  EXPECT_EQ(handler, TEvent<void(int)>(&a, &TTarget::Handle));
  EXPECT_FALSE(handler == TEvent<void(int)>(&b, &TTarget::Handle));
  EXPECT_FALSE(handler == TEvent<void(int)>(&a, &TTarget::Other));
  handler(2);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(handler.Data(), &a);
}

TEST(EventTest, CallableHandlersEqualOnlyTheirOwnCopies) {
  int calls = 0;
  const TEvent<void(int)> first = [&](int n) { calls += n; };
  const TEvent<void(int)> second = [&](int n) { calls -= n; };
  const TEvent<void(int)> copy = first;
  EXPECT_EQ(first, copy);
  EXPECT_FALSE(first == second);
  // A callable of another event type starts no second count of identities.
  const TEvent<bool()> other = [] { return true; };
  const TEvent<bool()> another = [] { return false; };
  EXPECT_FALSE(other == another);
  // The copy runs the lambda of first, which holds calls by reference, so the count goes up;
  // second would have lowered it.
  copy(3);
  EXPECT_EQ(calls, 3);
}

TEST(EventTest, EmptyHandlersAreEqualAndUnassigned) {
  const TEvent<void(int)> none;
  EXPECT_FALSE(none.Assigned());
  EXPECT_EQ(none, TEvent<void(int)>(nullptr));
  EXPECT_FALSE(none == TEvent<void(int)>([](int) {}));
}

}  // namespace
}  // namespace rtl
