#include "services/platform/atspi_text_reader.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QStringList>

#include <qcorodbuspendingcall.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kAtspiRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kAtspiRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAtspiAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAtspiTextInterface = QStringLiteral("org.a11y.atspi.Text");

struct AtspiNode {
    QString service;
    QString path;
};

// The time left before `deadline` ms on `clock`, at least 1 so that a call can still be made.
int atspiRemaining(const QElapsedTimer& clock, int deadline)
{
    return std::max(1, deadline - static_cast<int>(clock.elapsed()));
}

QDBusPendingCall atspiCall(const QDBusConnection& bus, const AtspiNode& node,
                           const QString& interface, const QString& method,
                           const QVariantList& arguments, int timeoutMs)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    return bus.asyncCall(message, timeoutMs);
}

// The (service, path) pairs of a reply of type a(so); empty on any other reply.
std::vector<AtspiNode> atspiChildren(const QDBusMessage& reply)
{
    std::vector<AtspiNode> nodes;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return nodes;
    }
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) {
        return nodes;
    }
    const auto argument = first.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(so)")) {
        return nodes;
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        nodes.push_back({service, path.path()});
    }
    argument.endArray();
    return nodes;
}

QVariant atspiFirstArgument(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    QVariant value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>()) {
        return value.value<QDBusVariant>().variant();
    }
    return value;
}

} // namespace

AtspiTextReader::AtspiTextReader(QDBusConnection sessionBus)
    : m_session(std::move(sessionBus))
{
}

QCoro::Task<QDBusConnection> AtspiTextReader::accessibilityBus(int timeoutMs)
{
    if (!m_busName.isEmpty()) {
        QDBusConnection bus(m_busName);
        if (bus.isConnected()) {
            co_return bus;
        }
        QDBusConnection::disconnectFromBus(m_busName);
        m_busName.clear();
    }
    if (!m_session.isConnected()) {
        co_return QDBusConnection(QString());
    }
    QDBusPendingCall pending =
        atspiCall(m_session, {QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")},
                  QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"), {}, timeoutMs);
    const QDBusMessage reply = co_await pending;
    const QString address = atspiFirstArgument(reply).toString();
    if (address.isEmpty()) {
        co_return QDBusConnection(QString());
    }
    const QString name = QStringLiteral("keld-atspi-") + m_session.name();
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        co_return QDBusConnection(QString());
    }
    m_busName = name;
    co_return bus;
}

QCoro::Task<AtspiReadResult> AtspiTextReader::read(qint64 pid, QString windowTitle, int maxChars,
                                                   int timeoutMs)
{
    AtspiReadResult result;
    QElapsedTimer clock;
    clock.start();
    auto connecting = accessibilityBus(timeoutMs);
    const QDBusConnection bus = co_await std::move(connecting);
    if (!bus.isConnected() || pid <= 0) {
        co_return result;
    }

    // The application whose bus peer runs in the window's process.
    QDBusPendingCall appsCall =
        atspiCall(bus, {kAtspiRegistry, kAtspiRootPath}, kAtspiAccessible,
                  QStringLiteral("GetChildren"), {}, atspiRemaining(clock, timeoutMs));
    const QDBusMessage appsReply = co_await appsCall;
    std::optional<AtspiNode> application;
    for (const AtspiNode& candidate : atspiChildren(appsReply)) {
        if (clock.elapsed() >= timeoutMs) {
            result.truncated = true;
            co_return result;
        }
        QDBusPendingCall pidCall = atspiCall(
            bus, {QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")},
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
            {candidate.service}, atspiRemaining(clock, timeoutMs));
        const QDBusMessage pidReply = co_await pidCall;
        const QVariant peerPid = atspiFirstArgument(pidReply);
        if (peerPid.isValid() && peerPid.toLongLong() == pid) {
            application = candidate;
            break;
        }
    }
    if (!application) {
        co_return result;
    }
    result.applicationFound = true;

    QDBusPendingCall framesCall =
        atspiCall(bus, *application, kAtspiAccessible, QStringLiteral("GetChildren"), {},
                  atspiRemaining(clock, timeoutMs));
    const QDBusMessage framesReply = co_await framesCall;
    const std::vector<AtspiNode> frames = atspiChildren(framesReply);

    // Depth first in tree order: the stack holds the next siblings in reverse.
    std::vector<AtspiNode> stack;
    std::vector<AtspiNode> named;
    for (const AtspiNode& frame : frames) {
        QDBusPendingCall nameCall = atspiCall(
            bus, frame, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {kAtspiAccessible, QStringLiteral("Name")}, atspiRemaining(clock, timeoutMs));
        const QDBusMessage nameReply = co_await nameCall;
        if (!windowTitle.isEmpty() && atspiFirstArgument(nameReply).toString() == windowTitle) {
            named.push_back(frame);
        }
    }
    const std::vector<AtspiNode>& roots = named.empty() ? frames : named;
    stack.assign(roots.rbegin(), roots.rend());

    QStringList pieces;
    qsizetype length = 0;
    while (!stack.empty()) {
        if (clock.elapsed() >= timeoutMs) {
            result.truncated = true;
            break;
        }
        const AtspiNode node = stack.back();
        stack.pop_back();
        ++result.elementsVisited;
        const int left = atspiRemaining(clock, timeoutMs);
        QDBusPendingCall nameCall =
            atspiCall(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"),
                      QStringLiteral("Get"), {kAtspiAccessible, QStringLiteral("Name")}, left);
        QDBusPendingCall interfacesCall =
            atspiCall(bus, node, kAtspiAccessible, QStringLiteral("GetInterfaces"), {}, left);
        QDBusPendingCall childrenCall =
            atspiCall(bus, node, kAtspiAccessible, QStringLiteral("GetChildren"), {}, left);
        const QDBusMessage nameReply = co_await nameCall;
        const QDBusMessage interfacesReply = co_await interfacesCall;
        const QDBusMessage childrenReply = co_await childrenCall;

        const QString name = atspiFirstArgument(nameReply).toString().trimmed();
        if (!name.isEmpty()) {
            pieces.append(name);
            length += name.size() + 1;
        }
        if (atspiFirstArgument(interfacesReply).toStringList().contains(kAtspiTextInterface)) {
            QDBusPendingCall textCall =
                atspiCall(bus, node, kAtspiTextInterface, QStringLiteral("GetText"), {0, -1},
                          atspiRemaining(clock, timeoutMs));
            const QDBusMessage textReply = co_await textCall;
            const QString text = atspiFirstArgument(textReply).toString();
            if (!text.trimmed().isEmpty() && text.trimmed() != name) {
                pieces.append(text);
                length += text.size() + 1;
            }
        }
        const std::vector<AtspiNode> children = atspiChildren(childrenReply);
        if (length > maxChars) {
            // Enough text: what is left unread counts as cut.
            result.truncated = result.truncated || !stack.empty() || !children.empty();
            break;
        }
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    result.text = pieces.join(u'\n');
    if (result.text.size() > maxChars) {
        result.text.truncate(std::max(0, maxChars));
        result.truncated = true;
    }
    co_return result;
}
