#include "presentation/home/content_area/documents/document_upload.h"

#include "core/app_config.h"
#include "presentation/components/alert_dialog_frame.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"
#include "utils/url_launcher.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

const QStringList &acceptedDocumentExtensions()
{
    static const QStringList extensions{u"txt"_s, u"pdf"_s, u"doc"_s, u"docx"_s,
                                        u"zip"_s, u"tif"_s, u"tiff"_s};
    return extensions;
}

bool isAcceptedDocument(const QString &path)
{
    return acceptedDocumentExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString documentsNameFilter()
{
    QStringList patterns;
    for (const auto &ext : acceptedDocumentExtensions())
        patterns << u"*."_s + ext << u"*."_s + ext.toUpper();
    return u"Documents ("_s + patterns.join(u' ') + u')';
}

namespace {

class FileTooLargeDialog final : public AlertDialogFrame {
public:
    FileTooLargeDialog()
    {
        const auto &t = kMyLightTheme;
        auto *title = new QLabel(u"File Upload Error"_s);
        title->setFont(t.dialogTitle());
        setTitle(title);
        auto *body = new QWidget;
        body->setMaximumWidth(350);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel(u"The file size should be less than 2 GB."_s));
        auto *support = new QWidget;
        auto *row = new QHBoxLayout(support);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(u"If you need any support,"_s));
        auto *contact = new QPushButton(u"Contact Us"_s);
        contact->setObjectName(u"ContactUs"_s);
        contact->setFlat(true);
        contact->setCursor(Qt::PointingHandCursor);
        connect(contact, &QPushButton::clicked, this,
                [] { openExternalUrl(QUrl(u"mailto:"_s + AppConfig::instance().supportEmail())); });
        row->addWidget(contact);
        row->addStretch(1);
        column->addWidget(support);
        setContent(body);
        auto *ok = addButton(u"OK"_s);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (auto *route = OverlayRoute::of(this))
                route->pop();
        });
    }
};

} // namespace

void showFileTooLargePopup(QWidget *context)
{
    if (auto *host = OverlayHost::of(context))
        host->showDialog(new FileTooLargeDialog);
}

QStringList checkDocumentsForUpload(QWidget *context, const QStringList &paths)
{
    QStringList accepted;
    qint64 total = 0;
    for (const auto &path : paths) {
        const QFileInfo info(path);
        // The dialog lets a user type any name: the extension is checked again here.
        if (!info.isFile() || !isAcceptedDocument(path))
            continue;
        accepted << info.absoluteFilePath();
        total += info.size();
    }
    if (total > kMaxUploadTotalBytes) {
        showFileTooLargePopup(context);
        return {};
    }
    return accepted;
}

void uploadDocuments(QWidget *context, DocumentsTree &tree, const QString &folderId)
{
    auto &seam = tree.uploads();
    if (!seam.pickFiles)
        return;
    const auto files = checkDocumentsForUpload(context, seam.pickFiles());
    if (files.isEmpty() || !seam.uploadFiles)
        return;
    seam.uploadFiles(files, folderId);
}

} // namespace vesparo
