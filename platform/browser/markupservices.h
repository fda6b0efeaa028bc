// The browser library's markup services: bound to a browser, they parse
// markup apart from the page and move it in at an insert pointer, then select
// what arrived. A start and a finish pointer stand around what was last
// parsed, and after a move around what arrived.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/browser/webbrowser.h"

namespace browser {

// Content flags of parsed markup; a fragment with neither is plain text.
inline constexpr unsigned kMarkupContentElements = 1;  // it holds elements
inline constexpr unsigned kMarkupContentComments = 2;  // it holds comments

class TMarkupServices {
 public:
  // EMarkupError when the browser holds no document.
  explicit TMarkupServices(TWebBrowserEx& Browser);
  ~TMarkupServices();
  TMarkupServices(const TMarkupServices&) = delete;
  TMarkupServices& operator=(const TMarkupServices&) = delete;

  MarkupServices& Services() const { return services_; }
  void BeginUndoUnit(StringView Title) { services_.BeginUndoUnit(Title); }
  void EndUndoUnit() { services_.EndUndoUnit(); }

  // Where Move puts what was parsed; not positioned at first.
  MarkupPointer& InsertPointer() const { return *insert_; }
  MarkupPointer& StartPointer() const { return *start_; }
  MarkupPointer& FinishPointer() const { return *finish_; }

  // Html parsed as a body's content into a container of its own.
  void ParseStringOnly(StringView Html);
  // A clipboard block parsed so (MarkupServices::ParseGlobal).
  void ParseGlobalOnly(std::string_view Block);
  // Every element parsed (before it is moved), each before those it holds.
  std::vector<Element*> ParsedElements() const;
  // The first element between the start and finish pointers; null when
  // there is none.
  Element* GetParsedElement() const;
  // The content flags of what lies between the start and finish pointers.
  unsigned CalcMarkupContentFlags() const;
  // Moves what was parsed to the insert pointer (EMarkupError when it is
  // not positioned or cannot take content).
  void Move();
  void ParseStringMove(StringView Html) {
    ParseStringOnly(Html);
    Move();
  }
  // Moves what was parsed in and positions its first element absolutely at
  // (X, Y) pixels with the z-index.
  void MovePosition(rtl::Integer X, rtl::Integer Y, rtl::Integer ZIndex);
  // Selects the first element that arrived as an object; EMarkupError when
  // none did.
  void SelectLeftElement();
  // Selects every element that arrived, each with its content, as objects.
  void SelectLeftToRightElements();

 private:
  void RequireParsed() const;
  // What was parsed has been moved into the page.
  void RequireArrived() const;

  Document& doc_;
  MarkupServices& services_;
  std::unique_ptr<MarkupPointer> insert_;
  std::unique_ptr<MarkupPointer> start_;
  std::unique_ptr<MarkupPointer> finish_;
};

}  // namespace browser
