#pragma once

#include "domain/enums/case_source.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFrame;
class QPushButton;

namespace vesparo {

class CaseListBloc;

// The desktop filter's menu, 260 wide and 44 below the top of its button: "Filter by Case Source", a
// check box per source that follows the case list's state and keeps the menu open, then "Select All" and
// "Clear All", which close it. Drawn inside the window; a press outside it or Escape closes it.
class CaseSourceFilterMenu final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseSourceFilterMenu)
public:
    static constexpr int kWidth = 260;
    static constexpr int kOffset = 44;

    // Opens under `button`, in `button`'s window.
    CaseSourceFilterMenu(std::shared_ptr<CaseListBloc> caseList, QWidget *button);
    ~CaseSourceFilterMenu() override;

    QCheckBox *checkBox(CaseSource source) const;
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *clearAllButton() const { return m_clearAll; }

    bool isClosed() const { return m_closed; }
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void toggle(CaseSource source);
    void choose(QList<CaseSource> sources, bool thenClose);
    void place();

    std::shared_ptr<CaseListBloc> m_caseList;
    QPointer<QWidget> m_button;
    QFrame *m_card;
    QCheckBox *m_self;
    QCheckBox *m_others;
    QPushButton *m_selectAll;
    QPushButton *m_clearAll;
    QList<CaseSource> m_sources;
    bool m_closed = false;
};

// The label of a source in the filters: "Show My Cases", "Show Cases Shared With Me".
QString caseSourceLabel(CaseSource source);

} // namespace vesparo
