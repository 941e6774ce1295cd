/*
 * Drives the contact sheet as a user does, from a loaded case through typing, choosing and saving
 * to the request the service receives, and covers its date picker, keyboard order, read-only form
 * and layout. A test changes stored records first, then calls start() and waitForEditor(), because
 * the shortcuts to the sections need an editor. ContactUnsavedTest builds on the saving helpers of
 * ContactSheetTest to follow typed text while the user moves about, and ContactLayoutTest puts a
 * second editor alone into a window of its own. Requests, dialogs and page changes arrive through
 * the event loop, so tests take a count before an action and wait for it to grow.
 */
#include "presentation/components/date_picker_dialog.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/case_detail/case_leave_guard.h"
#include "presentation/overlay/snack_bar.h"
#include "utils/my_light_theme.h"

#include "ui/contact/contact_page_fixture.h"
#include "ui/ui_test_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString carterContact = u"/home/cases/case-carter/contact"_s;

// Adds the helpers for saving and for reading back what was sent. They read the demo service's
// journal, so a body is seen as the service received it and not as the sheet meant it.
class ContactSheetTest : public test::ContactPageFixture {
protected:
    QList<local::ReceivedRequest> saves() const
    {
        return service.journal().matching(u"users/{uid}/case"_s, "POST");
    }
    QJsonObject lastSaved() const
    {
        // With nothing saved yet this gives an empty object, because last() must not be called on
        // an empty list.
        const auto all = saves();
        return all.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(all.last().body).object();
    }
    // Clicks "Save" once the button has its place: it shows as the access arrives, and is laid out by the
    // event loop after that.
    void clickSave()
    {
        auto *button = editor()->saveButton();
        ASSERT_TRUE(test::waitUntil([&] { return button->isVisible() && !button->rect().isEmpty(); }));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Saves and waits until the sheet is uncovered again.
    void saveAndWait()
    {
        // Before the click the sheet is still uncovered, so waiting for the editor alone could
        // succeed before the save had begun. Waiting for a new request first rules that out.
        const auto before = saves().size();
        clickSave();
        ASSERT_TRUE(test::waitUntil([&] { return saves().size() > before; }));
        ASSERT_TRUE(waitForEditor());
    }
};

TEST_F(ContactSheetTest, TheLoadedCaseFillsEveryKindOfField)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    // Counts the fields of all four sections together, so a field added to one of them changes
    // this number.
    EXPECT_EQ(editor()->fields().size(), 28);
    EXPECT_EQ(client()->firstName()->text(), u"John"_s);
    EXPECT_EQ(client()->middleName()->text(), QString());
    EXPECT_EQ(client()->mobileNumber()->text(), u"+12175550142"_s);
    EXPECT_EQ(spouse()->firstName()->text(), u"Mary"_s);
    EXPECT_EQ(address()->country()->chosenEntry(), u"United States"_s);
    EXPECT_EQ(more()->dateOfBirth()->text(), u"1968-03-14"_s);
    EXPECT_EQ(more()->dateOfMarriage()->text(), u"1994-06-18"_s);
    // Stored texts that are no entry stay, with no entry chosen: "male", "married", and a state while
    // the state list is still empty.
    const struct {
        ContactChoiceField *field;
        QString text;
    } unlisted[] = {{client()->gender(), u"male"_s},
                    {more()->marriageStatus(), u"married"_s},
                    {address()->state(), u"IL"_s}};
    // They are the sheet's values and read as such: in the text colour, not the grey of a hint.
    const auto darkestText = [](QComboBox *combo) {
        // Draws the box into an image and finds its darkest grey level, from 0 for black to 255
        // for white. Smoothed glyph edges are lighter than the text colour, so the darkest pixel
        // comes closest to the colour the text is drawn in.
        const QImage shot = combo->grab().toImage();
        int darkest = 255;
        // Left of the arrow and inside the border.
        for (int y = 3; y < shot.height() - 3; ++y) {
            // An image 200 wide and 40 high, for example, is read from x 3 to 163 and from y 3 to
            // 36.
            for (int x = 3; x < shot.width() - 36; ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        }
        return darkest;
    };
    const int grey = qGray(kMyLightTheme.color(kMyLightTheme.secondaryText).rgb());
    for (const auto &u : unlisted) {
        EXPECT_EQ(u.field->text(), u.text);
        EXPECT_FALSE(u.field->chosenEntry()) << u.text.toStdString();
        // The margin of 40 levels keeps small differences in drawing from passing as the darker
        // colour. If the hint's grey were 120, a pixel of 79 or less would be needed.
        EXPECT_LT(darkestText(u.field->comboBox()), grey - 40) << u.text.toStdString();
    }
    // Loading a case fills in the country's text but not the list of states; that takes a choice
    // of country, as TheStateListFollowsTheChosenCountry shows.
    EXPECT_TRUE(address()->state()->entries().isEmpty());
}

TEST_F(ContactSheetTest, TheFieldsAreCleanedIntoTheSheetsAsTheServiceExpects)
{
    // A case the service gave no organization.
    storedCase(u"case-carter"_s).organizationId.clear();
    // Started only after the stored record was changed, so the first load already finds the case
    // without an organization.
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    typeInto(client()->firstName(), u" Ann "_s);
    typeInto(client()->middleName(), u"   "_s);
    client()->gender()->choose(QString());
    typeInto(client()->email(), u"Ann.Carter@Example.COM"_s);
    typeInto(more()->socialSecurityNumber(), u"123-45-6789"_s);
    typeInto(more()->veteranFileNumber(), u" V-998 "_s);
    more()->dateOfBirth()->setPickedDate({1980, 5, 17});
    typeInto(spouse()->firstName(), u"  "_s);
    typeInto(spouse()->lastName(), QString());
    // The empty text in the line above sends no keys, so the old last name would still stand there
    // selected. clear() is what empties the field.
    spouse()->lastName()->lineEdit()->clear();

    // The sheets are read before the save, which shows the cleaning done by the editor apart from
    // what the request makes of it.
    const ContactRequest sheet = editor()->contact();
    EXPECT_EQ(sheet.firstName, u" Ann "_s) << "the names go as typed";
    // Three blanks count as no value here, whereas the client's first name keeps the blanks around
    // it.
    EXPECT_EQ(sheet.middleName, std::nullopt);
    EXPECT_EQ(sheet.gender, std::nullopt) << "the empty entry";
    EXPECT_EQ(sheet.socialSecurityNumber, u"123-45-6789"_s);
    EXPECT_EQ(sheet.veteranFileNumber, u"V-998"_s);
    // A picked day goes out as its midnight, with milliseconds and without a time zone: 17 May
    // 1980 becomes 1980-05-17T00:00:00.000.
    EXPECT_EQ(sheet.dateOfBirth, u"1980-05-17T00:00:00.000"_s);
    EXPECT_EQ(sheet.divorcedState, std::nullopt);
    const ContactRequest spouseSheet = editor()->contactSpouse();
    // An optional holding an empty text is not equal to nullopt, so this tells an emptied name,
    // which is sent as empty, from a field that has no value at all.
    EXPECT_EQ(spouseSheet.firstName, QString()) << "empty, not null";
    EXPECT_EQ(spouseSheet.lastName, QString());
    EXPECT_EQ(spouseSheet.dateOfBirth, std::nullopt) << "not edited for the spouse";

    saveAndWait();
    const QJsonObject body = lastSaved();
    const QJsonObject contact = body.value(u"contact"_s).toObject();
    // The case is named after the client's first and last name with a blank between them. The
    // typed " Ann " keeps its own blanks, which gives one before Ann and two before Carter; the
    // missing middle name adds none.
    EXPECT_EQ(body.value(u"name"_s).toString(), u" Ann  Carter"_s);
    // toString() gives an empty text for a JSON null as well, so the type has to be checked
    // separately.
    EXPECT_TRUE(body.value(u"organization_id"_s).isString()) << "the empty text, not null";
    EXPECT_EQ(body.value(u"organization_id"_s).toString(), QString());
    EXPECT_EQ(contact.value(u"email"_s).toString(), u"ann.carter@example.com"_s);
    EXPECT_EQ(contact.value(u"social_security_number"_s).toString(), u"123-45-6789"_s);
    EXPECT_EQ(contact.value(u"veteran_file_number"_s).toString(), u"V-998"_s);
    EXPECT_TRUE(contact.value(u"middle_name"_s).isNull());
    // The gender that was stored as "male" and never chosen would have gone back as it was.
    EXPECT_TRUE(contact.value(u"gender"_s).isNull());
    // The stored values come back into the fields once the save is through.
    EXPECT_EQ(more()->veteranFileNumber()->text(), u"V-998"_s);
    // The snack bar is asserted before its text is read, since there may be none.
    ASSERT_TRUE(window->overlay()->currentSnackBar());
    EXPECT_EQ(window->overlay()->currentSnackBar()->text(), ContactManagement::kSavedMessage);
}

// A stored value longer than its field opens showing its beginning, not its end.
TEST_F(ContactSheetTest, ALongStoredValueShowsItsStart)
{
    QString longAddress;
    // The sentence has 27 characters, so the loop stops at 75 copies, or 2025 characters, and
    // left() cuts them to 2000.
    while (longAddress.size() < 2000)
        longAddress += u"Lorem ipsum dolor sit amet "_s;
    longAddress = longAddress.left(2000);
    storedCase(u"case-carter"_s).contact.insert(u"address1"_s, longAddress);
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    QLineEdit *edit = address()->address1()->lineEdit();
    EXPECT_EQ(edit->text(), longAddress);
    // A QLineEdit scrolls to keep its cursor in view, and setText() leaves the cursor at the end.
    // A long value therefore shows its end unless the cursor is put back to 0.
    EXPECT_EQ(edit->cursorPosition(), 0);
    // What is drawn: the first character at the field's left, not the last at its right.
    EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), edit->width() / 4);
}

