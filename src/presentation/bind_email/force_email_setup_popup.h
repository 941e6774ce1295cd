#pragma once

#include <QWidget>

class QPushButton;

namespace vesparo {

class AppRouter;
class AppScope;
class WarningDialog;

// Keeps a signed-in user without an e-mail address out of the pages it covers: a dimmed veil over the
// whole of its parent that takes every pointer input, with a dialog that leads to setting one up (or to
// logging out). It shows only while the loaded account record holds no e-mail address (never when the
// record could not be loaded) and goes away by itself once it does.
class ForceEmailSetupPopup final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForceEmailSetupPopup)
public:
    static inline const QString kMessage =
        QStringLiteral("To continue using the app, please set up your email first.");

    ForceEmailSetupPopup(AppScope &scope, AppRouter &router, QWidget *parent);
    ~ForceEmailSetupPopup() override;

    QPushButton *logoutButton() const { return m_logout; }
    QPushButton *setUpEmailButton() const { return m_setUp; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onState();
    void cover();

    AppScope &m_scope;
    AppRouter &m_router;
    QWidget *m_dialog;
    QPushButton *m_logout;
    QPushButton *m_setUp;
};

} // namespace vesparo
