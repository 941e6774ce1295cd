#pragma once

#include "presentation/home/content_area/documents/documents_screen_body.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace vesparo {

class DocumentsRepository;
class DocumentsTree;
class GlobalDocumentsBloc;
class PageImageCache;
class UploadReloadSet;
class UserDocumentsTree;

// The user's own tree: loads the root each time it is first shown, draws it, and reloads the shown folder
// when an upload into it has finished.
class GlobalDocumentsScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalDocumentsScreen)
public:
    GlobalDocumentsScreen(DocumentsTree *tree, UploadReloadSet *uploads, QWidget *parent = nullptr,
                          PageImageCache *cache = nullptr);
    ~GlobalDocumentsScreen() override;

    DocumentsScreenBody *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void onDocumentsState();
    void onUploadState();

    QPointer<DocumentsTree> m_tree;
    QPointer<UploadReloadSet> m_uploads;
    DocumentsScreenBody *m_body;
    bool m_loadedOnce = false;
};

// The page "/home/documents": makes the screen's own holder over its own repository when it is built,
// shows the holder's results as snack bars and its errors in the error dialog, and closes the holder
// when it goes away.
class GlobalDocumentsManagement final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalDocumentsManagement)
public:
    GlobalDocumentsManagement(std::shared_ptr<DocumentsRepository> repository, QString userId,
                              UploadReloadSet *uploads, DocumentsErrorHandler onError,
                              QWidget *parent = nullptr, PageImageCache *cache = nullptr);
    ~GlobalDocumentsManagement() override;

    const std::shared_ptr<GlobalDocumentsBloc> &bloc() const { return m_bloc; }
    UserDocumentsTree *tree() const { return m_tree; }
    GlobalDocumentsScreen *screen() const { return m_screen; }

private:
    void onDocumentsState();

    std::shared_ptr<DocumentsRepository> m_repository;
    std::shared_ptr<GlobalDocumentsBloc> m_bloc;
    UserDocumentsTree *m_tree;
    DocumentsErrorHandler m_onError;
    GlobalDocumentsScreen *m_screen;
};

} // namespace vesparo
