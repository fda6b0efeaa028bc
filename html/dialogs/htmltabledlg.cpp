/*
 * Builds the table dialog's form and keeps a live table element in step with it. Changes to the
 * table's own attributes go through the base class, which asks GetAttribute for the value. The row
 * and column counts insert or delete rows and cells, and the cell settings are written into the
 * cells one by one. An existing table travels the other way first: LoadAttributes fills the
 * controls from it, and until that is done the count handlers ignore changes, so filling the form
 * does not restructure the table.
 */
#include "html/dialogs/htmltabledlg.h"

#include "html/dialogs/webcolors.h"
#include "platform/browser/elements.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

THTMLTableDialog* HTMLTableDialog = nullptr;

namespace {

// The form's cursor is the hourglass while rows and cells are added or removed.
class THourGlass {
 public:
  // Scopes nest: CreateRows holds one while CreateCells opens another. The inner one saves the
  // hourglass and puts it back, so the earlier cursor returns only when the outermost scope ends.
  explicit THourGlass(pantil::TForm& Form) : form_(Form), saved_(Form.Cursor()) {
    form_.SetCursor(pantil::crHourGlass);
  }
  ~THourGlass() { form_.SetCursor(saved_); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  pantil::TForm& form_;
  pantil::TCursor saved_;
};

// With no item selected the answer is false, and callers go on to use the combo's text.
bool IsDefaultItem(const pantil::TComboBox& Combo) {
  return Combo.ItemIndex() >= 0 && SameText(Combo.Items().Strings(Combo.ItemIndex()), sDefaultItem);
}

// Writes Value into the cell's attribute Name, or removes it when empty.
void SetOrRemove(Element& Cell, StringView Name, const String& Value) {
  if (Value.empty()) {
    Cell.removeAttribute(Name);
  } else {
    Cell.setAttribute(Name, Value);
  }
}

}  // namespace

THTMLTableDialog::THTMLTableDialog(TComponent* AOwner) : TBaseHTMLTagDialog(AOwner) {
  SetCaption(u"插入表格");
  SetHelpContext(12464);
  AttrGroupBox->SetCaption(u" 表格属性 ");
  pantil::TWinControl* group = AttrGroupBox;
  RowsEdit = AddNumberEdit(group, u"RowsEdit", Rows, u"Rows", 1, 100, 3);
  // Attached after AddNumberEdit returns, so nothing that call sets up reaches the handler.
  RowsEdit->OnChange = {this, &THTMLTableDialog::RowsEditChange};
  AddLabel(group, u"行数(&R):", RowsEdit);
  ColsEdit = AddNumberEdit(group, u"ColsEdit", Cols, u"Cols", 1, 25, 3);
  ColsEdit->OnChange = {this, &THTMLTableDialog::ColsEditChange};
  AddLabel(group, u"列数(&C):", ColsEdit);
  _width = AddNumberEdit(group, u"_width", WidthUpDown, u"WidthUpDown", 1, 2000, 300);
  WidthCombo = AddList(group, u"WidthCombo", {u"像素", u"百分比"}, 0);
  WidthCombo->OnSelect = {this, &THTMLTableDialog::WidthComboSelect};
  _height = AddNumberEdit(group, u"_height", HeightUpDown, u"HeightUpDown", 1, 2000, 1);
  _border = AddNumberEdit(group, u"_border", BorderUpDown, u"BorderUpDown", 0, 100, 1);
  _cellspacing = AddNumberEdit(group, u"_cellspacing", CellSpacingUpDown, u"CellSpacingUpDown", 0, 100, 1);
  _cellpadding = AddNumberEdit(group, u"_cellpadding", CellPaddingUpDown, u"CellPaddingUpDown", 0, 100, 1);
  _align = AddList(group, u"_align", {u"<默认>", u"left", u"center", u"right"}, 0);
  _bgcolor = AddColorCombo(group, u"_bgcolor");
  BgButton = AddControl<pantil::TButton>(group, u"BgButton");
  _bordercolor = AddColorCombo(group, u"_bordercolor");
  BorderButton = AddControl<pantil::TButton>(group, u"BorderButton");
  _bordercolorlight = AddColorCombo(group, u"_bordercolorlight");
  HighlightButton = AddControl<pantil::TButton>(group, u"HighlightButton");
  _bordercolordark = AddColorCombo(group, u"_bordercolordark");
  ShadowButton = AddControl<pantil::TButton>(group, u"ShadowButton");
  _background = AddControl<pantil::TComboBox>(group, u"_background");
  BgBrowseButton = AddControl<pantil::TButton>(group, u"BgBrowseButton");
  BgBrowseButton->SetCaption(u"浏览(&B)...");
  BgBrowseButton->OnClick = Handler(&TBaseHTMLTagDialog::BrowseImageActionExecute);
  _summary = AddControl<pantil::TEdit>(group, u"_summary");
  _class = AddControl<pantil::TEdit>(group, u"_class");
  _style = AddControl<pantil::TEdit>(group, u"_style");
  // RowsEdit and ColsEdit are left out because they change the table's structure, not an
  // attribute, and have handlers of their own. The cast relies on each entry being a TEdit, so a
  // control of another class must not join this list.
  for (pantil::TControl* c : std::initializer_list<pantil::TControl*>{_width, _height, _border, _cellspacing,
                                                                      _cellpadding, _summary, _class, _style}) {
    static_cast<pantil::TEdit*>(c)->OnChange = Handler(&TBaseHTMLTagDialog::ControlChange);
  }
  for (pantil::TComboBox* c : {_align, _bgcolor, _bordercolor, _bordercolorlight, _bordercolordark, _background}) {
    c->OnChange = Handler(&TBaseHTMLTagDialog::ControlChange);
  }

  CellAttrGroup = AddControl<pantil::TGroupBox>(this, u"CellAttrGroup");
  CellAttrGroup->SetCaption(u" 单元格属性 ");
  CellBgColorCombo = AddColorCombo(CellAttrGroup, u"CellBgColorCombo");
  CellBgBtn = AddControl<pantil::TButton>(CellAttrGroup, u"CellBgBtn");
  CellBorderColorCombo = AddColorCombo(CellAttrGroup, u"CellBorderColorCombo");
  CellBorderBtn = AddControl<pantil::TButton>(CellAttrGroup, u"CellBorderBtn");
  CellAlignCombo = AddList(CellAttrGroup, u"CellAlignCombo", {u"<默认>", u"left", u"center", u"right"}, -1);
  CellWrapText = AddControl<pantil::TCheckBox>(CellAttrGroup, u"CellWrapText");
  CellWrapText->SetCaption(u"不换行(&P)");
  // Cell settings bypass ControlChange because they belong to the cells, not to the table element.
  // One handler serves them all, since UpdateCell rewrites every setting anyway.
  for (pantil::TComboBox* c : {CellBgColorCombo, CellBorderColorCombo, CellAlignCombo}) {
    c->OnChange = {this, &THTMLTableDialog::CellBgColorComboChange};
  }
  CellWrapText->OnClick = {this, &THTMLTableDialog::CellBgColorComboChange};
  for (pantil::TButton* b : {BgButton, BorderButton, HighlightButton, ShadowButton, CellBgBtn, CellBorderBtn}) {
    b->SetCaption(u"...");
    b->SetHint(u"更多颜色");
    b->OnClick = {this, &THTMLTableDialog::MoreColorsActionExecute};
  }
  // One colour dialog serves all six "..." buttons; the button that opened it decides which combo
  // box gets the result.
  WebColorDlg1 = new TWebColorDlg(this);
  WebColorDlg1->SetName(u"WebColorDlg1");
  // Stays last, so that all controls exist before the base class hears of the tag.
  SetHTMLTag(u"table");
}

pantil::TComboBox* THTMLTableDialog::AddColorCombo(pantil::TWinControl* Parent, const String& Name) {
  auto* combo = AddControl<pantil::TComboBox>(Parent, Name);
  combo->OnEnter = Handler(&TBaseHTMLTagDialog::ColorComboEnter);
  return combo;
}

// Only the index counts; the passed name is ignored. An index outside the colour table adds
// nothing. The first five characters of the entry's name are cut off before it goes into the
// lists.
void THTMLTableDialog::AddColor(const String&, Integer ImageIndex) {
  const auto& colors = WebNamedColors();
  if (ImageIndex < 0 || static_cast<std::size_t>(ImageIndex) >= colors.size()) return;
  const String name = colors[static_cast<std::size_t>(ImageIndex)].Name.substr(5);
  for (pantil::TComboBox* c :
       {_bgcolor, _bordercolor, _bordercolorlight, _bordercolordark, CellBgColorCombo, CellBorderColorCombo}) {
    c->Items().Add(name);
  }
}

void THTMLTableDialog::ElementCreated() {
  TBaseHTMLTagDialog::ElementCreated();
  UpdateRows();
}

void THTMLTableDialog::UpdateRows() {
  if (browser::HTMLTable::From(FElement)) CreateRows(*FElement);
  DoChange();
}

// Works at the end of the table, so the remaining rows keep their content. With 2 rows and Rows at
// 4, rows are inserted at 2 and 3 and filled by CreateCells; with Rows then at 1, rows 3, 2 and 1
// are deleted. Existing rows are not re-celled here; that is the job of UpdateCells. The row count
// is read afresh on each pass because the loop itself changes it.
void THTMLTableDialog::CreateRows(Element& Table) {
  THourGlass busy(*this);
  browser::HTMLTable table(Table);
  while (static_cast<Integer>(table.rows().size()) < Rows->Position()) {
    CreateCells(*table.insertRow(static_cast<Integer>(table.rows().size())));
  }
  while (static_cast<Integer>(table.rows().size()) > Rows->Position()) {
    table.deleteRow(static_cast<Integer>(table.rows().size()) - 1);
    MarkChanged();
  }
}

// Adds and removes at the right end only. A row of 3 cells with Cols at 5 gets cells at 3 and 4,
// and just those two receive the cell settings; cells already there keep their attributes.
void THTMLTableDialog::CreateCells(Element& Row) {
  THourGlass busy(*this);
  browser::HTMLTableRow row(Row);
  while (static_cast<Integer>(row.cells().size()) < Cols->Position()) {
    Element* cell = row.insertCell(static_cast<Integer>(row.cells().size()));
    MarkChanged();
    UpdateCell(*cell);
  }
  while (static_cast<Integer>(row.cells().size()) > Cols->Position()) {
    row.deleteCell(static_cast<Integer>(row.cells().size()) - 1);
    MarkChanged();
  }
}

void THTMLTableDialog::UpdateCells() {
  if (auto table = browser::HTMLTable::From(FElement)) {
    for (Element* row : table->rows()) CreateCells(*row);
  }
  DoChange();
}

// Leaves DoChange to the caller, so one changed setting is announced once and not once per cell.
void THTMLTableDialog::RefreshCells() {
  auto table = browser::HTMLTable::From(FElement);
  if (!table) return;
  for (Element* row : table->rows()) {
    for (Element* cell : browser::HTMLTableRow(*row).cells()) UpdateCell(*cell);
  }
}

// An unset setting removes the cell's attribute, so calling this on a cell that has its own
// colours or alignment replaces them with what the form shows.
void THTMLTableDialog::UpdateCell(Element& Cell) {
  SetOrRemove(Cell, u"BGCOLOR", CellBgColorCombo->Text());
  SetOrRemove(Cell, u"ALIGN", IsDefaultItem(*CellAlignCombo) ? String() : CellAlignCombo->Text());
  SetOrRemove(Cell, u"BORDERCOLOR", CellBorderColorCombo->Text());
  if (CellWrapText->Checked()) {
    browser::HTMLTableCell(Cell).setNoWrap(true);
  } else {
    Cell.removeAttribute(u"NOWRAP");
  }
  MarkChanged();
}

void THTMLTableDialog::CellBgColorComboChange(TObject*) {
  RefreshCells();
  DoChange();
}

// An empty field is a number being retyped, and acting on it could delete rows. The second
// condition holds back changes made while an existing table's attributes are still being loaded; a
// dialog that loads nothing reacts at once.
void THTMLTableDialog::RowsEditChange(TObject*) {
  if (!RowsEdit->Text().empty() && (!FLoadAttributes || FAttributesLoaded)) UpdateRows();
}

// As for rows, but also idle when Cols is hidden, which is how LoadAttributes marks a table whose
// rows differ in cell count.
void THTMLTableDialog::ColsEditChange(TObject*) {
  if (!ColsEdit->Text().empty() && (!FLoadAttributes || FAttributesLoaded) && Cols->Visible()) UpdateCells();
}

// The number is kept, not converted: 300 pixels become 100 percent because of the limit, and going
// back to pixels leaves 100. The position comes down before the maximum does, so it does not lie
// outside the range. The closing ControlChange is needed because the unit is part of the width
// attribute.
void THTMLTableDialog::WidthComboSelect(TObject*) {
  MarkChanged();
  if (Percent()) {
    if (WidthUpDown->Position() > 100) WidthUpDown->SetPosition(100);
    WidthUpDown->SetMax(100);
  } else {
    WidthUpDown->SetMax(2000);
  }
  ControlChange(_width);
}

// The unit list is no attribute control itself, so its choice reaches the element here: 50 with
// percent chosen becomes "50%".
String THTMLTableDialog::GetAttribute(TComponent* Component) {
  String value = TBaseHTMLTagDialog::GetAttribute(Component);
  if (Component == _width && Percent()) return value + u"%";
  if (Component == _background) return RelativeToPath(value);
  return value;
}

String THTMLTableDialog::GetInnerHTML() {
  // Each value quoted, as in the element's own text.
  auto setting = [](const char16_t* Name, const String& Value) {
    return Value.empty() ? String() : u" " + String(Name) + u"=" + browser::QuoteAttributeValue(Value);
  };
  // The same for every cell, so it is built once. An empty setting yields no attribute at all,
  // matching what SetOrRemove does on live cells.
  const String cell = u"<td" + setting(u"bgcolor", CellBgColorCombo->Text()) +
                      setting(u"bordercolor", CellBorderColorCombo->Text()) +
                      setting(u"align", IsDefaultItem(*CellAlignCombo) ? String() : CellAlignCombo->Text()) + u"></td>";
  String html;
  for (Integer r = 0; r < Rows->Position(); ++r) {
    html += u"<tr>";
    for (Integer c = 0; c < Cols->Position(); ++c) html += cell;
    html += u"</tr>";
  }
  return html;
}

// Without loaded attributes the height starts out blank instead of at its spin button's initial
// value. The changed flag is reset afterwards, so that this blanking does not pass for an edit by
// the user.
void THTMLTableDialog::FormShow(TObject* Sender) {
  TBaseHTMLTagDialog::FormShow(Sender);
  if (!FAttributesLoaded) {
    UpdateControl(_height, String());
    FElementChanged = false;
  }
}

void THTMLTableDialog::LoadAttributes() {
  TBaseHTMLTagDialog::LoadAttributes();
  SetCaption(u"表属性");
  // The distance between the bottom edges of the two groups: with bottoms at 296 and 208 the form
  // loses 88. Calling this method again would take the same amount off once more.
  const Integer shrink = CellAttrGroup->Top() + CellAttrGroup->Height() - AttrGroupBox->Top() - AttrGroupBox->Height();
  CellAttrGroup->SetVisible(false);
  SetHeight(Height() - shrink);
  auto table = browser::HTMLTable::From(FElement);
  if (!table) return;
  // A missing or non-numeric value counts as 0.
  BorderUpDown->SetPosition(StrToIntDef(table->border(), 0));
  CellSpacingUpDown->SetPosition(StrToIntDef(table->cellSpacing(), 0));
  CellPaddingUpDown->SetPosition(StrToIntDef(table->cellPadding(), 0));
  const std::vector<Element*> rows = table->rows();
  const auto cellsOf = [](Element* Row) { return browser::HTMLTableRow(*Row).cells().size(); };
  // Cells are counted, not the columns they span, so a row with a merged cell also makes the table
  // ragged. Counts of 3, 3 and 2 stop the loop at the third row. Tables of no or one row always
  // pass.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (cellsOf(rows[i]) != cellsOf(rows[0])) {
      // Ragged rows: the table is never re-celled.
      ColsEdit->SetVisible(false);
      Cols->SetVisible(false);
      break;
    }
  }
  Rows->SetPosition(static_cast<Integer>(rows.size()));
  String width = table->width();
  if (!width.empty()) {
    // For "50%" the list goes to percent, the limit to 100, and the sign is dropped so that 50 can
    // be parsed. Text that is still no number leaves the position alone.
    if (width.find(u'%') != String::npos) {
      WidthCombo->SetItemIndex(1);
      WidthUpDown->SetMax(100);
      width.pop_back();
    }
    Integer value = 0;
    if (TryStrToInt(width, value)) WidthUpDown->SetPosition(value);
  } else {
    _width->Clear();
  }
  const String height = table->height();
  if (!height.empty()) {
    // Height has no unit list, so a percentage stays in the edit as written and only a plain
    // number moves the spin button. The text is set last, so the field ends up showing the
    // attribute exactly.
    if (height.find(u'%') == String::npos) HeightUpDown->SetPosition(StrToIntDef(height, 0));
    _height->SetText(height);
  } else {
    _height->Clear();
  }
  // Rows are known to be equally long here, so the first one speaks for all; a table without rows
  // has no first one to ask.
  if (Cols->Visible() && !rows.empty()) Cols->SetPosition(static_cast<Integer>(cellsOf(rows[0])));
  _align->SetItemIndex(0);
  // Index 0 is the default item and a negative index means not found, so an unlisted alignment
  // shows as the default.
  if (const Integer index = _align->Items().IndexOf(table->align()); index > 0) _align->SetItemIndex(index);
  _summary->SetText(table->summary());
  for (pantil::TComboBox* c : {_bgcolor, _bordercolor, _bordercolorlight, _bordercolordark}) LoadColorValue(c);
}

