#include "presentation/report_download/report_download_window.h"

#include "bloc/report_download/report_download_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/clock.h"
#include "presentation/components/icon_view.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/report_download/report_download_item.h"
#include "presentation/report_download/report_download_list_model.h"
#include "utils/elevation.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

using report_download::ReportDownloadLoadedState;

constexpr int kShadow = 8;
constexpr int kRadius = 10;

QToolButton *headerButton(const QString &iconName, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon(iconName, kMyLightTheme.color(kThemeColours.strongSecondaryText)));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(34, 34);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    return button;
}

// Export links come from the service: only a web address with a host goes to the browser.
std::optional<QUrl> webAddress(const QString &text)
{
    QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

ReportDownloadWindow::ReportDownloadWindow(std::shared_ptr<ReportDownloadBloc> downloads,
                                           std::shared_ptr<UserEventBloc> events,
                                           std::shared_ptr<Clock> clock, std::function<QString()> currentPath,
                                           QWidget *parent)
    : QWidget(parent)
    , m_downloads(std::move(downloads))
    , m_events(std::move(events))
    , m_clock(std::move(clock))
    , m_currentPath(std::move(currentPath))
    , m_refresh(m_clock->createTimer())
{
    const auto &t = kMyLightTheme;
    setObjectName(u"ReportDownloadWindow"_s);
    setFixedWidth(kPanelWidth + 2 * kShadow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kShadow, kShadow, kShadow, 0);
    column->setSpacing(0);
    m_panel = new QWidget(this);
    column->addWidget(m_panel);
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 8);
    panel->setSpacing(0);

    auto *header = new QWidget(m_panel);
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(6);
    m_title = new QLabel(header);
    m_title->setObjectName(u"ReportDownloadTitle"_s);
    applyTextStyle(m_title, text_styles::kPanelTitle);
    m_counter = new QLabel(header);
    m_counter->setObjectName(u"ReportDownloadCounter"_s);
    m_counter->setFont(textFont(text_styles::kPanelTitle));
    setForeground(m_counter, t.color(t.secondaryText));
    m_check = new IconView(u"check_circle"_s, 20, t.color(kThemeColours.success), header);
    m_arrow = headerButton(u"keyboard_arrow_down"_s, QString(), header);
    m_arrow->setObjectName(u"ReportDownloadArrow"_s);
    m_close = headerButton(u"close"_s, u"Close"_s, header);
    m_close->setObjectName(u"ReportDownloadClose"_s);
    row->addWidget(m_title);
    row->addWidget(m_check);
    row->addWidget(m_counter);
    row->addStretch(1);
    row->addWidget(m_arrow);
    row->addWidget(m_close);
    panel->addWidget(header);

    m_model = new ReportDownloadListModel(this);
    m_list = new QListView(m_panel);
    m_list->setObjectName(u"ReportDownloadList"_s);
    m_list->setModel(m_model);
    auto *item = new ReportDownloadItem(m_list);
    m_list->setItemDelegate(item);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setProperty("variant", u"clear"_s);
    panel->addWidget(m_list);

    connect(item, &ReportDownloadItem::downloadRequested, this,
            [this](const QModelIndex &index) { download(index.row()); });
    connect(m_arrow, &QToolButton::clicked, this, [this] {
        const auto *s = std::get_if<ReportDownloadLoadedState>(&m_downloads->state());
        if (s && s->minimized)
            m_downloads->add(report_download::ExpandDownloadWindowEvent{});
        else
            m_downloads->add(report_download::MinimizeDownloadWindowEvent{});
    });
    connect(m_close, &QToolButton::clicked, this,
            [this] { m_downloads->add(report_download::ClearDownloadedReportsEvent{}); });
    connect(m_refresh.get(), &ClockTimer::timeout, this, [this] {
        if (isVisible())
            m_downloads->add(report_download::RefreshEvent{});
    });
    connect(m_downloads.get(), &BlocBase::stateChanged, this, &ReportDownloadWindow::onState);
    parent->installEventFilter(this);
    onState();
}

