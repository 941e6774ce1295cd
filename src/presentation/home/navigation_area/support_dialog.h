#pragma once

#include <QFrame>
#include <QList>

class QLabel;

namespace vesparo {

// "Support and Community": three lines, each ending in a link — live support, the support e-mail
// address (a new message in the mail program) and the community invitation (the browser).
class SupportDialog final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SupportDialog)
public:
    SupportDialog(const QString &supportEmail, const QUrl &communityUrl, QWidget *parent = nullptr);
    ~SupportDialog() override;

    QList<QLabel *> lines() const { return m_lines; }
    // Follows a link of one of the lines, as a click on it does.
    void openLink(const QString &href);

    // The live-support destination is not settled yet: its link is drawn like the others and does nothing.
    static inline const QString kLiveSupportHref = QStringLiteral("#live-support");

private:
    QList<QLabel *> m_lines;
};

} // namespace vesparo
