/*
 * Lays an update banner over a page widget and keeps it in step with the notification bloc.
 * checkForUpdate() asks the bloc for a version check, a state change of the bloc runs rebuild(),
 * and that shows or hides the banner and places it. The banner is in no layout, so placeBanner()
 * sets its geometry after a resize as well. The two buttons act on the app meta held in the loaded
 * state: one opens the installer address, the other mutes that build.
 */
#include "presentation/version/web_update_banner.h"

#include "bloc/notification/notification_bloc.h"
#include "presentation/components/icon_view.h"
#include "presentation/version/installer_link.h"
#include "utils/elevation.h"
#include "utils/my_light_theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kShadow = 8;     // room around the card for its shadow
constexpr int kTopGap = 8;     // between the top of the page and the card
constexpr int kSideMargin = 8; // the least room at each side in a narrow window

// Points into the bloc's current state, so use it at once and do not keep it across a state
// change. Null when another state is active or the loaded one holds no meta.
const AppMetaInfo *heldMeta(const NotificationBloc &bloc)
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&bloc.state());
    return loaded && loaded->appMetaInfo ? &*loaded->appMetaInfo : nullptr;
}

// The card and its shadow, drawn above the page.
class BannerPanel final : public QWidget {
public:
    explicit BannerPanel(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"WebUpdateBannerPanel"_s);
        setAttribute(Qt::WA_NoSystemBackground);
        card = new QFrame(this);
        card->setProperty("variant", u"dialog"_s);
        auto *layout = new QHBoxLayout(this);
        // With kShadow at 8 the margins are 8 left, 4 top, 8 right and 12 bottom, so the larger
        // room lies below the card.
        layout->setContentsMargins(kShadow, kShadow / 2, kShadow, kShadow + kShadow / 2);
        layout->addWidget(card);
    }
    QFrame *card;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintElevation(p, card->geometry(), 8, 6);
    }
};

} // namespace

WebUpdateBanner::WebUpdateBanner(std::shared_ptr<NotificationBloc> bloc, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_bloc(std::move(bloc))
    , m_child(child)
{
    m_child->setParent(this);
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_child);

    const auto &t = kMyLightTheme;
    auto *panel = new BannerPanel(this);
    auto *row = new QHBoxLayout(panel->card);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new IconView(u"system_update"_s, 24, t.color(t.primary), panel->card));
    m_text = new QLabel(kMessage, panel->card);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    setForeground(m_text, t.color(t.text));
    row->addWidget(m_text, 1);
    m_download = new QPushButton(u"Download"_s, panel->card);
    m_later = new QPushButton(u"Later"_s, panel->card);
    for (auto *button : {m_download, m_later}) {
        button->setProperty("variant", u"text"_s);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
    }
    m_banner = panel;
    m_banner->hide();

    connect(m_download, &QPushButton::clicked, this, &WebUpdateBanner::download);
    connect(m_later, &QPushButton::clicked, this, &WebUpdateBanner::later);
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &WebUpdateBanner::rebuild);

    // Coming back to the application counts as a resume; the first activation after creation does
    // not, since the check below has just run.
    m_wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        // If the view was created while the application was inactive, the first activation only
        // sets the flag and the second one asks.
        if (m_wasActive)
            checkForUpdate();
        m_wasActive = true;
    });

    checkForUpdate();
    rebuild();
}

WebUpdateBanner::~WebUpdateBanner() = default;

bool WebUpdateBanner::isBannerShown() const { return !m_banner->isHidden(); }

void WebUpdateBanner::checkForUpdate() { m_bloc->add(CheckVersionNotificationEvent{.useCached = false}); }

void WebUpdateBanner::rebuild()
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&m_bloc->state());
    const bool show = loaded && loaded->newVersionAvailable;
    m_banner->setVisible(show);
    if (show) {
        placeBanner();
        // The page child is a sibling, so the banner has to be lifted above it.
        m_banner->raise();
    }
}

void WebUpdateBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBanner();
}

void WebUpdateBanner::placeBanner()
{
    // As wide as the text on one line, narrower (and wrapped) only when the window is.
    const int oneLine = m_text->fontMetrics().horizontalAdvance(m_text->text()) + 2;
    // The hint of a wrapping label can be narrower than its text, so it is swapped for the
    // one-line width. Hints of 400 for the row and 200 for the label with a text of 500 give 700;
    // a view 1000 wide then keeps 700 at x 150, and one 500 wide gets 484 at x 8.
    const int natural = m_banner->layout()->sizeHint().width() - m_text->sizeHint().width() + oneLine;
    const int w = std::max(0, std::min(natural, width() - 2 * kSideMargin));
    const int h = m_banner->hasHeightForWidth() ? m_banner->heightForWidth(w) : m_banner->sizeHint().height();
    m_banner->setGeometry((width() - w) / 2, kTopGap, w, h);
}

void WebUpdateBanner::download()
{
    if (const auto *meta = heldMeta(*m_bloc))
        openInstallerUrl(meta->winInstallerUrl);
}

// Leaves the banner itself alone: rebuild() hides it once the bloc's state no longer offers an
// update.
void WebUpdateBanner::later()
{
    if (const auto *meta = heldMeta(*m_bloc))
        m_bloc->add(SetMutedUpdateNotificationBuildNumber{.buildNumber = meta->build});
}

} // namespace vesparo