TEST_F(ContactSheetTest, TheClientsNamesAreRequired)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    for (auto *field : {client()->firstName(), client()->lastName()}) {
        // The field gets its own text back at the end of the round, so only one of the two names
        // is missing at a time.
        const QString kept = field->text();
        // Blanks alone count as a missing name, although blanks around a name are kept.
        typeInto(field, u"   "_s);
        clickSave();
        // Looked up without a wait: the notice has to be open by the time the click returns.
        auto *notice = topDialog<NoticeDialog>();
        ASSERT_TRUE(notice) << field->label().toStdString();
        EXPECT_EQ(notice->title(), u"Missing Required Information"_s);
        EXPECT_EQ(notice->message(), u"First Name and Last Name are required fields"_s);
        QTest::mouseClick(notice->okButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !topDialog<NoticeDialog>(); }));
        typeInto(field, kept);
    }
    // Neither round may have sent a request; the check of the names comes before anything goes to
    // the service.
    EXPECT_TRUE(saves().isEmpty());
}

TEST_F(ContactSheetTest, TheStateListFollowsTheChosenCountry)
{
    auto &stored = storedCase(u"case-carter"_s);
    stored.contact.insert(u"address_country"_s, u"Canada"_s);
    stored.contact.insert(u"address_state"_s, u"Ontario"_s);
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    // A stored state shows no choice until a country is chosen, and is saved unchanged.
    EXPECT_TRUE(address()->state()->entries().isEmpty());
    // The text is shown although it is in no list, because the list is still empty. The save below
    // must send it back and not drop it.
    EXPECT_EQ(address()->state()->text(), u"Ontario"_s);
    saveAndWait();
    EXPECT_EQ(lastSaved().value(u"contact"_s).toObject().value(u"address_state"_s).toString(), u"Ontario"_s);

    // The numbers include the empty entry. The United Kingdom's 5 are that entry and the four
    // names listed below, while France's 1 is the empty entry alone.
    const struct {
        QString country;
        qsizetype entries;
    } countries[] = {{u"United Kingdom"_s, 5}, {u"Canada"_s, 14}, {u"United States"_s, 51}, {u"France"_s, 1}};
    for (const auto &c : countries) {
        // Puts a text into the field in every round. Without it the field would already be empty
        // from the round before, and the emptying by the new country could not be seen.
        address()->state()->setText(u"Somewhere"_s);
        address()->country()->choose(c.country);
        EXPECT_EQ(address()->country()->text(), c.country);
        EXPECT_EQ(address()->state()->text(), QString()) << "a new country empties the state";
        const QStringList entries = address()->state()->entries();
        EXPECT_EQ(entries.size(), c.entries) << c.country.toStdString();
        // value(0) gives an empty text for an empty list too, so it is the size checked above that
        // shows the entry is really there.
        EXPECT_EQ(entries.value(0), QString()) << "the empty entry first";
    }
    // Chosen again because the loop ended with France, which has no states to pick from.
    address()->country()->choose(u"United Kingdom"_s);
    EXPECT_EQ(address()->state()->entries(),
              (QStringList{QString(), u"England"_s, u"Scotland"_s, u"Wales"_s, u"Northern Ireland"_s}));
    // The combo box offers the same entries and writes the one picked.
    address()->state()->comboBox()->setCurrentIndex(2);
    // QComboBox emits activated() only for a choice made by the user, so after setCurrentIndex()
    // the signal is sent by hand. Index 2 is Scotland because the empty entry takes index 0.
    Q_EMIT address()->state()->comboBox()->activated(2);
    EXPECT_EQ(address()->state()->text(), u"Scotland"_s);
    EXPECT_EQ(CurrentAddressSection::countryEntries().size(), 243);
    EXPECT_EQ(CurrentAddressSection::countryEntries().first(), QString());
}

