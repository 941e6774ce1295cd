#include "presentation/home/cases/case_list_actions.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/case_permission/case_permission_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "domain/entities/case_list/case_list_element_entity.h"
#include "presentation/components/alert_dialog_frame.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/cases/share_case_window.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"

#include <QLabel>

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

namespace names = user_event_names;

// Tells the window how its create went, once the list says: made (with all it should have or not: the case
// exists, so sending it again would make a second one), or refused with nothing made. The list takes one
// create at a time, and the window sends one.
void answerCreate(const std::shared_ptr<CaseListBloc> &bloc, CreateCaseWindow::Answered answered)
{
    auto *watch = new QObject(bloc.get());
    QObject::connect(bloc.get(), &BlocBase::stateChanged, watch,
                     [watch, held = bloc.get(), answered = std::move(answered)]() mutable {
                         const auto *s = std::get_if<case_list::CaseListLoadedState>(&held->state());
                         if (!answered || !s || (!s->createCaseSuccess && !s->failedCreateMadeCase))
                             return;
                         const bool taken = s->createCaseSuccess || *s->failedCreateMadeCase;
                         watch->deleteLater();
                         std::exchange(answered, {})(taken);
                     });
}

// The "Notice" of a case held through a group: no buttons; a tap outside or Escape closes it.
class GroupDisconnectNotice final : public AlertDialogFrame {
public:
    GroupDisconnectNotice()
    {
        setObjectName(u"GroupDisconnectNotice"_s);
        const auto &t = kMyLightTheme;
        setTitle(wrappingLabel(u"Notice"_s, 350, t.dialogTitle(), t.color(t.strongText), this));
        setContent(wrappingLabel(
            u"This case is shared with the group. You are unable to disconnect from this case."_s, 350,
            t.bodyMedium(), t.color(t.strongText), this));
    }
};

void trackOn(const std::shared_ptr<UserEventBloc> &events, QStringView eventName, const QString &page)
{
    events->add(TrackGeneralEvent{page, eventName.toString(), std::nullopt});
}

OverlayHost *overlayOf(QWidget *host)
{
    auto *overlay = host ? OverlayHost::of(host) : nullptr;
    return overlay ? overlay : OverlayHost::primary();
}

// A yes-or-no question; "Yes" runs `onYes`, then either answer closes it.
void confirmThen(QWidget *host, const QString &message, std::function<void()> onYes)
{
    auto *overlay = overlayOf(host);
    if (!overlay)
        return;
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    auto *dialog = new WarningDialog(
        message,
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

} // namespace

CaseListActions::CaseListActions(CasesScreenContext context, bool desktop, QWidget *host)
    : QObject(host)
    , m_context(std::move(context))
    , m_desktop(desktop)
    , m_host(host)
    , m_rowMenu(new PopupMenuAnchor(this))
{}

CaseListActions::~CaseListActions() = default;

QString CaseListActions::currentPath() const
{
    return m_context.currentPath ? m_context.currentPath() : QString();
}

void CaseListActions::track(QStringView eventName, const QString &page) const
{
    trackOn(m_context.userEvents, eventName, page);
}

void CaseListActions::openCase(const CaseListElementEntity &entry)
{
    // The router selects the case when its page is entered.
    if (m_context.go)
        m_context.go(u"/home/cases/"_s + entry.id + u"/documents"_s);
}

void CaseListActions::showRowMenu(const CaseListElementEntity &entry, QWidget *view, const QRect &button)
{
    const bool owner = entry.permission.type == PermissionType::owner;
    SafePopupMenuButton::Config config;
    config.itemBuilder = [owner] {
        if (owner) {
            return QList<PopupMenuEntry>{
                PopupMenuItem{.value = kShare, .text = u"Share"_s, .iconName = u"share"_s},
                PopupMenuItem{.value = kDelete, .text = u"Delete"_s, .iconName = u"delete"_s},
            };
        }
        return QList<PopupMenuEntry>{
            PopupMenuItem{.value = kDisconnect, .text = u"Disconnect"_s, .iconName = u"cloud_off"_s},
        };
    };
    // The row as it was when its menu opened: a reload while the menu is open changes nothing here.
    config.onSelected = [this, entry](const QVariant &value) {
        const QString choice = value.toString();
        if (choice == kShare)
            share(entry);
        else if (choice == kDelete)
            deleteCase(entry);
        else if (choice == kDisconnect)
            disconnectCase(entry);
    };
    m_rowMenu->open(view, button, std::move(config));
}

QWidget *CaseListActions::rowMenu() const { return m_rowMenu->menu(); }

void CaseListActions::closeRowMenu() { m_rowMenu->close(); }

void CaseListActions::share(const CaseListElementEntity &entry)
{
    auto *overlay = overlayOf(m_host);
    if (!overlay)
        return;
    const QString page = currentPath();
    track(names::kCaseListShareButtonClicked, page);
    // The window may outlive this screen (a resize swaps its form): its callbacks hold what they use.
    const auto events = m_context.userEvents;
    ShareCaseWindow::Callbacks callbacks{
        .onShared = [events, page] { trackOn(events, names::kCaseShared, page); },
        .onPermissionUpdated = [events, page] { trackOn(events, names::kCaseAccessUpdated, page); },
        .onAccessRemoved = [events, page] { trackOn(events, names::kCaseAccessRemoved, page); },
    };
    // The window's own holder: made for this opening and closed with the window.
    auto *window = new ShareCaseWindow(entry.id, entry.name, m_context.makePermissionBloc(),
                                       m_context.userSettings, m_context.handleError, std::move(callbacks));
    overlay->showDialog(window, OverlayOptions{.barrier = ShareCaseWindow::kBackdrop});
}

void CaseListActions::deleteCase(const CaseListElementEntity &entry)
{
    if (m_desktop)
        track(names::kCaseListDeleteButtonClicked, currentPath());
    confirmThen(m_host, u"Are you sure you want to delete this case?"_s,
                [bloc = m_context.caseList, id = entry.id] { bloc->add(case_list::DeleteCaseEvent{id}); });
}

void CaseListActions::disconnectCase(const CaseListElementEntity &entry)
{
    if (m_desktop)
        track(names::kCaseListDisconnectButtonClicked, currentPath());
    if (entry.permission.type == PermissionType::group) {
        if (auto *overlay = overlayOf(m_host))
            overlay->showDialog(new GroupDisconnectNotice);
        return;
    }
    confirmThen(m_host, u"Are you sure you want to disconnect from this shared case?"_s,
                [bloc = m_context.caseList, id = entry.id, permissionId = entry.permission.id] {
                    bloc->add(case_list::DisconnectCaseEvent{id, permissionId});
                });
}

void CaseListActions::newCase()
{
    auto *overlay = overlayOf(m_host);
    if (!overlay)
        return;
    track(names::kCaseListCreateCaseButtonClicked, currentPath());
    // The organizations are otherwise loaded only by the organization and subscription pages: without
    // this a user who came straight to the cases page would have none to choose from.
    m_context.userSettings->add(LoadUserOrganizationsEvent{});
    auto *window = new CreateCaseWindow(
        m_context.userSettings,
        [bloc = m_context.caseList](const QString &firstName, const QString &lastName,
                                    const QString &organizationId, CreateCaseWindow::Answered answered) {
            answerCreate(bloc, std::move(answered));
            bloc->add(case_list::CreateCaseEvent{firstName, lastName, organizationId});
        },
        m_context.drafts);
    overlay->showDialog(window);
}

} // namespace vesparo
