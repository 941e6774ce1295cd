/*
 * Shows one team's members and turns what the user does there into events for the shared settings
 * bloc, without changing any data itself. The constructor builds every row once; setInputs then
 * refreshes texts, visibility and enabled state from a fresh snapshot, and the handlers read that
 * same snapshot when something is clicked. Removing and leaving go through a yes-or-no question
 * first, while inviting waits for inviteAnswered before the input is emptied. The sharing switch
 * and the access window depend on m_hadPermission, which remembers across refreshes whether a
 * grant was known to be absent.
 */
#include "presentation/home/organizations/team_page.h"

#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/member_item.h"
#include "presentation/components/member_item_delegate.h"
#include "presentation/components/multi_email_input.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/groups/import_organization_window.h"
#include "presentation/home/organizations/member_list_model.h"
#include "presentation/home/organizations/team_switch.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Edits the access of the group's grant of all cases and sends the edit; nothing when the window is
// closed otherwise. The holder is held here: the page may go while the window is open.
QCoro::Task<> editAllCasesAccess(QPointer<QWidget> context, std::shared_ptr<UserSettingsBloc> bloc,
                                 QString permissionId, AccessEntity access)
{
    // The parameters are taken by value so they live in the coroutine while the window is open.
    // openAccessControl drops the returned task, so an exception that got past this block would
    // reach nobody.
    try {
        auto shown = showAccessControlWindow(context, access);
        const std::optional<AccessEntity> edited = co_await std::move(shown);
        if (edited)
            bloc->add(UpdateAllCasesPermissionEvent{permissionId, *edited, access});
    } catch (...) {
        // The window's own failure: nothing was sent.
    }
}

// Shows a yes-or-no question over `context`'s window; "Yes" runs `onYes`.
void askThen(QWidget *context, const QString &question, std::function<void()> onYes)
{
    // With no overlay to show it on, the question is not asked and `onYes` never runs, so nothing
    // is sent without a confirmation.
    auto *overlay = OverlayHost::of(context);
    if (!overlay)
        return;
    // Both callbacks are made before showDialog returns the route they must close, so they share a
    // holder that is filled in afterwards. The QPointer inside turns null if the route is
    // destroyed first, for instance by something `onYes` sets off, and pop is then skipped.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    auto *dialog = new WarningDialog(
        question,
        [route] {
            if (*route)
                (*route)->pop(false);
        },
        [route, onYes = std::move(onYes)] {
            onYes();
            if (*route)
                (*route)->pop(true);
        });
    *route = overlay->showDialog(dialog);
}

// An entry with no user id counts as not joined. `removable` depends on the viewer alone, so an
// owner's own row has it too when the owner is looking; confirmRemove is what turns that row down.
MemberItem rowOf(const TeamMemberEntry &m, bool viewerIsOwner)
{
    return MemberItem{.name = m.name,
                      .email = m.email,
                      .joined = !m.userId.isEmpty(),
                      .owner = m.role == MemberRole::owner,
                      .pending = m.status == MemberStatus::pending,
                      .removable = viewerIsOwner};
}

} // namespace

