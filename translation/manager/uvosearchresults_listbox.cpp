// The hit list: each hit line measured and painted in the font of the
// language its text is in, the match highlighted.
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvosearchresults.h"

namespace uvobase {

using namespace pantil;

namespace {

// The font a hit's text is painted in, by the field its column shows.
TFont* HitFont(const TSearchResultAttr& Attr) {
  // Current and previous translations share the translation's language, and both originals share
  // the original's language. A comment has a font of its own, and any other column falls back to
  // the default font, which DrawHit takes as a sign to keep the canvas font.
  switch (Attr.AColInfo.Sync) {
    case SyncCurrText:
    case SyncPrevCurrText:
      return UVOGridFonts->GetFont(Attr.AXlatLCID);
    case SyncOrigText:
    case SyncPrevOrigText:
      return UVOGridFonts->GetFont(Attr.AOrigLCID);
    case SyncComment:
      return UVOGridCommentFont.get();
    default:
      return UVOGridDefaultFont.get();
  }
}

// The columns a translator edits.
bool IsEditColumn(TSyncIndex Sync) {
  return Sync == SyncCurrText || Sync == SyncStatus || Sync == SyncComment;
}

std::unique_ptr<TBitmap> NewBitmap() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetTransparent(true);
  bitmap->SetTransparentMode(tmAuto);
  return bitmap;
}

}  // namespace

// Either bitmap's OnChange repaints the list, so the setters below only assign and the new picture
// shows without a further call.
TUVOListBox::TUVOListBox(TComponent* AOwner) : TListBox(AOwner), FEditBitmap(NewBitmap()), FNonEditBitmap(NewBitmap()) {
  FEditBitmap->OnChange = [this](TObject*) { LBInvalidate(); };
  FNonEditBitmap->OnChange = [this](TObject*) { LBInvalidate(); };
  SetItemHeight(TextHeight());
  SetStyle(lbOwnerDrawVariable);
  OnMeasureItem = TMeasureItemEvent(this, &TUVOListBox::ListMeasureItem);
  OnDrawItem = TDrawItemEvent(this, &TUVOListBox::ListDrawItem);
}

void TUVOListBox::SetEditBitmap(const TBitmap& Value) {
  FEditBitmap->Assign(Value);
}

void TUVOListBox::SetNonEditBitmap(const TBitmap& Value) {
  FNonEditBitmap->Assign(Value);
}

// A plain line gets a null entry in FTheObjects, which keeps its indexes in step with Items.
// GetObjects then answers null and the line is measured and drawn as plain text.
void TUVOListBox::LBAdd(const String& S) {
  FTheObjects.Add(nullptr);
  Items().Add(S);
}

void TUVOListBox::LBAddObject(const String& S, std::unique_ptr<TSearchResultAttr> Attr) {
  // The attributes go in before the string, because adding a string to an owner-drawn list can ask
  // for its height at once, and ListMeasureItem looks the attributes up by index.
  FTheObjects.Add(Attr.release());
  Items().Add(S);
}

TSearchResultAttr* TUVOListBox::GetObjects(Integer Index) const {
  if (Index < 0 || Index >= FTheObjects.Count()) return nullptr;
  return static_cast<TSearchResultAttr*>(FTheObjects.Items(Index));
}

// With Redraw false the strings stay on screen after their attributes are gone. GetObjects answers
// null for them by its range check, so they are drawn as plain text until the strings go too.
void TUVOListBox::ClearAll(bool Redraw) {
  FTheObjects.Clear();
  if (Redraw) {
    Items().Clear();
    return;
  }
  // ListMeasureItem stored the attribute pointers in Items as well; they are nulled here so that
  // none outlives its entry.
  for (Integer i = 0; i < Items().Count(); ++i) Items().PutObject(i, nullptr);
}

void TUVOListBox::LBInvalidate() {
  Invalidate();
}

Integer TUVOListBox::TextHeight() {
  // Measured in whatever font the canvas holds now, so ListMeasureItem assigns the hit's font
  // before it calls this.
  return Canvas()->TextHeight(u"|") + PPI96(1, 96);
}

