#include "support/test_registry.h"

#include "utils/credential_mask.h"

#include <QTest>

class TestCredentialMask final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void masksValues_data()
    {
        const QString m = QString::fromUtf8(CredentialMask::kMask);
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("masked");
        QTest::newRow("token query parameter, rest of the address kept")
            << "[WS] connect wss://ai.example.com/ws?token=eyJhbGciOi.abc-DEF_1&room=7"
            << "[WS] connect wss://ai.example.com/ws?token=" + m + "&room=7";
        QTest::newRow("bearer value")
            << "GET /me Authorisation is Bearer abc.def-123= done"
            << "GET /me Authorisation is Bearer " + m + " done";
        QTest::newRow("authorization header with its scheme")
            << "headers {Authorization: Bearer abc.def, X-Brand: quobel}"
            << "headers {Authorization: " + m + ", X-Brand: quobel}";
        QTest::newRow("json access and refresh tokens")
            << "{\"access_token\":\"aaa\",\"refresh_token\": \"bbb\",\"expires_in\":86400}"
            << QStringLiteral("{\"access_token\":\"%1\",\"refresh_token\": \"%1\",\"expires_in\":86400}")
                   .arg(m);
        QTest::newRow("password member")
            << "body {\"email\":\"a@b.c\",\"password\":\"hunter2\"}"
            << QStringLiteral("body {\"email\":\"a@b.c\",\"password\":\"%1\"}").arg(m);
        QTest::newRow("upper-case key") << "PASSWORD=s3cret ok" << "PASSWORD=" + m + " ok";
        QTest::newRow("access_token query parameter")
            << "cb ?access_token=xyz&state=1" << "cb ?access_token=" + m + "&state=1";
        QTest::newRow("a word that merely ends in token stays")
            << "mytoken=abc tokens left: 3" << "mytoken=abc tokens left: 3";
        QTest::newRow("no credential") << "[Messaging] accounts: 2" << "[Messaging] accounts: 2";
    }

    void masksValues()
    {
        QFETCH(QString, line);
        QFETCH(QString, masked);
        QCOMPARE(CredentialMask::apply(line), masked);
    }
};

KELD_TEST(TestCredentialMask);
#include "tst_credential_mask.moc"
