/*
 * Runs the floating menu that picks which case sources the list shows. Clicks become events on the
 * case list's state holder, and its next state comes back through follow(), which sets the ticks
 * and their fonts. While open, the menu filters the events of the whole application to learn of
 * outside presses, Escape, window resizes and the hiding of its button. dismiss() ends it,
 * announcing closed() once and leaving deletion to the event loop.
 */
#include "presentation/home/cases/case_source_filter_menu.h"

#include "bloc/case_list/case_list_bloc.h"
#include "utils/elevation.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Room around the card for its painted shadow. Half of it goes above and one and a half below, so
// 8 gives margins of 4 at the top and 12 at the bottom.
constexpr int kShadow = 8;
} // namespace

QString caseSourceLabel(CaseSource source)
{
    return source == CaseSource::self ? u"Show My Cases"_s : u"Show Cases Shared With Me"_s;
}

CaseSourceFilterMenu::CaseSourceFilterMenu(std::shared_ptr<CaseListBloc> caseList, QWidget *button)
    : QWidget(button ? button->window() : nullptr)
    , m_caseList(std::move(caseList))
    , m_button(button)
    , m_card(new QFrame(this))
    , m_self(new QCheckBox(caseSourceLabel(CaseSource::self), m_card))
    , m_others(new QCheckBox(caseSourceLabel(CaseSource::others), m_card))
    , m_selectAll(new QPushButton(u"Select All"_s, m_card))
    , m_clearAll(new QPushButton(u"Clear All"_s, m_card))
{
    setObjectName(u"CaseSourceFilterMenu"_s);
    // Kept above the overlay's layers by the window's overlay host.
    setProperty("overlayFloating", true);
    setAttribute(Qt::WA_NoSystemBackground);
    const auto &t = kMyLightTheme;
    m_card->setProperty("variant", u"menu"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kShadow, kShadow / 2, kShadow, kShadow + kShadow / 2);
    outer->addWidget(m_card);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 14, 16, 10);
    column->setSpacing(6);
    auto *title = new QLabel(u"Filter by Case Source"_s, m_card);
    title->setFont(t.titleMedium());
    setForeground(title, t.color(t.strongText));
    column->addWidget(title);
    column->addSpacing(4);
    for (auto *box : {m_self, m_others}) {
        box->setCursor(Qt::PointingHandCursor);
        box->setMinimumHeight(32);
        column->addWidget(box);
    }
    auto *divider = new QFrame(m_card);
    divider->setProperty("variant", u"divider"_s);
    column->addSpacing(4);
    column->addWidget(divider);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (auto *b : {m_selectAll, m_clearAll}) {
        b->setProperty("variant", u"text"_s);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    // A tap changes the state holder's sources; the ticks follow its next state, not the click.
    connect(m_self, &QCheckBox::clicked, this, [this] { toggle(CaseSource::self); });
    connect(m_others, &QCheckBox::clicked, this, [this] { toggle(CaseSource::others); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        choose({CaseSource::self, CaseSource::others}, true);
    });
    connect(m_clearAll, &QPushButton::clicked, this, [this] { choose({}, true); });
    connect(m_caseList.get(), &BlocBase::stateChanged, this, &CaseSourceFilterMenu::follow);
    follow();

    // Set before place(), whose size hint depends on the card's width.
    m_card->setFixedWidth(kWidth);
    place();
    show();
    raise();
    qApp->installEventFilter(this);
}

// The window can destroy the menu without dismiss() having run; removing the filter a second time
// does nothing.
CaseSourceFilterMenu::~CaseSourceFilterMenu() { qApp->removeEventFilter(this); }

QCheckBox *CaseSourceFilterMenu::checkBox(CaseSource source) const
{
    return source == CaseSource::self ? m_self : m_others;
}

void CaseSourceFilterMenu::follow()
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
    m_sources = loaded ? loaded->selectedSources : QList<CaseSource>{};
    for (const CaseSource source : {CaseSource::self, CaseSource::others}) {
        auto *box = checkBox(source);
        const bool on = m_sources.contains(source);
        box->setChecked(on);
        box->setFont(textFont(on ? text_styles::kBodySemiBold : text_styles::kBody));
    }
}

// Starts from the sources of the last state, not from the box, which has already flipped itself on
// the click. With {self} held, a click on the others box sends {self, others}, and one on the self
// box sends an empty list.
void CaseSourceFilterMenu::toggle(CaseSource source)
{
    QList<CaseSource> sources = m_sources;
    if (sources.contains(source))
        sources.removeAll(source);
    else
        sources.append(source);
    // Until the new state arrives the boxes show the current one.
    follow();
    choose(std::move(sources), false);
}

void CaseSourceFilterMenu::choose(QList<CaseSource> sources, bool thenClose)
{
    m_caseList->add(case_list::ChangeSelectedCaseSourcesEvent{std::move(sources)});
    if (thenClose)
        dismiss();
}

void CaseSourceFilterMenu::dismiss()
{
    // closed() must go out once, and hide() or a handler of closed() may lead back here. Deletion
    // is put off because the call can come from the menu's own event filter or a child button's
    // click, which are still running.
    if (m_closed)
        return;
    m_closed = true;
    qApp->removeEventFilter(this);
    hide();
    Q_EMIT closed();
    deleteLater();
}

// Lines up the card, not the widget, with the button: taking off the side and top margins puts the
// card's left edge at the button's and its top 44 below the button's top. The menu is 276 wide
// with its margins, so in a window 800 wide x stops at 524; in a window narrower than the menu the
// inner max keeps x at 0.
void CaseSourceFilterMenu::place()
{
    auto *window = parentWidget();
    if (!window || !m_button)
        return;
    const QPoint buttonTop = m_button->mapTo(window, QPoint(0, 0));
    const QSize size = sizeHint();
    int x = buttonTop.x() - kShadow;
    x = std::clamp(x, 0, std::max(0, window->width() - size.width()));
    const int y = buttonTop.y() + kOffset - kShadow / 2;
    setGeometry(QRect(QPoint(x, y), size));
}

bool CaseSourceFilterMenu::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press outside closes the menu and goes on to what it was meant for. Presses on the menu's
        // own button are left to the button, which toggles the menu.
        auto *target = qobject_cast<QWidget *>(watched);
        const bool onButton = m_button && (target == m_button || m_button->isAncestorOf(target));
        if (target && target != this && !isAncestorOf(target) && !onButton)
            dismiss();
        break;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            dismiss();
            return true;
        }
        break;
    case QEvent::Resize:
        if (watched == parentWidget())
            place();
        break;
    case QEvent::Hide:
        // The menu is a child of the window, not of the button, so it would stay up by itself when
        // the button goes.
        if (watched == m_button)
            dismiss();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CaseSourceFilterMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintElevation(p, m_card->geometry(), 4, 6);
}

} // namespace vesparo
