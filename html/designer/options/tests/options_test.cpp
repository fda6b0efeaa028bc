// The formatter's and the designer's settings: defaults of a fresh user,
// values read from and saved to the registry, and the two option pages run
// in the host's dialog, applied with OK and left with Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

#include "html/designer/options/htmldesigneroptpage.h"
#include "html/designer/options/htmlformatteroptionspage.h"
#include "platform/browser/positioning.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

using pantil::TCustomForm;
using pantil::TModalResult;

const String kFormatterKey = u"\\Software\\Ondrelle\\KVW\\9.0\\Editor\\HTML\\Formatter";
const String kDesignerKey = u"\\Software\\Ondrelle\\KVW\\9.0\\HTMLDesigner\\General";

// Every unit of the designer's settings started on the private registry of
// the test, and shut down, in the order the designer package's registration
// and unregistration take them (no unit table starts them).
class DesignerOptionsTest : public ::testing::Test {
 protected:
  DesignerOptionsTest() { Start(); }
  ~DesignerOptionsTest() override { Stop(); }

  static void Start() {
    htmldesigneroptions::Initialize();
    htmlformatteroptions::Initialize();
    htmldesigneroptpage::Initialize();
    htmlformatteroptionspage::Initialize();
  }
  static void Stop() {
    htmlformatteroptions::Finalize();
    htmldesigneroptions::Finalize();
    htmlformatteroptionspage::Finalize();
    htmldesigneroptpage::Finalize();
  }
  // The next start reads the settings the registry holds.
  static void Restart() {
    Stop();
    Start();
  }

  static void WriteValue(const String& Key, const String& Name, Integer Value) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    registry.WriteInteger(Name, Value);
  }
  static Integer ReadValue(const String& Key, const String& Name) {
    win::TRegistry registry;
    if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(Name)) return -1;
    return registry.ReadInteger(Name);
  }
  static String ReadText(const String& Key, const String& Name) {
    win::TRegistry registry;
    if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(Name)) return u"(none)";
    return registry.ReadString(Name);
  }

  // Runs the host's dialog: Edit acts as the user on the page of class T and
  // answers the dialog; Other answers every other form.
  template <class T>
  TModalResult Run(const std::function<TModalResult(T&)>& Edit,
                   const std::function<TModalResult(TCustomForm&)>& Other = nullptr) {
    ::testing::ModalAnswerer answerer([&](TCustomForm& Form) -> TModalResult {
      if (auto* dialog = dynamic_cast<hostkit::TEnvironmentOptionsDialog*>(&Form)) {
        for (Integer i = 0; i < dialog->PageCount(); ++i) {
          if (auto* page = dynamic_cast<T*>(dialog->Pages(i))) return Edit(*page);
        }
        ADD_FAILURE() << "no such page";
        return pantil::mrCancel;
      }
      if (Other) return Other(Form);
      ADD_FAILURE() << "unexpected form";
      return pantil::mrCancel;
    });
    return hostkit::ShowEnvironmentOptions();
  }

  ::testing::ApplicationScope app_;
};

TEST_F(DesignerOptionsTest, AFreshUserGetsTheDefaults) {
  const THTMLFormatterAddInOptions& formatter = *HTMLFormatterAddInOptions;
  EXPECT_FALSE(formatter.FormatterOptionsUseTabIndent->Value());
  EXPECT_EQ(formatter.FormatterOptionsIndentSize->Value(), 2);
  EXPECT_EQ(formatter.FormatterOptionsWrapMargin->Value(), 250);
  EXPECT_EQ(formatter.TagCase(), ncLower);
  EXPECT_EQ(formatter.AttrCase(), ncLower);
  EXPECT_EQ(formatter.FormatterOptionsAttributeAlignment->Value(), 1);
  EXPECT_TRUE(formatter.FormatterOptionsWrapAttributes->Value());
  EXPECT_FALSE(formatter.FormatterOptionsEndTagsOnSameLine->Value());
  EXPECT_FALSE(formatter.FormatterOptionsFormatAsXHTML->Value());
  EXPECT_FALSE(formatter.FormatterOptionsShowWarnings->Value());

  const THTMLDesignerAddInOptions& designer = *HTMLDesignerAddInOptions;
  EXPECT_EQ(designer.DesignerOptGridSizeX->Value(), 8);
  EXPECT_EQ(designer.DesignerOptGridSizeY->Value(), 8);
  EXPECT_TRUE(designer.DesignerOptShowGrid->Value());
  EXPECT_TRUE(designer.DesignerOptSnapToGrid->Value());
  EXPECT_TRUE(designer.GetDefaultPositioning());  // flow layout
  EXPECT_FALSE(designer.GetDefaultEditorView());  // the Design view
  EXPECT_EQ(designer.GetAspDefaultEditorView(), 0);
  EXPECT_EQ(designer.DesignerHighlightColor->Value(), u"#FFFFD7");
  EXPECT_EQ(designer.DesignerHighlightErrorColor->Value(), u"lightpink");
  EXPECT_EQ(designer.DesignerMaxInsiteErrors->Value(), 100);
  EXPECT_TRUE(designer.DesignerAllowEditingASPNETTags->Value());
  EXPECT_TRUE(designer.DesignerAutoShowSmartTasks->Value());
}

