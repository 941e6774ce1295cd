// Where the keyboard is: a ring in the theme's colour just outside the control that the keyboard focused.
#include "utils/focus_ring.h"
#include "utils/my_light_theme.h"

#include "ui/ui_test_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Whether the window shows the ring's colour just left of `control`, halfway down.
bool ringShownAt(QWidget *window, QWidget *control)
{
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const QPoint at = control->mapTo(window, QPoint(-3, control->height() / 2));
    return QColor(shot.pixel(at)) == kMyLightTheme.color(kMyLightTheme.primary);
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
    // A text with a link frames the link itself; a ring around the whole line would be drawn over the page.
    QTest::keyClick(w.window->windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_EQ(FocusRing::shownRing(), nullptr);

    // Focus given by a click shows no ring.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_FALSE(ringShownAt(w.window.get(), button));
    EXPECT_FALSE(ringShownAt(w.window.get(), tool));
}

} // namespace
} // namespace vesparo
