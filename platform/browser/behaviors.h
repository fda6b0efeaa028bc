// Element behaviours: objects attached to one element of the document that
// draw over its box, made by a wrapper that tells its owner of each one it
// makes and drops; and the factory that answers the page's namespaced tags.
// A behaviour lives until it is removed: remove it before its element's
// page is loaded anew.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/pantil/graphics_canvas.h"
#include "platform/rtl/classes.h"

namespace browser {

class TElementBehaviorFactory;
class TWebBrowserEx;

class TElementBehavior : public rtl::TObject {
 public:
  Element* GetElement() const { return element_; }

 protected:
  friend class TBehaviorWrapper;
  virtual void Attach(Element& E) { element_ = &E; }
  virtual void Detach() { element_ = nullptr; }

 private:
  Element* element_ = nullptr;
};

// A behaviour that paints over its element's border box.
class TCustomPaintedBehavior : public TElementBehavior {
 public:
  // Paints the element's box (as the browser shows it) on Canvas; the
  // first paint tells the behaviour of its canvas. Nothing while detached.
  void Paint(pantil::TCanvas& Canvas);

 protected:
  virtual void DoCanvasCreated(pantil::TCanvas&) {}
  virtual void DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) = 0;

 private:
  pantil::TCanvas* canvas_ = nullptr;
};

// A frame drawn around the element that has the focus.
class TFocusBehavior : public TCustomPaintedBehavior {
 protected:
  void DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) override;
};

// The same for the element being edited in place.
class TEditFocusBehavior : public TFocusBehavior {};

// The design message shown on an empty grid page, and the answer whether an
// element holds positioned controls as the body does.
using TGetDesignMsgInfoEvent = rtl::TEvent<void(rtl::TObject* Sender, String& MsgText, bool& DoDefault,
                                                rtl::Integer& TextStyle, pantil::TColor& TextColor)>;
using TGetIsCustomContainerEvent = rtl::TEvent<void(rtl::TObject* Sender, Element* E, bool& IsContainer)>;

// The grid of a grid-layout body: dots every GridSizeX by GridSizeY pixels
// while shown.
class TBodyGridBehavior : public TCustomPaintedBehavior {
 public:
  bool ShowGrid() const { return showGrid_; }
  void SetShowGrid(bool Value) { showGrid_ = Value; }
  rtl::Integer GridSizeX() const { return gridSizeX_; }
  void SetGridSizeX(rtl::Integer Value) { gridSizeX_ = std::max<rtl::Integer>(Value, 1); }
  rtl::Integer GridSizeY() const { return gridSizeY_; }
  void SetGridSizeY(rtl::Integer Value) { gridSizeY_ = std::max<rtl::Integer>(Value, 1); }
  bool IsContentPage() const { return contentPage_; }
  void SetIsContentPage(bool Value) { contentPage_ = Value; }

  // Asked before an empty body paints; with DoDefault left true the body
  // paints no message.
  TGetDesignMsgInfoEvent OnGetDesignMsgInfo;
  TGetIsCustomContainerEvent OnGetIsCustomContainer;
  // The body, and any element the custom-container callback names.
  bool IsContainer(Element& E);

 protected:
  void DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) override;

 private:
  bool showGrid_ = false;
  rtl::Integer gridSizeX_ = 8;
  rtl::Integer gridSizeY_ = 8;
  bool contentPage_ = false;
};

// Makes behaviours of one kind and attaches them to elements.
class TBehaviorWrapper : public rtl::TComponent {
 public:
  using TBehaviorEvent = rtl::TEvent<void(rtl::TObject* Sender, TElementBehavior* Behavior)>;
  // Answers a request with a behaviour to use; left null, the wrapper makes
  // one of its class.
  using TCreateBehaviorEvent = rtl::TEvent<void(rtl::TObject* Sender, TElementBehavior*& Behavior)>;
  using TBehaviorClass = std::function<std::unique_ptr<TElementBehavior>()>;

  explicit TBehaviorWrapper(rtl::TComponent* AOwner);
  ~TBehaviorWrapper() override;

  String GUID;
  String Namespace;
  String URL;
  TBehaviorClass BehaviorClass;
  // The factory of the browser whose page the behaviours go on, which
  // answers the page's namespaced tags; none until a designer gives one.
  TElementBehaviorFactory* ElementBehaviorFactory = nullptr;

  TCreateBehaviorEvent OnCreateBehavior;
  TBehaviorEvent OnBehaviorCreated;
  TBehaviorEvent OnBehaviorDestroyed;

  // Attaches a behaviour to E: the one OnCreateBehavior answers (taken off
  // its element when it is attached elsewhere), else a new one of the class;
  // null when there is neither. OnBehaviorCreated hears of a new one.
  TElementBehavior* AddBehavior(Element& E);
  // Detaches and drops a behaviour of this wrapper (nothing for null or one
  // of another); OnBehaviorDestroyed hears of it first.
  void RemoveBehavior(TElementBehavior* Behavior);
  // The live behaviours, oldest first.
  std::vector<TElementBehavior*> Behaviors() const;

 private:
  std::vector<std::unique_ptr<TElementBehavior>> behaviors_;
};

// The namespace the factory is asked about: it takes the tags that the
// namespace's behaviours make.
class TNamespaceObject {
 public:
  void AddTag(StringView Name, rtl::Integer Flags);
  struct Tag {
    String Name;
    rtl::Integer Flags;
  };
  const std::vector<Tag>& Tags() const { return tags_; }

 private:
  std::vector<Tag> tags_;
};

class TElementBehaviorFactory : public rtl::TComponent {
 public:
  using TResolveEvent = rtl::TEvent<void(rtl::TObject* Sender, StringView Namespace, StringView TagName,
                                         TNamespaceObject& NamespaceObject, StringView Attributes)>;
  using rtl::TComponent::TComponent;

  TResolveEvent OnResolve;
  // The browser whose page the factory answers for.
  TWebBrowserEx* WebBrowser = nullptr;
  // Asks OnResolve about a namespace met on the page; the first answer for
  // a namespace is kept, so the page asks once.
  const TNamespaceObject& Resolve(StringView Namespace, StringView TagName, StringView Attributes);

 private:
  std::vector<std::pair<String, std::unique_ptr<TNamespaceObject>>> namespaces_;
};

}  // namespace browser
