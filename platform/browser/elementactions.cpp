/*
 * Runs commands on the elements selected as objects, and finds the element that a property dialog
 * is to edit. The lock and z-order commands take their targets from SelectedObjects, which is
 * empty for any selection not of control type, and this disables them. Selecting all works from
 * the whole tree under the body instead. The property actions share SelectedElement, which passes
 * the browser's current element to the subclass's Find; the result both enables the action and
 * names the element to edit.
 */
#include "platform/browser/elementactions.h"

#include <algorithm>

#include "platform/browser/editable.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

inline const String kLockAttribute = u"Design_Time_Lock";

std::vector<Element*> SelectedObjects(Document& Doc) {
  if (Doc.Selection().GetSelectionType() != SelectionType::Control) return {};
  return Doc.SelectedControls();
}

bool IsLocked(const Element& E) {
  return rtl::SameText(E.RawAttribute(kLockAttribute).value_or(String()), u"true");
}

bool IsAbsolute(Element& E) {
  return rtl::SameText(HTMLStyle(E).position(), u"absolute");
}

// The nearest element around E (E included) of one of the tags.
Element* AroundOf(Element* E, std::initializer_list<const char16_t*> Tags) {
  // The climb ends at the document, whose AsElement gives null. The nearest match wins: inside a
  // nested table, the inner one is found.
  for (; E != nullptr; E = E->Parent() != nullptr ? E->Parent()->AsElement() : nullptr) {
    if (std::any_of(Tags.begin(), Tags.end(), [E](const char16_t* t) { return E->IsTag(t); })) return E;
  }
  return nullptr;
}

}  // namespace

// --- TWebBrowserSelectAllControls ---

TWebBrowserSelectAllControls::TWebBrowserSelectAllControls(rtl::TComponent* AOwner) : TWebBrowserAction(AOwner) {
  SetTexts(u"选择所有控件", u"选择所有 HTML 控件");
}

namespace {

std::vector<Element*> AllControls(Document& Doc) {
  std::vector<Element*> controls;
  if (Doc.Body() == nullptr) return controls;
  for (Element* e : Doc.Body()->all()) {
    // Comparing with the last one kept is enough: in document order, everything inside an element
    // follows it directly, before anything outside. With a kept table holding an input and an
    // image after it, the input is skipped and the image is kept.
    if (!controls.empty() && e->IsWithin(controls.back())) continue;
    if (GetIsEditableElement(*e, {efSelectableControl})) controls.push_back(e);
  }
  return controls;
}

}  // namespace

bool TWebBrowserSelectAllControls::IsEnabled(TWebBrowserEx&, Document& Doc) {
  if (Doc.Body() == nullptr) return false;
  const std::vector<Element*> all = Doc.Body()->all();
  return std::any_of(all.begin(), all.end(),
                     [](Element* e) { return GetIsEditableElement(*e, {efSelectableControl}); });
}

void TWebBrowserSelectAllControls::Run(TWebBrowserEx&, Document& Doc) {
  Doc.SelectControls(AllControls(Doc));
}

// --- TWebBrowserDesignTimeLock ---

TWebBrowserDesignTimeLock::TWebBrowserDesignTimeLock(rtl::TComponent* AOwner) : TWebBrowserAction(AOwner) {
  SetTexts(u"锁定元素", u"锁定元素|锁定以防止移动一个或多个元素");
}

bool TWebBrowserDesignTimeLock::IsEnabled(TWebBrowserEx&, Document& Doc) {
  return !SelectedObjects(Doc).empty();
}

bool TWebBrowserDesignTimeLock::IsChecked(TWebBrowserEx&, Document& Doc) {
  const std::vector<Element*> objects = SelectedObjects(Doc);
  // all_of is true for an empty range, so without the first test the action would show as checked
  // with nothing selected.
  return !objects.empty() && std::all_of(objects.begin(), objects.end(), [](Element* e) { return IsLocked(*e); });
}

void TWebBrowserDesignTimeLock::Run(TWebBrowserEx& Browser, Document& Doc) {
  // Decided once, before the loop changes the attributes the answer rests on. Of two objects with
  // one locked, the first run locks both and the next unlocks both.
  const bool lock = !IsChecked(Browser, Doc);
  UndoUnitScope unit(Doc, u"DesignTimeLock");
  for (Element* e : SelectedObjects(Doc)) {
    Doc.SetAttribute(*e, kLockAttribute, lock ? std::optional<String>(u"true") : std::nullopt);
  }
}

// --- TWebBrowserZOrderAction ---

TWebBrowserZOrderAction::TWebBrowserZOrderAction(rtl::TComponent* AOwner, bool Front)
    : TWebBrowserAction(AOwner), front_(Front) {
  SetTexts(Front ? u"置于顶层" : u"置于底层", Front ? u"置于顶层" : u"置于底层");
}

bool TWebBrowserZOrderAction::IsEnabled(TWebBrowserEx&, Document& Doc) {
  const std::vector<Element*> objects = SelectedObjects(Doc);
  return !objects.empty() && std::all_of(objects.begin(), objects.end(), [](Element* e) { return IsAbsolute(*e); });
}

void TWebBrowserZOrderAction::Run(TWebBrowserEx&, Document& Doc) {
  rtl::Integer z = 0;
  if (OnGetZIndex) {
    // The handler's answer is used as it is, with no step added.
    z = OnGetZIndex(this);
  } else {
    for (Element* e : Doc.Body()->all()) {
      const Integer own = HTMLStyle(*e).zIndex();
      // z starts at 0, so the front is at least 1 and the back at most -1. With indexes 3 and 7,
      // the front becomes 8 and the back -1. The selected objects count too, so bringing the one
      // at 8 to the front again gives 9.
      z = front_ ? std::max(z, own) : std::min(z, own);
    }
    z += front_ ? 1 : -1;
  }
  UndoUnitScope unit(Doc, front_ ? u"BringToFront" : u"SendToBack");
  // All selected objects get the same index, so it does not order them among themselves.
  for (Element* e : SelectedObjects(Doc)) HTMLStyle(*e).setZIndex(z);
}

// --- TWebBrowserElementAction ---

TWebBrowserElementAction::TWebBrowserElementAction(rtl::TComponent* AOwner) : TWebBrowserAction(AOwner) {
  SetTexts(u"属性...", String());
}

// Null has three causes: no browser, no current element, or a Find that matches nothing.
Element* TWebBrowserElementAction::SelectedElement() const {
  TWebBrowserEx* browser = Browser();
  Element* current = browser != nullptr ? browser->CurrentElement() : nullptr;
  return current != nullptr ? Find(*current) : nullptr;
}

bool TWebBrowserElementAction::IsEnabled(TWebBrowserEx&, Document&) {
  return SelectedElement() != nullptr;
}

Element* TWebBrowserTableAction::Find(Element& Current) const {
  return AroundOf(&Current, {u"table"});
}

Element* TWebBrowserTableCellAction::Find(Element& Current) const {
  return AroundOf(&Current, {u"td", u"th"});
}

// Only the current element is tested, as an img holds no children from which to climb to it.
Element* TWebBrowserImageAction::Find(Element& Current) const {
  return Current.IsTag(u"img") ? &Current : nullptr;
}

Element* TWebBrowserInputAction::Find(Element& Current) const {
  return Current.IsTag(u"input") ? &Current : nullptr;
}

}  // namespace browser
