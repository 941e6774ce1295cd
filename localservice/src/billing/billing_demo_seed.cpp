#include "store/demo_seed.h"
#include "store/demo_seed_parts.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

QJsonArray demoUsage()
{
    return {
        QJsonObject{{u"organization_id"_s, u"org-demo"_s},
                    {u"date"_s, u"2024-05-02T10:15:00.000Z"_s},
                    {u"user"_s, demoAccount().name},
                    {u"case"_s, u"John Carter"_s},
                    {u"report_type"_s, u"medical"_s},
                    {u"report_name"_s, u"Medical Chronology"_s},
                    {u"credits"_s, 10}},
        QJsonObject{{u"organization_id"_s, u"org-demo"_s},
                    {u"date"_s, u"2024-05-09T17:40:00.000Z"_s},
                    {u"user"_s, secondAccount().name},
                    {u"case"_s, u"Emma Stone"_s},
                    {u"report_type"_s, u"pi"_s},
                    {u"report_name"_s, u"Personal Injury Summary"_s},
                    {u"credits"_s, 10}},
    };
}

} // namespace vesparo::local
