// The to-do window's test fixture: the list service over a project of two
// open units, shown in its own window.
#pragma once

#include <functional>

#include "todo/idetodoform.h"
#include "todo/tests/listfixture.h"

namespace tasknotes::testing_todo {

// The list shown in its own window.
class ToDoWindowTest : public ToDoListTest {
 protected:
  ~ToDoWindowTest() override {
    hostkit::ParseThread()->WaitIdle(std::chrono::seconds(10));
    delete list_window_;
  }

  void ShowUnits(std::string Unit1, std::string Unit2 = {}) {
    CreateToDoList();
    list_window_ = pantil::CreateForm<TToDoListWindow>(nullptr);
    list_window_->Show();
    WaitForParse();
    hostkit::OpenEditorView(u"/p/Unit1.pas");
    OpenUnits(std::move(Unit1), std::move(Unit2));
    pantil::Application->ProcessMessages();
  }
  pantil::LRESULT Send(pantil::UINT Msg, pantil::WPARAM WParam, pantil::LPARAM LParam = 0) {
    return pantil::SendMessage(list_window_->Handle(), Msg, WParam, LParam);
  }
  // A window that keeps the replies it receives.
  struct TRequester {
    explicit TRequester(std::function<void()> OnReply = {}) : onReply(std::move(OnReply)) {
      handle = pantil::Application->RegisterWindow([this](pantil::TMessage& M) {
        if (M.Msg != pantil::WM_COPYDATA) return;
        const auto* copy = reinterpret_cast<const TCopyDataStruct*>(M.LParam);
        replies.emplace_back(copy->dwData, std::string(static_cast<const char*>(copy->lpData), copy->cbData));
        if (onReply) onReply();
      });
    }
    ~TRequester() { pantil::Application->UnregisterWindow(handle); }
    std::function<void()> onReply;
    pantil::HWND handle = 0;
    std::vector<std::pair<std::uintptr_t, std::string>> replies;
  };

  TToDoListWindow* list_window_ = nullptr;
};

}  // namespace tasknotes::testing_todo
