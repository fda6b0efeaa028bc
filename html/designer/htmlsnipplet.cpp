/*
 * Turns an XML file of snippets into the items of one palette group, and sends an item's text into
 * a code editor or the item itself to the active module. The manager's constructor hooks the
 * palette and the editor events, registers the icon painters and loads the file; Destroyed takes
 * all that back. Items look up their painter by name in a process-wide list, so painters can come
 * and go apart from the items. The manager also keeps one palette context in step with the editor
 * in front, and items read it to decide whether they show and where Execute sends them.
 */
#include "html/designer/htmlsnipplet.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "html/designer/htmlpalettecontexts.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/codeeditor.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/localefiles.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/xml/xmldom.h"

namespace markdesk {

namespace {

// Null until the first registration, the one place that makes it, and null again after Finalize.
std::unique_ptr<TSnippletIconPainters> GSnippletIconPainters;
ComPtr<TSnippletManager> GSnippletManager;

// The built-in painters and their images in the module's list.
struct TBuiltInPainter {
  const char16_t* Name;
  Integer Index;
};
constexpr TBuiltInPainter kBuiltInPainters[] = {
    {u"Label", 11},         {u"Button", 0},       {u"TextBox", 13},     {u"TextArea", 12},   {u"Password", 7},
    {u"SubmitButton", 9},   {u"ResetButton", 32}, {u"ImageButton", 26}, {u"CheckBox", 1},    {u"RadioButton", 8},
    {u"DropDown", 17},      {u"ListBox", 28},     {u"HiddenField", 36}, {u"FileUpload", 19}, {u"Anchor", 14},
    {u"Image", 25},         {u"Table", 34},       {u"Span", 33},        {u"Div", 18},        {u"Panel", 29},
    {u"HorizontalRule", 2}, {u"Form", 20},
};
// One more than the highest index in the table above (HiddenField, 36). A painter with a higher
// index needs a higher count, or its image does not exist.
constexpr Integer kSnippletImageCount = 37;

// Dereferences the list without a test, so callers make sure first that it exists. The result is
// end() when no name matches.
TSnippletIconPainters::iterator FindPainter(const String& Name) {
  return std::find_if(GSnippletIconPainters->begin(), GSnippletIconPainters->end(),
                      [&](const auto& Entry) { return rtl::SameText(Entry.Name, Name); });
}

ComPtr<hostkit::IWQEToolPaletteServices> PaletteServices() {
  return hostkit::QuorvanIDEServices.Query<hostkit::IWQEToolPaletteServices>();
}

bool HasContext(hostkit::IWQEToolPaletteServices& Palette, const String& Context) {
  return Palette.HasToolPaletteContext(Context);
}

// A caption of one line: line breaks and tabs become spaces.
String OneLine(const String& Text) {
  String line = Text;
  // The pair CR LF has to come first: "a\r\nb" gives "a b", while replacing CR and LF singly would
  // leave two spaces.
  for (const char16_t* breakText : {u"\r\n", u"\r", u"\n", u"\t"})
    line = rtl::StringReplace(line, breakText, u" ", {rtl::TReplaceFlag::rfReplaceAll});
  return rtl::Trim(line);
}

// The lines of Text, split at CR LF, CR and LF.
std::vector<String> TextLines(const String& Text) {
  // Starts with one empty line so that back() is valid from the first character. Empty text
  // therefore gives one empty line, and "a\r\nb\n" gives "a", "b" and "".
  std::vector<String> lines(1);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\r' || Text[i] == u'\n') {
      // Steps over the LF of a pair, which would otherwise count as a second break.
      if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += Text[i];
    }
  }
  return lines;
}

}  // namespace

TSnippletItem::TSnippletItem(const String& AImage, const String& ATitle, const String& AHint, const String& AText,
                             const String& AAction, const String& AEditorOpts, Integer ID)
    : FSnippletText(AText),
      FSnippletImage(AImage),
      FSnippletID(ID),
      FEditorOpts(AEditorOpts),
      FSnippletAction(AAction),
      FDragData(rtl::MakeInterfaced<htmloledroptarget::TSnippletItem>(AText)) {
  // Without a title the caption is the text on one line; the hint falls back to the title and then
  // to the text with its line breaks kept.
  FName = ATitle.empty() ? OneLine(AText) : ATitle;
  FIDString = u"HtmlItem" + rtl::IntToStr(ID);
  FHint = !AHint.empty() ? AHint : !ATitle.empty() ? ATitle : AText;
}

