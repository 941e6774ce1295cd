/*
 * Lays out the maintenance card: icon, heading, message and apology in one centred column. Only
 * the message changes after construction; setText stores the given text, and shownText puts the
 * default in place of an empty one.
 */
#include "presentation/maintenance/maintenance_window.h"

#include "presentation/components/icon_view.h"
#include "presentation/components/wrapping_label.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kMargin = 16; // between the card and the window's edges

WrappingLabel *centredLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new WrappingLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    setForeground(label, color);
    return label;
}
} // namespace

MaintenanceWindow::MaintenanceWindow(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"MaintenanceWindow"_s);
    // Leaves the margin around the card unpainted, so the veil shows through there.
    setAttribute(Qt::WA_NoSystemBackground);
    // The margins are part of this widget, so the limit is 600 + 2 * 16 = 632 for a card of at
    // most 600.
    setMaximumWidth(kMaxCardWidth + 2 * kMargin);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    const auto &t = kMyLightTheme;
    auto *card = new QFrame(this);
    card->setProperty("variant", u"dialog"_s);
    outer->addWidget(card);
    m_card = card;

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addWidget(new IconView(u"construction"_s, 64, t.color(t.primary), card), 0, Qt::AlignHCenter);
    column->addWidget(centredLabel(u"System Maintenance"_s, textFont(text_styles::kPageTitleBold),
                                   t.color(t.strongText), card));
    // Created empty; the setText call at the end fills it, so the fallback for empty text is
    // decided in one place.
    m_message = centredLabel(QString(), t.bodyMedium(), t.color(t.text), card);
    column->addWidget(m_message);
    column->addWidget(centredLabel(u"We apologize for any inconvenience"_s, t.bodyMedium(),
                                   t.color(t.secondaryText), card));
    setText(text);
}

MaintenanceWindow::~MaintenanceWindow() = default;

void MaintenanceWindow::setText(const QString &text)
{
    m_text = text;
    m_message->setText(shownText());
}

QString MaintenanceWindow::shownText() const { return m_text.isEmpty() ? kDefaultText : m_text; }

// Asks for the full 632 and the height the layout needs at that width. The height depends on the
// message, so the overlay has to lay out again after setText, as MaintenanceOverlay does.
QSize MaintenanceWindow::sizeHint() const
{
    const int w = maximumWidth();
    return {w, heightForWidth(w)};
}

} // namespace vesparo
