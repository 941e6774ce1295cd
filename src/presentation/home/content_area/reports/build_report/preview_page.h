#pragma once

#include "domain/entities/report/markdown_section.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class MyCircleLoading;
class ReportsBloc;

namespace build_report {

class PreviewPoller;

// The generated template's sample sections: their names in a column, the chosen one's text beside it.
class PreviewSectionNavigator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewSectionNavigator)
public:
    explicit PreviewSectionNavigator(QList<MarkdownSection> sections, QWidget *parent = nullptr);
    ~PreviewSectionNavigator() override;

    // "Section N" stands in for an empty header.
    static QString entryName(const MarkdownSection &section, int position);
    QListWidget *entries() const { return m_entries; }
    int selectedIndex() const { return m_selected; }
    void select(int index);
    // The shown section's markdown, or the stand-in text when it has none.
    QString shownText() const { return m_shownText; }
    QWidget *content() const { return m_content; }
    // Whether the shown text has been read in full: a long one is read in parts from the event loop.
    bool isComplete() const { return m_pendingParts.isEmpty(); }

private:
    void showNextPart(quint64 generation);

    QList<MarkdownSection> m_sections;
    QStringList m_pendingParts;
    quint64 m_generation = 0;
    QListWidget *m_entries;
    QWidget *m_contentArea;
    QWidget *m_content = nullptr;
    QString m_shownText;
    int m_selected = -1;
};

// The custom template's preview: loading texts while the service generates it, its sections once it is
// ready, "Next Step" only then. It asks for the status at once and every `interval` while shown.
class PreviewPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewPage)
public:
    PreviewPage(std::shared_ptr<ReportsBloc> reports, std::function<void()> forward,
                std::function<void()> back, std::chrono::milliseconds interval, QWidget *parent = nullptr);
    ~PreviewPage() override;

    PreviewPoller *poller() const { return m_poller; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *backButton() const { return m_back; }
    QLabel *loadingLabel() const { return m_loadingText; }
    PreviewSectionNavigator *navigator() const { return m_navigator; }
    bool showsSpinnerOnly() const;
    bool showsReadyWithoutSections() const;

private:
    void render();
    void showFailure();

    std::shared_ptr<ReportsBloc> m_reports;
    std::function<void()> m_onForward;
    std::function<void()> m_onBack;
    PreviewPoller *m_poller;
    QStackedWidget *m_stack;
    QWidget *m_spinnerOnly;
    QWidget *m_main;
    QWidget *m_panel;
    QStackedWidget *m_panelStack;
    QWidget *m_loadingView;
    QLabel *m_loadingText;
    QWidget *m_readyEmpty;
    QWidget *m_navigatorHolder;
    PreviewSectionNavigator *m_navigator = nullptr;
    QList<MarkdownSection> m_shownSections;
    QPushButton *m_back;
    QPushButton *m_next;
    bool m_failureShown = false;
};

} // namespace build_report
} // namespace vesparo