// Being read-only hides the item only for the two Design view conditions; a code editor needs both
// of its contexts at once.
bool TSnippletItem::GetVisible() {
  const auto palette = PaletteServices();
  if (!palette) return false;
  const bool readOnly = HasContext(*palette, sHTMLDesignerReadOnlyContext);
  return (HasContext(*palette, hostkit::sCodeEditorActiveContext) && HasContext(*palette, sHTMLEditorActiveContext)) ||
         (HasContext(*palette, sHTMLDesignerViewFrameShowingContext) && !readOnly) ||
         (HasContext(*palette, sHTMLDesignerActiveContext) && !readOnly);
}

// The Design view comes first and the first handler that takes palette items ends the search. A
// read-only Design view falls through to the editor branch, where the focus test still applies.
void TSnippletItem::Execute() {
  const auto palette = PaletteServices();
  if (!palette) return;
  if (HasContext(*palette, sHTMLDesignerActiveContext) && !HasContext(*palette, sHTMLDesignerReadOnlyContext)) {
    hostkit::TDocModule* doc = hostkit::FindDocModule(hostkit::ActiveModule());
    if (doc == nullptr) return;
    // The module's handler stands for its module interface.
    for (const auto& handler : doc->ModuleHandlers())
      if (const auto execute = handler.Query<hostkit::IWQEPaletteItemExecute>()) {
        execute->ExecutePaletteItem(ComPtr<hostkit::IWJEPaletteItem>(this));
        return;
      }
  } else if (HasContext(*palette, sHTMLEditorActiveContext)) {
    const std::vector<hostkit::TEditControl*> editors = hostkit::CodeEditorControls();
    // Only into an editor the user works in: one that has the focus.
    if (editors.empty() || !editors.front()->Focused()) return;
    editors.front()->InsertTemplate(TextLines(FSnippletText));
    editors.front()->SetFocus();
  }
}

// Saves the cursor that EditorDragLeave puts back, so it has to run before EditorDragOver moves
// the caret. An editor without a buffer answers false.
bool TSnippletItem::EditorDragEnter(hostkit::TCustomEditControl& Editor) {
  if (hostkit::TDocModule* buffer = Editor.EditBuffer()) {
    FOriginalX = buffer->CursorPos().Col;
    FOriginalY = buffer->CursorPos().Line;
  }
  Editor.SetDragOverState(true);
  Editor.Repaint();
  return Editor.EditBuffer() != nullptr;
}

bool TSnippletItem::EditorDragOver(hostkit::TCustomEditControl& Editor, Integer X, Integer Y) {
  // Whole lines only: with TopLine 10 and Y at two and a half line heights the result is 12. The
  // clamp keeps a mouse beyond the edges on a visible line, and requires that BottomLine is not
  // less than TopLine.
  const Integer line = std::clamp(Editor.TopLine() + Y / hostkit::TCustomEditControl::kLineHeight, Editor.TopLine(),
                                  Editor.BottomLine());
  const Integer column = std::clamp(Editor.LeftColumn() + X / hostkit::TCustomEditControl::kCharWidth,
                                    Editor.LeftColumn(), Editor.RightColumn());
  Editor.SetCaret({column, line});
  Editor.Repaint();
  return Editor.EditBuffer() != nullptr;
}

bool TSnippletItem::EditorDragLeave(hostkit::TCustomEditControl& Editor) {
  Editor.SetCaret({FOriginalX, FOriginalY});
  Editor.SetDragOverState(false);
  Editor.Repaint();
  return Editor.EditBuffer() != nullptr;
}

// Unlike a leave, a drop does not restore the saved cursor: the text belongs where the last
// EditorDragOver put the caret.
void TSnippletItem::EditorDragDrop(hostkit::TCustomEditControl& Editor) {
  Editor.SetDragOverState(false);
  Editor.InsertTemplate(TextLines(FSnippletText));
  if (Editor.CanFocus()) Editor.SetFocus();
}

