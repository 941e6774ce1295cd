#pragma once

#include <QAbstractButton>

#include <functional>
#include <memory>

namespace vesparo {

class UIBloc;
class UserAvatar;
class UserSettingsBloc;

// The rail's footer entry: the user's avatar and, when the rail is expanded, the name in bold. Shown once
// both the interface flags and the user's settings are known.
class UserSettingsButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserSettingsButton)
public:
    UserSettingsButton(std::shared_ptr<UIBloc> ui, std::shared_ptr<UserSettingsBloc> userSettings,
                       std::function<void()> action, QWidget *parent = nullptr);
    ~UserSettingsButton() override;

    QString initial() const;
    // The name as shown; empty while the rail is collapsed.
    QString shownName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    bool isExpanded() const;

    std::shared_ptr<UIBloc> m_ui;
    std::shared_ptr<UserSettingsBloc> m_userSettings;
    UserAvatar *m_avatar;
    QString m_name;
};

} // namespace vesparo
