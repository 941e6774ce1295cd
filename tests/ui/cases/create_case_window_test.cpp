// The create-case window over the cases page, against the demo service.
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "teams/team_store.h"

#include "ui/cases/cases_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Reaches the window as a user does, by the page's own button, so every test calls open() before
// openWindow(). Organizations are written straight into the service's store, and the window learns
// of them only through a load.
class CreateCaseWindowTest : public test::CasesFixture {
protected:
    // Returns once the window is on top, which may be before its organizations have arrived; a
    // test that needs them waits for them itself. A timeout is recorded with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    CreateCaseWindow *openWindow()
    {
        QTest::mouseClick(screen()->desktop()->filterBar()->newCaseButton(), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return top<CreateCaseWindow>() != nullptr; }));
        return top<CreateCaseWindow>();
    }
    // Adds to the store under the demo user's id without telling the screen. Call it before
    // openWindow(), or send LoadUserOrganizationsEvent afterwards, else the chooser keeps its old
    // list.
    void addOrganization(const QString &name)
    {
        service.store().teams().upsertTeam(local::demoAccount().userId, local::TeamKind::Organization,
                                           QString(), name);
    }
};

TEST_F(CreateCaseWindowTest, CreatesWithTrimmedNamesAndTheChosenOrganization)
{
    open(1280);
    auto *window = openWindow();
    EXPECT_EQ(window->width(), CreateCaseWindow::kWidth);
    // The window loads the organizations: the demo user has one.
    ASSERT_TRUE(test::waitUntil([&] { return window->chosenOrganizationId().has_value(); }));
    EXPECT_EQ(*window->chosenOrganizationId(), u"org-demo"_s);
    EXPECT_EQ(window->organizationChooser()->currentText(), u"Whitfield & Ortega LLP"_s);
    // An organization alone is not enough: both names are still empty.
    EXPECT_FALSE(window->isCreateActive());

    // Names of blanks are missing: "Required" shows and nothing happens.
    QTest::keyClicks(window->firstNameField(), u"   "_s);
    // The inactive button still takes the click, since this click is what brings up the errors.
    // One name is three blanks and the other is empty, and both count as missing.
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    EXPECT_TRUE(window->firstNameError()->isVisible());
    EXPECT_TRUE(window->lastNameError()->isVisible());
    EXPECT_EQ(window->firstNameError()->text(), u"Required"_s);
    EXPECT_EQ(top<CreateCaseWindow>(), window);

    // The three blanks from before are still in the field, so it now holds "   Ann  " and the
    // other " Lee". Trimmed and joined with one space they give "Ann Lee".
    QTest::keyClicks(window->firstNameField(), u"Ann  "_s);
    QTest::keyClicks(window->lastNameField(), u" Lee"_s);
    EXPECT_TRUE(window->isCreateActive());
    // Taken before the click, so that waiting for exactly one more makes last() the new case.
    const auto before = service.store().data().cases.size();
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
    ASSERT_TRUE(test::waitUntil([&] { return service.store().data().cases.size() == before + 1; }));
    const auto &made = service.store().data().cases.last();
    EXPECT_EQ(made.name, u"Ann Lee"_s);
    EXPECT_EQ(made.organizationId, u"org-demo"_s);
    EXPECT_EQ(made.contact.value(u"first_name"_s).toString(), u"Ann"_s);
    EXPECT_EQ(made.contact.value(u"last_name"_s).toString(), u"Lee"_s);
    // The store having the case does not mean the page shows it yet, so the row gets its own wait.
    ASSERT_TRUE(test::waitUntil([&] { return rowOf(made.id) >= 0; }));
    // An entry is the event name, a space and the path of the page.
    EXPECT_TRUE(usageEvents().contains(u"vs_user_case-list-create-case-button_clicked /home/cases"_s));
}

