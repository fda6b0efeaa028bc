/*
 * Packs text into zero-terminated byte blocks and back, keeps one drop target for each window, and
 * runs a drag as a sequence of steps. DoDragDrop pulls steps from the installed input and feeds
 * them to a TDragLoop, which asks the drop source whether to go on and then tells the target. The
 * target entered, the last point and the offered effect carry over from step to step, so a release
 * is judged by the last move.
 */
#include "platform/win/ole2.h"

#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace win {

// Low byte first: "A" (0x0041) becomes 41 00, and the two closing zeros make 4 bytes, the size
// reserved.
std::vector<BYTE> GlobalBlockOfText(rtl::StringView Text) {
  std::vector<BYTE> block;
  block.reserve(2 * Text.size() + 2);
  for (const char16_t c : Text) {
    block.push_back(static_cast<BYTE>(c & 0xFF));
    block.push_back(static_cast<BYTE>(c >> 8));
  }
  block.insert(block.end(), 2, 0);
  return block;
}

std::vector<BYTE> GlobalBlockOfBytes(std::string_view Bytes) {
  std::vector<BYTE> block(Bytes.begin(), Bytes.end());
  block.push_back(0);
  return block;
}

// A last odd byte is ignored, and a block without a zero unit gives all its whole units.
rtl::String TextOfGlobalBlock(const std::vector<BYTE>& Block) {
  rtl::String text;
  for (std::size_t i = 0; i + 1 < Block.size(); i += 2) {
    const auto c = static_cast<char16_t>(Block[i] | (Block[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// The view points into Block and is valid only while Block lives unchanged. Without a zero, find
// gives npos and the whole block is taken.
std::string_view BytesOfGlobalBlock(const std::vector<BYTE>& Block) {
  const std::string_view bytes(reinterpret_cast<const char*>(Block.data()), Block.size());
  return bytes.substr(0, bytes.find('\0'));
}

namespace {

std::map<HWND, rtl::ComPtr<IDropTarget>>& DropTargets() {
  static std::map<HWND, rtl::ComPtr<IDropTarget>> targets;
  return targets;
}

}  // namespace

HResult RegisterDragDrop(HWND Window, IDropTarget* DropTarget) {
  if (Window == 0 || DropTarget == nullptr) return E_INVALIDARG;
  // try_emplace leaves an existing registration as it was.
  return DropTargets().try_emplace(Window, DropTarget).second ? rtl::S_OK : DRAGDROP_E_ALREADYREGISTERED;
}

HResult RevokeDragDrop(HWND Window) {
  return DropTargets().erase(Window) > 0 ? rtl::S_OK : DRAGDROP_E_NOTREGISTERED;
}

IDropTarget* RegisteredDropTarget(HWND Window) {
  const auto it = DropTargets().find(Window);
  return it != DropTargets().end() ? it->second.get() : nullptr;
}

TDragLoop::TDragLoop(IDataObject* DataObject, IDropSource* DropSource, DWORD OkEffects)
    : data_(DataObject), source_(DropSource), ok_(OkEffects) {}

TDragLoop::~TDragLoop() = default;

void TDragLoop::Leave() {
  if (target_) target_->DragLeave();
  target_.Reset();
}

void TDragLoop::Step(const TDragStep& Step) {
  if (Ended()) return;
  const bool escape = Step.Action == TDragStep::TAction::Escape;
  DWORD keys = Step.KeyState;
  // Both ending actions report the left button as up: keys 9 (left button and control) become 8.
  if (Step.Action != TDragStep::TAction::Move) keys &= ~MK_LBUTTON;
  HResult next = rtl::S_OK;
  // With a source, its answer alone decides; a release it answers with S_OK ends nothing.
  if (source_) {
    next = source_->QueryContinueDrag(escape ? TRUE : FALSE, keys);
  } else if (Step.Action != TDragStep::TAction::Move) {
    next = escape ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }
  if (next == DRAGDROP_S_CANCEL) {
    Leave();
    effect_ = DROPEFFECT_NONE;
    result_ = DRAGDROP_S_CANCEL;
    return;
  }
  if (next == DRAGDROP_S_DROP) {
    // The button may be let go a little beside the last point the target saw.
    if (Step.Action == TDragStep::TAction::Release) point_ = Step.Point;
    // A target that offered nothing is left, not dropped on.
    if (target_ && effect_ != DROPEFFECT_NONE) {
      DWORD effect = ok_;
      dropResult_ = target_->Drop(data_.get(), keys, point_, effect);
      effect_ = dropResult_ == rtl::S_OK ? effect & ok_ : DROPEFFECT_NONE;
      target_.Reset();
    } else {
      Leave();
      effect_ = DROPEFFECT_NONE;
    }
    result_ = DRAGDROP_S_DROP;
    return;
  }
  if (Step.Action != TDragStep::TAction::Move) return;
  point_ = Step.Point;
  DWORD effect = ok_;
  // The old target must get its DragLeave before the new one gets DragEnter.
  if (Step.Target != target_.get()) {
    Leave();
    target_ = Step.Target;
    if (target_ && target_->DragEnter(data_.get(), keys, point_, effect) != rtl::S_OK) {
      // A target that refuses entry is forgotten, so the next move over it tries DragEnter again.
      target_.Reset();
      effect = DROPEFFECT_NONE;
    }
  } else if (target_) {
    if (target_->DragOver(keys, point_, effect) != rtl::S_OK) effect = DROPEFFECT_NONE;
  }
  // An effect the source does not allow counts as none: a target offering move (2) when only copy
  // (1) is allowed gives 0, and a release then leaves it.
  effect_ = target_ ? effect & ok_ : DROPEFFECT_NONE;
  if (source_) source_->GiveFeedback(effect_);
}

void TDragLoop::MoveTo(IDropTarget* Target, LONG X, LONG Y, DWORD KeyState) {
  Step({TDragStep::TAction::Move, Target, {X, Y}, KeyState});
}

void TDragLoop::Release() {
  Step({TDragStep::TAction::Release, nullptr, point_, MK_LBUTTON});
}

void TDragLoop::Escape() {
  Step({TDragStep::TAction::Escape, nullptr, point_, MK_LBUTTON});
}

namespace {

TDragInput& DragInput() {
  static TDragInput input;
  return input;
}

}  // namespace

TDragInput SetDragInput(TDragInput Input) {
  return std::exchange(DragInput(), std::move(Input));
}

TDragInput DragSteps(std::vector<TDragStep> Steps) {
  // Copies of the returned function share one queue, so the copy DoDragDrop takes uses up the same
  // steps.
  auto pending = std::make_shared<std::deque<TDragStep>>(Steps.begin(), Steps.end());
  return [pending] {
    if (pending->empty()) return TDragStep{TDragStep::TAction::Escape, nullptr, {}, MK_LBUTTON};
    TDragStep step = pending->front();
    pending->pop_front();
    return step;
  };
}

HResult DoDragDrop(IDataObject* DataObject, IDropSource* DropSource, DWORD OkEffects, DWORD& Effect) {
  TDragLoop loop(DataObject, DropSource, OkEffects);
  // The input may start another drag; this one keeps the input it began with.
  const TDragInput input = DragInput();
  while (!loop.Ended()) {
    if (input) {
      loop.Step(input());
    } else {
      loop.Escape();
    }
  }
  Effect = loop.Result() == DRAGDROP_S_DROP ? loop.Effect() : DROPEFFECT_NONE;
  return loop.Result();
}

}  // namespace win
