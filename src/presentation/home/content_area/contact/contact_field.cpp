/*
 * Sets a small label over the top border of an input that a subclass supplies. The label is built
 * first; the subclass then hands its widget to setInput, which adopts it, watches its focus to
 * recolour the label and lays both out. Each resize repeats the layout.
 */
#include "presentation/home/content_area/contact/contact_field.h"

#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QEvent>
#include <QLabel>

namespace vesparo {

namespace {

// The label sits across the outline's top edge, which lies this far below the field's top.
constexpr int kOutlineTop = ContactField::kHeight - ContactField::kInputHeight;
constexpr int kLabelLeft = 8;

} // namespace

ContactField::ContactField(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
{
    const auto &t = kMyLightTheme;
    m_label->setFont(textFont(text_styles::kCaption));
    m_label->setContentsMargins(4, 0, 4, 0);
    // The canvas-coloured background hides the stretch of outline behind the label.
    m_label->setAutoFillBackground(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, t.color(t.canvas));
    m_label->setPalette(palette);
    setForeground(m_label, t.color(t.secondaryText));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kHeight);
    setAccessibleName(label);
}

ContactField::~ContactField() = default;

QString ContactField::label() const { return m_label->text(); }

QSize ContactField::sizeHint() const { return {240, kHeight}; }
QSize ContactField::minimumSizeHint() const { return {80, kHeight}; }

void ContactField::setInput(QWidget *input)
{
    m_input = input;
    input->setParent(this);
    input->setFixedHeight(kInputHeight);
    input->installEventFilter(this);
    input->setAccessibleName(label());
    setFocusProxy(input);
    layoutParts();
}

bool ContactField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input) {
        if (event->type() == QEvent::FocusIn)
            setFocused(true);
        else if (event->type() == QEvent::FocusOut)
            setFocused(false);
    }
    return QWidget::eventFilter(watched, event);
}

void ContactField::setFocused(bool focused)
{
    const auto &t = kMyLightTheme;
    setForeground(m_label, t.color(focused ? t.primary : t.secondaryText));
}

void ContactField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void ContactField::layoutParts()
{
    // A resize can arrive before a subclass has set its input.
    if (m_input)
        m_input->setGeometry(0, kOutlineTop, width(), kInputHeight);
    const QSize label = m_label->sizeHint();
    // With the outline 46 - 38 = 8 pixels down, a label 16 high starts at 0 and is centred on the
    // border; the width is capped to leave 8 pixels on either side.
    m_label->setGeometry(kLabelLeft, kOutlineTop - label.height() / 2, std::min(label.width(), width() - 16),
                         label.height());
    // The input became a child after the label and would otherwise cover it.
    m_label->raise();
}

} // namespace vesparo
