/*
 * Keeps what a user typed but did not save, and offers it back after a refused session. Auth state
 * changes decide how long drafts live: they set the owner, keep the drafts across an expired
 * session and clear them on a wanted sign-out or another user's sign-in. Sections and contact
 * sheets also get an entry in the list of places, which drives the return question and the
 * unsaved-work check; plain texts and chats stay out of it. The return question leads to the
 * latest place and, for a section, leaves a key that the report page collects through
 * `takeReopen`.
 */
#include "presentation/home/drafts/unsaved_drafts.h"

#include "bloc/auth/auth_bloc.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"

#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QString kKeeperName = u"unsavedDraftsHolder"_s;

// The highest window open above `below` (above nothing: the highest one), veils aside: they lift by
// themselves, and what opens meanwhile waits beneath them.
OverlayRoute *coveringRoute(const OverlayHost &host, const OverlayRoute *below)
{
    const auto open = host.routes();
    // With routes A, B, C and `below` = A, `from` is 1, so C is looked at first, then B. A `below`
    // no longer in the list gives -1 + 1 = 0, which the next test takes as "nothing covers it".
    const qsizetype from = below ? open.indexOf(below) + 1 : 0;
    if (below && from == 0)
        return nullptr;
    for (qsizetype i = open.size() - 1; i >= from; --i) {
        if (open.at(i)->kind() != OverlayKind::Veil)
            return open.at(i);
    }
    return nullptr;
}

// Holds the shared keeper as a child of the router, which lives as long as the window.
class UnsavedDraftsHolder final : public QObject {
public:
    // The router is parent of the holder, while the keeper itself gets no QObject parent: the
    // shared pointer owns it, and a parent would delete it a second time.
    UnsavedDraftsHolder(std::shared_ptr<AuthBloc> auth, AppRouter &router)
        : QObject(&router)
        , drafts(std::make_shared<UnsavedDrafts>(std::move(auth), &router))
    {
        setObjectName(kKeeperName);
    }

    std::shared_ptr<UnsavedDrafts> drafts;
};

} // namespace

std::shared_ptr<UnsavedDrafts> UnsavedDrafts::of(AppRouter &router, std::shared_ptr<AuthBloc> auth)
{
    // The holder class has no Q_OBJECT, so the type filter is that of a plain QObject and the name
    // alone singles it out. No other direct child of the router may carry that name.
    auto *holder = router.findChild<UnsavedDraftsHolder *>(kKeeperName, Qt::FindDirectChildrenOnly);
    // `auth` matters on the first call for a router; later calls return the existing keeper and
    // ignore it.
    if (!holder)
        holder = new UnsavedDraftsHolder(std::move(auth), router);
    return holder->drafts;
}

UnsavedDrafts::UnsavedDrafts(std::shared_ptr<AuthBloc> auth, AppRouter *router, QObject *parent)
    : QObject(parent)
    , m_auth(std::move(auth))
    , m_router(router)
{
    connect(m_auth.get(), &BlocBase::stateChanged, this, &UnsavedDrafts::onAuthState);
    // The signal reports later changes only, so a user who is already signed in is made the owner
    // here.
    onAuthState();
}

UnsavedDrafts::~UnsavedDrafts() = default;

void UnsavedDrafts::onAuthState()
{
    const auto &state = m_auth->state();
    if (const auto *in = std::get_if<AuthLoggedInState>(&state)) {
        // Also true when there is no owner yet. If user A's session expired and B signs in, A's
        // drafts and the pending return go; if A comes back, both stay.
        if (m_owner != in->userId) {
            m_sections.clear();
            m_contacts.clear();
            m_texts.clear();
            m_chats.clear();
            m_places.clear();
            m_reopen.reset();
            m_returnPending = false;
        }
        m_owner = in->userId;
        // A signed-in state may arrive before the user's settings are loaded; the return then
        // stays pending for a later state. Resetting the flag first keeps further signed-in states
        // from announcing it again.
        if (in->isUserSettingsLoaded && m_returnPending) {
            m_returnPending = false;
            // After the sign-in has taken the user to the home pages.
            if (!m_places.isEmpty())
                QTimer::singleShot(0, this, [this] { announceReturn(); });
        }
        return;
    }
    const auto *out = std::get_if<AuthLoggedOutState>(&state);
    // States that are neither signed in nor signed out leave the drafts and their owner as they
    // are.
    if (!out)
        return;
    // A refused session keeps them for its user's next sign-in; a sign-out the user asked for ends them.
    if (out->sessionExpired) {
        // The owner stays set, so editors torn down after this state change can still hand in
        // their drafts.
        m_returnPending = true;
    } else {
        m_sections.clear();
        m_contacts.clear();
        m_texts.clear();
        m_chats.clear();
        m_places.clear();
        m_reopen.reset();
        // With no owner, the keep functions store nothing, so an editor that goes away after a
        // wanted sign-out cannot bring its draft back.
        m_owner.reset();
        m_returnPending = false;
    }
}

