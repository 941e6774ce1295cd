#pragma once

#include "domain/enums/invitation_type.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

namespace vesparo {

struct InvitationEntity;

// One row of the invitation window: the kind's icon, the name, then "Decline" and "Accept".
struct InvitationItem {
    static constexpr int Role = Qt::UserRole + 50;
    static constexpr int kHeight = 52;
    static constexpr int kIconSize = 24;
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 30;

    InvitationType type = InvitationType::unknown;
    QString invitationId;
    QString name;
    QDateTime dateExpired;

    // The rows of the three lists, organizations first, sorted by expiry, earliest first (an invitation
    // without expiry has the epoch). Ties keep the lists' order.
    static QList<InvitationItem> rowsOf(const QList<InvitationEntity> &organizations,
                                        const QList<InvitationEntity> &groups,
                                        const QList<InvitationEntity> &cases);
    static QString iconName(InvitationType type);

    bool operator==(const InvitationItem &) const = default;
};

// Where the parts of a row go inside `row`.
struct InvitationItemLayout {
    QRect icon;
    QRect name;
    QRect decline;
    QRect accept;

    static InvitationItemLayout of(const QRect &row);
};

// The rows of the window, replaced as a whole on each state.
class InvitationListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvitationListModel)
public:
    explicit InvitationListModel(QObject *parent = nullptr);
    ~InvitationListModel() override;

    void setRows(QList<InvitationItem> rows);
    const QList<InvitationItem> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<InvitationItem> m_rows;
};

// Draws `InvitationItem` rows and reports presses of their two buttons.
class InvitationItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvitationItemDelegate)
public:
    explicit InvitationItemDelegate(QObject *parent = nullptr);
    ~InvitationItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void acceptRequested(const vesparo::InvitationItem &item);
    void declineRequested(const vesparo::InvitationItem &item);
};

} // namespace vesparo

Q_DECLARE_METATYPE(vesparo::InvitationItem)