// The painter is looked up at each paint, so one registered or removed after the item was made
// counts from the next paint on.
void TSnippletItem::Paint(pantil::TCanvas& Canvas, Integer X, Integer Y, Integer SizeKind) {
  if (const auto painter = FindSnippletIconPainter(FSnippletImage)) painter->Paint(Canvas, X, Y, SizeKind);
}

TSnippletData::TSnippletData(rtl::TComponent* AOwner) : pantil::TDataModule(AOwner) {
  imglst16x16 = new pantil::TImageList(this);
  imglst16x16->SetName(u"imglst16x16");
  // Our own icons: a square of its colour each, on a white ground.
  pantil::TBitmap image;
  // One strip with a 16-pixel cell per image: 592 by 16 pixels for 37 images.
  image.SetSize(16 * kSnippletImageCount, 16);
  for (Integer i = 0; i < kSnippletImageCount; ++i) {
    // The product is formed before the mask: i = 15 gives 0x1020400, cut to 0x020400. Each result
    // is a multiple of 0x40, so none equals white, which AddMasked below treats as transparent.
    image.Canvas().Brush().SetColor(static_cast<pantil::TColor>(0x102040 * (i + 1) & 0xFFFFFF));
    image.Canvas().FillRect(pantil::Rect(16 * i + 2, 2, 16 * i + 14, 14));
  }
  imglst16x16->AddMasked(image, pantil::clWhite);
}

TSnippletImageListIconPainter::TSnippletImageListIconPainter(pantil::TCustomImageList& A16x16ImageList,
                                                             Integer AImageIndex)
    : FImageIndex(AImageIndex), F16x16ImageList(A16x16ImageList) {}

// The 16-pixel bitmap is made whatever size is asked, because the other two are stretched from it.
// Each bitmap is kept once made, so a later change of the list does not show.
const pantil::TBitmap& TSnippletImageListIconPainter::Image(Integer SizeKind) {
  if (!FSmallImg) {
    FSmallImg = std::make_unique<pantil::TBitmap>();
    FSmallImg->SetSize(16, 16);
    FSmallImg->SetTransparentMode(pantil::tmAuto);
    F16x16ImageList.GetBitmap(FImageIndex, *FSmallImg);
  }
  if (SizeKind == 0) return *FSmallImg;
  std::unique_ptr<pantil::TBitmap>& scaled = SizeKind == 1 ? FMiddleImg : FLargeImg;
  if (!scaled) {
    const Integer size = SizeKind == 1 ? 24 : 32;
    scaled = std::make_unique<pantil::TBitmap>();
    scaled->SetSize(size, size);
    scaled->SetTransparentMode(pantil::tmAuto);
    scaled->Canvas().StretchDraw(pantil::Rect(0, 0, size, size), *FSmallImg);
  }
  return *scaled;
}

void TSnippletImageListIconPainter::Paint(pantil::TCanvas& Canvas, Integer X, Integer Y, Integer SizeKind) {
  // Image would treat a number other than 0 and 1 as the 32-pixel size, so numbers out of range
  // are dropped here.
  if (SizeKind < 0 || SizeKind > 2) return;
  Canvas.Draw(X, Y, Image(SizeKind));
}

void RegisterSnippletIconPainter(const String& Name, const ComPtr<hostkit::IWJEPalettePaintIcon>& Painter) {
  if (!GSnippletIconPainters) GSnippletIconPainters = std::make_unique<TSnippletIconPainters>();
  if (FindPainter(Name) == GSnippletIconPainters->end()) GSnippletIconPainters->push_back({Name, Painter});
}

void UnregisterSnippletIconPainter(const String& Name) {
  if (!GSnippletIconPainters) return;
  const auto found = FindPainter(Name);
  if (found != GSnippletIconPainters->end()) GSnippletIconPainters->erase(found);
}

ComPtr<hostkit::IWJEPalettePaintIcon> FindSnippletIconPainter(const String& Name) {
  if (!GSnippletIconPainters) return nullptr;
  const auto found = FindPainter(Name);
  return found == GSnippletIconPainters->end() ? nullptr : found->Painter;
}

