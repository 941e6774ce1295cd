#pragma once

#include <QObject>

namespace vesparo {

// Gives a button that shows only an icon its tooltip's text as its accessible name. Qt 6.4 hands a screen
// reader a button's text as its name and the tooltip only as its description, so the icon buttons of the
// bars and headers were all read out as "button". A name set on purpose stays; one given here follows the
// tooltip as it changes. One per application, installed with the theme.
class ButtonNames final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButtonNames)
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ButtonNames(QObject *parent);
};

} // namespace vesparo