TEST_F(ContactSheetTest, AFailedSaveKeepsWhatWasTyped)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    // A status of 200 does not make a save succeed: an answer that carries no case is treated as a
    // failure like the refusal with 500.
    const struct {
        const char *what;
        int status;
        QByteArray body;
    } failures[] = {{"the service refuses", 500, {}},
                    {"the answer carries no case", 200, R"({"status": "success"})"}};
    int round = 0;
    for (const auto &f : failures) {
        SCOPED_TRACE(f.what);
        local::Fault fault;
        fault.path = u"users/{uid}/case"_s;
        fault.method = "POST";
        fault.status = f.status;
        fault.body = f.body;
        // The fault does not stay in force: the save after the loop goes through without its being
        // taken back.
        service.injectFault(fault);
        // Gives "Lee1" and then "Lee2", so the second round cannot pass on text left over from the
        // first, and the value stored at the end is known to be the last one typed.
        const QString middle = u"Lee"_s + QString::number(++round);
        typeInto(client()->middleName(), middle);
        client()->gender()->choose(u"Male"_s);
        more()->dateOfDeath()->setPickedDate({2020, 2, 29});
        // Taken before the click, so that the message of an earlier round is not mistaken for this
        // one's.
        const auto shownBefore = errorsShown->shown.size();
        clickSave();
        ASSERT_TRUE(test::waitUntil([&] { return errorsShown->shown.size() > shownBefore; }));
        ASSERT_TRUE(waitForEditor()) << "uncovered";
        EXPECT_EQ(client()->middleName()->text(), middle);
        EXPECT_EQ(client()->gender()->text(), u"Male"_s);
        EXPECT_EQ(more()->dateOfDeath()->text(), u"2020-02-29"_s);
    }
    // The last round was the answer without a case, which is reported with the sheet's own
    // message.
    EXPECT_EQ(errorsShown->shown.last(), ContactInfoBloc::kNotSavedMessage);
    // The next save goes through with the same values.
    saveAndWait();
    EXPECT_EQ(storedCase(u"case-carter"_s).contact.value(u"middle_name"_s).toString(), u"Lee2"_s);
}

