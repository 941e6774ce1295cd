/*
 * Measures the window, asks yes-or-no questions, words bulk actions, opens web addresses and turns
 * widgets read-only. The question about changes elsewhere goes through the general confirm dialog,
 * which finds its overlay host from the context widget and answers by callback. No state is kept
 * here, so a callback has to carry what it needs.
 */
#include "presentation/home/content_area/documents/documents_view_helpers.h"

#include "bloc/document_tree/documents_tree_fields.h"
#include "core/external_url.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/url_launcher.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

int documentsWindowWidth(const QWidget *widget) { return widget->window()->width(); }

void askToConfirm(QWidget *context, const QString &message, std::function<void()> onYes)
{
    // Without an overlay host no question appears and `onYes` is dropped unrun, so nothing happens
    // unconfirmed.
    auto *host = OverlayHost::of(context);
    if (!host)
        return;
    auto *dialog = new WarningDialog(message, {}, {});
    QObject::connect(dialog->noButton(), &QPushButton::clicked, dialog, [dialog] {
        if (auto *route = OverlayRoute::of(dialog))
            route->pop();
    });
    QObject::connect(dialog->yesButton(), &QPushButton::clicked, dialog, [dialog, onYes = std::move(onYes)] {
        if (onYes)
            onYes();
        if (auto *route = OverlayRoute::of(dialog))
            route->pop();
    });
    host->showDialog(dialog);
}

void askAboutChangesElsewhere(QWidget *context, DocumentsTree &tree, const DocumentsTreeFields &state)
{
    if (!state.changedElsewhere)
        return;
    // The dialog outlives this call, so the lambda copies the write instead of reaching into
    // `state`, and its guarded pointer turns null if the tree is destroyed first.
    askToConfirm(context, state.changedElsewhere->question,
                 [tree = QPointer<DocumentsTree>(&tree), write = state.changedElsewhere->overChanges] {
                     if (tree)
                         tree->send(write);
                 });
}

namespace {

QString counted(int n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

} // namespace

std::optional<QString> unseenSelectionQuestion(const DocumentsTreeFields &state, const QString &verb)
{
    if (state.selectedHiddenByFilter == 0 && state.selectedInOtherFolders == 0)
        return std::nullopt;
    int files = 0, folders = 0;
    for (const auto &entry : state.selectedDocuments)
        ++(entry.isFile() ? files : folders);
    QString text = verb + u' ';
    // An empty selection still reads "0 files". Two files and one folder, two of them filtered
    // out, give "Delete 2 files and 1 folder? 2 are hidden by the label filter."
    if (files > 0 || folders == 0)
        text += counted(files, u"file"_s, u"files"_s);
    if (folders > 0)
        text += (files > 0 ? u" and "_s : QString()) + counted(folders, u"folder"_s, u"folders"_s);
    text += u'?';
    if (const int hidden = state.selectedHiddenByFilter)
        text += u' ' + QString::number(hidden) + (hidden == 1 ? u" is"_s : u" are"_s) +
                u" hidden by the label filter."_s;
    if (const int elsewhere = state.selectedInOtherFolders)
        text += u' ' + QString::number(elsewhere) + (elsewhere == 1 ? u" is"_s : u" are"_s) +
                u" in other folders."_s;
    return text;
}

bool openServiceAddress(const QString &address, const QString &failureMessage,
                        std::function<void(bool opened)> outcome)
{
    const auto url = QUrl(address, QUrl::StrictMode);
    // An address that is not a web one returns false here without `outcome` being called.
    return isWebUrl(url) && openExternalUrl(url, failureMessage, std::move(outcome));
}

void makeReadOnly(QWidget *widget)
{
    widget->setToolTip(kReadAccessOnly);
    widget->setFocusPolicy(Qt::NoFocus);
    for (auto *child : widget->findChildren<QWidget *>()) {
        // The children let the pointer through to `widget`, which keeps its own mouse events and
        // so can still show the tooltip.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace vesparo
