/*
 * Builds a card with a header and a list inside a slightly larger widget that leaves room for a
 * painted shadow, and keeps it on the bottom edge of its parent. The constructor lays out the
 * parts, `showHeader` switches the header between count and check, and `settle` takes the new
 * height before positioning. All positioning goes through `place`, which runs after `settle`, on a
 * change of neighbour, and from the event filter when the parent resizes or the neighbour shows,
 * hides, moves or resizes.
 */
#include "presentation/components/corner_panel.h"

#include "presentation/components/icon_button.h"
#include "presentation/components/icon_view.h"
#include "utils/elevation.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Margin around the card where the shadow is painted. The layout, `place` and `paintEvent` all
// count on the same value, so the drawn card and its child widgets stay aligned.
constexpr int kShadow = 8;
constexpr int kRadius = 10;
// Used for the header buttons and again when `showHeader` replaces the arrow, so the icon keeps
// its colour.
constexpr QRgb kDarkIcon = 0xFF344054;

IconButtonLook headerButton(const QString &iconName, const QString &tip, const QString &name)
{
    return {.icon = iconName,
            .color = QColor::fromRgba(kDarkIcon),
            .tooltip = tip,
            .objectName = name,
            .fixedSize = {34, 34}};
}

} // namespace

CornerPanel::CornerPanel(const QString &name, const QColor &checkColor, QWidget *parent)
    : QWidget(parent)
{
    const auto &t = kMyLightTheme;
    setObjectName(name + u"Window"_s);
    // The widget is 316 px wide for a card of 300.
    setFixedWidth(kPanelWidth + 2 * kShadow);
    auto *column = new QVBoxLayout(this);
    // No margin at the bottom, as the card stands directly on the parent's lower edge.
    column->setContentsMargins(kShadow, kShadow, kShadow, 0);
    column->setSpacing(0);
    m_card = new QWidget(this);
    column->addWidget(m_card);
    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(0);

    auto *header = new QWidget(m_card);
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(6);
    QFont titleFont = t.bodyMedium();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    m_title = new QLabel(header);
    m_title->setObjectName(name + u"Title"_s);
    m_title->setFont(titleFont);
    setForeground(m_title, t.color(t.strongText));
    m_counter = new QLabel(header);
    m_counter->setObjectName(name + u"Counter"_s);
    m_counter->setFont(titleFont);
    setForeground(m_counter, t.color(t.secondaryText));
    m_check = new IconView(u"check_circle"_s, 20, checkColor, header);
    m_arrow = makeIconButton(headerButton(u"keyboard_arrow_down"_s, QString(), name + u"Arrow"_s), header);
    m_close = makeIconButton(headerButton(u"close"_s, u"Close"_s, name + u"Close"_s), header);
    row->addWidget(m_title);
    row->addWidget(m_check);
    row->addWidget(m_counter);
    row->addStretch(1);
    row->addWidget(m_arrow);
    row->addWidget(m_close);
    m_cardLayout->addWidget(header);

    m_list = new QListView(m_card);
    m_list->setObjectName(name + u"List"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(u"QListView { background: transparent; }"_s);
    m_cardLayout->addWidget(m_list);

    // The parent is used without a check, so a panel must be created with one.
    parent->installEventFilter(this);
}

CornerPanel::~CornerPanel() = default;

void CornerPanel::setNeighbour(QWidget *neighbour)
{
    // The former neighbour must stop reporting its events here before the new one is watched.
    if (m_neighbour)
        m_neighbour->removeEventFilter(this);
    m_neighbour = neighbour;
    if (neighbour)
        neighbour->installEventFilter(this);
    place();
}

QString CornerPanel::title() const { return m_title->text(); }
// `isHidden` tells whether the label itself was hidden, so the answer holds even while the whole
// panel is not on screen.
QString CornerPanel::counter() const { return m_counter->isHidden() ? QString() : m_counter->text(); }
bool CornerPanel::checkShown() const { return !m_check->isHidden(); }

void CornerPanel::showHeader(const QString &title, qsizetype done, qsizetype total, bool minimized)
{
    const bool allDone = done == total;
    m_title->setText(title);
    m_check->setVisible(allDone);
    m_counter->setVisible(!allDone);
    // The number is that of the item in progress: 1 done of 3 reads "(2/3)". When all are done it
    // would run past the total, but the label is hidden then.
    m_counter->setText(u"("_s + QString::number(done + 1) + u'/' + QString::number(total) + u')');
    m_arrow->setIcon(
        icon(minimized ? u"keyboard_arrow_up" : u"keyboard_arrow_down", QColor::fromRgba(kDarkIcon)));
}

void CornerPanel::settle()
{
    // Above the pages, which come before it in the shell; below a cover that the shell lays over it all.
    show();
    // The inner layout is refreshed before the outer one, because the panel's size hint is built
    // from the card's. Without this, the resize below could still use the height from before rows
    // were folded away.
    m_card->layout()->invalidate();
    m_card->layout()->activate();
    m_card->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    resize(width(), sizeHint().height());
    // Comes after the resize, since the position is reckoned from the panel's height.
    place();
}

void CornerPanel::place()
{
    auto *p = parentWidget();
    if (!p)
        return;
    // Cards stand `kGap` apart; each widget has a shadow margin around its card.
    int cardRight = p->width() - kRightInset;
    // The neighbour's `x` plus the shadow is the left edge of its card. In a parent 1000 px wide,
    // a lone panel sits at x = 990 - 300 - 8 = 682 with its card from 690; a second one then ends
    // its card at 680 and sits at x = 372.
    if (m_neighbour && m_neighbour->isVisible() && m_neighbour->parentWidget() == p)
        cardRight = m_neighbour->x() + kShadow - kGap;
    move(cardRight - kPanelWidth - kShadow, p->height() - height());
}

bool CornerPanel::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Hiding counts too: the panel moves back into the corner once its neighbour is gone.
    if ((watched == parentWidget() && type == QEvent::Resize) ||
        (watched == m_neighbour &&
         (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize)))
        place();
    return QWidget::eventFilter(watched, event);
}

void CornerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card's rectangle leaves out the shadow margin at the top and sides but reaches the
    // widget's bottom edge.
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, 0);
    paintElevation(painter, card, kRadius, 6);
    QPainterPath path;
    // The outline starts and ends 1 px below the card, so the fill runs through to the lower edge.
    // Only the two upper corners get arcs; the lower ones stay square against the parent's edge.
    path.moveTo(card.left(), card.bottom() + 1);
    path.lineTo(card.left(), card.top() + kRadius);
    path.arcTo(QRectF(card.left(), card.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.lineTo(card.right() - kRadius, card.top());
    path.arcTo(QRectF(card.right() - 2 * kRadius, card.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(card.right(), card.bottom() + 1);
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

} // namespace vesparo
