/*
 * Runs the font dialog modally with scripted answers and checks what ends up in the dialog's own
 * font. An answerer is handed the dialog's window, edits that window's font and returns a modal
 * result. Execute turns the result into true or false, and on OK it takes over the window's font
 * as far as the options allow.
 */
#include "platform/pantil/dialogs_font.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"

namespace pantil {
namespace {

class FontDialogTest : public ::testing::Test {
 protected:
  testing::ApplicationScope app_;
};

// Answers mrOk after choosing Chosen's font on the dialog's window.
TModalAnswerer Choose(const TFont& Chosen) {
  // The lambda holds a reference, so the font must outlive the answerer; a temporary passed here
  // would dangle by the time the window opens.
  return [&Chosen](TCustomForm& Form) {
    Form.Font()->Assign(Chosen);
    return mrOk;
  };
}

TEST_F(FontDialogTest, OkTakesTheChosenFont) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName(u"SimSun");
  dialog.Font()->SetSize(12);
  const TFontData initial = dialog.Font()->Data();
  TFont chosen;
  chosen.SetName(u"Consolas");
  chosen.SetSize(14);
  chosen.SetStyle({fsBold, fsUnderline});
  chosen.SetColor(clRed);

  TFontData shown;
  testing::ModalAnswerer answerer([&](TCustomForm& Form) {
    auto* window = dynamic_cast<TFontDialogForm*>(&Form);
    EXPECT_NE(window, nullptr);
    // EXPECT_NE does not leave the lambda, and an ASSERT cannot be used in a lambda that returns a
    // value, so this return guards the uses of window below.
    if (window == nullptr) return mrCancel;
    EXPECT_EQ(&window->Dialog(), &dialog);
    // Copied before Choose overwrites the window's font, so it holds what the dialog opened with.
    shown = window->Font()->Data();
    return Choose(chosen)(Form);
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(shown, initial);
  EXPECT_EQ(dialog.Font()->Data(), chosen.Data());
  EXPECT_EQ(dialog.Handle(), HWND{0});
}

TEST_F(FontDialogTest, CancelOrNoAnswerLeavesTheFontAlone) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName(u"SimSun");
  const TFontData initial = dialog.Font()->Data();

  {
    testing::ModalAnswerer answerer([](TCustomForm& Form) {
      Form.Font()->SetName(u"Arial");
      return mrCancel;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Data(), initial);
  }

  // The answerer ended with the block above, so nobody answers this run: it returns false, keeps
  // the font and logs one line that names it.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Font()->Data(), initial);
  ASSERT_EQ(app_.Log().size(), 1u);
  EXPECT_NE(app_.Log()[0].find(u"SimSun"), String::npos) << rtl::StringToUtf8(app_.Log()[0]);
}

TEST_F(FontDialogTest, OnShowMayCaptionTheRunningWindow) {
  TFontDialog dialog(nullptr);
  TObject* sender = nullptr;
  dialog.OnShow = [&](TObject* Sender) {
    sender = Sender;
    const String caption = u"字体-中文";
    SendMessage(dialog.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
  };
  String caption;
  testing::ModalAnswerer answerer([&](TCustomForm& Form) {
    // OnShow has already run by now, so this reads the caption the handler sent.
    caption = Form.Caption();
    return mrCancel;
  });
  dialog.Execute();
  EXPECT_EQ(sender, &dialog);
  EXPECT_EQ(caption, u"字体-中文");

  // The second run shows the standard caption again, so a caption set in OnShow lasts for one run.
  dialog.OnShow = nullptr;
  dialog.Execute();
  EXPECT_EQ(caption, u"Font");
}

TEST_F(FontDialogTest, OptionsLimitWhatCanBeChosen) {
  struct Case {
    const char* name;
    TFontDialogOptions options;
    Integer chosenSize;
    Integer size;
    bool effects;
  };
  // The limits are 8 to 26 in each case but count only with fdLimitSize: a chosen 30 stays 30 in
  // the first case and becomes 26 in the third, and a 6 becomes 8.
  const Case cases[] = {
      {"effects", {fdEffects}, 30, 30, true},
      {"no effects", {}, 12, 12, false},
      {"above the limit", {fdEffects, fdLimitSize}, 30, 26, true},
      {"below the limit", {fdLimitSize}, 6, 8, false},
      {"within the limit", {fdLimitSize}, 9, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFontDialog dialog(nullptr);
    dialog.SetOptions(c.options);
    dialog.SetMinFontSize(8);
    dialog.SetMaxFontSize(26);
    dialog.Font()->SetStyle({fsStrikeOut});
    TFont chosen;
    chosen.SetName(u"Consolas");
    chosen.SetSize(c.chosenSize);
    chosen.SetStyle({fsItalic, fsUnderline});
    chosen.SetColor(clBlue);
    testing::ModalAnswerer answerer(Choose(chosen));
    ASSERT_TRUE(dialog.Execute());
    const TFont& font = *dialog.Font();
    EXPECT_EQ(font.Name(), u"Consolas");
    EXPECT_EQ(font.Size(), c.size);
    if (c.effects) {
      EXPECT_EQ(font.Style(), (TFontStyles{fsItalic, fsUnderline}));
      EXPECT_EQ(font.Color(), clBlue);
    } else {
      // Without fdEffects, italic comes from the chosen font, while strikeout and colour stay as
      // the dialog's font had them and the chosen underline is dropped.
      EXPECT_EQ(font.Style(), (TFontStyles{fsItalic, fsStrikeOut}));
      EXPECT_EQ(font.Color(), TFont().Color());
    }
  }
}

}  // namespace
}  // namespace pantil
