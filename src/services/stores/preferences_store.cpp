#include "services/stores/preferences_store.h"

#include "services/stores/file_logger.h"
#include "services/stores/session_keys.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/owner_only_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <atomic>

using nlohmann::ordered_json;

namespace {
// How long a change written soon waits for the next one, so that a run of them is one write.
constexpr int kSoonWriteDelayMs = 250;
} // namespace

struct PreferencesStore::Data {
    QString path;
    ordered_json values = ordered_json::object();
    // Each change in memory counts one up; the disk holds what was in memory at `onDisk`. What
    // is in memory has not all reached the disk (a staged value, a change written soon, or a
    // failed write) while `onDisk` is behind `changes`.
    quint64 changes = 0;
    std::atomic<quint64> onDisk{0};
    // One write at a time, from this thread or the writer, and never an older state over a newer.
    QMutex writing;
    QThreadPool writer;
    // Owned by the application, so that it goes before the event loop does.
    QPointer<QTimer> soon;

    Data()
    {
        writer.setMaxThreadCount(1);
        writer.setExpiryTimeout(2000);
    }

    [[nodiscard]] bool saved() const { return onDisk.load() >= changes; }

    // Writes `text` as the state after `change`, unless that or a later state is on the disk.
    bool write(const QString& file, const std::string& text, quint64 change);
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

PreferencesStore::~PreferencesStore()
{
    flush();
}

void PreferencesStore::reloadFrom(const QString& filePath)
{
    // What waits goes to the file it was meant for.
    flush();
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
    // What is read, or the defaults when nothing is, counts as on the disk.
    d->onDisk.store(++d->changes);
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
        ++d->changes;
        save();
        return;
    }
    d->values = std::move(parsed);
}

bool PreferencesStore::Data::write(const QString& file, const std::string& text, quint64 change)
{
    const QMutexLocker lock(&writing);
    if (onDisk.load() >= change) {
        return true;
    }
    const QFileInfo info(file);
    if (!OwnerOnlyFiles::makeFolder(info.absolutePath())) {
        consolePrint(lcStore(),
                     QStringLiteral("[Preferences] cannot create ") + info.absolutePath());
        return false;
    }
    QSaveFile saving(file);
    // The new file is narrowed before a byte is written; the rename keeps its permissions.
    if (!saving.open(QIODevice::WriteOnly) || !saving.setPermissions(OwnerOnlyFiles::kFile)) {
        consolePrint(lcStore(),
                     QStringLiteral("[Preferences] cannot write: ") + saving.errorString());
        return false;
    }
    saving.write(text.data(), static_cast<qint64>(text.size()));
    if (!saving.commit()) {
        consolePrint(lcStore(),
                     QStringLiteral("[Preferences] write failed: ") + saving.errorString());
        return false;
    }
    onDisk.store(change);
    return true;
}

bool PreferencesStore::save()
{
    return d->write(d->path, d->values.dump(), d->changes);
}

void PreferencesStore::scheduleWrite()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        save();
        return;
    }
    if (!d->soon) {
        d->soon = new QTimer(app);
        d->soon->setSingleShot(true);
        d->soon->setInterval(kSoonWriteDelayMs);
        QObject::connect(d->soon, &QTimer::timeout, app, [this] { writeScheduled(); });
        // What waits is written before the application's objects and event loop go.
        QObject::connect(app, &QCoreApplication::aboutToQuit, d->soon, [this] { flush(); });
    }
    if (!d->soon->isActive()) {
        d->soon->start();
    }
}

void PreferencesStore::writeScheduled()
{
    if (d->saved()) {
        return;
    }
    Data* data = d.get();
    // The text is taken here, on the thread that changes the values; the writer only writes it.
    d->writer.start([data, file = d->path, text = d->values.dump(), change = d->changes] {
        data->write(file, text, change);
    });
}

bool PreferencesStore::flush()
{
    if (d->soon) {
        d->soon->stop();
    }
    d->writer.waitForDone();
    return d->saved() || save();
}

void PreferencesStore::setStringSoon(const QString& key, const QString& value)
{
    d->values[key.toStdString()] = value.toStdString();
    ++d->changes;
    scheduleWrite();
}

void PreferencesStore::stageBool(const QString& key, bool value)
{
    d->values[key.toStdString()] = value;
    ++d->changes;
}

bool PreferencesStore::saveStaged()
{
    return d->saved() || save();
}

bool PreferencesStore::set(const QString& key, ordered_json value)
{
    d->values[key.toStdString()] = std::move(value);
    ++d->changes;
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
    ++d->changes;
    return save();
}

bool PreferencesStore::clear()
{
    d->values = ordered_json::object();
    ++d->changes;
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
