// The colour editor's drawing: the swatch of each element line, and the
// sample of the colours the element list now holds.
#include "translation/manager/uvocoloreditor.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvoextoptionpage.h"

namespace uvobase {

using namespace pantil;

namespace {

// The left half's blocks: a caption and the roles of a field's background
// and text.
struct TSampleBlock {
  const String& Caption;
  TUVOColor Background;
  TUVOColor Text;
};

const TSampleBlock kSampleBlocks[] = {
    {sUVOColorSampleEdit, iclEditBackgroundColor, iclEditForegroundColor},
    {sUVOColorSampleNonEdit, iclNon_EditBackgroundColor, iclNon_EditForegroundColor},
    {sUVOColorSampleSelection, iclSelectionBackground, iclSelectionForeground},
};

// The right half's roles: the colours of the translation states.
constexpr TUVOColor kStateRoles[] = {iclUntranslatedItemColor, iclTranslatedItemColor, iclAuto_TranslatedItemColor,
                                     iclUnusedItemColor};

// The sample's labels are written as the group box writes its own caption
// (there are no visual styles here, so always on the button face).
void UseLabelColors(TCanvas& Canvas) {
  Canvas.Brush().SetColor(clBtnFace);
  Canvas.Font().SetColor(clBtnText);
}

}  // namespace

TColor TUVOColorSchemeEditor::ElementColor(Integer Role) const {
  return ObjectToColor(FControls.ElementList->Items().Objects(Role));
}

void TUVOColorSchemeEditor::ElementListDrawItem(Integer Index, const TRect& Rect) {
  TCanvas& canvas = *FControls.ElementList->Canvas();
  canvas.FillRect(Rect);
  const TColor background = canvas.Brush().Color();
  const Integer side = Rect.Height() - 4;
  const TRect swatch = Bounds(Rect.Left + 5, Rect.Top + 2, side, side);
  canvas.Brush().SetColor(ElementColor(Index));
  canvas.Rectangle(swatch);
  canvas.Brush().SetColor(background);
  const String& name = FControls.ElementList->Items().Strings(Index);
  canvas.TextOut(swatch.Right + 5, Rect.Top + (Rect.Height() - canvas.TextHeight(name)) / 2, name);
}

void TUVOColorSchemeEditor::SamplePaintBoxPaint() {
  const TListBox& elements = *FControls.ElementList;
  if (elements.Items().Count() < UVOColorCount) return;
  TCanvas& canvas = *FControls.SamplePaintBox->Canvas();
  const Integer t = canvas.TextHeight(u"|");
  const Integer bevel = FControls.SampleBevel->Left() - FControls.SamplePaintBox->Left();

  TRect block = Rect(15, 2, bevel - 15, t + 7);
  const TSize blockSize{block.Width(), block.Height()};
  for (const TSampleBlock& sample : kSampleBlocks) {
    UseLabelColors(canvas);
    canvas.TextRect(block, block.Left, block.Top + 2, sample.Caption);
    // The bar below the caption, in the field's colours.
    block = Bounds(block.Left, block.Top + t + 4, blockSize.cx, blockSize.cy);
    canvas.Brush().SetColor(ElementColor(sample.Background));
    canvas.Rectangle(block);
    canvas.Font().SetColor(ElementColor(sample.Text));
    const Integer textWidth = canvas.TextWidth(sUVOGridFontSampleText);
    canvas.TextOut(block.Left + (blockSize.cx - textWidth) / 2, block.Top + 2, sUVOGridFontSampleText);
    // The next block starts a line and a half below the bar's top, just
    // under the bar.
    block = Bounds(block.Left, block.Top + t + t / 2, blockSize.cx, blockSize.cy);
  }

  TRect line = Bounds(bevel + 15, 2 + PPI96(5, 96), blockSize.cx, blockSize.cy);
  for (const TUVOColor role : kStateRoles) {
    const TRect swatch = Bounds(line.Left, line.Top, line.Height() - 1, line.Height());
    canvas.Brush().SetColor(ElementColor(role));
    canvas.Rectangle(swatch);
    UseLabelColors(canvas);
    canvas.TextOut(swatch.Right + 10, line.Top + 2, elements.Items().Strings(role));
    line = Bounds(line.Left, line.Top + 2 * t, blockSize.cx, blockSize.cy);
  }
}

}  // namespace uvobase
