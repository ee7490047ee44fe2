#include "state/decisions/decision_scope.h"

#include "utils/decision_display_utils.h"

#include <QRegularExpression>
#include <QSet>

namespace DecisionScope {

namespace {

const QString kMessagingTag = QStringLiteral("pipeline:messaging");
const QString kEngagementTag = QStringLiteral("pipeline:engagement");
const QString kProviderPrefix = QStringLiteral("provider:");
const QString kSubjectPrefix = QStringLiteral("subject:");
const QString kContent = QStringLiteral("content");

// A pipeline key (or "content") and its layer, on the lower-cased tag.
const QRegularExpression& scopeLayerTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([a-z0-9_\\-]+)\\.(layer2|layer3)$"));
    return pattern;
}

bool scopeHasKey(const QList<KeyLabel>& table, const QString& key)
{
    for (const KeyLabel& entry : table) {
        if (entry.key == key) {
            return true;
        }
    }
    return false;
}

QString scopeLabelOf(const QList<KeyLabel>& table, const QString& key)
{
    for (const KeyLabel& entry : table) {
        if (entry.key == key) {
            return entry.label;
        }
    }
    return key;
}

void scopeAddOnce(QStringList& set, const QString& key)
{
    if (!set.contains(key)) {
        set.append(key);
    }
}

void scopeToggle(QStringList& set, const QString& key)
{
    if (!set.removeOne(key)) {
        set.append(key);
    }
}

QString scopeJoinLabels(const QList<KeyLabel>& table, const QStringList& keys)
{
    QStringList labels;
    for (const QString& key : keys) {
        labels.append(scopeLabelOf(table, key));
    }
    return labels.join(QStringLiteral(" + "));
}

QString scopeSubjectCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 person or topic")
                      : QStringLiteral("%1 people or topics").arg(count);
}

QSet<QString> scopeVendorSlugs()
{
    QSet<QString> slugs;
    for (const KeyLabel& vendor : businessVendors()) {
        slugs.insert(vendor.key);
    }
    return slugs;
}

} // namespace

const QList<KeyLabel>& messageChannels()
{
    static const QList<KeyLabel> table{
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("instagram-dm"), QStringLiteral("Instagram DMs")},
        {QStringLiteral("facebook-messenger"), QStringLiteral("Messenger")},
    };
    return table;
}

