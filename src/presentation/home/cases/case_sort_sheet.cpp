/*
 * Builds the sort and source controls and keeps them in step with the case list's state. Clicks do
 * not set the controls for good: they add an event to the bloc, and `follow` then copies the state
 * back into the radios and chips. It runs once at the end of construction, on each state change,
 * and after a click that toggled a radio or chip.
 */
#include "presentation/home/cases/case_sort_sheet.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/home/cases/case_source_filter_menu.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QPushButton *sortText(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("variant", u"text"_s);
    button->setCursor(Qt::PointingHandCursor);
    // `name()` gives the theme colour as "#rrggbb", which the style sheet can take as it is.
    button->setStyleSheet(u"QPushButton { padding: 0 4px; min-width: 0; color: %1; font-weight: 400; }"_s.arg(
        kMyLightTheme.color(kMyLightTheme.text).name()));
    return button;
}

QPushButton *sourceChip(CaseSource source, QWidget *parent)
{
    auto *chip = new QPushButton(caseSourceLabel(source), parent);
    chip->setProperty("variant", u"chip"_s);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

} // namespace

CaseSortSheet::CaseSortSheet(std::shared_ptr<CaseListBloc> caseList, QWidget *parent)
    : QWidget(parent)
    , m_caseList(std::move(caseList))
    , m_dateRadio(new QRadioButton(this))
    , m_nameRadio(new QRadioButton(this))
    , m_dateText(sortText(u"Sort by date"_s, this))
    , m_nameText(sortText(u"Sort by name"_s, this))
    , m_selfChip(sourceChip(CaseSource::self, this))
    , m_othersChip(sourceChip(CaseSource::others, this))
{
    setObjectName(u"CaseSortSheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(16);
    auto *sortRow = new QHBoxLayout;
    sortRow->setSpacing(4);
    for (auto [radio, text] : {std::pair{m_dateRadio, m_dateText}, std::pair{m_nameRadio, m_nameText}}) {
        // Each radio stands alone: the state, not the group, says which one is on.
        radio->setAutoExclusive(false);
        radio->setCursor(Qt::PointingHandCursor);
        sortRow->addWidget(radio);
        sortRow->addWidget(text);
        sortRow->addSpacing(16);
    }
    sortRow->addStretch(1);
    column->addLayout(sortRow);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(m_selfChip);
    chips->addWidget(m_othersChip);
    chips->addStretch(1);
    column->addLayout(chips);

    connect(m_dateRadio, &QRadioButton::clicked, this, [this] {
        // Choosing the radio that is already on changes nothing.
        const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
        // The check is needed because sending the active key again would flip the direction, as
        // the texts do. Without a loaded state there is no active key, so the event is sent.
        if (!loaded || loaded->sorting.caseListSortingType != CaseListSortingType::date)
            sortBy(CaseListSortingType::date);
        // The click has already toggled the radio, and without auto-exclusion a radio that was on
        // is now off. This sets both radios back to what the state says.
        follow();
    });
    connect(m_nameRadio, &QRadioButton::clicked, this, [this] {
        const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
        if (!loaded || loaded->sorting.caseListSortingType != CaseListSortingType::name)
            sortBy(CaseListSortingType::name);
        follow();
    });
    connect(m_dateText, &QPushButton::clicked, this, [this] { sortBy(CaseListSortingType::date); });
    connect(m_nameText, &QPushButton::clicked, this, [this] { sortBy(CaseListSortingType::name); });
    for (const CaseSource source : {CaseSource::self, CaseSource::others}) {
        connect(chip(source), &QPushButton::clicked, this, [this, source] {
            // Works on a copy, taken before `follow` refreshes `m_sources`. With self and others
            // selected, a click on self sends a list with just others; a click on the last
            // selected source sends an empty list.
            QList<CaseSource> sources = m_sources;
            if (sources.contains(source))
                sources.removeAll(source);
            else
                sources.append(source);
            // Undoes the chip's own toggle, so that it shows the state's selection and not the
            // click.
            follow();
            m_caseList->add(case_list::ChangeSelectedCaseSourcesEvent{std::move(sources)});
        });
    }
    // With `this` as the receiver, the connection ends when the sheet is destroyed, even if the
    // bloc lives on.
    connect(m_caseList.get(), &BlocBase::stateChanged, this, &CaseSortSheet::follow);
    follow();
}

CaseSortSheet::~CaseSortSheet() = default;

QRadioButton *CaseSortSheet::radio(CaseListSortingType key) const
{
    // A key other than date means the name control, here and in `text`.
    return key == CaseListSortingType::date ? m_dateRadio : m_nameRadio;
}

QPushButton *CaseSortSheet::text(CaseListSortingType key) const
{
    return key == CaseListSortingType::date ? m_dateText : m_nameText;
}

QPushButton *CaseSortSheet::chip(CaseSource source) const
{
    return source == CaseSource::self ? m_selfChip : m_othersChip;
}

void CaseSortSheet::sortBy(CaseListSortingType key)
{
    m_caseList->add(case_list::ChangeSortingTypeEvent{key});
}

void CaseSortSheet::follow()
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
    // Without a loaded state the key is empty and equals neither value, so both radios go off; the
    // chips do too, as the sources are then empty.
    const auto key = loaded ? std::optional(loaded->sorting.caseListSortingType) : std::nullopt;
    // `setChecked` does not emit `clicked`, so following the state sends no event back to the
    // bloc.
    m_dateRadio->setChecked(key == CaseListSortingType::date);
    m_nameRadio->setChecked(key == CaseListSortingType::name);
    m_sources = loaded ? loaded->selectedSources : QList<CaseSource>{};
    m_selfChip->setChecked(m_sources.contains(CaseSource::self));
    m_othersChip->setChecked(m_sources.contains(CaseSource::others));
}

} // namespace vesparo