ReportDownloadWindow::~ReportDownloadWindow() = default;

void ReportDownloadWindow::setNeighbour(QWidget *neighbour)
{
    if (m_neighbour)
        m_neighbour->removeEventFilter(this);
    m_neighbour = neighbour;
    if (neighbour)
        neighbour->installEventFilter(this);
    place();
}

QString ReportDownloadWindow::title() const { return m_title->text(); }
QString ReportDownloadWindow::counter() const
{
    return m_counter->isHidden() ? QString() : m_counter->text();
}
bool ReportDownloadWindow::checkShown() const { return !m_check->isHidden(); }
bool ReportDownloadWindow::refreshPending() const { return m_refresh->isActive(); }

void ReportDownloadWindow::onState()
{
    const auto *state = std::get_if<ReportDownloadLoadedState>(&m_downloads->state());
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
    m_title->setText(allReady ? u"Ready to download"_s : u"Preparing..."_s);
    m_check->setVisible(allReady);
    m_counter->setVisible(!allReady);
    m_counter->setText(u"("_s + QString::number(ready + 1) + u'/' + QString::number(total) + u')');
    m_arrow->setIcon(icon(state->minimized ? u"keyboard_arrow_up" : u"keyboard_arrow_down",
                          kMyLightTheme.color(kThemeColours.strongSecondaryText)));
    m_close->setEnabled(allReady);

    m_model->setDownloads(entries);
    m_list->setVisible(!state->minimized);
    m_list->setFixedHeight(
        static_cast<int>(std::min<qsizetype>(total * ReportDownloadItem::kRowHeight, kMaxListHeight)));
    m_list->viewport()->update();

    // Above the pages, which come before it in the shell; below a cover that the shell lays over it all.
    show();
    m_panel->layout()->invalidate();
    m_panel->layout()->activate();
    m_panel->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    resize(width(), sizeHint().height());
    place();

    // One pending refresh at a time: states that arrive while one waits need no second one.
    if (allReady)
        m_refresh->stop();
    else if (!m_refresh->isActive())
        m_refresh->start(kRefreshDelay, true);
}

void ReportDownloadWindow::download(int row)
{
    const auto entry = m_model->download(row);
    if (!entry || !entry->isReady())
        return;
    const auto url = webAddress(entry->downloadUrl);
    if (!url || !openExternalUrl(*url)) {
        showSnackBar(this, u"This download link cannot be opened."_s, SnackBarStyle::Error);
        return;
    }
    namespace names = user_event_names;
    const bool section = entry->downloadUrl.contains(u"section="_s);
    if (m_events)
        m_events->add(TrackGeneralEvent{
            m_currentPath ? m_currentPath() : QString(),
            (section ? names::kReportSectionDownloaded : names::kReportDownloaded).toString(), std::nullopt});
}

void ReportDownloadWindow::place()
{
    auto *p = parentWidget();
    if (!p)
        return;
    // Cards stand `kGap` apart; each widget has a shadow margin around its card.
    int cardRight = p->width() - kRightInset;
    if (m_neighbour && m_neighbour->isVisible() && m_neighbour->parentWidget() == p)
        cardRight = m_neighbour->x() + kShadow - kGap;
    move(cardRight - kPanelWidth - kShadow, p->height() - height());
}

bool ReportDownloadWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if ((watched == parentWidget() && type == QEvent::Resize) ||
        (watched == m_neighbour &&
         (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize)))
        place();
    return QWidget::eventFilter(watched, event);
}

void ReportDownloadWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, 0);
    paintElevation(painter, card, kRadius, 6);
    QPainterPath path;
    path.moveTo(card.left(), card.bottom() + 1);
    path.lineTo(card.left(), card.top() + kRadius);
    path.arcTo(QRectF(card.left(), card.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.lineTo(card.right() - kRadius, card.top());
    path.arcTo(QRectF(card.right() - 2 * kRadius, card.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(card.right(), card.bottom() + 1);
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

} // namespace vesparo
