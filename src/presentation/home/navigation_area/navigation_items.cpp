/*
 * Turns a fixed table of entries into a scrolling column of NavButtons and keeps them in step with
 * three sources: the router's location, the user settings and the case list. A change in one of
 * them runs refresh(), which recomputes visibility, selection and the open case's line from
 * scratch, so the order of the signals does not matter. A click goes to activate(), which
 * navigates or calls one of the actions given by the owner. Selection is not set on a click; it
 * follows from the location once the router reports it.
 */
#include "presentation/home/navigation_area/navigation_items.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "route/app_router.h"
#include "utils/my_light_theme.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

// The open case under "Cases": indented, marked by a bar in the brand colour at its left edge.
class SelectedCaseLine final : public QWidget {
public:
    explicit SelectedCaseLine(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"SelectedCaseLine"_s);
        setFixedHeight(32);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QString name() const { return m_name; }
    void setName(const QString &name)
    {
        m_name = name;
        // The painted name may be elided, so the tooltip carries it in full.
        setToolTip(name);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &t = kMyLightTheme;
        QPainter p(this);
        // The bar starts at 10 + 22 / 2 = 21, under the centre of the icons. The text starts at 21
        // + 13 = 34 and ends 8 px before the right edge, as width - 21 - 21 is its width.
        const int indent = NavButton::kIconLeft + NavButton::kIconSize / 2;
        p.fillRect(QRect(indent, 4, 3, height() - 8), t.color(t.primary));
        QFont f = font();
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(t.color(t.primary));
        const QRect textRect(indent + 13, 0, width() - indent - 21, height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_name, Qt::ElideRight, textRect.width()));
    }

private:
    QString m_name;
};

namespace {

// `go` navigates to the entry's path and `documentation` opens the browser; the other three call
// the matching function in NavigationActions, if it is set.
enum class Action { go, referral, documentation, support, userSettings };

// One row of the fixed table. Buttons and click handlers keep pointers or references to rows, so
// rows must live as long as the program.
struct EntryDef {
    // The views do not own their text; they must refer to string literals.
    QStringView label;
    QStringView icon;
    bool UserModulesEntity::*module; // null: always shown (or shown when its action is given)
    Action action;
    QStringView path; // the area it selects and goes to; empty for entries that only act
};

// In this order.
const EntryDef kEntries[] = {
    {u"Cases", u"people", &UserModulesEntity::cases, Action::go, u"/home/cases"},
    {u"Documents", u"folder_open", &UserModulesEntity::documents, Action::go, u"/home/documents"},
    {u"Research", u"menu_book", &UserModulesEntity::research, Action::go, u"/home/research"},
    {u"Groups", u"groups", &UserModulesEntity::groups, Action::go, u"/home/groups"},
    {u"Organizations", u"business", &UserModulesEntity::organizations, Action::go, u"/home/organizations"},
    {u"Subscription", u"paid", &UserModulesEntity::subscription, Action::go, u"/home/subscription"},
    {u"Referral Program", u"card_giftcard", &UserModulesEntity::referral, Action::referral, {}},
    {u"Documentation", u"school", nullptr, Action::documentation, {}},
    {u"Support", u"support", nullptr, Action::support, {}},
    {u"User Settings", u"settings", nullptr, Action::userSettings, {}},
};

} // namespace

// Ties a button to its table row. The button belongs to the column widget, not to this struct.
struct NavigationItems::Entry {
    const EntryDef *def;
    NavButton *button;
};

