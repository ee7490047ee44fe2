#include "widgets/proposals/story_project_proposal_card_state.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/supporting_value.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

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

QString monthName(int month)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(kMonths[std::clamp(month - 1, 0, 11)]);
}

QWidget* column(const QList<QWidget*>& children, double gap)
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
    auto* box = new ElegantDropdownButton(StoryProjectProposalCardState::kindLabel(current));
    box->setIcon(kindIcon(current));
    box->setAccessibleName(QStringLiteral("Type"));
    QObject::connect(box, &ElegantDropdownButton::tapped, box, [box, current, change] {
        QList<ElegantPopupItem> items;
        for (const StoryWorkKind kind : kKinds) {
            ElegantPopupItem item;
            item.value = int(kind);
            item.label = StoryProjectProposalCardState::kindLabel(kind);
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
    return column(rows, 4);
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

} // namespace

StoryProjectProposalCardState::StoryProjectProposalCardState(StoryProjectProposalPayloadV1 payload)
    : m_proposed(std::move(payload))
    , m_workKind(m_proposed.workKind())
    , m_title(m_proposed.title())
    , m_premise(m_proposed.premise())
    , m_characters(m_proposed.characters())
    , m_setting(m_proposed.setting())
    , m_visualStyle(m_proposed.visualStyle())
    , m_cadence(m_proposed.cadence().value_or(QString()))
    , m_chapters(m_proposed.chapterPlan())
    , m_targetDate(m_proposed.targetDate())
{
}

QString StoryProjectProposalCardState::text(Text which) const
{
    switch (which) {
    case Text::title:
        return m_title;
    case Text::premise:
        return m_premise;
    case Text::characters:
        return m_characters;
    case Text::setting:
        return m_setting;
    case Text::visualStyle:
        return m_visualStyle;
    case Text::cadence:
        break;
    }
    return m_cadence;
}

void StoryProjectProposalCardState::setText(Text which, const QString& text)
{
    switch (which) {
    case Text::title:
        m_title = text;
        return;
    case Text::premise:
        m_premise = text;
        return;
    case Text::characters:
        m_characters = text;
        return;
    case Text::setting:
        m_setting = text;
        return;
    case Text::visualStyle:
        m_visualStyle = text;
        return;
    case Text::cadence:
        m_cadence = text;
        return;
    }
}

void StoryProjectProposalCardState::setChapter(int index, const QString& text)
{
    if (index >= 0 && index < m_chapters.size()) {
        m_chapters[index] = text;
    }
}

void StoryProjectProposalCardState::addChapter()
{
    m_chapters.append(QString());
}

void StoryProjectProposalCardState::removeChapter(int index)
{
    if (index >= 0 && index < m_chapters.size()) {
        m_chapters.removeAt(index);
    }
}

void StoryProjectProposalCardState::setTargetDate(const QDate& date)
{
    m_targetDate = QStringLiteral("%1-%2-%3")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'));
}

StoryProjectProposalPayloadV1 StoryProjectProposalCardState::composeEditedSpec() const
{
    QStringList chapters;
    for (const QString& chapter : m_chapters) {
        if (const QString text = chapter.trimmed(); !text.isEmpty()) {
            chapters.append(text);
        }
    }
    const QString cadence = m_cadence.trimmed();
    const bool dateSet = m_targetDate && !m_targetDate->trimmed().isEmpty();
    return StoryProjectProposalPayloadV1({
        .proposalId = m_proposed.proposalId(),
        .workKind = m_workKind,
        .title = m_title.trimmed(),
        .premise = m_premise.trimmed(),
        .characters = m_characters.trimmed(),
        .setting = m_setting.trimmed(),
        .visualStyle = m_visualStyle.trimmed(),
        .chapterPlan = chapters,
        .cadence = cadence.isEmpty() ? std::nullopt : std::optional<QString>(cadence),
        .targetDate = dateSet ? m_targetDate : std::nullopt,
    });
}

QString StoryProjectProposalCardState::heroTitle() const
{
    const QString title = m_title.trimmed();
    if (!title.isEmpty()) {
        return title;
    }
    return QStringLiteral("New ") + kindLabel(m_workKind).toLower();
}

QDate StoryProjectProposalCardState::pickerStart(const QDate& today) const
{
    const QDate stored = m_targetDate ? readDate(*m_targetDate) : QDate();
    return stored.isValid() && stored >= today ? stored : today;
}

QString StoryProjectProposalCardState::kindLabel(StoryWorkKind kind)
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

QDate StoryProjectProposalCardState::readDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString StoryProjectProposalCardState::formatDate(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty()) {
        return {};
    }
    const QDate date = readDate(*text);
    if (!date.isValid()) {
        return *text;
    }
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(monthName(date.month())).arg(date.year());
}

QList<ProposalFieldSchema>
StoryProjectProposalCardState::buildSchema(std::function<void()> rebuild,
                                           std::function<void()> pickDate)
{
    using namespace SingleProposal;
    const std::weak_ptr<StoryProjectProposalCardState> weak = weak_from_this();
    const auto again = [rebuild] {
        if (const auto run = rebuild) {
            run();
        }
    };
    const auto textField = [weak](Text which, const QString& current, const QString& hint,
                                  int lines, const QString& name) {
        auto* field = new ProposalTextField(current, hint, {.maxLines = lines});
        field->editor()->setAccessibleName(name);
        QObject::connect(field, &ProposalTextField::textEdited, field,
                         [weak, which](const QString& text) {
                             if (const auto state = weak.lock()) {
                                 state->setText(which, text);
                             }
                         });
        return field;
    };
    QList<ProposalFieldSchema> schema;
    if (!m_editing) {
        schema.append({QStringLiteral("workKind"), QStringLiteral("Type"), QString(),
                       [label = kindLabel(m_workKind)](QWidget*) -> QWidget* {
                           return new ReadOnlyValue(label);
                       }});
        const auto supporting = [](const QString& text) {
            return [text](QWidget*) -> QWidget* { return new SupportingValue(text, true); };
        };
        schema.append({QStringLiteral("premise"), QStringLiteral("Premise"), QString(),
                       supporting(m_premise)});
        schema.append({QStringLiteral("characters"), QStringLiteral("Characters"), QString(),
                       supporting(m_characters)});
        schema.append({QStringLiteral("setting"), QStringLiteral("Setting"), QString(),
                       supporting(m_setting)});
        schema.append({QStringLiteral("visualStyle"), QStringLiteral("Visual style"), QString(),
                       supporting(m_visualStyle)});
        schema.append({QStringLiteral("chapterPlan"), QStringLiteral("Chapters"), QString(),
                       [chapters = m_chapters](QWidget*) -> QWidget* {
                           return chapterListReadOnly(chapters);
                       }});
        if (!m_cadence.trimmed().isEmpty()) {
            schema.append(
                {QStringLiteral("cadence"), QStringLiteral("Cadence"), QString(),
                 [text = m_cadence](QWidget*) -> QWidget* { return new ReadOnlyValue(text); }});
        }
        if (m_targetDate && !m_targetDate->trimmed().isEmpty()) {
            schema.append({QStringLiteral("targetDate"), QStringLiteral("Target date"), QString(),
                           [text = formatDate(m_targetDate)](QWidget*) -> QWidget* {
                               return new ReadOnlyValue(text);
                           }});
        }
        return schema;
    }

    schema.append({QStringLiteral("workKind"), QStringLiteral("Type"), QString(),
                   [weak, kind = m_workKind, again](QWidget*) -> QWidget* {
                       return workKindField(kind, [weak, again](StoryWorkKind picked) {
                           if (const auto state = weak.lock()) {
                               state->setWorkKind(picked);
                               again();
                           }
                       });
                   }});
    schema.append({QStringLiteral("title"), QStringLiteral("Title"), QString(),
                   [textField, text = m_title](QWidget*) -> QWidget* {
                       return textField(Text::title, text, QStringLiteral("What should I call it?"),
                                        1, QStringLiteral("Title"));
                   }});
    schema.append({QStringLiteral("premise"), QStringLiteral("Premise"), QString(),
                   [textField, text = m_premise](QWidget*) -> QWidget* {
                       return textField(Text::premise, text, QStringLiteral("What is this about?"),
                                        3, QStringLiteral("Premise"));
                   }});
    schema.append({QStringLiteral("characters"), QStringLiteral("Characters"), QString(),
                   [textField, text = m_characters](QWidget*) -> QWidget* {
                       return textField(Text::characters, text, QStringLiteral("Who is in it?"), 3,
                                        QStringLiteral("Characters"));
                   }});
    schema.append({QStringLiteral("setting"), QStringLiteral("Setting"), QString(),
                   [textField, text = m_setting](QWidget*) -> QWidget* {
                       return textField(Text::setting, text,
                                        QStringLiteral("Where and when does it happen?"), 2,
                                        QStringLiteral("Setting"));
                   }});
    schema.append({QStringLiteral("visualStyle"), QStringLiteral("Visual style"), QString(),
                   [textField, text = m_visualStyle](QWidget*) -> QWidget* {
                       return textField(Text::visualStyle, text,
                                        QStringLiteral("How should it look?"), 2,
                                        QStringLiteral("Visual style"));
                   }});
    schema.append(
        {QStringLiteral("chapterPlan"), QStringLiteral("Chapters"),
         QStringLiteral("The planned reading order."),
         [weak, chapters = m_chapters, again](QWidget*) -> QWidget* {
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
                                  [weak, i](const QString& text) {
                                      if (const auto state = weak.lock()) {
                                          state->setChapter(i, text);
                                      }
                                  });
                 layout->addWidget(field, 1);
                 QWidget* remove =
                     iconTextButton(AppIcons::close, QString(), tertiaryText(), [weak, i, again] {
                         if (const auto state = weak.lock()) {
                             state->removeChapter(i);
                             again();
                         }
                     });
                 remove->setAccessibleName(QStringLiteral("Remove chapter %1").arg(i + 1));
                 layout->addWidget(remove, 0, Qt::AlignVCenter);
                 rows.append(row);
             }
             QWidget* add = iconTextButton(
                 AppIcons::plus, QStringLiteral("Add chapter"),
                 [](const QWidget*) { return AppTheme::color(AppTheme::accent); },
                 [weak, again] {
                     if (const auto state = weak.lock()) {
                         state->addChapter();
                         again();
                     }
                 });
             add->setAccessibleName(QStringLiteral("Add chapter"));
             if (rows.isEmpty()) {
                 return startAligned(add);
             }
             return column({column(rows, 8), startAligned(add)}, 8);
         }});
    schema.append({QStringLiteral("cadence"), QStringLiteral("Cadence"),
                   QStringLiteral("Optional \u2014 how often you'll add to it."),
                   [textField, text = m_cadence](QWidget*) -> QWidget* {
                       return textField(Text::cadence, text,
                                        QStringLiteral("e.g. \"One page every week\""), 1,
                                        QStringLiteral("Cadence"));
                   }});
    schema.append(
        {QStringLiteral("targetDate"), QStringLiteral("Target date"), QStringLiteral("Optional."),
         [date = m_targetDate, pickDate](QWidget*) -> QWidget* {
             const QString shown = formatDate(date);
             auto* box =
                 new ElegantDropdownButton(shown.isEmpty() ? QStringLiteral("Not set") : shown);
             box->setIcon(AppIcons::calendar);
             box->setAccessibleName(QStringLiteral("Target date"));
             QObject::connect(box, &ElegantDropdownButton::tapped, box, [pickDate] {
                 if (const auto run = pickDate) {
                     run();
                 }
             });
             return startAligned(box);
         }});
    return schema;
}
