#include "pages/settings/notifications_settings_page.h"

#include "theme/ui/page_states.h"

#include "pages/settings/digest_time_picker.h"
#include "pages/settings/relevance_slider.h"
#include "state/notification_settings_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/centered_list_view.h"
#include "theme/ui/centered_on_desktop.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kNotificationsSettingsPageMaxWidth = 1280;
constexpr double kGutter = 96;
const QMarginsF kListPadding(16, 20, 16, 20);

QColor notificationsSettingsPagePrimaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor notificationsSettingsPageSecondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accentColor(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

StyledTextLabel* text(const QString& value, const TextStyle& style,
                      StyledTextLabel::ColorSource color = notificationsSettingsPagePrimaryText)
{
    return new StyledTextLabel(value, style, std::move(color));
}

QVBoxLayout* columnOf(QWidget* widget, int spacing = 0)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The faint accent band behind the always-fires caption.
class TintBand final : public QWidget {
public:
    TintBand() = default;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const double r = ZoomScope::px(this, 6);
        path.addRoundedRect(QRectF(rect()), r, r);
        p.fillPath(path, AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.08));
    }
};

// One digest hour: the label, a clock and the time; a tap opens the time picker.
class TimeField final : public InkTapSurface {
public:
    explicit TimeField(const QString& label)
        : m_label(label)
    {
        setRadius(CornerRadii::all(8));
        auto* column = columnOf(this, 0);
        setPadding(QMarginsF(12, 10, 12, 10));
        column->addWidget(text(label, TextStyles::note, notificationsSettingsPageSecondaryText));
        column->addWidget(new ScaledGap(4));
        auto* row = new QWidget;
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(ZoomScope::pxi(this, 6));
        line->addWidget(
            new LineIconView(AppIcons::clock, 16, notificationsSettingsPageSecondaryText));
        m_time = text({}, TextStyles::rowHeading);
        m_time->setWordWrap(false);
        line->addWidget(m_time, 1);
        column->addWidget(row);
    }
    void setHour(qint64 hour)
    {
        const QString shown = QLocale().toString(QTime(int(std::clamp<qint64>(hour, 0, 23)), 0),
                                                 QLocale::ShortFormat);
        m_time->setText(shown);
        setAccessibleName(m_label + QStringLiteral(", ") + shown);
    }

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override
    {
        painter.fillPath(outline, AppTheme::bgSecondary(this));
        painter.setPen(QPen(AppTheme::bdrLight(this), ZoomScope::px(this, 1)));
        painter.drawPath(outline);
    }

private:
    QString m_label;
    StyledTextLabel* m_time = nullptr;
};

// A label at the left and the switch at the right.
QWidget* switchRow(const QString& label, ElegantSwitch* toggle)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(text(label, TextStyles::cardText), 1, Qt::AlignVCenter);
    toggle->setAccessibleName(label);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// A card with a title over a line at the left and `trailing` controls at the right.
ElegantCard* titledCard(const QString& title, const QString& line, QList<QWidget*> trailing)
{
    auto* card = new ElegantCard;
    card->setAccessibleName(title);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(card, 16));
    auto* texts = new QWidget;
    auto* column = columnOf(texts);
    column->addWidget(text(title, TextStyles::rowHeading));
    column->addWidget(new ScaledGap(4));
    column->addWidget(text(line, TextStyles::cardText, notificationsSettingsPageSecondaryText));
    layout->addWidget(texts, 1);
    for (QWidget* widget : trailing) {
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    }
    card->bodyLayout()->addWidget(row);
    return card;
}

CategoryPrefs withChannel(const CategoryPrefs& p, int channel, bool on)
{
    return CategoryPrefs({.push = channel == 0 ? on : p.push(),
                          .email = channel == 1 ? on : p.email(),
                          .inApp = channel == 2 ? on : p.inApp(),
                          .minRelevanceScore = p.minRelevanceScore()});
}

DigestPrefs withDigest(const DigestPrefs& d, std::optional<bool> enabled, int slot = -1,
                       qint64 hour = 0)
{
    return DigestPrefs({.emailEnabled = enabled.value_or(d.emailEnabled()),
                        .morningHour = slot == 0 ? hour : d.morningHour(),
                        .middayHour = slot == 1 ? hour : d.middayHour(),
                        .eveningHour = slot == 2 ? hour : d.eveningHour()});
}