// Empty when the host's services are missing, which LoadSnipplets takes as nothing to load.
String SnippletsFileName() {
  const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEServices>();
  if (!services) return String();
  const String file = rtl::IncludeTrailingPathDelimiter(services->GetBinDirectory()) + sHtmlSnippletsFileName;
  const String localized = rtl::GetLocaleFile(file);
  return localized.empty() ? file : localized;
}

TSnippletManager::TSnippletManager() : FPalette(PaletteServices()) {
  if (FPalette) FNotifierIndex = FPalette->AddPaletteNotifier(ComPtr<hostkit::IWJEPaletteNotifier>(this));
  // Has to exist before LoadSnipplets, whose built-in painters keep a reference to its image list.
  FSnippletData = std::make_unique<TSnippletData>(nullptr);
  hostkit::EvEditorControlSetFocus.Add({this, &TSnippletManager::EditorControlSetFocus});
  hostkit::EvEditorSwitchViews.Add({this, &TSnippletManager::EditorSwitchViews});
  try {
    LoadSnipplets();
  } catch (const rtl::Exception& E) {
    // A file that cannot be read loads nothing; the host's start goes on.
    pantil::Application->ShowException(E);
  }
  // Made in a running host (the package loaded late), an HTML editor may be
  // in front already: no focus or view switch would show the snippets there.
  UpdateHTMLEditorActive();
}

void TSnippletManager::RegisterBuiltInPainters() {
  for (const TBuiltInPainter& painter : kBuiltInPainters)
    RegisterSnippletIconPainter(
        painter.Name, rtl::MakeInterfaced<TSnippletImageListIconPainter>(*FSnippletData->imglst16x16, painter.Index));
}

void TSnippletManager::LoadSnipplets() {
  // Comes before the palette test, so painters and clipboard format are registered even when there
  // is no palette.
  RegisterBuiltInPainters();
  pantil::RegisterClipboardFormat(pantil::sHTMLFormatName);
  const auto palette = FPalette;
  if (!palette) return;
  palette->BeginUpdate();
  // Pairs with BeginUpdate on each early return below and when loading throws.
  const rtl::TScopeExit endUpdate([&] { palette->EndUpdate(); });
  FLastSnippletID = 0;
  const String file = SnippletsFileName();
  // A missing file is no error: the palette just gets no snippets.
  if (file.empty() || !rtl::FileExists(file)) return;
  const xml::TXMLDocument document = xml::TXMLDocument::Create();
  rtl::TFileStream stream(file, rtl::fmOpenRead | rtl::fmShareDenyWrite);
  if (!document.Load(stream)) throw xml::EXMLDOMError(sSnippletsFileUnreadable, {file, document.ParseError().Reason});
  const xml::TXMLElement root = document.DocumentElement();
  if (!root || root.NodeName() != u"CodeSnipplets") return;
  for (const xml::TXMLElement& snipplet : root.ChildElements(u"Snipplet")) AddSnipplet(snipplet, *palette);
}

void TSnippletManager::AddSnipplet(const xml::TXMLElement& Snipplet, hostkit::IWQEToolPaletteServices& Palette) {
  // A missing or unreadable ID becomes the lowest integer, which can never raise the running
  // number.
  const Integer id = rtl::StrToIntDef(Snipplet.GetAttribute(u"ID"), std::numeric_limits<Integer>::min());
  // An ID counts only if it is not below the running number: after a snippet with ID 5 the number
  // is 6, so a following ID 3 becomes 6 and a following ID 9 stays 9.
  FLastSnippletID = std::max<rtl::Int64>(FLastSnippletID, id);
  const String text = Snipplet.Text();
  const bool hasEditorOpts = Snipplet.HasAttribute(u"EditorOptions");
  const String editorOpts = hasEditorOpts ? Snipplet.GetAttribute(u"EditorOptions") : sHtmlEditOptions;
  // The number is 64 bits wide so that it can pass 2147483647 without wrapping; from then on every
  // snippet is skipped. An EditorOptions attribute that is present but empty also skips its
  // snippet, while a missing one takes the HTML default.
  if (text.empty() || editorOpts.empty() || FLastSnippletID > std::numeric_limits<Integer>::max()) return;
  // Made with the first accepted snippet, so a file without usable ones leaves no empty group.
  if (FSnippletGroup == nullptr)
    FSnippletGroup = &Palette.BaseGroup().AddGroup(sHtmlSnippletsGroupCaption, sHtmlSnippletsGroupID);
  const ComPtr<hostkit::IWJEPaletteItem> item(new TSnippletItem(
      Snipplet.GetAttribute(u"Image"), Snipplet.GetAttribute(u"Title"), Snipplet.GetAttribute(u"Hint"), text,
      Snipplet.GetAttribute(u"Action"), editorOpts, static_cast<Integer>(FLastSnippletID++)));
  FSnippletGroup->AddItem(item);
  Palette.ItemAdded(item);
}