TEST_F(ContactSheetTest, ASaveThatEndsAfterMovingToAnotherCaseSaysSoAndLeavesThatCaseShown)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    typeInto(client()->middleName(), u"Lee"_s);
    // Only a delay is set, so the request is still carried out, as the last check of the stored
    // case shows. The 400 milliseconds leave time to open another case while the save is under
    // way.
    service.injectFault({.path = u"users/{uid}/case"_s, .method = "POST", .delayMs = 400});
    const auto before = saves().size();
    clickSave();
    // The move waits until the service has the request, so that the save is really running when
    // the case changes.
    ASSERT_TRUE(test::waitUntil([&] { return saves().size() > before; }));
    // go() asserts that the router accepts the move, so leaving while the save runs must not be
    // held back by a question about unsaved changes.
    go(u"/home/cases/case-lopez/contact"_s);

    // The shell keeps its holder when the case changes, so this same object finishes Carter's save
    // and loads Lopez's sheet. The wait below asks for both an idle holder and the message.
    auto holder = shell()->contactInfoBloc();
    ASSERT_TRUE(test::waitUntil([&] {
        return holder->isIdle() && window->overlay()->currentSnackBar() &&
               window->overlay()->currentSnackBar()->text() == ContactManagement::kSavedMessage;
    }));
    // Nothing of Carter's comes back over Lopez's sheet.
    ASSERT_TRUE(waitForEditor());
    EXPECT_EQ(client()->firstName()->text(), u"Maria"_s);
    EXPECT_EQ(storedCase(u"case-carter"_s).contact.value(u"middle_name"_s).toString(), u"Lee"_s);
}

TEST_F(ContactSheetTest, AReloadOfTheCaseListWhileTypingKeepsTheTyping)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    QPointer<ContactManagement> before = page();
    typeInto(client()->middleName(), u"Lee"_s);
    address()->country()->choose(u"Canada"_s);
    address()->state()->choose(u"Quebec"_s);

    bool hidden = false;
    // The page is hidden for a moment during the reload, which polling could miss, so a listener
    // notes it at each state change of the list. Without this flag the wait below would succeed
    // before the reload had even begun.
    QObject::connect(scope->caseListBloc().get(), &BlocBase::stateChanged, page(),
                     [&] { hidden = hidden || !page()->isVisible(); });
    scope->caseListBloc()->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    ASSERT_TRUE(test::waitUntil([&] { return hidden && page()->isVisible(); }));
    // The same page object has come through the reload, which is how the typing below could
    // survive.
    EXPECT_EQ(page(), before.data());
    EXPECT_EQ(client()->middleName()->text(), u"Lee"_s);
    EXPECT_EQ(address()->state()->text(), u"Quebec"_s);
    // These are Canada's 14 entries: the list that belongs to the chosen country is kept along
    // with its text.
    EXPECT_EQ(address()->state()->entries().size(), 14);
}

TEST_F(ContactSheetTest, DatesArePickedBetween1900AndToday)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    const auto picker = [&] { return topDialog<DatePickerDialog>(); };
    EXPECT_TRUE(more()->dateOfBirth()->lineEdit()->isReadOnly());

    more()->dateOfBirth()->calendarAction()->trigger();
    ASSERT_TRUE(test::waitUntil([&] { return picker() != nullptr; }));
    EXPECT_EQ(picker()->calendar()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(picker()->calendar()->maximumDate(), QDate::currentDate());
    // The days after today take no click and read as disabled; today does not.
    const QColor disabled = kMyLightTheme.color(kMyLightTheme.disabledGrey);
    // Forty days ahead lies beyond the current month whatever today is, so the format is checked
    // past the month being shown as well.
    for (int ahead : {1, 10, 40})
        EXPECT_EQ(
            picker()->calendar()->dateTextFormat(QDate::currentDate().addDays(ahead)).foreground().color(),
            disabled)
            << ahead;
    EXPECT_NE(picker()->calendar()->dateTextFormat(QDate::currentDate()).foreground().color(), disabled);
    EXPECT_EQ(picker()->calendar()->selectedDate(), QDate(1968, 3, 14)) << "starts at the field's date";
    // Selecting a day changes only the calendar; the field takes the date when OK is clicked.
    picker()->calendar()->setSelectedDate({1970, 1, 2});
    QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return more()->dateOfBirth()->text() == u"1970-01-02"_s; }));

    // Cancelling leaves the field; an empty field starts at today; the keyboard opens the picker too.
    more()->dateOfDeath()->lineEdit()->setFocus();
    // The field is read-only, so the space bar types nothing into it and can open the picker
    // instead.
    QTest::keyClick(more()->dateOfDeath()->lineEdit(), Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return picker() != nullptr; }));
    EXPECT_EQ(picker()->calendar()->selectedDate(), QDate::currentDate());
    // A date outside the calendar's range is moved to the nearest end, so a day in 1800 becomes 1
    // January 1900.
    picker()->calendar()->setSelectedDate({1800, 1, 1});
    EXPECT_EQ(picker()->calendar()->selectedDate(), QDate(1900, 1, 1)) << "no day before 1900";
    QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return picker() == nullptr; }));
    // Nothing announces that a field was left alone, so a late write gets 50 milliseconds to show
    // itself before the check.
    test::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(more()->dateOfDeath()->text(), QString());
}

