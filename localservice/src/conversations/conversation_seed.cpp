/*
 * Reads one conversation from seed JSON into a ConversationRecord and appends it to the service's
 * data. The record's fields are filled first, because each message copies the owner, case, report
 * and files from them.
 */
#include "rest/wire_shapes.h"
#include "store/seed_reader.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readConversationSeed(SeedReader &seed, const QJsonObject &o)
{
    ConversationRecord c;
    c.id = seed.idOr(o, u"conversation"_s);
    c.ownerId = seed.text(o, u"owner_id"_s);
    seed.requireUser(c.ownerId, u"conversation "_s + c.id);
    c.name = seed.text(o, u"name"_s);
    c.caseId = seed.text(o, u"case_id"_s);
    c.reportId = seed.text(o, u"report_id"_s);
    c.fileIds = seed.texts(o, u"file_ids"_s);
    c.created = c.updated = seed.now();
    // The messages come oldest first and are kept newest first, as the history is served.
    qint64 number = 0;
    // Carries the latest question's id on to the answers after it. In "conv-demo-research" the
    // question is message 1, so it and the answer, message 2, both get "conv-demo-research-q1". An
    // answer before any question gets an empty id.
    QString questionId;
    for (const auto &v : o.value(u"messages"_s).toArray()) {
        const auto m = v.toObject();
        const QString type = seed.text(m, u"type"_s);
        ++number;
        if (type == u"question")
            questionId = c.id + u"-q"_s + QString::number(number);
        // Messages are stamped one second apart, the first at now plus 1 s, so their dates give
        // the same order as their numbers.
        const QString stamp = seed.now().addSecs(number).toString(Qt::ISODateWithMs);
        // Prepending turns the seed's order round: the last message read ends up first.
        c.messages.prepend(QJsonObject{{u"type"_s, type},
                                       {u"user_id"_s, c.ownerId},
                                       {u"case_id"_s, wire::orNull(c.caseId)},
                                       {u"conversation_id"_s, c.id},
                                       {u"file_ids"_s, QJsonArray::fromStringList(c.fileIds)},
                                       {u"report_id"_s, wire::orNull(c.reportId)},
                                       {u"message"_s, seed.text(m, u"message"_s)},
                                       {u"question_id"_s, questionId},
                                       {u"message_id"_s, number},
                                       {u"exportable_to_csv"_s, false},
                                       {u"references"_s, m.value(u"references"_s).toArray()},
                                       {u"date_created"_s, stamp},
                                       {u"date_updated"_s, stamp}});
    }
    seed.data().conversations.append(std::move(c));
}

} // namespace vesparo::local
