/*
 * Turns evaluated values into something visible: text, a type name or a picture. A visualizer is
 * made through a class registered here, is asked whether it supports a value, and then creates a
 * view; the view builds its control in Show and fills it in Update. The string and picture
 * visualizers decide support with the same helper that their views render with, so the answer and
 * the display agree. The registry exists between the first Initialize and the Finalize that
 * balances it, and the three registry routines check for it before they touch it.
 */
#include "bindings/bindvisualizers.h"

#include <algorithm>

#include "bindings/bindvisualizersconst.h"
#include "platform/pantil/extctrls_image.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/graphics_images.h"
#include "platform/pantil/stdctrls_memo.h"
#include "platform/rtl/sysutils.h"

namespace wirebench {

using skarrow::TValue;

namespace {

// Counts the starts not yet balanced by a stop; VisualizerClasses is non-null while it is above
// zero.
int GVisualizersInitCount = 0;
std::unique_ptr<TVisualizerClasses> VisualizerClasses;

// What the string visualizer shows of a value; false when it shows nothing
// of it. Text is quoted so that it stands apart from numbers.
bool StringVisualizerText(const ComPtr<IValue>& AValue, String& Text) {
  // A null interface gets a text of its own, so a caller that receives false knows that AValue is
  // not null.
  if (!AValue) {
    Text = sNilValue;
    return true;
  }
  const TValue value = AValue->GetValue();
  String text;
  Integer whole = 0;
  double number = 0;
  // The first reading that succeeds decides the form, so the order matters: text comes before
  // numbers and whole numbers before floating ones. The text 42 shows as '42' in quotes, the
  // integer 42 as plain 42, and a floating number with up to 15 significant digits.
  if (value.IsEmpty())
    Text = sEmptyValue;
  else if (value.TryAsString(text))
    Text = u"'" + text + u"'";
  else if (value.TryAsInteger(whole))
    Text = IntToStr(whole);
  else if (value.TryAsExtended(number))
    Text = FloatToStrF(number, TFloatFormat::ffGeneral, 15, 0);
  else
    return false;
  return true;
}

// The picture a value carries, or null; Value keeps it alive.
const pantil::TPicture* PictureOf(const ComPtr<IValue>& AValue, TValue& Value) {
  // The picture pointer belongs to what Value holds, so both callers declare Value outside this
  // call and keep it for as long as they use the result.
  if (!AValue) return nullptr;
  Value = AValue->GetValue();
  const pantil::TPicture* picture = nullptr;
  return !Value.IsEmpty() && Value.TryAsPicture(picture) ? picture : nullptr;
}

}  // namespace

void TVisualizerClasses::Remove(TBindExpressionVisualizerClass AClass) {
  // Classes compare by function address. One call takes out one entry, so a class added twice is
  // still listed once after a single removal.
  const auto found = std::find(FList.begin(), FList.end(), AClass);
  if (found != FList.end()) FList.erase(found);
}

void RegisterVisualizerClasses(std::initializer_list<TBindExpressionVisualizerClass> AClasses) {
  if (!VisualizerClasses) return;
  for (const TBindExpressionVisualizerClass c : AClasses) VisualizerClasses->Add(c);
}

void UnregisterVisualizerClasses(std::initializer_list<TBindExpressionVisualizerClass> AClasses) {
  if (!VisualizerClasses) return;
  for (const TBindExpressionVisualizerClass c : AClasses) VisualizerClasses->Remove(c);
}

std::vector<TBindExpressionVisualizerClass> GetVisualizerClasses() {
  return VisualizerClasses ? VisualizerClasses->GetClasses() : std::vector<TBindExpressionVisualizerClass>();
}

// --- The string visualizer ---

std::unique_ptr<TBindExpressionVisualizer> TBindExpressStringVisualizer::NewInstance() {
  return std::make_unique<TBindExpressStringVisualizer>();
}

String TBindExpressStringVisualizer::Name() const {
  return sStringVisualizer;
}

// A value the engine fails to read is none this visualizer or the picture
// visualizer shows: the type visualizer shows the failure.
bool TBindExpressStringVisualizer::SupportsValue(const ComPtr<IValue>& AValue) {
  String text;
  try {
    // Null is refused here although the helper has a text for it. The string view can still be
    // handed a null value and then writes that text.
    return AValue && StringVisualizerText(AValue, text);
  } catch (const Exception&) {
    return false;
  }
}

std::unique_ptr<TBindExpressionVisualizerView> TBindExpressStringVisualizer::CreateView() {
  return std::make_unique<TBindExpressionStringVisualizerView>(this);
}

// --- The type visualizer ---

std::unique_ptr<TBindExpressionVisualizer> TBindExpressTypeVisualizer::NewInstance() {
  return std::make_unique<TBindExpressTypeVisualizer>();
}

String TBindExpressTypeVisualizer::Name() const {
  return sTypeVisualizer;
}

bool TBindExpressTypeVisualizer::SupportsValue(const ComPtr<IValue>&) {
  // True even for null, empty and unreadable values, because the type view has something to write
  // for each of them.
  return true;
}

std::unique_ptr<TBindExpressionVisualizerView> TBindExpressTypeVisualizer::CreateView() {
  return std::make_unique<TBindExpressionTypeVisualizerView>(this);
}

// --- The picture visualizer ---

std::unique_ptr<TBindExpressionVisualizer> TBindExpressPictureVisualizer::NewInstance() {
  return std::make_unique<TBindExpressPictureVisualizer>();
}

String TBindExpressPictureVisualizer::Name() const {
  return sPictureVisualizer;
}

bool TBindExpressPictureVisualizer::SupportsValue(const ComPtr<IValue>& AValue) {
  TValue value;
  try {
    return PictureOf(AValue, value) != nullptr;
  } catch (const Exception&) {
    return false;
  }
}

std::unique_ptr<TBindExpressionVisualizerView> TBindExpressPictureVisualizer::CreateView() {
  return std::make_unique<TBindExpressionPictureVisualizerView>(this);
}

// --- Views ---

TBindExpressionMemoVisualizerView::~TBindExpressionMemoVisualizerView() {
  // The memo also has an owner, which would free it in its own destructor. This delete is right
  // only because the owner outlives the view.
  delete FMemo;
}

void TBindExpressionMemoVisualizerView::Show(TComponent* AOwner, pantil::TWinControl* AParent) {
  // The memo is made once and kept, so a later Show only moves it to another parent and its text
  // survives the move.
  if (!FMemo) {
    FMemo = new pantil::TMemo(AOwner);
    FMemo->SetScrollBars(pantil::ssVertical);
    FMemo->SetWordWrap(true);
    FMemo->SetAlign(pantil::alClient);
    FMemo->SetReadOnly(true);
  }
  FMemo->SetParent(AParent);
}

void TBindExpressionMemoVisualizerView::Clear() {
  // Does nothing before the first Show, when there is no memo yet.
  if (FMemo) FMemo->Clear();
}

void TBindExpressionStringVisualizerView::Update(const ComPtr<IValue>& AValue) {
  if (!FMemo) return;
  String text;
  if (StringVisualizerText(AValue, text)) return FMemo->SetText(text);
  // AValue is not null here, since the helper returns true for null. A value with a type name is
  // reported as unsupported with that name; one without a name is reported as undefined.
  const String type = AValue->GetValue().TypeName();
  FMemo->SetText(type.empty() ? sUndefinedValue : sUnsupportedType + type);
}

void TBindExpressionTypeVisualizerView::Update(const ComPtr<IValue>& AValue) {
  if (!FMemo) return;
  if (!AValue) return FMemo->SetText(sNilValue);
  // Both the reading of the value and the reading of its type name happen inside the try, so a
  // failure in either ends up as text in the memo.
  try {
    const TValue value = AValue->GetValue();
    if (value.IsEmpty()) return FMemo->SetText(sEmptyValue);
    FMemo->SetText(value.TypeName().empty() ? sUndefinedValue : sTypePrefix + value.TypeName());
  } catch (const Exception& E) {
    FMemo->SetText(E.Message);
  }
}

TBindExpressionPictureVisualizerView::~TBindExpressionPictureVisualizerView() {
  // The image is owned by the panel and goes with it, so it must not be deleted separately.
  delete FPanel;
}

void TBindExpressionPictureVisualizerView::Show(TComponent* AOwner, pantil::TWinControl* AParent) {
  // Panel and image are made together, so a non-null FImage implies a non-null FPanel; Update and
  // Clear rely on this and test FImage alone.
  if (!FPanel) {
    FPanel = new pantil::TPanel(AOwner);
    FPanel->SetAlign(pantil::alClient);
    FPanel->SetBorderStyle(pantil::bsSingle);
    FPanel->SetBorderWidth(1);
    FPanel->SetBevelOuter(pantil::bvNone);
    FImage = new pantil::TImage(FPanel);
    FImage->SetParent(FPanel);
    FImage->SetAlign(pantil::alClient);
  }
  FPanel->SetParent(AParent);
}

void TBindExpressionPictureVisualizerView::Update(const ComPtr<IValue>& AValue) {
  if (!FImage) return;
  // Holds the source picture alive until Assign has copied it; the view keeps no reference to the
  // value afterwards.
  TValue value;
  // A value without a picture clears the image, so the picture of an earlier value does not stay
  // on screen.
  if (const pantil::TPicture* picture = PictureOf(AValue, value))
    FImage->Picture()->Assign(*picture);
  else
    Clear();
}

void TBindExpressionPictureVisualizerView::Clear() {
  if (FImage) FImage->Picture()->SetGraphic(nullptr);
}

namespace bindvisualizers {

void Initialize() {
  // The old count is tested: the first call sees 0 and goes on, a second sees 1 and only counts.
  if (GVisualizersInitCount++ != 0) return;
  // The registry must exist before the next call, because registering without one silently does
  // nothing.
  VisualizerClasses = std::make_unique<TVisualizerClasses>();
  RegisterVisualizerClasses({TBindExpressStringVisualizer::NewInstance, TBindExpressTypeVisualizer::NewInstance,
                             TBindExpressPictureVisualizer::NewInstance});
}

void Finalize() {
  // The new count is tested: after two starts the first stop brings 2 to 1 and returns, and the
  // second brings 1 to 0 and tears down.
  if (--GVisualizersInitCount != 0) return;
  UnregisterVisualizerClasses({TBindExpressStringVisualizer::NewInstance, TBindExpressTypeVisualizer::NewInstance,
                               TBindExpressPictureVisualizer::NewInstance});
  // Classes that other packages have not removed by now are dropped together with the registry.
  VisualizerClasses.reset();
}

}  // namespace bindvisualizers

}  // namespace wirebench
