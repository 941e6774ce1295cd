#pragma once

#include <QMetaType>
#include <QRect>
#include <QString>

class QFontMetrics;

namespace vesparo {

struct GroupMember;
struct OrganizationMember;

// One member row of the organization and group pages and of the import-from-organization window. Rows
// are drawn by `MemberItemDelegate` from the model role `MemberItem::Role`; `removable` stands for the
// remove action, which the delegate reports as `removeRequested`.
struct MemberItem {
    static constexpr int Role = Qt::UserRole + 40;
    static constexpr int kHeight = 64;
    static constexpr int kIconSize = 34;
    static constexpr int kTrailingWidth = 80;
    static constexpr int kNameGap = 6;

    QString name{};
    QString email{};
    bool joined = false;
    bool owner = false;
    bool pending = false;
    bool removable = false;

    // Joined once the person has an account, owner by role, pending by status; removable only when the
    // viewing user owns the group or organization.
    static MemberItem fromGroupMember(const GroupMember &member, bool viewerIsOwner);
    static MemberItem fromOrganizationMember(const OrganizationMember &member, bool viewerIsOwner);
    // A person offered for import: shown as joined, never owner nor pending, without an action.
    static MemberItem importCandidate(const QString &name, const QString &email);

    bool operator==(const MemberItem &) const = default;
};

// Where the parts of a row go inside `row`. Empty rectangles are parts the row does not show.
struct MemberItemLayout {
    QRect icon;
    QRect name;
    QRect pending;  // "(Pending)"
    QRect email;    // the subtitle
    QRect trailing; // "Owner" or the remove button
    QRect removeButton;

    static MemberItemLayout of(const QRect &row, const MemberItem &item, const QFontMetrics &title,
                               const QFontMetrics &body);
};

} // namespace vesparo

Q_DECLARE_METATYPE(vesparo::MemberItem)