// Members are initialised in the order the class declares them, so m_inviteRow, m_leaveRow and
// m_shareRow must stay declared ahead of the widgets created inside them.
TeamPage::TeamPage(TeamKind kind, TeamScreenContext context, QString teamId, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_context(std::move(context))
    , m_teamId(std::move(teamId))
    , m_header(new QLabel(this))
    , m_import(new QPushButton(icon(u"input", kMyLightTheme.color(kMyLightTheme.primary)), u"Import"_s, this))
    , m_list(new QListView(this))
    , m_model(new MemberListModel(this))
    , m_delegate(new MemberItemDelegate(this))
    , m_inviteRow(new QWidget(this))
    , m_emails(new MultiEmailInput({}, u"Enter emails separated by commas"_s, m_inviteRow))
    , m_invite(new QPushButton(u"Invite"_s, m_inviteRow))
    , m_leaveRow(new QWidget(this))
    , m_leave(
          new QPushButton(icon(u"close", kMyLightTheme.color(kMyLightTheme.error)), u"Leave"_s, m_leaveRow))
    , m_shareRow(new QWidget(this))
    , m_switch(new TeamSwitch(m_shareRow))
    , m_accessControl(new QToolButton(m_shareRow))
{
    setObjectName(u"TeamPage"_s);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *headerRow = new QHBoxLayout;
    m_header->setObjectName(u"MembersHeader"_s);
    m_header->setFont(textFont(text_styles::kLeadSemiBold));
    setForeground(m_header, t.color(t.strongText));
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    m_import->setObjectName(u"ImportButton"_s);
    m_import->setProperty("variant", u"text"_s);
    m_import->setCursor(Qt::PointingHandCursor);
    m_import->hide();
    headerRow->addWidget(m_import);
    column->addLayout(headerRow);

    m_list->setObjectName(u"MemberList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    // Without tracking, the viewport gets mouse moves only while a button is held, and rows could
    // not react to the pointer passing over them.
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setProperty("variant", u"clear"_s);
    column->addWidget(m_list, 1);

    auto *inviteLayout = new QHBoxLayout(m_inviteRow);
    inviteLayout->setContentsMargins(0, 0, 0, 0);
    inviteLayout->setSpacing(10);
    m_emails->setObjectName(u"InviteEmails"_s);
    inviteLayout->addWidget(m_emails, 1);
    m_invite->setObjectName(u"InviteButton"_s);
    m_invite->setMinimumSize(96, 40);
    m_invite->setCursor(Qt::PointingHandCursor);
    inviteLayout->addWidget(m_invite, 0, Qt::AlignTop);
    column->addWidget(m_inviteRow);

    auto *leaveLayout = new QHBoxLayout(m_leaveRow);
    leaveLayout->setContentsMargins(0, 0, 0, 0);
    m_leave->setObjectName(u"LeaveButton"_s);
    m_leave->setProperty("variant", u"outlined"_s);
    m_leave->setMinimumSize(110, 36);
    m_leave->setCursor(Qt::PointingHandCursor);
    leaveLayout->addStretch(1);
    leaveLayout->addWidget(m_leave);
    leaveLayout->addStretch(1);
    column->addWidget(m_leaveRow);

    auto *shareLayout = new QHBoxLayout(m_shareRow);
    shareLayout->setContentsMargins(0, 4, 0, 0);
    shareLayout->setSpacing(8);
    shareLayout->addStretch(1);
    m_switch->setObjectName(u"ShareAllCasesSwitch"_s);
    shareLayout->addWidget(m_switch);
    auto *shareLabel = new QLabel(u"Share all my cases with this group"_s, m_shareRow);
    shareLabel->setObjectName(u"ShareAllCasesLabel"_s);
    shareLayout->addWidget(shareLabel);
    m_accessControl->setObjectName(u"AccessControlButton"_s);
    m_accessControl->setIcon(icon(u"settings", t.color(t.primary)));
    m_accessControl->setIconSize(QSize(20, 20));
    m_accessControl->setToolTip(u"Access Control"_s);
    m_accessControl->setCursor(Qt::PointingHandCursor);
    m_accessControl->setAutoRaise(true);
    shareLayout->addWidget(m_accessControl);
    m_shareRow->hide();
    column->addWidget(m_shareRow);

    // The row number is enough to find the member because setInputs fills the model in the same
    // order as m_inputs.members; sorting or filtering the model would break that.
    connect(m_delegate, &MemberItemDelegate::removeRequested, this,
            [this](const QModelIndex &index) { confirmRemove(index.row()); });
    // The last reported list is kept because invite sends it, not the text in the field, and
    // updateInvite counts it for the button's label.
    connect(m_emails, &MultiEmailInput::validationChanged, this,
            [this](bool valid, const QStringList &emails) {
                m_hasValidEmails = valid;
                m_validEmails = emails;
                updateInvite();
            });
    connect(m_invite, &QPushButton::clicked, this, &TeamPage::invite);
    connect(m_leave, &QPushButton::clicked, this, &TeamPage::confirmLeave);
    connect(m_import, &QPushButton::clicked, this, &TeamPage::openImport);
    // `clicked` comes only from the user, whereas `toggled` would also fire when setSwitchValue
    // sets the switch from code and would send a share or unshare event on a mere refresh.
    connect(m_switch, &QAbstractButton::clicked, this, &TeamPage::onSwitchClicked);
    connect(m_accessControl, &QToolButton::clicked, this, &TeamPage::openAccessControl);
    // Gives the widgets a consistent state before the first real data: no members and not an
    // owner. Since grantsSettled defaults to true, this call also stores false in m_hadPermission,
    // which has to be undone.
    setInputs({});
    // That was the page's own empty start, not a build of the group: a grant present at the first real
    // build was there all along and asks for nothing.
    m_hadPermission.reset();
    // Addresses a refused session took away from this team's page come back for the same user.
    if (m_context.drafts) {
        // The destructor writes one finished address per line and the unfinished text last, so
        // "ann\nbob\nca" gives back ann and bob as addresses and "ca" as typed text. Splitting
        // even an empty string yields one element, so takeLast has something to take.
        if (auto kept = m_context.drafts->takeText(draftKey())) {
            QStringList lines = kept->split(u'\n');
            const QString typed = lines.takeLast();
            m_emails->restore(lines, typed);
        }
    }
}

TeamPage::~TeamPage()
{
    // Taken away by a sign-out: a refused session keeps what was typed for the same user (one the user
    // asked for drops it). Left by the user, the page's input goes as it always did.
    const bool signedIn = m_context.currentUserId && m_context.currentUserId();
    // An absent or empty currentUserId counts as signed out. The input can still be read below
    // because QWidget deletes the children only after this body has run.
    if (!m_context.drafts || signedIn)
        return;
    // The field's text is appended even when it is empty: the constructor takes the last line as
    // typed text and would otherwise turn the last finished address back into it.
    QStringList lines = m_emails->emails();
    lines << m_emails->field()->text();
    const bool empty = m_emails->emails().isEmpty() && m_emails->field()->text().isEmpty();
    m_context.drafts->keepText(draftKey(), empty ? QString() : lines.join(u'\n'));
}

QString TeamPage::draftKey() const
{
    // Group 7 gives "group/7/invite". The kind is part of the key so that an organization and a
    // group with the same id do not share a draft. The constructor and the destructor must build
    // the same key, or nothing comes back.
    return (m_kind == TeamKind::organization ? u"organization/"_s : u"group/"_s) + m_teamId + u"/invite"_s;
}

void TeamPage::setInputs(Inputs inputs)
{
    // Stored before anything else, since updateInvite and the click handlers read m_inputs and not
    // the argument.
    m_inputs = std::move(inputs);
    const bool owner = m_inputs.isOwner;
    const bool group = m_kind == TeamKind::group;
    m_header->setText(u"Members ("_s + QString::number(m_inputs.members.size()) + u')');
    m_import->setVisible(group && owner);

    // Rows and addresses are collected in one pass in member order, which confirmRemove relies on
    // to map a row back to its member.
    QList<MemberItem> rows;
    QStringList addresses;
    rows.reserve(m_inputs.members.size());
    for (const auto &m : m_inputs.members) {
        rows << rowOf(m, owner);
        addresses << m.email;
    }
    m_model->setItems(std::move(rows));

    // Exactly one of the two rows is meant for the viewer: an owner can invite but not leave from
    // here, anyone else can leave but not invite.
    m_inviteRow->setVisible(owner);
    m_leaveRow->setVisible(!owner);
    m_emails->setExcludedEmails(addresses);
    m_emails->setInputEnabled(!m_inputs.loading);
    m_leave->setEnabled(!m_inputs.loading);
    updateInvite();

    m_shareRow->setVisible(group && owner);
    const bool hasPermission = m_inputs.allCasesPermission.has_value();
    // While an operation runs the switch keeps the value last set, so a value just switched stays.
    if (!m_inputs.loading)
        setSwitchValue(hasPermission);
    m_switch->setEnabled(!m_inputs.loading);
    m_accessControl->setEnabled(hasPermission && !m_inputs.loading);
    // A grant that has just appeared (sharing was switched on) asks at once for its access level, once
    // the page shows it. "No grant" counts only from the service's answer or from the user's own switch:
    // before the opening loads settle it may be a stale list, and the answer's grant is no new one.
    if (group && owner && m_hadPermission == false && hasPermission)
        QTimer::singleShot(0, this, &TeamPage::openAccessControl);
    // Three states matter: unknown, known absent and present. If the opening list has no grant and
    // is unsettled, the value stays unknown, and a grant in the answer then opens no window,
    // because an empty optional does not equal false. After a settled "no grant" stores false, the
    // next grant does open it. Storing comes after the comparison, which needs the previous value.
    if (m_inputs.grantsSettled || hasPermission)
        m_hadPermission = hasPermission;
}

// The value is kept beside the widget because a click flips the widget before any handler runs;
// m_switchValue is what a rejected click goes back to.
void TeamPage::setSwitchValue(bool on)
{
    m_switchValue = on;
    m_switch->setChecked(on);
}

void TeamPage::onSwitchClicked(bool on)
{
    // The switch has already flipped when this is called, so ignoring the click means setting it
    // back.
    if (m_inputs.loading) {
        m_switch->setChecked(m_switchValue);
        return;
    }
    // Set ahead of the service's answer. Refreshes that arrive with `loading` on leave it alone,
    // and the first one without `loading` replaces it with whether a grant really exists, which
    // also undoes it after a failure.
    setSwitchValue(on);
    // The test is whether the optional is empty, not whether it holds false. Switching on before
    // the loads settle shows the user saw no grant, so the one that follows counts as new and
    // opens the access window.
    if (on && !m_hadPermission)
        m_hadPermission = false;
    // Sharing needs just the group's id, but unsharing names the grant by its own id, so with no
    // grant in the inputs nothing is sent.
    if (on)
        m_context.userSettings->add(ShareAllCasesPermissionToGroupEvent{m_teamId});
    else if (m_inputs.allCasesPermission)
        m_context.userSettings->add(UnshareAllCasesPermissionFromGroupEvent{m_inputs.allCasesPermission->id});
}

void TeamPage::updateInvite()
{
    // The count appears from two addresses up: one gives "Invite", three give "Invite (3)".
    const int n = int(m_validEmails.size());
    m_invite->setText(n >= 2 ? u"Invite ("_s + QString::number(n) + u')' : u"Invite"_s);
    m_invite->setEnabled(m_hasValidEmails && !m_inputs.loading && !m_inviting);
}

void TeamPage::invite()
{
    // The method is public and can be called without a click, so the button's state serves as the
    // single check for valid addresses, no loading and no invitation under way.
    if (!m_invite->isEnabled())
        return;
    const QStringList emails = m_validEmails;
    // Raised before the event goes out, so that a second press is blocked and an answer arriving
    // while `add` still runs is recognised by inviteAnswered.
    m_inviting = true;
    updateInvite();
    m_context.userSettings->add(TeamEvents{m_kind}.invite(m_teamId, emails));
}

void TeamPage::inviteAnswered(bool accepted)
{
    // Reads and clears the flag in one step, so an answer to an invitation this page did not send,
    // or a second answer, leaves the typed addresses alone.
    if (!std::exchange(m_inviting, false))
        return;
    if (!accepted) {
        updateInvite();
        return;
    }
    // The stored list and flag are reset by hand as well, so the button is right whether or not
    // clearing the input reports a change.
    m_emails->clearEmails();
    m_validEmails.clear();
    m_hasValidEmails = false;
    updateInvite();
}

void TeamPage::confirmRemove(int row)
{
    // The row comes from a view index, which is -1 when invalid, and the list may have shrunk
    // since the row was drawn.
    if (!m_inputs.isOwner || row < 0 || row >= m_inputs.members.size())
        return;
    const auto &member = m_inputs.members.at(row);
    if (member.role == MemberRole::owner)
        return;
    // The event is built now with the member's id, and the bloc is held by the callback. A refresh
    // that reorders the members, or the page going away, cannot change who is removed when "Yes"
    // is pressed.
    askThen(this, teamTexts(m_kind).removeQuestion,
            [bloc = m_context.userSettings, event = TeamEvents{m_kind}.remove(m_teamId, member.id)] {
                bloc->add(event);
            });
}

void TeamPage::confirmLeave()
{
    // currentUserId may be an unset function, which counts as nobody signed in.
    const auto userId = m_context.currentUserId ? m_context.currentUserId() : std::nullopt;
    if (!userId)
        return;
    const auto &members = m_inputs.members;
    // Leaving is addressed by the membership's id, while the session knows just the user's id, so
    // the user's own entry is looked up first. Without one there is nothing to leave.
    const auto own =
        std::find_if(members.cbegin(), members.cend(), [&](const auto &m) { return m.userId == *userId; });
    if (own == members.cend())
        return;
    askThen(this, teamTexts(m_kind).leaveQuestion,
            [bloc = m_context.userSettings, event = TeamEvents{m_kind}.leave(m_teamId, own->id)] {
                bloc->add(event);
            });
}

void TeamPage::openImport()
{
    if (m_kind != TeamKind::group || !m_inputs.isOwner)
        return;
    // The group screen's own opening loads do not include organizations, so they are asked for
    // here.
    m_context.userSettings->add(LoadUserOrganizationsEvent{});
    auto *overlay = OverlayHost::of(this);
    if (!overlay)
        return;
    QStringList addresses;
    for (const auto &m : m_inputs.members)
        addresses << m.email;
    overlay->showDialog(new ImportOrganizationWindow(m_teamId, addresses, m_context));
}

void TeamPage::openAccessControl()
{
    // Checked here and not only through the button, because setInputs also calls this from a
    // timer, and by then the grant may have gone or an operation may have started.
    if (!m_inputs.allCasesPermission || m_inputs.loading)
        return;
    // Id and access are copied into the coroutine, so a later setInputs can replace m_inputs while
    // the window is open. The access it started from is sent along with the edited one. Dropping
    // the returned task does not stop the coroutine.
    editAllCasesAccess(QPointer<QWidget>(this), m_context.userSettings, m_inputs.allCasesPermission->id,
                       m_inputs.allCasesPermission->access);
}

} // namespace vesparo
