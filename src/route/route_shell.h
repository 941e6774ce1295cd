#pragma once

#include "route/route_table.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vesparo {

// A shell around the pages of a part of the route tree (the screen, home and case shells). It stays the
// same widget while the location changes inside it; its content is the page area.
class RouteShell : public QWidget {
    Q_OBJECT
public:
    explicit RouteShell(QWidget *parent = nullptr);

    // Takes `content` into the page area, replacing (and deleting) what was there.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Every navigation that lands inside this shell, after the content is in place.
    virtual void routeChanged(const RouteMatch &) {}

protected:
    // The layout the page area lives in; shells with a frame of their own put it where they want.
    virtual QVBoxLayout *contentLayout();

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
};

} // namespace vesparo
