#pragma once

#include "presentation/home/content_area/documents/documents_screen_body.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vesparo {

class DocumentsTree;
class PageImageCache;
class UploadReloadSet;

// The Documents tab of a case. It draws the case's tree once the case list has loaded and the tree holds
// this case, turns the holder's one-shot results into snack bars and its errors into the error dialog,
// and reloads the shown folder when an upload into it has finished.
class DocumentsManagement final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentsManagement)
public:
    // What the screen reads of the application's case list: none while it is not loaded, else its
    // loading flag. Call `caseListChanged` on every new state of the list.
    using CaseListLoading = std::function<std::optional<bool>()>;

    DocumentsManagement(QString caseId, DocumentsTree *tree, CaseListLoading caseList,
                        UploadReloadSet *uploads, DocumentsErrorHandler onError, QWidget *parent = nullptr,
                        PageImageCache *cache = nullptr);
    ~DocumentsManagement() override;

    const QString &caseId() const { return m_caseId; }
    // The page stays when the route moves to another case; it then waits for that case's tree.
    void setCaseId(const QString &caseId);
    DocumentsScreenBody *body() const { return m_body; }
    void caseListChanged();

private:
    void redraw();
    void onDocumentsState();
    void onUploadState();

    QString m_caseId;
    QPointer<DocumentsTree> m_tree;
    CaseListLoading m_caseList;
    QPointer<UploadReloadSet> m_uploads;
    DocumentsErrorHandler m_onError;
    DocumentsScreenBody *m_body;
};

} // namespace vesparo
