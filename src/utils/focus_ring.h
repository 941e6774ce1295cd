#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vesparo {

class FocusRingView;

// Draws a ring in the theme's colour around the control that has the keyboard focus, when the focus came
// from the keyboard (Tab, Shift+Tab, a shortcut): a click that focuses a button shows no ring, and the
// keyboard always shows where it is. Text fields are left out: their border already shows the focus.
// One per application, installed with the theme.
class FocusRing final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusRing)
public:
    static void install();
    // The keyboard reached `widget` without moving its focus (Tab in a window whose only control already
    // has it): the ring shows as for a Tab.
    static void showFor(QWidget *widget);
    // The ring's widget while one is shown, else none (for tests).
    static QWidget *shownRing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    void showAround(QWidget *widget);
    void hide();

    QPointer<FocusRingView> m_view;
};

} // namespace vesparo
