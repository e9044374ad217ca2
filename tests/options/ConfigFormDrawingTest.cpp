/*
 * Checks what the options form really paints and what its tooltips say, above all for texts too
 * long for their place. Controls are rendered to transparent images whose opaque pixels are then
 * measured, so overlaps and cut lines show up whatever font is in use. The parameterized fixtures
 * add their long texts as a show before the form is opened, and the tests then compare the lines
 * shown, the tooltip and the space available.
 */
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <climits>

#include "ConfigFormFixture.h"
#include "options/ElidedLabel.h"
#include "options/LongToolTip.h"
#include "options/ShowList.h"

namespace tavorine::test {
namespace {

// What a control draws itself, with no background and no children, on a
// transparent image the control's size.
QImage ownDrawing(QWidget& control)
{
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty flags switch off the two defaults of render, the window background and the children.
    // Either would put ink in the image that the control did not draw.
    control.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Faint edge pixels of smoothed text do not count as its ink.
constexpr int kTextInk = 64;

// The first and last rows of a column with pixels more opaque than least,
// if any.
std::optional<std::pair<int, int>> inkedRows(const QImage& image, int x, int least = kTextInk)
{
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(x, y)) <= least)
            continue;
        // The first row stays as it was set while the second follows each later hit. Ink in rows
        // 3, 4 and 7 gives 3 and 7; gaps between do not matter.
        if (!rows)
            rows = std::make_pair(y, y);
        rows->second = y;
    }
    return rows;
}

int lowestInkedRow(const QImage& image)
{
    // Stays -1 for an image without ink.
    int lowest = -1;
    for (int x = 0; x < image.width(); ++x)
        if (const auto rows = inkedRows(image, x))
            lowest = std::max(lowest, rows->second);
    return lowest;
}

using ConfigFormDrawing = ConfigFormFixture;

// The byline's box overlaps the product name's; what each draws must not.
TEST_F(ConfigFormDrawing, TheBylineIsDrawnClearOfTheProductNameBelowIt)
{
    open();
    auto* byline = form->findChild<QLabel*>(QStringLiteral("Label1"));
    auto* product = form->findChild<QLabel*>(QStringLiteral("Label2"));
    EXPECT_EQ(byline->geometry(), QRect(224, 8, 145, 17));
    EXPECT_EQ(product->pos(), QPoint(224, 16));
    const QImage above = ownDrawing(*byline);
    const QImage below = ownDrawing(*product);

    int closest = INT_MAX;
    // x runs in the coordinates the two labels share, and each image's column is found by taking
    // off its label's own position. Columns where either label has no ink say nothing about the
    // gap.
    for (int x = product->x(); x < std::min(byline->geometry().right(), product->geometry().right()); ++x) {
        const auto bylineRows = inkedRows(above, x - byline->x());
        const auto productRows = inkedRows(below, x - product->x());
        if (bylineRows && productRows)
            closest = std::min(closest, product->y() + productRows->first - (byline->y() + bylineRows->second));
    }
    ASSERT_NE(closest, INT_MAX) << "no column holds both";
    // With the byline's last ink in row 20 and the name's first in row 22 the difference is 2,
    // which leaves row 21 clear.
    EXPECT_GE(closest, 2) << "no clear row between the byline and the product name";
}

TEST_F(ConfigFormDrawing, TheFrameBorderRunsThroughTheCaptionAboveThePanelsTopRow)
{
    open();
    auto* frame = form->findChild<QWidget*>(QStringLiteral("Frame1"));
    auto* title = form->findChild<QWidget*>(QStringLiteral("TVRtitle"));
    auto* icon = form->findChild<QWidget*>(QStringLiteral("TVRicon"));
    EXPECT_EQ(title->pos(), QPoint(8, 16));
    EXPECT_EQ(icon->pos(), QPoint(116, 16));
    const QImage drawing = ownDrawing(*frame);

    // Near the right edge, away from the caption, the border is met alone. A threshold of 0 counts
    // even its faint pixels.
    const auto border = inkedRows(drawing, frame->width() - 10, 0);
    ASSERT_TRUE(border) << "no border at the top";
    EXPECT_LT(border->first, title->y() - 1);
    // Ten pixels from the left the column runs through the caption, where the usual threshold for
    // text applies.
    const auto caption = inkedRows(drawing, 10);
    ASSERT_TRUE(caption) << "no caption";
    EXPECT_LE(caption->first, border->first);
    EXPECT_LT(caption->first, title->y());
}

const QString kTitle = QStringLiteral("A Very Long Show Title That Goes On And On Past The Three Lines Of Its Place");
const QString kAuthor = QStringLiteral("Bartholomew Fortescue-Featherstonehaugh");
const QString kCompany = QStringLiteral("Featherstonehaugh Picture Company International Ltd");
const QString kUrl = QStringLiteral("http://www.example-picture-company.invalid/shows/longshow/index.html");
const QString kEmail = QStringLiteral("bartholomew.featherstonehaugh@example-picture-company.invalid");
const QString kVersion = QStringLiteral("Version 12.345.6789 beta build");

