/*
 * Shows the referral window inside a test window for a signed-in demo account, with its codes and
 * history read from lists in memory. A test fills the repository's lists first and then calls
 * open(), which signs in, builds the host window, shows the referral window as the top route and
 * waits until its bloc is idle and copying is ready. Links the window opens are collected in a
 * list for the test to read instead of reaching a browser.
 */
#pragma once

#include "bloc/referral/referral_bloc.h"
#include "data/repositories/referral_repository.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/home/home_menu/referral/referral_window.h"

#include "ui/app_session_fixture.h"
#include "ui/ui_test_window.h"

#include <QAbstractButton>
#include <QUrl>

namespace vesparo::test {

// Codes and history as the test sets them.
class FakeReferralRepository final : public ReferralRepository {
public:
    // Both base arguments are null, as the two overridden reads answer from the lists alone.
    FakeReferralRepository()
        : ReferralRepository(nullptr, nullptr)
    {}
    QCoro::Task<QList<ReferralCode>> getReferralCodes() override { co_return codes; }
    QCoro::Task<QList<ReferralHistory>> getReferralHistory() override { co_return history; }
    QList<ReferralCode> codes;
    QList<ReferralHistory> history;
};

// Entries differ only in organization and invitee; the fixed day is what the history test expects
// to read as 2024/03/02.
inline ReferralHistory referral(const QString &organizationId, const QString &name, const QString &invitee)
{
    return {organizationId,
            name,
            invitee,
            QDateTime(QDate(2024, 3, 2), QTime(15, 20)),
            QStringLiteral("completed"),
            QStringLiteral("$100 off earned")};
}

class ReferralWindowFixture : public AppSessionFixture {
protected:
    void TearDown() override
    {
        // The window was built from the session's scope, so it goes before the base fixture is
        // torn down.
        ui.reset();
        AppSessionFixture::TearDown();
    }

    ReferralWindow *open(int width = 1280)
    {
        signInAs(local::demoAccount());
        startSignedIn();
        ui = std::make_unique<UiTestWindow>(QSize(width, 800));
        auto c = makeReferralWindowContext(*scope);
        c.makeRepository = [this] { return repo; };
        c.clock = clock;
        c.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        ReferralWindow::show(ui->page, std::move(c));
        auto *w = qobject_cast<ReferralWindow *>(ui->host->topRoute()->content());
        // EXPECT and not ASSERT, because a fatal assertion returns void and this method returns a
        // pointer. After a timeout the failure is recorded and the test goes on.
        EXPECT_TRUE(
            waitUntil([&] { return w->bloc()->isIdle() && w->copyButton()->property("ready").toBool(); }));
        return w;
    }
    // Finds an entry by its exact text. Null when there is no menu or no such entry, so callers
    // assert on it before clicking.
    QAbstractButton *menuEntry(ReferralWindow *w, const QString &text) const
    {
        auto *menu = w->menuAnchor()->menu();
        if (!menu)
            return nullptr;
        for (auto *b : menu->findChildren<QAbstractButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    std::shared_ptr<FakeReferralRepository> repo = std::make_shared<FakeReferralRepository>();
    std::unique_ptr<UiTestWindow> ui;
    QList<QUrl> opened;
};

} // namespace vesparo::test
