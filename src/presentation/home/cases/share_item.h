#pragma once

#include "domain/entities/access/permission_entity.h"

#include <QAbstractListModel>
#include <QRect>

#include <optional>

class QFontMetrics;

namespace vesparo {

// One grantee row of the share window: a group (its name), or a person (name and address) with or
// without an account, "(Pending)" until the person accepted. Rows are painted by `ShareItemDelegate`,
// whose two buttons stand for "Access Control" and "Remove Access" on the grant.
struct ShareItem {
    static constexpr int kHeight = 56;
    static constexpr int kIconSize = 34;
    static constexpr int kNameGap = 6;
    static constexpr int kButtonSize = 40;

    QString title;
    std::optional<QString> subtitle;
    bool isGroup = false;
    bool hasAccount = false;
    bool isPending = false;
    // The grant the row's buttons act on.
    QString permissionId;
    AccessEntity access;

    static ShareItem fromGroup(const GroupPermissionEntity &grant);
    static ShareItem fromUser(const UserPermissionEntity &grant);

    // "group", "person" or, for an address without an account, "question_mark".
    QString iconName() const;

    bool operator==(const ShareItem &) const = default;
};

// Where the parts of a row go inside `row`; empty rectangles are parts the row does not show.
struct ShareItemLayout {
    QRect icon;
    QRect title;
    QRect pending;
    QRect subtitle;
    QRect accessButton;
    QRect removeButton;

    static ShareItemLayout of(const QRect &row, const ShareItem &item, const QFontMetrics &title,
                              const QFontMetrics &body);
};

// The grantees of one case: groups first, then people, each in the order of the state.
class ShareItemModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareItemModel)
public:
    explicit ShareItemModel(QObject *parent = nullptr);
    ~ShareItemModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setItems(QList<ShareItem> items);
    const QList<ShareItem> &items() const { return m_items; }
    const ShareItem &itemAt(int row) const { return m_items.at(row); }

private:
    QList<ShareItem> m_items;
};

} // namespace vesparo