struct LongCase {
    const char* label;
    QString value;
};

// GoogleTest finds this by the argument's type and prints the label; otherwise a failure would
// show the raw bytes of the struct.
void PrintTo(const LongCase& value, std::ostream* out)
{
    *out << value.label;
}

class LongShowDetails : public ConfigFormFixture, public ::testing::WithParamInterface<LongCase> {
protected:
    LongShowDetails()
    {
        // The version label joins two of these fields, the sixth and the tenth, into "…, 124
        // pics".
        addShow(QStringLiteral("long"), {{kTitle, kAuthor, kCompany, kUrl, kEmail, kVersion, "", "", "3", "124"}});
        open();
    }
};

TEST_P(LongShowDetails, ShowTheirBeginningAsFarAsFitsWholeThenAnEllipsis)
{
    auto* label = form->findChild<ElidedLabel*>(QLatin1String(GetParam().label));
    ASSERT_NE(label, nullptr);
    const QString value = GetParam().value;
    EXPECT_EQ(label->text(), value);
    // Joined with nothing between them the lines must give back the value, so wrapping may not
    // swallow a blank.
    EXPECT_EQ(toolTipLines(*label).join(QString()).toStdString(), value.toStdString());

    const QStringList lines = label->shownLines();
    const QString shown = lines.join(QString());
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Takes off the ellipsis. What is left must be an unchanged beginning of the value, with no
    // characters dropped at the line breaks.
    const QString beginning = shown.chopped(1);
    EXPECT_GE(beginning.size(), 10) << shown.toStdString();
    EXPECT_TRUE(value.startsWith(beginning)) << shown.toStdString();

    const QFontMetrics metrics = label->fontMetrics();
    const QRect area = label->contentsRect();
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), area.width()) << line.toStdString();
    // The last line needs its height but no spacing after it. Three lines with a spacing of 15 and
    // a height of 14 would take 2 * 15 + 14 = 44 pixels.
    const int linesBottom = (lines.size() - 1) * metrics.lineSpacing() + metrics.height();
    EXPECT_LE(linesBottom, area.height());
    EXPECT_LT(area.height() - linesBottom, metrics.lineSpacing()) << "room for another line was left empty";
    // Ink below the last full line would be the top of one more line that did not fit.
    EXPECT_LT(lowestInkedRow(ownDrawing(*label)), area.top() + linesBottom) << "a line drawn cut";
}

INSTANTIATE_TEST_SUITE_P(Labels, LongShowDetails,
                         ::testing::Values(LongCase{"TVRtitle", kTitle}, LongCase{"TVRauthor", kAuthor},
                                           LongCase{"TVRcompany", kCompany}, LongCase{"TVRurl", kUrl},
                                           LongCase{"TVRemail", kEmail},
                                           LongCase{"TVRver", kVersion + QStringLiteral(", 124 pics")}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ConfigFormDrawing, ShortShowDetailsAreDrawnWhole)
{
    addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a")));
    open();
    for (const char* name : {"TVRtitle", "TVRauthor", "TVRcompany", "TVRurl", "TVRemail", "TVRver"}) {
        auto* label = form->findChild<ElidedLabel*>(QLatin1String(name));
        // One line equal to the text also rules out an ellipsis.
        EXPECT_EQ(label->shownLines(), QStringList({label->text()})) << name;
    }
}

// The title of 311 characters, the address of 400 and the show name of 130 have no blank to break
// at, while the folder has many. Both ways of wrapping are thus covered.
const QString kOneWordTitle = QStringLiteral("Supercalifragilistic").repeated(15) + QStringLiteral("Alpenglühen");
const QString kLongAddress = QStringLiteral("http://www.example.invalid/") + QStringLiteral("path/").repeated(74) + "end";
const QString kLongShowName = QStringLiteral("Ürlaubsbilder").repeated(10);
const QString kLongFolder = QStringLiteral("/srv/shows/") + QStringLiteral("a long folder name/").repeated(20);

struct TipCase {
    const char* control;
    QString text;
};

void PrintTo(const TipCase& value, std::ostream* out)
{
    *out << value.control;
}

class LongToolTips : public ConfigFormFixture, public ::testing::WithParamInterface<TipCase> {
protected:
    LongToolTips()
    {
        addShow(kLongShowName, {{kOneWordTitle, "", "", kLongAddress}});
        open();
        folderBox()->setText(kLongFolder);
    }
};

// A text of any length, with or without blanks, is wrapped to lines that
// fit the screen, and read whole from them.
TEST_P(LongToolTips, WrapToFitTheScreenAndHoldTheWholeText)
{
    auto* carrier = form->findChild<QWidget*>(QLatin1String(GetParam().control));
    const QStringList lines = toolTipLines(*carrier);
    ASSERT_FALSE(lines.isEmpty()) << "no tooltip";
    EXPECT_EQ(lines.join(QString()), GetParam().text);
    // A single line would mean that the text had fitted and that no wrapping was tested.
    EXPECT_GT(lines.size(), 1);
    const int screen = carrier->screen()->availableGeometry().width();
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), screen) << line.toStdString();
    ASSERT_NE(toolTipWindow(), nullptr);
    // Measured apart from the lines, as the window adds its own margins to them.
    EXPECT_LE(toolTipWindow()->width(), screen);
}

