#pragma once

#include <QLabel>

namespace vesparo {

// The report's name on one line: one too long for the room ends in an ellipsis, never cut mid-letter,
// and shows whole in its tooltip.
class ReportTitle final : public QLabel {
public:
    explicit ReportTitle(QWidget *parent = nullptr);

    void setName(const QString &name);
    const QString &name() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();

    QString m_name;
};

} // namespace vesparo
