#include "support/test_registry.h"

#include "state/password_change_rules.h"

#include <QTest>

class TestPasswordChangeRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checksRunInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("problem");
        const QString missing = QStringLiteral("Please fill in all required fields");
        const QString mismatch = QStringLiteral("New passwords do not match");
        const QString tooShort = QStringLiteral("Password must be at least 8 characters long");
        QTest::newRow("confirmation empty") << "longenough"
                                            << "" << missing;
        QTest::newRow("both empty") << ""
                                    << "" << missing;
        // Mismatch is told before length, and the comparison minds case.
        QTest::newRow("case differs") << "abcdefgh"
                                      << "abcdefgH" << mismatch;
        QTest::newRow("short mismatch") << "abc"
                                        << "abd" << mismatch;
        // The reset flow's minimum: a password accepted here is accepted there.
        QTest::newRow("seven") << "abcdefg"
                               << "abcdefg" << tooShort;
        QTest::newRow("eight") << "abcdefgh"
                               << "abcdefgh" << QString();
        // Blanks count and are kept.
        QTest::newRow("blanks") << "  pass  "
                                << "  pass  " << QString();
    }

    void checksRunInOrder()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, problem);
        QCOMPARE(PasswordChangeRules::problem(password, confirmation).value_or(QString()), problem);
    }
};

KELD_TEST(TestPasswordChangeRules);
#include "tst_password_change_rules.moc"