qint64 hourOf(const DigestPrefs& d, int slot)
{
    return slot == 0 ? d.morningHour() : slot == 1 ? d.middayHour() : d.eveningHour();
}

const QString kSlotLabels[] = {QStringLiteral("Morning"), QStringLiteral("Midday"),
                               QStringLiteral("Evening")};

} // namespace

NotificationsSettingsPage::NotificationsSettingsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(m_env.controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    ScreenFrame* frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Notifications"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("settings.notifications"),
                 .title = QStringLiteral("I be?"),
                 .description = QStringLiteral("Tell me how to reach you — by category and by "
                                               "channel. Approvals and business alerts always get "
                                               "through."),
                 .eyebrow = QStringLiteral("How loud should"),
                 .example = QStringLiteral("turn off push for raw feed posts but keep "
                                           "developments at high relevance scoring 8+."),
             },
         .showBack = true,
         .fullWidth = true,
         .states = {
             // A heading bar over four cards of a title, a line and three rows that end in a
             // switch.
             .loading =
                 [this] {
                     auto* column = new QWidget;
                     auto* layout = columnOf(column);
                     layout->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 20),
                                                ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 20));
                     layout->addWidget(new SkeletonLine(240, 16, SkeletonStyles::settingsBar));
                     layout->addWidget(new ScaledGap(12));
                     for (int i = 0; i < 4; ++i) {
                         auto* card = new ElegantCard;
                         QVBoxLayout* inner = card->bodyLayout();
                         inner->addWidget(new SkeletonLine(220, 14, SkeletonStyles::settingsBar));
                         inner->addWidget(new ScaledGap(8));
                         inner->addWidget(new SkeletonLine(280, 10, SkeletonStyles::settingsBar));
                         inner->addWidget(new ScaledGap(20));
                         for (int r = 0; r < 3; ++r) {
                             if (r > 0) {
                                 inner->addWidget(new ScaledGap(12));
                             }
                             auto* row = new QWidget;
                             auto* line = new QHBoxLayout(row);
                             line->setContentsMargins(0, 0, 0, 0);
                             line->setSpacing(ZoomScope::pxi(this, 16));
                             line->addWidget(new SkeletonLine(0, 12, SkeletonStyles::settingsBar),
                                             1, Qt::AlignVCenter);
                             line->addWidget(new SkeletonLine(36, 18, SkeletonStyles::settingsBar),
                                             0, Qt::AlignVCenter);
                             inner->addWidget(row);
                         }
                         layout->addWidget(card);
                         layout->addWidget(new ScaledGap(12));
                     }
                     layout->addStretch(1);
                     return new CenteredOnDesktop(column, kNotificationsSettingsPageMaxWidth,
                                                  kGutter);
                 },
             .error =
                 [this](const QString& error, std::function<void()>) {
                     auto* retryContent = new QWidget;
                     auto* retryRow = new QHBoxLayout(retryContent);
                     retryRow->setContentsMargins(0, 0, 0, 0);
                     retryRow->setSpacing(ZoomScope::pxi(this, 6));
                     retryRow->addWidget(new LineIconView(AppIcons::refreshCw, 16, accentColor));
                     retryRow->addWidget(
                         text(QStringLiteral("Try again"), AppTheme::labelMedium.withWeight(600),
                              [](const QWidget* w) {
                                  return AppTheme::accentText(w, AppTheme::tokens(w).accent);
                              }));
                     auto* retry = new TextActionButton(
                         retryContent, [this] { AsyncErrors::detach(m_controller->load()); });
                     retry->setAccessibleName(QStringLiteral("Try again"));
                     auto* column = new QWidget;
                     auto* layout = columnOf(column);
                     layout->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 20),
                                                ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 20));
                     layout->addWidget(cardedStateCard(
                         {.title =
                              QStringLiteral("I had trouble loading your notification settings"),
                          .message =
                              error.isEmpty() ? QStringLiteral("Something went sideways.") : error,
                          .buttons = {retry}},
                         StateCardStyles::notificationsSettingsError));
                     layout->addStretch(1);
                     return new CenteredOnDesktop(column, kNotificationsSettingsPageMaxWidth,
                                                  kGutter);
                 },
             .content = [this] { return buildContent(); },
         }});
    m_scaffold = frame->scaffold();
    m_states = frame->states();
    // The controller has no phase of its own: the page reads it from its flags.
    PhaseSource phases;
    phases.phase = [this] {
        if (m_controller->isLoading()) {
            m_phase = Phase::loading;
            return PageStates::Phase::loading;
        }
        if (m_controller->loadError() || !m_controller->preferences()) {
            m_phase = Phase::error;
            return PageStates::Phase::error;
        }
        m_phase = Phase::content;
        return PageStates::Phase::content;
    };
    phases.errorText = [this] { return m_controller->loadError().value_or(QString()); };
    frame->bind(m_controller, std::move(phases));
    connect(m_controller, &NotificationSettingsController::saveFailed, this,
            [this](const QString& message) {
                ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
            });
    frame->refresh();
    m_controller->start();
}