const QList<KeyLabel>& replyPlatforms()
{
    static const QList<KeyLabel> table{
        {QStringLiteral("twitter"), QStringLiteral("X (Twitter)")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
    };
    return table;
}

const QList<KeyLabel>& trackingPipelines()
{
    static const QList<KeyLabel> table = [] {
        QList<KeyLabel> pipelines;
        for (const char* key : {"news", "twitter", "youtube", "facebook", "instagram", "linkedin",
                                "reddit", "meta-ads", "trends"}) {
            const QString name = QString::fromLatin1(key);
            pipelines.append({name, pipelineDisplayName(name)});
        }
        return pipelines;
    }();
    return table;
}

const QList<KeyLabel>& businessVendors()
{
    static const QList<KeyLabel> table{
        {QStringLiteral("razorpay"), QStringLiteral("Razorpay")},
        {QStringLiteral("zoho_books"), QStringLiteral("Zoho Books")},
        {QStringLiteral("zoho_crm"), QStringLiteral("Zoho CRM")},
        {QStringLiteral("zoho_people"), QStringLiteral("Zoho People")},
        {QStringLiteral("zoho_desk"), QStringLiteral("Zoho Desk")},
        {QStringLiteral("zoho_projects"), QStringLiteral("Zoho Projects")},
        {QStringLiteral("zoho_inventory"), QStringLiteral("Zoho Inventory")},
        {QStringLiteral("hubspot"), QStringLiteral("HubSpot")},
        {QStringLiteral("mailchimp"), QStringLiteral("Mailchimp")},
        {QStringLiteral("twilio"), QStringLiteral("Twilio")},
        {QStringLiteral("mailgun"), QStringLiteral("Mailgun")},
        {QStringLiteral("salesforce"), QStringLiteral("Salesforce")},
        {QStringLiteral("jira"), QStringLiteral("Jira")},
        {QStringLiteral("slack"), QStringLiteral("Slack")},
        {QStringLiteral("telegram"), QStringLiteral("Telegram")},
    };
    return table;
}

QStringList chipLabels(const QStringList& tags)
{
    if (tags.isEmpty()) {
        return {QStringLiteral("Everywhere")};
    }
    bool messages = false;
    bool replies = false;
    bool everything = false;
    QStringList channels;
    QStringList platforms;
    QStringList vendors;
    QStringList kept;
    QStringList filtered;
    QStringList unknown;
    qsizetype subjects = 0;
    for (const QString& tag : tags) {
        const QString lower = tag.toLower();
        if (lower == kMessagingTag) {
            messages = true;
        } else if (lower == kEngagementTag) {
            replies = true;
        } else if (lower.startsWith(kProviderPrefix)) {
            const QString key = lower.mid(kProviderPrefix.size());
            if (scopeHasKey(DecisionScope::messageChannels(), key)) {
                scopeAddOnce(channels, key);
            } else if (scopeHasKey(DecisionScope::replyPlatforms(), key)) {
                scopeAddOnce(platforms, key);
            } else if (scopeHasKey(DecisionScope::businessVendors(), key)) {
                scopeAddOnce(vendors, key);
            } else {
                unknown.append(tag);
            }
        } else if (lower.startsWith(kSubjectPrefix)) {
            ++subjects;
        } else if (const auto match = scopeLayerTagPattern().match(lower); match.hasMatch()) {
            const QString key = match.captured(1);
            if (key == kContent) {
                everything = true;
            } else if (scopeHasKey(DecisionScope::trackingPipelines(), key)) {
                scopeAddOnce(match.captured(2) == QLatin1String("layer3") ? kept : filtered, key);
            } else {
                unknown.append(tag);
            }
        } else {
            unknown.append(tag);
        }
    }
    QStringList labels;
    if (messages) {
        labels.append(channels.isEmpty() ||
                              channels.size() == DecisionScope::messageChannels().size()
                          ? QStringLiteral("Every message channel")
                          : scopeJoinLabels(DecisionScope::messageChannels(), channels));
    }
    if (replies) {
        labels.append(platforms.isEmpty() ||
                              platforms.size() == DecisionScope::replyPlatforms().size()
                          ? QStringLiteral("Every platform I reply on")
                          : scopeJoinLabels(DecisionScope::replyPlatforms(), platforms));
    }
    if (everything) {
        labels.append(QStringLiteral("Everything I watch"));
    }
    for (const QString& key : kept) {
        labels.append(scopeLabelOf(DecisionScope::trackingPipelines(), key));
    }
    for (const QString& key : filtered) {
        labels.append(scopeLabelOf(DecisionScope::trackingPipelines(), key) +
                      QStringLiteral(" (filtered out)"));
    }
    for (const QString& key : vendors) {
        labels.append(scopeLabelOf(DecisionScope::businessVendors(), key));
    }
    if (subjects > 0) {
        labels.append(scopeSubjectCount(subjects));
    }
    for (const QString& tag : unknown) {
        labels.append(humanizeScopeTag(tag));
    }
    if (labels.isEmpty()) {
        labels.append(QStringLiteral("Everywhere"));
    }
    return labels;
}

PickerModel::PickerModel(QStringList initialTags)
    : m_initial(std::move(initialTags))
{
    bool layer2 = false;
    bool layer3 = false;
    for (const QString& tag : m_initial) {
        const QString lower = tag.toLower();
        if (lower == kMessagingTag) {
            m_hadMessaging = true;
        } else if (lower == kEngagementTag) {
            m_hadEngagement = true;
        } else if (lower.startsWith(kProviderPrefix)) {
            const QString key = lower.mid(kProviderPrefix.size());
            if (scopeHasKey(DecisionScope::messageChannels(), key)) {
                scopeAddOnce(m_messaging, key);
                m_hadMessaging = true;
            } else if (scopeHasKey(DecisionScope::replyPlatforms(), key)) {
                scopeAddOnce(m_engagement, key);
                m_hadEngagement = true;
            } else if (scopeHasKey(DecisionScope::businessVendors(), key)) {
                scopeAddOnce(m_business, key);
                m_hadBusiness = true;
            } else {
                m_unknown.append(tag);
            }
        } else if (lower.startsWith(kSubjectPrefix)) {
            scopeAddOnce(m_subjects, tag.mid(kSubjectPrefix.size()));
            m_hadSubject = true;
        } else if (const auto match = scopeLayerTagPattern().match(lower); match.hasMatch()) {
            const QString key = match.captured(1);
            if (key == kContent || scopeHasKey(DecisionScope::trackingPipelines(), key)) {
                if (key == kContent) {
                    m_trackingEverything = true;
                } else {
                    scopeAddOnce(m_tracking, key);
                }
                (match.captured(2) == QLatin1String("layer3") ? layer3 : layer2) = true;
                m_hadTracking = true;
            } else {
                m_unknown.append(tag);
            }
        } else {
            m_unknown.append(tag);
        }
    }
    m_trackingKeep = !(layer2 && !layer3);
    if (m_hadMessaging) {
        m_mode = Mode::messaging;
    } else if (m_hadEngagement) {
        m_mode = Mode::engagement;
    } else if (m_hadTracking) {
        m_mode = Mode::tracking;
    } else if (m_hadBusiness) {
        m_mode = Mode::business;
    } else if (m_hadSubject) {
        m_mode = Mode::subject;
    }
    if (m_mode == Mode::messaging && m_messaging.isEmpty()) {
        for (const KeyLabel& channel : messageChannels()) {
            m_messaging.append(channel.key);
        }
    }
    if (m_mode == Mode::engagement && m_engagement.isEmpty()) {
        for (const KeyLabel& platform : replyPlatforms()) {
            m_engagement.append(platform.key);
        }
    }
}

void PickerModel::toggleMessagingChannel(const QString& key)
{
    scopeToggle(m_messaging, key);
}
void PickerModel::toggleEngagementPlatform(const QString& key)
{
    scopeToggle(m_engagement, key);
}
void PickerModel::toggleTrackingPipeline(const QString& key)
{
    scopeToggle(m_tracking, key);
}
void PickerModel::toggleBusinessVendor(const QString& key)
{
    scopeToggle(m_business, key);
}
void PickerModel::toggleSubject(const QString& id)
{
    scopeToggle(m_subjects, id);
}

void PickerModel::setTrackingEverything(bool everything)
{
    m_trackingEverything = everything;
    if (everything) {
        m_tracking.clear();
    }
}

bool PickerModel::canSave() const
{
    switch (m_mode) {
    case Mode::everywhere:
        return true;
    case Mode::messaging:
        return !m_messaging.isEmpty();
    case Mode::engagement:
        return !m_engagement.isEmpty();
    case Mode::tracking:
        return m_trackingEverything || !m_tracking.isEmpty();
    case Mode::business:
        return !m_business.isEmpty();
    case Mode::subject:
        return !m_subjects.isEmpty();
    }
    return false;
}

QStringList PickerModel::computeBoundTo() const
{
    QStringList tags;
    switch (m_mode) {
    case Mode::everywhere:
        break;
    case Mode::messaging:
        tags.append(kMessagingTag);
        if (m_messaging.size() < DecisionScope::messageChannels().size()) {
            for (const QString& key : m_messaging) {
                tags.append(kProviderPrefix + key);
            }
        }
        break;
    case Mode::engagement:
        tags.append(kEngagementTag);
        if (m_engagement.size() < DecisionScope::replyPlatforms().size()) {
            for (const QString& key : m_engagement) {
                tags.append(kProviderPrefix + key);
            }
        }
        break;
    case Mode::tracking: {
        const QString layer = m_trackingKeep ? QStringLiteral("layer3") : QStringLiteral("layer2");
        if (m_trackingEverything) {
            tags.append(kContent + QLatin1Char('.') + layer);
        } else {
            for (const QString& key : m_tracking) {
                tags.append(key + QLatin1Char('.') + layer);
            }
        }
        break;
    }
    case Mode::business:
        for (const QString& key : m_business) {
            tags.append(kProviderPrefix + key);
        }
        break;
    case Mode::subject:
        for (const QString& id : m_subjects) {
            tags.append(kSubjectPrefix + id);
        }
        break;
    }
    tags.append(m_unknown);
    return tags;
}

std::optional<QStringList> PickerModel::submit() const
{
    const QStringList next = computeBoundTo();
    const QSet<QString> before(m_initial.cbegin(), m_initial.cend());
    const QSet<QString> after(next.cbegin(), next.cend());
    if (before == after) {
        return std::nullopt;
    }
    return next;
}

QStringList PickerModel::droppedCategoryLabels() const
{
    QStringList labels;
    if (m_hadMessaging && m_mode != Mode::messaging) {
        if (m_messaging.isEmpty() ||
            m_messaging.size() == DecisionScope::messageChannels().size()) {
            labels.append(QStringLiteral("All message channels"));
        } else {
            for (const QString& key : m_messaging) {
                labels.append(scopeLabelOf(DecisionScope::messageChannels(), key) +
                              QStringLiteral(" messages"));
            }
        }
    }
    if (m_hadEngagement && m_mode != Mode::engagement) {
        if (m_engagement.isEmpty() ||
            m_engagement.size() == DecisionScope::replyPlatforms().size()) {
            labels.append(QStringLiteral("Every platform I reply on"));
        } else {
            for (const QString& key : m_engagement) {
                labels.append(scopeLabelOf(DecisionScope::replyPlatforms(), key) +
                              QStringLiteral(" replies"));
            }
        }
    }
    if (m_hadTracking && m_mode != Mode::tracking) {
        if (m_trackingEverything) {
            labels.append(QStringLiteral("Everything I watch"));
        } else {
            for (const QString& key : m_tracking) {
                labels.append(scopeLabelOf(DecisionScope::trackingPipelines(), key));
            }
        }
    }
    if (m_hadBusiness && m_mode != Mode::business) {
        for (const QString& key : m_business) {
            labels.append(scopeLabelOf(DecisionScope::businessVendors(), key));
        }
    }
    if (m_hadSubject && m_mode != Mode::subject) {
        labels.append(scopeSubjectCount(m_subjects.size()));
    }
    return labels;
}

QString PickerModel::droppedWarning() const
{
    const QStringList labels = droppedCategoryLabels();
    if (labels.isEmpty()) {
        return {};
    }
    return QStringLiteral("Saving will remove: ") + labels.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

const QList<FilterOption>& filterOptions()
{
    static const QList<FilterOption> options = [] {
        QList<FilterOption> list;
        list.append({std::nullopt, QStringLiteral("All places"), {}});
        for (const KeyLabel& channel : messageChannels()) {
            list.append({QStringLiteral("msg:") + channel.key,
                         QStringLiteral("Messages: ") + channel.label,
                         [key = channel.key](const QStringList& tags) {
                             return decisionMatchesMessagingChannel(tags, key);
                         }});
        }
        const QList<KeyLabel> platforms{
            {QStringLiteral("twitter"), QStringLiteral("X")},
            {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
            {QStringLiteral("facebook"), QStringLiteral("Facebook")},
            {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        };
        for (const KeyLabel& platform : platforms) {
            list.append({QStringLiteral("engage:") + platform.key,
                         QStringLiteral("Comments and replies: ") + platform.label,
                         [key = platform.key](const QStringList& tags) {
                             return decisionMatchesEngagementPlatform(tags, key);
                         }});
        }
        const QList<KeyLabel> sources{
            {QStringLiteral("news"), QStringLiteral("News")},
            {QStringLiteral("twitter"), QStringLiteral("X posts")},
            {QStringLiteral("youtube"), QStringLiteral("YouTube")},
            {QStringLiteral("facebook"), QStringLiteral("Facebook")},
            {QStringLiteral("instagram"), QStringLiteral("Instagram")},
            {QStringLiteral("reddit"), QStringLiteral("Reddit")},
            {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
            {QStringLiteral("meta-ads"), QStringLiteral("Meta Ads")},
            {QStringLiteral("trends"), QStringLiteral("Trends")},
        };
        for (const KeyLabel& source : sources) {
            list.append({QStringLiteral("watch:") + source.key,
                         QStringLiteral("Watching: ") + source.label,
                         [key = source.key](const QStringList& tags) {
                             return decisionMatchesTrackingPipeline(tags, key);
                         }});
        }
        list.append(
            {QStringLiteral("watch:everything"), QStringLiteral("Watching: Everything I watch"),
             [](const QStringList& tags) { return decisionMatchesTrackingEverything(tags); }});
        list.append({QStringLiteral("business"), QStringLiteral("Business tools"),
                     [slugs = scopeVendorSlugs()](const QStringList& tags) {
                         return decisionMatchesBusinessTools(tags, slugs);
                     }});
        list.append({QStringLiteral("subject"), QStringLiteral("A person or topic"),
                     [](const QStringList& tags) { return decisionMatchesPersonOrTopic(tags); }});
        list.append({QStringLiteral("everywhere"), QStringLiteral("Everywhere"),
                     [](const QStringList& tags) { return decisionMatchesEverywhere(tags); }});
        return list;
    }();
    return options;
}

const FilterOption* filterOption(const std::optional<QString>& key)
{
    if (!key) {
        return nullptr;
    }
    for (const FilterOption& option : filterOptions()) {
        if (option.key == key) {
            return &option;
        }
    }
    return nullptr;
}

QString filterLabel(const std::optional<QString>& key)
{
    const FilterOption* option = filterOption(key);
    return option ? option->label : QStringLiteral("All places");
}

} // namespace DecisionScope
