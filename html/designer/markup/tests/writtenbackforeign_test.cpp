// svg and math in a page opened in the Design view and saved without an
// edit: a browser reads their elements, and the HTML some of them hold, by
// rules of their own; the page comes back as written all the same.
#include <gtest/gtest.h>

#include "html/designer/markup/tests/writtenbackcase.h"

namespace markdesk {
namespace {

using writtenbacktest::ExpectShownAsABrowserReadsIt;
using writtenbacktest::ExpectWrittenBack;

// An HTML start tag such as a paragraph's, written in an svg or math element
// but not in one of theirs that holds HTML, ends that element: a browser
// reads the tag as HTML after it, and the page's end tag of the svg or math
// then closes nothing and stays where it is.
TEST(PageThroughBrowser, HtmlStartTagEndsSvgAndMath) {
  ExpectShownAsABrowserReadsIt({
      {"paragraph in svg", "<svg><p>x</p></svg>y"},
      {"list after an mi in math", "<div><math><mi>a</mi><ul><li>b</ul></math>c</div>"},
      {"bold in svg in svg", "<svg><g><svg><b>x</b></svg></g></svg>y"},
      {"rule in svg in a foreignObject",
       "<svg><foreignObject><div><svg><circle><hr>x</svg>y</div></foreignObject></svg>z"},
      {"line breaks and an edit's place after it", "<svg>\n  <g><p>x\n</p></g>\n</svg>\ny"},
      {"font with a colour in svg", "<svg><font color=\"red\">x</font></svg>y"},
      {"font without one stays inside", "<svg><font>x</font></svg>y"},
      // An annotation holds HTML only where its encoding says it does.
      {"paragraph in an annotation of another language",
       "<math><annotation-xml encoding=\"application/x-tex\"><p>x</p></annotation-xml></math>y"},
      {"paragraph in an HTML annotation stays inside",
       "<math><annotation-xml encoding='TEXT/HTML'><p>x</p></annotation-xml></math>y"},
      {"paragraph in a foreignObject stays inside", "<svg><foreignObject><p>x</p></foreignObject></svg>y"},
      {"bold in an mi stays inside", "<math><mi><b>x</b></mi></math>y"},
      // A math in svg is svg's, with its mi, and an svg in math math's.
      {"bold in an mi of a math in svg", "<svg><math><mi><b>x</b></mi></math></svg>y"},
      {"table in an mtext of a math in a block in svg",
       "<svg><g><math><mtext><table><tr><td>x</td></tr></table></mtext></math></g></svg>y"},
      {"paragraph in an HTML annotation of a math in svg",
       "<svg><math><annotation-xml encoding=\"text/html\"><p>x</p></annotation-xml></math></svg>y"},
      {"paragraph in a desc of an svg in math", "<math><svg><desc><p>x</p></desc></svg></math>y"},
      {"bold in a foreignObject of an svg in math", "<math><svg><foreignObject><b>x</b></foreignObject></svg></math>y"},
      {"bold in an mi of a math in svg in an mi ends in the outer mi",
       "<math><mi><svg><math><mi><b>x</b></mi></math></svg></mi></math>y"},
      {"bold in an mi of a math in a foreignObject stays inside",
       "<svg><foreignObject><math><mi><b>x</b></mi></math></foreignObject></svg>y"},
      {"bold in a desc of an svg in an annotation stays inside",
       "<math><annotation-xml><svg><desc><b>x</b></desc></svg></annotation-xml></math>y"},
      // Nor does one in those that hold HTML end what is open around them.
      {"paragraph in an mi in a paragraph", "<p><math><mi><p>x</p></mi></math>y</p>"},
      {"rule in a foreignObject in a paragraph", "<p>a<svg><foreignObject><hr>x</foreignObject></svg>y</p>"},
      {"list item in an mi in a list item", "<ul><li><math><mi><li>x</li></mi></math>y</ul>"},
      {"term in a desc in a definition", "<dl><dd><svg><desc><dt>x</dt></desc></svg>y</dl>"},
  });
}

// In svg and math an element named as one of HTML's is that language's own:
// a title's or textarea's content is markup, a "/" ends the element, a link
// is none of the browser's formatting elements, and a block, a table's part
// or a form is no HTML element a browser ends or moves.
TEST(PageThroughBrowser, SvgAndMathElementsNamedAsHtmlsAreTheirOwn) {
  ExpectShownAsABrowserReadsIt({
      {"title and textarea holding markup in svg", "<svg><title><b>x</b></title><textarea><i>y</i></textarea></svg>z"},
      {"xmp, iframe and noembed holding markup in math",
       "<math><xmp><mn>1</mn></xmp><iframe><mo>+</mo></iframe><noembed><mi>x</mi></noembed></math>d"},
      {"title holding markup in a math in svg", "<svg><math><title><b>x</b></title></math></svg>y"},
      {"references in a title and a textarea of svg's",
       "<svg><title>&#65;</title><textarea>a &amp; &#66;</textarea></svg>"},
      {"self-closed title and textarea", "<svg><title/>x</title><textarea/>y</svg>z"},
      {"self-closed script and style", "<svg><script/><g>x</g><style/>y</svg>z"},
      {"self-closed link and font", "<svg><a/>x</a><font/>y</font></svg>z"},
      {"link of svg's in a link", "<a href=\"0\"><svg><a href=\"1\">x</a></svg></a>z"},
      {"link of svg's left open in a link", "<a href=\"0\">w<svg><a href=\"1\">x</svg>y</a>z"},
      {"link of svg's in a link in a foreignObject",
       "<svg><foreignObject><a>x<svg><a>y</a></svg>z</a></foreignObject></svg>"},
      {"link of math's in a link in an mi", "<math><mi><a>x<math><a>y</a></math>z</a></mi></math>"},
      // Nor does a link in HTML they hold end one of theirs around it.
      {"link in a foreignObject in a link of svg's", "<svg><a><foreignObject><a>x</a>y</foreignObject></a></svg>z"},
      {"nobr in a foreignObject in a nobr of svg's",
       "<svg><nobr><foreignObject><nobr>x</nobr>y</foreignObject></nobr></svg>z"},
      {"nobr in a foreignObject in a nobr",
       "<nobr>x<svg><foreignObject><nobr>y</nobr>z</foreignObject></svg>w</nobr>v"},
      {"nobr in an mi in a nobr in a block", "<nobr><div>x<math><mi><nobr>y</mi></math>z</div>w</nobr>"},
      {"block of svg's in a paragraph", "<p><svg><section>x</section></svg>y</p>z"},
      {"row and cell of svg's", "<svg><tr>x</tr><td>y</td></svg>z"},
      {"row of svg's in a cell", "<table><tr><td><svg><tr>x</tr></svg>y</td></tr></table>"},
      // A browser reads a title in svg's title as HTML's, whose references
      // stay as written, as in any HTML title.
      {"title in a title of svg's after an element", "<svg><title><i>x</i><title>&#65;</title></title></svg>"},
      {"form of svg's left open before a form, and an isindex of svg's",
       "<svg><form>x</svg><form>y</form><svg><isindex>z</isindex></svg>"},
  });
}

// In the HTML an svg or math element holds, a browser's end tag ends
// nothing outside it but for a table's own, nor the element that holds it:
// such end tags stay as written.
TEST(PageThroughBrowser, EndTagsInTheHtmlOfSvgAndMathStayInside) {
  ExpectWrittenBack({
      {"math's end tags from a link in an mi", "<math><mi><a></math></math>v"},
      {"an mi's end tag from a link in it", "<math><mi><a>x</mi>y</math>z"},
      {"math's end tag before the end tag of formatting in an mi", "<math><mi><b>x</math>y</b>z"},
      {"svg's end tag from a span in a foreignObject", "<svg><foreignObject><span>x</svg>y</span>z"},
      {"a foreignObject's end tag from formatting in it", "<svg><foreignObject><b>x</foreignObject>y</b>z</svg>"},
      {"end tag of a block around the svg", "<div><svg><desc><i>x</div>y</i>z</desc></svg>w</div>"},
      {"a group's end tag from a paragraph", "<svg><g><foreignObject><p>a</g>b</p></svg>c"},
      {"an mi's end tags from a math in a quote in it", "<math><mi><q><math>x</mi></mi>y"},
      {"math's end tag from an annotation of another language ends it",
       "<math><annotation-xml encoding=\"x\"><a>x</math>y</a>z"},
      // Right in such an element the end tag is the svg's own.
      {"svg's end tag right in a foreignObject stays the designer's",
       "<svg><foreignObject></svg>x<svg><foreignObject>y</foreignObject>z</svg>"},
      {"svg's end tags, one with a slash, from a link in a foreignObject in a link of svg's",
       "<svg><a><foreignObject><a></svg/></svg>"},
      {"svg's end tags after text in a link in a foreignObject in a link of svg's",
       "<svg><a><foreignObject><a>x</svg>y</svg>z"},
      {"a cell's end tag ends the cell", "<table><tr><td><svg><foreignObject><b>x</td><td>y</td></tr></table>"},
  });
}

// Written right in an mi (or a foreignObject...), an end tag ends the
// element of its name among svg's and math's open around it, up to the HTML
// they lie in; past that a browser reads it as HTML's, which ends nothing
// outside the mi: the end tags of the HTML around stay as written, and the
// white space before them where the page has it.
TEST(PageThroughBrowser, EndTagsRightInTheHtmlHoldersOfSvgAndMath) {
  ExpectShownAsABrowserReadsIt({
      {"a blank before a block's end tag in an mi", "<div><math><mi> </div></div>"},
      {"a line break, and text after the end tag", "<div><math><mi>\n</div>x</div>"},
      {"text before the blank, a blank after", "<div><math><mi>x </div> y</div>"},
      {"in an mo", "<div><math><mo> </div></div>"},
      {"in an mtext", "<div><math><mtext> </div></div>"},
      {"in a foreignObject", "<div><svg><foreignObject> </div></div>"},
      {"in an svg's desc in a group", "<div><svg><g><desc> </div></div>"},
      {"in an HTML annotation", "<div><math><annotation-xml encoding=\"text/html\"> </div></div>"},
      {"in an annotation of another language", "<div><math><annotation-xml encoding=\"x\"> </div></div>"},
      {"several end tags", "<div><div><math><mi> </div> </div></div>"},
      {"formatting's", "<b><math><mi> </b></b>"},
      {"in svg's desc in an mi", "<div><math><mi><svg><desc> </div>x</div>"},
      // svg's and math's own end tags end theirs.
      {"math's after a block's", "<div><math><mi> </div></math></div>"},
      {"math's from svg's desc in an mi", "<div><math><mi><svg><desc> </math>x</div>"},
  });
  // The Design view shows neither the paragraph a browser makes of a "</p>"
  // that closes nothing, nor a blank before an svg group's end.
  ExpectWrittenBack({
      {"a paragraph's", "<p><math><mi> </p></p>"},
      {"in an svg group in an mi", "<div><math><mi><svg><g> </div></div>"},
  });
}

// A link's start tag in the HTML an svg or math element holds, where a link
// of HTML's is open outside that element: a browser takes the outer link off
// its open elements but leaves it in the page, which the Design view cannot
// show; the inner link's start tag goes as written and the page comes back
// so.
TEST(PageThroughBrowser, LinkInTheHtmlOfSvgAndMathInALinkOutside) {
  ExpectWrittenBack({
      {"in a foreignObject", "<a>x<svg><foreignObject><a>y</a>z</foreignObject></svg>w</a>v"},
      {"in an mi of a math in an mi", "<math><mi><a>x<math><mi><a>y</a></mi></math>z</a></mi></math>"},
      {"in a foreignObject in a link of svg's", "<a>q<svg><a><foreignObject><a>x</a>y</foreignObject></a></svg>z</a>w"},
  });
}

}  // namespace
}  // namespace markdesk
