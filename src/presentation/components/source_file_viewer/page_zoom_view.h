#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRgb>

class QToolButton;

namespace vesparo {

// One page image over the whole window, zoomed from 1x to 4x by the wheel or the keys; Escape or the
// close button closes it.
class PageZoomView final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageZoomView)
public:
    PageZoomView(QImage image, QString tag, QWidget *window);
    ~PageZoomView() override;

    // Dark over the window, so the page stands out and the close button shows.
    static constexpr QRgb kVeil = 0xE6101418;
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 4.0;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    const QString &tag() const { return m_tag; }
    QToolButton *closeButton() const { return m_closeButton; }

Q_SIGNALS:
    // The user closed the view (the close button or Escape); it is deleted next.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeView();
    QSize fittedSize() const;
    void updateRange();

    QImage m_image;
    QString m_tag;
    double m_zoom = 1.0;
    QToolButton *m_closeButton;
};

} // namespace vesparo