void TUVOListBox::ListMeasureItem(TWinControl*, Integer Index, Integer& Height) {
  TSearchResultAttr* attr = GetObjects(Index);
  if (!attr) {
    Height = TextHeight();
    return;
  }
  Items().PutObject(Index, attr);
  TCanvas& canvas = *Canvas();
  canvas.Font().Assign(*HitFont(*attr));
  // The height can only grow: 16 passed in with a text height of 21 gives 21, and with a text
  // height of 13 it stays 16.
  Height = std::max(Height, TextHeight());
  canvas.Font().Assign(*Font());
}

void TUVOListBox::ListDrawItem(TWinControl*, Integer Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas& canvas = *Canvas();
  // The whole row is erased first, as the text drawn next need not cover it.
  canvas.FillRect(Rect);
  if (const TSearchResultAttr* attr = GetObjects(Index)) {
    DrawHit(*attr, Rect, State.Contains(odSelected));
    return;
  }
  canvas.TextOut(Rect.Left + 2, Rect.Top, Items().Strings(Index));
}

void TUVOListBox::DrawHit(const TSearchResultAttr& Attr, const TRect& Rect, bool Selected) {
  TCanvas& canvas = *Canvas();
  // For a row with Left 0, Top 0 and Bottom 16, h is 17: the picture spans 2 to 19 and the header
  // starts at x = 20. From there x moves on by the width of each piece drawn.
  const Integer h = Rect.Bottom - Rect.Top + 1;
  TBitmap& bitmap = IsEditColumn(Attr.AColInfo.Sync) ? *FEditBitmap : *FNonEditBitmap;
  canvas.StretchDraw({Rect.Left + 2, Rect.Top, h + 2, Rect.Bottom}, bitmap);

  Integer x = h + 3;
  canvas.TextOut(x, Rect.Top, Attr.AHeader);
  x += canvas.TextWidth(Attr.AHeader);

  // The header is already drawn in the canvas font, so only the hit text changes font. Assign
  // brings the new font's colour too, so a selected row puts back the colour that suits its
  // background.
  if (TFont* font = HitFont(Attr); font != UVOGridDefaultFont.get()) {
    const TColor color = canvas.Font().Color();
    canvas.Font().Assign(*font);
    if (Selected) canvas.Font().SetColor(color);
  }
  // Positions count from 1: with ASelStart 4 and ASelLen 3, this takes characters 1 to 3, the
  // match 4 to 6, and the rest starts at 7. A match at 1 leaves this part empty.
  const String before = Copy(Attr.AText, 1, Attr.ASelStart - 1);
  canvas.TextOut(x, Rect.Top, before);
  x += canvas.TextWidth(before);

  const TBrushStyle brushStyle = canvas.Brush().Style();
  const TColor fontColor = canvas.Font().Color();
  const TFontStyles fontStyle = canvas.Font().Style();
  const TColor window = ColorToRGB(clWindow);
  const TColor highlight = ColorToRGB(clHighlight);
  canvas.Brush().SetStyle(bsClear);
  // A match that covers the whole text is marked by colour alone, a partial one by bold and
  // another colour. Each choice has a second colour for when the background already has the first.
  if (Attr.ASelStart == 1 && Attr.ASelLen == static_cast<Integer>(Attr.AText.size())) {
    if (Selected)
      canvas.Font().SetColor(window == clLime ? clRed : clLime);
    else
      canvas.Font().SetColor(window == clRed ? clBlue : clRed);
  } else {
    TFontStyles bold = fontStyle;
    canvas.Font().SetStyle(bold.Include(fsBold));
    if (Selected)
      canvas.Font().SetColor(highlight == clYellow ? clTeal : clYellow);
    else
      canvas.Font().SetColor(window == clBlue ? clRed : clBlue);
  }
  const String match = Copy(Attr.AText, Attr.ASelStart, Attr.ASelLen);
  canvas.TextOut(x, Rect.Top, match);
  canvas.Brush().SetStyle(brushStyle);
  canvas.Font().SetColor(fontColor);

  // The count is larger than what remains after the match; Copy stops at the end of the text.
  const String rest = Copy(Attr.AText, Attr.ASelStart + Attr.ASelLen, static_cast<Integer>(Attr.AText.size()));
  if (rest.empty()) return;
  // The match is measured while its own font style is still set. Restoring the style first would
  // give a narrower width for a bold match, and the rest would overlap it.
  x += canvas.TextWidth(match);
  canvas.Font().SetStyle(fontStyle);
  canvas.TextOut(x, Rect.Top, rest);
}

}  // namespace uvobase
