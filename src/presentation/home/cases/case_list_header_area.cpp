/*
 * Draws the header above the case list and turns clicks on its two sortable columns into events
 * for the list's bloc. The header never changes its own arrows on a click; they change when
 * setSorting is called with the sorting to show. Geometry comes from CaseListColumns, and each
 * change of columns, row width or size goes through relayout, so the cells follow the same
 * arithmetic as the rows.
 */
#include "presentation/home/cases/case_list_header_area.h"

#include "bloc/case_list/case_list_bloc.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kArrow = 16;
constexpr int kArrowGap = 4;

QFont headerFont() { return textFont(text_styles::kBodySemiBold); }

QLabel *headerLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(headerFont());
    label->setAlignment(Qt::AlignCenter);
    setForeground(label, kMyLightTheme.color(kMyLightTheme.secondaryText));
    return label;
}

// At most one header shows an arrow, since the inactive one gets none whatever its stored
// direction is.
SortHeaderButton::Arrow arrowFor(bool active, bool ascending)
{
    if (!active)
        return SortHeaderButton::Arrow::none;
    return ascending ? SortHeaderButton::Arrow::up : SortHeaderButton::Arrow::down;
}

} // namespace

SortHeaderButton::SortHeaderButton(const QString &text, Qt::Alignment alignment, QWidget *parent)
    : QAbstractButton(parent)
    , m_alignment(alignment)
{
    setText(text);
    setFont(headerFont());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the pointer enters or leaves, which the wash in paintEvent
    // depends on.
    setAttribute(Qt::WA_Hover);
}

void SortHeaderButton::setArrow(Arrow arrow)
{
    if (arrow == m_arrow)
        return;
    m_arrow = arrow;
    update();
}

QSize SortHeaderButton::sizeHint() const
{
    // Room for an arrow is counted on both sides and whether or not one shows, so the hint does
    // not change with the sorting.
    return {fontMetrics().horizontalAdvance(text()) + 2 * (kArrow + kArrowGap) + 8,
            CaseListHeaderArea::kHeight};
}

void SortHeaderButton::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
        QColor wash = t.color(t.primary);
        // Keyboard focus gets the stronger wash and wins when the pointer is over the button too.
        wash.setAlpha(hasFocus() ? 30 : 18);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 8, 0, -8), 4, 4);
    }
    const QFontMetrics fm(font());
    const bool arrow = m_arrow != Arrow::none;
    // Advances are rounded: a text measured to the pixel may not fit its own width when drawn.
    const int textWidth = std::min(fm.horizontalAdvance(text()) + 2, width() - 2 * (kArrow + kArrowGap));
    // Centred text keeps a blank as wide as the arrow before it: the text stays in the middle whether the
    // arrow shows or not.
    const int x = m_alignment & Qt::AlignHCenter ? (width() - textWidth) / 2 : 4;
    p.setFont(font());
    p.setPen(t.color(m_arrow != Arrow::none ? t.primary : t.secondaryText));
    p.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text(), Qt::ElideRight, textWidth));
    if (arrow) {
        // In a centred button 200 wide with a text advance of 80, the text is 82 wide from 59 and
        // the arrow starts at 145. With left alignment the text starts at 4 and the arrow at 90.
        const QRect glyph(x + textWidth + kArrowGap, (height() - kArrow) / 2, kArrow, kArrow);
        paintMaterialIcon(p, glyph, m_arrow == Arrow::up ? u"arrow_upward" : u"arrow_downward",
                          t.color(t.primary));
    }
}

CaseListHeaderArea::CaseListHeaderArea(std::shared_ptr<CaseListBloc> caseList, QWidget *parent)
    : QWidget(parent)
    , m_caseList(std::move(caseList))
    , m_date(new SortHeaderButton(u"Last Updated"_s, Qt::AlignHCenter, this))
    , m_name(new SortHeaderButton(u"Case Name"_s, Qt::AlignLeft, this))
    , m_ownership(headerLabel(u"Ownership"_s, this))
    , m_actions(headerLabel(u"Actions"_s, this))
{
    setObjectName(u"CaseListHeaderArea"_s);
    setFixedHeight(kHeight);
    m_date->setObjectName(u"DateHeader"_s);
    m_name->setObjectName(u"NameHeader"_s);
    connect(m_date, &QAbstractButton::clicked, this,
            [this] { m_caseList->add(case_list::ChangeSortingTypeEvent{CaseListSortingType::date}); });
    connect(m_name, &QAbstractButton::clicked, this,
            [this] { m_caseList->add(case_list::ChangeSortingTypeEvent{CaseListSortingType::name}); });
    relayout();
}

CaseListHeaderArea::~CaseListHeaderArea() = default;

void CaseListHeaderArea::setSorting(const CaseListSorting &sorting)
{
    // Any sorting type other than date puts the arrow on the name, with the direction taken from
    // the text sorting.
    const bool byDate = sorting.caseListSortingType == CaseListSortingType::date;
    m_date->setArrow(arrowFor(byDate, sorting.dateSortingType == DateSortingType::asc));
    m_name->setArrow(arrowFor(!byDate, sorting.textSortingType == TextSortingType::asc));
}

void CaseListHeaderArea::setColumns(const CaseListColumns &columns)
{
    m_columns = columns;
    relayout();
}

void CaseListHeaderArea::setRowWidth(int width)
{
    m_rowWidth = width;
    relayout();
}

void CaseListHeaderArea::resizeEvent(QResizeEvent *) { relayout(); }

void CaseListHeaderArea::relayout()
{
    // Until a positive row width is set, the cells span the whole widget; a row width larger than
    // the widget is cut to it.
    const int w = m_rowWidth > 0 ? std::min(m_rowWidth, width()) : width();
    const auto cells = m_columns.cells(QRect(0, 0, w, height()));
    m_date->setGeometry(cells.date);
    // The name header starts where the names do.
    m_name->setGeometry(cells.name.adjusted(-4, 0, 0, 0));
    m_ownership->setGeometry(cells.ownership);
    m_actions->setGeometry(cells.actions);
    // The label keeps its cell and only loses its text, so narrow windows still line up with the
    // rows.
    m_actions->setText(m_columns.actionsLabel ? u"Actions"_s : QString());
}

void CaseListHeaderArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &t = kMyLightTheme;
    // The line runs across the whole widget, even where the cells stop earlier at the row width.
    p.fillRect(QRect(0, height() - 1, width(), 1), t.color(t.disabledGrey));
}

} // namespace vesparo
