#include "support/await_task.h"
#include "support/private_session_bus.h"
#include "support/socket_folder.h"
#include "support/test_registry.h"

#include "services/platform/atspi_text_reader.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// An element as the accessibility bus names it: the bus peer and the object path.
struct AtspiTestReference {
    QString service;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(AtspiTestReference)

QDBusArgument& operator<<(QDBusArgument& argument, const AtspiTestReference& reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtspiTestReference& reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

namespace {

const QString kAtspiTestAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAtspiTestText = QStringLiteral("org.a11y.atspi.Text");

// One element of the scripted application.
struct AtspiTestElement {
    QString name;
    // A text element holds this many characters; below 0 it has no text interface.
    qint64 characters = -1;
    QStringList children;
    // Its name is never answered, as a hung application's.
    bool silent = false;
};

// An application on the accessibility bus that answers from a tree the test builds (paths under
// "/app", the application itself at "/app") and keeps every call it receives.
class AtspiTestApplication final : public QDBusVirtualObject {
public:
    struct Call {
        QString path;
        QString member;
        QVariantList arguments;
    };

    QHash<QString, AtspiTestElement> elements;
    QList<Call> calls;

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append({message.path(), message.member(), message.arguments()});
        const auto found = elements.constFind(message.path());
        if (found == elements.constEnd()) {
            connection.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
            return true;
        }
        const AtspiTestElement& element = *found;
        const QVariantList arguments = message.arguments();
        const QString member = message.member();
        if (member == u"Get" && arguments.size() == 2) {
            const QString property = arguments.at(1).toString();
            if (property == u"Name") {
                if (element.silent) {
                    message.setDelayedReply(true);
                    return true;
                }
                return reply(connection, message, QVariant::fromValue(QDBusVariant(element.name)));
            }
            if (property == u"ChildCount") {
                return reply(connection, message,
                             QVariant::fromValue(QDBusVariant(int(element.children.size()))));
            }
            if (property == u"CharacterCount" && element.characters >= 0) {
                return reply(connection, message,
                             QVariant::fromValue(QDBusVariant(int(element.characters))));
            }
        } else if (member == u"GetInterfaces") {
            QStringList interfaces{kAtspiTestAccessible};
            if (element.characters >= 0) {
                interfaces.append(kAtspiTestText);
            }
            return reply(connection, message, interfaces);
        } else if (member == u"GetChildren") {
            QList<AtspiTestReference> children;
            for (const QString& child : element.children) {
                children.append({connection.baseService(), QDBusObjectPath(child)});
            }
            return reply(connection, message, QVariant::fromValue(children));
        } else if (member == u"GetChildAtIndex" && arguments.size() == 1) {
            const int index = arguments.at(0).toInt();
            if (index >= 0 && index < element.children.size()) {
                return reply(
                    connection, message,
                    QVariant::fromValue(AtspiTestReference{
                        connection.baseService(), QDBusObjectPath(element.children.at(index))}));
            }
        } else if (member == u"GetText" && arguments.size() == 2 && element.characters >= 0) {
            const qint64 start =
                std::clamp<qint64>(arguments.at(0).toLongLong(), 0, element.characters);
            const qint64 requested = arguments.at(1).toLongLong();
            const qint64 end = requested < 0
                                   ? element.characters
                                   : std::clamp<qint64>(requested, start, element.characters);
            return reply(connection, message, QString(end - start, u'w'));
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        return true;
    }

    [[nodiscard]] QList<Call> callsOf(const QString& member) const
    {
        QList<Call> found;
        for (const Call& call : calls) {
            if (call.member == member) {
                found.append(call);
            }
        }
        return found;
    }

private:
    static bool reply(const QDBusConnection& connection, const QDBusMessage& message,
                      const QVariant& value)
    {
        connection.send(message.createReply(value));
        return true;
    }
};

// The accessibility bus's own services: the session's pointer to the bus (here the same bus)
// and the registry, whose one application is the scripted one.
class AtspiTestRegistry final : public QDBusVirtualObject {
public:
    QString busAddress;
    QString applicationService;

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == u"GetAddress") {
            connection.send(message.createReply(busAddress));
        } else if (message.member() == u"GetChildren") {
            const QList<AtspiTestReference> applications{
                {applicationService, QDBusObjectPath(QStringLiteral("/app"))}};
            connection.send(message.createReply(QVariant::fromValue(applications)));
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
        return true;
    }
};

} // namespace

// The accessibility-bus reader against a scripted application on a bus of the test's own: what
// it asks for stays bounded whatever the application holds.
class TestAtspiTextReader final : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime{testSocketFolderTemplate()};
    PrivateSessionBus m_bus;
    std::unique_ptr<AtspiTestRegistry> m_registry;
    std::unique_ptr<AtspiTestApplication> m_application;

