#include "widgets/proposals/story_project_proposal_body.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/supporting_value.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <qcorotask.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using StoryProjectProposalText::formatDate;
using StoryProjectProposalText::kindLabel;

// A story project as the user leaves it: the work kind, one text per planned chapter and the
// target date (an ISO calendar date as picked, or as proposed); the card state holds the texts
// of the other fields.
struct StoryProjectItem {
    StoryProjectProposalPayloadV1 proposed;
    StoryWorkKind workKind = proposed.workKind();
    QStringList chapters = proposed.chapterPlan();
    std::optional<QString> targetDate = proposed.targetDate();
};

using StoryCardState = ProposalCardState<StoryProjectItem>;

bool dateSet(const std::optional<QString>& date)
{
    return date && !date->trimmed().isEmpty();
}

constexpr StoryWorkKind kKinds[] = {StoryWorkKind::comic, StoryWorkKind::book, StoryWorkKind::story,
                                    StoryWorkKind::course};

AppIcon kindIcon(StoryWorkKind kind)
{
    switch (kind) {
    case StoryWorkKind::comic:
        return AppIcons::image;
    case StoryWorkKind::book:
        return AppIcons::fileText;
    case StoryWorkKind::course:
        return AppIcons::lightbulb;
    case StoryWorkKind::story:
        break;
    }
    return AppIcons::pencil;
}

QString storyMonthName(int month)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(kMonths[std::clamp(month - 1, 0, 11)]);
}

QWidget* storyColumn(const QList<QWidget*>& children, double gap)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < children.size(); ++i) {
        if (i > 0) {
            layout->addWidget(new ScaledGap(gap));
        }
        layout->addWidget(children.at(i));
    }
    return widget;
}

// The type picker: a box with the kind's icon and label that opens the menu of kinds under
// it. The menu closes with the box.
QWidget* workKindField(StoryWorkKind current, std::function<void(StoryWorkKind)> change)
{
    auto* box = new ElegantDropdownButton(StoryProjectProposalText::kindLabel(current));
    box->setIcon(kindIcon(current));
    box->setAccessibleName(QStringLiteral("Type"));
    QObject::connect(box, &ElegantDropdownButton::tapped, box, [box, current, change] {
        QList<ElegantPopupItem> items;
        for (const StoryWorkKind kind : kKinds) {
            ElegantPopupItem item;
            item.value = int(kind);
            item.label = StoryProjectProposalText::kindLabel(kind);
            item.icon = kindIcon(kind);
            item.selected = kind == current;
            items.append(item);
        }
        showElegantPopup(box, items, [change](const QVariant& value) {
            const auto run = change;
            run(StoryWorkKind(value.toInt()));
        });
    });
    return SingleProposal::startAligned(box);
}

QWidget* chapterListReadOnly(const QStringList& chapters)
{
    QList<QWidget*> rows;
    for (const QString& chapter : chapters) {
        const QString text = chapter.trimmed();
        if (!text.isEmpty()) {
            auto* row = new ElegantBulletRow(text);
            row->setAccessibleName(text);
            rows.append(row);
        }
    }
    if (rows.isEmpty()) {
        return new ReadOnlyValue(QString());
    }
    return storyColumn(rows, 4);
}

QWidget* iconTextButton(const AppIcon& icon, const QString& text,
                        StyledTextLabel::ColorSource color, std::function<void()> onPressed)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new LineIconView(icon, 16, color));
    if (!text.isEmpty()) {
        row->addWidget(new StyledTextLabel(text, AppTheme::labelLarge, color));
    }
    auto* button = new TextActionButton(content, std::move(onPressed));
    button->setPadding({6, 6, 6, 6});
    return button;
}

