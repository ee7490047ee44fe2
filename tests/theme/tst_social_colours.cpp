#include "support/test_registry.h"

#include "theme/social_colours.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The platform colours of the social analytics page.
class TestSocialColours final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void platformColours_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<uint>("colour");
        QTest::newRow("LinkedIn community, any case") << u"linkedinCommunity"_s << 0xFF0077B5u;
        QTest::newRow("meta") << u"meta"_s << 0xFF1877F2u;
        QTest::newRow("Instagram upper case") << u"INSTAGRAM"_s << 0xFFE1306Cu;
        QTest::newRow("another platform") << u"tiktok"_s << 0xFF3D4A94u;
    }
    void platformColours()
    {
        QFETCH(QString, platform);
        QFETCH(uint, colour);
        QCOMPARE(uint(SocialColours::platformColor(platform)), colour);
    }
};

KELD_TEST(TestSocialColours);
#include "tst_social_colours.moc"