TEST_F(DesignerOptionsTest, SettingsAreReadFromAndSavedToTheirKeys) {
  WriteValue(kFormatterKey, u"HTMLTagCase", 1);
  WriteValue(kFormatterKey, u"IndentSize", 4);
  WriteValue(kDesignerKey, u"DefaultPageLayout", 0);
  WriteValue(kDesignerKey, u"AspDefaultEditorView", 2);
  WriteValue(kDesignerKey, u"GridSizeX", 501);  // out of range: the default stays
  Restart();
  EXPECT_EQ(HTMLFormatterAddInOptions->TagCase(), ncUpper);
  EXPECT_EQ(HTMLFormatterAddInOptions->AttrCase(), ncLower);
  EXPECT_EQ(HTMLFormatterAddInOptions->FormatterOptionsIndentSize->Value(), 4);
  EXPECT_FALSE(HTMLDesignerAddInOptions->GetDefaultPositioning());
  EXPECT_EQ(HTMLDesignerAddInOptions->GetAspDefaultEditorView(), 2);
  EXPECT_EQ(HTMLDesignerAddInOptions->DesignerOptGridSizeX->Value(), 8);

  HTMLFormatterAddInOptions->FormatterOptionsWrapMargin->SetValue(80);
  HTMLFormatterAddInOptions->SaveOptions();
  HTMLDesignerAddInOptions->DesignerOptGridSizeX->SetValue(500);
  HTMLDesignerAddInOptions->DesignerHighlightColor->SetValue(u"#102030");
  HTMLDesignerAddInOptions->SaveOptions();
  EXPECT_EQ(ReadValue(kFormatterKey, u"WrapMargin"), 80);
  EXPECT_EQ(ReadValue(kFormatterKey, u"HTMLTagCase"), 1);
  EXPECT_EQ(ReadValue(kDesignerKey, u"GridSizeX"), 500);
  EXPECT_EQ(ReadText(kDesignerKey, u"HighlightColor"), u"#102030");
  EXPECT_THROW(HTMLDesignerAddInOptions->DesignerOptGridSizeY->SetValue(1), hostkit::EPropertyError);
}

TEST_F(DesignerOptionsTest, TheFormatterPageIsAppliedWithOKAndForgottenWithCancel) {
  const auto edit = [](THTMLFormatterOptionsPage& page) {
    EXPECT_EQ(page.Caption(), u"HTML 格式的 Options.HTML");
    EXPECT_TRUE(page.rbSpaces->Checked());
    page.rbTabs->SimulateClick();
    page.edIndentSize->SetText(u"4");
    page.cbTagCase->SimulateSelect(1);
    page.cbEndTagsOnSameLine->SimulateClick();
  };
  Run<THTMLFormatterOptionsPage>([&](THTMLFormatterOptionsPage& page) {
    edit(page);
    return pantil::mrCancel;
  });
  EXPECT_FALSE(HTMLFormatterAddInOptions->FormatterOptionsUseTabIndent->Value());
  EXPECT_EQ(HTMLFormatterAddInOptions->FormatterOptionsIndentSize->Value(), 2);
  EXPECT_EQ(HTMLFormatterAddInOptions->TagCase(), ncLower);
  EXPECT_EQ(ReadValue(kFormatterKey, u"IndentSize"), -1);

  Run<THTMLFormatterOptionsPage>([&](THTMLFormatterOptionsPage& page) {
    edit(page);
    return pantil::mrOk;
  });
  EXPECT_TRUE(HTMLFormatterAddInOptions->FormatterOptionsUseTabIndent->Value());
  EXPECT_EQ(HTMLFormatterAddInOptions->TagCase(), ncUpper);
  EXPECT_EQ(ReadValue(kFormatterKey, u"IndentSize"), 4);
  EXPECT_EQ(ReadValue(kFormatterKey, u"EndTagsOnSameLine"), 1);
  // The page shows what the settings hold.
  Run<THTMLFormatterOptionsPage>([&](THTMLFormatterOptionsPage& page) {
    EXPECT_TRUE(page.rbTabs->Checked());
    EXPECT_EQ(page.cbTagCase->ItemIndex(), 1);
    EXPECT_EQ(page.cbAttrCase->ItemIndex(), 0);
    EXPECT_EQ(page.edIndentSize->Text(), u"4");
    return pantil::mrCancel;
  });
}

