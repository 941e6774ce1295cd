#pragma once

#include <QAbstractButton>

#include <memory>

namespace vesparo {

class UIBloc;

// A small round button in the brand colour with a white arrow — back while the rail is expanded (with
// the label "Collapse"), forward while it is collapsed — that folds or unfolds the rail.
class ExpandCollapseButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExpandCollapseButton)
public:
    explicit ExpandCollapseButton(std::shared_ptr<UIBloc> ui, QWidget *parent = nullptr);
    ~ExpandCollapseButton() override;

    bool isExpanded() const;
    // "arrow_back_ios_new" or "arrow_forward_ios".
    QString arrowName() const;
    static inline const QString kLabel = QStringLiteral("Collapse");

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void toggle();

    std::shared_ptr<UIBloc> m_ui;
};

} // namespace vesparo
