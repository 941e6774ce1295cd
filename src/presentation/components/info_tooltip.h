#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QFrame;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace vesparo {

// A titled hint: a light bulb and the title, at the right end of the tooltip's width. Hovering shows the
// message in a dark box above it; on a narrow window a tap also opens it inline below the title, across
// the tooltip's whole width, and a second tap closes it. Lay it across the column it belongs to.
class InfoTooltip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoTooltip)
public:
    InfoTooltip(const QString &title, const QString &message, QWidget *parent = nullptr);
    ~InfoTooltip() override;

    bool isExpanded() const { return m_expanded; }
    bool isHintShown() const { return m_hint && m_hint->isVisible(); }
    QWidget *header() const { return m_header; }
    QFrame *inlineBox() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle();
    void showHint();
    void hideHint();

    QString m_message;
    QWidget *m_header;
    QFrame *m_box;
    QGraphicsOpacityEffect *m_fade;
    QVariantAnimation *m_fadeAnimation;
    QPointer<QFrame> m_hint;
    bool m_expanded = false;
};

} // namespace vesparo
