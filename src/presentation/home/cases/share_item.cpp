/*
 * Turns grants into display rows, works out where the parts of a row go, and serves the rows to a
 * list view. The delegate takes both its painting and its button hit tests from the geometry
 * computed here, so a change in the layout moves the drawn icon and the clickable area together.
 * The model keeps its rows in one list that is only ever replaced as a whole.
 */
#include "presentation/home/cases/share_item.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kIconGap = 16;
constexpr int kButtonGap = 4;
// Integer advances are rounded: a title measured to the pixel may not fit its own width when drawn.
constexpr int kRounding = 2;
} // namespace

ShareItem ShareItem::fromGroup(const GroupPermissionEntity &grant)
{
    return ShareItem{.title = grant.name,
                     .subtitle = std::nullopt,
                     .isGroup = true,
                     .hasAccount = true,
                     .isPending = false,
                     .permissionId = grant.id,
                     .access = grant.access};
}

ShareItem ShareItem::fromUser(const UserPermissionEntity &grant)
{
    // Account and pending are independent: someone with a user id whose status is not active still
    // shows as pending, with the person icon.
    return ShareItem{.title = grant.name,
                     .subtitle = grant.email,
                     .isGroup = false,
                     .hasAccount = !grant.userId.isEmpty(),
                     .isPending = grant.status != MemberStatus::active,
                     .permissionId = grant.id,
                     .access = grant.access};
}

QString ShareItem::iconName() const
{
    if (isGroup)
        return u"group"_s;
    return hasAccount ? u"person"_s : u"question_mark"_s;
}

ShareItemLayout ShareItemLayout::of(const QRect &row, const ShareItem &item, const QFontMetrics &title,
                                    const QFontMetrics &body)
{
    ShareItemLayout layout;
    const int midY = row.center().y();
    layout.icon =
        QRect(row.left() + 8, midY - ShareItem::kIconSize / 2, ShareItem::kIconSize, ShareItem::kIconSize);
    const int b = ShareItem::kButtonSize;
    // QRect::right() is the last pixel inside, hence the + 1. In a row from x = 0, 600 wide, this
    // button starts at 600 - 8 - 40 = 552 and the access button at 552 - 4 - 40 = 508, which
    // leaves the text 58 to 492.
    layout.removeButton = QRect(row.right() + 1 - 8 - b, midY - b / 2, b, b);
    layout.accessButton = QRect(layout.removeButton.left() - kButtonGap - b, midY - b / 2, b, b);

    const int textLeft = layout.icon.right() + 1 + kIconGap;
    const int textRight = layout.accessButton.left() - kIconGap;
    const bool twoLines = item.subtitle.has_value();
    const int titleHeight = title.height();
    const int titleTop = twoLines ? midY - (titleHeight + body.height() + 2) / 2 : midY - titleHeight / 2;
    const int pendingWidth = body.horizontalAdvance(QStringLiteral("(Pending)"));
    // The pending mark and its gap are set aside first, so a long name is shortened instead of
    // pushing the mark into the buttons. A narrow row gives 0, never a negative width.
    const int room =
        std::max(0, textRight - textLeft - (item.isPending ? pendingWidth + ShareItem::kNameGap : 0));
    const int titleWidth =
        item.title.isEmpty() ? 0 : std::min(title.horizontalAdvance(item.title) + kRounding, room);
    if (titleWidth > 0)
        layout.title = QRect(textLeft, titleTop, titleWidth, titleHeight);
    if (item.isPending) {
        // The gap follows a title only: an unnamed grantee starts with "(Pending)".
        const int left = titleWidth > 0 ? textLeft + titleWidth + ShareItem::kNameGap : textLeft;
        layout.pending = QRect(left, titleTop, pendingWidth, titleHeight);
    }
    // The address runs the full text width, since the pending mark sits on the title line only.
    if (twoLines)
        layout.subtitle =
            QRect(textLeft, titleTop + titleHeight + 2, std::max(0, textRight - textLeft), body.height());
    return layout;
}

ShareItemModel::ShareItemModel(QObject *parent)
    : QAbstractListModel(parent)
{}

ShareItemModel::~ShareItemModel() = default;

int ShareItemModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has to report no children under a valid parent.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ShareItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const auto &item = m_items.at(index.row());
    if (role == Qt::DisplayRole)
        return item.title;
    if (role == Qt::AccessibleDescriptionRole)
        return item.subtitle.value_or(QString());
    return {};
}

void ShareItemModel::setItems(QList<ShareItem> items)
{
    // A reset makes attached views drop their selection and current row, so an unchanged list must
    // not cause one.
    if (items == m_items)
        return;
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

} // namespace vesparo
