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
#include <limits>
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

// One (service, path) pair read from `argument`, which holds a structure (so).
AtspiNode atspiNodeOf(const QDBusArgument& argument)
{
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return {service, path.path()};
}

// The (service, path) pair of a reply of type (so); nothing on any other reply.
std::optional<AtspiNode> atspiChild(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = first.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(so)")) {
        return std::nullopt;
    }
    return atspiNodeOf(argument);
}

// The (service, path) pairs of a reply of type a(so), at most `limit` of them (`cut` tells
// whether there were more); empty on any other reply.
std::vector<AtspiNode> atspiChildren(const QDBusMessage& reply,
                                     std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                     bool* cut = nullptr)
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
    while (!argument.atEnd() && nodes.size() < limit) {
        nodes.push_back(atspiNodeOf(argument));
    }
    if (cut) {
        *cut = !argument.atEnd();
    }
    return nodes;
}

// A property of `node`, asked for without waiting for it.
QDBusPendingCall atspiProperty(const QDBusConnection& bus, const AtspiNode& node,
                               const QString& interface, const QString& property, int timeoutMs)
{
    return atspiCall(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("Get"), {interface, property}, timeoutMs);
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

// The children of `node`, at most kMaxChildren of them: all at once when it has no more (or
// does not say how many it has), else the first ones by index, so that a list of a million rows
// is not sent whole.
struct AtspiChildren {
    std::vector<AtspiNode> nodes;
    // The element has more children than these.
    bool cut = false;
};

QCoro::Task<AtspiChildren> atspiFirstChildren(QDBusConnection bus, AtspiNode node,
                                              std::optional<qint64> count, int timeoutMs)
{
    AtspiChildren children;
    if (count && *count <= 0) {
        co_return children;
    }
    if (!count || *count <= qint64(AtspiTextReader::kMaxChildren)) {
        QDBusPendingCall listing =
            atspiCall(bus, node, kAtspiAccessible, QStringLiteral("GetChildren"), {}, timeoutMs);
        const QDBusMessage reply = co_await listing;
        children.nodes = atspiChildren(reply, AtspiTextReader::kMaxChildren, &children.cut);
        co_return children;
    }
    children.cut = true;
    std::vector<QDBusPendingCall> calls;
    for (std::size_t i = 0; i < AtspiTextReader::kMaxChildren; ++i) {
        calls.push_back(atspiCall(bus, node, kAtspiAccessible, QStringLiteral("GetChildAtIndex"),
                                  {int(i)}, timeoutMs));
    }
    for (QDBusPendingCall& call : calls) {
        const QDBusMessage reply = co_await call;
        if (const std::optional<AtspiNode> child = atspiChild(reply)) {
            children.nodes.push_back(*child);
        }
    }
    co_return children;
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
    bool framesCut = false;
    const std::vector<AtspiNode> frames =
        atspiChildren(framesReply, AtspiTextReader::kMaxChildren, &framesCut);
    result.truncated = framesCut;

    // Depth first in tree order: the stack holds the next siblings in reverse.
    std::vector<AtspiNode> stack;
    std::vector<AtspiNode> named;
    for (const AtspiNode& frame : frames) {
        if (clock.elapsed() >= timeoutMs) {
            result.truncated = true;
            co_return result;
        }
        QDBusPendingCall nameCall = atspiProperty(
            bus, frame, kAtspiAccessible, QStringLiteral("Name"), atspiRemaining(clock, timeoutMs));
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
        // How much there is comes first, so that only what is still wanted is asked for.
        QDBusPendingCall nameCall =
            atspiProperty(bus, node, kAtspiAccessible, QStringLiteral("Name"), left);
        QDBusPendingCall interfacesCall =
            atspiCall(bus, node, kAtspiAccessible, QStringLiteral("GetInterfaces"), {}, left);
        QDBusPendingCall childCountCall =
            atspiProperty(bus, node, kAtspiAccessible, QStringLiteral("ChildCount"), left);
        QDBusPendingCall characterCountCall =
            atspiProperty(bus, node, kAtspiTextInterface, QStringLiteral("CharacterCount"), left);
        const QDBusMessage nameReply = co_await nameCall;
        const QDBusMessage interfacesReply = co_await interfacesCall;
        const QDBusMessage childCountReply = co_await childCountCall;
        const QDBusMessage characterCountReply = co_await characterCountCall;

        const QString name = atspiFirstArgument(nameReply).toString().trimmed();
        if (!name.isEmpty()) {
            pieces.append(name);
            length += name.size() + 1;
        }
        const qsizetype wanted = std::max<qsizetype>(0, maxChars - length);
        std::optional<QDBusPendingCall> textCall;
        if (wanted > 0 &&
            atspiFirstArgument(interfacesReply).toStringList().contains(kAtspiTextInterface)) {
            // Without a count, the end of what is wanted still bounds the read.
            bool counted = false;
            const qint64 characters = atspiFirstArgument(characterCountReply).toLongLong(&counted);
            const qint64 end = counted ? std::min<qint64>(std::max<qint64>(0, characters), wanted)
                                       : qint64(wanted);
            if (counted && characters > wanted) {
                result.truncated = true;
            }
            if (end > 0) {
                textCall = atspiCall(bus, node, kAtspiTextInterface, QStringLiteral("GetText"),
                                     {0, int(end)}, atspiRemaining(clock, timeoutMs));
            }
        }
        bool counted = false;
        const qint64 childCount = atspiFirstArgument(childCountReply).toLongLong(&counted);
        auto listing =
            atspiFirstChildren(bus, node, counted ? std::optional(childCount) : std::nullopt,
                               atspiRemaining(clock, timeoutMs));
        if (textCall) {
            const QDBusMessage textReply = co_await *textCall;
            const QString text = atspiFirstArgument(textReply).toString();
            if (!text.trimmed().isEmpty() && text.trimmed() != name) {
                pieces.append(text);
                length += text.size() + 1;
            }
        }
        const AtspiChildren listed = co_await std::move(listing);
        const std::vector<AtspiNode>& children = listed.nodes;
        result.truncated = result.truncated || listed.cut;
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