TEST_F(ContactSheetTest, ReturnInThePickersYearBoxTurnsItToThatYearAndKeepsItOpen)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    const auto picker = [&] { return topDialog<DatePickerDialog>(); };
    more()->dateOfBirth()->calendarAction()->trigger();
    ASSERT_TRUE(test::waitUntil([&] { return picker() != nullptr; }));
    auto *calendar = picker()->calendar();
    // QCalendarWidget gives no access to its year button, so it is found by the object name the
    // widget sets. The year box and the day view below are found in the same way.
    auto *year = calendar->findChild<QToolButton *>(u"qt_calendar_yearbutton"_s);
    ASSERT_TRUE(year);
    // The year reads as light text over the bar, with the pointer over it as well.
    const auto readable = [](QWidget *button) {
        // The picture is taken from the parent at the button's place, so the bar behind the button
        // is in it too. One pixel with a grey level above 200 is enough to count as light text.
        const QImage image = button->parentWidget()->grab(button->geometry()).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 200)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(readable(year));
    QTest::mouseMove(window->windowHandle(), year->mapTo(window.get(), year->rect().center()));
    // The hover state comes with the events of the moved pointer, so the second look has to wait
    // for it.
    ASSERT_TRUE(test::waitUntil([&] { return year->underMouse(); }));
    EXPECT_TRUE(readable(year)) << "under the pointer";
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      year->mapTo(window.get(), year->rect().center()));
    auto *yearBox = calendar->findChild<QSpinBox *>(u"qt_calendar_yearedit"_s);
    // The keys below go to the window, which hands them to the widget with the focus. They would
    // miss the year box if it did not have the focus yet.
    ASSERT_TRUE(test::waitUntil([&] { return yearBox->hasFocus(); }));
    // Selects the old year, so that the digits replace it and are not added to it.
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar digit : u"1950"_s)
        QTest::keyClick(window->windowHandle(), digit.toLatin1());
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    // In a dialog Return can press the default button. Here it may only finish the year, so the
    // picker has to be there still.
    ASSERT_TRUE(picker()) << "the picker stays open";
    EXPECT_EQ(calendar->yearShown(), 1950);
    EXPECT_TRUE(readable(year)) << "shown again under the pointer";
    // Only the year changes: the calendar opened at 14 March 1968 and stays in March.
    EXPECT_EQ(calendar->monthShown(), 3);
    EXPECT_EQ(more()->dateOfBirth()->text(), u"1968-03-14"_s) << "nothing picked yet";

    // The days take the keyboard: a day, then Return, picks it.
    auto *days = calendar->findChild<QAbstractItemView *>(u"qt_calendar_calendarview"_s);
    // Focus has to pass from the closed year box to the days, otherwise the arrow key below would
    // not move the selection.
    ASSERT_TRUE(days && test::waitUntil([&] { return days->hasFocus(); }));
    // The selected day is now 14 March 1950, so one step to the right gives the 15th, the date the
    // field shows at the end.
    QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return picker() == nullptr; }));
    EXPECT_EQ(more()->dateOfBirth()->text(), u"1950-03-15"_s);
}

TEST_F(ContactSheetTest, PhoneAndSocialSecurityFieldsKeepTheAllowedCharactersOfAPaste)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    // The phone fields keep digits, plus signs, brackets and hyphens. From "+1 (555) 010-0100 ext.
    // 7" the blanks, the letters and the dot go, and the 7 of the extension joins the number. The
    // veteran file number has no such filter and keeps its letters and blanks.
    const struct {
        ContactTextField *field;
        QString pasted;
        QString kept;
    } rows[] = {
        {client()->phoneNumber(), u"+1 (555) 010-0100 ext. 7"_s, u"+1(555)010-01007"_s},
        {spouse()->mobileNumber(), u"call 555-0101"_s, u"555-0101"_s},
        {more()->socialSecurityNumber(), u"123 45 6789"_s, u"123456789"_s},
        {more()->veteranFileNumber(), u"VA 12-3"_s, u"VA 12-3"_s},
    };
    for (const auto &row : rows) {
        auto *edit = row.field->lineEdit();
        edit->clear();
        edit->setFocus();
        // The text goes through the clipboard and paste(), because setText() would not be the path
        // a user's paste takes.
        QApplication::clipboard()->setText(row.pasted);
        edit->paste();
        EXPECT_EQ(edit->text(), row.kept) << row.field->label().toStdString();
    }
    // Typed letters are dropped one by one.
    auto *phone = client()->phoneNumber()->lineEdit();
    phone->clear();
    QTest::keyClicks(phone, u"5a5b(5)"_s);
    EXPECT_EQ(phone->text(), u"55(5)"_s);
}

