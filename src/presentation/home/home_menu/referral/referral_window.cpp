/*
 * Shows the referral window: a programme page with buttons to copy or share a code, and a history
 * page grouped by organization. The constructor builds the widgets, asks the bloc for the codes
 * and then listens to its states. Each state passes through onState(), which restyles the copy
 * button, groups the history while that page is shown and ends in rebuildHistory(). The buttons
 * reach a code through withCode(), which ignores presses until codes are loaded. The groups, their
 * order and the selected organization belong together: they are filled in one place and cleared
 * when the user goes back to the programme.
 */
#include "presentation/home/home_menu/referral/referral_window.h"

#include "bloc/referral/referral_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "core/app_config.h"
#include "core/clock.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/repositories/referral_repository.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/drop_down_arrow.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/home/home_menu/referral/referral_share.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace referral;

namespace {

// show() and sizeHint() share this limit, so the width below which the overlay lets the window
// fill its host is also the width below which the window asks for all the room. Change both
// together.
constexpr int kWideWidth = 870;

// The organizations' drop-down: as wide as its longest name, narrower when the window has less room, and
// then the chosen name ends in an ellipsis instead of being cut off.
class OrganizationBox final : public QComboBox {
public:
    explicit OrganizationBox(QWidget *parent)
        : QComboBox(parent)
    {
        setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The least it shrinks to: a few letters of a name.
        setMinimumContentsLength(8);
        // Preferred lets a layout squeeze the box below its full size hint, down to the minimum
        // set above. A Fixed horizontal policy would hold it at the longest name.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    // Draws the frame and arrow first and the label over them. Only the copy of the text in the
    // style option is shortened, to the width the style leaves for the edit field, so the items
    // keep their full names.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

QWidget *stepItem(const QString &title, QStringView iconName, const QString &text, QWidget *parent)
{
    auto *item = new QWidget(parent);
    item->setMaximumWidth(540);
    auto *layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *head = new QHBoxLayout;
    auto *titleLabel = new QLabel(title, item);
    titleLabel->setFont(textFont(text_styles::kLeadBold));
    head->addWidget(titleLabel);
    auto *iconLabel = new QLabel(item);
    iconLabel->setPixmap(icon(iconName, kMyLightTheme.color(kMyLightTheme.primary)).pixmap(20, 20));
    head->addWidget(iconLabel);
    // The stretch takes the spare width, which keeps the icon right beside the title.
    head->addStretch(1);
    layout->addLayout(head);
    auto *body = new QLabel(text, item);
    body->setWordWrap(true);
    body->setProperty("variant", u"secondary"_s);
    layout->addWidget(body);
    return item;
}

// The text is read as HTML, so a caller that passes plain data must escape "<" and "&" first.
QLabel *richLine(const QString &html, QWidget *parent)
{
    auto *label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMaximumWidth(540);
    return label;
}

} // namespace

// Gathers what the window needs from the application scope and the configuration. The repository
// factory captures the results of the two scope calls instead of `scope` itself, so running it
// later does not go back to the scope.
ReferralWindowContext makeReferralWindowContext(AppScope &scope)
{
    const auto &config = AppConfig::instance();
    return ReferralWindowContext{
        .uiBloc = scope.uiBloc(),
        .makeRepository =
            [api = scope.apiProvider(), auth = scope.authRepository()] {
                return std::make_shared<ReferralRepository>(api, auth);
            },
        .clock = scope.clock(),
        .openUrl = [](const QUrl &url) { return openExternalUrl(url); },
        .websiteUrl = config.value(u"website_url"_s),
        .recommendation = config.value(u"referral_message"_s),
    };
}

// `context` is moved into m_context first, so the body must read m_context and not the emptied
// parameter. uiBloc and makeRepository are used without a check and have to be set; openUrl may be
// empty, and then shareCode() opens nothing. Several widget pointers are assigned only in the
// body, which is why the first onState() call comes last.
ReferralWindow::ReferralWindow(ReferralWindowContext context, QWidget *parent)
    : QFrame(parent)
    , m_context(std::move(context))
    , m_title(new QLabel(u"Referral Program"_s, this))
    , m_back(makeIconButton({.icon = u"arrow_back"_s,
                             .color = kMyLightTheme.color(kMyLightTheme.text),
                             .iconSize = 24,
                             .tooltip = u"Back"_s,
                             .accessibleName = u"Back"_s},
                            this))
    , m_close(makeIconButton({.icon = u"close"_s,
                              .color = kMyLightTheme.color(kMyLightTheme.text),
                              .iconSize = 24,
                              .tooltip = u"Close"_s,
                              .accessibleName = u"Close"_s},
                             this))
    , m_views(new QStackedWidget(this))
    , m_menu(new PopupMenuAnchor(this))
{
    setObjectName(u"ReferralWindow"_s);
    setProperty("variant", u"dialog"_s);
    // Every opening puts the timed pop-up off for 30 days.
    m_context.uiBloc->add(ui::SetNextReferralPopupTimeEvent{});
    m_bloc = ReferralBloc::create<ReferralBloc>(m_context.makeRepository(), m_context.clock);
    // The codes are requested before stateChanged is connected below. The direct onState() call at
    // the end of the constructor picks up whatever state the bloc has reached by then.
    m_bloc->add(LoadReferralCodesEvent{});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 24);
    layout->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(m_back);
    // A blank of the back button's size stands in for it on the programme page. showHistory() and
    // showProgramme() swap the two, so the left slot of the row keeps its width.
    m_backPlaceholder = new QWidget(this);
    m_backPlaceholder->setFixedSize(m_back->sizeHint());
    top->addWidget(m_backPlaceholder);
    top->addStretch(1);
    top->addWidget(m_close);
    layout->addLayout(top);
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &ReferralWindow::showProgramme);
    // The route is looked up when the button is clicked, because the window is constructed before
    // it is handed to the overlay. Outside an overlay route the click does nothing.
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });

    m_title->setFont(kMyLightTheme.dialogTitle());
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_views, 1);

    // The programme.
    auto *programme = new QWidget(m_views);
    auto *programmeLayout = new QVBoxLayout(programme);
    programmeLayout->setContentsMargins(0, 0, 0, 0);
    // Only the steps scroll. The copy button and the share row are added to the outer layout, so
    // they stay in view when the window is low.
    auto *scroll = new QScrollArea(programme);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *steps = new QWidget(scroll);
    auto *stepsLayout = new QVBoxLayout(steps);
    stepsLayout->setSpacing(18);
    stepsLayout->setAlignment(Qt::AlignHCenter);
    stepsLayout->addWidget(stepItem(u"1. Get Your Referral Code"_s, u"send",
                                    u"Click the button below to copy your unique referral code."_s, steps));
    stepsLayout->addWidget(stepItem(u"2. Share with Friends"_s, u"link",
                                    u"Send your referral code to friends, colleagues, or anyone who might "
                                    "benefit from our services."_s,
                                    steps));
    stepsLayout->addWidget(
        stepItem(u"3. Earn Rewards"_s, u"card_giftcard",
                 u"Once both you and your referred friend subscribe to a paid plan, you will "
                 "start earning discounts on your future subscriptions!"_s,
                 steps));
    stepsLayout->addWidget(richLine(
        u"For each friend who subscribes, you get <b>$100 off</b> your subscription for one month."_s,
        steps));
    stepsLayout->addWidget(
        richLine(u"Your referred friend also gets <b>$100 off</b> their first subscription."_s, steps));
    m_historyLink =
        richLine(u"To check the referral history, <a href=\"#history\" style=\"color:%1;"
                 " text-decoration:underline\">click here</a>."_s.arg(cssColour(kThemeColours.link)),
                 steps);
    m_historyLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The "#history" target is only a marker: a QLabel does not open links by itself unless told
    // to, and emits linkActivated instead, which switches the page here.
    connect(m_historyLink, &QLabel::linkActivated, this, &ReferralWindow::showHistory);
    stepsLayout->addWidget(m_historyLink);
    stepsLayout->addStretch(1);
    scroll->setWidget(steps);
    programmeLayout->addWidget(scroll, 1);

    m_copy = new QPushButton(icon(u"content_copy", Qt::white), u"Copy Referral Code"_s, programme);
    m_copy->setFixedSize(250, 40);
    m_copy->setCursor(Qt::PointingHandCursor);
    connect(m_copy, &QPushButton::clicked, this, &ReferralWindow::pressCopy);
    programmeLayout->addSpacing(12);
    programmeLayout->addWidget(m_copy, 0, Qt::AlignHCenter);
    programmeLayout->addSpacing(12);
    auto *share = new QHBoxLayout;
    share->addStretch(1);
    auto *shareNow = new QLabel(u"Share Now"_s, programme);
    QFont bold = shareNow->font();
    bold.setBold(true);
    shareNow->setFont(bold);
    share->addWidget(shareNow);
    const std::pair<ReferralShareTarget, std::pair<QStringView, QString>> targets[] = {
        {ReferralShareTarget::facebook, {u"thumb_up", u"Facebook"_s}},
        {ReferralShareTarget::linkedin, {u"work", u"LinkedIn"_s}},
        {ReferralShareTarget::twitter, {u"tag", u"Twitter"_s}},
        {ReferralShareTarget::email, {u"email", u"E-mail"_s}},
    };
    for (const auto &[target, look] : targets) {
        auto *button = makeIconButton({.icon = look.first.toString(),
                                       .color = kMyLightTheme.color(kMyLightTheme.text),
                                       .iconSize = 22,
                                       .tooltip = look.second,
                                       .accessibleName = look.second},
                                      programme);
        // Keyed by the enum's integer value; shareButton() has to use the same cast to find the
        // button.
        m_shareButtons.insert(int(target), button);
        // The target is copied into the lambda because `target` refers to an element of a local
        // array that is gone once the constructor returns.
        connect(button, &QToolButton::clicked, this, [this, t = target] { pressShare(t); });
        share->addWidget(button);
    }
    share->addStretch(1);
    programmeLayout->addLayout(share);
    // The programme must be page 0 and the history page 1: showProgramme(), showHistory() and
    // isHistoryShown() use these numbers.
    m_views->addWidget(programme);

    // The history.
    auto *history = new QWidget(m_views);
    auto *historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    // The order in which pages are added here is a contract with rebuildHistory(): 0 is the
    // spinner, 1 the empty text and 2 the table.
    m_historyStack = new QStackedWidget(history);
    auto *spinnerPage = new QWidget(m_historyStack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new MyCircleLoading(spinnerPage), 0, Qt::AlignCenter);
    m_historyStack->addWidget(spinnerPage);
    m_emptyHistory =
        new QLabel(u"No referrals yet.\nStart sharing your referral code to earn rewards!"_s, m_historyStack);
    m_emptyHistory->setAlignment(Qt::AlignCenter);
    m_historyStack->addWidget(m_emptyHistory);
    auto *listPage = new QWidget(m_historyStack);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(32, 20, 32, 0);
    // The four columns follow the order of the cells that rebuildHistory() appends, so a new
    // column has to be added in both places.
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({u"Date"_s, u"Invitee"_s, u"Status"_s, u"Note"_s});
    m_table = new QTableView(listPage);
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    // The columns share the table's width equally, so long notes wrap instead of widening the
    // table. rebuildHistory() then fits the row heights to the wrapped text.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setMinimumHeight(44);
    m_table->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background: %1; font-weight: bold; border: 1px solid %2; }"_s.arg(
            cssColour(kMyLightTheme.lightGrey), cssColour(kMyLightTheme.disabledGrey)));
    // The vertical header is hidden but still governs row heights, so this is the floor under
    // resizeRowsToContents().
    m_table->verticalHeader()->setMinimumSectionSize(50);
    m_table->setStyleSheet(u"QTableView { gridline-color: %1; border: 1px solid %1; }"_s.arg(
        cssColour(kMyLightTheme.disabledGrey)));
    listLayout->addWidget(m_table, 1);
    m_organizationBox = new OrganizationBox(listPage);
    m_organizationBox->setProperty("variant", u"field"_s);
    addDropDownArrow(m_organizationBox);
    listLayout->addWidget(m_organizationBox, 0, Qt::AlignLeft);
    // activated is emitted only for a choice made by the user, not when rebuildHistory() sets the
    // index. The item's data is the organization's id, the key into m_groups; its text is just the
    // name.
    connect(m_organizationBox, &QComboBox::activated, this, [this](int index) {
        m_selectedOrganization = m_organizationBox->itemData(index).toString();
        rebuildHistory();
    });
    m_historyStack->addWidget(listPage);
    historyLayout->addWidget(m_historyStack);
    m_views->addWidget(history);

    connect(m_bloc.get(), &ReferralBloc::stateChanged, this, &ReferralWindow::onState);
    // Brings the widgets in line with the current state without waiting for a change. It needs the
    // copy button, the history pages, the table and the organization box, so it must stay after
    // all of them.
    onState();
}

