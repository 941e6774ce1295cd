/*
 * Lays out the search field, source filter, refresh and new-case buttons in one row and ties them
 * to the shared case list. Typing goes straight to the list as search events, while refresh and
 * new case are only passed on as signals for the owner to act on. The owner feeds loaded states
 * back through setState, which renews the filter count. The filter button opens and closes a menu
 * that the bar tracks through a QPointer and dismisses when it is destroyed itself.
 */
#include "presentation/home/cases/filter_bar_desktop.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/components/icon_view.h"
#include "presentation/home/cases/case_source_filter_menu.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {

// caseList must not be null: its search text is read during construction. The filter label stays
// empty until the first setState.
FilterBarDesktop::FilterBarDesktop(std::shared_ptr<CaseListBloc> caseList, QWidget *parent)
    : QWidget(parent)
    , m_caseList(std::move(caseList))
    , m_search(new QLineEdit(this))
    , m_filter(new QPushButton(this))
    , m_filterLabel(new QLabel(m_filter))
    , m_refresh(new QToolButton(this))
    , m_newCase(new QPushButton(icon(u"add", Qt::white), u"New Case"_s, this))
{
    setObjectName(u"FilterBarDesktop"_s);
    const auto &t = kMyLightTheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_search->setObjectName(u"CaseSearchField"_s);
    m_search->setPlaceholderText(u"Search cases by name..."_s);
    m_search->setAccessibleName(u"Search cases"_s);
    m_search->addAction(icon(u"search", t.color(t.secondaryText)), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setFixedHeight(40);
    m_search->setMinimumWidth(100);
    m_search->setMaximumWidth(420);
    row->addWidget(m_search, 1);

    m_filter->setObjectName(u"CaseFilterButton"_s);
    m_filter->setProperty("variant", u"outlined"_s);
    m_filter->setToolTip(u"Filter by Case Source"_s);
    m_filter->setCursor(Qt::PointingHandCursor);
    m_filter->setFixedHeight(40);
    auto *inside = new QHBoxLayout(m_filter);
    // QPushButton works out its size from its own text and icon and knows nothing of a layout
    // inside it. This constraint makes the layout's minimum the button's minimum, so a longer
    // count cannot be cut off.
    inside->setSizeConstraint(QLayout::SetMinimumSize);
    inside->setContentsMargins(12, 0, 6, 0);
    inside->setSpacing(6);
    auto *funnel = new IconView(u"filter_alt"_s, 18, t.color(t.primary), m_filter);
    m_filterLabel->setFont(t.labelLarge());
    setForeground(m_filterLabel, t.color(t.primary));
    auto *arrow = new IconView(u"arrow_drop_down"_s, 22, t.color(t.primary), m_filter);
    for (QWidget *w : {static_cast<QWidget *>(funnel), static_cast<QWidget *>(m_filterLabel),
                       static_cast<QWidget *>(arrow)}) {
        // Mouse events pass through the icon, label and arrow to the button beneath, so the whole
        // surface acts as one button.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(w);
    }
    row->addWidget(m_filter);
    // The search field stops growing at 420; this stretch takes up the remaining width and keeps
    // the last two buttons at the right edge.
    row->addStretch(1);

    m_refresh->setObjectName(u"CaseRefreshButton"_s);
    m_refresh->setIcon(icon(u"refresh", t.color(t.primary)));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setFixedSize(40, 40);
    m_refresh->setToolTip(u"Refresh (F5)"_s);
    m_refresh->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_refresh);

    m_newCase->setObjectName(u"NewCaseButton"_s);
    m_newCase->setIconSize(QSize(20, 20));
    m_newCase->setFixedHeight(40);
    m_newCase->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_newCase);

    // The list may still be narrowed by an earlier visit's search.
    m_search->setText(m_caseList->searchText());
    // Connected after setText above, so putting the earlier text back does not send a search of
    // its own.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_caseList->add(case_list::SearchTextEvent{text}); });
    connect(m_filter, &QPushButton::clicked, this, &FilterBarDesktop::toggleFilterMenu);
    connect(m_refresh, &QToolButton::clicked, this, &FilterBarDesktop::refreshRequested);
    connect(m_newCase, &QPushButton::clicked, this, &FilterBarDesktop::newCaseRequested);
}

// The menu was built with m_filter, which QWidget's destructor deletes after this body, so it is
// dismissed while the button still exists.
FilterBarDesktop::~FilterBarDesktop()
{
    if (m_menu)
        m_menu->dismiss();
}

void FilterBarDesktop::setState(const case_list::CaseListLoadedState &state)
{
    // With two sources selected the label reads "Filter (2)", with none "Filter (0)".
    m_filterLabel->setText(u"Filter ("_s + QString::number(state.selectedSources.size()) + u')');
}

void FilterBarDesktop::setRefreshEnabled(bool enabled) { m_refresh->setEnabled(enabled); }

QString FilterBarDesktop::filterText() const { return m_filterLabel->text(); }

// A second press closes the open menu. A menu can be closed and yet not destroyed, so a non-null
// pointer alone does not mean it is open; in that case a new one is made and tracked instead.
void FilterBarDesktop::toggleFilterMenu()
{
    if (m_menu && !m_menu->isClosed()) {
        m_menu->dismiss();
        return;
    }
    m_menu = new CaseSourceFilterMenu(m_caseList, m_filter);
}

CaseSourceFilterMenu *FilterBarDesktop::filterMenu() const
{
    // Null both when no menu exists and when the last one has closed but not been destroyed yet.
    return m_menu && !m_menu->isClosed() ? m_menu.data() : nullptr;
}

} // namespace vesparo
