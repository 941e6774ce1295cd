/*
 * Answers each event by editing a copy of the current flags and emitting that copy. Handlers with
 * nothing to wait for return a finished task, while the one that stores a time returns the
 * repository's, so a single await serves both. A failure discards the copy.
 */
#include "bloc/ui/ui_bloc.h"

#include "core/handled.h"
#include "core/overloaded.h"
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
    // `UIInitial` carries no flags, so the defaults stand in until the first update.
    const auto *updated = std::get_if<UIUpdatedState>(&state());
    return updated ? *updated : UIUpdatedState{};
}

QCoro::Task<> UIBloc::onEvent(UIEvent event)
{
    UIUpdatedState next = flags();
    // The copy would otherwise carry an earlier event's error into this emission.
    next.error = nullptr;
    try {
        const auto handlers = Overloaded{
            [&](ResetUIEvent) {
                next.showNavArea = true;
                next.shouldPopupReferral = m_repository->shouldPopupReferralWindow();
                return handled();
            },
            [&](HideNavAreaEvent) {
                next.showNavArea = false;
                return handled();
            },
            [&](ShowNavAreaEvent) {
                next.showNavArea = true;
                return handled();
            },
            [&](MarkShowBuildReportWindowEvent) {
                next.showBuildReportWindow = true;
                return handled();
            },
            [&](UnmarkShowBuildReportWindowEvent) {
                next.showBuildReportWindow = false;
                return handled();
            },
            [&](SetNextReferralPopupTimeEvent) {
                // Only published once the time is stored.
                next.shouldPopupReferral = false;
                return m_repository->setNextReferralPopupTime();
            },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        // Starts from the published flags because `next` may be half edited: if storing the time
        // fails, `next.shouldPopupReferral` is already false, but a published true stays true.
        emit(flags().withError(std::current_exception()));
        co_return;
    }
    emit(next);
}

} // namespace vesparo
