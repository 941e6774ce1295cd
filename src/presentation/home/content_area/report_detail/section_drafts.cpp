/*
 * Keeps unsaved section text in a list that has one owner at a time, taken from the auth state.
 * keep() adds a draft or replaces the one under the same key, and take() removes it as it returns
 * it.
 */
#include "presentation/home/content_area/report_detail/section_drafts.h"

#include "bloc/auth/auth_bloc.h"

namespace vesparo {

SectionDrafts::SectionDrafts(std::shared_ptr<AuthBloc> auth, QObject *parent)
    : QObject(parent)
    , m_auth(std::move(auth))
{
    connect(m_auth.get(), &BlocBase::stateChanged, this, &SectionDrafts::onAuthState);
    // The signal tells only of later changes, so a user who is already signed in is read here;
    // without it keep() would drop drafts.
    onAuthState();
}

SectionDrafts::~SectionDrafts() = default;

void SectionDrafts::onAuthState()
{
    const auto &state = m_auth->state();
    if (const auto *in = std::get_if<AuthLoggedInState>(&state)) {
        if (m_owner != in->userId)
            m_drafts.clear();
        m_owner = in->userId;
        return;
    }
    // A refused session keeps them for its user's next sign-in; a sign-out the user asked for ends them.
    if (const auto *out = std::get_if<AuthLoggedOutState>(&state); out && !out->sessionExpired) {
        m_drafts.clear();
        m_owner.reset();
    }
}

void SectionDrafts::keep(const Key &key, Draft draft)
{
    if (!m_owner)
        return;
    for (auto &entry : m_drafts) {
        if (entry.first == key) {
            entry.second = std::move(draft);
            return;
        }
    }
    m_drafts.append({key, std::move(draft)});
}

std::optional<SectionDrafts::Draft> SectionDrafts::take(const Key &key)
{
    const auto *in = std::get_if<AuthLoggedInState>(&m_auth->state());
    // m_owner outlasts an expired session, so the current state is checked too: nothing is handed
    // out while signed out.
    if (!in || in->userId != m_owner)
        return std::nullopt;
    for (qsizetype i = 0; i < m_drafts.size(); ++i) {
        if (m_drafts.at(i).first == key)
            return m_drafts.takeAt(i).second;
    }
    return std::nullopt;
}

} // namespace vesparo
