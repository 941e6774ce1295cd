#include "presentation/bind_email/bind_email_entry_screen.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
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
                                           QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_router(router)
{
    setObjectName(u"BindEmailEntryScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new MyCircleLoading);
    connect(m_scope.bindVisitorInfoBloc().get(), &BlocBase::stateChanged, this,
            &BindEmailEntryScreen::onState);
    m_scope.bindVisitorInfoBloc()->add(GetBoundEmailByTokenEvent{token});
}

BindEmailEntryScreen::~BindEmailEntryScreen() = default;

void BindEmailEntryScreen::onState()
{
    // The first answer is the link's: a failure is followed by the earlier invitation again, which must
    // not send the user on while the error is still on screen.
    if (m_answered)
        return;
    const auto &state = m_scope.bindVisitorInfoBloc()->state();
    if (std::holds_alternative<BindVisitorInfoUpdatedState>(state)) {
        m_answered = true;
        m_router.goNamed(u"auth"_s);
    } else if (const auto *failed = std::get_if<BindVisitorInfoErrorState>(&state)) {
        m_answered = true;
        reportAndLeave(m_scope.errorHandlingService()->getErrorMsg(failed->error));
    }
}

QCoro::Task<> BindEmailEntryScreen::reportAndLeave(QString message)
{
    QPointer<BindEmailEntryScreen> self(this);
    co_await showNotice(this, u"Error"_s, message);
    if (self)
        self->m_router.goNamed(u"auth"_s);
}

} // namespace vesparo
