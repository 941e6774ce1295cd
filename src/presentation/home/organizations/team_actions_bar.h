#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace vesparo {

// The title bar of the organizations or groups screen: the title, a badge with the number of teams
// and, at the right, the button that creates one. When the button is absent its place stays empty at
// the same height.
class TeamActionsBar final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamActionsBar)
public:
    static constexpr int kButtonHeight = 44;

    TeamActionsBar(TeamKind kind, bool narrow, QWidget *parent = nullptr);
    ~TeamActionsBar() override;

    void setCount(int count);
    // A disabled button shows grey and does nothing.
    void setButton(bool shown, bool enabled);

    QLabel *titleLabel() const { return m_title; }
    QLabel *badge() const { return m_badge; }
    QPushButton *newButton() const { return m_new; }

Q_SIGNALS:
    void createRequested();

private:
    QLabel *m_title;
    QLabel *m_badge;
    QPushButton *m_new;
};

} // namespace vesparo
