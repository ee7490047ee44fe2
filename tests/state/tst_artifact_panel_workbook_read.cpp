#include "../services/stored_zip_writer.h"
#include "../services/tst_dio_client_support.h"
#include "support/test_registry.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "utils/shared_result.h"

#include <QTest>

#include <atomic>
#include <memory>

using namespace DioTestSupport;
using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;

namespace {

struct WrOpen {
    bool done = false;
    QString failure;
};

QCoro::Task<void> wrRunOpen(ArtifactPanelController* panel, QString url,
                            std::shared_ptr<WrOpen> out)
{
    try {
        co_await panel->openFromUrl(url, std::nullopt, std::nullopt);
    } catch (const std::exception& error) {
        out->failure = QString::fromUtf8(error.what());
    }
    out->done = true;
}

std::shared_ptr<WrOpen> wrStartOpen(ArtifactPanelController& panel, const QString& url)
{
    auto out = std::make_shared<WrOpen>();
    wrRunOpen(&panel, url, out);
    return out;
}

// The real read behind a gate the test opens: the flag the panel handed over is noted first.
struct WrGate {
    SharedResult<void> open;
    QList<std::shared_ptr<std::atomic<bool>>> flags;
};

QCoro::Task<std::shared_ptr<XlsxBuffer>> wrGatedLoad(std::shared_ptr<WrGate> gate, QByteArray bytes,
                                                     std::shared_ptr<std::atomic<bool>> cancelled)
{
    gate->flags << cancelled;
    co_await gate->open.wait();
    co_return co_await XlsxBuffer::load(std::move(bytes), std::move(cancelled));
}

} // namespace

// A workbook read that the panel no longer wants (it was closed, or another document was opened
// over it) is stopped instead of running on to its end on a worker thread.
class TestArtifactPanelWorkbookRead final : public QObject {
    Q_OBJECT

    Fixture m;
    std::unique_ptr<ArtifactPanelController> m_panel;
    std::shared_ptr<WrGate> m_gate;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"panel-access"_s, u"panel-refresh"_s, 48LL * 3600 * 1000);
        m_panel = std::make_unique<ArtifactPanelController>();
        m_gate = std::make_shared<WrGate>();
        m_panel->setWorkbookLoader(
            [gate = m_gate](QByteArray bytes, std::shared_ptr<std::atomic<bool>> cancelled) {
                return wrGatedLoad(gate, std::move(bytes), std::move(cancelled));
            });
        m.fake().on("GET", u"/files/book.xlsx"_s,
                    Reply::bytes(StoredZip::workbook(
                        {{u"Data"_s, "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>"}})));
        m.fake().on("GET", u"/files/next.md"_s, Reply::bytes("# Next"));
    }

    void cleanup()
    {
        m_gate->open.complete();
        m_panel.reset();
        m.tearDown();
    }

    void supersededReadStops_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("left alone") << "nothing";
        QTest::newRow("panel closed") << "close";
        QTest::newRow("another document opened") << "open";
        QTest::newRow("controller gone") << "destroy";
    }

    void supersededReadStops()
    {
        QFETCH(QString, then);
        auto book = wrStartOpen(*m_panel, m.fake().url(u"/files/book.xlsx"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(m_gate->flags.size(), 1, 5000);
        const std::shared_ptr<std::atomic<bool>> flag = m_gate->flags.first();
        QVERIFY(!flag->load());
        std::shared_ptr<WrOpen> next;
        if (then == QLatin1String("close")) {
            m_panel->close();
        } else if (then == QLatin1String("open")) {
            next = wrStartOpen(*m_panel, m.fake().url(u"/files/next.md"_s).toString());
        } else if (then == QLatin1String("destroy")) {
            m_panel.reset();
        }
        QCOMPARE(flag->load(), then != QLatin1String("nothing"));

        m_gate->open.complete();
        QTRY_VERIFY_WITH_TIMEOUT(book->done, 5000);
        if (then == QLatin1String("nothing")) {
            QCOMPARE(book->failure, QString());
            const auto buffer =
                std::dynamic_pointer_cast<XlsxBuffer>(m_panel->openRecord()->artifact);
            QVERIFY(buffer);
            QCOMPARE(buffer->headersFor(u"Data"_s), QStringList{u"7"_s});
            return;
        }
        QCOMPARE(book->failure, u"The spreadsheet was closed before it was read."_s);
        if (next) {
            QTRY_VERIFY_WITH_TIMEOUT(next->done, 5000);
            QVERIFY(std::dynamic_pointer_cast<MarkdownBuffer>(m_panel->openRecord()->artifact));
        } else if (m_panel) {
            QVERIFY(!m_panel->openRecord());
            QVERIFY(!m_panel->isLoading());
        }
    }
};

KELD_TEST(TestArtifactPanelWorkbookRead);
#include "tst_artifact_panel_workbook_read.moc"
