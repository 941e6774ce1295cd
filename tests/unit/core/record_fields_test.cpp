/*
 * Checks records whose reading, writing and text form all come from one describe list. That list
 * fixes the key order of the output, the order in which bad keys are found, and how each kind of
 * field is shown. The macro ties the list to the fromMap, toMap and toString members that each
 * record declares. Part sits inside Sample both as a single value and in a list, so nesting is
 * covered as well.
 */
#include "core/record_fields.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct Part {
    std::optional<QString> name;

    // One template serves reading, writing and printing: the visitor passed in decides what is
    // done with each key and member pointer.
    template <typename Fields> static void describe(Fields &f) { f.field(u"name", &Part::name); }

    static Part fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QString toString() const;
    bool operator==(const Part &) const = default;
};

// One field of every kind the records use.
struct Sample {
    std::optional<QString> ownerId;
    qint64 count = 0;
    std::optional<double> price;
    QString token;
    std::optional<QString> downloadLink;
    QList<QString> emails;
    Part part;
    std::optional<QList<Part>> parts;
    QList<QString> fileIds;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"owner_id", &Sample::ownerId);
        f.field(u"count", &Sample::count);
        f.field(u"price", &Sample::price);
        // Masking touches the text form only; toMap still writes the token and the full link. An
        // e-mail works the other way round: lower-cased by toMap, shown as stored by toString.
        f.secret(u"token", &Sample::token);
        f.link(u"download_link", &Sample::downloadLink);
        f.email(u"emails", &Sample::emails);
        f.field(u"part", &Sample::part);
        f.field(u"parts", &Sample::parts);
        // The third argument sets the name used in the text form, where the others are derived
        // from the key, as owner_id becomes ownerId.
        f.field(u"files_ids", &Sample::fileIds, u"fileIds");
    }

    static Sample fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QString toString() const;
    bool operator==(const Sample &) const = default;
};

// Supplies the bodies of the members declared above, once for each record.
VESPARO_DEFINE_RECORD(Part);
VESPARO_DEFINE_RECORD(Sample);

QJsonObject obj(const char *text) { return QJsonDocument::fromJson(text).object(); }

TEST(RecordFields, ReadsAndWritesEveryKeyInListOrder)
{
    // The keys stand in reverse order here to show that output order comes from describe and not
    // from the input.
    const auto full = Sample::fromMap(obj(
        R"({"files_ids":["f1"],"parts":[{"name":"b"}],"part":{"name":"a"},"emails":["Ann@X.com"],)"
        R"("download_link":"https://s.test/f?sig=1","token":"t","price":2.5,"count":7.9,"owner_id":"u1"})"));
    EXPECT_EQ(full.count, 7);
    EXPECT_EQ(full.emails, QList{u"Ann@X.com"_s}); // lower-cased on the way out only
    EXPECT_EQ(
        full.toMap().toJson(),
        R"({"owner_id":"u1","count":7,"price":2.5,"token":"t","download_link":"https://s.test/f?sig=1",)"
        R"("emails":["ann@x.com"],"part":{"name":"a"},"parts":[{"name":"b"}],"files_ids":["f1"]})");

    // Missing and null read alike: an optional is absent, a plain value empty, a nested record empty.
    const auto bare = Sample::fromMap(obj(R"({"owner_id":null,"part":null})"));
    EXPECT_EQ(bare, Sample{});
    EXPECT_EQ(bare.toMap().toJson(),
              R"({"owner_id":null,"count":0,"price":null,"token":"","download_link":null,"emails":[],)"
              R"("part":{"name":null},"parts":null,"files_ids":[]})");
}

TEST(RecordFields, WrongTypeNamesTheFirstBadKeyInListOrder)
{
    const struct {
        const char *json;
        const char *key;
    } cases[] = {
        {R"({"count":"7"})", "count"},       {R"({"token":1})", "token"},
        {R"({"emails":["a",2]})", "emails"}, {R"({"part":{"name":false}})", "name"},
        {R"({"parts":[[]]})", "parts"},      {R"({"files_ids":{},"price":"2.5"})", "price"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Sample::fromMap(obj(c.json));
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), QString::fromUtf8(c.key));
        }
    }
}

TEST(RecordFields, TextFormNamesFieldsInCamelCaseAndMasks)
{
    Sample sample;
    sample.count = 3;
    sample.token = u"secret"_s;
    sample.downloadLink = u"https://s.test/f?sig=1"_s;
    sample.emails = {u"Ann@X.com"_s};
    sample.part.name = u"a"_s;
    sample.fileIds = {u"f1"_s};
    // An absent optional prints as null, and the link keeps its path but loses everything after
    // the question mark.
    EXPECT_EQ(sample.toString(),
              u"Sample(ownerId: null, count: 3, price: null, token: ***, downloadLink: https://s.test/f?***, "
              u"emails: [Ann@X.com], part: Part(name: a), parts: null, fileIds: [f1])"_s);
}

} // namespace
} // namespace vesparo