// The proposal as the user left it: texts trimmed, empty chapters left out, a blank cadence or
// date as none. Nothing is validated (an emptied title is sent empty).
StoryProjectProposalPayloadV1 editedStoryProject(const StoryCardState& state)
{
    const StoryProjectItem& story = state.item();
    QStringList chapters;
    for (const QString& chapter : story.chapters) {
        if (const QString text = chapter.trimmed(); !text.isEmpty()) {
            chapters.append(text);
        }
    }
    const QString cadence = state.trimmed(QStringLiteral("cadence"));
    return StoryProjectProposalPayloadV1({
        .proposalId = story.proposed.proposalId(),
        .workKind = story.workKind,
        .title = state.trimmed(QStringLiteral("title")),
        .premise = state.trimmed(QStringLiteral("premise")),
        .characters = state.trimmed(QStringLiteral("characters")),
        .setting = state.trimmed(QStringLiteral("setting")),
        .visualStyle = state.trimmed(QStringLiteral("visualStyle")),
        .chapterPlan = chapters,
        .cadence = cadence.isEmpty() ? std::nullopt : std::optional<QString>(cadence),
        .targetDate = dateSet(story.targetDate) ? story.targetDate : std::nullopt,
    });
}

// Opens the date picker from today (or the stored date when later) up to 1 January five years
// on; a day chosen while the date's box is still shown is stored, a dismissal changes nothing.
QCoro::Task<> pickTargetDate(QPointer<QWidget> box, std::weak_ptr<ProposalFieldsState> weak,
                             std::function<void()> rebuild)
{
    const auto state = [weak] { return std::static_pointer_cast<StoryCardState>(weak.lock()); };
    if (!box || !state()) {
        co_return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QDate start = StoryProjectProposalText::pickerStart(state()->item().targetDate, today);
    const QDateTime last(QDate(today.year() + 5, 1, 1), QTime(0, 0));
    const std::optional<QDateTime> picked = co_await showElegantDatePicker(
        box, now, last, QDateTime(start, start == today ? now.time() : QTime(0, 0)));
    const auto held = state();
    if (!box || !picked || !held) {
        co_return;
    }
    held->pick<QDate>(std::move(rebuild), [](StoryProjectItem& story, const QDate& date) {
        story.targetDate = StoryProjectProposalText::calendarDate(date);
    })(picked->date());
}

// The field blocks in display order: all nine while editing; read-only without the title, and
// without the cadence and the date while they are blank. A change that alters what is shown
// rebuilds the card.
QList<ProposalFieldSchema> storySchema(StoryCardState& state, const std::function<void()>& rebuild)
{
    using namespace SingleProposal;
    const StoryProjectItem& story = state.item();
    QList<ProposalFieldSchema> schema;
    if (!state.isEditing()) {
        schema.append({QStringLiteral("workKind"), QStringLiteral("Type"), QString(),
                       [label = kindLabel(story.workKind)](QWidget*) -> QWidget* {
                           return new ReadOnlyValue(label);
                       }});
        const auto supporting = [](const QString& text) {
            return [text](QWidget*) -> QWidget* { return new SupportingValue(text, true); };
        };
        schema.append({QStringLiteral("premise"), QStringLiteral("Premise"), QString(),
                       supporting(state.text(QStringLiteral("premise")))});
        schema.append({QStringLiteral("characters"), QStringLiteral("Characters"), QString(),
                       supporting(state.text(QStringLiteral("characters")))});
        schema.append({QStringLiteral("setting"), QStringLiteral("Setting"), QString(),
                       supporting(state.text(QStringLiteral("setting")))});
        schema.append({QStringLiteral("visualStyle"), QStringLiteral("Visual style"), QString(),
                       supporting(state.text(QStringLiteral("visualStyle")))});
        schema.append({QStringLiteral("chapterPlan"), QStringLiteral("Chapters"), QString(),
                       [chapters = story.chapters](QWidget*) -> QWidget* {
                           return chapterListReadOnly(chapters);
                       }});
        if (!state.trimmed(QStringLiteral("cadence")).isEmpty()) {
            schema.append({QStringLiteral("cadence"), QStringLiteral("Cadence"), QString(),
                           [text = state.text(QStringLiteral("cadence"))](QWidget*) -> QWidget* {
                               return new ReadOnlyValue(text);
                           }});
        }
        if (dateSet(story.targetDate)) {
            schema.append({QStringLiteral("targetDate"), QStringLiteral("Target date"), QString(),
                           [text = formatDate(story.targetDate)](QWidget*) -> QWidget* {
                               return new ReadOnlyValue(text);
                           }});
        }
        return schema;
    }

    using Item = StoryProjectItem;
    const auto pickKind =
        state.pick<StoryWorkKind>(rebuild, [](Item& s, StoryWorkKind kind) { s.workKind = kind; });
    const auto setChapter =
        state.pick<std::pair<int, QString>>({}, [](Item& s, const std::pair<int, QString>& edit) {
            if (edit.first >= 0 && edit.first < s.chapters.size()) {
                s.chapters[edit.first] = edit.second;
            }
        });
    const auto removeChapter = state.pick<int>(rebuild, [](Item& s, int index) {
        if (index >= 0 && index < s.chapters.size()) {
            s.chapters.removeAt(index);
        }
    });
    const auto addChapter =
        state.pick<int>(rebuild, [](Item& s, int) { s.chapters.append(QString()); });
    const std::weak_ptr<ProposalFieldsState> weak = state.weak_from_this();
    const auto pickDate = [weak, rebuild](QWidget* box) {
        return pickTargetDate(box, weak, rebuild);
    };
    schema.append({QStringLiteral("workKind"), QStringLiteral("Type"), QString(),
                   [pickKind, kind = story.workKind](QWidget*) -> QWidget* {
                       return workKindField(kind, pickKind);
                   }});
    for (const char* key : {"title", "premise", "characters", "setting", "visualStyle"}) {
        schema.append(state.textBlock(QLatin1String(key)));
    }
    schema.append(
        {QStringLiteral("chapterPlan"), QStringLiteral("Chapters"),
         QStringLiteral("The planned reading order."),
         [setChapter, removeChapter, addChapter, chapters = story.chapters](QWidget*) -> QWidget* {
             QList<QWidget*> rows;
             for (int i = 0; i < chapters.size(); ++i) {
                 auto* row = new QWidget;
                 auto* layout = new QHBoxLayout(row);
                 layout->setContentsMargins(0, 0, 0, 0);
                 layout->setSpacing(4);
                 auto* field = new ProposalTextField(chapters.at(i),
                                                     QStringLiteral("Chapter %1 title").arg(i + 1));
                 field->editor()->setAccessibleName(QStringLiteral("Chapter %1").arg(i + 1));
                 QObject::connect(field, &ProposalTextField::textEdited, field,
                                  [setChapter, i](const QString& text) {
                                      setChapter({i, text});
                                  });
                 layout->addWidget(field, 1);
                 QWidget* remove = iconTextButton(AppIcons::close, QString(), tertiaryText(),
                                                  [removeChapter, i] { removeChapter(i); });
                 remove->setAccessibleName(QStringLiteral("Remove chapter %1").arg(i + 1));
                 layout->addWidget(remove, 0, Qt::AlignVCenter);
                 rows.append(row);
             }
             QWidget* add = iconTextButton(
                 AppIcons::plus, QStringLiteral("Add chapter"),
                 [](const QWidget* w) { return AppTheme::tokens(w).accent; },
                 [addChapter] { addChapter(0); });
             add->setAccessibleName(QStringLiteral("Add chapter"));
             if (rows.isEmpty()) {
                 return startAligned(add);
             }
             return storyColumn({storyColumn(rows, 8), startAligned(add)}, 8);
         }});
    schema.append(state.textBlock(QStringLiteral("cadence")));
    schema.append(
        {QStringLiteral("targetDate"), QStringLiteral("Target date"), QStringLiteral("Optional."),
         [date = story.targetDate, pickDate](QWidget*) -> QWidget* {
             const QString shown = formatDate(date);
             auto* box =
                 new ElegantDropdownButton(shown.isEmpty() ? QStringLiteral("Not set") : shown);
             box->setIcon(AppIcons::calendar);
             box->setAccessibleName(QStringLiteral("Target date"));
             QObject::connect(box, &ElegantDropdownButton::tapped, box,
                              [box, pickDate] { AsyncErrors::detach(pickDate(box)); });
             return startAligned(box);
         }});
    return schema;
}

// Read-only at first; with its edit toggle every field can be changed before approving.
const ProposalCardDescription<StoryProjectItem>& storyProjectCard()
{
    using Item = StoryProjectItem;
    const auto text = [](const char* key, const char* label, const char* hint, int lines,
                         const QString& (StoryProjectProposalPayloadV1::*read)() const,
                         const char* description = "") {
        return ProposalCardDescription<Item>::Text{
            {.key = QLatin1String(key),
             .label = QLatin1String(label),
             .description = QString::fromUtf8(description),
             .hint = QString::fromUtf8(hint),
             .options = {.maxLines = lines}},
            [read](const Item& story) { return (story.proposed.*read)(); }};
    };
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("StoryProjectProposalCard"),
        .texts =
            {
                text("title", "Title", "What should I call it?", 1,
                     &StoryProjectProposalPayloadV1::title),
                text("premise", "Premise", "What is this about?", 3,
                     &StoryProjectProposalPayloadV1::premise),
                text("characters", "Characters", "Who is in it?", 3,
                     &StoryProjectProposalPayloadV1::characters),
                text("setting", "Setting", "Where and when does it happen?", 2,
                     &StoryProjectProposalPayloadV1::setting),
                text("visualStyle", "Visual style", "How should it look?", 2,
                     &StoryProjectProposalPayloadV1::visualStyle),
                {{.key = QStringLiteral("cadence"),
                  .label = QStringLiteral("Cadence"),
                  .description = QStringLiteral("Optional \u2014 how often you'll add to it."),
                  .hint = QStringLiteral("e.g. \"One page every week\"")},
                 [](const Item& story) { return story.proposed.cadence().value_or(QString()); }},
            },
        .config =
            [](StoryCardState& state, const std::function<void()>& rebuild, QWidget* editToggle) {
                InteractiveProposalCard::Config config;
                config.heading = QStringLiteral("Here's what I'd start for you");
                // The trimmed title, or for a blank one "New comic", "New book", ...
                const QString title = state.trimmed(QStringLiteral("title"));
                config.heroTitle = title.isEmpty() ? QStringLiteral("New ") +
                                                         kindLabel(state.item().workKind).toLower()
                                                   : title;
                config.schema = storySchema(state, rebuild);
                config.headingTrailing = editToggle;
                return config;
            },
        .focusByName = true,
    };
    return card;
}

