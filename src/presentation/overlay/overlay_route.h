#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QScrollArea;
class QVariantAnimation;

namespace vesparo {

enum class OverlayKind {
    Dialog,      // centred over a barrier
    BottomSheet, // full width at the bottom, slides up
    Drawer,      // at the left edge over a scrim
    Veil,        // takes every mouse and keyboard input; its content, if any, centred
};

struct OverlayOptions {
    // A tap outside the content, Escape and (for sheets) a drag down close the route with no result.
    bool dismissible = true;
    // The barrier's colour; the default depends on the kind.
    std::optional<QColor> barrier = {};
    // Sheets only: may take the window's whole height instead of at most 9/16 of it.
    bool scrollControlled = false;
    // Dialogs only: on a window narrower than this the dialog fills the window, without margins.
    std::optional<int> fillBelowWidth = {};
    // Veils only: a window that opens while the veil is up waits beneath it, unseen, until it lifts (the
    // maintenance window). A veil that holds only the pages lets windows open above it (the e-mail
    // set-up, whose own button opens the settings window).
    bool holdsWindows = true;
};

namespace detail {
struct OverlayResultState;
}

// One layer of the overlay over the whole window: a barrier and the content it shows. Created by
// `OverlayHost`; closed by `pop`, which hands the result to every awaiter of `result()`.
class OverlayRoute final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverlayRoute)
public:
    OverlayRoute(OverlayKind kind, QWidget *content, OverlayOptions options, QWidget *window);
    ~OverlayRoute() override;

    OverlayKind kind() const { return m_kind; }
    QWidget *content() const { return m_content; }
    // What the route places: the content itself, or for dialogs and veils the scrolling frame around it,
    // which scrolls the content when the window is too small for it.
    QWidget *box() const;
    bool holdsWindows() const { return m_kind == OverlayKind::Veil && m_options.holdsWindows; }
    const OverlayOptions &options() const { return m_options; }
    bool isFinished() const;

    // Closes the route with `result` (an invalid value means dismissed). Only the first call counts;
    // awaiters resume from the event loop, never inside the caller's stack.
    void pop(const QVariant &result = {});

    // The result once the route is closed; an invalid value when it was dismissed or destroyed.
    QCoro::Task<QVariant> result() const;

    // The route that holds `widget`, if any.
    static OverlayRoute *of(const QWidget *widget);

    // Puts the content where its kind belongs, as large as it asks to be within the window: the host calls
    // it when the window changes size, and the route when the content's wishes change while it is open.
    void relayout();
    void setAnimated(bool animated) { m_animated = animated; }
    void focusContent();

Q_SIGNALS:
    void finished(const QVariant &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;

private:
    QRect contentRect() const;
    int ownMinimumWidth() const;
    void narrowContentTo(int width);
    OverlayRoute *routeBelow() const;
    void slideIn();
    void settleDrag(int dragged);

    OverlayKind m_kind;
    QPointer<QWidget> m_content;
    QScrollArea *m_frame = nullptr;
    OverlayOptions m_options;
    std::shared_ptr<detail::OverlayResultState> m_state;
    QPointer<QWidget> m_previousFocus;
    QVariantAnimation *m_slide = nullptr;
    int m_slideOffset = 0; // how far the content is pushed out (down for sheets, left for drawers)
    std::optional<int> m_dragStartY;
    // The content's own least width while the route holds it narrower, and the width it holds it at.
    struct Narrowed {
        int own;
        int to;
    };
    std::optional<Narrowed> m_narrowed;
    bool m_animated = true;
};

} // namespace vesparo
