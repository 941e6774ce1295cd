#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

namespace vesparo {

class ReportsBloc;

namespace build_report {

// Asks the reports holder for the custom template's status at once and then at every tick, moving the
// loading text on, until the template is ready with its body or has failed. A tick while the holder is
// still busy (the previous request unanswered) sends nothing new.
class PreviewPoller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewPoller)
public:
    static constexpr std::chrono::milliseconds kInterval{5000};
    static const QStringList &loadingTexts();

    PreviewPoller(std::shared_ptr<ReportsBloc> reports, std::chrono::milliseconds interval = kInterval,
                  QObject *parent = nullptr);
    ~PreviewPoller() override;

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int loadingIndex() const { return m_index; }
    QString loadingText() const { return loadingTexts().at(m_index); }
    // Ready for display: the custom template is "ready" and its body is at hand.
    bool isReady() const;

Q_SIGNALS:
    // The loading text moved on.
    void ticked();
    // The generation failed; raised once, after the poll stopped.
    void failed();

private:
    void tick();
    void request();

    std::shared_ptr<ReportsBloc> m_reports;
    QTimer m_timer;
    int m_index = 0;
};

} // namespace build_report
} // namespace vesparo
