#include "presentation/bind_email/bind_email_entry_screen.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "data/services/dio_exception.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "route/app_router.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

BindEmailEntryScreen::BindEmailEntryScreen(AppScope &scope, AppRouter &router, const QString &token,
                                           Query carried, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_router(router)
    , m_carried(std::move(carried))
{
    setObjectName(u"BindEmailEntryScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new MyCircleLoading);
    connect(m_scope.bindVisitorInfoBloc().get(), &BlocBase::stateChanged, this,
            &BindEmailEntryScreen::onState);
    m_scope.bindVisitorInfoBloc()->add(GetBoundEmailByTokenEvent{token});
}

BindEmailEntryScreen::~BindEmailEntryScreen() = default;

BindEmailEntryScreen::Query BindEmailEntryScreen::carriedQuery(const Query &query)
{
    Query carried;
    for (const auto &[key, value] : query) {
        if (key == u"visitor_id"_s || key == u"utm_source"_s || key == u"utm_medium"_s ||
            key == u"utm_campaign"_s || key == u"utm_term"_s || key == u"utm_content"_s)
            carried.append({key, value});
    }
    return carried;
}

void BindEmailEntryScreen::onState()
{
    // The first answer is the link's: a failure is followed by the earlier invitation again, which must
    // not send the user on while the error is still on screen.
    if (m_answered)
        return;
    const auto &state = m_scope.bindVisitorInfoBloc()->state();
    if (std::holds_alternative<BindVisitorInfoUpdatedState>(state)) {
        m_answered = true;
        leave(true);
    } else if (const auto *failed = std::get_if<BindVisitorInfoErrorState>(&state)) {
        m_answered = true;
        // The service answers a token it does not know with "not found": say what that means here.
        reportAndLeave(dioStatusCode(failed->error) == 404
                           ? u"Unable to get email from this token"_s
                           : m_scope.errorHandlingService()->getErrorMsg(failed->error));
    }
}

void BindEmailEntryScreen::leave(bool resolved)
{
    // The start page takes the visitor id and campaign values from its own address. A signed-in user
    // passes it on to the check of the invitation just resolved (after a failure, home).
    Query query = m_carried;
    if (resolved && m_router.context().isSignedIn())
        query.prepend({u"redirect_to"_s, u"/bind_email_check"_s});
    m_router.goNamed(u"auth"_s, query);
}

QCoro::Task<> BindEmailEntryScreen::reportAndLeave(QString message)
{
    QPointer<BindEmailEntryScreen> self(this);
    co_await showNotice(this, u"Error"_s, message);
    if (self)
        self->leave(false);
}

} // namespace vesparo
