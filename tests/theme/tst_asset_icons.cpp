#include "support/fixtures.h"
#include "support/test_registry.h"

#include "theme/ui/asset_icon_view.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every icon file the program names ("assets/icons/<name>.svg") is in its resources: a name
// without a file draws nothing where the icon should be.
class TestAssetIcons final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyNamedIconIsInTheResources()
    {
        const QString sources = QDir::cleanPath(Fixtures::dir() + QStringLiteral("/../../src"));
        QVERIFY2(QDir(sources).exists(), qPrintable(sources));
        const QRegularExpression named(QStringLiteral("assets/icons/([A-Za-z0-9_-]+)\\.svg"));
        QSet<QString> names;
        QDirIterator files(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = named.globalMatch(text); it.hasNext();) {
                names.insert(it.next().captured(1));
            }
        }
        QVERIFY(names.size() > 20);
        QStringList missing;
        for (const QString& name : names) {
            const AssetIconView view(
                QStringLiteral("assets/icons/") + name + QStringLiteral(".svg"), 16, {});
            if (!view.hasDrawing()) {
                missing.append(name);
            }
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

KELD_TEST(TestAssetIcons);
#include "tst_asset_icons.moc"
