#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace vesparo {

class NotificationBloc;

// Wraps the page area and, while a newer build must be downloaded, floats a banner over its top centre
// offering the installer. Asks for a fresh version check when created and whenever the application
// becomes active again.
class WebUpdateBanner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebUpdateBanner)
public:
    static inline const QString kMessage =
        QStringLiteral("A new version of the application is available. Please download the latest version.");

    // Takes `child`, which fills the whole view.
    WebUpdateBanner(std::shared_ptr<NotificationBloc> bloc, QWidget *child, QWidget *parent = nullptr);
    ~WebUpdateBanner() override;

    QWidget *child() const { return m_child; }
    // The floating banner; visible only while an update is offered.
    QWidget *banner() const { return m_banner; }
    bool isBannerShown() const;
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *laterButton() const { return m_later; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void checkForUpdate();
    void rebuild();
    void placeBanner();
    void download();
    void later();

    std::shared_ptr<NotificationBloc> m_bloc;
    QWidget *m_child;
    QWidget *m_banner;
    QLabel *m_text;
    QPushButton *m_download;
    QPushButton *m_later;
    bool m_wasActive = false;
};

} // namespace vesparo
