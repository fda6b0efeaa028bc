/*
 * Tests the prompt that asks for one value, either typed into a text box or picked from a list.
 * Ask installs an answerer that acts on the open form and then calls UVOInputQuery, whose Boolean
 * result tells whether the user accepted. The value goes in by reference as the proposal and is
 * replaced only on acceptance. The last test shows how the layout follows the font of the language
 * passed in.
 */
#include "translation/manager/uvoinputquerydlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "testing/answerer.h"
#include "testing/languages.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {
namespace {

using namespace pantil;

using ::testing::kGerman;

class UvoinputquerydlgTest : public ::testing::Test {
 protected:
  // Three entries at index 0 to 2. They are passed in both modes, but only etComboBox shows them.
  UvoinputquerydlgTest() { choices.SetText(u"rot\ngrün\nblau"); }

  // Asks with Answer acting as the user on the shown dialog.
  bool Ask(TEditType kind, String& value, const std::function<TModalResult(TfrmUVOInputQuery&)>& answer) {
    // The cast to a reference throws if some other form appears, so a wrong dialog cannot be
    // answered by accident.
    testing::ModalAnswerer answerer([&](TCustomForm& form) { return answer(dynamic_cast<TfrmUVOInputQuery&>(form)); });
    return UVOInputQuery(u"翻译", u"单元", u"新值:", value, kind, &choices, kGerman);
  }

  testing::ApplicationScope app;
  TStartedUnits units{"Uvogridfonts"};
  TStringList choices;
};

TEST_F(UvoinputquerydlgTest, TheTypedValueIsTakenWithReturnInTheTextBox) {
  String value = u"alt";
  EXPECT_TRUE(Ask(etEditor, value, [](TfrmUVOInputQuery& form) {
    EXPECT_EQ(form.Caption(), u"翻译 - 单元");
    EXPECT_EQ(form.Prompt->Caption(), u"新值:");
    EXPECT_EQ(form.ClientWidth(), 270);
    EXPECT_EQ(form.ButtonOk->BoundsRect(), Bounds(57, 67, 75, 23));
    EXPECT_FALSE(form.Combo->Visible());
    EXPECT_EQ(form.ActiveControl(), form.Edit);
    // The whole proposal "alt" is selected, so the first key typed replaces it and the result is
    // "Neu", not "altNeu".
    EXPECT_EQ(form.Edit->SelLength(), 3);
    form.Edit->SimulateKey('N', {ssShift});
    form.Edit->SimulateKeyPress(u'e');
    form.Edit->SimulateKeyPress(u'u');
    form.Edit->SimulateKey(VK_RETURN);
    return mrNone;
  }));
  EXPECT_EQ(value, u"Neu");
}

TEST_F(UvoinputquerydlgTest, EscapeInTheBoxCancelsAndKeepsTheValue) {
  String value = u"alt";
  EXPECT_FALSE(Ask(etEditor, value, [](TfrmUVOInputQuery& form) {
    // Changes the text before Escape, so the check proves that the edit is dropped.
    form.Edit->SimulateKeyPress(u'x');
    form.Edit->SimulateKey(VK_ESCAPE);
    return mrNone;
  }));
  EXPECT_EQ(value, u"alt");
}

TEST_F(UvoinputquerydlgTest, ReturnOnAButtonDoesWhatTheButtonDoes) {
  String value = u"alt";
  EXPECT_FALSE(Ask(etEditor, value, [](TfrmUVOInputQuery& form) {
    // The focused button decides: Return on Cancel must not act as the OK it means in the text
    // box.
    form.SetActiveControl(form.ButtonCancel);
    form.ButtonCancel->SimulateKey(VK_RETURN);
    return mrNone;
  }));
  EXPECT_TRUE(Ask(etEditor, value, [](TfrmUVOInputQuery& form) {
    form.Edit->SetText(u"neu");
    form.SetActiveControl(form.ButtonOk);
    form.ButtonOk->SimulateKey(VK_RETURN);
    return mrNone;
  }));
  EXPECT_EQ(value, u"neu");
}

TEST_F(UvoinputquerydlgTest, TheChoiceListProposesTheValueOrElseTheFirstEntry) {
  struct Case {
    const char16_t* Value;
    Integer Proposed;
  };
  // "blau" is found at 2, "GRÜN" matches "grün" at 1 because case is ignored, and "gelb" is not in
  // the list, so entry 0 is proposed.
  for (const Case c : {Case{u"blau", 2}, {u"GRÜN", 1}, {u"gelb", 0}}) {
    String value = c.Value;
    EXPECT_TRUE(Ask(etComboBox, value, [&](TfrmUVOInputQuery& form) {
      EXPECT_TRUE(form.Combo->Visible());
      EXPECT_FALSE(form.Edit->Visible());
      EXPECT_EQ(form.Combo->ItemIndex(), c.Proposed);
      EXPECT_EQ(form.ActiveControl(), form.Combo);
      return mrOk;
    }));
    // The result takes the list's spelling, so "GRÜN" comes back as "grün". Accepting the unknown
    // "gelb" returns "rot".
    EXPECT_EQ(value, choices.Strings(c.Proposed));
  }
  String value = u"rot";
  EXPECT_TRUE(Ask(etComboBox, value, [](TfrmUVOInputQuery& form) {
    form.Combo->SimulateSelect(2);
    form.Combo->SimulateKey(VK_RETURN);
    return mrNone;
  }));
  EXPECT_EQ(value, u"blau");
}

TEST_F(UvoinputquerydlgTest, ALargerLanguageFontMakesTheDialogTaller) {
  Integer normal = 0;
  String value;
  Ask(etEditor, value, [&](TfrmUVOInputQuery& form) {
    // Measured before German has a font entry, as the base for the comparison below.
    normal = form.ClientHeight();
    return mrCancel;
  });
  // A negative height is the character height in pixels without internal leading, the usual
  // Windows meaning.
  UVOGridFonts->Add(kGerman)->SetHeight(-24);
  // The growth is whatever the text box needs beyond 21 pixels. The form's height and the buttons,
  // whose normal top is 67, must both move by exactly this amount.
  const Integer grown = EditHeight(*UVOGridFonts->GetFont(kGerman)) - 21;
  Ask(etEditor, value, [&](TfrmUVOInputQuery& form) {
    EXPECT_EQ(form.Edit->Font()->Height(), -24);
    EXPECT_EQ(form.ClientHeight(), normal + grown);
    EXPECT_EQ(form.ButtonCancel->Top(), 67 + grown);
    return mrCancel;
  });
}

}  // namespace
}  // namespace uvobase
