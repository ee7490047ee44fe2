#include "services/stores/key_value_box.h"

#include "services/stores/key_value_box_backend.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/plugin_module.h"

#include <QRegularExpression>

#include <atomic>

namespace {

PluginModule& storeModule()
{
    static PluginModule module(
        QStringLiteral("keld_store"), QStringLiteral("store module"),
        [](QObject* plugin) { return qobject_cast<KeyValueBoxFactory*>(plugin) != nullptr; });
    return module;
}

std::atomic<const KeyValueBoxFactory*> g_backendFactory{nullptr};

const QString kNotOpen = QStringLiteral("box not open");

} // namespace

KeyValueBox::KeyValueBox() = default;

// The backend closes its file as it goes.
KeyValueBox::~KeyValueBox() = default;

QString KeyValueBox::fileNameFor(const QString& name)
{
    return name + QStringLiteral(".hive");
}

bool KeyValueBox::isValidName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(name).hasMatch();
}

void KeyValueBox::useBackendFactory(const KeyValueBoxFactory* factory)
{
    g_backendFactory.store(factory);
}

bool KeyValueBox::open(const QString& folder, const QString& name, KeyValueBoxOptions options)
{
    if (!m_backend) {
        m_lastError.clear();
        const KeyValueBoxFactory* factory = g_backendFactory.load();
        if (!factory) {
            factory = qobject_cast<KeyValueBoxFactory*>(storeModule().instance());
        }
        if (!factory) {
            const QString why = storeModule().errorText();
            return fail(QStringLiteral("open of ") + name,
                        QStringLiteral("the store module is missing or cannot be loaded") +
                            (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
        m_backend = factory->createBox();
    }
    return m_backend->open(folder, name, options);
}

void KeyValueBox::close()
{
    if (m_backend) {
        m_backend->close();
    }
}

bool KeyValueBox::isOpen() const
{
    return m_backend && m_backend->isOpen();
}

QString KeyValueBox::name() const
{
    return m_backend ? m_backend->name() : QString();
}

QString KeyValueBox::filePath() const
{
    return m_backend ? m_backend->filePath() : QString();
}

QString KeyValueBox::lastError() const
{
    return m_backend ? m_backend->lastError() : m_lastError;
}

std::optional<QByteArray> KeyValueBox::get(const QString& key)
{
    if (!m_backend) {
        fail(QStringLiteral("get"), kNotOpen);
        return std::nullopt;
    }
    return m_backend->get(key);
}

std::optional<QString> KeyValueBox::getString(const QString& key)
{
    const auto value = get(key);
    if (!value) {
        return std::nullopt;
    }
    return QString::fromUtf8(*value);
}

bool KeyValueBox::put(const QString& key, const QByteArray& value)
{
    return m_backend ? m_backend->put(key, value) : fail(QStringLiteral("put"), kNotOpen);
}

bool KeyValueBox::putString(const QString& key, const QString& value)
{
    return put(key, value.toUtf8());
}

bool KeyValueBox::remove(const QString& key)
{
    return m_backend ? m_backend->remove(key) : fail(QStringLiteral("remove"), kNotOpen);
}

QStringList KeyValueBox::keys()
{
    if (!m_backend) {
        fail(QStringLiteral("keys"), kNotOpen);
        return {};
    }
    return m_backend->keys();
}

std::optional<QList<std::pair<QString, QByteArray>>> KeyValueBox::entries()
{
    if (!m_backend) {
        fail(QStringLiteral("entries"), kNotOpen);
        return std::nullopt;
    }
    return m_backend->entries();
}

bool KeyValueBox::putAll(const QList<std::pair<QString, QByteArray>>& entries)
{
    return m_backend ? m_backend->putAll(entries) : fail(QStringLiteral("putAll"), kNotOpen);
}

bool KeyValueBox::removeAll(const QStringList& keys)
{
    return m_backend ? m_backend->removeAll(keys) : fail(QStringLiteral("removeAll"), kNotOpen);
}

bool KeyValueBox::clear()
{
    return m_backend ? m_backend->clear() : fail(QStringLiteral("clear"), kNotOpen);
}

std::optional<qint64> KeyValueBox::append(const QByteArray& value)
{
    if (!m_backend) {
        fail(QStringLiteral("append"), kNotOpen);
        return std::nullopt;
    }
    return m_backend->append(value);
}

std::optional<qint64> KeyValueBox::appendString(const QString& value)
{
    return append(value.toUtf8());
}

std::optional<QByteArray> KeyValueBox::numbered(qint64 key)
{
    if (!m_backend) {
        fail(QStringLiteral("numbered"), kNotOpen);
        return std::nullopt;
    }
    return m_backend->numbered(key);
}

std::optional<QString> KeyValueBox::numberedString(qint64 key)
{
    const auto value = numbered(key);
    if (!value) {
        return std::nullopt;
    }
    return QString::fromUtf8(*value);
}

std::optional<QList<qint64>> KeyValueBox::numberedKeys()
{
    if (!m_backend) {
        fail(QStringLiteral("numberedKeys"), kNotOpen);
        return std::nullopt;
    }
    return m_backend->numberedKeys();
}

std::optional<qint64> KeyValueBox::numberedCount()
{
    if (!m_backend) {
        fail(QStringLiteral("numberedCount"), kNotOpen);
        return std::nullopt;
    }
    return m_backend->numberedCount();
}

bool KeyValueBox::removeNumbered(const QList<qint64>& keys)
{
    return m_backend ? m_backend->removeNumbered(keys)
                     : fail(QStringLiteral("removeNumbered"), kNotOpen);
}

bool KeyValueBox::checkpoint()
{
    return m_backend ? m_backend->checkpoint() : fail(QStringLiteral("checkpoint"), kNotOpen);
}

bool KeyValueBox::fail(const QString& what, const QString& reason)
{
    m_lastError = reason;
    consolePrint(lcStore(),
                 QStringLiteral("[KeyValueBox] ") + what + QStringLiteral(" failed: ") + reason);
    return false;
}
