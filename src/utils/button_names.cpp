#include "utils/button_names.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace vesparo {

namespace {

// The name this filter gave, so that a tooltip's change moves it along while a name set on purpose stays.
constexpr char kGivenName[] = "vesparoNameFromTooltip";

QPointer<ButtonNames> &theFilter()
{
    static QPointer<ButtonNames> filter;
    return filter;
}

void nameByTooltip(QAbstractButton *button)
{
    if (!button->text().isEmpty())
        return;
    const QString given = button->property(kGivenName).toString();
    if (!button->accessibleName().isEmpty() && button->accessibleName() != given)
        return;
    const QString tip = button->toolTip();
    const QString name =
        Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText().simplified() : tip;
    button->setAccessibleName(name);
    button->setProperty(kGivenName, name);
}

} // namespace

ButtonNames::ButtonNames(QObject *parent)
    : QObject(parent)
{}

void ButtonNames::install()
{
    auto *app = QCoreApplication::instance();
    if (!app || theFilter())
        return;
    theFilter() = new ButtonNames(app);
    app->installEventFilter(theFilter());
}

bool ButtonNames::eventFilter(QObject *watched, QEvent *event)
{
    // Every tooltip is set through `setToolTip`, which sends this to the widget.
    if (event->type() == QEvent::ToolTipChange) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            nameByTooltip(button);
    }
    return false;
}

} // namespace vesparo
