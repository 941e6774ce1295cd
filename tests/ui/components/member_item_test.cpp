/*
 * Follows a member row from its data to a click on it. The first two tests call static functions
 * on plain values: one turns members into MemberItem values, the other computes a row's rectangles
 * from font metrics, without a window. The last test stores items in a model under
 * MemberItem::Role and lets MemberItemDelegate serve a real QListView, where clicks must lead to
 * removal requests.
 */
#include "domain/entities/organization/group_member.h"
#include "domain/entities/organization/organization_member.h"
#include "presentation/components/member_item.h"
#include "presentation/components/member_item_delegate.h"

#include "support/screenshots.h"
#include "ui/ui_test_window.h"

#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(MemberItem, IsBuiltFromAMembershipAndWhoIsLooking)
{
    GroupMember invited;
    invited.name = u"Pat"_s;
    invited.email = u"pat@x.test"_s;
    invited.status = MemberStatus::pending;
    GroupMember owner;
    owner.userId = u"u2"_s;
    owner.name = u"Dana"_s;
    owner.status = MemberStatus::active;
    owner.role = MemberRole::owner;
    OrganizationMember member;
    member.userId = u"u3"_s;
    member.name = u"Lee"_s;
    member.status = MemberStatus::active;
    // The flags are, in order, joined, owner, pending and removable. The pending invitation gives
    // false, false, true, and the second argument of the call becomes the last flag.
    EXPECT_EQ(MemberItem::fromGroupMember(invited, true),
              (MemberItem{u"Pat"_s, u"pat@x.test"_s, false, false, true, true}));
    EXPECT_EQ(MemberItem::fromGroupMember(owner, false),
              (MemberItem{u"Dana"_s, {}, true, true, false, false}));
    EXPECT_EQ(MemberItem::fromOrganizationMember(member, false),
              (MemberItem{u"Lee"_s, {}, true, false, false, false}));
    EXPECT_EQ(MemberItem::importCandidate(u"Kim"_s, u"kim@x.test"_s),
              (MemberItem{u"Kim"_s, u"kim@x.test"_s, true, false, false, false}));
}

TEST(MemberItem, PendingFollowsTheNameAfterAGapAndStandsFirstWithoutOne)
{
    const QFontMetrics metrics(kMyLightTheme.bodyMedium());
    const QRect row(0, 0, 600, MemberItem::kHeight);
    // Text starts after the icon and a gap of 16 pixels; a row without a name puts the pending
    // mark exactly here, with no name gap before it.
    const int textLeft = MemberItem::kIconSize + 16;

    const auto unnamed = MemberItemLayout::of(row, {.pending = true, .removable = true}, metrics, metrics);
    EXPECT_TRUE(unnamed.name.isEmpty());
    EXPECT_EQ(unnamed.pending.left(), textLeft);
    EXPECT_TRUE(unnamed.email.isEmpty());
    EXPECT_TRUE(unnamed.trailing.contains(unnamed.removeButton));

    const auto named = MemberItemLayout::of(row, {.name = u"Pat"_s, .email = u"p@x.test"_s, .pending = true},
                                            metrics, metrics);
    // QRect::right() is the name's last pixel, so a name ending at pixel 79 puts the mark at 80
    // plus the gap.
    EXPECT_EQ(named.pending.left(), named.name.right() + 1 + MemberItem::kNameGap);
    EXPECT_FALSE(named.email.isEmpty());
    EXPECT_TRUE(named.removeButton.isEmpty()) << "no action given";

    // The row is marked removable as well, to show that being an owner takes precedence over that
    // flag.
    const auto owner =
        MemberItemLayout::of(row, {.name = u"Dana"_s, .owner = true, .removable = true}, metrics, metrics);
    EXPECT_TRUE(owner.removeButton.isEmpty()) << "an owner shows \"Owner\" instead";
    EXPECT_EQ(owner.trailing.width(), MemberItem::kTrailingWidth);
    EXPECT_EQ(owner.trailing.right(), row.right());
}

TEST(MemberItem, OnlyARemovableRowsButtonAsksForRemoval)
{
    for (const int width : {1280, 800}) {
        SCOPED_TRACE(width);
        test::UiTestWindow ui({width, 800});
        auto *model = new QStandardItemModel(ui.page);
        // Only the middle row may ask for removal: the first is removable but an owner, and the
        // last is not removable.
        const MemberItem rows[] = {
            {.name = u"Dana"_s, .joined = true, .owner = true, .removable = true},
            {.name = u"Pat"_s, .email = u"pat@x.test"_s, .pending = true, .removable = true},
            {.name = u"Lee"_s, .joined = true},
        };
        for (const auto &row : rows) {
            auto *item = new QStandardItem;
            item->setData(QVariant::fromValue(row), MemberItem::Role);
            // Keeps the view from opening an editor over a clicked row.
            item->setEditable(false);
            model->appendRow(item);
        }
        auto *view = new QListView;
        auto *delegate = new MemberItemDelegate(view);
        view->setItemDelegate(delegate);
        view->setModel(model);
        ui.pageLayout->addWidget(view);
        // Clicks need laid-out rows, so this waits until the last one has a valid rectangle.
        ASSERT_TRUE(test::waitUntil(
            [&] { return view->isVisible() && view->visualRect(model->index(2, 0)).isValid(); }));
        QSignalSpy removals(delegate, &MemberItemDelegate::removeRequested);
        const QFontMetrics metrics(kMyLightTheme.bodyMedium());
        for (int r = 0; r < 3; ++r) {
            const QRect rect = view->visualRect(model->index(r, 0));
            EXPECT_EQ(rect.height(), MemberItem::kHeight);
            // Every row is clicked at the same spot, the middle of its trailing area, so only the
            // row's data decides whether a request follows.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              QPoint(rect.right() - MemberItem::kTrailingWidth / 2, rect.center().y()));
        }
        test::saveScreenshot(ui.window.get(), u"member_rows_%1"_s.arg(width));
        // Stops here unless there is exactly one request, since the next line reads the first
        // entry.
        ASSERT_EQ(removals.size(), 1);
        EXPECT_EQ(removals[0][0].value<QModelIndex>().row(), 1);
    }
}

} // namespace
} // namespace vesparo
