#include "bloc/ui/ui_bloc.h"

#include "data/repositories/ui_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace ui;

UIBloc::UIBloc(std::shared_ptr<UiRepository> repository)
    : Bloc(u"UIBloc"_s, UIInitial{})
    , m_repository(std::move(repository))
{}

UIUpdatedState UIBloc::flags() const
{
    const auto *updated = std::get_if<UIUpdatedState>(&state());
    return updated ? *updated : UIUpdatedState{};
}

QCoro::Task<> UIBloc::onEvent(UIEvent event)
{
    UIUpdatedState next = flags();
    next.error = nullptr;
    try {
        if (std::holds_alternative<ResetUIEvent>(event)) {
            next.showNavArea = true;
            next.shouldPopupReferral = m_repository->shouldPopupReferralWindow();
        } else if (std::holds_alternative<HideNavAreaEvent>(event)) {
            next.showNavArea = false;
        } else if (std::holds_alternative<ShowNavAreaEvent>(event)) {
            next.showNavArea = true;
        } else if (std::holds_alternative<MarkShowBuildReportWindowEvent>(event)) {
            next.showBuildReportWindow = true;
        } else if (std::holds_alternative<UnmarkShowBuildReportWindowEvent>(event)) {
            next.showBuildReportWindow = false;
        } else if (std::holds_alternative<SetNextReferralPopupTimeEvent>(event)) {
            co_await m_repository->setNextReferralPopupTime();
            next.shouldPopupReferral = false;
        }
    } catch (...) {
        emit(flags().withError(std::current_exception()));
        co_return;
    }
    emit(next);
}

} // namespace vesparo
