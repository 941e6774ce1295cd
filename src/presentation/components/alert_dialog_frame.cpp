#include "presentation/components/alert_dialog_frame.h"

#include "presentation/components/wrapping_label.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

AlertDialogFrame::AlertDialogFrame(QWidget *parent)
    : QFrame(parent)
    , m_column(new QVBoxLayout(this))
    , m_buttons(new QHBoxLayout)
{
    setProperty("variant", u"dialog"_s);
    setMinimumWidth(280);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_column->setContentsMargins(24, 24, 24, 20);
    m_column->setSpacing(0);
    m_column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_buttons->setSpacing(8);
    m_buttons->addStretch(1);
    m_column->addLayout(m_buttons);
}

AlertDialogFrame::~AlertDialogFrame() = default;

void AlertDialogFrame::setTitle(QWidget *title)
{
    Q_ASSERT(!m_title);
    m_title = title;
    m_column->insertWidget(0, title);
    // 16 down to the content; 24 down to the buttons when there is no content.
    m_column->insertSpacing(1, m_content ? 16 : 24);
}

void AlertDialogFrame::setContent(QWidget *content)
{
    Q_ASSERT(!m_content);
    m_content = content;
    // After the title and its gap when there is one; the buttons stay last, 24 below.
    const int at = m_title ? 2 : 0;
    if (m_title)
        m_column->itemAt(1)->spacerItem()->changeSize(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->insertWidget(at, content);
    m_column->insertSpacing(at + 1, 24);
}

void AlertDialogFrame::centerButtons()
{
    if (!m_centered) {
        m_centered = true;
        m_buttons->addStretch(1);
    }
}

QPushButton *AlertDialogFrame::addButton(const QString &text, ButtonStyle style)
{
    auto *button = new QPushButton(text, this);
    if (style == ButtonStyle::Text)
        button->setProperty("variant", u"text"_s);
    button->setCursor(Qt::PointingHandCursor);
    // Before the closing stretch of a centred row, after the leading one otherwise.
    m_buttons->insertWidget(m_centered ? m_buttons->count() - 1 : m_buttons->count(), button);
    return button;
}

QLabel *AlertDialogFrame::wrappingLabel(const QString &text, int maxWidth, const QFont &font,
                                        const QColor &color, QWidget *parent)
{
    const QFontMetrics fm(font);
    const int natural = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, text).width() + 2;
    const int width = std::min(maxWidth, natural);
    auto *label = new WrappingLabel(text, parent);
    label->setFont(font);
    setForeground(label, color);
    // At most this wide; in a window narrower than the dialog the text wraps within the room there is.
    label->setMaximumWidth(width);
    return label;
}

} // namespace vesparo
