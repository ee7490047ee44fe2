#include "utils/decision_display_utils.h"

#include "utils/decision_alert_scope.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& decisionPipelineLayerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([a-zA-Z_]+)\\.layer\\d+$"));
    return pattern;
}

const QRegularExpression& decisionConnectorStemPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(if|when|whenever)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QStringList decisionLowered(const QStringList& tags)
{
    QStringList lowered;
    lowered.reserve(tags.size());
    for (const QString& tag : tags) {
        lowered.append(tag.toLower());
    }
    return lowered;
}

QString decisionCapitalize(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1);
}

bool decisionIsProperNounOrAcronym(const QString& word)
{
    if (word.size() < 2) {
        return false;
    }
    for (qsizetype i = 1; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            return true;
        }
    }
    return false;
}

QString decisionLowerFirstSafely(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString firstWord = blank < 0 ? text : text.left(blank);
    if (decisionIsProperNounOrAcronym(firstWord)) {
        return text;
    }
    return text.left(1).toLower() + text.mid(1);
}

QString decisionToTitleCase(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    QString spaced = text;
    spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words;
    for (const QString& word : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        words.append(word.left(1).toUpper() + word.mid(1).toLower());
    }
    return words.join(QLatin1Char(' '));
}

QString decisionHumanizeSchemaName(const QString& name)
{
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    QString spaced = name;
    spaced.replace(camel, QStringLiteral("\\1 \\2"));
    spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    return decisionToTitleCase(spaced);
}

QString decisionTagLabel(const QString& name)
{
    if (name == QLatin1String("messaging")) {
        return QStringLiteral("Your inbox");
    }
    if (name == QLatin1String("vip")) {
        return QStringLiteral("important people");
    }
    if (name == QLatin1String("mentions")) {
        return QStringLiteral("Mentions of you");
    }
    if (name == QLatin1String("engagement")) {
        return QStringLiteral("Activity on your posts");
    }
    if (name == QLatin1String("competitor")) {
        return QStringLiteral("Competitor coverage");
    }
    QString label = name;
    return label.replace(QLatin1Char('-'), QLatin1Char(' '));
}

bool decisionAnyEndsWith(const QStringList& tags, QLatin1StringView suffix)
{
    for (const QString& tag : tags) {
        if (tag.endsWith(suffix)) {
            return true;
        }
    }
    return false;
}

bool decisionAppliesToNarrowedValue(const QStringList& lowered, const QString& value)
{
    bool narrowed = false;
    const QString wanted = QStringLiteral("provider:") + value.toLower();
    for (const QString& tag : lowered) {
        if (tag.startsWith(QLatin1String("provider:"))) {
            narrowed = true;
            if (tag == wanted) {
                return true;
            }
        }
    }
    return !narrowed;
}

// Keeps the first of equal texts, in insertion order.
void decisionAddOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text)) {
        list.append(text);
    }
}

} // namespace

bool decisionMatchesEverywhere(const QStringList& tags)
{
    return tags.isEmpty();
}

bool decisionMatchesPersonOrTopic(const QStringList& tags)
{
    for (const QString& tag : decisionLowered(tags)) {
        if (tag.startsWith(QLatin1String("subject:"))) {
            return true;
        }
    }
    return false;
}

bool decisionMatchesBusinessTools(const QStringList& tags, const QSet<QString>& providerKeys)
{
    for (const QString& tag : decisionLowered(tags)) {
        if (tag.startsWith(QLatin1String("provider:")) && providerKeys.contains(tag.mid(9))) {
            return true;
        }
    }
    return false;
}

bool decisionMatchesTrackingEverything(const QStringList& tags)
{
    const QStringList lowered = decisionLowered(tags);
    return lowered.contains(QStringLiteral("content.layer2")) ||
           lowered.contains(QStringLiteral("content.layer3"));
}

bool decisionMatchesTrackingPipeline(const QStringList& tags, const QString& pipeline)
{
    const QStringList lowered = decisionLowered(tags);
    const QString key = pipeline.toLower();
    return lowered.contains(key + QStringLiteral(".layer2")) ||
           lowered.contains(key + QStringLiteral(".layer3")) ||
           lowered.contains(QStringLiteral("content.layer2")) ||
           lowered.contains(QStringLiteral("content.layer3"));
}

