#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "widgets/proposals/widget_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

class TestWidgetProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizeIsSentOnlyWhenPicked();
};

// The size shows as medium, but is sent only once a size is picked, even the one shown. (What
// the card shows and sends after other edits are rows of the shared kind tables.)
void TestWidgetProposalBody::sizeIsSentOnlyWhenPicked()
{
    ShownKind shown(widgetProposalKind().entry, Json{{"spec", widgetRivalSpec()}});
    QCOMPARE(blockTexts(shown.card(), QStringLiteral("size")),
             QStringList{QStringLiteral("medium")});
    tapEditToggle(shown.body());
    QWidget* sizes = shown.card()->fieldBlock(QStringLiteral("size"));
    QCOMPARE(
        choiceChipLabels(sizes, false),
        (QStringList{QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")}));
    QCOMPARE(choiceChipLabels(sizes, true), QStringList{QStringLiteral("medium")});
    QVERIFY(!shown.sentItem().contains("size"));
    tap(chipLabelled(shown.body(), QStringLiteral("medium")));
    QCOMPARE(jsonText(shown.sentItem()["size"]), jsonText(Json("medium")));
}

KELD_TEST(TestWidgetProposalBody);
#include "tst_widget_proposal_body.moc"
