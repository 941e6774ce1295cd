/*
 * Builds the demo account's two starting conversations as seed JSON: a research one with a
 * question and its answer, and an empty one tied to a case's report. The keys are those
 * readConversationSeed looks up, so a key renamed on one side has to be renamed on the other.
 */
#include "store/demo_seed.h"
#include "store/demo_seed_parts.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

QJsonArray demoConversations()
{
    const auto &demo = demoAccount();
    // Messages are listed oldest first, because the reader gives an answer the id of the last
    // question before it. The first object has no case_id, which makes it a research conversation.
    return {
        QJsonObject{
            {u"id"_s, u"conv-demo-research"_s},
            {u"owner_id"_s, demo.userId},
            {u"name"_s, u"Lumbar injury questions"_s},
            {u"file_ids"_s, QJsonArray{u"file-er-visit"_s, u"file-mri"_s}},
            {u"messages"_s,
             QJsonArray{
                 QJsonObject{{u"type"_s, u"question"_s}, {u"message"_s, u"What did the MRI show?"_s}},
                 QJsonObject{{u"type"_s, u"answer"_s},
                             {u"message"_s, u"A mild L4-L5 disc bulge without stenosis."_s},
                             {u"references"_s,
                              QJsonArray{QJsonObject{{u"file_id"_s, u"file-mri"_s},
                                                     {u"file_name"_s, u"MRI Lumbar Spine.pdf"_s},
                                                     {u"page"_s, 2},
                                                     {u"snippet"_s, u"mild disc bulge at L4-L5"_s}}}}}}}},
        QJsonObject{{u"id"_s, u"conv-carter-report"_s},
                    {u"owner_id"_s, demo.userId},
                    {u"name"_s, u"Medical Chronology"_s},
                    {u"case_id"_s, u"case-carter"_s},
                    {u"report_id"_s, u"report-carter-chronology"_s},
                    {u"messages"_s, QJsonArray{}}},
    };
}

} // namespace vesparo::local