NotificationsSettingsPage::~NotificationsSettingsPage() = default;

QWidget* NotificationsSettingsPage::phaseWidget() const
{
    return m_states->current();
}

QWidget* NotificationsSettingsPage::buildContent()
{
    const int categories = int(m_controller->configurableCategories().size());
    CenteredListView::Params params;
    params.itemCount = categories + 4;
    params.padding = kListPadding;
    params.maxWidth = kNotificationsSettingsPageMaxWidth;
    params.gutter = kGutter;
    params.itemBuilder = [this](QWidget*, int index) { return buildBlock(index); };
    auto* list = new CenteredListView(std::move(params));
    list->setAccessibleName(QStringLiteral("Notification settings"));
    return list;
}

QWidget* NotificationsSettingsPage::buildBlock(int index)
{
    const int categories = int(m_controller->configurableCategories().size());
    auto* block = new QWidget;
    auto* layout = columnOf(block);
    const auto section = [&](const QString& title, QWidget* card) {
        layout->addWidget(new ScaledGap(24));
        layout->addWidget(text(title, TextStyles::cardHeading));
        layout->addWidget(new ScaledGap(12));
        layout->addWidget(card);
    };
    if (index == 0) {
        layout->addWidget(buildHeading());
        layout->addWidget(new ScaledGap(12));
    } else if (index <= categories) {
        layout->addWidget(buildCategoryCard(index - 1));
        layout->addWidget(new ScaledGap(12));
    } else if (index == categories + 1) {
        section(QStringLiteral("Daily digest"), buildDigestCard());
    } else if (index == categories + 2) {
        section(QStringLiteral("Calls"), buildCallsCard());
    } else {
        layout->addWidget(new ScaledGap(24));
        layout->addWidget(buildSignpost());
        layout->addWidget(new ScaledGap(40));
    }
    return block;
}

QWidget* NotificationsSettingsPage::buildHeading()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(this, 8));
    line->addWidget(
        text(QStringLiteral("How would you like to hear from me?"), TextStyles::cardHeading), 1);
    auto* saving = new QWidget;
    auto* savingLine = new QHBoxLayout(saving);
    savingLine->setContentsMargins(0, 0, 0, 0);
    savingLine->setSpacing(ZoomScope::pxi(this, 6));
    auto* spinner = new IndeterminateSpinner(12, 2);
    spinner->setColorSource(notificationsSettingsPageSecondaryText);
    savingLine->addWidget(spinner);
    savingLine->addWidget(
        text(QStringLiteral("Saving…"), TextStyles::note, notificationsSettingsPageSecondaryText));
    saving->setAccessibleName(QStringLiteral("Saving…"));
    line->addWidget(saving, 0, Qt::AlignVCenter);
    const auto refresh = [this, saving] { saving->setVisible(m_controller->isSaving()); };
    connect(m_controller, &NotificationSettingsController::changed, saving, refresh);
    refresh();
    return row;
}

