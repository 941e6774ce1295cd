/*
 * Offers a report's export formats in a popup menu and turns a choice into a download event. A
 * format is listed when its link is not empty; the chosen value goes through `startExport`, which
 * builds the address with `exportUrl` and adds the event to the download bloc. The widget and the
 * widget-free `menuConfig` share these static steps, so both give the same entries and addresses.
 * The widget also follows the case list's state to decide whether it is visible.
 */
#include "presentation/report_download/download_menu_button.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QString kPdf = u"pdf"_s;
const QString kDocx = u"docx"_s;
const QString kCsv = u"csv"_s;

// The query goes before a fragment, and joins a query that the link already has.
QString withQuery(const QString &link, const QString &query)
{
    // For the link "f?x=1#p" and the query "latest=true", the base is "f?x=1" and the fragment
    // "#p", so the result is "f?x=1&latest=true#p". A base that already ends in "?" or "&" gets no
    // second separator.
    const auto hash = link.indexOf(u'#');
    const QString base = hash < 0 ? link : link.left(hash);
    const QString fragment = hash < 0 ? QString() : link.mid(hash);
    QString joined = base;
    if (!base.contains(u'?'))
        joined += u'?';
    else if (!base.endsWith(u'?') && !base.endsWith(u'&'))
        joined += u'&';
    return joined + query + fragment;
}

} // namespace

DownloadMenuButton::DownloadMenuButton(ReportEntity report, std::shared_ptr<ReportDownloadBloc> downloads,
                                       std::shared_ptr<CaseListBloc> cases, Options options, QWidget *parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_downloads(std::move(downloads))
    , m_cases(std::move(cases))
    , m_options(std::move(options))
{
    setObjectName(u"DownloadMenuButton"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto &t = kMyLightTheme;
    SafePopupMenuButton::Config config;
    config.icon = icon(m_options.iconName, t.color(t.primary));
    config.tooltip = m_options.sectionHeader ? u"Export Section"_s : u"Export Report"_s;
    config.showExportLabel = m_options.showLabel;
    // The entries are built from `m_report` each time the builder runs, not once here, so a report
    // set later through `setReport` is picked up. Capturing `this` relies on the menu being a
    // child of this widget.
    config.itemBuilder = [this] {
        QList<PopupMenuEntry> entries;
        for (const auto &[text, value] : items())
            entries.append(PopupMenuItem{.value = value, .text = text});
        return entries;
    };
    config.onSelected = [this](const QVariant &value) { choose(value.toString()); };
    m_menu = new SafePopupMenuButton(std::move(config), this);
    layout->addWidget(m_menu);
    if (m_cases)
        connect(m_cases.get(), &BlocBase::stateChanged, this, &DownloadMenuButton::onCaseListState);
    // The signal reports only later changes, so the current state has to be applied once by hand;
    // without this the button would ignore a selection made before it was created.
    onCaseListState();
}

DownloadMenuButton::~DownloadMenuButton() = default;

void DownloadMenuButton::setReport(ReportEntity report) { m_report = std::move(report); }

void DownloadMenuButton::setSectionHeader(std::optional<QString> sectionHeader)
{
    m_options.sectionHeader = std::move(sectionHeader);
}

void DownloadMenuButton::onCaseListState()
{
    if (!m_cases) {
        show();
        return;
    }
    // `get_if` gives null for any state other than the loaded one, so the button hides then, just
    // as it does for an unset or empty case id.
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_cases->state());
    setVisible(loaded && loaded->selectedCaseId && !loaded->selectedCaseId->isEmpty());
}

QList<std::pair<QString, QString>> DownloadMenuButton::items() const { return exportItems(m_report); }

QList<std::pair<QString, QString>> DownloadMenuButton::exportItems(const ReportEntity &report)
{
    QList<std::pair<QString, QString>> out;
    if (!report.downloadLink.isEmpty())
        out.append({u"Pdf"_s, kPdf});
    if (!report.downloadLinkDocx.isEmpty())
        out.append({u"Docx"_s, kDocx});
    if (!report.downloadLinkCsv.isEmpty())
        out.append({u"Csv"_s, kCsv});
    return out;
}

void DownloadMenuButton::choose(const QString &type)
{
    // `onSelected` runs only when the export was really handed on; a type without a link leaves it
    // uncalled.
    if (startExport(m_report, *m_downloads, type, m_options.sectionHeader) && m_options.onSelected)
        m_options.onSelected();
}

bool DownloadMenuButton::startExport(const ReportEntity &report, ReportDownloadBloc &downloads,
                                     const QString &type, const std::optional<QString> &sectionHeader)
{
    // An empty address covers both a missing link and an unknown type, so no event is added for
    // either.
    const QString url = exportUrl(report, type, sectionHeader);
    if (url.isEmpty())
        return false;
    downloads.add(report_download::DownloadReportEvent{report.caseId, report.id, report.name, type, url});
    return true;
}

SafePopupMenuButton::Config DownloadMenuButton::menuConfig(ReportEntity report,
                                                           std::shared_ptr<ReportDownloadBloc> downloads,
                                                           std::optional<QString> sectionHeader,
                                                           std::function<void()> onSelected)
{
    SafePopupMenuButton::Config config;
    config.tooltip = sectionHeader ? u"Export Section"_s : u"Export Report"_s;
    // The report is captured by copy because no widget is there to read it from later: the menu
    // keeps showing the formats of the report it was configured with.
    config.itemBuilder = [report] {
        QList<PopupMenuEntry> entries;
        for (const auto &[text, value] : exportItems(report))
            entries.append(PopupMenuItem{.value = value, .text = text});
        return entries;
    };
    // The callback shares ownership of the bloc, which therefore lives at least as long as this
    // config. With a null bloc a choice does nothing.
    config.onSelected = [report, downloads = std::move(downloads), sectionHeader,
                         onSelected = std::move(onSelected)](const QVariant &value) {
        if (downloads && startExport(report, *downloads, value.toString(), sectionHeader) && onSelected)
            onSelected();
    };
    return config;
}

QString DownloadMenuButton::encodeUriComponent(const QString &text)
{
    // Qt already keeps letters, digits and "-._~"; the second argument adds the remaining
    // characters to keep. The result is pure ASCII, so the Latin-1 conversion loses nothing: "A &
    // B" becomes "A%20%26%20B".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString DownloadMenuButton::exportUrl(const ReportEntity &report, const QString &type,
                                      const std::optional<QString> &sectionHeader)
{
    // The sheet always holds the whole report.
    if (type == kCsv)
        return report.downloadLinkCsv;
    // The last branch is a temporary, so the whole expression yields one, and binding it to a
    // const reference keeps it alive to the end of the function.
    const QString &link = type == kPdf    ? report.downloadLink
                          : type == kDocx ? report.downloadLinkDocx
                                          : QString();
    if (link.isEmpty())
        return {};
    // For the section "A & B" the query is "latest=true&section=A%20%26%20B"; encoding keeps an
    // ampersand in the title from starting a new parameter.
    QString query = u"latest=true"_s;
    if (sectionHeader)
        query += u"&section="_s + encodeUriComponent(*sectionHeader);
    return withQuery(link, query);
}

} // namespace vesparo