// The payload item with a saved draft entry (the proposal as the confirm event sends it) laid
// over its fields; a cadence or date the entry leaves out was cleared and goes. The item as it
// is when the entry is of another proposal or the result cannot be read.
nlohmann::ordered_json restoreStoryProjectEdits(const nlohmann::ordered_json& item,
                                                const nlohmann::ordered_json& saved)
{
    // The confirm event leaves out a blank cadence and date.
    return SingleProposal::restoreSavedEdits<StoryProjectProposalPayloadV1>(
        item, saved, {"cadence", "targetDate"});
}

} // namespace

DescribedPayloadKind storyProjectProposalKind()
{
    using Kind = ProposalKindDescription<StoryProjectProposalPayloadV1, StoryCardState>;
    return describedPayloadKind(Kind{
        .kind = ChatPayloadKind::storyProjectProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted something but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("storyProjectProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantRecord<StoryProjectProposalPayloadV1>,
        .same = &ProposalKindParts::sameProposalId<StoryProjectProposalPayloadV1>,
        .makeState =
            [](const StoryProjectProposalPayloadV1& payload) {
                return std::make_shared<StoryCardState>(storyProjectCard(),
                                                        StoryProjectItem{payload});
            },
        .proposed = &ProposalKindParts::jsonOf<StoryProjectProposalPayloadV1>,
        .edited = [](const StoryCardState& state) { return editedStoryProject(state).toJson(); },
        .firstMapOnly = true,
        .restoreEdits = &restoreStoryProjectEdits,
    });
}

QString StoryProjectProposalText::kindLabel(StoryWorkKind kind)
{
    switch (kind) {
    case StoryWorkKind::comic:
        return QStringLiteral("Comic");
    case StoryWorkKind::book:
        return QStringLiteral("Book");
    case StoryWorkKind::course:
        return QStringLiteral("Course");
    case StoryWorkKind::story:
        break;
    }
    return QStringLiteral("Story");
}

QDate StoryProjectProposalText::readDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString StoryProjectProposalText::formatDate(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty()) {
        return {};
    }
    const QDate date = readDate(*text);
    if (!date.isValid()) {
        return *text;
    }
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(storyMonthName(date.month()))
        .arg(date.year());
}

QDate StoryProjectProposalText::pickerStart(const std::optional<QString>& stored,
                                            const QDate& today)
{
    const QDate date = stored ? readDate(*stored) : QDate();
    return date.isValid() && date >= today ? date : today;
}

QString StoryProjectProposalText::calendarDate(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