TEST_F(DesignerOptionsTest, TheDesignerPageEditsGridColourAndViews) {
  Run<THTMLDesignerOptions>(
      [&](THTMLDesignerOptions& page) {
        EXPECT_EQ(page.Caption(), u"HTML 选项");
        EXPECT_EQ(page.HelpContext(), 12461);
        EXPECT_EQ(page.updwnGridSizeX->Position(), 8);
        EXPECT_FALSE(page.HighlightColorBtn->Enabled());
        EXPECT_EQ(page.HighlightSample->Caption(), u"#FFFFD7");
        // The arrows stop at 200; a typed value may go up to 500.
        page.updwnGridSizeX->SetPosition(199);
        page.updwnGridSizeX->Click(pantil::btNext);
        page.updwnGridSizeX->Click(pantil::btNext);
        EXPECT_EQ(page.edtGridSizeX->Text(), u"200");
        page.edtGridSizeY->SetText(u"300");
        // The colour: the sample follows the choice at once.
        page.PropCheckBox3->SimulateClick();
        EXPECT_TRUE(page.HighlightColorBtn->Enabled());
        page.HighlightColorBtn->SimulateClick();
        EXPECT_EQ(page.HighlightSample->Caption(), u"#FF0000");
        EXPECT_EQ(page.HighlightSample->Color(), pantil::clRed);
        page.PropComboBox1->SimulateSelect(1);
        page.cbHTMLView->SimulateSelect(1);
        return pantil::mrOk;
      },
      [](TCustomForm& Form) {
        auto& colors = dynamic_cast<markpanels::TWebColorDlg&>(Form);
        EXPECT_EQ(colors.GetSelectedColor(), u"#FFFFD7");
        colors.ColorEdit->SetText(u"Red");
        // Names are not allowed: the dialog gives the colour's value.
        EXPECT_EQ(colors.GetSelectedColor(), u"#FF0000");
        colors.OKButton->SimulateClick();
        return pantil::mrNone;
      });
  const THTMLDesignerAddInOptions& designer = *HTMLDesignerAddInOptions;
  EXPECT_EQ(designer.DesignerOptGridSizeX->Value(), 200);
  EXPECT_EQ(designer.DesignerOptGridSizeY->Value(), 300);
  EXPECT_TRUE(designer.DesignerHighlightTagEditorTag->Value());
  EXPECT_EQ(ReadText(kDesignerKey, u"HighlightColor"), u"#FF0000");
  EXPECT_FALSE(designer.GetDefaultPositioning());  // grid layout
  EXPECT_EQ(ReadValue(kDesignerKey, u"DefaultPageLayout"), 0);
  EXPECT_TRUE(designer.GetDefaultEditorView());

  // A colour chosen in a dialog that is then cancelled is not kept.
  Run<THTMLDesignerOptions>(
      [&](THTMLDesignerOptions& page) {
        page.HighlightColorBtn->SimulateClick();
        EXPECT_EQ(page.HighlightSample->Caption(), u"#0000FF");
        return pantil::mrCancel;
      },
      [](TCustomForm& Form) {
        auto& colors = dynamic_cast<markpanels::TWebColorDlg&>(Form);
        colors.ColorEdit->SetText(u"#0000ff");
        colors.OKButton->SimulateClick();
        return pantil::mrNone;
      });
  EXPECT_EQ(designer.DesignerHighlightColor->Value(), u"#FF0000");
}