// bloc() hands out the shared pointer, so the window may not be its last owner. The bloc is
// therefore closed explicitly instead of relying on the pointer's release.
ReferralWindow::~ReferralWindow()
{
    if (m_bloc)
        m_bloc->close();
}

// Looks for the host of `context` and falls back to the primary one, also when `context` is null
// or has no host. Returns null when there is neither. The window is created only once a host is
// found, so a failed opening does not put the timed pop-up off.
OverlayRoute *ReferralWindow::show(QWidget *context, ReferralWindowContext referral)
{
    auto *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        host = OverlayHost::primary();
    if (!host)
        return nullptr;
    // A narrow window is filled by the referral window, without the dialog's margins.
    return host->showDialog(new ReferralWindow(std::move(referral)), {.fillBelowWidth = kWideWidth});
}

// Derives the size from the surrounding window, or from 1280 by 800 when there is none. The page
// area gets 500, with 160 for the rest and 56 kept free of the host's height. A room of 1280 by
// 800 gives 870 by 660. At a height of 600 the page area is 600 - 56 - 160 = 384 and the window
// 544. At 690 the outer limit decides: 634 instead of 660.
QSize ReferralWindow::sizeHint() const
{
    const QWidget *w = window() && window() != this ? window() : parentWidget();
    const QSize room = w ? w->size() : QSize(1280, 800);
    if (room.width() < kWideWidth)
        return room;
    const int viewHeight = room.height() >= 690 ? 500 : room.height() - 56 - 160;
    return {std::min(kWideWidth, room.width()), std::min(room.height() - 56, viewHeight + 160)};
}

