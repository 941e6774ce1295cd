/*
 * Packs search, filter, refresh and new case into a single row for narrow windows. Search text
 * goes straight to the shared case list as events; refresh and new case leave as signals for the
 * owner. The filter button opens a bottom sheet that works on the same case list, and its icon
 * follows the states passed to setState. The constructor calls setState with null, so the button
 * has an icon before any state arrives.
 */
#include "presentation/home/cases/filter_bar_mobile.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/icon_button.h"
#include "presentation/home/cases/case_sort_sheet.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/funnel_icon.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {

// caseList must not be null, since its search text is read during construction. The three buttons
// get no icon from makeIconButton's options; two are given one below, and the filter's comes from
// setState.
FilterBarMobile::FilterBarMobile(std::shared_ptr<CaseListBloc> caseList, QWidget *parent)
    : QWidget(parent)
    , m_caseList(std::move(caseList))
    , m_search(new QLineEdit(this))
    , m_filter(makeIconButton({.iconSize = 24,
                               .tooltip = u"Filter"_s,
                               .objectName = u"CaseFilterButton"_s,
                               .fixedSize = {40, 40},
                               .autoRaise = false},
                              this))
    , m_refresh(makeIconButton({.iconSize = 24,
                                .tooltip = u"Refresh (F5)"_s,
                                .objectName = u"CaseRefreshButton"_s,
                                .fixedSize = {40, 40},
                                .autoRaise = false},
                               this))
    , m_newCase(makeIconButton({.iconSize = 24,
                                .tooltip = u"New Case"_s,
                                .objectName = u"NewCaseButton"_s,
                                .fixedSize = {40, 40},
                                .autoRaise = false},
                               this))
{
    setObjectName(u"FilterBarMobile"_s);
    const auto &t = kMyLightTheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_search->setObjectName(u"CaseSearchField"_s);
    m_search->setProperty("variant", u"bare"_s);
    m_search->setPlaceholderText(u"Search cases..."_s);
    m_search->setAccessibleName(u"Search cases"_s);
    m_search->addAction(icon(u"search", t.color(t.secondaryText)), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setFixedHeight(40);
    // The only item that stretches. In a bar 320 wide the three buttons take 120 and the three
    // gaps 6, which leaves 194 for the field.
    row->addWidget(m_search, 1);
    m_refresh->setIcon(icon(u"refresh", t.color(t.primary)));
    m_newCase->setIcon(icon(u"person_add", t.color(t.primary)));
    row->addWidget(m_filter);
    row->addWidget(m_refresh);
    row->addWidget(m_newCase);
    setState(nullptr);

    // The list may still be narrowed by an earlier visit's search.
    m_search->setText(m_caseList->searchText());
    // Connected after the text is put back, so opening the page does not repeat the search; from
    // here on each change of text sends one.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_caseList->add(case_list::SearchTextEvent{text}); });
    connect(m_filter, &QToolButton::clicked, this, &FilterBarMobile::openSheet);
    connect(m_refresh, &QToolButton::clicked, this, &FilterBarMobile::refreshRequested);
    connect(m_newCase, &QToolButton::clicked, this, &FilterBarMobile::newCaseRequested);
}

FilterBarMobile::~FilterBarMobile() = default;

// Null stands for a list that has not loaded and counts as unfiltered. With self and others both
// selected the icon is filled; with only self, or with none, it is the outlined one. m_filled
// keeps the result for isFilterFilled.
void FilterBarMobile::setState(const case_list::CaseListLoadedState *state)
{
    // Filled while every case shows (and before the list has loaded), the lighter icon otherwise.
    m_filled = !state || (state->selectedSources.contains(CaseSource::self) &&
                          state->selectedSources.contains(CaseSource::others));
    const auto &t = kMyLightTheme;
    m_filter->setIcon(m_filled ? icon(u"filter_alt", t.color(t.primary))
                               : outlinedFunnelIcon(t.color(t.primary)));
}

void FilterBarMobile::setRefreshEnabled(bool enabled) { m_refresh->setEnabled(enabled); }

// Builds a new sheet on every press and hands it to the overlay. The sheet shares the case list,
// so choices made there need no way back through this bar.
void FilterBarMobile::openSheet()
{
    auto *overlay = OverlayHost::of(this);
    // Without an overlay host around the bar there is nowhere to show the sheet, so none is
    // created.
    if (!overlay)
        return;
    overlay->showBottomSheet(new GeneralBottomSheet(std::nullopt, new CaseSortSheet(m_caseList)));
}

} // namespace vesparo
