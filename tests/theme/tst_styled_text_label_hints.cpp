#include "support/test_registry.h"

#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// What a label is: its text, style, wrapping, the zoom of the scope it sits in and the widths
// its layout asks heights for.
struct HintedLabelState {
    QString text = QStringLiteral("Spend rose this month, almost all of it compute");
    TextStyle style{14, 400, 0, 1.4};
    bool wrap = true;
    double zoom = 1.0;
};

using HintedLabelChange = std::function<void(HintedLabelState&)>;

// A label in a zoom scope of its own.
struct HintedLabel {
    explicit HintedLabel(const HintedLabelState& state)
        : scope(std::make_unique<QWidget>())
    {
        ZoomScope::setFactor(scope.get(), state.zoom);
        label = new StyledTextLabel(state.text, state.style, StyledTextLabel::ColorSource(),
                                    scope.get());
        label->setWordWrap(state.wrap);
    }
    ~HintedLabel() { ZoomScope::clear(scope.get()); }
    HintedLabel(const HintedLabel&) = delete;
    HintedLabel& operator=(const HintedLabel&) = delete;

    std::unique_ptr<QWidget> scope;
    StyledTextLabel* label = nullptr;
};

// Every hint a layout reads, at the widths a column of cards asks.
QList<int> hintedLabelAnswers(const StyledTextLabel* label)
{
    QList<int> answers{label->sizeHint().width(), label->sizeHint().height(),
                       label->minimumSizeHint().width(), label->minimumSizeHint().height()};
    for (const int width : {60, 140, 320, 900}) {
        answers.append(label->heightForWidth(width));
    }
    return answers;
}

} // namespace

Q_DECLARE_METATYPE(HintedLabelChange)

// The size hints a label remembers between layout passes must follow every change of what it
// shows: after a change it answers as a label made with the new state does.
class TestStyledTextLabelHints final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hintsFollowEachChange_data()
    {
        QTest::addColumn<HintedLabelChange>("change");
        const auto row = [](const char* name, HintedLabelChange change) {
            QTest::newRow(name) << change;
        };
        row("nothing", [](HintedLabelState&) {});
        row("a longer text", [](HintedLabelState& s) {
            s.text += QStringLiteral(" and one idle node is a third of it");
        });
        row("a shorter text", [](HintedLabelState& s) { s.text = QStringLiteral("Flat"); });
        row("a text on two lines", [](HintedLabelState& s) {
            s.text = QStringLiteral("First line\nsecond, longer line");
        });
        row("an empty text", [](HintedLabelState& s) { s.text.clear(); });
        row("a long word", [](HintedLabelState& s) {
            s.text = QStringLiteral("Supercalifragilisticexpialidocious");
        });
        row("a larger size", [](HintedLabelState& s) { s.style = s.style.withSize(22); });
        row("a heavier weight", [](HintedLabelState& s) { s.style = s.style.withWeight(700); });
        row("letter spacing", [](HintedLabelState& s) { s.style = s.style.withSpacing(2); });
        row("a taller line", [](HintedLabelState& s) { s.style = s.style.withHeight(2.0); });
        row("one line", [](HintedLabelState& s) { s.wrap = false; });
        row("tabular figures", [](HintedLabelState& s) {
            s.text = QStringLiteral("Spend 1,111 of 8,888 in 11 days");
            s.style = s.style.withTabularFigures();
        });
        row("a zoom of 150 %", [](HintedLabelState& s) { s.zoom = 1.5; });
        row("a zoom of 80 % and a new text", [](HintedLabelState& s) {
            s.zoom = 0.8;
            s.text = QStringLiteral("Covers");
        });
    }

    void hintsFollowEachChange()
    {
        QFETCH(HintedLabelChange, change);
        const HintedLabelState before;
        HintedLabelState after = before;
        change(after);

        HintedLabel shown(before);
        // Asked once before the change, as a laid-out label has been.
        QVERIFY(!hintedLabelAnswers(shown.label).isEmpty());
        shown.label->setText(after.text);
        shown.label->setTextStyle(after.style);
        shown.label->setWordWrap(after.wrap);
        ZoomScope::setFactor(shown.scope.get(), after.zoom);

        const HintedLabel fresh(after);
        QCOMPARE(hintedLabelAnswers(shown.label), hintedLabelAnswers(fresh.label));
    }

    // Moved into a scope of another zoom, the label measures at the zoom it is in now.
    void hintsFollowAMoveToAnotherScope()
    {
        HintedLabelState state;
        HintedLabel shown(state);
        const QList<int> atOne = hintedLabelAnswers(shown.label);
        state.zoom = 1.5;
        const HintedLabel zoomed(state);
        shown.label->setParent(zoomed.scope.get());
        QCOMPARE(hintedLabelAnswers(shown.label), hintedLabelAnswers(zoomed.label));
        QVERIFY(hintedLabelAnswers(shown.label) != atOne);
        shown.label->setParent(shown.scope.get());
        QCOMPARE(hintedLabelAnswers(shown.label), atOne);
    }
};

KELD_TEST(TestStyledTextLabelHints);
#include "tst_styled_text_label_hints.moc"
