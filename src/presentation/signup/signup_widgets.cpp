/*
 * Supplies the small controls the sign-up steps are built from: a busy button with its spinner, a
 * radio tile, a labelled input and two styling helpers. The button keeps its flags and label in
 * fields and derives its look from them in one place, and showing or hiding its spinner also
 * starts or stops the animation. The tile paints itself from its checked, hover and focus state.
 * The labelled input wraps a line edit and marks it for the style sheet when there is an error.
 */
#include "presentation/signup/signup_widgets.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAction>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace vesparo {

BusySpinner::BusySpinner(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setFixedSize(kSize, kSize);
    // Lets mouse events pass to the widget underneath, so the ring never intercepts them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1200);
    // Loops without end, which is why the show and hide handlers have to start and stop it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_phase = v.toReal();
        update();
    });
}

BusySpinner::~BusySpinner() = default;

void BusySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

// Stopping here spares hidden spinners the constant timer ticks and repaints.
void BusySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr qreal stroke = 2.5;
    // The pen is centred on the arc's outline, so half its width is taken off each side to keep
    // the ring inside the 18 px square, leaving 15.5 px.
    const QRectF arc = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Rises from 0 to 1 at mid-cycle and falls back to 0, so the arc grows and shrinks smoothly.
    const qreal wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * m_phase);
    p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree and negative means clockwise. At phase 0 the arc starts
    // at 0 and spans 40 degrees; at 0.5 it has turned 360 and spans 260; at 1 it has turned 720
    // and spans 40 again. The end matches the start, so the loop shows no jump.
    p.drawArc(arc, qRound(-(m_phase * 720) * 16), qRound(-(40 + 220 * wave) * 16));
}

BusyButton::BusyButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
    , m_label(label)
{
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new BusySpinner(this);
    // Hidden explicitly, as a child would otherwise appear along with the button.
    m_spinner->hide();
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
}

BusyButton::~BusyButton() = default;

void BusyButton::setLabel(const QString &label)
{
    m_label = label;
    refresh();
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void BusyButton::setAllowed(bool allowed)
{
    m_allowed = allowed;
    refresh();
}

// Sole place where text, spinner and enabled state are set. Busy and allowed stay separate, so a
// button disallowed during a save remains disabled when the save ends. A direct `setEnabled` from
// outside would last only until the next refresh; use `setAllowed`.
void BusyButton::refresh()
{
    setText(m_busy ? QString() : m_label);
    m_spinner->setVisible(m_busy);
    setEnabled(m_allowed && !m_busy);
}

RadioTile::RadioTile(QString optionId, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_optionId(std::move(optionId))
{
    setText(label);
    // Checkable but not exclusive by itself: choosing one tile doesn't clear the others unless
    // they are grouped.
    setCheckable(true);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click chooses without leaving a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
}

RadioTile::~RadioTile() = default;

void RadioTile::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RadioTile::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RadioTile::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a 1 px border on whole pixels and keeps it from being cut off
    // at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = t.color(t.primary);
    p.setPen(QPen(isChecked() ? accent : t.color(t.disabledGrey), isChecked() ? 1.5 : 1));
    // Checked takes precedence over hover, so a chosen tile keeps its faint accent tint under the
    // mouse.
    p.setBrush(isChecked() ? QColor(accent.red(), accent.green(), accent.blue(), 14)
                           : (m_hovered ? t.color(t.surfaceTint) : QColor(Qt::white)));
    p.drawRoundedRect(box, 8, 8);
    const QRectF mark(12, (height() - 22) / 2.0, 22, 22);
    paintMaterialIcon(p, mark, isChecked() ? u"radio_button_checked" : u"radio_button_unchecked",
                      isChecked() ? accent : t.color(t.secondaryText));
    p.setPen(t.color(t.text));
    p.setFont(t.bodyMedium());
    // The mark covers x 12 to 34, so text from 44 leaves a gap of 10. With 8 kept free on the
    // right, 118 of the 170 px remain, and longer labels end in an ellipsis.
    const QRect textRect = rect().adjusted(44, 0, -8, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    if (hasFocus()) {
        p.setPen(QPen(accent, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 6, 6);
    }
}

LabeledField::LabeledField(const QString &label, const QString &hint, const QString &iconName,
                           QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(label, this);
    m_label->setTextFormat(Qt::PlainText);
    applyTextStyle(m_label, text_styles::kFieldLabel);
    column->addWidget(m_label);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(label);
    m_field->setFixedHeight(48);
    column->addWidget(m_field);
    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    applyTextStyle(m_error, text_styles::kFieldError);
    m_error->setContentsMargins(12, 0, 0, 0);
    QSizePolicy keep = m_error->sizePolicy();
    // Reserves the message's line while it is hidden, so widgets below don't move when an error
    // appears.
    keep.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(keep);
    m_error->hide();
    column->addWidget(m_error);
    // Needs `m_field`, so it can't come earlier. An empty name leaves the field without an icon.
    setIcon(iconName);
}

LabeledField::~LabeledField() = default;

void LabeledField::setLabelText(const QString &label)
{
    m_label->setText(label);
    m_field->setAccessibleName(label);
}

void LabeledField::setIcon(const QString &iconName)
{
    if (m_icon) {
        // Removing an action doesn't delete it; without the delete, each change of icon would
        // leave an old one owned by the line edit.
        m_field->removeAction(m_icon);
        delete m_icon;
        m_icon = nullptr;
    }
    if (!iconName.isEmpty())
        m_icon = m_field->addAction(icon(iconName, kMyLightTheme.color(kMyLightTheme.secondaryText)),
                                    QLineEdit::LeadingPosition);
}

void LabeledField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    const bool error = !message.isEmpty();
    // Restyles only when the error state flips; a new message for a field already in error changes
    // just the text. A property never set reads as false.
    if (m_field->property("error").toBool() != error) {
        m_field->setProperty("error", error);
        // Style sheet rules that select on a dynamic property aren't evaluated again when it
        // changes, so the field is polished afresh.
        m_field->style()->unpolish(m_field);
        m_field->style()->polish(m_field);
    }
}

// Read once at the time of the call: set the `variant` property first, and call again if it
// changes.
void setButtonHeight(QPushButton *button, int height)
{
    button->setFixedHeight(height);
    // The style sheet's height leaves out the border, which only outlined buttons have.
    const int inner = button->property("variant").toString() == u"outlined" ? height - 2 : height;
    // Replaces any style sheet set on this button before, so further rules for it have to be
    // merged in here.
    button->setStyleSheet(u"QPushButton { min-height: %1px; max-height: %1px; }"_s.arg(inner));
}

QLabel *signupTitle(const QString &text, QWidget *parent)
{
    const auto &t = kMyLightTheme;
    auto *title = new QLabel(text, parent);
    // Shown literally: without this, text that looks like HTML would be rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(textFont(text_styles::kScreenTitleBold));
    setForeground(title, t.color(t.primary));
    return title;
}

} // namespace vesparo
