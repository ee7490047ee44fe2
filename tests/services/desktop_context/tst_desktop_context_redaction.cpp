#include "support/test_registry.h"

#include "services/engines/desktop_context_check_digits.h"
#include "services/engines/desktop_context_secret_redactor.h"
#include "services/engines/desktop_context_text_normalizer.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using namespace DesktopContextRedaction;

QString redactionCountsText(const RedactionCounts& counts)
{
    return QString::fromStdString(counts.toJson().dump());
}

// The full-width form of each ASCII digit of text.
QString redactionFullWidth(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        result += c.isDigit() ? QChar(char16_t(0xFF10 + (c.unicode() - u'0'))) : c;
    }
    return result;
}

const QString kRedactionJwt =
    QStringLiteral("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
                   "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");
// 40 characters of letters and digits, well above 3.6 bits per character.
const QString kRedactionBlob = QStringLiteral("Xq7Lp2Vz9Rk4Tn8Wm3Yb6Hc1Jd5Fg0Qs2Ze7Ua4Ko");

} // namespace

class TestDesktopContextRedaction final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("spaces and tabs collapse, lines trimmed")
            << QStringLiteral("  Budget \t\t  2026  \n\tTotal:   12 ") << "Budget 2026\nTotal: 12";
        QTest::newRow("carriage returns and controls removed")
            << QStringLiteral("one\r\ntwo\x01\x7f") + QChar(0x200B) + QChar(0x202E) + "!"
            << "one\ntwo!";
        QTest::newRow("full-width digits folded")
            << redactionFullWidth(QStringLiteral("Room 42")) << "Room 42";
        QTest::newRow("six identical lines keep three") << "row\nrow\nrow\nrow\nrow\nrow\nend"
                                                        << "row\nrow\nrow\nend";
        QTest::newRow("blank lines are kept and break a run")
            << "a\n\n\n\n\n\n\nb\nx\nx\nx\n\nx\nx"
            << "a\n\n\n\n\n\n\nb\nx\nx\nx\n\nx\nx";
        QTest::newRow("lines of spaces count as blank") << "x\n   \nx\nx\nx\nx"
                                                        << "x\n\nx\nx\nx";
        QTest::newRow("outer blank lines trimmed") << "\n\n\n  text\n\n\n"
                                                   << "text";
        // The script language's trim takes U+00A0 and U+3000 but leaves U+0085.
        QTest::newRow("script white space at the ends")
            << QString(QChar(0xA0)) + "word" + QChar(0x3000) + "\n" + QChar(0x85) + "next"
            << QStringLiteral("word\n") + QChar(0x85) + "next";
    }

    void normalizes()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(normalize(input), expected);
    }

    // A cut keeps what precedes the last white space of the first 8,000 characters; no white
    // space (or only at the start) keeps the whole prefix; half a surrogate pair is not kept.
    void cutsAtAWordBoundary_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString a7990(7990, QLatin1Char('a'));
        QTest::newRow("space at 7990") << a7990 + "  " + QString(1008, QLatin1Char('b')) << a7990;
        QTest::newRow("no-break space at 7990")
            << a7990 + QChar(0xA0) + QString(1009, QLatin1Char('b')) << a7990;
        QTest::newRow("one long word")
            << QString(9000, QLatin1Char('w')) << QString(8000, QLatin1Char('w'));
        QTest::newRow("pair across the cut")
            << QString(7999, QLatin1Char('p')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail"
            << QString(7999, QLatin1Char('p'));
        QTest::newRow("short enough") << "short text"
                                      << "short text";
    }

    void cutsAtAWordBoundary()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(normalize(input, 8000), expected);
    }

    void redacts_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("counts");
        QTest::newRow("empty") << QString() << QString() << "{}";
        QTest::newRow("bearer header") << "Authorization: Bearer " + kRedactionJwt
                                       << "Authorization: [REDACTED-SECRET] [REDACTED-TOKEN]"
                                       << R"({"REDACTED-TOKEN":1,"REDACTED-SECRET":1})";
        QTest::newRow("labelled vendor key counted once")
            << "api_key=sk-ant-AbCdEfGhIjKlMnOpQrStUvWx0123"
            << "api_key=[REDACTED-KEY]"
            << R"({"REDACTED-KEY":1})";
        QTest::newRow("card in full-width digits with a zero-width space")
            << "Card " + redactionFullWidth(QStringLiteral("4111 1111")) + QChar(0x200B) +
                   redactionFullWidth(QStringLiteral(" 1111 1111"))
            << "Card [REDACTED-CARD]"
            << R"({"REDACTED-CARD":1})";
        QTest::newRow("card failing the check stays") << "Card 4111-1111-1111-1112"
                                                      << "Card 4111-1111-1111-1112"
                                                      << "{}";
        QTest::newRow("twenty digits are no card") << "ref 41111111111111110000"
                                                   << "ref 41111111111111110000"
                                                   << "{}";
        QTest::newRow("aadhaar passing the check") << "UID 2345 6789 0124"
                                                   << "UID [REDACTED-ID]"
                                                   << R"({"REDACTED-ID":1})";
        QTest::newRow("aadhaar failing the check stays") << "UID 2345 6789 0123"
                                                         << "UID 2345 6789 0123"
                                                         << "{}";
        QTest::newRow("account number keeps its label") << "account number: 123456789012"
                                                        << "account number: [REDACTED-ACCOUNT]"
                                                        << R"({"REDACTED-ACCOUNT":1})";
        QTest::newRow("blob after a secret word")
            << "token: " + kRedactionBlob << "token: [REDACTED-SECRET]"
            << R"({"REDACTED-SECRET":1})";
        QTest::newRow("blob without a secret word stays")
            << "build " + kRedactionBlob << "build " + kRedactionBlob << "{}";
        QTest::newRow("blob of one letter stays")
            << "token: " + QString(40, QLatin1Char('z'))
            << "token: " + QString(40, QLatin1Char('z')) << "{}";
        QTest::newRow("blob after an earlier marker")
            << "AKIAIOSFODNN7EXAMPLE " + kRedactionBlob << "[REDACTED-KEY] [REDACTED-SECRET]"
            << R"({"REDACTED-KEY":1,"REDACTED-SECRET":1})";
        QTest::newRow("upi handle") << "pay rahul.k@okicici now"
                                    << "pay [REDACTED-ID] now"
                                    << R"({"REDACTED-ID":1})";
        QTest::newRow("upi-like e-mail stays") << "mail rahul.k@okicici.com"
                                               << "mail rahul.k@okicici.com"
                                               << "{}";
        QTest::newRow("eight bullets") << "PIN " + QString(8, QChar(0x2022)) << "PIN [MASKED]"
                                       << R"({"MASKED":1})";
        QTest::newRow("five bullets stay")
            << "PIN " + QString(5, QChar(0x2022)) << "PIN " + QString(5, QChar(0x2022)) << "{}";
        QTest::newRow("private key block")
            << "a\n-----BEGIN RSA PRIVATE KEY-----\nMIIEow\nAAA\n-----END RSA PRIVATE KEY-----\nb"
            << "a\n[REDACTED-PRIVATE-KEY]\nb"
            << R"({"REDACTED-PRIVATE-KEY":1})";
        QTest::newRow("quoted password, security code, otp")
            << R"(password = "hunter 2" CVV2: 123 Your OTP is 482913)"
            << "password = [REDACTED-SECRET] CVV2: [REDACTED] Your OTP is [REDACTED-CODE]"
            << R"({"REDACTED-SECRET":1,"REDACTED":1,"REDACTED-CODE":1})";
        QTest::newRow("ids") << "PAN ABCDE1234F IFSC HDFC0001234 SSN 123-45-6789"
                             << "PAN [REDACTED-ID] IFSC [REDACTED-ID] SSN [REDACTED-ID]"
                             << R"({"REDACTED-ID":3})";
        QTest::newRow("vendor tokens")
            << "ghp_abcdefghijklmnopqrstuvwxyz0123 xoxb-1234567890-abcdef "
               "whsec_abcdefghij0123456789"
               " sk_live_abcdefghij AIzaSyA-1234567890abcdefghijklmnopqrstu"
            << "[REDACTED-TOKEN] [REDACTED-TOKEN] [REDACTED-SECRET] [REDACTED-KEY] [REDACTED-KEY]"
            << R"({"REDACTED-TOKEN":2,"REDACTED-SECRET":1,"REDACTED-KEY":2})";
        // The label's separator takes a no-break space, as the script language's \s does.
        QTest::newRow("no-break space after the label")
            << QStringLiteral("password:") + QChar(0xA0) + "hunter2"
            << QStringLiteral("password:") + QChar(0xA0) + "[REDACTED-SECRET]"
            << R"({"REDACTED-SECRET":1})";
        // Caseless words match ASCII letters only: the Kelvin sign is no k, the long s no s.
        QTest::newRow("kelvin sign is no k")
            << QStringLiteral("api_") + QChar(0x212A) + "ey=hunter2"
            << QStringLiteral("api_") + QChar(0x212A) + "ey=hunter2"
            << "{}";
        QTest::newRow("long s is no s") << QStringLiteral("pa") + QChar(0x17F) + "sword: hunter2"
                                        << QStringLiteral("pa") + QChar(0x17F) + "sword: hunter2"
                                        << "{}";
        QTest::newRow("upper-case label") << "PASSWORD=hunter2"
                                          << "PASSWORD=[REDACTED-SECRET]"
                                          << R"({"REDACTED-SECRET":1})";
        // An unpaired surrogate does not stop the patterns from seeing the rest of the text.
        QTest::newRow("unpaired surrogate")
            << QString(QChar(0xD800)) + " password: hunter2"
            << QString(QChar(0xFFFD)) + " password: [REDACTED-SECRET]"
            << R"({"REDACTED-SECRET":1})";
    }

    void redacts()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(QString, counts);
        const RedactionResult result = redact(input);
        QCOMPARE(result.text, expected);
        QCOMPARE(redactionCountsText(result.counts), counts);
    }

    void checkDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("luhn");
        QTest::addColumn<bool>("verhoeff");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("card") << "4111111111111111" << true << false;
        QTest::newRow("card, one digit changed") << "4111111111111121" << false << false;
        QTest::newRow("card with a space") << "4111 111111111111" << false << false;
        QTest::newRow("aadhaar") << "234567890124" << false << true;
        QTest::newRow("aadhaar, one digit changed") << "234567890134" << false << false;
        QTest::newRow("full-width digits")
            << redactionFullWidth("4111111111111111") << false << false;
        QTest::newRow("zero") << "0" << true << true;
    }

    void checkDigits()
    {
        QFETCH(QString, digits);
        QFETCH(bool, luhn);
        QFETCH(bool, verhoeff);
        QCOMPARE(luhnValid(digits), luhn);
        QCOMPARE(verhoeffValid(digits), verhoeff);
    }

    void entropy()
    {
        QCOMPARE(shannonEntropy(QString()), 0.0);
        QCOMPARE(shannonEntropy(QStringLiteral("aaaa")), 0.0);
        QCOMPARE(shannonEntropy(QStringLiteral("abcd")), 2.0);
        QCOMPARE(shannonEntropy(QStringLiteral("aabb")), 1.0);
    }
};

KELD_TEST(TestDesktopContextRedaction);
#include "tst_desktop_context_redaction.moc"
