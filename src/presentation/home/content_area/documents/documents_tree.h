#pragma once

#include "bloc/document_tree/documents_tree_fields.h"
#include "bloc/documents/documents_event.h"
#include "domain/enums/access_type.h"

#include <QObject>

class QWidget;

#include <QStringList>
#include <exception>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class CaseListBloc;
class DocumentsBloc;
class GlobalDocumentsBloc;
class UnsavedDrafts;

// Where the documents views hand their uploads. The pick asks for files over a widget and calls back with
// them (unset: the platform's file dialog); the upload queues the chosen local files into a folder and is
// set by whoever builds the screen.
struct DocumentsUploadSeam {
    std::function<void(QWidget *context, std::function<void(const QStringList &paths)> done)> pickFiles;
    std::function<void(const QStringList &paths, const QString &folderId)> uploadFiles;
};

// The one thing the documents views know of a tree: its holder's loaded state, its events, its root and
// its access gate. Every view is written once over it; the case tree and the user's own tree each give
// one implementation.
class DocumentsTree : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentsTree)
public:
    enum class Kind { caseTree, userTree };
    // The cases folder of the user's tree.
    static inline const QString kCasesFolderId = QStringLiteral("0");
    static inline const QString kUserRootKey = QStringLiteral("_root_");

    ~DocumentsTree() override;

    Kind kind() const { return m_kind; }
    bool isCaseTree() const { return m_kind == Kind::caseTree; }

    // The loaded state's fields, or null in any other state.
    virtual const DocumentsTreeFields *loaded() const = 0;
    // The whole-screen loading state.
    virtual bool isLoadingState() const = 0;
    // The case of the loaded state (case tree only).
    virtual std::optional<QString> loadedCaseId() const { return std::nullopt; }
    // The error of the holder's error state; null in any other state.
    virtual std::exception_ptr errorState() const { return nullptr; }
    // The window's write that the error state says failed, and whether what it was for is gone; none in
    // any other state.
    struct RefusedWrite {
        documents::DocumentsEvent event;
        bool gone = false;
    };
    virtual std::optional<RefusedWrite> refusedWrite() const { return std::nullopt; }

    // Opens a folder (none: the root) of the tree's current case.
    virtual void load(std::optional<DocumentEntity> folder, bool fullLoading, bool useCache, bool silent) = 0;
    // The periodic reload of the loaded folder: the case tree names its case.
    virtual void reloadSilently() = 0;
    // Every event but the load, which differs between the trees.
    virtual void send(documents::DocumentsEvent event) = 0;
    // Sends a write a window waits on (a new folder, labels) and tells `answered` once how it went: taken
    // (or gone with what it was for: nothing to send again), or refused (said by the screen's error), so
    // that the window closes only once its input is stored. Without an answer (the tree goes first)
    // nothing is told.
    void sendAnswered(documents::DocumentsEvent event, std::function<void(bool taken)> answered);

    // "Documents" or "Root".
    QString rootText() const;
    // The reload key of the loaded folder: its id; at the root the case id, or "_root_".
    QString folderKey() const;

    // What the user may do to `entry`: in a case the selected case's document access, in the user's tree
    // the entry's own permission (none without one).
    AccessType entryAccess(const DocumentEntity &entry) const;
    // What the user may do in the loaded folder: the case's access, or the open folder's permission.
    AccessType folderAccess() const;
    // Files may be dropped into the loaded folder.
    bool dropsEnabled() const;

    // Folder kinds of the user's tree (all false in a case tree).
    bool isAtCasesFolder() const;
    bool isAtUserFolder() const;
    bool isAtValidRegularFolder() const;
    bool isAtCaseFolderRootLevel() const;
    // An entry the user may not even open.
    bool isBlocked(const DocumentEntity &entry) const;

    // Records the usage event of the tree it is: `caseTreeName` in a case, `userTreeName` in the user's own.
    void track(QStringView caseTreeName, QStringView userTreeName);
    void setTracker(std::function<void(const QString &eventName)> tracker) { m_tracker = std::move(tracker); }

    // Where windows over the tree leave what a refused session took away from them; may be null.
    const std::shared_ptr<UnsavedDrafts> &drafts() const { return m_drafts; }
    void setDrafts(std::shared_ptr<UnsavedDrafts> drafts) { m_drafts = std::move(drafts); }

    DocumentsUploadSeam &uploads() { return m_uploads; }
    void setUploads(DocumentsUploadSeam uploads) { m_uploads = std::move(uploads); }

Q_SIGNALS:
    // A new state of the holder.
    void stateChanged();
    // The access that gates the actions may have changed (the case list moved).
    void accessChanged();

protected:
    // `userId` names the user's own folder in the user's tree; empty when nobody is signed in.
    explicit DocumentsTree(Kind kind, QString userId = {});
    // The selected case's document access (case tree).
    virtual AccessType caseAccess() const { return AccessType::none; }

private:
    Kind m_kind;
    QString m_userId;
    std::function<void(const QString &)> m_tracker;
    DocumentsUploadSeam m_uploads;
    std::shared_ptr<UnsavedDrafts> m_drafts;
};

// A case's tree over the case shell's holder, gated by the selected case's document access.
class CaseDocumentsTree final : public DocumentsTree {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseDocumentsTree)
public:
    // `documentAccess` reads the selected case's document access; call `notifyAccessChanged` when it moves.
    CaseDocumentsTree(std::shared_ptr<DocumentsBloc> bloc, std::function<AccessType()> documentAccess);
    // Reads the access from the application's case list.
    CaseDocumentsTree(std::shared_ptr<DocumentsBloc> bloc, std::shared_ptr<CaseListBloc> caseList);
    ~CaseDocumentsTree() override;

    void notifyAccessChanged() { Q_EMIT accessChanged(); }
    const std::shared_ptr<DocumentsBloc> &bloc() const { return m_bloc; }

    const DocumentsTreeFields *loaded() const override;
    bool isLoadingState() const override;
    std::optional<QString> loadedCaseId() const override;
    std::exception_ptr errorState() const override;
    std::optional<RefusedWrite> refusedWrite() const override;
    void load(std::optional<DocumentEntity> folder, bool fullLoading, bool useCache, bool silent) override;
    void reloadSilently() override;
    void send(documents::DocumentsEvent event) override;

protected:
    AccessType caseAccess() const override;

private:
    std::shared_ptr<DocumentsBloc> m_bloc;
    std::shared_ptr<CaseListBloc> m_caseList;
    std::function<AccessType()> m_documentAccess;
};

// The signed-in user's tree over the documents page's holder, gated by each entry's permission.
class UserDocumentsTree final : public DocumentsTree {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserDocumentsTree)
public:
    // `userId` names the user's own folder; empty when nobody is signed in (no folder matches).
    UserDocumentsTree(std::shared_ptr<GlobalDocumentsBloc> bloc, QString userId);
    ~UserDocumentsTree() override;

    const std::shared_ptr<GlobalDocumentsBloc> &bloc() const { return m_bloc; }

    const DocumentsTreeFields *loaded() const override;
    bool isLoadingState() const override;
    std::exception_ptr errorState() const override;
    std::optional<RefusedWrite> refusedWrite() const override;
    void load(std::optional<DocumentEntity> folder, bool fullLoading, bool useCache, bool silent) override;
    void reloadSilently() override;
    void send(documents::DocumentsEvent event) override;

private:
    std::shared_ptr<GlobalDocumentsBloc> m_bloc;
};

} // namespace vesparo