TEST_F(ContactSheetTest, TheKeyboardGoesThroughEachSectionInTurn)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    QStringList expected, visited;
    // The order of this list is the expected order of the sections: client, address, spouse,
    // additional information.
    for (auto *section : {static_cast<ContactSection *>(client()), static_cast<ContactSection *>(address()),
                          static_cast<ContactSection *>(spouse()), static_cast<ContactSection *>(more())}) {
        // The section's title goes in front because the client and the spouse have fields of the
        // same kind, which the label alone could not tell apart.
        for (auto *field : section->fields())
            expected << section->title() + u": "_s + field->label();
    }
    const auto fields = editor()->fields();
    fields.first()->input()->setFocus();
    // Follows the focus and not the list: each round notes the field that has the focus and then
    // presses Tab. A stop on something that is not a field adds nothing, so the two lists would no
    // longer match.
    for (int i = 0; i < fields.size(); ++i) {
        auto *focused = QApplication::focusWidget();
        for (auto *field : fields) {
            // A field sits in a container within its section, which puts the section two parents
            // up.
            if (field->input() == focused)
                visited << qobject_cast<ContactSection *>(field->parentWidget()->parentWidget())->title() +
                               u": "_s + field->label();
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
    // There is one press for each field, so the last press has just moved the focus out of the
    // last field.
    EXPECT_EQ(QApplication::focusWidget(), editor()->saveButton()) << "the save action comes last";
}

TEST_F(ContactSheetTest, ReadAccessShowsTheSheetInertWithoutSaving)
{
    // The second user holds John Carter's case with read access to every feature.
    start(local::secondAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    EXPECT_EQ(client()->firstName()->text(), u"John"_s);
    EXPECT_FALSE(editor()->saveButton()->isVisibleTo(window.get()));
    // Both buttons are checked, because the layout swaps one for the other by the window's width
    // and hiding just one would leave a way to save.
    EXPECT_FALSE(editor()->roundSaveButton()->isVisibleTo(window.get()));

    auto *first = client()->firstName()->lineEdit();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClicks(first, u"x"_s);
    // Neither the click nor the key may have an effect, since the whole sheet is inert.
    EXPECT_EQ(first->text(), u"John"_s);
    EXPECT_FALSE(first->hasFocus());
    QTest::mouseClick(client()->gender()->comboBox(), Qt::LeftButton);
    EXPECT_FALSE(client()->gender()->comboBox()->view()->isVisible());

    // The keyboard cannot reach any field either.
    shell()->tabBar()->setFocus();
    // Starts at the tab bar. Forty presses are more than the sheet's 28 fields, and looking after
    // every press also catches a field that the focus merely passes through.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (auto *field : editor()->fields())
            ASSERT_FALSE(field->input()->hasFocus()) << field->label().toStdString();
    }
}

// The editor alone in a window whose width is the editor's, over the shell's holders of an open case.
class ContactLayoutTest : public test::ContactPageFixture {};

TEST_F(ContactLayoutTest, ColumnsFollowTheEditorsWidthAndTheSaveActionTheWindows)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    test::UiTestWindow w({1000, 800});
    // Without margins the editor is exactly as wide as the window, which the widths in the table
    // rely on.
    w.pageLayout->setContentsMargins(0, 0, 0, 0);
    // This is a second editor over the holder of the case opened in the application window, so it
    // has values to show. The layout it is added to below takes care of its ownership.
    auto *area = new EditContactArea(shell()->contactInfoBloc(), scope->caseListBloc());
    w.pageLayout->addWidget(area);

    // The widths stand on both sides of each limit. Two columns need 740, the round button appears
    // below 480, and the content is 20 narrower than the window until it reaches its greatest
    // width of 1000: a window of 999 gives 979, one of 1280 still 1000.
    const struct {
        int width;
        bool twoColumns;
        bool round;
        int contentWidth;
    } rows[] = {
        {1280, true, false, 1000}, {1000, true, false, 1000}, {999, true, false, 979},
        {740, true, false, 720},   {739, false, false, 719},  {480, false, false, 460},
        {479, false, true, 459},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.width);
        w.window->resize(row.width, 800);
        ASSERT_TRUE(test::waitUntil([&] { return area->width() == row.width; }));
        EXPECT_EQ(area->isTwoColumns(), row.twoColumns);
        EXPECT_EQ(area->contentWidth(), row.contentWidth);
        EXPECT_EQ(area->isNarrowWindow(), row.round);
        EXPECT_EQ(area->roundSaveButton()->isVisible(), row.round);
        EXPECT_EQ(area->saveButton()->isVisible(), !row.round);
        EXPECT_EQ(area->saveBar()->isVisible(), !row.round);
        const int contentHeight = area->scrollArea()->widget()->height();
        // Each section is 410 high, so two rows make 820 and the total is 850. In one column the
        // four make 1640, and the total is 1664, or 1734 where the round button floats over the
        // end of the sheet.
        EXPECT_EQ(contentHeight, row.twoColumns ? 10 + 820 + 20 : 4 + 4 * 410 + (row.round ? 90 : 20));
    }
    // The round button floats 10 from the right and 20 from the bottom.
    const QRect round(area->roundSaveButton()->mapTo(area, QPoint()), area->roundSaveButton()->size());
    // The loop ended at a width of 479, so the left edge is at 429. The button is 40 by 40.
    EXPECT_EQ(round, QRect(479 - 10 - 40, area->height() - 20 - 40, 40, 40));

    // Both buttons save the same way: with an empty first name neither sends anything.
    area->contactSection()->firstName()->setText(QString());
    // The button has just appeared with the last resize, and a click needs it to have been laid
    // out.
    ASSERT_TRUE(test::waitUntil([&] { return !area->roundSaveButton()->rect().isEmpty(); }));
    QTest::mouseClick(area->roundSaveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        // The notice opens in this window's own overlay. topDialog() would look in the
        // application's window and find nothing.
        auto *route = w.host->topRoute();
        return route && qobject_cast<NoticeDialog *>(route->content());
    }));
    w.host->topRoute()->pop();
    // The notice's awaiter resumes from the event loop.
    ASSERT_TRUE(test::waitUntil([&] { return w.host->routes().isEmpty(); }));
    settle();
}

} // namespace
} // namespace vesparo

