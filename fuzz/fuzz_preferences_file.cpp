// Any bytes as the preferences file: loading never fails the program, every getter answers or
// declines, and a later change rewrites the file without losing or altering the other keys.

#include "fuzz_support.h"

#include "services/stores/preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <tuple>

namespace {

using Reading = std::tuple<std::optional<bool>, std::optional<qint64>, std::optional<double>,
                           std::optional<QString>, std::optional<QStringList>>;

QList<std::pair<QString, Reading>> readAll(const PreferencesStore& store)
{
    QList<std::pair<QString, Reading>> out;
    for (const QString& key : store.keys()) {
        if (!store.contains(key)) {
            FuzzSupport::fail("a listed key is not contained");
        }
        out.append({key, Reading{store.getBool(key), store.getInt(key), store.getDouble(key),
                                 store.getString(key), store.getStringList(key)}});
    }
    return out;
}

QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/keld-fuzz-prefs-XXXXXX"));
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QStandardPaths::setTestModeEnabled(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder() + QStringLiteral("/preferences.json");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            FuzzSupport::fail("cannot write the input file");
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    PreferencesStore& store = PreferencesStore::instance();
    store.reloadFrom(path);
    const auto before = readAll(store);

    // A key the file does not hold; its change must leave every other key as it was.
    QString added = QStringLiteral("fuzz.added.key");
    while (store.contains(added)) {
        added += u'_';
    }
    if (!store.setString(added, QStringLiteral("value"))) {
        FuzzSupport::fail("a change did not reach the disk");
    }
    store.reloadFrom(path);
    if (store.getString(added) != QStringLiteral("value")) {
        FuzzSupport::fail("a written value did not read back");
    }
    store.remove(added);
    store.reloadFrom(path);
    auto after = readAll(store);
    if (before.size() != after.size()) {
        // Keys present twice in the input collapse into one on the first load already.
        FuzzSupport::fail("a rewrite changed the number of keys");
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            std::fprintf(stderr, "key %s\n", qPrintable(before[i].first));
            FuzzSupport::fail("a rewrite changed a key or its value");
        }
    }
    return 0;
}
