#pragma once

#include <QWidget>

#include <memory>

namespace vesparo {

class NotificationBloc;
class SafePopupMenuButton;

// The bell of the home shell's app bar: a red dot while invitations wait or a muted update is
// available, and a menu with "App Update" (while an update is muted) and "Invitations".
class NotificationButton final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationButton)
public:
    explicit NotificationButton(std::shared_ptr<NotificationBloc> bloc, QWidget *parent = nullptr);
    ~NotificationButton() override;

    SafePopupMenuButton *menuButton() const { return m_menu; }
    // "0", the count from 1 to 9, or "N" from 10 on.
    QString badgeText() const;
    bool hasDot() const;

    static QString badgeTextFor(qsizetype count);

Q_SIGNALS:
    // "Invitations" was chosen: the pending invitations are to be reloaded and shown.
    void invitationsRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void choose(const QVariant &value);
    qsizetype count() const;
    bool mutedVersionAvailable() const;

    std::shared_ptr<NotificationBloc> m_bloc;
    SafePopupMenuButton *m_menu;
    QWidget *m_dot;
};

} // namespace vesparo
