#include "presentation/home/content_area/reports/build_report/preview_poller.h"

#include "bloc/reports/reports_bloc.h"

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

const QStringList &PreviewPoller::loadingTexts()
{
    static const QStringList texts{u"Analyzing your instructions..."_s, u"Building the report sections..."_s,
                                   u"Adding sample content..."_s, u"Finalizing the report preview..."_s};
    return texts;
}

PreviewPoller::PreviewPoller(std::shared_ptr<ReportsBloc> reports, std::chrono::milliseconds interval,
                             QObject *parent)
    : QObject(parent)
    , m_reports(std::move(reports))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &PreviewPoller::tick);
}

PreviewPoller::~PreviewPoller() = default;

void PreviewPoller::start()
{
    m_index = 0;
    request();
    m_timer.start();
}

void PreviewPoller::stop() { m_timer.stop(); }

bool PreviewPoller::isReady() const
{
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_reports->state());
    return loaded && loaded->customReportTemplate && loaded->customReportTemplate->status == u"ready" &&
           loaded->customReportTemplateData;
}

void PreviewPoller::request() { m_reports->add(reports::GetCustomTemplateEvent{}); }

void PreviewPoller::tick()
{
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_reports->state());
    // "ready" alone is not enough: a body that failed to arrive is asked for again.
    if (isReady()) {
        stop();
        return;
    }
    if (loaded && loaded->customReportTemplate && loaded->customReportTemplate->status == u"failed") {
        stop();
        Q_EMIT failed();
        return;
    }
    if (m_index < loadingTexts().size() - 1)
        ++m_index;
    Q_EMIT ticked();
    // The holder works its events in order: while it is busy the last request has not been answered,
    // and another would only queue behind it.
    if (m_reports->isIdle())
        request();
}

} // namespace vesparo::build_report
