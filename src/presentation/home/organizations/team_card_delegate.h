#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <optional>

namespace vesparo {

// The organizations (or groups) of the list, one card each, in the order of the user settings.
class TeamCardModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamCardModel)
public:
    explicit TeamCardModel(QObject *parent = nullptr);
    ~TeamCardModel() override;

    void setTeams(QList<TeamEntry> teams);
    const QList<TeamEntry> &teams() const { return m_teams; }
    // The card drawn highlighted; the narrow layout highlights none.
    void setSelectedId(std::optional<QString> id);
    const std::optional<QString> &selectedId() const { return m_selectedId; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<TeamEntry> m_teams;
    std::optional<QString> m_selectedId;
};

// One card of the list: the team's icon, its name on one line, "Owner" or "Member" under it and, for
// an owned team, an edit icon at the end. A click on the edit icon asks for the edit window; a click
// anywhere else selects the team.
class TeamCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamCardDelegate)
public:
    static constexpr int kHeight = 76;

    TeamCardDelegate(TeamKind kind, bool narrow, QObject *parent = nullptr);
    ~TeamCardDelegate() override;

    // Where the card and its edit icon lie within a row.
    static QRect cardRect(const QRect &row);
    static QRect editButton(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void tapped(int row);
    void editRequested(int row);

private:
    TeamKind m_kind;
    bool m_narrow;
};

} // namespace vesparo
