#pragma once

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QTextOption>

namespace vesparo::test {

// How many lines the text of `area` takes at the area's width, laid out on its own (not by the area's
// document) with the wrapping a plain text area uses.
inline int wrappedLines(const QPlainTextEdit *area)
{
    const qreal width = area->viewport()->width() - 2 * area->document()->documentMargin();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString &paragraph : area->toPlainText().split(u'\n')) {
        QTextLayout layout(paragraph, area->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

// The whole lines `area` has room for.
inline int shownLines(const QPlainTextEdit *area)
{
    const int room = area->contentsRect().height() - 2 * int(area->document()->documentMargin());
    return room / QFontMetrics(area->font()).lineSpacing();
}

} // namespace vesparo::test