bool UnsavedDrafts::ownedBySignedInUser() const
{
    // False while signed out even though the owner is still known: drafts can be put in then, but
    // not taken out.
    const auto *in = std::get_if<AuthLoggedInState>(&m_auth->state());
    return in && m_owner && in->userId == *m_owner;
}

void UnsavedDrafts::remember(const Place &place)
{
    // Removing first keeps each place once and moves it to the end: A, B becomes B, A when A is
    // kept again. `announceReturn` relies on the last one being the latest.
    m_places.removeAll(place);
    m_places.append(place);
}

void UnsavedDrafts::forget(const Place &place) { m_places.removeAll(place); }

void UnsavedDrafts::keepSection(const SectionKey &key, SectionDraft draft)
{
    if (!m_owner)
        return;
    remember({key.caseId, key.reportId, key.header});
    // A known key gets its draft replaced where it stands; the order of this list carries no
    // meaning, unlike that of `m_places`.
    for (auto &entry : m_sections) {
        if (entry.first == key) {
            entry.second = std::move(draft);
            return;
        }
    }
    m_sections.append({key, std::move(draft)});
}

void UnsavedDrafts::keepContact(const QString &caseId, ContactDraft draft)
{
    if (!m_owner)
        return;
    // The empty report id marks a contact sheet, and `announceReturn` chooses its route by it.
    remember({caseId, {}, {}});
    // Overwrites whatever the caller put there, judged by the auth state at the moment of keeping.
    draft.keptSignedOut = !std::holds_alternative<AuthLoggedInState>(m_auth->state());
    for (auto &entry : m_contacts) {
        if (entry.first == caseId) {
            entry.second = std::move(draft);
            return;
        }
    }
    m_contacts.append({caseId, std::move(draft)});
}

std::optional<UnsavedDrafts::SectionDraft> UnsavedDrafts::takeSection(const SectionKey &key)
{
    if (!ownedBySignedInUser())
        return std::nullopt;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections.at(i).first == key) {
            // Place and draft leave together, so a section that has been taken is no longer
            // offered or counted as unsaved.
            forget({key.caseId, key.reportId, key.header});
            return m_sections.takeAt(i).second;
        }
    }
    return std::nullopt;
}

std::optional<UnsavedDrafts::ContactDraft> UnsavedDrafts::takeContact(const QString &caseId)
{
    if (!ownedBySignedInUser())
        return std::nullopt;
    for (qsizetype i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts.at(i).first == caseId) {
            forget({caseId, {}, {}});
            return m_contacts.takeAt(i).second;
        }
    }
    return std::nullopt;
}

void UnsavedDrafts::keepText(const QString &key, const QString &text)
{
    // Runs before the owner and text are tested, so an empty text forgets the earlier one.
    m_texts.removeIf([&](const auto &entry) { return entry.first == key; });
    if (m_owner && !text.isEmpty())
        m_texts.append({key, text});
}

void UnsavedDrafts::keepTextAtSignOut(const QString &key, const QString &text)
{
    // While the user is signed in this does nothing at all: a text kept earlier under the key is
    // not removed either.
    if (!std::holds_alternative<AuthLoggedInState>(m_auth->state()))
        keepText(key, text);
}

std::optional<QString> UnsavedDrafts::takeText(const QString &key)
{
    if (!ownedBySignedInUser())
        return std::nullopt;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (m_texts.at(i).first == key)
            return m_texts.takeAt(i).second;
    }
    return std::nullopt;
}

bool UnsavedDrafts::hasContact(const QString &caseId) const
{
    if (!ownedBySignedInUser())
        return false;
    for (const auto &entry : m_contacts) {
        if (entry.first == caseId)
            return true;
    }
    return false;
}

void UnsavedDrafts::dropContact(const QString &caseId)
{
    // Needs no signed-in owner, unlike `takeContact`, so a sheet can be dropped in any auth state.
    forget({caseId, {}, {}});
    m_contacts.removeIf([&](const auto &entry) { return entry.first == caseId; });
}

void UnsavedDrafts::keepChat(const QString &input, ChatDraft draft)
{
    if (!m_owner)
        return;
    m_chats.removeIf([&](const auto &entry) { return entry.first == input; });
    if (!draft.text.isEmpty())
        m_chats.append({input, std::move(draft)});
}

std::optional<UnsavedDrafts::ChatDraft> UnsavedDrafts::chatDraft(const QString &input) const
{
    if (!ownedBySignedInUser())
        return std::nullopt;
    for (const auto &entry : m_chats) {
        if (entry.first == input)
            return entry.second;
    }
    return std::nullopt;
}

void UnsavedDrafts::watch(QObject *source, std::function<bool()> hasUnsavedChanges)
{
    // Entries whose source has been destroyed are cleared at each registration, which keeps the
    // list from growing with every closed editor.
    m_watched.removeIf([](const auto &entry) { return entry.first.isNull(); });
    m_watched.append({QPointer<QObject>(source), std::move(hasUnsavedChanges)});
}

