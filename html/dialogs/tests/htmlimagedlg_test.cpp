/*
 * Runs the image dialog against a live page: a test loads HTML, gives the dialog a tag name or an
 * existing image, works its controls inside the callback passed to Run, and then compares the
 * serialized markup. The modal result given to Run decides whether the edits stay or are undone.
 * Path handling is covered twice, with a path set by hand and with one taken from the document the
 * host has open.
 */
#include "html/dialogs/htmlimagedlg.h"

#include "dialogtesting.h"
#include "platform/hostkit/core/host.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/graphics_images.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "testing/tempdir.h"

namespace markpanels {
namespace {

using testing::Utf8;

class ImageDialogTest : public testing::DialogTest {
 protected:
  THTMLImageDialog& Dialog() {
    // Made on first use and bound to the browser then, so after dialog_.reset() the next call
    // starts with a fresh dialog on the same page.
    if (!dialog_) {
      dialog_ = std::make_unique<THTMLImageDialog>(nullptr);
      dialog_->SetWebBrowser(browser_.get());
    }
    return *dialog_;
  }
  std::string Image() { return Utf8(browser::OuterHTML(*Dialog().GetElement())); }
  String Bitmap(Integer Width, Integer Height) {
    pantil::TBitmap bitmap;
    bitmap.SetSize(Width, Height);
    // Each call overwrites the same pic.bmp. The stream closes on return, so the file is complete
    // before a caller opens it by name.
    const String name = dir_.File(u"pic.bmp");
    rtl::TFileStream stream(name, rtl::fmCreate);
    bitmap.SaveToStream(stream);
    return name;
  }

