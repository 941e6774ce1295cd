/*
 * Gives the contact page tests a signed-in application window against the demo service, with
 * shortcuts to the parts of the page. SetUp() prepares the services and removes what would open
 * over the page; a test may then change stored records, and start() signs in, builds the scope and
 * the window and goes to a location. The accessors look into the live window at every call, so
 * they follow a page that is replaced.
 */
#pragma once

#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/contact_info/contact_info_bloc.h"
#include "data/services/error_handling_service.h"
#include "data/services/phone_validation_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/page_access_shield.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/content_area/contact/additional_information_section.h"
#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_date_field.h"
#include "presentation/home/content_area/contact/contact_information_section.h"
#include "presentation/home/content_area/contact/contact_management.h"
#include "presentation/home/content_area/contact/contact_text_field.h"
#include "presentation/home/content_area/contact/current_address_section.h"
#include "presentation/home/content_area/contact/edit_contact_area.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace vesparo::test {

// Collects what the "Error" dialog would show.
class ErrorRecorder final : public ErrorPresenter {
public:
    void showError(const QString &message) override { shown << message; }
    // Messages are appended in order, so a test compares the size before and after an action to
    // see whether a new one came.
    QStringList shown;
};

// The real window over the application-wide holders against the demo service, signed in, on the pages
// of one case.
class ContactPageFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        // Pending invitations would open their window over the page, holding the keyboard.
        service.store().data().members.removeIf(
            [](const local::MemberRecord &m) { return m.status == u"pending"; });
        service.store().data().caseGrants.removeIf([](const local::CaseGrant &g) { return !g.active; });
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
        errorHandling->setPresenter(errorsShown);
        // The referral pop-up would cover the page.
        const QDateTime now = clock->now();
        // The clock stands a year ahead only while the time of the next pop-up is stored, and is
        // then set back for the test itself.
        clock->set(QDateTime::currentDateTime().addYears(1));
        await(preferences->setNextReferralPopupTime());
        clock->set(now);
    }

    void TearDown() override
    {
        // The window was built over the scope, so it goes first, and both go before the base class
        // takes down what lies beneath them.
        window.reset();
        scope.reset();
        SessionFixture::TearDown();
    }

    // A failed ASSERT ends only this function and not the calling test, so tests check shell() or
    // waitForEditor() next.
    void start(const local::SeedAccount &account, const QString &location, int width = 1280)
    {
        signIn(account.phone, account.smsCode);
        scope = std::make_shared<AppScope>();
        window = std::make_unique<MyApp>(scope);
        window->overlay()->setAnimated(false);
        window->resize(width, 800);
        window->show();
        // Being logged in is not enough: the user's settings must be loaded, and the router must
        // exist because go() uses it below.
        ASSERT_TRUE(waitUntil([&] {
            const auto *in = std::get_if<AuthLoggedInState>(&scope->authBloc()->state());
            return in && in->isUserSettingsLoaded && window->router();
        }));
        // The case list as the cases page would have loaded it.
        scope->caseListBloc()->add(case_list::LoadCaseListEvent{});
        go(location);
    }

    // For moves the router accepts at once. Where unsaved changes hold a move back, tests call the
    // router themselves and expect false.
    void go(const QString &location)
    {
        ASSERT_TRUE(window->router()->go(location));
        ASSERT_EQ(window->router()->location(), location);
    }

    CaseDetailShell *shell() const
    {
        return window && window->routerView()
                   ? qobject_cast<CaseDetailShell *>(window->routerView()->caseShell())
                   : nullptr;
    }
    ContactManagement *page() const
    {
        return window && window->routerView() ? window->routerView()->findChild<ContactManagement *>()
                                              : nullptr;
    }
    EditContactArea *editor() const { return page() ? page()->editor() : nullptr; }
    // The page shows the editor with the case's values.
    bool waitForEditor() const
    {
        // The editor can be the current view and still be covered, so both are checked. A time-out
        // only returns false, which the caller has to assert.
        return waitUntil([&] {
            return page() && page()->view() == ContactManagement::View::editor && editor()->isVisible() &&
                   !editor()->isCovered();
        });
    }
    QString location() const { return window->router()->location(); }

    // These four use editor() without a null check, so waitForEditor() has to succeed first.
    ContactInformationSection *client() const { return editor()->contactSection(); }
    ContactInformationSection *spouse() const { return editor()->spouseSection(); }
    CurrentAddressSection *address() const { return editor()->addressSection(); }
    AdditionalInformationSection *more() const { return editor()->additionalSection(); }

    // The reference points into the service's own store, so writing to it changes what later
    // requests find, without a request being made.
    local::CaseRecord &storedCase(const QString &id)
    {
        for (auto &c : service.store().data().cases) {
            if (c.id == id)
                return c;
        }
        throw std::logic_error("no such case");
    }

    // The old text is selected so that typing replaces it. An empty text sends no keys and leaves
    // the old one standing.
    static void typeInto(ContactTextField *field, const QString &text)
    {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }

    // Looks at the topmost route only; a dialog of type T beneath another one gives null, as no
    // dialog does.
    template <typename T> T *topDialog() const
    {
        auto *route = window->overlay()->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    std::shared_ptr<ErrorRecorder> errorsShown = std::make_shared<ErrorRecorder>();
    // Declared before the window, so the window is destroyed first even without TearDown().
    std::shared_ptr<AppScope> scope;
    std::unique_ptr<MyApp> window;
};

} // namespace vesparo::test