// The check comes before the base call, so a refused element leaves the dialog's state as it was.
void THTMLTableDialog::SetElement(Element* Value) {
  if (!browser::HTMLTable::From(Value)) throw Exception(sNoTable);
  TBaseHTMLTagDialog::SetElement(Value);
}

void THTMLTableDialog::WebColorDlg1Accept(TComponent* Button, const String& SelectedColor) {
  pantil::TComboBox* combo = Button == BgButton          ? _bgcolor
                             : Button == BorderButton    ? _bordercolor
                             : Button == HighlightButton ? _bordercolorlight
                             : Button == ShadowButton    ? _bordercolordark
                             : Button == CellBgBtn       ? CellBgColorCombo
                             : Button == CellBorderBtn   ? CellBorderColorCombo
                                                         : nullptr;
  // Any other sender, or a null one from the cast in MoreColorsActionExecute, is ignored.
  if (combo == nullptr) return;
  // Done by hand because the combo box may not have had the focus yet, and the search below
  // depends on its items.
  ColorComboEnter(combo);
  Integer index = combo->Items().IndexOf(SelectedColor);
  // A numeric colour that is not in the list is typed in as text, after the selection is cleared.
  if (index < 0 && SelectedColor.find(u'#') != String::npos) {
    combo->SetItemIndex(-1);
    combo->SetText(SelectedColor);
    return;
  }
  // A second search that ignores case and stops at the first match. If it finds nothing, the index
  // stays negative and the combo box ends up with no selection.
  if (index < 0) {
    for (Integer i = 0; i < combo->Items().Count() && index < 0; ++i) {
      if (SameText(combo->Items().Strings(i), SelectedColor)) index = i;
    }
  }
  combo->SetItemIndex(index);
}

void THTMLTableDialog::MoreColorsActionExecute(TObject* Sender) {
  if (WebColorDlg1->ShowModal() == pantil::mrOk)
    WebColorDlg1Accept(dynamic_cast<TComponent*>(Sender), WebColorDlg1->GetSelectedColor());
}

// The full name goes into the field; GetAttribute passes it through RelativeToPath when the
// attribute's value is asked for.
void THTMLTableDialog::BrowseImageActionAccept(const String& FileName) {
  UpdateControl(_background, FileName);
}

}  // namespace markpanels
