#include "support/test_registry.h"

#include "utils/background_work.h"

#include <QFuture>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

// Long jobs on the background threads leave the painting of the interface thread alone.
class TestBackgroundWork final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintingGoesOnWhileEveryBackgroundThreadIsBusy()
    {
        QThreadPool& pool = BackgroundWork::pool();
        const int threads = pool.maxThreadCount();
        QVERIFY(threads > 0);
        QSemaphore started;
        QSemaphore released;
        // A job gives up waiting long after a paint that does not wait for it has ended.
        std::atomic<int> gaveUp = 0;
        QList<QFuture<void>> jobs;
        for (int i = 0; i < threads; ++i) {
            jobs.append(QtConcurrent::run(&pool, [&started, &released, &gaveUp] {
                started.release();
                if (!released.tryAcquire(1, 20000)) {
                    ++gaveUp;
                }
            }));
        }
        started.acquire(threads);

        // An antialiased fill through a clip with a round hole, tall enough for the painter to
        // split it over threads, as a card's shadow is painted.
        QImage canvas(600, 600, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRect(QRectF(0, 0, 600, 600));
            QPainterPath hole;
            hole.addEllipse(QRectF(200.5, 200.5, 200, 200));
            painter.setClipPath(clip - hole);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 64));
            painter.drawRoundedRect(QRectF(20.5, 20.5, 540, 540), 40, 40);
        }
        released.release(threads);
        for (QFuture<void>& job : jobs) {
            job.waitForFinished();
        }
        QCOMPARE(gaveUp.load(), 0);
        // Filled around the hole, not in it.
        QVERIFY(canvas.pixelColor(100, 300) != QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(300, 300), QColor(Qt::white));
    }
};

KELD_TEST(TestBackgroundWork);
#include "tst_background_work.moc"
