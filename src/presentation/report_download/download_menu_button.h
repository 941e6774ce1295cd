#pragma once

#include "domain/entities/report/report_entity.h"
#include "presentation/components/safe_popup_menu_button.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class CaseListBloc;
class ReportDownloadBloc;

// The export menu of a report, or of one of its sections: the formats whose links the report has. A
// choice forms the file's address and hands the export to the tracker, which follows it until the file
// is ready. Shows nothing while no case is selected.
class DownloadMenuButton final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadMenuButton)
public:
    struct Options {
        QString iconName = QStringLiteral("download");
        // The one section to export; none exports the whole report.
        std::optional<QString> sectionHeader = std::nullopt;
        // A text button reading "Export Report" beside the icon, instead of an icon button.
        bool showLabel = false;
        // Runs after a format was chosen and its export handed on (callers record their usage event).
        std::function<void()> onSelected = {};
    };

    // `cases` may be null where no case selection applies (then the menu always shows).
    DownloadMenuButton(ReportEntity report, std::shared_ptr<ReportDownloadBloc> downloads,
                       std::shared_ptr<CaseListBloc> cases, Options options, QWidget *parent = nullptr);
    ~DownloadMenuButton() override;

    const ReportEntity &report() const { return m_report; }
    void setReport(ReportEntity report);
    void setSectionHeader(std::optional<QString> sectionHeader);
    SafePopupMenuButton *menuButton() const { return m_menu; }

    // The menu's entries as (text, value), in order.
    QList<std::pair<QString, QString>> items() const;
    // What choosing the format `type` does.
    void choose(const QString &type);

    // The same menu for a report drawn by a delegate, to open with `PopupMenuAnchor` under its slot.
    static SafePopupMenuButton::Config menuConfig(ReportEntity report,
                                                  std::shared_ptr<ReportDownloadBloc> downloads,
                                                  std::optional<QString> sectionHeader = std::nullopt,
                                                  std::function<void()> onSelected = {});
    // The formats the report offers, as (text, value), in menu order.
    static QList<std::pair<QString, QString>> exportItems(const ReportEntity &report);
    // Hands the export of `type` to the tracker; false when the report has no link for it.
    static bool startExport(const ReportEntity &report, ReportDownloadBloc &downloads, const QString &type,
                            const std::optional<QString> &sectionHeader);

    // The address of an export of `type` ("pdf", "docx", "csv") from its link.
    static QString exportUrl(const ReportEntity &report, const QString &type,
                             const std::optional<QString> &sectionHeader);
    // Percent-encodes as a URI component: letters, digits and - _ . ! ~ * ' ( ) stay, every other
    // UTF-8 byte becomes "%XX".
    static QString encodeUriComponent(const QString &text);

private:
    void onCaseListState();

    ReportEntity m_report;
    std::shared_ptr<ReportDownloadBloc> m_downloads;
    std::shared_ptr<CaseListBloc> m_cases;
    Options m_options;
    SafePopupMenuButton *m_menu;
};

} // namespace vesparo
