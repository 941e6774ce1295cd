/*
 * Turns the text of incoming chat frames into typed responses and sorts them, and prepares the
 * texts and size measure of a question. What `decodeFrame` returns is what `routeOf` takes, so a
 * frame that does not read never gets a route. The functions share no mutable state and can be
 * called in any order.
 */
#include "data/datasources/remote/chat_socket/chat_protocol.h"

#include "core/json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace vesparo {

Q_LOGGING_CATEGORY(lcChatSocket, "vesparo.chat.socket")
Q_LOGGING_CATEGORY(lcChatFrames, "vesparo.chat.frames", QtWarningMsg)

namespace chat {

std::optional<TallixAiResponse> decodeFrame(const QString &text)
{
    qCDebug(lcChatFrames).noquote() << "message:" << text;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcChatSocket) << "dropped a chat frame that is not a JSON object";
        return std::nullopt;
    }
    try {
        return TallixAiResponse::fromMap(document.object());
    } catch (const std::exception &e) {
        qCWarning(lcChatSocket) << "dropped a chat frame that does not read:" << e.what();
        return std::nullopt;
    }
}

FrameRoute routeOf(const TallixAiResponse &frame)
{
    // Without a conversation id a frame cannot be matched to a question, so even a failure is
    // ignored then.
    const bool routable = frame.payload && frame.payload->conversationId;
    if (frame.status == u"failed"_s)
        return routable ? FrameRoute::Failed : FrameRoute::Ignore;
    if (frame.status != u"success"_s || !routable)
        return FrameRoute::Ignore;
    if (frame.payload->type == u"answer"_s)
        return FrameRoute::Answer;
    if (frame.payload->type == u"research"_s)
        return FrameRoute::Research;
    return FrameRoute::Ignore;
}

QByteArray researchSizeCheck(const QString &conversationId, const QList<QString> &fileIds,
                             const QString &message, const QString &questionId)
{
    JsonList files;
    for (const auto &id : fileIds)
        files.emplace_back(id);
    return JsonMap{{u"conversation_id"_s, conversationId},
                   {u"file_ids"_s, std::move(files)},
                   {u"message"_s, message},
                   {u"question_id"_s, questionId}}
        .toJson();
}

// Counts encoded bytes, not characters; a body of exactly `kMaxQuestionBytes` still passes.
bool isTooLarge(const QByteArray &measured) { return measured.size() > kMaxQuestionBytes; }

QString conversationName(const QString &text, bool markCut)
{
    if (text.size() <= kNameLength)
        return text;
    qsizetype cut = kNameLength;
    // With a pair at units 49 and 50 the cut moves from 50 to 49, dropping the whole character.
    // `at(cut)` is in range because the text is longer than `cut` here.
    if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    // The mark comes on top of the limit, so a marked name can reach 53 units.
    return text.left(cut) + (markCut ? u"..."_s : QString());
}

QString cleanQuestionText(const QString &text)
{
    // `[\s\S]` also spans line breaks, and the lazy `*?` stops at the first `-->`, keeping text
    // between two comments.
    static const QRegularExpression comment(u"<!--[\\s\\S]*?-->"_s);
    static const QRegularExpression spaces(u"\\s{2,}"_s, QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    // Comments go first, since removing one can join the blanks around it: "a <!--x--> b" leaves
    // two blanks, which the next step folds to "a b".
    out.remove(comment);
    out.replace(spaces, u" "_s);
    return out.trimmed();
}

QString newQuestionId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace chat
} // namespace vesparo
