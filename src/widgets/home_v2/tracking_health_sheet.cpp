#include "widgets/home_v2/tracking_health_sheet.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/home_v2/decision_sheet_parts.h"
#include "widgets/home_v2/tile_parts.h"

#include <QLabel>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace DecisionSheetParts;

namespace {
namespace TrackingHealthLocal {

const QString kPause = QStringLiteral("Pause this tracker");
const QString kReport = QStringLiteral("Looks broken — fix it");
const QString kDismiss = QStringLiteral("Dismiss for now");
const QString kExpected = QStringLiteral("Yes, expected");

// Plain text in the monospaced family, in the primary text colour of the theme at paint time.
class MonospaceLine final : public QLabel {
public:
    explicit MonospaceLine(const QString& text)
        : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor colour = AppTheme::txtPrimary(this);
        if (palette().color(QPalette::WindowText) != colour) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, colour);
            setPalette(p);
        }
        const QFont font = AppFonts::monospace(ZoomScope::px(this, 12));
        if (this->font() != font) {
            setFont(font);
        }
        QLabel::paintEvent(event);
    }
};

StyledTextLabel* line(const QString& value, const TextStyle& style, bool secondary = false)
{
    auto* label = new StyledTextLabel(value, style, [secondary](const QWidget* w) {
        return secondary ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    return label;
}

} // namespace TrackingHealthLocal
} // namespace

TrackingHealthSheet::TrackingHealthSheet(Tracker tracker,
                                         std::shared_ptr<const HomeCardRequests> requests,
                                         QWidget* parent)
    : QWidget(parent)
    , m_tracker(std::move(tracker))
    , m_requests(std::move(requests))
{
    using namespace TrackingHealthLocal;
    setAccessibleName(QStringLiteral("Tracker check-in"));
    const bool broken = isBroken();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(line(m_tracker.title, TextStyles::actionLabel.withSpacing(0)));
    column->addSpacing(ZoomScope::pxi(this, 4));
    column->addWidget(line(m_tracker.subtitle, TextStyles::captionTight, true));
    column->addSpacing(ZoomScope::pxi(this, 16));
    column->addWidget(line(broken ? QStringLiteral("This one looks broken.")
                                  : QStringLiteral("This tracker has gone quiet."),
                           TextStyles::sheetHeading));
    column->addSpacing(ZoomScope::pxi(this, 8));
    column->addWidget(line(
        broken ? QStringLiteral("I've been getting errors when I try to pull from it. Want me to "
                                "flag it for someone to look at?")
               : QStringLiteral("Sometimes that's fine — nothing happened in your business that "
                                "needs tracking. Other times it's broken and you don't know yet."),
        TextStyles::bodyMediumTight.withSpacing(0)));
    const QString lastError = m_tracker.lastError.value_or(QString()).trimmed();
    if (!lastError.isEmpty()) {
        column->addSpacing(ZoomScope::pxi(this, 12));
        auto* box = new TileParts::FilledBlock(
            [](const QWidget*) { return HomeTileColours::dangerHover(); }, {}, 6);
        box->setOutline([](const QWidget*) { return HomeTileColours::dangerPressed(); }, 1);
        auto* boxLayout = TileParts::column(box, 12, 12, 12, 12);
        // A plain label in the monospaced family: the service's error is shown as plain text.
        auto* text = new MonospaceLine(QStringLiteral("Last error: ") + *m_tracker.lastError);
        text->setFont(AppFonts::monospace(ZoomScope::px(this, 12)));
        boxLayout->addWidget(text);
        m_lastErrorBox = box;
        column->addWidget(box);
    }
    m_errorLine = errorLine();
    column->addSpacing(ZoomScope::pxi(this, 12));
    column->addWidget(m_errorLine);
    column->addSpacing(ZoomScope::pxi(this, 20));

    QPointer<TrackingHealthSheet> self(this);
    const auto acknowledgeAction = [self] {
        if (self) {
            self->acknowledge();
        }
    };
    const auto pauseAction = [self] {
        if (self) {
            self->pause();
        }
    };
    const auto reportAction = [self] {
        if (self) {
            self->reportBroken();
        }
    };
    m_primary = new BusyPrimaryButton(broken ? kReport : kExpected,
                                      broken ? std::function<void()>(reportAction)
                                             : std::function<void()>(acknowledgeAction));
    m_primary->button()->setWidth(PrimaryButton::kFill);
    TextActionButton* second = textButton(broken ? kPause : kReport, TextTone::primary, false,
                                          broken ? std::function<void()>(pauseAction)
                                                 : std::function<void()>(reportAction));
    TextActionButton* third = textButton(broken ? kDismiss : kPause, TextTone::secondary, false,
                                         broken ? std::function<void()>(acknowledgeAction)
                                                : std::function<void()>(pauseAction));
    m_buttons = {m_primary->button(), second, third};
    column->addWidget(m_primary->button());
    column->addSpacing(ZoomScope::pxi(this, 8));
    column->addWidget(second);
    column->addSpacing(ZoomScope::pxi(this, 4));
    column->addWidget(third);
    // Remember each text button's action so that busy can take it away and give it back.
    second->setProperty("keldAction", broken ? 1 : 2);
    third->setProperty("keldAction", broken ? 0 : 1);
    refresh();
}

