// The contact sheet end to end: the real start-up against the local service in-process, a sign-in by
// phone and code, the sheet edited through its widgets and saved, then the program started again.
#include "local_service.h"
#include "presentation/app/my_app.h"
#include "presentation/components/date_picker_dialog.h"
#include "presentation/home/content_area/contact/additional_information_section.h"
#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_date_field.h"
#include "presentation/home/content_area/contact/contact_information_section.h"
#include "presentation/home/content_area/contact/contact_management.h"
#include "presentation/home/content_area/contact/contact_text_field.h"
#include "presentation/home/content_area/contact/current_address_section.h"
#include "presentation/home/content_area/contact/edit_contact_area.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/snack_bar.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Edits one field of each kind on a case's contact sheet (text, choice, country with its state,
// date), saves, and starts the program again to see the values come back. The service and its
// store outlive the restart while the widgets don't, so what the second run shows was loaded from
// the saved record. The helpers open the page and wait until it can be used, pick list entries by
// mouse and key, and give direct access to the stored record. That record is prepared before the
// first start and compared at the end, which also shows what a save must leave alone.
const QString kContactPage = u"/home/cases/case-carter/contact"_s;

class ContactSheetRoadTest : public test::RoadFixture {
protected:
    // Null until the router view exists and holds the page. editor() doesn't check for that, so
    // call it only after openContactPage() has succeeded.
    ContactManagement *contactPage() const
    {
        return window->routerView() ? window->routerView()->findChild<ContactManagement *>() : nullptr;
    }
    EditContactArea *editor() const { return contactPage()->editor(); }

    void openContactPage()
    {
        ASSERT_TRUE(window->router()->go(kContactPage));
        // The page existing isn't enough: the editor must be the view shown, and nothing may cover
        // it, before its fields are used.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *p = contactPage();
            return p && p->view() == ContactManagement::View::editor && p->isVisible() &&
                   !p->editor()->isCovered();
        }));
    }

    // Picks `entry` from the choice's list as a person would: open it, go to the entry, press Enter.
    static void pick(ContactChoiceField *field, const QString &entry)
    {
        QComboBox *combo = field->comboBox();
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(test::waitUntil([&] { return list->isVisible(); }));
        // The position in entries() serves as the model row. An unknown entry gives -1 and so an
        // invalid index, and the assertion then names the entry.
        const QModelIndex index = combo->model()->index(int(field->entries().indexOf(entry)), 0);
        ASSERT_TRUE(index.isValid()) << entry.toStdString();
        list->scrollTo(index);
        // This only moves the highlight; the Return key below makes the choice and closes the
        // list.
        list->setCurrentIndex(index);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return !list->isVisible(); }));
    }

    // Returns the stored record itself, so a test can write to it. It throws when the case is
    // absent, since a reference can't be null.
    local::CaseRecord &carter()
    {
        for (auto &c : service.store().data().cases) {
            if (c.id == u"case-carter"_s)
                return c;
        }
        throw std::logic_error("no John Carter");
    }
};

TEST_F(ContactSheetRoadTest, EditedFieldsOfEveryKindAreStoredAndComeBackAfterARestart)
{
    // Stored by another client: the sheet neither shows nor edits these.
    carter().contact.insert(u"divorced_state"_s, u"Nevada"_s);
    // The spouse has a separate map that can use the same keys as the client's. Both values are
    // inserted before start-up, so the sheet loads a record that already holds them.
    carter().contactSpouse.insert(u"address_city"_s, u"Reno"_s);
    startApp();
    signIn(local::demoAccount());
    closeHomeWindows();
    openContactPage();
    auto *client = editor()->contactSection();
    auto *address = editor()->addressSection();
    auto *more = editor()->additionalSection();

    // Text.
    QTest::mouseClick(client->middleName()->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(client->middleName()->lineEdit(), u"Quincy"_s);
    // Choice.
    pick(client->gender(), u"Male"_s);
    // Country, then one of its states.
    pick(address->country(), u"Canada"_s);
    // States depend on the country, so after Canada is picked the field must be empty until one of
    // its states is chosen.
    EXPECT_EQ(address->state()->text(), QString());
    pick(address->state(), u"Ontario"_s);
    // Date, through the calendar button and the picker.
    QToolButton *calendar = nullptr;
    // QLineEdit shows an added action as a child tool button, so the button to click is found by
    // the action it carries.
    for (auto *button : more->dateOfMarriage()->lineEdit()->findChildren<QToolButton *>()) {
        if (button->defaultAction() == more->dateOfMarriage()->calendarAction())
            calendar = button;
    }
    ASSERT_TRUE(calendar);
    QTest::mouseClick(calendar, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<DatePickerDialog>() != nullptr; }));
    // Selecting a day doesn't fill the field by itself here; OK is clicked, and the text is then
    // expected as year-month-day.
    dialog<DatePickerDialog>()->calendar()->setSelectedDate({1995, 7, 1});
    QTest::mouseClick(dialog<DatePickerDialog>()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return more->dateOfMarriage()->text() == u"1995-07-01"_s; }));

    auto *save = editor()->saveButton();
    // The click lands in the middle of the button, so it must be laid out with a real size first.
    ASSERT_TRUE(test::waitUntil([&] { return save->isVisible() && !save->rect().isEmpty(); }));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *snack = window->overlay()->currentSnackBar();
        return snack && snack->text() == u"Your Contact Information has been updated"_s;
    }));
    // The cover has to be lifted as well, so that the save is over before the program is
    // restarted.
    ASSERT_TRUE(test::waitUntil([&] { return !editor()->isCovered(); }));

    // The program starts again on the stored session and shows what was saved.
    startApp();
    // No sign-in this time: arriving at the case list shows that the session was kept.
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    closeHomeWindows();
    openContactPage();
    // The earlier pointers belong to the previous window's widgets, so each section is fetched
    // again.
    client = editor()->contactSection();
    address = editor()->addressSection();
    more = editor()->additionalSection();
    EXPECT_EQ(client->middleName()->text(), u"Quincy"_s);
    EXPECT_EQ(client->gender()->chosenEntry(), u"Male"_s);
    EXPECT_EQ(address->country()->chosenEntry(), u"Canada"_s);
    EXPECT_EQ(address->state()->text(), u"Ontario"_s);
    EXPECT_EQ(more->dateOfMarriage()->text(), u"1995-07-01"_s);
    EXPECT_EQ(more->dateOfBirth()->text(), u"1968-03-14"_s) << "untouched";
    // The field shows only the day, while the record keeps a time too: "1995-07-01" is stored as
    // midnight, "1995-07-01T00:00:00.000".
    EXPECT_EQ(carter().contact.value(u"married_date"_s).toString(), u"1995-07-01T00:00:00.000"_s);
    // A save that replaced the whole contact with the sheet's own fields would lose this value and
    // the spouse's city.
    EXPECT_EQ(carter().contact.value(u"divorced_state"_s).toString(), u"Nevada"_s);
    EXPECT_EQ(carter().contactSpouse.value(u"address_city"_s).toString(), u"Reno"_s);
    // The middle name goes into the contact only; the case's name doesn't become "John Quincy
    // Carter".
    EXPECT_EQ(carter().name, u"John Carter"_s);
}

} // namespace
} // namespace vesparo
