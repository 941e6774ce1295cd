/*
 * Draws and drives the control that folds the navigation rail. It keeps no flag of its own: a
 * click adds an event to the shared UIBloc, and the button redraws when the bloc reports a changed
 * state. Painting, tooltip and the choice of event read the same flag through isExpanded(), so
 * they agree with one another. Positions are taken from NavButton, which lines the arrow and label
 * up with the entries above.
 */
#include "presentation/home/navigation_area/expand_collapse_button.h"

#include "bloc/ui/ui_bloc.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kCircle = 28;
constexpr int kHeight = 44;
} // namespace

ExpandCollapseButton::ExpandCollapseButton(std::shared_ptr<UIBloc> ui, QWidget *parent)
    : QAbstractButton(parent)
    , m_ui(std::move(ui))
{
    setObjectName(u"ExpandCollapseButton"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &ExpandCollapseButton::toggle);
    connect(m_ui.get(), &BlocBase::stateChanged, this, &ExpandCollapseButton::refresh);
    refresh();
}

ExpandCollapseButton::~ExpandCollapseButton() = default;

bool ExpandCollapseButton::isExpanded() const
{
    // Any state other than UIUpdatedState reads as collapsed here; refresh() hides the button in
    // that case.
    const auto *flags = std::get_if<ui::UIUpdatedState>(&m_ui->state());
    return flags && flags->showNavArea;
}

QString ExpandCollapseButton::arrowName() const
{
    return isExpanded() ? u"arrow_back_ios_new"_s : u"arrow_forward_ios"_s;
}

void ExpandCollapseButton::refresh()
{
    setVisible(std::holds_alternative<ui::UIUpdatedState>(m_ui->state()));
    setToolTip(isExpanded() ? QString() : u"Expand"_s);
    update();
}

void ExpandCollapseButton::toggle()
{
    if (isExpanded())
        m_ui->add(ui::HideNavAreaEvent{});
    else
        m_ui->add(ui::ShowNavAreaEvent{});
}

QSize ExpandCollapseButton::sizeHint() const
{
    // 42 px wide, room for the arrow only. The label is not counted and relies on the Expanding
    // policy for its space.
    return {2 * NavButton::kIconLeft + NavButton::kIconSize, kHeight};
}

void ExpandCollapseButton::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc is wider than an icon but shares its centre: its left edge is 10 + (22 - 28) / 2 =
    // 7, so it spans 7 to 35 around x = 21.
    const QRectF circle(NavButton::kIconLeft + (NavButton::kIconSize - kCircle) / 2.0,
                        (height() - kCircle) / 2.0, kCircle, kCircle);
    QColor fill = t.color(t.primary);
    if (isDown())
        fill = fill.darker(120);
    else if (underMouse())
        fill = fill.lighter(125);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    paintMaterialIcon(p, circle.adjusted(7, 7, -7, -7), arrowName(), Qt::white);
    if (hasFocus()) {
        p.setPen(QPen(t.color(t.primary), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(-3, -3, 3, 3));
    }
    if (!isExpanded())
        return;
    QFont f = font();
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(t.color(t.secondaryText));
    // The label starts at 10 + 22 + 12 = 44, the same x as the labels in NavButton.
    const int left = NavButton::kIconLeft + NavButton::kIconSize + 12;
    p.drawText(QRect(left, 0, width() - left, height()), Qt::AlignVCenter | Qt::AlignLeft, kLabel);
}

} // namespace vesparo