QWidget* NotificationsSettingsPage::buildCategoryCard(int index)
{
    const NotificationCategoryCatalogEntry entry = m_controller->configurableCategories().at(index);
    auto* card = new ElegantCard;
    card->setAccessibleName(entry.label());
    QVBoxLayout* inner = card->bodyLayout();
    inner->addWidget(text(entry.label(), TextStyles::rowHeading));
    if (!entry.description().isEmpty()) {
        inner->addWidget(new ScaledGap(4));
        inner->addWidget(new ClampedTextLabel(entry.description(), TextStyles::cardText,
                                              notificationsSettingsPageSecondaryText, 2));
    }
    inner->addWidget(new ScaledGap(8));

    const QString key = entry.key();
    const QString labels[] = {QStringLiteral("Send to phone"), QStringLiteral("Email me"),
                              QStringLiteral("Show in my inbox")};
    QList<ElegantSwitch*> switches;
    for (int channel = 0; channel < 3; ++channel) {
        auto* toggle = new ElegantSwitch;
        connect(toggle, &ElegantSwitch::toggled, card, [this, entry, key, channel](bool on) {
            m_controller->changeCategory(key,
                                         withChannel(m_controller->valuesFor(entry), channel, on));
        });
        inner->addWidget(switchRow(labels[channel], toggle));
        switches.append(toggle);
    }

    if (entry.alwaysFires()) {
        inner->addWidget(new ScaledGap(8));
        auto* band = new TintBand;
        auto* line = new QHBoxLayout(band);
        line->setContentsMargins(ZoomScope::pxi(this, 10), ZoomScope::pxi(this, 8),
                                 ZoomScope::pxi(this, 10), ZoomScope::pxi(this, 8));
        line->setSpacing(ZoomScope::pxi(this, 8));
        line->addWidget(new LineIconView(AppIcons::bell, 14, accentColor), 0, Qt::AlignTop);
        line->addWidget(text(QStringLiteral("These always reach you, even if you turn channels "
                                            "off."),
                             TextStyles::note, notificationsSettingsPageSecondaryText),
                        1);
        inner->addWidget(band);
    }

    StyledTextLabel* threshold = nullptr;
    RelevanceSlider* slider = nullptr;
    if (const std::optional<qint64> fallback = entry.defaultMinRelevance()) {
        inner->addWidget(new ScaledGap(12));
        threshold = text({}, TextStyles::cardText);
        inner->addWidget(threshold);
        slider = new RelevanceSlider;
        slider->setAccessibleName(QStringLiteral("Minimum relevance for ") + entry.label());
        connect(slider, &QSlider::valueChanged, card, [this, entry, key](int score) {
            const CategoryPrefs p = m_controller->valuesFor(entry);
            m_controller->changeCategory(key, CategoryPrefs({.push = p.push(),
                                                             .email = p.email(),
                                                             .inApp = p.inApp(),
                                                             .minRelevanceScore = score}));
        });
        inner->addWidget(slider);
    }

    const auto refresh = [this, entry, switches, threshold, slider] {
        const CategoryPrefs p = m_controller->valuesFor(entry);
        switches[0]->setValue(p.push());
        switches[1]->setValue(p.email());
        switches[2]->setValue(p.inApp());
        if (threshold && slider) {
            const qint64 n = p.minRelevanceScore().value_or(
                entry.defaultMinRelevance().value_or(RelevanceSlider::kMinimum));
            threshold->setText(
                QStringLiteral("Only tell me about ones scoring %1 or higher").arg(n));
            const QSignalBlocker quiet(slider);
            slider->setValue(
                int(std::clamp<qint64>(n, RelevanceSlider::kMinimum, RelevanceSlider::kMaximum)));
            slider->setAccessibleDescription(threshold->text());
        }
    };
    connect(m_controller, &NotificationSettingsController::changed, card, refresh);
    refresh();
    return card;
}

