// The contact sheet's choice and date fields under the wheel and the keyboard, in the real window against
// the demo service: the wheel over a closed choice scrolls the page and chooses nothing, and a year typed
// in the date picker is the date that OK gives.
#include "presentation/components/date_picker_dialog.h"

#include "ui/contact/contact_page_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString carterContact = u"/home/cases/case-carter/contact"_s;

class ContactInputTest : public test::ContactPageFixture {
protected:
    // One notch of the wheel as the desktop delivers it: at the pointer's place in the window, to the
    // widget under the pointer, whose parents get it when it is not taken.
    void wheelAt(QPoint inWindow, int angle)
    {
        QTest::mouseMove(window->windowHandle(), inWindow);
        QWidget *under = window->childAt(inWindow);
        if (!under)
            under = window.get();
        QWheelEvent wheel(under->mapFrom(window.get(), inWindow), window->mapToGlobal(inWindow), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
    }

    DatePickerDialog *picker() const { return topDialog<DatePickerDialog>(); }

    // Clicks the picker's year, types `year` over it and presses Return, as a person does.
    void typeYear(int year)
    {
        auto *calendar = picker()->calendar();
        auto *button = calendar->findChild<QToolButton *>(u"qt_calendar_yearbutton"_s);
        ASSERT_TRUE(button);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window.get(), button->rect().center()));
        auto *yearBox = calendar->findChild<QSpinBox *>(u"qt_calendar_yearedit"_s);
        ASSERT_TRUE(test::waitUntil([&] { return yearBox->hasFocus(); }));
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar digit : QString::number(year))
            QTest::keyClick(window->windowHandle(), digit.toLatin1());
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return !yearBox->isVisible(); }));
    }
};

TEST_F(ContactInputTest, TheWheelOverAClosedChoiceScrollsThePageAndKeysStillChoose)
{
    // Narrow, the sections follow one another and the page scrolls a long way.
    start(local::demoAccount(), carterContact, 470);
    ASSERT_TRUE(waitForEditor());
    QScrollArea *scroll = editor()->scrollArea();
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_TRUE(test::waitUntil([&] { return bar->maximum() > 1000; }));
    const std::vector<std::pair<const char *, ContactChoiceField *>> fields{
        {"client gender", client()->gender()},
        {"spouse gender", spouse()->gender()},
        {"country", address()->country()},
        {"state", address()->state()},
        {"marriage status", more()->marriageStatus()},
    };
    QStringList before;
    for (const auto &[name, field] : fields)
        before << field->text();
    for (const auto &[name, field] : fields) {
        SCOPED_TRACE(name);
        QComboBox *combo = field->comboBox();
        scroll->ensureWidgetVisible(combo, 0, scroll->viewport()->height() / 2);
        ASSERT_TRUE(test::waitUntil([&] { return combo->isVisible() && !combo->visibleRegion().isEmpty(); }));
        QSignalSpy activated(combo, &QComboBox::activated);
        const int index = combo->currentIndex();
        const int scrolledTo = bar->value();
        // Down, unless the page is at its end.
        const int angle = scrolledTo < bar->maximum() ? -120 : 120;
        wheelAt(combo->mapTo(window.get(), combo->rect().center()), angle);
        EXPECT_NE(bar->value(), scrolledTo) << "the page scrolls";
        EXPECT_EQ(combo->currentIndex(), index);
        EXPECT_EQ(activated.count(), 0);
    }
    QStringList after;
    for (const auto &[name, field] : fields)
        after << field->text();
    EXPECT_EQ(after, before) << "no field changed, and the state stayed with its country";

    // The keys still choose while a field has the focus.
    QComboBox *gender = client()->gender()->comboBox();
    scroll->ensureWidgetVisible(gender);
    gender->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return gender->hasFocus(); }));
    const int index = gender->currentIndex();
    QTest::keyClick(gender, index + 1 < gender->count() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(gender->currentIndex(), index);
    EXPECT_EQ(client()->gender()->text(), gender->currentText());
}

// Every choice box of the program leaves the wheel to its page, also one with a style sheet of its own.
TEST_F(ContactInputTest, EveryChoiceBoxLeavesTheWheelToThePage)
{
    start(local::demoAccount(), carterContact, 470);
    ASSERT_TRUE(waitForEditor());
    QScrollArea page;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addSpacing(1000);
    auto *plain = new QComboBox;
    auto *ownSheet = new QComboBox;
    ownSheet->setStyleSheet(u"QComboBox { border: 1px solid red; }"_s);
    for (auto *box : {plain, ownSheet}) {
        box->addItems({u"One"_s, u"Two"_s, u"Three"_s});
        column->addWidget(box);
    }
    column->addSpacing(1000);
    page.setWidget(content);
    page.resize(300, 300);
    page.show();
    for (auto *box : {plain, ownSheet}) {
        page.ensureWidgetVisible(box, 0, 100);
        const int scrolledTo = page.verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_GT(page.verticalScrollBar()->value(), scrolledTo);
    }
}

// Return in the year box moves the chosen day to that year: the headline says it and OK gives it, without
// a day picked after it.
TEST_F(ContactInputTest, ATypedYearIsTheDateOkGives)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    ASSERT_EQ(more()->dateOfBirth()->text(), u"1968-03-14"_s);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate today = QDate::currentDate();

    struct Case {
        QDate from;
        int year;
        QDate expected;
        const char *why;
    };
    const std::vector<Case> cases{
        {{}, 1950, {1950, 3, 14}, "the field's day in the typed year"},
        {{2024, 2, 29}, 2023, {2023, 2, 28}, "the last day of a shorter month"},
        {{today.year() - 1, 12, 31},
         today.year(),
         std::min(QDate(today.year(), 12, 31), today),
         "not after today"},
        {{1950, 6, 30}, 1900, {1900, 6, 30}, "the first year offered"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        more()->dateOfBirth()->calendarAction()->trigger();
        ASSERT_TRUE(test::waitUntil([&] { return picker() != nullptr; }));
        if (c.from.isValid())
            picker()->calendar()->setSelectedDate(c.from);
        typeYear(c.year);
        EXPECT_EQ(picker()->calendar()->yearShown(), c.year);
        EXPECT_EQ(picker()->calendar()->selectedDate(), c.expected);
        EXPECT_EQ(picker()->headline()->text(), english.toString(c.expected, u"ddd, MMM d"_s));
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return picker() == nullptr; }));
        EXPECT_TRUE(test::waitUntil([&] {
            return more()->dateOfBirth()->text() == c.expected.toString(u"yyyy-MM-dd"_s);
        })) << more()->dateOfBirth()->text().toStdString();
    }
}

} // namespace
} // namespace vesparo