namespace vesparo {
namespace {

// What the user typed on the contact sheet and has not saved, while moving about the case and away from it.
class ContactUnsavedTest : public ContactSheetTest {
protected:
    // Waits for the end of the location only, so the segment is given with its slash. It is also
    // used with unsaved changes, where moving between tabs of the same case must go through
    // without a question.
    void pickTab(CaseDetailShell::Tab tab, const QString &segment)
    {
        QTabBar *tabs = shell()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        ASSERT_TRUE(test::waitUntil([&] { return location().endsWith(segment); }));
    }
    WarningDialog *question() const { return topDialog<WarningDialog>(); }
};

// Another tab of the case and back: the fields the user changed come back as typed, while the others
// follow the case as the service now has it.
TEST_F(ContactUnsavedTest, AnotherTabAndBackKeepsTheTypedFields)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    typeInto(client()->middleName(), u"Lee"_s);
    address()->country()->choose(u"Canada"_s);
    address()->state()->choose(u"Quebec"_s);

    pickTab(CaseDetailShell::reportsTab, u"/reports"_s);
    // Meanwhile someone else changes a field the user did not touch.
    storedCase(u"case-carter"_s).contact[u"address2"_s] = u"Suite 9"_s;
    pickTab(CaseDetailShell::contactTab, u"/contact"_s);
    ASSERT_TRUE(waitForEditor());
    // "Suite 9" can only come from a new load. Waiting for it makes sure the service's values have
    // reached the sheet before the typed fields are checked, since that load is what might have
    // overwritten them.
    ASSERT_TRUE(test::waitUntil([&] { return address()->address2()->text() == u"Suite 9"_s; }));
    EXPECT_EQ(client()->middleName()->text(), u"Lee"_s);
    EXPECT_EQ(address()->country()->text(), u"Canada"_s);
    EXPECT_EQ(address()->state()->text(), u"Quebec"_s);
    EXPECT_TRUE(page()->hasUnsavedChanges());