NavigationItems::NavigationItems(AppRouter &router, std::shared_ptr<UserSettingsBloc> userSettings,
                                 std::shared_ptr<CaseListBloc> caseList, NavigationActions actions,
                                 bool expanded, QWidget *parent)
    : QScrollArea(parent)
    , m_router(router)
    , m_userSettings(std::move(userSettings))
    , m_caseList(std::move(caseList))
    , m_actions(std::move(actions))
    , m_expanded(expanded)
{
    setObjectName(u"NavigationItems"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    for (const auto &def : kEntries) {
        // Decided once, at construction: setting the action later would not bring the entry back.
        if (def.action == Action::userSettings && !m_actions.userSettings)
            continue;
        auto *button = new NavButton(def.label.toString(), def.icon.toString(), column);
        button->setExpanded(m_expanded);
        layout->addWidget(button);
        m_entries.push_back({&def, button});
        // Capturing `def` by reference is valid after the loop because it names an element of the
        // static table, not a loop copy. activate() reads only the row, hence the null button.
        connect(button, &NavButton::clicked, this, [this, &def] { activate({&def, nullptr}); });
        // The line is added directly after the "Cases" button, so its place follows that row if
        // the table is reordered.
        if (def.path == u"/home/cases") {
            m_caseLine = new SelectedCaseLine(column);
            layout->addWidget(m_caseLine);
        }
    }
    layout->addStretch(1);
    // The column was created without a parent; from here on the scroll area owns it.
    setWidget(column);

    connect(&m_router, &AppRouter::navigated, this, &NavigationItems::refresh);
    connect(m_userSettings.get(), &BlocBase::stateChanged, this, &NavigationItems::refresh);
    connect(m_caseList.get(), &BlocBase::stateChanged, this, &NavigationItems::refresh);
    refresh();
}

// Defined here because destroying m_entries needs the complete Entry type, which the header only
// declares.
NavigationItems::~NavigationItems() = default;

void NavigationItems::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    for (const auto &entry : m_entries)
        entry.button->setExpanded(expanded);
    // The case line depends on m_expanded as well, so it has to be worked out again.
    refresh();
}

void NavigationItems::refresh()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_userSettings->state());
    // Until settings are loaded, a default-constructed UserModulesEntity decides which modules are
    // shown.
    const UserModulesEntity modules = settings ? settings->modules : UserModulesEntity{};
    const QString location = m_router.location();
    for (const auto &entry : m_entries) {
        const EntryDef &def = *entry.def;
        // The null test must come first: applying a null member pointer would be undefined
        // behaviour.
        entry.button->setVisible(!def.module || modules.*def.module);
        // A prefix match keeps an area selected on its inner pages: "/home/cases/7" selects
        // "Cases". The isEmpty() test is needed because each location starts with an empty path,
        // which would select all entries that only act.
        entry.button->setSelected(!def.path.isEmpty() && location.startsWith(def.path));
    }
    if (m_caseLine) {
        const auto *cases = std::get_if<case_list::CaseListLoadedState>(&m_caseList->state());
        // `cases` is tested before selectedCase is read, and the name below is read only when
        // `show` is true, so neither is dereferenced while absent.
        const bool show = m_expanded && modules.cases && location.startsWith(u"/home/cases"_s) && cases &&
                          cases->selectedCase;
        m_caseLine->setName(show ? cases->selectedCase->name : QString());
        m_caseLine->setVisible(show);
    }
}

void NavigationItems::activate(const Entry &entry)
{
    // The row is in the static table, so this reference stays valid even if the list is deleted
    // during the action.
    const EntryDef &def = *entry.def;
    // The actions may navigate or open a dialog that outlives this list; `afterTap` may delete it.
    const NavigationActions actions = m_actions;
    switch (def.action) {
    case Action::go:
        // An exact comparison, unlike the prefix match in refresh(): from "/home/cases/7" a tap on
        // "Cases" goes back to "/home/cases", while on "/home/cases" itself nothing is navigated.
        // `afterTap` runs either way.
        if (m_router.location() != def.path)
            m_router.go(def.path.toString());
        break;
    case Action::referral:
        if (actions.referral)
            actions.referral();
        break;
    case Action::documentation:
        NavigationDialogService::openDocumentation();
        break;
    case Action::support:
        if (actions.support)
            actions.support();
        break;
    case Action::userSettings:
        if (actions.userSettings)
            actions.userSettings();
        break;
    }
    if (actions.afterTap)
        actions.afterTap();
}

QList<NavButton *> NavigationItems::entries() const
{
    QList<NavButton *> shown;
    for (const auto &entry : m_entries) {
        // isHidden() tells whether the button itself was hidden, not whether it is on screen, so
        // the result is right even before the list's window is shown.
        if (!entry.button->isHidden())
            shown << entry.button;
    }
    return shown;
}

NavButton *NavigationItems::entry(const QString &label) const
{
    // Searches hidden entries too, so a button found here may not be among entries(). An unknown
    // label gives null.
    for (const auto &entry : m_entries) {
        if (entry.button->label() == label)
            return entry.button;
    }
    return nullptr;
}

QString NavigationItems::selectedCaseName() const
{
    return m_caseLine && !m_caseLine->isHidden() ? m_caseLine->name() : QString();
}

} // namespace vesparo