bool UnsavedDrafts::hasUnsavedWork() const
{
    if (ownedBySignedInUser() && !m_places.isEmpty())
        return true;
    for (const auto &[source, unsaved] : m_watched) {
        // The source is tested before the call, as the function may well reach into it.
        if (source && unsaved && unsaved())
            return true;
    }
    return false;
}

std::optional<QString> UnsavedDrafts::takeReopen(const QString &caseId, const QString &reportId)
{
    // A request for another case or report leaves the key in place for the page it was meant for.
    if (!m_reopen || m_reopen->caseId != caseId || m_reopen->reportId != reportId)
        return std::nullopt;
    // Copied out before the reset, which destroys the key that holds it.
    const QString header = m_reopen->header;
    m_reopen.reset();
    return header;
}

QCoro::Task<> UnsavedDrafts::signOut(QWidget *context)
{
    QPointer<UnsavedDrafts> self(this);
    std::shared_ptr<AuthBloc> auth = m_auth;
    if (hasUnsavedWork()) {
        const bool leave = co_await confirm(context, kSignOutQuestion);
        // The keeper may have been destroyed while the question was open, so the guard is tested
        // before going on.
        if (!self || !leave)
            co_return;
    }
    // Nothing is cleared here; the drafts go in `onAuthState` once the signed-out state arrives.
    auth->add(LogoutEvent{});
}

// Three results: true to open the drafts, false for "No" or when there is nothing left to ask
// about, and no value when another window covered the question and it has to be asked again.
QCoro::Task<std::optional<bool>> UnsavedDrafts::askOnTop()
{
    QPointer<UnsavedDrafts> self(this);
    QPointer<OverlayHost> host = OverlayHost::primary();
    // The windows the home pages raise by themselves (pending invitations, notices) come first: a
    // question beneath them is one the user never sees.
    for (OverlayRoute *over = host ? coveringRoute(*host, nullptr) : nullptr; over;
         over = host ? coveringRoute(*host, nullptr) : nullptr) {
        // The overlay is searched again after each close, since new windows may have opened while
        // this one was up.
        [[maybe_unused]] const QVariant closed = co_await over->result();
        if (!self)
            co_return false;
    }
    // Whatever was kept may have been opened (or the user gone) meanwhile.
    if (!host || self->m_places.isEmpty() || !self->ownedBySignedInUser())
        co_return false;
    auto *dialog = new WarningDialog(kKeptQuestion, {}, {});
    QPointer<OverlayRoute> route = host->showDialog(dialog);
    connect(dialog->noButton(), &QPushButton::clicked, route, [route] { route->pop(false); });
    connect(dialog->yesButton(), &QPushButton::clicked, route, [route] { route->pop(true); });
    // One that opens over it later takes it down; it is asked again once that one has closed.
    auto covered = std::make_shared<bool>(false);
    // The flag is set before `pop()`, so it is already true when the waiting coroutine resumes.
    // The finished test matters because popping changes the routes too, and the route as receiver
    // ends the connection with it.
    connect(host, &OverlayHost::routesChanged, route, [host, route, covered] {
        if (host && route && !route->isFinished() && coveringRoute(*host, route)) {
            *covered = true;
            route->pop();
        }
    });
    const QVariant answer = co_await route->result();
    if (*covered)
        co_return std::nullopt;
    // A dialog closed without either button gives an invalid value, which counts as "No".
    co_return answer.isValid() && answer.toBool();
}

QCoro::Task<> UnsavedDrafts::announceReturn()
{
    // The announcing flag keeps a second question from opening while one is still being asked.
    if (m_announcing || !m_router || m_places.isEmpty() || !ownedBySignedInUser())
        co_return;
    QPointer<UnsavedDrafts> self(this);
    m_announcing = true;
    std::optional<bool> open;
    // Repeats while the question was covered. This does not spin, as `askOnTop` first waits for
    // the covering window to close.
    while (!open) {
        open = co_await askOnTop();
        if (!self)
            co_return;
    }
    self->m_announcing = false;
    // Whatever was kept may have been opened (or the user gone) while the question was up.
    if (!*open || !self->m_router || self->m_places.isEmpty() || !self->ownedBySignedInUser())
        co_return;
    // Only the latest place is opened; the others stay kept until their own editors take them.
    const Place place = self->m_places.last();
    if (place.reportId.isEmpty()) {
        self->m_router->go(u"/home/cases/"_s + place.caseId + u"/contact"_s);
        co_return;
    }
    // Set before navigating, so the key is there when the report page asks for it. Case 42 with
    // report 7 leads to /home/cases/42/reports/7.
    self->m_reopen = SectionKey{place.caseId, place.reportId, place.header};
    self->m_router->go(u"/home/cases/"_s + place.caseId + u"/reports/"_s + place.reportId);
}

} // namespace vesparo
