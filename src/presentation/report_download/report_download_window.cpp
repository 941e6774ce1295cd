/*
 * Keeps the export panel in step with the download bloc. A state change runs onState, which hides
 * the panel or fills its header and list; the arrow and close buttons only send events, so the
 * panel itself changes when the next state arrives. While a file is unfinished, a one-shot timer
 * asks for a refresh, and a state that comes after it has fired arms it again. A press on a row's
 * button leads to download, which opens the link and then records the usage event.
 */
#include "presentation/report_download/report_download_window.h"

#include "bloc/report_download/report_download_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/clock.h"
#include "core/external_url.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/report_download/report_download_item.h"
#include "presentation/report_download/report_download_list_model.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QListView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

using report_download::ReportDownloadLoadedState;

constexpr QRgb kReadyGreen = 0xFF099D5F;

// Export links come from the service: only a web address with a host goes to the browser.
std::optional<QUrl> webAddress(const QString &text)
{
    // The strict reading leaves the percent escapes of an encoded link as they are. A link with a
    // raw space, for example, fails it and gets the tolerant reading; both results face the same
    // check below.
    QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl(text, QUrl::TolerantMode);
    if (!isWebUrl(url))
        return std::nullopt;
    return url;
}

} // namespace

// The refresh timer is made from m_clock, not from the parameter, which has been moved from by
// then. That needs m_clock to be declared before m_refresh.
ReportDownloadWindow::ReportDownloadWindow(std::shared_ptr<ReportDownloadBloc> downloads,
                                           std::shared_ptr<UserEventBloc> events,
                                           std::shared_ptr<Clock> clock, std::function<QString()> currentPath,
                                           QWidget *parent)
    : CornerPanel(u"ReportDownload"_s, QColor::fromRgba(kReadyGreen), parent)
    , m_downloads(std::move(downloads))
    , m_events(std::move(events))
    , m_clock(std::move(clock))
    , m_currentPath(std::move(currentPath))
    , m_refresh(m_clock->createTimer())
{
    // Room under the last row.
    cardLayout()->setContentsMargins(0, 0, 0, 8);
    m_model = new ReportDownloadListModel(this);
    list()->setModel(m_model);
    auto *item = new ReportDownloadItem(list());
    list()->setItemDelegate(item);
    list()->setUniformItemSizes(true);

    connect(item, &ReportDownloadItem::downloadRequested, this,
            [this](const QModelIndex &index) { download(index.row()); });
    // The direction is read from the bloc's state at the moment of the click, so the panel keeps
    // no fold flag of its own that could drift from it.
    connect(arrowButton(), &QToolButton::clicked, this, [this] {
        const auto *s = std::get_if<ReportDownloadLoadedState>(&m_downloads->state());
        if (s && s->minimized)
            m_downloads->add(report_download::ExpandDownloadWindowEvent{});
        else
            m_downloads->add(report_download::MinimizeDownloadWindowEvent{});
    });
    connect(closeButton(), &QToolButton::clicked, this,
            [this] { m_downloads->add(report_download::ClearDownloadedReportsEvent{}); });
    // A hidden panel asks for nothing. As the timer fires once, the chain then rests until another
    // state passes through onState.
    connect(m_refresh.get(), &ClockTimer::timeout, this, [this] {
        if (isVisible())
            m_downloads->add(report_download::RefreshEvent{});
    });
    connect(m_downloads.get(), &BlocBase::stateChanged, this, &ReportDownloadWindow::onState);
    // The signal reports later changes only, so the state that exists already is applied by hand.
    onState();
}

ReportDownloadWindow::~ReportDownloadWindow() = default;

bool ReportDownloadWindow::refreshPending() const { return m_refresh->isActive(); }

void ReportDownloadWindow::onState()
{
    const auto *state = std::get_if<ReportDownloadLoadedState>(&m_downloads->state());
    // No list, an empty list and a panel marked hidden are treated alike: the timer stops, the
    // rows go and the panel hides.
    const bool visible = state && state->downloads && !state->downloads->isEmpty() && !state->hidden;
    if (!visible) {
        m_refresh->stop();
        m_model->setDownloads({});
        hide();
        return;
    }
    const auto &entries = *state->downloads;
    const auto ready =
        std::count_if(entries.cbegin(), entries.cend(), [](const auto &e) { return e->isReady(); });
    const qsizetype total = entries.size();
    const bool allReady = ready == total;
    showHeader(allReady ? u"Ready to download"_s : u"Preparing..."_s, ready, total, state->minimized);
    closeButton()->setEnabled(allReady);

    m_model->setDownloads(entries);
    list()->setVisible(!state->minimized);
    // Three exports ask for 3 × 66 = 198 px; beyond kMaxListHeight the height stays put and the
    // list scrolls.
    list()->setFixedHeight(
        static_cast<int>(std::min<qsizetype>(total * ReportDownloadItem::kRowHeight, kMaxListHeight)));
    list()->viewport()->update();
    settle();

    // One pending refresh at a time: states that arrive while one waits need no second one.
    if (allReady)
        m_refresh->stop();
    else if (!m_refresh->isActive())
        m_refresh->start(kRefreshDelay, true);
}

void ReportDownloadWindow::download(int row)
{
    // The row may have gone or may not be ready when this is called, so both are checked again
    // here.
    const auto entry = m_model->download(row);
    if (!entry || !entry->isReady())
        return;
    const auto url = webAddress(entry->downloadUrl);
    if (!url || !openExternalUrl(*url)) {
        showSnackBar(this, u"This download link cannot be opened."_s, SnackBarStyle::Error);
        return;
    }
    namespace names = user_event_names;
    // Reached only after the link was opened, so failed attempts are not recorded. The link's own
    // text decides which of the two event names is used.
    const bool section = entry->downloadUrl.contains(u"section="_s);
    if (m_events)
        m_events->add(TrackGeneralEvent{
            m_currentPath ? m_currentPath() : QString(),
            (section ? names::kReportSectionDownloaded : names::kReportDownloaded).toString(), std::nullopt});
}

} // namespace vesparo