bool decisionMatchesEngagementPlatform(const QStringList& tags, const QString& platform)
{
    const QStringList lowered = decisionLowered(tags);
    return lowered.contains(QStringLiteral("pipeline:engagement")) &&
           decisionAppliesToNarrowedValue(lowered, platform);
}

bool decisionMatchesMessagingChannel(const QStringList& tags, const QString& channel)
{
    const QStringList lowered = decisionLowered(tags);
    return lowered.contains(QStringLiteral("pipeline:messaging")) &&
           decisionAppliesToNarrowedValue(lowered, channel);
}

bool decisionOmitsImportanceFloor(const QStringList& tags)
{
    return decisionAnyEndsWith(tags, QLatin1StringView(".layer2"));
}

bool decisionCanSendOnItsOwn(const QList<DecisionActionFacts>& actions)
{
    for (const DecisionActionFacts& action : actions) {
        if (action.requiresApproval == false) {
            return true;
        }
    }
    return false;
}

QString decisionActionLabel(const QList<DecisionActionFacts>& actions, bool alertsOperator,
                            const QStringList& tags)
{
    if (decisionOmitsImportanceFloor(tags)) {
        return QStringLiteral("Filter these out quietly");
    }
    if (!actions.isEmpty()) {
        const QString prose = actions.first().prose.trimmed();
        if (!prose.isEmpty()) {
            const QString lowered = prose.toLower();
            if (lowered == QLatin1String("surface immediately")) {
                return QStringLiteral("Alert you right away");
            }
            if (lowered == QLatin1String("surface for intel review")) {
                return QStringLiteral("Flag it for your review");
            }
            return decisionCapitalize(prose);
        }
    }
    if (decisionAlertSwitchApplies(tags)) {
        return alertsOperator ? QStringLiteral("Tell you right away")
                              : QStringLiteral("Watch quietly");
    }
    if (!tags.isEmpty()) {
        return QStringLiteral("Watch for it");
    }
    return QStringLiteral("Tell you right away");
}

QString decisionSentence(const QList<DecisionActionFacts>& actions, bool alertsOperator,
                         const QStringList& tags, const QString& condition)
{
    QString text = condition.trimmed();
    const QString label = decisionActionLabel(actions, alertsOperator, tags);
    if (text.isEmpty()) {
        return label;
    }
    if (label.isEmpty()) {
        return decisionCapitalize(text);
    }
    static const QRegularExpression trailing(QStringLiteral("[.;,]+$"));
    text.remove(trailing);
    text = text.trimmed();
    if (!decisionConnectorStemPattern().match(text).hasMatch()) {
        text = QStringLiteral("When ") + text;
    }
    return decisionCapitalize(text) + QStringLiteral(", I'll ") + decisionLowerFirstSafely(label);
}

QString decisionEmptyActionsCaption(bool alertsOperator, const QStringList& tags)
{
    return QStringLiteral("Nothing specific yet. I'll ") +
           decisionLowerFirstSafely(decisionActionLabel({}, alertsOperator, tags)) +
           QLatin1Char('.');
}

QString pipelineDisplayName(const QString& key)
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("news"), QStringLiteral("News")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("meta_ads"), QStringLiteral("Meta ads")},
        {QStringLiteral("metaads"), QStringLiteral("Meta ads")},
        {QStringLiteral("meta-ads"), QStringLiteral("Meta ads")},
        {QStringLiteral("trends"), QStringLiteral("Trends")},
    };
    for (const auto& [known, name] : names) {
        if (known == key) {
            return name;
        }
    }
    return decisionToTitleCase(key);
}

