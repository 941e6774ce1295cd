#pragma once

#include "presentation/components/corner_panel.h"

#include <functional>
#include <memory>

namespace vesparo {

class Clock;
class ClockTimer;
class ReportDownloadBloc;
class ReportDownloadListModel;
class UserEventBloc;

// The small panel at the bottom right of the home shell that follows the exports: a header with the
// title and the count (or a check once every file is ready), a fold button and a close button, and one
// row per export while unfolded. It sits to the left of the upload window when that one shows. While
// an export is being prepared it asks the tracker for a fresh state once a second, which is what makes
// progress and readiness show.
class ReportDownloadWindow final : public CornerPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDownloadWindow)
public:
    static constexpr std::chrono::milliseconds kRefreshDelay{1000};

    // `currentPath` gives the route path that usage events carry. The window places itself at the bottom
    // right of `parent` and follows its size.
    ReportDownloadWindow(std::shared_ptr<ReportDownloadBloc> downloads, std::shared_ptr<UserEventBloc> events,
                         std::shared_ptr<Clock> clock, std::function<QString()> currentPath, QWidget *parent);
    ~ReportDownloadWindow() override;

    // Its neighbour (`setNeighbour`) is the upload window.
    ReportDownloadListModel *model() const { return m_model; }
    bool refreshPending() const;

    // What the "Download" button of the row does.
    void download(int row);

private:
    void onState();

    std::shared_ptr<ReportDownloadBloc> m_downloads;
    std::shared_ptr<UserEventBloc> m_events;
    std::shared_ptr<Clock> m_clock;
    std::function<QString()> m_currentPath;
    std::unique_ptr<ClockTimer> m_refresh;
    ReportDownloadListModel *m_model;
};

} // namespace vesparo