TrackingHealthSheet::~TrackingHealthSheet() = default;

TrackingHealthSheet::Tracker TrackingHealthSheet::trackerOf(const HomeWidgetPreviewItem& item)
{
    Tracker tracker;
    tracker.streamId = item.id();
    tracker.title = item.title();
    tracker.subtitle = item.subtitle().value_or(QString());
    tracker.severity = metaText(item, "severity").value_or(QStringLiteral("quiet"));
    tracker.lastError = metaText(item, "lastError");
    return tracker;
}

QAbstractButton* TrackingHealthSheet::button(const QString& name) const
{
    for (QAbstractButton* candidate : m_buttons) {
        if (candidate->accessibleName() == name) {
            return candidate;
        }
    }
    return nullptr;
}

void TrackingHealthSheet::refresh()
{
    m_primary->setBusy(m_busy);
    QPointer<TrackingHealthSheet> self(this);
    for (int i = 1; i < m_buttons.size(); ++i) {
        auto* button = static_cast<TextActionButton*>(m_buttons.at(i));
        const int action = button->property("keldAction").toInt();
        std::function<void()> onPressed;
        if (!m_busy) {
            onPressed = [self, action] {
                if (!self) {
                    return;
                }
                if (action == 0) {
                    self->acknowledge();
                } else if (action == 1) {
                    self->pause();
                } else {
                    self->reportBroken();
                }
            };
        }
        button->setOnPressed(std::move(onPressed));
    }
    showError(m_errorLine, m_error.value_or(QString()));
}

void TrackingHealthSheet::acknowledge()
{
    if (m_busy) {
        return;
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant(static_cast<int>(TrackingHealthDecision::acknowledged)));
    }
}

QCoro::Task<void> TrackingHealthSheet::pause()
{
    return send(Request::pause);
}

QCoro::Task<void> TrackingHealthSheet::reportBroken()
{
    return send(Request::reportBroken);
}

QCoro::Task<void> TrackingHealthSheet::send(Request request)
{
    const bool pause = request == Request::pause;
    return sendDecision({this, &m_busy, &m_error, [this] { refresh(); },
                         [requests = m_requests, id = m_tracker.streamId, pause]() {
                             const HomeCardRequests& calls = HomeCardRequests::orNone(requests);
                             return pause ? calls.pauseTracker(id) : calls.reportTrackerBroken(id);
                         },
                         pause ? QStringLiteral("I couldn't pause this tracker — try again?")
                               : QStringLiteral("I couldn't send the report — try again?"),
                         static_cast<int>(pause ? TrackingHealthDecision::paused
                                                : TrackingHealthDecision::reportedBroken)});
}

QCoro::Task<std::optional<TrackingHealthDecision>>
showTrackingHealthSheet(QWidget* context, std::optional<QString> lastError, QString severity,
                        QString streamId, QString subtitle, QString title,
                        std::shared_ptr<const HomeCardRequests> requests)
{
    auto* sheet =
        new TrackingHealthSheet({std::move(streamId), std::move(title), std::move(subtitle),
                                 std::move(severity), std::move(lastError)},
                                std::move(requests));
    ElegantSheetOptions options;
    options.title = QStringLiteral("Tracker check-in");
    options.scrollable = true;
    const std::optional<int> value = co_await showElegantSheet<int>(context, sheet, options);
    if (!value) {
        co_return std::nullopt;
    }
    co_return static_cast<TrackingHealthDecision>(*value);
}
