#include "support/test_registry.h"

#include "support/fake_service.h"
#include "support/gallery_support.h"

#include "theme/app_fonts.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/entity_link_card.h"
#include "widgets/chat/link_cards/link_thumbnail.h"
#include "widgets/unified_markdown_widget.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

QByteArray samplePicture()
{
    QImage picture(160, 160, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 160, 160);
    gradient.setColorAt(0, QColor(0xD9, 0x75, 0x48));
    gradient.setColorAt(1, QColor(0x3D, 0x4A, 0x94));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QString reply(quint16 port)
{
    return QStringLiteral(
               "## Spring launch plan\n\n"
               "Here is where things stand after this week's numbers. The **lunch menu** is "
               "carrying the growth, and `weekday covers` are up for the third week in a row.\n\n"
               "### What changed\n\n"
               "| Location | Covers | Change |\n"
               "|:---------|-------:|-------:|\n"
               "| Harbour Street | 1,240 | +12% |\n"
               "| Old Town | 980 | +4% |\n"
               "| Riverside | 655 | -3% |\n\n"
               "**Why This Matters**: Riverside is the only site shrinking, and it carries the "
               "highest rent per seat.\n\n"
               "1. Move the tasting menu to Thursdays\n"
               "2. Brief the Riverside team on the new rota\n"
               "   - share the draft with Lena first\n"
               "3. Review the numbers again on Monday\n\n"
               "[Brief the Riverside team](/tasks/t-481)\n\n"
               "[Menu costing](https://files.example.com/shared/menu-costing-q2.xlsx)\n\n"
               "[Terrace mock-up](http://127.0.0.1:%1/terrace.png)\n\n"
               "```python\n"
               "def covers_per_seat(covers: int, seats: int) -> float:\n"
               "    # Guard against empty rooms\n"
               "    return round(covers / max(seats, 1), 2)\n"
               "```\n\n"
               "**Source**: point-of-sale export, 14 days\n\n"
               "https://analytics.example.com/reports/location-performance/riverside/"
               "2026-week-14?view=covers\n")
        .arg(port);
}

} // namespace

class TestMarkdownGallery final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults();
        EntityLinkCard::setFetcher({});
    }

    void reply_data() { Gallery::addLookRows(); }

    void reply()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        AppFonts::ensureLoaded();
        FakeService service;
        QVERIFY(service.listen());
        service.on("GET", QStringLiteral("/terrace.png"),
                   FakeService::Reply::bytes(samplePicture(), 200, "image/png"));
        ChatLinkEnvironment::current().isExpanded = [](const QWidget*) { return true; };
        EntityLinkCard::setFetcher(
            [](LinkKind, QString) -> QCoro::Task<std::optional<EntityDisplay>> {
                co_return EntityDisplay{QStringLiteral("Brief the Riverside team"),
                                        QStringLiteral("Task · due Friday · Lena Ortiz")};
            });

        Gallery::Backdrop root;
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(int(32 * zoom), int(28 * zoom), int(32 * zoom), int(28 * zoom));
        auto* markdown = new UnifiedMarkdownWidget(
            ::reply(service.port()),
            UnifiedMarkdownWidget::Options{MarkdownWidgetVariant::conversation});
        column->addWidget(markdown);
        column->addStretch(1);
        Gallery::applyLook(&root, dark, zoom);
        root.resize(int(760 * zoom), int(1900 * zoom));
        root.show();
        QTRY_VERIFY(root.findChild<LinkThumbnail*>()->state() == LinkThumbnail::State::loaded);
        QTRY_VERIFY(root.findChild<EntityLinkCard*>()->state() == EntityLinkCard::State::loaded);
        const int width = int(760 * zoom);
        const QString path = Gallery::save(
            &root, QStringLiteral("markdown_reply_") + Gallery::tag(dark, zoom),
            QSize(width, markdown->heightForWidth(width - int(64 * zoom)) + int(56 * zoom)));
        QVERIFY(QFileInfo::exists(path));
    }
};

KELD_TEST(TestMarkdownGallery);
#include "tst_markdown_gallery.moc"
