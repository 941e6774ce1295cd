/*
 * Converts group members, organization members and import candidates into one row type, and
 * computes where each part of such a row is placed. The layout works inward from both ends: the
 * icon on the left and the trailing area on the right fix the span left for name, "(Pending)" and
 * email.
 */
#include "presentation/components/member_item.h"

#include "domain/entities/organization/group_member.h"
#include "domain/entities/organization/organization_member.h"

#include <QFontMetrics>

namespace vesparo {

namespace {

// Both member types offer the same fields, so one template keeps their rules equal. The removable
// flag reflects the viewer alone; the layout withholds the button from owner rows.
template <typename Member> MemberItem fromMember(const Member &member, bool viewerIsOwner)
{
    return MemberItem{.name = member.name,
                      .email = member.email,
                      .joined = !member.userId.isEmpty(),
                      .owner = member.role == MemberRole::owner,
                      .pending = member.status == MemberStatus::pending,
                      .removable = viewerIsOwner};
}

constexpr int kIconGap = 16;
constexpr int kButtonSize = 40;
// Integer advances are rounded: a name measured to the pixel may not fit its own width when drawn.
constexpr int kRounding = 2;

} // namespace

MemberItem MemberItem::fromGroupMember(const GroupMember &member, bool viewerIsOwner)
{
    return fromMember(member, viewerIsOwner);
}

MemberItem MemberItem::fromOrganizationMember(const OrganizationMember &member, bool viewerIsOwner)
{
    return fromMember(member, viewerIsOwner);
}

MemberItem MemberItem::importCandidate(const QString &name, const QString &email)
{
    return MemberItem{.name = name, .email = email, .joined = true};
}

MemberItemLayout MemberItemLayout::of(const QRect &row, const MemberItem &item, const QFontMetrics &title,
                                      const QFontMetrics &body)
{
    MemberItemLayout layout;
    // QRect::center rounds down: a row from 0 with height 64 has its middle at 31, so the 34 pixel
    // icon starts at 14.
    const int midY = row.center().y();
    layout.icon =
        QRect(row.left(), midY - MemberItem::kIconSize / 2, MemberItem::kIconSize, MemberItem::kIconSize);
    // QRect::right is the last pixel inside, hence the + 1: in a row 400 wide from 0 it is 399,
    // and the trailing area covers 320 to 399.
    layout.trailing = QRect(row.right() - MemberItem::kTrailingWidth + 1, row.top(),
                            MemberItem::kTrailingWidth, row.height());
    if (!item.owner && item.removable)
        layout.removeButton = QRect(layout.trailing.center().x() - kButtonSize / 2, midY - kButtonSize / 2,
                                    kButtonSize, kButtonSize);

    // In that same row the text runs from 33 + 1 + 16 = 50 to 320 - 16 = 304.
    const int textLeft = layout.icon.right() + 1 + kIconGap;
    const int textRight = layout.trailing.left() - kIconGap;
    const bool twoLines = !item.email.isEmpty();
    const int titleHeight = title.height();
    // Title and email are centered as one block with 2 pixels between them: heights 20 and 16 make
    // 38, so with the middle at 31 the title starts at 12.
    const int titleTop = twoLines ? midY - (titleHeight + body.height() + 2) / 2 : midY - titleHeight / 2;
    const int pendingWidth = body.horizontalAdvance(QStringLiteral("(Pending)"));
    // A long name is cut short, so that "(Pending)" always fits after it.
    const int room =
        std::max(0, textRight - textLeft - (item.pending ? pendingWidth + MemberItem::kNameGap : 0));
    const int nameWidth =
        item.name.isEmpty() ? 0 : std::min(title.horizontalAdvance(item.name) + kRounding, room);
    if (nameWidth > 0)
        layout.name = QRect(textLeft, titleTop, nameWidth, titleHeight);
    if (item.pending) {
        // The gap follows a name only: an unnamed pending member starts with "(Pending)".
        const int left = nameWidth > 0 ? textLeft + nameWidth + MemberItem::kNameGap : textLeft;
        layout.pending = QRect(left, titleTop, pendingWidth, titleHeight);
    }
    // The email takes the full text span, since "(Pending)" stands on the title line only.
    if (twoLines)
        layout.email =
            QRect(textLeft, titleTop + titleHeight + 2, std::max(0, textRight - textLeft), body.height());
    return layout;
}

} // namespace vesparo