    // Saved from there, it is what the user typed that is stored.
    saveAndWait();
    EXPECT_EQ(lastSaved().value(u"contact"_s).toObject().value(u"middle_name"_s).toString(), u"Lee"_s);
    EXPECT_EQ(lastSaved().value(u"contact"_s).toObject().value(u"address_state"_s).toString(), u"Quebec"_s);
    // The save sends the fields the user left alone as well, so the other person's change has to
    // be in it and not the old value.
    EXPECT_EQ(lastSaved().value(u"contact"_s).toObject().value(u"address2"_s).toString(), u"Suite 9"_s);
    EXPECT_FALSE(page()->hasUnsavedChanges());
}

// Leaving the case with changes not saved asks first, from the sheet itself and after another tab of the
// case; "No" stays, "Yes" goes and the changes are gone.
TEST_F(ContactUnsavedTest, LeavingTheCaseWithUnsavedChangesAsksFirst)
{
    start(local::demoAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    typeInto(client()->middleName(), u"Lee"_s);

    // The first round asks on the sheet and ends by opening the documents tab, so the second asks
    // while the sheet is not shown.
    for (const bool fromAnotherTab : {false, true}) {
        SCOPED_TRACE(fromAnotherTab ? "from another tab" : "from the sheet");
        const QString stay = location();
        // Called on the router itself, because the fixture's go() asserts that a move is accepted.
        // Here the router returns false and the location stays until the question is answered.
        EXPECT_FALSE(window->router()->go(u"/home/documents"_s));
        ASSERT_TRUE(test::waitUntil([&] { return question() != nullptr; }));
        EXPECT_EQ(question()->message(), CaseLeaveGuard::kLeaveQuestion);
        EXPECT_EQ(location(), stay);
        QTest::mouseClick(question()->noButton(), Qt::LeftButton);
        auto *guard = shell()->findChild<CaseLeaveGuard *>();
        // Waits for the guard as well as for the dialog, so that the next attempt starts a
        // question of its own.
        ASSERT_TRUE(test::waitUntil([&] { return question() == nullptr && !guard->isAsking(); }));
        EXPECT_EQ(location(), stay);
        if (!fromAnotherTab) {
            EXPECT_EQ(client()->middleName()->text(), u"Lee"_s);
            pickTab(CaseDetailShell::documentsTab, u"/documents"_s);
        }
    }
    // Asked once more, and this time left.
    EXPECT_FALSE(window->router()->go(u"/home/documents"_s));
    ASSERT_TRUE(test::waitUntil([&] { return question() != nullptr; }));
    // "Yes" also carries out the move that was held back; the test does not call go() a second
    // time.
    QTest::mouseClick(question()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/documents"_s; }));

    // Back in the case, the sheet is as stored, and leaving asks nothing.
    go(carterContact);
    ASSERT_TRUE(waitForEditor());
    EXPECT_NE(client()->middleName()->text(), u"Lee"_s);
    EXPECT_FALSE(page()->hasUnsavedChanges());
    // A true result means that the move was not held back, so the discarded text no longer counts
    // as a change.
    EXPECT_TRUE(window->router()->go(u"/home/cases"_s));
    EXPECT_EQ(question(), nullptr);
}

// The owner lowers the person's contact access to read while the person types: the save is refused, the
// access is read again so that the sheet turns read-only, the person is told why, and the typed text stays
// on screen where it can be selected and copied.
TEST_F(ContactUnsavedTest, ASaveRefusedForLoweredAccessKeepsTheTextToCopy)
{
    // This user's grant is for reading at first. It is raised before start(), so that the sheet
    // opens with its save action.
    for (auto &grant : service.store().data().caseGrants) {
        if (grant.caseId == u"case-carter"_s && grant.userId == local::secondAccount().userId)
            grant.access = local::Access::all(u"write"_s);
    }
    start(local::secondAccount(), carterContact);
    ASSERT_TRUE(waitForEditor());
    typeInto(client()->middleName(), u"Lee"_s);
    typeInto(address()->city(), u"Shelbyville"_s);

    // Changed only in the store: the window still works with the access it loaded, so the button
    // stays and the request goes out.
    for (auto &grant : service.store().data().caseGrants) {
        if (grant.caseId == u"case-carter"_s && grant.userId == local::secondAccount().userId)
            grant.access.contact = u"read"_s;
    }
    // Both counts are taken before the click. One shows later that the case list was requested
    // again, the other that no error dialog was shown beside the notice.
    const auto listLoads = service.journal().matching(u"users/{uid}/cases"_s, "GET").size();
    const auto shownBefore = errorsShown->shown.size();
    clickSave();
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(topDialog<NoticeDialog>()->title(), ContactManagement::kNoWriteAccessTitle);
    EXPECT_EQ(topDialog<NoticeDialog>()->message(), ContactManagement::kNoWriteAccessMessage);
    EXPECT_EQ(errorsShown->shown.size(), shownBefore) << "no bare \"403 Forbidden\"";
    QTest::mouseClick(topDialog<NoticeDialog>()->okButton(), Qt::LeftButton);

    // The access was read again: the sheet is inert and has no save action.
    ASSERT_TRUE(test::waitUntil(
        [&] { return service.journal().matching(u"users/{uid}/cases"_s, "GET").size() > listLoads; }));
    // waitForEditor() would not do here, because it says nothing about access and could succeed
    // before the lowered one arrives. This waits for the editor without its save button and with
    // the panel of unsaved text.
    ASSERT_TRUE(test::waitUntil([&] {
        return page() && page()->view() == ContactManagement::View::editor && editor()->isVisible() &&
               !editor()->saveButton()->isVisibleTo(window.get()) &&
               editor()->unsavedPanel()->isVisibleTo(window.get());
    }));
    auto *middle = client()->middleName()->lineEdit();
    QTest::mouseClick(middle, Qt::LeftButton);
    QTest::keyClicks(middle, u"x"_s);
    EXPECT_EQ(middle->text(), u"Lee"_s) << "kept as typed, and no longer editable";

    // The typed text, selectable and read-only, to copy.
    QPlainTextEdit *text = editor()->unsavedText();
    EXPECT_EQ(editor()->unsavedMessage()->text(), ContactManagement::kUnsavedForCopy);
    EXPECT_TRUE(text->isReadOnly());
    // The section's title and the field's label stand before each value, so the copied text still
    // says where a value belongs.
    EXPECT_TRUE(text->toPlainText().contains(u"Contact Information, Middle Name: Lee"_s));
    EXPECT_TRUE(text->toPlainText().contains(u"Current Address, City: Shelbyville"_s));
    text->setFocus();
    // Selecting and copying have to work in this box although the fields around it no longer
    // react.
    text->selectAll();
    text->copy();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"Shelbyville"_s));
    // The refused save must not have reached the stored case; the typed name exists on screen
    // only.
    EXPECT_NE(storedCase(u"case-carter"_s).contact.value(u"middle_name"_s).toString(), u"Lee"_s);
}

} // namespace
} // namespace vesparo