QString decisionScopeLabel(const QStringList& tags)
{
    if (tags.isEmpty()) {
        return QStringLiteral("All activity");
    }
    if (tags.contains(QStringLiteral("content.layer2")) ||
        tags.contains(QStringLiteral("content.layer3"))) {
        return QStringLiteral("All content");
    }
    QStringList labels;
    QStringList tagNames;
    int subjects = 0;
    int connections = 0;
    for (const QString& tag : tags) {
        const QRegularExpressionMatch layer = decisionPipelineLayerPattern().match(tag);
        if (layer.hasMatch()) {
            decisionAddOnce(labels, pipelineDisplayName(layer.captured(1).toLower()));
        } else if (tag == QLatin1String("kind:CLOCK")) {
            decisionAddOnce(labels, QStringLiteral("On a schedule"));
        } else if (tag.startsWith(QLatin1String("provider:"))) {
            decisionAddOnce(labels, decisionToTitleCase(tag.mid(9)));
        } else if (tag.startsWith(QLatin1String("keyword:"))) {
            decisionAddOnce(labels, QLatin1Char('"') + tag.mid(8) + QStringLiteral("\" mentions"));
        } else if (tag.startsWith(QLatin1String("subject:"))) {
            ++subjects;
        } else if (tag.startsWith(QLatin1String("goal:"))) {
            decisionAddOnce(labels, QStringLiteral("Goal-linked"));
        } else if (tag.startsWith(QLatin1String("vendor:"))) {
            ++connections;
        } else if (tag.startsWith(QLatin1String("tag:"))) {
            decisionAddOnce(tagNames, tag.mid(4).toLower());
        } else if (tag.startsWith(QLatin1String("schema:"))) {
            decisionAddOnce(labels, decisionHumanizeSchemaName(tag.mid(7)));
        } else if (tag.startsWith(QLatin1String("pipeline:"))) {
            const QString name = tag.mid(9).toLower();
            static const QStringList known = {
                QStringLiteral("messaging"), QStringLiteral("vip"), QStringLiteral("mentions"),
                QStringLiteral("engagement"), QStringLiteral("competitor")};
            decisionAddOnce(labels, known.contains(name) ? decisionTagLabel(name)
                                                         : decisionToTitleCase(name));
        }
    }
    if (tagNames.contains(QStringLiteral("messaging")) &&
        tagNames.contains(QStringLiteral("vip"))) {
        decisionAddOnce(labels, QStringLiteral("Inbox messages from important people"));
        tagNames.removeAll(QStringLiteral("messaging"));
        tagNames.removeAll(QStringLiteral("vip"));
    }
    for (const QString& name : tagNames) {
        decisionAddOnce(labels, decisionTagLabel(name));
    }
    if (subjects > 0) {
        decisionAddOnce(labels,
                        QString::number(subjects) + (subjects == 1 ? QStringLiteral(" subject")
                                                                   : QStringLiteral(" subjects")));
    }
    if (connections > 0) {
        decisionAddOnce(labels, QString::number(connections) +
                                    (connections == 1 ? QStringLiteral(" connection")
                                                      : QStringLiteral(" connections")));
    }
    if (labels.isEmpty()) {
        return QStringLiteral("All activity");
    }
    if (labels.size() == 1) {
        return labels.first();
    }
    const QString firstTwo = labels.at(0) + QStringLiteral(" + ") + labels.at(1);
    if (labels.size() == 2) {
        return firstTwo;
    }
    return firstTwo + QStringLiteral(" +") + QString::number(labels.size() - 2) +
           QStringLiteral(" more");
}

QString humanizeScopeTag(const QString& tag)
{
    const qsizetype colon = tag.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        QString spaced = tag;
        return decisionToTitleCase(spaced.replace(QLatin1Char('.'), QLatin1Char(' ')));
    }
    const QString prefix = tag.left(colon);
    const QString value = tag.mid(colon + 1);
    if (prefix == QLatin1String("tag")) {
        return decisionTagLabel(value.toLower());
    }
    if (prefix == QLatin1String("keyword")) {
        return QLatin1Char('"') + value + QStringLiteral("\" mentions");
    }
    if (prefix == QLatin1String("schema") || prefix == QLatin1String("bible")) {
        return decisionHumanizeSchemaName(value);
    }
    if (prefix == QLatin1String("goal")) {
        return QStringLiteral("Goal-linked");
    }
    if (prefix == QLatin1String("vendor")) {
        return QStringLiteral("A connected account");
    }
    if (prefix == QLatin1String("stream")) {
        return QStringLiteral("A specific feed");
    }
    if (prefix == QLatin1String("relationship") || prefix == QLatin1String("category") ||
        prefix == QLatin1String("kind") || prefix == QLatin1String("class")) {
        return decisionToTitleCase(value);
    }
    return decisionToTitleCase(value.isEmpty() ? prefix : value);
}
