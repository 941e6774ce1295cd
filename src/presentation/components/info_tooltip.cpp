/*
 * Presents one message in two ways under a shared header: a floating hint while the pointer is
 * over it, and an inline box that fades in and out on a tap. An event filter on the header drives
 * both, through showHint and hideHint for hovering and toggle for taps on narrow windows. The flag
 * m_expanded links toggle to the end of the fade, which decides there whether the box is to be
 * hidden.
 */
#include "presentation/components/info_tooltip.h"

#include "presentation/components/icon_view.h"
#include "presentation/overlay/overlay_geometry.h"
#include "utils/breakpoints.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kHintWidth = 300;
constexpr int kFadeMs = 200;
} // namespace

InfoTooltip::InfoTooltip(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    setObjectName(u"InfoTooltip"_s);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_header = new QWidget(this);
    // A plain QWidget gets HoverEnter and HoverLeave only with this attribute; eventFilter listens
    // for them.
    m_header->setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconView(u"lightbulb"_s, 18, t.color(t.primary), m_header));
    auto *titleLabel = new QLabel(title, m_header);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(textFont(text_styles::kBodyMedium));
    setForeground(titleLabel, t.color(t.primary));
    row->addWidget(titleLabel);
    m_header->installEventFilter(this);
    // Only the visible part reacts. It keeps to the right end; the inline box below takes the whole width
    // the tooltip is given, so an opener lays the tooltip across its column.
    column->addWidget(m_header, 0, Qt::AlignRight);

    m_box = new QFrame(this);
    m_box->setProperty("variant", u"infoBox"_s);
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    auto *text = new QLabel(message, m_box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(textFont(text_styles::kBody));
    setForeground(text, t.color(t.text));
    boxLayout->addWidget(text);
    m_fade = new QGraphicsOpacityEffect(m_box);
    m_fade->setOpacity(0);
    m_box->setGraphicsEffect(m_fade);
    m_box->hide();
    column->addWidget(m_box);

    m_fadeAnimation = new QVariantAnimation(this);
    m_fadeAnimation->setDuration(kFadeMs);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_fade->setOpacity(v.toReal()); });
    // Fading in ends here too, so the flag is checked: only a finished fade-out hides the box,
    // which then stops taking room in the column.
    connect(m_fadeAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_expanded)
            m_box->hide();
    });
}

// The hint is a child of the window, not of this widget, so it would outlive the tooltip if it
// were not deleted here. If the window destroyed it first, the QPointer is null and the delete
// does nothing.
InfoTooltip::~InfoTooltip() { delete m_hint; }

void InfoTooltip::toggle()
{
    m_expanded = !m_expanded;
    if (m_expanded)
        m_box->show();
    m_fadeAnimation->stop();
    // Starts from the current opacity, so a tap in mid-fade turns around without a jump: closing
    // at 0.4 runs from 0.4 to 0.
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(m_expanded ? 1.0 : 0.0);
    m_fadeAnimation->start();
}

void InfoTooltip::showHint()
{
    QWidget *win = window();
    if (!win || win == this)
        return;
    if (!m_hint) {
        // Parented to the window so that the tooltip's own bounds do not clip it. It is built on
        // the first hover and reused afterwards.
        m_hint = new QFrame(win);
        m_hint->setObjectName(u"InfoTooltipHint"_s);
        m_hint->setProperty("variant", u"hint"_s);
        m_hint->setProperty("overlayFloating", true);
        // Without this, a hint lying under the pointer would take the hover from the header and so
        // cause its own hiding.
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(m_hint);
        layout->setContentsMargins(10, 8, 10, 8);
        auto *text = new QLabel(m_message, m_hint);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        setForeground(text, Qt::white);
        layout->addWidget(text);
    }
    // The label wraps, so the height follows from the fixed width of 300 and has to be asked for.
    // Size and place are worked out on each showing, because the window may have been resized
    // since.
    const QSize size(kHintWidth, m_hint->heightForWidth(kHintWidth));
    const QRect anchor(m_header->mapTo(win, QPoint(0, 0)), m_header->size());
    m_hint->setGeometry(placeTooltip(anchor, size, win->size()));
    m_hint->show();
    m_hint->raise();
}

void InfoTooltip::hideHint()
{
    if (m_hint)
        m_hint->hide();
}

bool InfoTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter:
            showHint();
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
        case QEvent::Hide:
            hideHint();
            break;
        // The release goes to the widget that was pressed even if the pointer has left it, hence
        // the check that it still lies inside the header.
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Taps open the inline box only where hovering is not the way to read it.
            if (e->button() == Qt::LeftButton && m_header->rect().contains(e->position().toPoint()) &&
                isNarrowWidth(window()->width()))
                toggle();
            return true;
        }
        // An unhandled press on a plain widget would travel on to its parents; consuming it keeps
        // the click with the header.
        case QEvent::MouseButtonPress:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