INSTANTIATE_TEST_SUITE_P(Texts, LongToolTips,
                         ::testing::Values(TipCase{"TVRtitle", kOneWordTitle}, TipCase{"TVRurl", kLongAddress},
                                           TipCase{"TVRcombo", kLongShowName}, TipCase{"TVRfolder", kLongFolder}),
                         [](const auto& info) { return std::string(info.param.control); });

// Markup in a text is shown as it is written.
TEST(LongToolTip, ShowsAnyTextAsPlainText)
{
    QTextDocument shown;
    // The result is read as HTML here, the way a rich-text tooltip would be. Unescaped, the tags
    // would turn into formatting and be missing from the plain text.
    shown.setHtml(LongToolTip::wrapped(QStringLiteral("<b>T</b> & <i>x</i>"), QToolTip::font(), 400));
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>T</b> & <i>x</i>"));
}

// A title of a megabyte, a single letter under combining marks, costs no
// more to lay out than a line's worth, and says that it goes on.
TEST_F(ConfigFormDrawing, AHugeTitleIsLaidOutOnlyAsFarAsItCanBeShown)
{
    // Combining accents attach to the letter before them, so the half million characters form one
    // unit with no place to break inside. At two bytes each they make about a megabyte.
    const QString title = QStringLiteral("a") + QString(500000, QChar(0x0301));
    addShow(QStringLiteral("marks"), {{title}});
    open();
    auto* label = form->findChild<ElidedLabel*>(QStringLiteral("TVRtitle"));
    EXPECT_EQ(label->text(), title);
    const QString shown = label->shownLines().join(QString());
    // The one character more is the ellipsis.
    EXPECT_LE(shown.size(), ElidedLabel::kLaidOutCharacters + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));

    const QStringList tip = toolTipLines(*label);
    EXPECT_LE(tip.size(), LongToolTip::kLines);
    EXPECT_LT(tip.join(QString()).size(), 5000);
    EXPECT_TRUE(tip.last().endsWith(QChar(0x2026)));
}

struct EntryCase {
    const char* name;
    QString entry;
    bool fits;
};

void PrintTo(const EntryCase& value, std::ostream* out)
{
    *out << value.name;
}

class ClosedShowList : public ConfigFormFixture, public ::testing::WithParamInterface<EntryCase> {};

// Cut short, the closed list says so with "…" and holds the whole entry
// in its tooltip.
TEST_P(ClosedShowList, ShowsAsMuchOfTheEntryAsFitsAndAllOfItInItsTooltip)
{
    addShow(GetParam().entry);
    open();
    auto* shows = form->findChild<ShowList*>(QStringLiteral("TVRcombo"));
    ASSERT_NE(shows, nullptr);
    ASSERT_EQ(shows->currentText(), GetParam().entry);
    const QString shown = shows->shownText();
    if (GetParam().fits) {
        EXPECT_EQ(shown, GetParam().entry);
    } else {
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // At least four characters of the entry besides the ellipsis, so that a list showing next
        // to nothing does not pass.
        EXPECT_GE(shown.size(), 5);
        EXPECT_TRUE(GetParam().entry.startsWith(shown.chopped(1))) << shown.toStdString();
    }
    QStyleOptionComboBox option;
    option.initFrom(shows);
    // The style tells how much of the box is left for text beside the arrow, and the shown text
    // has to fit in that, not in the full width.
    const QRect field = shows->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, shows);
    EXPECT_LE(shows->fontMetrics().horizontalAdvance(shown), field.width());
    EXPECT_EQ(toolTipLines(*shows).join(QString()), GetParam().entry);

    shows->showPopup();
    QAbstractItemView* entries = shows->view();
    // Taken after the popup is shown, when the view has its size. The rectangle is in the
    // viewport's coordinates, which is why the tooltip is asked of the viewport and not of the
    // view.
    const QRect entry = entries->visualRect(entries->model()->index(0, 0));
    EXPECT_EQ(toolTipLines(*entries->viewport(), entry.center()).join(QString()), GetParam().entry);
    shows->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Entries, ClosedShowList,
                         ::testing::Values(EntryCase{"Short", QStringLiteral("Alps"), true},
                                           EntryCase{"Blanks", QStringLiteral("Ürlaub mit Leerzeichen 2024"), false},
                                           EntryCase{"OneWord", kLongShowName, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine::test
