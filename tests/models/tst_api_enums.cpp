#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/api_enums.h"

#include <QTest>

#include <optional>

namespace {

const QString kAbsent = QStringLiteral("absent");

template <class E> QString shown(const std::optional<E>& value)
{
    return value ? enumText(*value) : kAbsent;
}

// The diagnostic text of what the named enumeration reads from text, or "absent".
QString readAs(const QString& type, const std::optional<QString>& text)
{
    if (type == u"Status") {
        return shown(statusFromWire(text));
    }
    if (type == u"MessageDirection") {
        return shown(messageDirectionFromWire(text));
    }
    if (type == u"MessageType") {
        return shown(messageTypeFromWire(text));
    }
    if (type == u"ConversationSource") {
        return shown(conversationSourceFromWire(text));
    }
    if (type == u"ContentType") {
        return shown(contentTypeFromWire(text));
    }
    if (type == u"ContentProcessingStatus") {
        return shown(contentProcessingStatusFromWire(text));
    }
    if (type == u"RecordStatus") {
        return enumText(recordStatusFromWire(text.value_or(QString())));
    }
    qFatal("unknown enumeration in test table");
}

// Every value written and read back gives itself; its diagnostic text is the type name, a
// point and the wire text.
template <class E>
void checkRoundTrip(const char* typeName, E last,
                    std::optional<E> (*fromWire)(const std::optional<QString>&))
{
    for (int i = 0; i <= static_cast<int>(last); ++i) {
        const auto value = static_cast<E>(i);
        const QString wire = wireText(value);
        QVERIFY2(fromWire(wire) == value, qPrintable(wire));
        QCOMPARE(enumText(value), QLatin1String(typeName) + u'.' + wire);
    }
}

} // namespace

class TestApiEnums final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");
        const auto text = [](const char* t) {
            return std::optional<QString>(QString::fromUtf8(t));
        };

        QTest::newRow("lower-case status is unknown") << "Status" << text("active") << kAbsent;
        QTest::newRow("status cancelled") << "Status" << text("CANCELLED") << "Status.CANCELLED";
        QTest::newRow("absent status") << "Status" << std::optional<QString>() << kAbsent;
        QTest::newRow("interrupt is not a message type")
            << "MessageType" << text("interrupt") << kAbsent;
        QTest::newRow("message type with trailing blank")
            << "MessageType" << text("IMAGE ") << kAbsent;
        QTest::newRow("absent content type")
            << "ContentType" << std::optional<QString>() << kAbsent;
        QTest::newRow("direction outbound")
            << "MessageDirection" << text("OUTBOUND") << "MessageDirection.OUTBOUND";
        QTest::newRow("mixed-case direction is unknown")
            << "MessageDirection" << text("Inbound") << kAbsent;
        QTest::newRow("source with underscores")
            << "ConversationSource" << text("NEW_LINKEDIN_POST")
            << "ConversationSource.NEW_LINKEDIN_POST";
        QTest::newRow("processing status with underscores")
            << "ContentProcessingStatus" << text("FEEDBACK_REVERTED")
            << "ContentProcessingStatus.FEEDBACK_REVERTED";
        QTest::newRow("upper-case record status reads active")
            << "RecordStatus" << text("INACTIVE") << "RecordStatus.active";
        QTest::newRow("record status inactive")
            << "RecordStatus" << text("inactive") << "RecordStatus.inactive";
        QTest::newRow("empty record status reads active")
            << "RecordStatus" << text("") << "RecordStatus.active";
    }

    void reads()
    {
        QFETCH(QString, type);
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, expected);
        QCOMPARE(readAs(type, text), expected);
    }

    void everyValueRoundTrips()
    {
        checkRoundTrip("Status", Status::Failed, &statusFromWire);
        checkRoundTrip("MessageDirection", MessageDirection::Outbound, &messageDirectionFromWire);
        checkRoundTrip("MessageType", MessageType::Location, &messageTypeFromWire);
        checkRoundTrip("ConversationSource", ConversationSource::Others,
                       &conversationSourceFromWire);
        checkRoundTrip("ContentType", ContentType::Other, &contentTypeFromWire);
        checkRoundTrip("ContentProcessingStatus", ContentProcessingStatus::ProcessingFailed,
                       &contentProcessingStatusFromWire);
        QCOMPARE(recordStatusFromWire(wireText(RecordStatus::Inactive)), RecordStatus::Inactive);
        QCOMPARE(recordStatusFromWire(wireText(RecordStatus::Active)), RecordStatus::Active);
    }

    void writesWireTexts()
    {
        QCOMPARE(wireText(ConversationSource::NewLinkedinPost),
                 QStringLiteral("NEW_LINKEDIN_POST"));
        QCOMPARE(wireText(ContentProcessingStatus::RelevanceComputed),
                 QStringLiteral("RELEVANCE_COMPUTED"));
        QCOMPARE(wireText(RecordStatus::Inactive), QStringLiteral("inactive"));
    }
};

KELD_TEST(TestApiEnums);
#include "tst_api_enums.moc"
