#include "support/test_registry.h"

#include "utils/download_file_names.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The one rule for every file name the service suggests: names that a platform reserves or
// that show as something else are refused, and made safe by a replacement that keeps a safe
// name as it is.
class TestDownloadNameRule final : public QObject {
    Q_OBJECT

    static void rows()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("made");
        QTest::newRow("plain") << u"report.pdf"_s << true << u"report.pdf"_s;
        QTest::newRow("leading dot") << u".hidden"_s << true << u".hidden"_s;
        QTest::newRow("accents") << u"café menu.pdf"_s << true << u"café menu.pdf"_s;
        QTest::newRow("outside the basic plane")
            << u"party \U0001F389.png"_s << true << u"party \U0001F389.png"_s;
        QTest::newRow("device stem alone") << u"CON"_s << false << u"_CON"_s;
        QTest::newRow("device stem under an extension") << u"nul.txt"_s << false << u"_nul.txt"_s;
        QTest::newRow("device stem under two extensions")
            << u"Com1.tar.gz"_s << false << u"_Com1.tar.gz"_s;
        QTest::newRow("printer port") << u"lpt9.doc"_s << false << u"_lpt9.doc"_s;
        QTest::newRow("superscript port") << u"COM\u00B9.txt"_s << false << u"_COM\u00B9.txt"_s;
        QTest::newRow("device stem before spaces") << u"aux .txt"_s << false << u"_aux .txt"_s;
        QTest::newRow("longer stem is no device") << u"CONSOLE.txt"_s << true << u"CONSOLE.txt"_s;
        QTest::newRow("port zero is no device") << u"COM0.txt"_s << true << u"COM0.txt"_s;
        QTest::newRow("port ten is no device") << u"LPT10"_s << true << u"LPT10"_s;
        QTest::newRow("trailing dot") << u"report."_s << false << u"report"_s;
        QTest::newRow("trailing dots and spaces") << u"report . ."_s << false << u"report"_s;
        QTest::newRow("reserved punctuation") << u"a<b>c\"d|e?f*g"_s << false << u"a_b_c_d_e_f_g"_s;
        QTest::newRow("slashes and a colon") << u"../C:x\\y"_s << false << u".._C_x_y"_s;
        QTest::newRow("right-to-left override")
            << u"report\u202Efdp.exe"_s << false << u"reportfdp.exe"_s;
        QTest::newRow("isolate and zero width")
            << u"a\u2066b\u200Bc.pdf"_s << false << u"abc.pdf"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << false << u"ab"_s;
        QTest::newRow("control character") << u"a\nb\u007F"_s << false << u"ab"_s;
        QTest::newRow("unpaired surrogate") << u"a"_s + QChar(0xD800) + u"b"_s << false << u"ab"_s;
        QTest::newRow("nothing left") << u"\u202E. "_s << false << u"download"_s;
        QTest::newRow("empty") << QString() << false << u"download"_s;
        QTest::newRow("dot") << u"."_s << false << u"download"_s;
        QTest::newRow("two dots") << u".."_s << false << u"download"_s;
        QTest::newRow("device stem left after dropping")
            << u"N\u200BUL.txt"_s << false << u"_NUL.txt"_s;
    }

private Q_SLOTS:
    void rule_data() { rows(); }

    void rule()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QFETCH(QString, made);
        QCOMPARE(DownloadFileNames::isSafeName(name), safe);
        QCOMPARE(DownloadFileNames::safeName(name), made);
        // The replacement is always safe, and settles at once.
        QVERIFY(DownloadFileNames::isSafeName(made));
        QCOMPARE(DownloadFileNames::safeName(made), made);
    }
};

KELD_TEST(TestDownloadNameRule);
#include "tst_download_name_rule.moc"
