#include "store/seed_reader.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readReportSeed(SeedReader &seed, const QJsonObject &r, const CaseRecord &record,
                    const QDateTime &created)
{
    ReportRecord report;
    report.id = seed.idOr(r, u"report"_s);
    report.caseId = record.id;
    report.ownerId = record.ownerId;
    report.name = seed.text(r, u"name"_s);
    report.workflow = seed.text(r, u"workflow"_s);
    report.instruction = seed.text(r, u"instruction"_s);
    if (!seed.text(r, u"status"_s).isEmpty())
        report.status = seed.text(r, u"status"_s);
    report.fileIds = seed.texts(r, u"file_ids"_s);
    for (const auto &s : r.value(u"markdown"_s).toArray()) {
        SectionRecord section{seed.text(s.toObject(), u"header"_s), seed.text(s.toObject(), u"markdown"_s)};
        if (!seed.text(s.toObject(), u"status"_s).isEmpty())
            section.status = seed.text(s.toObject(), u"status"_s);
        report.sections.append(std::move(section));
    }
    report.created = created;
    seed.data().reports.append(std::move(report));
}

} // namespace vesparo::local