  ::testing::ScopedTempDir dir_;
  // Destroyed before the inherited browser_, whose raw pointer it holds.
  std::unique_ptr<THTMLImageDialog> dialog_;
};

TEST_F(ImageDialogTest, ANewImageHasNoBorderOrSpacesAndTakesAPictureSize) {
  Load(u"<p>x</p>");
  Dialog().SetHTMLTag(u"IMG");
  const String picture = Bitmap(17, 9);
  Run(Dialog(), pantil::mrOk, [&] {
    EXPECT_EQ(Image(), "<img>");
    // The edit proposes 30, yet the element has no width: a proposed value is not written until
    // something changes it. Accepting the picture then puts its real size, 17 by 9, into both
    // attributes.
    EXPECT_EQ(Utf8(Dialog()._width->Text()), "30");
    Dialog().BrowseImageActionAccept(picture);
  });
  EXPECT_EQ(Image(), "<img src=\"file:///" + Utf8(picture) + "\" width=\"17\" height=\"9\">");

  // A file that holds no picture clears the sizes; a URL changes nothing.
  const String text = dir_.File(u"note.gif");
  {
    // The inner scope closes the stream before the dialog reads the file. Seven bytes start like a
    // GIF but hold no picture.
    rtl::TFileStream stream(text, rtl::fmCreate);
    stream.WriteBuffer("GIF89a?", 7);
  }
  Dialog().GetImageAttributes(u"http://example.invalid/a.gif");
  EXPECT_EQ(Utf8(Dialog()._width->Text()), "17");
  Dialog().GetImageAttributes(text);
  EXPECT_EQ(Utf8(Dialog()._width->Text()), "");
  // GetImageAttributes touches only the sizes: clearing them removes width and height, while src
  // still names the bitmap.
  EXPECT_EQ(Image(), "<img src=\"file:///" + Utf8(picture) + "\">");
}

TEST_F(ImageDialogTest, LoadsAnImageAndWritesChangesBack) {
  Load(
      u"<img src=a.gif width=40 height=20 border=3 hspace=4 vspace=5 align=middle alt=\"an image\" usemap=#m "
      u"class=c style=\"float: left\">");
  Dialog().SetElement(BodyChild(0));
  // The folder that src is made relative to when b.gif is chosen below.
  Dialog().SetPath(u"/site/pages");
  Run(Dialog(), pantil::mrOk, [&] {
    THTMLImageDialog& d = Dialog();
    EXPECT_EQ(Utf8(d.Caption()), "图像属性");
    for (auto [edit, text] : {std::pair<pantil::TControl*, const char*>{d._width, "40"},
                              {d._height, "20"},
                              {d._border, "3"},
                              {d._hspace, "4"},
                              {d._vspace, "5"},
                              {d._align, "middle"},
                              {d._alt, "an image"},
                              {d._usemap, "#m"},
                              {d._class, "c"},
                              {d._style, "float: left"},
                              {d._src, "a.gif"}}) {
      EXPECT_EQ(Utf8(edit->Text()), text) << Utf8(edit->Name());
    }
    EXPECT_FALSE(d._ismap->Checked());
    d._ismap->Toggle();
    d.UpdateControl(d._src, u"/site/pages/img/b.gif");
    // Item 0 of the alignment list means none, so align is missing from the markup expected at the
    // end.
    d._align->SimulateSelect(0);
    // Stepping a number puts the focus into its edit.
    d.HeightUpDown->Click(pantil::btNext);
    EXPECT_EQ(d.ActiveControl(), d._height);
    // One step each way, so the height ends at 20 again.
    d.HeightUpDown->Click(pantil::btPrev);
  });
  EXPECT_EQ(Image(),
            "<img src=\"img/b.gif\" width=\"40\" height=\"20\" border=\"3\" hspace=\"4\" vspace=\"5\" alt=\"an image\" "
            "usemap=\"#m\" class=\"c\" style=\"float: left\" ismap=\"\">");
}

TEST_F(ImageDialogTest, CancelRevertsChangesToAnExistingImage) {
  Load(u"<img src=a.gif ismap>");
  // Taken from the serializer, not from the source text, so the later comparison is not upset by
  // added quotes.
  const std::string page = Body();
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrCancel, [&] {
    EXPECT_TRUE(Dialog()._ismap->Checked());
    Dialog()._ismap->Toggle();
    Dialog().UpdateControl(Dialog()._alt, u"changed");
  });
  EXPECT_EQ(Body(), page);
}

TEST_F(ImageDialogTest, CancelWithoutAChangeLeavesAnEarlierEditInPlace) {
  Load(u"<img src=a.gif><p>x</p>");
  browser::MarkupServices& services = browser_->GetMarkupServices();
  // A separate undo unit stands for typing done before the dialog opens.
  services.BeginUndoUnit(u"typing");
  auto at = services.CreateMarkupPointer();
  at->MoveAdjacentToElement(*BodyChild(0), browser::Adjacency::AfterEnd);
  services.InsertText(u"typed", *at);
  services.EndUndoUnit();
  const std::string page = Body();
  Dialog().SetElement(BodyChild(0));
  // The image has no align and item 0 means none, so nothing changes. Were Cancel to undo a unit
  // regardless, it would take back "typed" instead.
  Run(Dialog(), pantil::mrCancel, [&] { Dialog()._align->SimulateSelect(0); });
  EXPECT_EQ(Body(), page);
}

TEST_F(ImageDialogTest, OnlyAFileBelowThePagesFolderIsMadeRelative) {
  struct Case {
    const char16_t* chosen;
    const char* written;
  };
  const Case cases[] = {
      {u"/site/pages/img/b.gif", "img/b.gif"},
      {u"pic/b.png", "pic/b.png"},
      {u"/img/a.gif", "/img/a.gif"},
      {u"http://example.org/a.gif", "http://example.org/a.gif"},
      {u"file:///other/a.gif", "file:///other/a.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.chosen));
    Load(u"<img src=a.gif>");
    // The old dialog still refers to the image of the previous page, so each case gets a new one.
    dialog_.reset();
    Dialog().SetElement(BodyChild(0));
    Dialog().SetPath(u"/site/pages");
    Run(Dialog(), pantil::mrOk, [&] { Dialog().UpdateControl(Dialog()._src, c.chosen); });
    EXPECT_EQ(Image(), std::string("<img src=\"") + c.written + "\">");
  }
}

TEST_F(ImageDialogTest, TheURLPickerTakesAFileBesideThePageTheHostIsEditing) {
  hostkit::THost host;
  // Only the folder is made. b.gif is never written, so there are no sizes to read and src alone
  // is expected.
  ForceDirectories(dir_.File(u"site/img"));
  host.OpenDocument(dir_.File(u"site/index.html"), "");
  Load(u"<img src=a.gif>");
  Dialog().SetElement(BodyChild(0));
  std::size_t opened = 0;
  ::testing::ModalAnswerer answer([&](pantil::TCustomForm& Form) {
    // The answerer is entered again while the image dialog is still open: that dialog's answer
    // runs the browse action, which opens the file dialog.
    if (auto* open = dynamic_cast<pantil::TOpenDialogForm*>(&Form)) {
      // A refused file would bring the picker back: the second time it is
      // cancelled.
      if (++opened > 1) return pantil::mrCancel;
      open->SetFileName(dir_.File(u"site/img/b.gif"));
      return pantil::mrOk;
    }
    if (&Form == &Dialog()) {
      Dialog().BrowseImageAction1Execute(nullptr);
      return pantil::mrOk;
    }
    return pantil::mrCancel;  // an error box would refuse the file
  });
  // Shown directly, so that the answerer above serves this dialog and those it opens.
  Dialog().ShowModal();
  EXPECT_EQ(opened, 1u);
  EXPECT_EQ(Image(), "<img src=\"img/b.gif\">");
}

}  // namespace
}  // namespace markpanels