    [[nodiscard]] static QDBusConnection connection(const char* name)
    {
        return QDBusConnection(QString::fromLatin1(name));
    }

    [[nodiscard]] AtspiReadResult read(const QString& title, int maxChars, int timeoutMs)
    {
        AtspiTextReader reader(connection("atspi-test-session"));
        return TestAwait::awaitTask(
            reader.read(QCoreApplication::applicationPid(), title, maxChars, timeoutMs));
    }

    // The application with one window, "Notes", holding these elements.
    void showWindow(const QList<std::pair<QString, AtspiTestElement>>& elements)
    {
        m_application->elements.clear();
        m_application->calls.clear();
        m_application->elements.insert(QStringLiteral("/app"),
                                       {.children = {QStringLiteral("/app/window")}});
        AtspiTestElement window{.name = QStringLiteral("Notes")};
        for (const auto& [path, element] : elements) {
            m_application->elements.insert(path, element);
            if (path.count(u'/') == 3) {
                window.children.append(path);
            }
        }
        m_application->elements.insert(QStringLiteral("/app/window"), window);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateSessionBus::isAvailable()) {
            QSKIP("dbus-daemon is not installed");
        }
        qDBusRegisterMetaType<AtspiTestReference>();
        qDBusRegisterMetaType<QList<AtspiTestReference>>();
        QVERIFY(m_runtime.isValid());
        const QString address = m_bus.start(m_runtime.path());
        QVERIFY2(!address.isEmpty(), "the session bus did not report its address");
        QDBusConnection registry =
            QDBusConnection::connectToBus(address, QStringLiteral("atspi-test-registry"));
        QDBusConnection application =
            QDBusConnection::connectToBus(address, QStringLiteral("atspi-test-application"));
        QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("atspi-test-session"))
                    .isConnected());
        QVERIFY(registry.isConnected() && application.isConnected());

        m_registry = std::make_unique<AtspiTestRegistry>();
        m_registry->busAddress = address;
        m_registry->applicationService = application.baseService();
        QVERIFY(registry.registerService(QStringLiteral("org.a11y.Bus")));
        QVERIFY(registry.registerService(QStringLiteral("org.a11y.atspi.Registry")));
        QVERIFY(registry.registerVirtualObject(QStringLiteral("/org"), m_registry.get(),
                                               QDBusConnection::SubPath));
        m_application = std::make_unique<AtspiTestApplication>();
        QVERIFY(application.registerVirtualObject(QStringLiteral("/app"), m_application.get(),
                                                  QDBusConnection::SubPath));
    }

    void cleanupTestCase()
    {
        for (const char* name : {"atspi-test-registry", "atspi-test-application",
                                 "atspi-test-session", "keld-atspi-atspi-test-session"}) {
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
        }
        m_bus.stop();
    }

    // A text element is asked for its size first and then only for what is still wanted: a
    // text of five million characters costs no more than the limit.
    void readsOnlyTheCharactersStillWanted()
    {
        showWindow({{QStringLiteral("/app/window/title"), {.name = QStringLiteral("Log viewer")}},
                    {QStringLiteral("/app/window/log"), {.characters = 5'000'000}}});
        const AtspiReadResult result = read(QStringLiteral("Notes"), 12000, 5000);
        QVERIFY(result.applicationFound);
        QVERIFY(result.truncated);
        QVERIFY(result.text.startsWith(QStringLiteral("Notes\nLog viewer\nwww")));
        QCOMPARE(result.text.size(), 12000);
        const QList<AtspiTestApplication::Call> texts =
            m_application->callsOf(QStringLiteral("GetText"));
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.at(0).arguments.at(0).toLongLong(), 0);
        const qint64 end = texts.at(0).arguments.at(1).toLongLong();
        QVERIFY2(end > 0 && end <= 12000, qPrintable(QString::number(end)));
    }

    // Of an element's children, and of the application's windows, only the first ones are read:
    // a list of a thousand rows is neither sent whole nor walked whole.
    void readsTheFirstChildrenOnly_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::newRow("a list of a thousand rows") << false;
        QTest::newRow("an application of a thousand windows") << true;
    }

    void readsTheFirstChildrenOnly()
    {
        QFETCH(bool, windows);
        const int rows = 1000;
        QList<std::pair<QString, AtspiTestElement>> elements;
        AtspiTestElement list{.name = QStringLiteral("Inbox")};
        for (int i = 0; i < rows; ++i) {
            const QString path = QStringLiteral("/app/window/list/row%1").arg(i);
            list.children.append(path);
            elements.append({path, {.name = QStringLiteral("row %1").arg(i)}});
        }
        elements.append({QStringLiteral("/app/window/list"), list});
        showWindow(elements);
        if (windows) {
            // The rows are the application's windows, none of them named as the one asked for.
            m_application->elements[QStringLiteral("/app")].children = list.children;
        }
        const AtspiReadResult result = read(QStringLiteral("Notes"), 1'000'000, 10000);
        QVERIFY(result.truncated);
        const int cap = int(AtspiTextReader::kMaxChildren);
        QVERIFY2(result.elementsVisited <= cap + 2,
                 qPrintable(QString::number(result.elementsVisited)));
        QVERIFY(result.text.contains(QStringLiteral("row 0\nrow 1\n")));
        QVERIFY(!result.text.contains(QStringLiteral("row %1").arg(cap)));
        QSet<QString> named;
        for (const AtspiTestApplication::Call& call :
             m_application->callsOf(QStringLiteral("Get"))) {
            if (call.arguments.value(1).toString() == u"Name") {
                named.insert(call.path);
            }
        }
        QVERIFY2(named.size() <= cap + 3, qPrintable(QString::number(named.size())));
        if (!windows) {
            for (const AtspiTestApplication::Call& call :
                 m_application->callsOf(QStringLiteral("GetChildren"))) {
                QVERIFY(call.path != u"/app/window/list");
            }
        }
    }

    // An application that stops answering keeps the read no longer than its deadline: no
    // further window is asked for its name once the time is up.
    void stopsAskingWindowsAtTheDeadline()
    {
        showWindow({});
        QStringList frames;
        for (int i = 0; i < 50; ++i) {
            const QString path = QStringLiteral("/app/hung%1").arg(i);
            frames.append(path);
            m_application->elements.insert(path, {.name = QStringLiteral("Hung"), .silent = true});
        }
        m_application->elements[QStringLiteral("/app")].children = frames;
        const AtspiReadResult result = read(QStringLiteral("Notes"), 12000, 150);
        QVERIFY(result.truncated);
        QVERIFY(result.text.isEmpty());
        // The wait for the first may end a moment before the deadline, leaving time for one more.
        QVERIFY(m_application->callsOf(QStringLiteral("Get")).size() <= 2);
    }
};

KELD_TEST(TestAtspiTextReader);

#include "tst_atspi_text_reader.moc"