void TSnippletManager::Destroyed() {
  // Both the host's notification and UnRegisterHTMLCodeSnipplets can lead here; the released data
  // marks the work as done, and a second call does nothing.
  if (!FSnippletData) return;
  if (const auto palette = std::exchange(FPalette, nullptr)) {
    if (FNotifierIndex >= 0) palette->RemovePaletteNotifier(FNotifierIndex);
    if (FSnippletGroup != nullptr) {
      // The selection is given up before the group goes, so the palette does not keep a removed
      // snippet as its tool.
      if (dynamic_cast<TSnippletItem*>(palette->GetSelectedTool().get()) != nullptr) palette->ClearSelectedTool();
      palette->BaseGroup().RemoveGroup(sHtmlSnippletsGroupID);
      palette->Update();
    }
  }
  FSnippletGroup = nullptr;
  FNotifierIndex = -1;
  hostkit::EvEditorControlSetFocus.Remove({this, &TSnippletManager::EditorControlSetFocus});
  hostkit::EvEditorSwitchViews.Remove({this, &TSnippletManager::EditorSwitchViews});
  // The built-in painters paint from the module's list: they go with it, and
  // the next load registers painters of its own list.
  for (const TBuiltInPainter& painter : kBuiltInPainters) UnregisterSnippletIconPainter(painter.Name);
  // Comes last, since the painters unregistered above refer to the image list it frees.
  FSnippletData.reset();
}

void TSnippletManager::EditorControlSetFocus(rtl::TObject* Sender) {
  if (dynamic_cast<hostkit::TCustomEditControl*>(Sender) != nullptr) UpdateHTMLEditorActive();
}

void TSnippletManager::EditorSwitchViews(const String&) {
  UpdateHTMLEditorActive();
}

// With no active module the options ID is empty, so the context is removed. If the context is
// already there, the palette is only updated.
void TSnippletManager::UpdateHTMLEditorActive() {
  const auto palette = PaletteServices();
  if (!palette) return;
  const String file = hostkit::ActiveModule();
  const String editorOpts = file.empty() ? String() : hostkit::EditorOptionsIDForFile(file);
  if (editorOpts != sHtmlEditOptions)
    palette->RemoveToolPaletteContext(sHTMLEditorActiveContext);
  else if (palette->HasToolPaletteContext(sHTMLEditorActiveContext))
    palette->Update();
  else
    palette->AddToolPaletteContext(sHTMLEditorActiveContext);
}

void RegisterHTMLCodeSnipplets() {
  // Makes a second call replace the manager instead of adding a second group and second event
  // hooks.
  UnRegisterHTMLCodeSnipplets();
  GSnippletManager = rtl::MakeInterfaced<TSnippletManager>();
}

void UnRegisterHTMLCodeSnipplets() {
  // The global is cleared first, so HTMLCodeSnipplets already answers null while Destroyed runs;
  // the local reference keeps the manager alive until it returns.
  if (const ComPtr<TSnippletManager> manager = std::exchange(GSnippletManager, nullptr)) manager->Destroyed();
}

// The pointer is borrowed: it carries no reference and must not be kept past unregistering.
TSnippletManager* HTMLCodeSnipplets() {
  return GSnippletManager.get();
}

namespace htmlpalette {

void Finalize() {
  // The manager first takes its built-in painters out of the list; the reset then releases those
  // registered under other names.
  UnRegisterHTMLCodeSnipplets();
  GSnippletIconPainters.reset();
}

}  // namespace htmlpalette

}  // namespace markdesk
