#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace vesparo {

class ActionBar;
class ReportContentSection;

namespace report_detail {
struct ReportDetailLoadedState;
}

// The selected section of a report: its text fills the area, the action bar floats over its top right
// corner, a translucent veil covers it while a section is chosen or added, and the links to the
// previous and next sections sit under it.
class ReportContentArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportContentArea)
public:
    // `onCitation` follows a citation with the page as written; `onCopy` is the action bar's copy.
    ReportContentArea(std::function<void(const QString &fileId, const QString &page)> onCitation,
                      std::function<void()> onCopy, QWidget *parent = nullptr);
    ~ReportContentArea() override;

    void showState(const report_detail::ReportDetailLoadedState &state);

    ReportContentSection *contentSection() const { return m_content; }
    ActionBar *actionBar() const { return m_actionBar; }
    QPushButton *previousLink() const { return m_previous; }
    QPushButton *nextLink() const { return m_next; }
    QWidget *veil() const { return m_veil; }

Q_SIGNALS:
    void previousClicked();
    void nextClicked();

private:
    class Layers;

    Layers *m_layers;
    ReportContentSection *m_content;
    ActionBar *m_actionBar;
    QPushButton *m_previous;
    QPushButton *m_next;
    QWidget *m_veil;
    QWidget *m_veilLine;
};

} // namespace vesparo