bool ReferralWindow::isHistoryShown() const { return m_views->currentIndex() == 1; }

QToolButton *ReferralWindow::shareButton(ReferralShareTarget target) const
{
    return m_shareButtons.value(int(target));
}

void ReferralWindow::showHistory()
{
    // The page is switched before the history is requested, because onState() groups the rows only
    // while isHistoryShown() is true. A state handled before the switch would leave no groups, and
    // the history would show as empty.
    m_views->setCurrentIndex(1);
    m_title->setText(u"Referral History"_s);
    m_back->show();
    m_backPlaceholder->hide();
    m_bloc->add(LoadReferralHistoryEvent{});
    rebuildHistory();
}

void ReferralWindow::showProgramme()
{
    m_views->setCurrentIndex(0);
    m_title->setText(u"Referral Program"_s);
    m_back->hide();
    m_backPlaceholder->show();
    // Leaving the history forgets its grouping; the next visit builds it again.
    m_groups.clear();
    m_groupOrder.clear();
    // Without a selection, a rebuildHistory() caused by a state that arrives on the programme page
    // stops before it reads the cleared groups.
    m_selectedOrganization.reset();
}

// True only in the loaded state, with no load of the codes running and at least one code present.
// withCode() depends on all of this: it takes the loaded state out of the variant and the first
// code out of the list without further checks.
bool ReferralWindow::codesReady() const
{
    const auto *loaded = std::get_if<ReferralLoadedState>(&m_bloc->state());
    return loaded && !loaded->loadingCodes && !loaded->codes.isEmpty();
}

