#include "store/seed_reader.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

void readUsageSeed(SeedReader &seed, const QJsonObject &o)
{
    seed.data().usage.append({seed.text(o, u"organization_id"_s), seed.dateOr(o, u"date"_s, seed.now()),
                              seed.text(o, u"user"_s), seed.text(o, u"case"_s),
                              seed.text(o, u"report_type"_s), seed.text(o, u"report_name"_s),
                              o.value(u"credits"_s).toInteger()});
}

} // namespace vesparo::local
