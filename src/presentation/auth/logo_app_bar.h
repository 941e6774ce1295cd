#pragma once

#include <QFrame>

namespace vesparo {

// The bar on top of the sign-in pages: the Vesparo wordmark, 24 high, centred on the primary colour.
class LogoAppBar final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogoAppBar)
public:
    explicit LogoAppBar(QWidget *parent = nullptr);
    ~LogoAppBar() override;

    static constexpr int kHeight = 56;
    static constexpr int kLogoHeight = 24;

    // Where the wordmark is drawn, in the bar's coordinates.
    QRect logoRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vesparo