void ReferralWindow::pressCopy()
{
    withCode(m_copy, [this](const QString &code) { copyCode(code); });
}

void ReferralWindow::pressShare(ReferralShareTarget target)
{
    withCode(shareButton(target), [this, target](const QString &code) { shareCode(target, code); });
}

void ReferralWindow::withCode(QWidget *anchor, std::function<void(const QString &)> use)
{
    if (!codesReady())
        return;
    // The codes are copied, not referenced: the menu's item builder keeps them, and the bloc may
    // have moved to another state by the time it runs.
    const auto codes = std::get<ReferralLoadedState>(m_bloc->state()).codes;
    if (codes.size() == 1) {
        use(codes.first().code);
        return;
    }
    // The menu opens beside the button, its top two button heights above the button's top.
    const QRect at(anchor->mapTo(this, QPoint(anchor->width() + 8, -2 * anchor->height())),
                   QSize(1, anchor->height()));
    SafePopupMenuButton::Config config;
    config.itemBuilder = [codes] {
        QList<PopupMenuEntry> items;
        // The user chooses by organization name, while the value carried to onSelected is the code
        // itself.
        for (const auto &c : codes)
            items << PopupMenuItem{.value = c.code, .text = c.organizationName};
        return items;
    };
    config.onSelected = [use = std::move(use)](const QVariant &value) {
        // An invalid value carries no code, so nothing is copied or shared.
        if (value.isValid())
            use(value.toString());
    };
    m_menu->open(this, at, std::move(config));
}

void ReferralWindow::copyCode(const QString &code)
{
    qDebug().noquote() << u"Copied Code: "_s + code;
    if (auto *clipboard = QApplication::clipboard())
        clipboard->setText(code);
    showSnackBar(this, u"Your referral code is copied to clipboard"_s);
}

void ReferralWindow::shareCode(ReferralShareTarget target, const QString &code)
{
    const QString address =
        referralShareAddress(target, m_context.websiteUrl, m_context.recommendation, code);
    // The address is already percent-encoded. StrictMode takes it as it stands, while the default
    // tolerant mode would try to repair stray characters; malformed text gives an invalid QUrl.
    if (m_context.openUrl)
        m_context.openUrl(QUrl(address, QUrl::StrictMode));
}

