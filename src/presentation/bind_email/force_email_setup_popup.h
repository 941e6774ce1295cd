#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace vesparo {

class AppRouter;
class AppScope;
class OverlayRoute;

// Keeps a signed-in user without an e-mail address out of the pages of `home`: while the loaded account
// record holds no e-mail address (never when the record could not be loaded) and `home` is shown, a
// dimmed veil over the window takes every click and key, with a window that leads to setting one up (or
// to logging out); the keyboard stays on its two buttons. The veil holds only what lies beneath it: the
// settings window that "Set Up Email" opens, and any window after it, opens above. It goes away by
// itself once the account has an address, and with `home`. Nothing else is to open over it: the windows
// that open by themselves (the invitations, the referral pop-up) wait for `lifted`.
class ForceEmailSetupPopup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForceEmailSetupPopup)
public:
    static inline const QString kMessage =
        QStringLiteral("To continue using the app, please set up your email first.");

    ForceEmailSetupPopup(AppScope &scope, AppRouter &router, QWidget *home);
    ~ForceEmailSetupPopup() override;

    bool isShown() const;
    OverlayRoute *route() const { return m_route; }
    // The shown window and its buttons; none while it is not shown.
    QWidget *window() const;
    QPushButton *logoutButton() const { return m_logout; }
    QPushButton *setUpEmailButton() const { return m_setUp; }

Q_SIGNALS:
    // The account has an address now, or `home` went away: what waited for the veil may open.
    void lifted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void showVeil();

    AppScope &m_scope;
    AppRouter &m_router;
    QPointer<QWidget> m_home;
    QPointer<OverlayRoute> m_route;
    QPointer<QPushButton> m_logout;
    QPointer<QPushButton> m_setUp;
};

} // namespace vesparo
