// Where the keyboard is: a ring in the theme's colour just outside the control that the keyboard focused.
#include "utils/focus_ring.h"
#include "utils/my_light_theme.h"

#include "ui/ui_test_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

bool isRingColour(const QImage &shot, QPoint at)
{
    return shot.rect().contains(at) && QColor(shot.pixel(at)) == kMyLightTheme.color(kMyLightTheme.primary);
}

// Whether the window shows the ring's colour just left of `control`, halfway down.
bool ringShownAt(QWidget *window, QWidget *control)
{
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    return isRingColour(shot, control->mapTo(window, QPoint(-3, control->height() / 2)));
}

// Whether the ring shows on all four sides of `control`, halfway along each.
bool wholeRingAround(QWidget *window, QWidget *control)
{
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const int w = control->width(), h = control->height();
    for (const QPoint side :
         {QPoint(-3, h / 2), QPoint(w + 2, h / 2), QPoint(w / 2, -3), QPoint(w / 2, h + 2)}) {
        if (!isRingColour(shot, control->mapTo(window, side)))
            return false;
    }
    return true;
}

TEST(FocusRing, ShowsAroundTheControlTheKeyboardFocusedAndNotAfterAClick)
{
    test::UiTestWindow w({600, 400});
    auto *field = new QLineEdit;
    auto *button = new QPushButton(u"Create"_s);
    auto *outlined = new QPushButton(u"Cancel"_s);
    outlined->setProperty("variant", u"outlined"_s);
    auto *check = new QCheckBox(u"Remember me"_s);
    auto *tool = new QToolButton;
    tool->setText(u"Edit"_s);
    auto *link = new QLabel(u"<a href=\"privacy\">View Privacy Policy</a>"_s);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    for (QWidget *control : std::initializer_list<QWidget *>{field, button, outlined, check, tool, link})
        w.pageLayout->addWidget(control, 0, Qt::AlignLeft);
    w.pageLayout->addStretch(1);
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return field->hasFocus(); }));
    EXPECT_FALSE(ringShownAt(w.window.get(), field)) << "a text field shows its focus by its border";

    for (QWidget *control : std::initializer_list<QWidget *>{button, outlined, check, tool}) {
        SCOPED_TRACE(control->metaObject()->className());
        QTest::keyClick(w.window->windowHandle(), Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(ringShownAt(w.window.get(), control));
    }
    // The ring follows the focus: the button left behind has none.
    EXPECT_FALSE(ringShownAt(w.window.get(), button));
    // Qt marks a link the keyboard reached with nothing that shows: the ring goes around its words.
    QTest::keyClick(w.window->windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_TRUE(ringShownAt(w.window.get(), link));

    // Focus given by a click shows no ring.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_FALSE(ringShownAt(w.window.get(), button));
    EXPECT_FALSE(ringShownAt(w.window.get(), tool));
}

// A control flush with its container's edge, or stretched text, still gets the whole ring, drawn by an
// outer container with room for it; it follows the control when the container moves.
TEST(FocusRing, IsDrawnWholeAroundAControlFlushWithItsContainerAndAroundALinksWordsOnly)
{
    test::UiTestWindow w({600, 400});
    auto *start = new QPushButton(u"Start"_s);
    auto *bar = new QWidget;
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto *flush = new QToolButton;
    flush->setText(u"Back"_s);
    barLayout->addWidget(flush);
    barLayout->addStretch(1);
    auto *link = new QLabel(u"<a href=\"privacy\">View Privacy Policy</a>"_s);
    link->setAlignment(Qt::AlignCenter);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    w.pageLayout->setContentsMargins(24, 24, 24, 24);
    w.pageLayout->addWidget(start, 0, Qt::AlignLeft);
    w.pageLayout->addWidget(bar);
    w.pageLayout->addWidget(link);
    w.pageLayout->addStretch(1);
    start->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return start->hasFocus(); }));

    QTest::keyClick(w.window->windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(flush->hasFocus());
    ASSERT_EQ(flush->mapTo(bar, QPoint(0, 0)), QPoint(0, 0)) << "flush with the bar's corner";
    EXPECT_TRUE(wholeRingAround(w.window.get(), flush));
    // The bar moves down: the ring goes with the button.
    w.pageLayout->insertSpacing(1, 40);
    ASSERT_TRUE(test::waitUntil([&] { return bar->y() > 60; }));
    EXPECT_TRUE(wholeRingAround(w.window.get(), flush));

    QTest::keyClick(w.window->windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    ASSERT_TRUE(FocusRing::shownRing());
    const QRect ring = FocusRing::shownRing()->geometry();
    const QRect words(link->mapTo(FocusRing::shownRing()->parentWidget(), QPoint(0, 0)), link->size());
    EXPECT_LT(ring.width(), words.width() / 2) << "around the words, not the stretched line";
    EXPECT_LE(std::abs(ring.center().x() - words.center().x()), 2);
    QCoreApplication::processEvents();
    const QImage shot = w.window->grab().toImage();
    const QPoint left = FocusRing::shownRing()->mapTo(w.window.get(), QPoint(1, ring.height() / 2));
    EXPECT_TRUE(isRingColour(shot, left));
}

} // namespace
} // namespace vesparo