TEST_F(CreateCaseWindowTest, ReturnInAFieldSubmitsAsTheCreateButtonDoes)
{
    open(1280);
    auto *window = openWindow();
    ASSERT_TRUE(test::waitUntil([&] { return window->chosenOrganizationId().has_value(); }));
    // The window opens on the first field, and Tab goes on to the next: keys go to the focused field, as
    // they do when the user types.
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == window->firstNameField(); }));
    QTest::keyClicks(QApplication::focusWidget(), u"Ann"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(window->lastNameError()->isVisible()) << "what is missing shows";
    EXPECT_EQ(top<CreateCaseWindow>(), window);

    // The refused submit must leave the focus where a single Tab reaches the last name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == window->lastNameField(); }));
    QTest::keyClicks(QApplication::focusWidget(), u"Lee"_s);
    const auto before = service.store().data().cases.size();
    QTest::keyClick(window->lastNameField(), Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
    ASSERT_TRUE(test::waitUntil([&] { return service.store().data().cases.size() == before + 1; }));
    EXPECT_EQ(service.store().data().cases.last().name, u"Ann Lee"_s);
}

TEST_F(CreateCaseWindowTest, TheFirstOrganizationIsChosenUntilTheUserChooses)
{
    open(1280);
    // Added before the window opens, so its first load brings three: these two and the seeded one.
    // By name they stand as Alpha 0, Beta 1, Whitfield & Ortega LLP 2.
    addOrganization(u"Alpha"_s);
    addOrganization(u"Beta"_s);
    auto *window = openWindow();
    ASSERT_TRUE(test::waitUntil([&] { return window->organizations().size() == 3; }));
    EXPECT_EQ(window->organizationChooser()->currentText(), u"Alpha"_s) << "sorted by name, the first chosen";

    // The user's choice survives a later list.
    window->organizationChooser()->setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so it is
    // emitted by hand to pass for one.
    Q_EMIT window->organizationChooser()->activated(1);
    const auto chosen = window->chosenOrganizationId();
    EXPECT_EQ(window->organizationChooser()->currentText(), u"Beta"_s);
    // Sorts ahead of Alpha and moves Beta from index 1 to 2. A window that remembered the index
    // and not the id would now show Alpha.
    addOrganization(u"Aardvark"_s);
    scope->userSettingsBloc()->add(LoadUserOrganizationsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return window->organizations().size() == 4; }));
    EXPECT_EQ(window->chosenOrganizationId(), chosen);
    EXPECT_EQ(window->organizationChooser()->currentText(), u"Beta"_s);

    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
}

TEST_F(CreateCaseWindowTest, WithoutOrganizationsNothingCanBeCreated)
{
    // A new account: no organization at all.
    open(1280, local::SeedAccount{QString(), kPhone, kCode, QString(), QString()});
    auto *window = openWindow();
    // The window's organizations load finds none.
    ASSERT_TRUE(test::waitUntil([&] {
        // An empty list looks the same before and after the load, so the wait is for the request
        // in the journal and for the loading flag to drop. settings() is tested first because it
        // is read through a pointer.
        return !service.journal().matching(u"users/{uid}/organizations"_s, "GET").isEmpty() && settings() &&
               !settings()->loadingOrganizationScreen;
    }));
    EXPECT_TRUE(window->organizations().isEmpty());
    EXPECT_FALSE(window->organizationChooser()->isEnabled()) << "a chooser that cannot be opened";
    // -1 is QComboBox's "nothing chosen", the state in which it shows its placeholder.
    EXPECT_EQ(window->organizationChooser()->currentIndex(), -1);
    EXPECT_EQ(window->organizationChooser()->placeholderText(), u"Select an organization"_s);

    QTest::keyClicks(window->firstNameField(), u"Ann"_s);
    window->lastNameField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == window->lastNameField(); }));
    QTest::keyClicks(window->lastNameField(), u"Lee"_s);
    // Both names are filled in, so the missing organization alone keeps the button inactive; that
    // is also why no name error may show after the click.
    EXPECT_FALSE(window->isCreateActive()) << "grey";
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    EXPECT_EQ(top<CreateCaseWindow>(), window) << "never closes";
    EXPECT_FALSE(window->firstNameError()->isVisible());
    // Lets anything the click queued run first, so that an empty journal means no request was
    // made.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service.journal().matching(u"users/{uid}/case"_s, "POST").isEmpty());
}

} // namespace
} // namespace vesparo
