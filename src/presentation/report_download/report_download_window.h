#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QToolButton;

namespace vesparo {

class Clock;
class ClockTimer;
class IconView;
class ReportDownloadBloc;
class ReportDownloadListModel;
class UserEventBloc;

// The small panel at the bottom right of the home shell that follows the exports: a header with the
// title and the count (or a check once every file is ready), a fold button and a close button, and one
// row per export while unfolded. It sits to the left of the upload window when that one shows. While
// an export is being prepared it asks the tracker for a fresh state once a second, which is what makes
// progress and readiness show.
class ReportDownloadWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDownloadWindow)
public:
    static constexpr int kPanelWidth = 300;
    static constexpr int kHeaderHeight = 50;
    static constexpr int kMaxListHeight = 300;
    static constexpr int kRightInset = 10;
    static constexpr int kGap = 10;
    static constexpr std::chrono::milliseconds kRefreshDelay{1000};

    // `currentPath` gives the route path that usage events carry. The window places itself at the bottom
    // right of `parent` and follows its size.
    ReportDownloadWindow(std::shared_ptr<ReportDownloadBloc> downloads, std::shared_ptr<UserEventBloc> events,
                         std::shared_ptr<Clock> clock, std::function<QString()> currentPath, QWidget *parent);
    ~ReportDownloadWindow() override;

    // The window it stands beside (the upload window); followed as it shows, hides and moves.
    void setNeighbour(QWidget *neighbour);

    QString title() const;
    QString counter() const; // "(1/2)", or empty while the check shows
    bool checkShown() const;
    QToolButton *arrowButton() const { return m_arrow; }
    QToolButton *closeButton() const { return m_close; }
    QListView *list() const { return m_list; }
    ReportDownloadListModel *model() const { return m_model; }
    bool refreshPending() const;

    // What the "Download" button of the row does.
    void download(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onState();
    void place();

    std::shared_ptr<ReportDownloadBloc> m_downloads;
    std::shared_ptr<UserEventBloc> m_events;
    std::shared_ptr<Clock> m_clock;
    std::function<QString()> m_currentPath;
    std::unique_ptr<ClockTimer> m_refresh;
    QPointer<QWidget> m_neighbour;
    QWidget *m_panel;
    QLabel *m_title;
    QLabel *m_counter;
    IconView *m_check;
    QToolButton *m_arrow;
    QToolButton *m_close;
    QListView *m_list;
    ReportDownloadListModel *m_model;
};

} // namespace vesparo
