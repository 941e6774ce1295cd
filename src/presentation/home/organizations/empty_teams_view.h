#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QWidget>

class QPushButton;

namespace vesparo {

// Shown while the user belongs to no organization (or group): a large icon, an invitation to create
// the first one and the button that does.
class EmptyTeamsView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyTeamsView)
public:
    EmptyTeamsView(TeamKind kind, bool narrow, QWidget *parent = nullptr);
    ~EmptyTeamsView() override;

    QPushButton *createButton() const { return m_create; }

Q_SIGNALS:
    void createRequested();

private:
    QPushButton *m_create;
};

// A large icon over a title and a line of text, centred: the empty views of these screens.
QWidget *makeTeamPlaceholder(const QString &iconName, const QString &title, const QString &text, bool narrow,
                             QWidget *parent);

} // namespace vesparo
