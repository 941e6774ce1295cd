/*
 * Elides the name to the label's current width and works it out again after a new name, a resize
 * or a font change.
 */
#include "presentation/home/content_area/report_detail/report_title.h"

#include <QEvent>

#include <algorithm>

namespace vesparo {

ReportTitle::ReportTitle(QWidget *parent)
    : QLabel(parent)
{
    // The room decides the width, not the name.
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ReportTitle::setName(const QString &name)
{
    m_name = name;
    fit();
}

void ReportTitle::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ReportTitle::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void ReportTitle::fit()
{
    // Measured from the full m_name, not from the text shown, so a label that grows gets its
    // letters back.
    const QString shown =
        fontMetrics().elidedText(m_name, Qt::ElideRight, std::max(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_name ? QString() : m_name);
}

} // namespace vesparo