QWidget* NotificationsSettingsPage::buildDigestCard()
{
    auto* card = new ElegantCard;
    card->setAccessibleName(QStringLiteral("Email digest"));
    QVBoxLayout* inner = card->bodyLayout();
    auto* toggle = new ElegantSwitch;
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(text(QStringLiteral("Email digest"), TextStyles::rowHeading), 1,
                        Qt::AlignVCenter);
    toggle->setAccessibleName(QStringLiteral("Email digest"));
    titleRow->addWidget(toggle, 0, Qt::AlignVCenter);
    inner->addWidget(title);
    inner->addWidget(text(QStringLiteral("A summary of what I've been watching, delivered at the "
                                         "times that work for you."),
                          TextStyles::cardText, notificationsSettingsPageSecondaryText));
    connect(toggle, &ElegantSwitch::toggled, card, [this](bool on) {
        if (const auto& prefs = m_controller->preferences()) {
            m_controller->changeDigest(withDigest(prefs->digest(), on));
        }
    });

    auto* times = new QWidget;
    auto* timesRow = new QHBoxLayout(times);
    timesRow->setContentsMargins(0, ZoomScope::pxi(this, 12), 0, 0);
    timesRow->setSpacing(ZoomScope::pxi(this, 12));
    QList<TimeField*> fields;
    for (int slot = 0; slot < 3; ++slot) {
        auto* field = new TimeField(kSlotLabels[slot]);
        field->setOnTap([this, slot] { pickHour(slot); });
        timesRow->addWidget(field, 1);
        fields.append(field);
    }
    inner->addWidget(times);

    const auto refresh = [this, toggle, times, fields] {
        const auto& prefs = m_controller->preferences();
        if (!prefs) {
            return;
        }
        const DigestPrefs& digest = prefs->digest();
        toggle->setValue(digest.emailEnabled());
        times->setVisible(digest.emailEnabled());
        for (int slot = 0; slot < 3; ++slot) {
            fields[slot]->setHour(hourOf(digest, slot));
        }
    };
    connect(m_controller, &NotificationSettingsController::changed, card, refresh);
    refresh();
    return card;
}

void NotificationsSettingsPage::pickHour(int slot)
{
    const auto& prefs = m_controller->preferences();
    if (!prefs) {
        return;
    }
    const QTime initial(int(std::clamp<qint64>(hourOf(prefs->digest(), slot), 0, 23)), 0);
    QPointer<NotificationsSettingsPage> self(this);
    const auto run = [](QPointer<NotificationsSettingsPage> page, QTime start,
                        int which) -> QCoro::Task<void> {
        const std::optional<QTime> picked =
            co_await showDigestTimePicker(page.data(), start, kSlotLabels[which]);
        if (!page || !picked) {
            co_return;
        }
        const auto& current = page->m_controller->preferences();
        if (current) {
            // The minutes are dropped: the digest goes out on the hour.
            page->m_controller->changeDigest(
                withDigest(current->digest(), std::nullopt, which, picked->hour()));
        }
    };
    AsyncErrors::detach(run(self, initial, slot));
}

QWidget* NotificationsSettingsPage::buildCallsCard()
{
    auto* toggle = new ElegantSwitch;
    toggle->setAccessibleName(QStringLiteral("Mention call notes"));
    auto* spinner = new IndeterminateSpinner(16, 2);
    spinner->setColorSource(accentColor);
    spinner->setAccessibleName(QStringLiteral("Saving"));
    ElegantCard* card =
        titledCard(QStringLiteral("Mention call notes"),
                   QStringLiteral("Tell the other person the call is noted for your records."),
                   {toggle, spinner});
    connect(toggle, &ElegantSwitch::toggled, card,
            [this](bool on) { m_controller->changeTranscriptDisclosure(on); });
    const auto refresh = [this, toggle, spinner] {
        const bool saving = m_controller->isTranscriptSaving();
        toggle->setValue(m_controller->transcriptDisclosure());
        toggle->setVisible(!saving);
        spinner->setVisible(saving);
    };
    connect(m_controller, &NotificationSettingsController::changed, card, refresh);
    refresh();
    return card;
}

QWidget* NotificationsSettingsPage::buildSignpost()
{
    auto* open = new TextActionButton(
        QStringLiteral("Open"), AppTheme::labelMedium.withWeight(600),
        [](const QWidget* w) { return AppTheme::accentText(w, AppTheme::tokens(w).accent); },
        [this] { go(QStringLiteral("/decisions")); });
    open->setAccessibleName(QStringLiteral("Open rules"));
    return titledCard(QStringLiteral("Automatic replies"),
                      QStringLiteral("How much I send on my own now lives with your rules."),
                      {open});
}

void NotificationsSettingsPage::go(const QString& location)
{
    if (m_env.go) {
        m_env.go(location);
    } else {
        ContextUtils::safeNavigate(this, location);
    }
}
