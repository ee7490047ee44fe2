#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The typed key-value preferences of the user: bool, whole number, real number, text and text
// list. Kept as one JSON file in the app's data location and rewritten atomically on every
// change, so a crash leaves either the old or the new file. A change made with setStringSoon()
// is written a moment later on a worker thread, once for a run of such changes; a later write,
// flush(), the application's quit and the store's end write it if it is still waiting. A getter
// asked for the wrong type answers nothing. A file that cannot be parsed is renamed
// "<name>.corrupt-<yyyyMMdd-HHmmss>" and logged, and the store goes on with defaults, which keep
// the secure store as it is.
class PreferencesStore final {
public:
    [[nodiscard]] static PreferencesStore& instance();

    [[nodiscard]] std::optional<bool> getBool(const QString& key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString& key) const;
    [[nodiscard]] std::optional<double> getDouble(const QString& key) const;
    [[nodiscard]] std::optional<QString> getString(const QString& key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString& key) const;

    // Each setter answers whether the change reached the disk; the value is kept in memory
    // for this run either way.
    bool setBool(const QString& key, bool value);
    bool setInt(const QString& key, qint64 value);
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool setStringList(const QString& key, const QStringList& value);
    bool remove(const QString& key);
    bool clear();
    // Keeps `value` in memory and lets the next change that is written carry it to the disk, in
    // that one write. saveStaged() writes it when no change has done so.
    void stageBool(const QString& key, bool value);
    // Writes the store when a staged value, or a change whose write failed, is not on the disk
    // yet; answers whether the disk now holds what is in memory.
    bool saveStaged();
    // Keeps `value` in memory at once and writes the store shortly after, off the UI thread, so
    // a choice the user flips back and forth costs the UI no disk flush; changes in a row are
    // written once. For choices whose write may fail without the caller being told.
    void setStringSoon(const QString& key, const QString& value);
    // Writes at once, on this thread, what is waiting to be written, and waits for a write under
    // way; answers whether the disk now holds what is in memory.
    bool flush();

    [[nodiscard]] bool contains(const QString& key) const;
    // In insertion order.
    [[nodiscard]] QStringList keys() const;

    [[nodiscard]] QString filePath() const;

    // Tests only: reads the store from another file (created on first write).
    void reloadFrom(const QString& filePath);

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;
    ~PreferencesStore();

private:
    PreferencesStore();
    bool set(const QString& key, nlohmann::ordered_json value);
    bool save();
    void load();
    void scheduleWrite();
    void writeScheduled();

    struct Data;
    std::unique_ptr<Data> d;
};