// A grid size above the arrows' 200, typed before, outlives the page: OK
// without an edit keeps it, and the arrows step from the top of their range.
TEST_F(DesignerOptionsTest, OpeningThePageKeepsAGridSizeAboveTheArrows) {
  WriteValue(kDesignerKey, u"GridSizeX", 300);
  WriteValue(kDesignerKey, u"GridSizeY", 500);
  Restart();
  Run<THTMLDesignerOptions>([](THTMLDesignerOptions& page) {
    EXPECT_EQ(page.edtGridSizeX->Text(), u"300");
    EXPECT_EQ(page.edtGridSizeY->Text(), u"500");
    return pantil::mrOk;
  });
  EXPECT_EQ(ReadValue(kDesignerKey, u"GridSizeX"), 300);
  EXPECT_EQ(ReadValue(kDesignerKey, u"GridSizeY"), 500);
  Run<THTMLDesignerOptions>([](THTMLDesignerOptions& page) {
    page.updwnGridSizeX->Click(pantil::btPrev);
    EXPECT_EQ(page.edtGridSizeX->Text(), u"199");
    return pantil::mrOk;
  });
  EXPECT_EQ(ReadValue(kDesignerKey, u"GridSizeX"), 199);
  EXPECT_EQ(ReadValue(kDesignerKey, u"GridSizeY"), 500);
}

// The page layout reaches the browser library with the save: grid layout
// passes ordinal 0, flow layout 1.
TEST_F(DesignerOptionsTest, SavingGivesTheBrowserLibraryTheDefaultPositioning) {
  // The field's numbers: "Grid Layout=0", "Flow Layout=1".
  for (const auto& [layout, ordinal] : {std::pair{0, 0}, {1, 1}}) {
    SCOPED_TRACE(layout);
    browser::SetDefaultPositioning(1 - ordinal);
    HTMLDesignerAddInOptions->DefaultPageLayoutEnumPropField->SetValue(layout);
    EXPECT_EQ(browser::GetDefaultPositioning(), 1 - ordinal);  // not before the save
    HTMLDesignerAddInOptions->SaveOptions();
    EXPECT_EQ(browser::GetDefaultPositioning(), ordinal);
  }
  // Chosen on the page and applied with OK.
  browser::SetDefaultPositioning(1);
  Run<THTMLDesignerOptions>([](THTMLDesignerOptions& page) {
    page.PropComboBox1->SimulateSelect(1);
    return pantil::mrOk;
  });
  EXPECT_EQ(browser::GetDefaultPositioning(), 0);
}

// Only the settings the designer applies on saving mark the options changed,
// until they are saved.
TEST_F(DesignerOptionsTest, SettingsTheDesignerAppliesMarkTheOptionsChanged) {
  THTMLDesignerAddInOptions& designer = *HTMLDesignerAddInOptions;
  EXPECT_FALSE(designer.Modified());
  designer.DefaultPageLayoutEnumPropField->SetValue(0);
  designer.DesignerHighlightTagEditorTag->SetValue(true);
  designer.DesignerMaxInsiteErrors->SetValue(5);
  EXPECT_FALSE(designer.Modified());
  Run<THTMLDesignerOptions>([](THTMLDesignerOptions& page) {
    page.chkbxShowGrid->SimulateClick();
    EXPECT_TRUE(HTMLDesignerAddInOptions->Modified());
    return pantil::mrOk;
  });
  EXPECT_FALSE(designer.Modified());
  EXPECT_EQ(ReadValue(kDesignerKey, u"ShowGrid"), 0);
  for (hostkit::TPropField* field : std::initializer_list<hostkit::TPropField*>{
           designer.DesignerOptGridSizeX, designer.DesignerOptGridSizeY, designer.DesignerOptSnapToGrid,
           designer.DesignerOptionsUseTheme, designer.TagEditorSplitterPos, designer.DesignerDisplayTagEditor,
           designer.DesignerInsertDIVonReturn, designer.DesignerHighlightColor}) {
    SCOPED_TRACE(rtl::StringToUtf8(field->ValueName()));
    field->SetAsString(field->AsString() == u"True" ? u"False" : field->AsString() == u"False" ? u"True" : u"30");
    EXPECT_TRUE(designer.Modified());
    designer.SaveOptions();
  }
}

}  // namespace
}  // namespace markdesk
