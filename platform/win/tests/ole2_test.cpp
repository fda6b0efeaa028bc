// The drag loop: what each target under the mouse is told, and what the
// drag ends with.
#include "platform/win/ole2.h"

#include <gtest/gtest.h>

namespace win {
namespace {

// A target that takes copies over its left half and records each call.
class TRecordingTarget : public rtl::TInterfaced<IDropTarget> {
 public:
  // Effect goes both ways: it arrives with the effects the source allows and leaves with the one
  // this target accepts. DragOver and Drop use it alike.
  HResult DragEnter(IDataObject*, DWORD, POINTL Point, DWORD& Effect) override {
    Calls += "enter ";
    Effect = Offer(Point, Effect);
    return rtl::S_OK;
  }
  HResult DragOver(DWORD, POINTL Point, DWORD& Effect) override {
    Calls += "over ";
    Effect = Offer(Point, Effect);
    return rtl::S_OK;
  }
  HResult DragLeave() override {
    Calls += "leave ";
    return rtl::S_OK;
  }
  HResult Drop(IDataObject*, DWORD, POINTL Point, DWORD& Effect) override {
    Calls += "drop@" + std::to_string(Point.x) + " ";
    Effect = Offer(Point, Effect);
    return rtl::S_OK;
  }
  // Each call adds one word and a space, so a single comparison checks both which calls came and
  // their order.
  std::string Calls;

 private:
  // With copy and move allowed, x = 10 answers copy and x = 150 answers none. The answer is none
  // as well where the source does not allow copying.
  static DWORD Offer(POINTL Point, DWORD Allowed) {
    return Point.x < 100 ? Allowed & DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
};

TEST(DragLoop, TellsEachTargetWhatHappensOverIt) {
  const rtl::ComPtr<TRecordingTarget> first(new TRecordingTarget);
  const rtl::ComPtr<TRecordingTarget> second(new TRecordingTarget);
  TDragLoop loop(nullptr, nullptr, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  loop.MoveTo(first.get(), 10, 10);
  EXPECT_EQ(loop.Effect(), DROPEFFECT_COPY);
  // Still the same target, so it is told of a move over it and not entered a second time, even
  // though it now refuses.
  loop.MoveTo(first.get(), 150, 10);
  EXPECT_EQ(loop.Effect(), DROPEFFECT_NONE);
  loop.MoveTo(second.get(), 20, 10);
  // Null stands for a place without a target. The second target is left here, so coming back to it
  // must be a new enter.
  loop.MoveTo(nullptr, 20, 10);
  loop.MoveTo(second.get(), 30, 10);
  // The drop goes to the last target at the last position, x = 30, without another over before it.
  loop.Release();
  EXPECT_EQ(first->Calls, "enter over leave ");
  EXPECT_EQ(second->Calls, "enter leave enter drop@30 ");
  EXPECT_EQ(loop.Result(), DRAGDROP_S_DROP);
  EXPECT_EQ(loop.Effect(), DROPEFFECT_COPY);
  loop.MoveTo(first.get(), 1, 1);
  EXPECT_EQ(first->Calls, "enter over leave ") << "an ended drag goes nowhere";
}

TEST(DragLoop, ATargetThatOffersNothingIsLeftNotDroppedOnAndEscapeGivesUp) {
  const rtl::ComPtr<TRecordingTarget> target(new TRecordingTarget);
  TDragLoop refused(nullptr, nullptr, DROPEFFECT_COPY);
  // At x = 150 the target answers none on entry, so the release must send it a leave instead of a
  // drop. The result is still a drop, as the button was released, but with no effect.
  refused.MoveTo(target.get(), 150, 0);
  refused.Release();
  EXPECT_EQ(target->Calls, "enter leave ");
  EXPECT_EQ(refused.Result(), DRAGDROP_S_DROP);
  EXPECT_EQ(refused.Effect(), DROPEFFECT_NONE);
  target->Calls.clear();
  SetDragInput(DragSteps({{TDragStep::TAction::Move, target.get(), {5, 5}}}));
  // Starts as copy so that the check for none proves the call has overwritten it.
  DWORD effect = DROPEFFECT_COPY;
  // The steps hold one move and no release, so the drag ends as cancelled and the target that was
  // entered is left.
  EXPECT_EQ(DoDragDrop(nullptr, nullptr, DROPEFFECT_COPY, effect), DRAGDROP_S_CANCEL);
  // The input is kept outside this test, and its step points to a target that dies with the test.
  SetDragInput(nullptr);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(target->Calls, "enter leave ");
}

TEST(DragLoop, AWindowHasOneDropTargetUntilItTakesItBack) {
  const rtl::ComPtr<TRecordingTarget> target(new TRecordingTarget);
  const rtl::ComPtr<TRecordingTarget> other(new TRecordingTarget);
  // Any number other than 0 will do: the registration is kept by handle value and no real window
  // is needed.
  constexpr HWND window = 0x4711;
  EXPECT_EQ(RegisteredDropTarget(window), nullptr);
  EXPECT_EQ(RegisterDragDrop(window, target.get()), rtl::S_OK);
  // The refused registration must not replace the first target, as the next check shows.
  EXPECT_EQ(RegisterDragDrop(window, other.get()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RegisteredDropTarget(window), target.get());
  EXPECT_EQ(RevokeDragDrop(window), rtl::S_OK);
  EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(RegisteredDropTarget(window), nullptr);
  EXPECT_EQ(RegisterDragDrop(0, target.get()), E_INVALIDARG);
}

TEST(DragLoop, GlobalBlocksHoldTextUpToTheirZero) {
  EXPECT_EQ(TextOfGlobalBlock(GlobalBlockOfText(u"汉字 é")), u"汉字 é");
  // One UTF-16 character and its terminator, two bytes each.
  EXPECT_EQ(GlobalBlockOfText(u"a").size(), 4u);
  EXPECT_EQ(BytesOfGlobalBlock(GlobalBlockOfBytes("ab")), "ab");
}

}  // namespace
}  // namespace win
