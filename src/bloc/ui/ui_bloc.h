#pragma once

#include "core/bloc.h"

#include <exception>
#include <memory>
#include <variant>

namespace vesparo {

class UiRepository;

namespace ui {

struct ResetUIEvent {
    bool operator==(const ResetUIEvent &) const = default;
};
struct HideNavAreaEvent {
    bool operator==(const HideNavAreaEvent &) const = default;
};
struct ShowNavAreaEvent {
    bool operator==(const ShowNavAreaEvent &) const = default;
};
struct MarkShowBuildReportWindowEvent {
    bool operator==(const MarkShowBuildReportWindowEvent &) const = default;
};
struct UnmarkShowBuildReportWindowEvent {
    bool operator==(const UnmarkShowBuildReportWindowEvent &) const = default;
};
struct SetNextReferralPopupTimeEvent {
    bool operator==(const SetNextReferralPopupTimeEvent &) const = default;
};
using UIEvent = std::variant<ResetUIEvent, HideNavAreaEvent, ShowNavAreaEvent, MarkShowBuildReportWindowEvent,
                             UnmarkShowBuildReportWindowEvent, SetNextReferralPopupTimeEvent>;

struct UIInitial {
    bool operator==(const UIInitial &) const = default;
};
struct UIUpdatedState {
    bool showNavArea = true;
    bool showBuildReportWindow = false;
    bool shouldPopupReferral = false;
    std::exception_ptr error;

    UIUpdatedState withError(std::exception_ptr e) const
    {
        auto copy = *this;
        copy.error = std::move(e);
        return copy;
    }
    bool operator==(const UIUpdatedState &) const = default;
};
using UIState = std::variant<UIInitial, UIUpdatedState>;

} // namespace ui

// Three interface flags that outlive pages and sign-outs: whether the navigation rail is expanded,
// whether the report list should open the build-report window, and whether the referral pop-up is due.
class UIBloc final : public Bloc<ui::UIEvent, ui::UIState> {
public:
    explicit UIBloc(std::shared_ptr<UiRepository> repository);

    // The current flags; the defaults before the first event.
    ui::UIUpdatedState flags() const;

protected:
    QCoro::Task<> onEvent(ui::UIEvent event) override;

private:
    std::shared_ptr<UiRepository> m_repository;
};

} // namespace vesparo