// Runs for each state change and once from the constructor. The copy button is only greyed, not
// disabled, until the codes are ready; a press before that ends in withCode(). An empty style
// sheet gives the button its inherited look back.
void ReferralWindow::onState()
{
    const auto &state = m_bloc->state();
    const bool ready = codesReady();
    m_copy->setStyleSheet(
        ready ? QString() : u"QPushButton { background: %1; }"_s.arg(cssColour(kMyLightTheme.disabledGrey)));
    m_copy->setProperty("ready", ready);
    const auto *loaded = std::get_if<ReferralLoadedState>(&state);
    // Any state that holds history while that page is shown regroups the rows, so it also drops
    // the organization chosen in the box.
    if (loaded && !loaded->history.isEmpty() && isHistoryShown()) {
        // A new history selects the first organization again.
        m_groups.clear();
        m_groupOrder.clear();
        for (const auto &r : loaded->history) {
            // QHash keeps no insertion order, so the order of first appearance is recorded
            // separately. The test must come before operator[], which creates the entry. Rows of
            // organizations B, A, B give the order B, A, with two rows under B, and B is selected.
            if (!m_groups.contains(r.organizationId))
                m_groupOrder << r.organizationId;
            m_groups[r.organizationId].append(r);
        }
        m_selectedOrganization = m_groupOrder.isEmpty() ? std::nullopt : std::optional(m_groupOrder.first());
    }
    rebuildHistory();
}

// Picks the history page to show and refills the table and the organization box from the groups.
// It reads m_groups but does not build them, so onState() has to group a new history first.
void ReferralWindow::rebuildHistory()
{
    const auto *loaded = std::get_if<ReferralLoadedState>(&m_bloc->state());
    if (!loaded || loaded->loadingHistory) {
        m_historyStack->setCurrentIndex(0);
        return;
    }
    // History without a matching group also counts as empty here. The selection is tested before
    // it is dereferenced, so the order of the conditions matters.
    if (loaded->history.isEmpty() || !m_selectedOrganization || !m_groups.contains(*m_selectedOrganization)) {
        m_historyStack->setCurrentIndex(1);
        return;
    }
    m_historyStack->setCurrentIndex(2);
    // value() returns a copy, which the const reference keeps alive to the end of the function.
    const auto &rows = m_groups.value(*m_selectedOrganization);
    // Removes the rows but keeps the header labels, which clear() would drop as well.
    m_model->setRowCount(0);
    // A fixed locale keeps the dates looking the same whatever the system's language is.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (const auto &r : rows) {
        QList<QStandardItem *> cells{new QStandardItem(us.toString(r.dateReferred, u"yyyy/MM/dd"_s)),
                                     new QStandardItem(r.inviteeName), new QStandardItem(r.status),
                                     new QStandardItem(r.note)};
        for (auto *cell : cells)
            cell->setTextAlignment(Qt::AlignCenter);
        // The model takes ownership of the cells, so they are not deleted here.
        m_model->appendRow(cells);
    }
    m_table->resizeRowsToContents();
    // The side margins shrink for small windows: a width of 479 gives 20, and 480 gives 32. They
    // are worked out again at each rebuild.
    const QMargins margins(window() && window()->width() < 480 ? 20 : 32, 20,
                           window() && window()->width() < 480 ? 20 : 32, 0);
    if (auto *l = m_table->parentWidget()->layout())
        l->setContentsMargins(margins);
    // With a single organization there is nothing to choose, so the box is hidden, though it is
    // still filled below.
    m_organizationBox->setVisible(m_groupOrder.size() >= 2);
    // Clearing, filling and selecting all change the current index. The blocker keeps the box
    // silent towards listeners until the function returns.
    const QSignalBlocker block(m_organizationBox);
    m_organizationBox->clear();
    for (const auto &id : std::as_const(m_groupOrder)) {
        // Each id in m_groupOrder has at least one row, since onState() adds both together, so
        // first() has an element to return. The id is stored as the item's data for the activated
        // handler.
        m_organizationBox->addItem(m_groups.value(id).first().organizationName, id);
        if (id == *m_selectedOrganization) {
            // The item just added is the last one, so its index is the count less one.
            const int i = m_organizationBox->count() - 1;
            QFont font = m_organizationBox->font();
            font.setBold(true);
            m_organizationBox->setItemData(i, font, Qt::FontRole);
            m_organizationBox->setCurrentIndex(i);
        }
    }
}

} // namespace vesparo
