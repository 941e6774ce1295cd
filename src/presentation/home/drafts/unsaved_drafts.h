#pragma once

#include "bloc/contact_info/contact_info_event.h"
#include "domain/entities/conversation/mention_span.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace vesparo {

class AppRouter;
class AuthBloc;

// What the user typed and did not save, kept when its editor went without the user closing it: a section
// editor or a contact sheet taken away by a refused session (which signs the user out), or a contact sheet
// left for another tab of its case. Kept in memory only, for the user who typed it: an editor of the same
// section, or the same case's contact sheet, opened later by that user starts from it. A sign-out the user
// asks for, and the sign-in of anybody else, drop everything.
//
// When the same user signs in again after a refused session, the keeper says that changes were kept and
// offers to open them, above every other window of the overlay (after them when they were there first). A
// sign-out the user asks for goes through `signOut`, which asks first when something unsaved would be lost.
class UnsavedDrafts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnsavedDrafts)
public:
    struct SectionKey {
        QString caseId;
        QString reportId;
        QString header;
        bool operator==(const SectionKey &) const = default;
    };
    struct SectionDraft {
        // The section's text as the editor first opened it, against which a later save checks the stored
        // one; absent when the user already chose to write over whatever is stored.
        std::optional<QString> openedWith;
        // What "Save" would have sent.
        QString markdown;
        bool operator==(const SectionDraft &) const = default;
    };
    // A contact sheet's fields, in the sheet's order: their texts as typed, and as the page had filled
    // them. A field whose two texts differ is one the user changed.
    struct ContactDraft {
        QStringList typed;
        QStringList filled;
        // Set by the keeper when the sheet went with its user signed out (a refused session).
        bool keptSignedOut = false;
        // What the service held when the user began changing each changed field, against which the save
        // of the draft, later, still judges what someone else stored meanwhile; absent: the case as loaded
        // when the draft is put back.
        std::optional<ContactSheets> base{};
        bool operator==(const ContactDraft &) const = default;
    };

    // A chat input's text as it last reported it, for the input that takes its place (the same page built
    // again, after another page or a refused session). Kept quietly: nothing is announced for it and a
    // sign-out does not ask about it.
    struct ChatDraft {
        QString text;
        QList<MentionData> mentions;
        qsizetype cursorOffset = 0;
        bool operator==(const ChatDraft &) const = default;
    };

    static inline const QString kKeptQuestion = QStringLiteral(
        "Your unsaved changes were kept when you were signed out. Do you want to open them now?");
    static inline const QString kSignOutQuestion =
        QStringLiteral("You have unsaved changes. They will be lost if you log out. Do you want to log out?");

    // The one keeper of the window, kept by its router (which outlives every shell a sign-out takes away);
    // made on first use.
    static std::shared_ptr<UnsavedDrafts> of(AppRouter &router, std::shared_ptr<AuthBloc> auth);

    // Without a router nothing is announced after a return.
    explicit UnsavedDrafts(std::shared_ptr<AuthBloc> auth, AppRouter *router = nullptr,
                           QObject *parent = nullptr);
    ~UnsavedDrafts() override;

    // Kept for the user signed in last, unless that user has signed out since. A later draft of the same
    // place replaces the earlier one.
    void keepSection(const SectionKey &key, SectionDraft draft);
    void keepContact(const QString &caseId, ContactDraft draft);
    // The draft of a place, handed over once, and only to the user who typed it.
    std::optional<SectionDraft> takeSection(const SectionKey &key);
    std::optional<ContactDraft> takeContact(const QString &caseId);
    bool hasContact(const QString &caseId) const;
    // The user chose to let the sheet's changes go.
    void dropContact(const QString &caseId);
    bool isEmpty() const { return m_places.isEmpty(); }

    // A field's typed text that has no draft of its own (the settings window's name and new address, a
    // team's invitation addresses), kept the same way under the field's key: an empty text forgets it. It
    // is handed back when that field is made again, and is not announced.
    void keepText(const QString &key, const QString &text);
    std::optional<QString> takeText(const QString &key);
    // The text of a window that went without being closed by its user: kept as `keepText` does when
    // the window went with its user signed out (a refused session); otherwise nothing is kept.
    void keepTextAtSignOut(const QString &key, const QString &text);
    // The input named `input` (a chat's own name for it) holds this text; an empty text drops the draft.
    void keepChat(const QString &input, ChatDraft draft);
    // What that input last held, for the signed-in user who typed it; it stays kept until replaced.
    std::optional<ChatDraft> chatDraft(const QString &input) const;

    // An editor on screen whose changes are not saved yet counts as unsaved work too, while `source`
    // lives.
    void watch(QObject *source, std::function<bool()> hasUnsavedChanges);
    // Kept drafts, or changes on a screen that watches.
    bool hasUnsavedWork() const;

    // The section whose editor the user asked to open again from the return announcement, once that
    // report shows: its header, handed over once.
    std::optional<QString> takeReopen(const QString &caseId, const QString &reportId);

    // A sign-out the user asked for: when something unsaved would go with it, the user is asked first
    // (over `context`'s window), and "No" keeps everything as it is.
    QCoro::Task<> signOut(QWidget *context);

    // Asking after a return whether to open the kept changes; the answer arrives after the question closes.
    bool isAnnouncing() const { return m_announcing; }

private:
    struct Place {
        QString caseId;
        // Empty for the contact sheet.
        QString reportId;
        QString header;
        bool operator==(const Place &) const = default;
    };

    void onAuthState();
    bool ownedBySignedInUser() const;
    void remember(const Place &place);
    void forget(const Place &place);
    QCoro::Task<> announceReturn();
    // The return question, asked once no other window of the overlay stands over it (no when nothing
    // kept is left by then); empty when one opened over it before the answer.
    QCoro::Task<std::optional<bool>> askOnTop();

    std::shared_ptr<AuthBloc> m_auth;
    QPointer<AppRouter> m_router;
    // Whose drafts these are: the user signed in last, kept across a refused session.
    std::optional<QString> m_owner;
    QList<std::pair<SectionKey, SectionDraft>> m_sections;
    QList<std::pair<QString, ContactDraft>> m_contacts;
    QList<std::pair<QString, QString>> m_texts;
    QList<std::pair<QString, ChatDraft>> m_chats;
    // Every kept draft's place, the latest last.
    QList<Place> m_places;
    QList<std::pair<QPointer<QObject>, std::function<bool()>>> m_watched;
    std::optional<SectionKey> m_reopen;
    // A refused session ended the last sign-in: its user's return is announced.
    bool m_returnPending = false;
    bool m_announcing = false;
};

} // namespace vesparo
