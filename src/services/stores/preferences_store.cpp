#include "services/stores/preferences_store.h"

#include "services/stores/file_logger.h"
#include "services/stores/session_keys.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/owner_only_files.h"

#include <QDateTime>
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
    // What is in memory has not all reached the disk (a staged value, or a failed write).
    bool unsaved = false;
};

PreferencesStore& PreferencesStore::instance()
{
    static PreferencesStore store;
    return store;
}

PreferencesStore::PreferencesStore()
    : d(std::make_unique<Data>())
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    d->path = folder + QStringLiteral("/preferences.json");
    // The data folder of older versions was open to every account.
    OwnerOnlyFiles::narrow(folder);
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

namespace {

// The defaults after a preferences file that exists could not be used. Such a file proves an
// earlier start, and the one-time secure-store migration runs at the first start: it must not
// run again and wipe the stored sign-in.
ordered_json preferencesAfterLostFile()
{
    ordered_json values = ordered_json::object();
    values[SessionKeys::migrated.toStdString()] = true;
    return values;
}

// Moves a damaged file to "<name>.corrupt-<local time>" beside it, so that nothing of it is
// overwritten; the new name, or empty when it could not be moved.
QString setDamagedPreferencesAside(const QString& path)
{
    const QString stamp = QDateTime::fromMSecsSinceEpoch(Clock::nowMillis(), Qt::LocalTime)
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace

void PreferencesStore::load()
{
    d->values = ordered_json::object();
    d->unsaved = false;
    QFile file(d->path);
    if (!file.exists()) {
        return;
    }
    // Written readable by every account before: it holds the user's record and drafts.
    OwnerOnlyFiles::narrow(d->path);
    if (!file.open(QIODevice::ReadOnly)) {
        consolePrint(lcStore(), QStringLiteral("[Preferences] cannot read ") + d->path +
                                    QStringLiteral(": ") + file.errorString());
        d->values = preferencesAfterLostFile();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    auto parsed = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        d->values = preferencesAfterLostFile();
        const QString aside = setDamagedPreferencesAside(d->path);
        if (aside.isEmpty()) {
            // Kept in place, so that the damaged file is not overwritten.
            const QString line =
                QStringLiteral("[Preferences] damaged preferences file could not be set aside; "
                               "going on with defaults for this run");
            consolePrint(lcStore(), line);
            FileLogger::log(line);
            return;
        }
        const QString line = QStringLiteral("[Preferences] damaged preferences file kept as ") +
                             QFileInfo(aside).fileName() +
                             QStringLiteral("; going on with defaults");
        consolePrint(lcStore(), line);
        FileLogger::log(line);
        save();
        return;
    }
    d->values = std::move(parsed);
}

bool PreferencesStore::save()
{
    d->unsaved = true;
    const QFileInfo info(d->path);
    if (!OwnerOnlyFiles::makeFolder(info.absolutePath())) {
        consolePrint(lcStore(),
                     QStringLiteral("[Preferences] cannot create ") + info.absolutePath());
        return false;
    }
    QSaveFile file(d->path);
    // The new file is narrowed before a byte is written; the rename keeps its permissions.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(OwnerOnlyFiles::kFile)) {
        consolePrint(lcStore(),
                     QStringLiteral("[Preferences] cannot write: ") + file.errorString());
        return false;
    }
    const std::string text = d->values.dump();
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) {
        consolePrint(lcStore(),
                     QStringLiteral("[Preferences] write failed: ") + file.errorString());
        return false;
    }
    d->unsaved = false;
    return true;
}

void PreferencesStore::stageBool(const QString& key, bool value)
{
    d->values[key.toStdString()] = value;
    d->unsaved = true;
}

bool PreferencesStore::saveStaged()
{
    return !d->unsaved || save();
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
