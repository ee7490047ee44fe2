#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "models/interaction_preset.h"
#include "pages/desktop/desktop_home_page.h"
#include "state/floating_composer_session.h"
#include "state/home/desktop_home_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestDesktopHomePage final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FloatingComposerSession> m_session;
    std::unique_ptr<QWidget> m_root;
    DesktopHomePage* m_page = nullptr;

    bool open(bool dark = false)
    {
        m_session = std::make_unique<FloatingComposerSession>();
        m_root = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(m_root.get(), dark, 1.0);
        auto* layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new DesktopHomePage(
            {.controller = std::make_unique<DesktopHomeController>(m_session.get())});
        layout->addWidget(m_page);
        m_root->resize(1000, 700);
        m_root->show();
        return QTest::qWaitForWindowExposed(m_root.get());
    }

private Q_SLOTS:
    void cleanup()
    {
        m_page = nullptr;
        m_root.reset();
        m_session.reset();
    }

    void oneTilePerPresetTwoToARow()
    {
        QVERIFY(open());
        const QList<InteractionPreset> presets = InteractionPreset::quickPresets();
        QStringList labels;
        for (QAbstractButton* tile : m_page->tiles()) {
            labels.append(tile->accessibleName());
            QVERIFY(tile->isVisible());
        }
        QStringList expected;
        for (const InteractionPreset& preset : presets) {
            expected.append(preset.label);
        }
        QCOMPARE(labels, expected);
        const QList<QAbstractButton*>& tiles = m_page->tiles();
        QCOMPARE(tiles.at(0)->y(), tiles.at(1)->y());
        QVERIFY(tiles.at(0)->x() < tiles.at(1)->x());
        QCOMPARE(tiles.at(2)->x(), tiles.at(0)->x());
        QVERIFY(tiles.at(2)->y() > tiles.at(0)->y());
        // The grid keeps within its width however wide the page is.
        QVERIFY(tiles.at(1)->geometry().right() - tiles.at(0)->x() <=
                int(DesktopHomePage::kGridMaxWidth) + 16);
    }

    void aTileSetsTheDraftToItsPrompt_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("notifications");
        const QList<InteractionPreset> presets = InteractionPreset::quickPresets();
        QTest::newRow("empty draft") << 0 << QString() << 1;
        QTest::newRow("typed text is replaced") << 2 << u"half a question"_s << 1;
        QTest::newRow("another tile's prompt is replaced") << 3 << presets.at(1).prompt << 1;
        QTest::newRow("the same prompt notifies nothing") << 1 << presets.at(1).prompt << 0;
    }
    void aTileSetsTheDraftToItsPrompt()
    {
        QFETCH(int, tile);
        QFETCH(QString, before);
        QFETCH(int, notifications);
        QVERIFY(open());
        m_session->setDraft(before);
        QSignalSpy changed(m_session.get(), &FloatingComposerSession::changed);
        QTest::mouseClick(m_page->tiles().at(tile), Qt::LeftButton);
        QCOMPARE(m_session->draft(), InteractionPreset::quickPresets().at(tile).prompt);
        QCOMPARE(changed.count(), notifications);
    }

    void aSecondTapNotifiesNothing()
    {
        QVERIFY(open());
        QSignalSpy changed(m_session.get(), &FloatingComposerSession::changed);
        QAbstractButton* tile = m_page->tiles().at(0);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // From the keyboard: another tile takes over the draft.
        QAbstractButton* other = m_page->tiles().at(3);
        other->setFocus(Qt::TabFocusReason);
        QTest::keyClick(other, Qt::Key_Space);
        QCOMPARE(m_session->draft(), InteractionPreset::quickPresets().at(3).prompt);
        QCOMPARE(changed.count(), 2);
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("light_hover") << false << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(bool, hovered);
        QVERIFY(open(dark));
        if (hovered) {
            Gallery::hover(m_page->tiles().at(1));
        }
        // The window's first focus would show a tile's keyboard ring.
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        finishAnimations(m_root.get());
        const QString name = u"desktop_home_"_s + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!Gallery::save(m_root.get(), name, QSize(1000, 700)).isEmpty());
    }
};

KELD_TEST(TestDesktopHomePage);
#include "tst_desktop_home_page.moc"
