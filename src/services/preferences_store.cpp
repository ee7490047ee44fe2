#include "services/preferences_store.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

struct PreferencesStore::Data {
    QString path;
    ordered_json values = ordered_json::object();
};

PreferencesStore& PreferencesStore::instance()
{
    static PreferencesStore store;
    return store;
}

PreferencesStore::PreferencesStore() : d(std::make_unique<Data>())
{
    d->path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
              QStringLiteral("/preferences.json");
    load();
}

PreferencesStore::~PreferencesStore() = default;

void PreferencesStore::reloadFrom(const QString& filePath)
{
    d->path = filePath;
    load();
}

QString PreferencesStore::filePath() const
{
    return d->path;
}

void PreferencesStore::load()
{
    d->values = ordered_json::object();
    QFile file(d->path);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        consolePrint(lcStore(), QStringLiteral("[Preferences] cannot read ") + d->path + QStringLiteral(": ") +
                                    file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    auto parsed = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        consolePrint(lcStore(), QStringLiteral("[Preferences] unreadable preferences file, starting empty"));
        return;
    }
    d->values = std::move(parsed);
}

bool PreferencesStore::save()
{
    const QFileInfo info(d->path);
    if (!QDir().mkpath(info.absolutePath())) {
        consolePrint(lcStore(), QStringLiteral("[Preferences] cannot create ") + info.absolutePath());
        return false;
    }
    QSaveFile file(d->path);
    if (!file.open(QIODevice::WriteOnly)) {
        consolePrint(lcStore(), QStringLiteral("[Preferences] cannot write: ") + file.errorString());
        return false;
    }
    const std::string text = d->values.dump();
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) {
        consolePrint(lcStore(), QStringLiteral("[Preferences] write failed: ") + file.errorString());
        return false;
    }
    return true;
}

bool PreferencesStore::set(const QString& key, ordered_json value)
{
    d->values[key.toStdString()] = std::move(value);
    return save();
}

namespace {
const ordered_json* find(const ordered_json& values, const QString& key)
{
    const auto it = values.find(key.toStdString());
    return it == values.end() ? nullptr : &*it;
}
} // namespace

std::optional<bool> PreferencesStore::getBool(const QString& key) const
{
    const auto* v = find(d->values, key);
    if (!v || !v->is_boolean()) {
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const
{
    const auto* v = find(d->values, key);
    if (!v || !v->is_number_integer()) {
        return std::nullopt;
    }
    return v->get<qint64>();
}

std::optional<double> PreferencesStore::getDouble(const QString& key) const
{
    const auto* v = find(d->values, key);
    if (!v || !v->is_number()) {
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<QString> PreferencesStore::getString(const QString& key) const
{
    const auto* v = find(d->values, key);
    if (!v || !v->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(v->get<std::string>());
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const
{
    const auto* v = find(d->values, key);
    if (!v || !v->is_array()) {
        return std::nullopt;
    }
    QStringList out;
    for (const auto& item : *v) {
        if (!item.is_string()) {
            return std::nullopt;
        }
        out.append(QString::fromStdString(item.get<std::string>()));
    }
    return out;
}

bool PreferencesStore::setBool(const QString& key, bool value)
{
    return set(key, value);
}

bool PreferencesStore::setInt(const QString& key, qint64 value)
{
    return set(key, static_cast<std::int64_t>(value));
}

bool PreferencesStore::setDouble(const QString& key, double value)
{
    return set(key, value);
}

bool PreferencesStore::setString(const QString& key, const QString& value)
{
    return set(key, value.toStdString());
}

bool PreferencesStore::setStringList(const QString& key, const QStringList& value)
{
    auto list = ordered_json::array();
    for (const auto& item : value) {
        list.push_back(item.toStdString());
    }
    return set(key, std::move(list));
}

bool PreferencesStore::remove(const QString& key)
{
    if (d->values.erase(key.toStdString()) == 0) {
        return true;
    }
    return save();
}

bool PreferencesStore::clear()
{
    d->values = ordered_json::object();
    return save();
}

bool PreferencesStore::contains(const QString& key) const
{
    return find(d->values, key) != nullptr;
}

QStringList PreferencesStore::keys() const
{
    QStringList out;
    for (const auto& [key, value] : d->values.items()) {
        out.append(QString::fromStdString(key));
    }
    return out;
}
