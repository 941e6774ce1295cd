/*
 * Builds a warning that lists the selected protected files and offers an "OK" button. The
 * constructor does all the work: a title row with an icon, a text with the number of files, and a
 * list box drawn by a small delegate. The list's height is fixed from the number of names, so it
 * grows with short lists and scrolls with longer ones. Pressing the button runs the callback given
 * by the opener.
 */
#include "presentation/components/protected_files_warning_dialog.h"

#include "presentation/components/icon_view.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kContentWidth = 500;

// One row: a red lock and the file's name; a thin line under every row but the last.
class ProtectedFileDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row without the base class, so no selection or hover look appears.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto &t = kMyLightTheme;
        const QRect r = option.rect;
        painter->save();
        // The 9, not 10, makes up for `QRect::center` rounding down: in a row 40 high the centre
        // is 19, so the icon runs from 10 to 30 with 10 left on both sides.
        paintMaterialIcon(*painter, QRectF(r.left() + 12, r.center().y() - 9, 20, 20), u"lock",
                          t.color(t.error));
        painter->setFont(t.bodyMedium());
        painter->setPen(t.color(t.text));
        // The text starts at 44: a margin of 12, the icon's 20 and a gap of 12. A row 500 wide
        // leaves 444 for the name.
        const QRect textRect = r.adjusted(12 + 20 + 12, 0, -12, 0);
        const QString name = index.data().toString();
        // Shortened in the middle, so the start of the name and its extension stay readable.
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(name, Qt::ElideMiddle, textRect.width()));
        // The line takes the row's own bottom pixel row, so it adds nothing to the height that the
        // list is sized by.
        if (index.row() < index.model()->rowCount() - 1)
            painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), t.color(t.lightGrey));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {kContentWidth, ProtectedFilesWarningDialog::kRowHeight};
    }
};

} // namespace

ProtectedFilesWarningDialog::ProtectedFilesWarningDialog(const QStringList &fileNames,
                                                         std::function<void()> onOk, QWidget *parent)
    : AlertDialogFrame(parent)
    , m_text(u"You have selected "_s + QString::number(fileNames.size()) +
             u" protected file(s). Please reupload them or unselect them before continuing:"_s)
{
    setObjectName(u"ProtectedFilesWarningDialog"_s);
    const auto &t = kMyLightTheme;

    auto *title = new QWidget(this);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconView(u"warning"_s, 30, t.color(t.error), title), 0, Qt::AlignVCenter);
    // 42 is the icon's 30 plus the spacing of 12, which leaves the title 458 of the 500 pixels.
    row->addWidget(wrappingLabel(u"Protected Files Selected"_s, kContentWidth - 42,
                                 textFont(text_styles::kScreenTitleBold), t.color(t.strongText), title));
    row->addStretch(1);
    setTitle(title);

    auto *content = new QWidget(this);
    content->setMaximumSize(kContentWidth, 400);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    // At most the content's width: in a narrow window the text wraps within the room.
    column->addWidget(wrappingLabel(m_text, kContentWidth, t.bodyMedium(), t.color(t.text), content));

    auto *box = new QFrame(content);
    box->setProperty("variant", u"listBox"_s);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0); // the border is the frame's own
    m_list = new QListView(box);
    // Neither `setModel` nor `setItemDelegate` takes ownership, so both objects get the list as
    // parent and go with it.
    m_list->setModel(new QStringListModel(fileNames, m_list));
    m_list->setItemDelegate(new ProtectedFileDelegate(m_list));
    // Holds because the delegate gives the same size for every row; a height that varied by name
    // would break the layout with this set.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the box's background show through behind the rows.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setProperty("variant", u"clear"_s);
    const int rows = int(fileNames.size());
    // Up to five names are shown in full, three taking 3 * `kRowHeight`. From six on the height
    // stays the same and the rest is reached by scrolling.
    m_list->setFixedHeight(rows < 6 ? rows * kRowHeight : kScrollingHeight - 2);
    boxLayout->addWidget(m_list);
    column->addWidget(box);
    setContent(content);

    m_ok = addButton(u"OK"_s, ButtonStyle::Raised);
    // Equal minimum and maximum sizes fix the button at 100 by 40, whatever its text would need.
    m_ok->setStyleSheet(
        u"QPushButton { min-width: 100px; max-width: 100px; min-height: 40px; max-height: 40px;"
        u" padding: 0; }"_s);
    // The callback is moved into the handler and lives as long as the connection. An empty one is
    // allowed, and the test keeps it from being called, which would throw. This handler does not
    // close the dialog itself.
    connect(m_ok, &QPushButton::clicked, this, [onOk = std::move(onOk)] {
        if (onOk)
            onOk();
    });
}

ProtectedFilesWarningDialog::~ProtectedFilesWarningDialog() = default;

QString ProtectedFilesWarningDialog::text() const { return m_text; }

} // namespace vesparo
