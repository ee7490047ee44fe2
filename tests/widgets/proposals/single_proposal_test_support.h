#pragma once

#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/read_only_value.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

// Drivers for the cards of the single-proposal kinds: render a body into a shown window, read
// the confirm event's JSON text, and reach the card's controls by their accessible names.
namespace SingleProposalTest {

// The proposals the single-proposal kinds' tests start from.
inline nlohmann::ordered_json memo()
{
    return nlohmann::ordered_json::parse(R"({"proposalId": "doc-1",
        "brief": "A memo on the Q3 feed costs", "title": "  Feed costs  ", "documentKind": "memo",
        "quality": "good", "register": "straightforward", "targetWords": 900})");
}

inline nlohmann::ordered_json comic()
{
    return nlohmann::ordered_json::parse(R"({"proposalId": "story-1", "workKind": "comic",
        "title": "The Hen Who Knew", "premise": "A hen predicts the weather",
        "characters": "Marigold, the farmer", "setting": "A hill farm, 1950s",
        "visualStyle": "Ink and watercolour", "chapterPlan": ["Rain", 7, "Drought", "Harvest"],
        "cadence": "A page a week", "targetDate": "2026-03-05"})");
}

inline nlohmann::ordered_json video(const char* id = "vid-1", int seconds = 15)
{
    auto item = nlohmann::ordered_json::parse(R"({"script": "Why our eggs cost what they cost",
        "summary": "Egg prices explained", "scriptWordCount": 7})");
    item["proposalId"] = id;
    item["durationSec"] = seconds;
    return item;
}

// A deck of four slides, with `spec`'s keys laid over its spec.
inline nlohmann::ordered_json
deck(const nlohmann::ordered_json& spec = nlohmann::ordered_json::object())
{
    auto base = nlohmann::ordered_json::parse(R"({"title": "Spring market plan", "slides": [
        {"heading": "Where we are", "bullets": ["  Sales up 12 %  ", "Costs flat"]},
        {"heading": "Plan", "subheading": "Three stalls"},
        {"heading": "   ", "bullets": [" Growth ", "Costs"]},
        {"heading": "Plan"}]})");
    for (const auto& [key, value] : spec.items()) {
        base[key] = value;
    }
    return {{"proposalIndexId", "deck-1"}, {"spec", base}};
}

// The window the single-proposal kinds' cards are drawn in.
inline constexpr QSize kCardWindow{600, 1100};
// Such a card drawn and settled.
inline const ProposalTest::ShownWindow kShownCard{.size = kCardWindow, .settled = true};

// The proposal card shown now (the body may hold several; the visible one wins).
inline InteractiveProposalCard* shownCard(QWidget* root)
{
    for (auto* card : root->findChildren<InteractiveProposalCard*>()) {
        if (card->isVisibleTo(root) && card->parentWidget()) {
            return card;
        }
    }
    return nullptr;
}

// Where the shown card's controls are looked for: the card shown now, else all of `root`.
inline QWidget* shownScope(QWidget* root)
{
    InteractiveProposalCard* card = shownCard(root);
    return card ? static_cast<QWidget*>(card) : root;
}

template <typename T> T* named(QWidget* root, const QString& accessibleName)
{
    QWidget* scope = shownScope(root);
    for (auto* widget : scope->findChildren<T*>()) {
        if (widget->accessibleName() == accessibleName) {
            return widget;
        }
    }
    return nullptr;
}

// The text field whose editor has that accessible name, in the card shown now.
inline ProposalTextField* fieldNamed(QWidget* root, const QString& accessibleName)
{
    for (auto* field : shownScope(root)->findChildren<ProposalTextField*>()) {
        if (field->editor()->accessibleName() == accessibleName) {
            return field;
        }
    }
    return nullptr;
}

// The labels of a segmented control's or a select's options, in order.
template <typename Control> QStringList optionLabels(const Control* control)
{
    QStringList labels;
    for (const auto& option : control->options()) {
        labels.append(option.label);
    }
    return labels;
}
// The label of the segment selected ("" when none).
inline QString selectedSegment(const ElegantSegmentedControl* control)
{
    const int index = control->selectedIndex();
    return index < 0 ? QString() : control->options().at(index).label;
}

// Taps the segment labelled `label` as the user does.
inline void tapSegment(ElegantSegmentedControl* control, const QString& label)
{
    for (int i = 0; i < control->options().size(); ++i) {
        if (control->options().at(i).label == label) {
            QTest::mouseClick(control, Qt::LeftButton, {},
                              control->segmentRect(i).center().toPoint());
            QApplication::processEvents();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no segment ") + label));
}

// Chooses the option labelled `label` as the select's menu reports a choice.
inline void choose(ElegantSelect* control, const QString& label)
{
    for (const auto& option : control->options()) {
        if (option.label == label) {
            Q_EMIT control->changed(option.value);
            QApplication::processEvents();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no option ") + label));
}

inline void flip(ElegantSwitch* control)
{
    ProposalTest::tap(control);
    QApplication::processEvents();
}

// The line of that object name in a field block ("" when it has none).
inline QString fieldLine(QWidget* root, const QString& key, const QString& objectName)
{
    InteractiveProposalCard* card = shownCard(root);
    QWidget* block = card ? card->fieldBlock(key) : nullptr;
    if (!block) {
        return QStringLiteral("<no field>");
    }
    auto* line = block->findChild<StyledTextLabel*>(objectName);
    return line ? line->text() : QString();
}

// The description line of a field block ("" when it has none).
inline QString fieldDescription(QWidget* root, const QString& key)
{
    return fieldLine(root, key, QStringLiteral("proposalFieldDescription"));
}

// The error line of a field block ("" when it has none).
inline QString fieldError(QWidget* root, const QString& key)
{
    return fieldLine(root, key, QStringLiteral("proposalFieldErrorText"));
}

// The text of the first label of that object name inside a field block.
inline QString fieldText(QWidget* root, const QString& key, const QString& objectName)
{
    InteractiveProposalCard* card = shownCard(root);
    QWidget* block = card ? card->fieldBlock(key) : nullptr;
    auto* label = block ? block->findChild<StyledTextLabel*>(objectName) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

// The lines a read-only value shows in the field block of `key`.
inline QStringList readOnlyValueLines(QWidget* root, const QString& key)
{
    InteractiveProposalCard* card = shownCard(root);
    QWidget* block = card ? card->fieldBlock(key) : nullptr;
    auto* value = block ? block->findChild<ReadOnlyValue*>() : nullptr;
    return value ? value->shownLines() : QStringList{QStringLiteral("<no value>")};
}

// The accessible names of the bullet rows in the field block of `key`, top to bottom.
inline QStringList bulletLines(QWidget* root, const QString& key)
{
    InteractiveProposalCard* card = shownCard(root);
    QWidget* block = card ? card->fieldBlock(key) : nullptr;
    QStringList lines;
    for (auto* row :
         block ? block->findChildren<ElegantBulletRow*>() : QList<ElegantBulletRow*>()) {
        lines.append(row->accessibleName());
    }
    return lines;
}

} // namespace SingleProposalTest
