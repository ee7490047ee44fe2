#include "support/test_registry.h"

#include "theme/ui/overlay_host.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
QWidget* named(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

QStringList stackOrder(const OverlayHost& host)
{
    QStringList names;
    for (const QObject* child : host.children()) {
        if (const auto* entry = qobject_cast<const OverlayHost::Entry*>(child)) {
            names.append(entry->content()->objectName());
        } else if (child == host.page()) {
            names.append(QStringLiteral("page"));
        }
    }
    return names;
}
} // namespace

class TestOverlayHost final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layersStackInOrderWhateverThePushOrder()
    {
        OverlayHost host;
        host.resize(800, 600);
        host.setPage(named(QStringLiteral("page")));
        host.push(OverlayHost::Layer::caption, named(QStringLiteral("caption")));
        host.push(OverlayHost::Layer::toast, named(QStringLiteral("toast")));
        host.push(OverlayHost::Layer::popup, named(QStringLiteral("popup")));
        host.push(OverlayHost::Layer::sheet, named(QStringLiteral("sheet")));
        host.push(OverlayHost::Layer::sheet, named(QStringLiteral("dialog")));
        // children() lists bottom to top.
        QCOMPARE(stackOrder(host),
                 (QStringList{"page", "sheet", "dialog", "popup", "toast", "caption"}));
    }

    void escapeClosesTheTopLayerFirst()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* host = new OverlayHost;
        layout->addWidget(host);
        auto* field = new QLineEdit;
        host->setPage(field);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        QStringList dismissed;
        const auto push = [&](OverlayHost::Layer layer, const QString& name, bool modal) {
            OverlayHost::Options options;
            options.modal = modal;
            options.onDismiss = [&dismissed, name] { dismissed.append(name); };
            auto* content = named(name);
            new QPushButton(QStringLiteral("ok"), content);
            return QPointer<OverlayHost::Entry>(host->push(layer, content, options));
        };
        const auto toast = push(OverlayHost::Layer::toast, QStringLiteral("toast"), false);
        const auto sheet = push(OverlayHost::Layer::sheet, QStringLiteral("sheet"), true);
        const auto popup = push(OverlayHost::Layer::popup, QStringLiteral("popup"), false);
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dismissed, QStringList{"popup"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dismissed, (QStringList{"popup", "sheet"}));
        QTRY_VERIFY_WITH_TIMEOUT(!sheet && !popup, 1000);
        QVERIFY(toast);
        // Focus returns to the widget focused before the modal layer opened.
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(dismissed.size(), 2);
    }

    void aModalLayerThatRefusesEscapeSwallowsIt()
    {
        OverlayHost host;
        bool popupDismissed = false;
        OverlayHost::Options popup;
        popup.onDismiss = [&] { popupDismissed = true; };
        host.push(OverlayHost::Layer::popup, named(QStringLiteral("popup")), popup);
        OverlayHost::Options progress;
        progress.modal = true;
        progress.dismissOnEscape = false;
        host.push(OverlayHost::Layer::popup, named(QStringLiteral("progress")), progress);
        QVERIFY(host.dismissTop());
        QVERIFY(!popupDismissed);
    }

    void modalLayersTrapTab()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new QWidget;
        auto* outside = new QLineEdit(page);
        host->setPage(page);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        outside->setFocus();

        auto* dialog = new QWidget;
        auto* dialogLayout = new QVBoxLayout(dialog);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        dialogLayout->addWidget(first);
        dialogLayout->addWidget(second);
        OverlayHost::Options options;
        options.modal = true;
        host->push(OverlayHost::Layer::sheet, dialog, options);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    void barrierTapDismisses()
    {
        OverlayHost host;
        host.resize(400, 300);
        bool dismissed = false;
        OverlayHost::Options options;
        options.dismissOnBarrier = true;
        options.onDismiss = [&] { dismissed = true; };
        options.placement = [](const QSize&) { return QRect(100, 100, 50, 50); };
        auto* entry = host.push(OverlayHost::Layer::popup, named(QStringLiteral("menu")), options);
        QCOMPARE(entry->geometry(), host.rect());
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(120, 120));
        QVERIFY(!dismissed);
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dismissed);
    }

    void ofFindsTheOutermostHost()
    {
        OverlayHost outer;
        auto* inner = new OverlayHost;
        outer.setPage(inner);
        auto* leaf = new QWidget;
        inner->setPage(leaf);
        QCOMPARE(OverlayHost::of(leaf), &outer);
        QWidget loose;
        QCOMPARE(OverlayHost::of(&loose), nullptr);
    }
};

KELD_TEST(TestOverlayHost);
#include "tst_overlay_host.moc"
